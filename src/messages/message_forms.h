#pragma once
// The internal message forms, opened by name only (no menu item): the inbox frminbox ("Zq Message
// Inbox"), the send form frmzqmsg ("Zq Messaging Service"), the list of every user's messages
// frmdelmsg ("Form2", managers only), and the message template editor FrmCreateMessage ("Create
// Message"). The rules are in internal_messages.h and instant_message.h.

#include "data/undecided_save.h"
#include "masters/opened_forms.h"
#include "ui/widget_declarations.h"

#include <QDialog>
#include <QList>
#include <QWidget>

namespace vitalora {

// The grid colours of the message lists.
inline constexpr unsigned kMessageGreen = 0x00FF00;
inline constexpr unsigned kMessageYellow = 0xFFFF00;

class frmzqmsg : public QDialog {
    Q_OBJECT
public:
    explicit frmzqmsg(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();
    QComboBox* Combo1;
    QTextEdit* txtmsg;
    QPushButton* Command1;   // Send Message
    QPushButton* Command2;   // Cancel
    void Command1_Click();

private:
    UndecidedSave undecided_{QStringLiteral("zqmsg")};   // a send whose outcome the server has not told yet

};

class frminbox : public QWidget {
    Q_OBJECT
public:
    explicit frminbox(QWidget* parent = nullptr);
    QLabel* Label1;
    QTableWidget* fg1;   // fuser, message, sendtime, readtime, isread, code
    QTextEdit* txtmsg;
    QPushButton* Command1;   // Send New Message
    QPushButton* Command2;   // Exit Message Inbox
    void loadMessages();
    void fg1_Click(int row);
    void fg1_DblClick(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class frmdelmsg : public QWidget {
    Q_OBJECT
public:
    explicit frmdelmsg(QWidget* parent = nullptr);
    QTableWidget* fg1;   // fuser, touser, message, sendtime, readtime, isread, code
    QPushButton* Command3;   // Delete
    QPushButton* Command1;   // Delete All
    QPushButton* Command2;   // Exit
    void loadMessages();
    void fg1_Click(int row);
    void fg1_DblClick(int row);
    void Command3_Click();
    void Command1_Click();
    bool isMarked(int row) const;
};

class FrmCreateMessage : public QDialog {
    Q_OBJECT
public:
    FrmCreateMessage(const QString& messageString, const QString& subjectString,
                     const QList<clsRTFcaption>& colldetcap = {}, const QList<clsRTFcaption>& subcolldetcap = {},
                     QWidget* parent = nullptr);
    QString MessageString;
    QList<clsRTFcaption> colldetcap;
    QString SubjectString;
    QList<clsRTFcaption> subcolldetcap;
    bool quite = false;

    void addGrid1_capDet(const QString& tagText, const QString& caption);

    QTextEdit* txtmainsub;
    QTableWidget* fg2;
    QLineEdit* txtsubject;
    QPushButton* cmdcopySubject;
    QTextEdit* txtMainMesssage;
    QTableWidget* fg1;
    QLineEdit* TxtSubMeassage;
    QPushButton* cmdcopy;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

void registerMessageForms();

}  // namespace vitalora
