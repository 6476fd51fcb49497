#pragma once
// The login form, the lock screen and the older password dialog.

#include "ui/widget_declarations.h"

#include <QDialog>

namespace vitalora {

// "Security Check": user name and password, looked up in USERROLE. Start-up shows it modal and,
// unless quit is set, reads the two boxes. It hides itself after a login or Quit; closing it
// through the window frame or with Escape counts as Quit.
class LoginFrm : public QDialog {
    Q_OBJECT
public:
    explicit LoginFrm(QWidget* parent = nullptr);

    bool quit = false;

    QLineEdit* Text1;   // user name
    QLineEdit* Text2;   // password

    void login();
    void quitLogin();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void loadTexts();

    QLabel* label3_;
    QLabel* label4_;
    QLabel* label5_;
    bool loggedIn_ = false;
};

// The lock screen: hides the work until the logged-in user's password is typed again, exactly as
// typed at login. Nothing else ends it: not the window frame, not Escape.
class logscreen : public QDialog {
    Q_OBJECT
public:
    explicit logscreen(QWidget* parent = nullptr);

    QLineEdit* Text1;   // user
    QLineEdit* Text2;   // password

    void unlock();
    void cancelTyping();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool unlocked_ = false;
};

// The older password dialog: one of two passwords handed to it gives the role USER (passwd) or
// MANAGER (manpass). Cancel, Escape and the window frame set quitform.
class passwdfrm : public QDialog {
    Q_OBJECT
public:
    explicit passwdfrm(QWidget* parent = nullptr);

    bool quitform = false;
    QString passwd;
    QString manpass;

    QLineEdit* Text1;

    void ok();
    void cancel();

    void reject() override;
};

}  // namespace vitalora
