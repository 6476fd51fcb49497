#pragma once
// The e-mail forms: frmmailsettings "Email Setting" (the MailSend row), Frmmail "E-Mail" (a mail
// with a fixed attachment, closed after sending) and frmEmailCommonReport "Email Reports" (the
// program folder's Report.pdf, the form stays open after sending). Both mail forms send through the
// mail sender (data/mail_sender.h) and open the settings form from a button.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmmailsettings : public QWidget {
    Q_OBJECT
public:
    explicit frmmailsettings(QWidget* parent = nullptr);

    QLineEdit* txthost;
    QLineEdit* txtport;
    QLineEdit* txtclientaddress;
    QLineEdit* txtusername;
    QLineEdit* txtpassword;
    QCheckBox* chkEnabledSSL;
    QCheckBox* chkoutlook;
    QPushButton* cmdsave;
    QPushButton* cmdCancel;
    QPushButton* Image1;
    QFrame* Frame1;
    QLabel* lblHelp;
    QPushButton* cmdcopySettings;
    QPushButton* cmdhide;

    void loadMailSettings();
    // Saves and closes; a failure is said and the form stays with what was typed.
    void save();
    // Fills the form for the public mail provider of the setting "symailhost".
    void copySettings();
};

class Frmmail : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString txtattachFile READ attachment WRITE setAttachment)
public:
    explicit Frmmail(QWidget* parent = nullptr);

    QLineEdit* txtTo;
    QLineEdit* txtCC;
    QLineEdit* Txtbccc;
    QLineEdit* txtsubject;
    QLineEdit* txtattachFile;
    QPlainTextEdit* txtmsg;
    QPushButton* cmdSend;
    QPushButton* cmdCancel;
    QPushButton* cmdSettings;

    QString attachment() const;
    void setAttachment(const QString& path);
    // Sends and closes, whether the mail went or not.
    void send();
};

class frmEmailCommonReport : public QWidget {
    Q_OBJECT
public:
    explicit frmEmailCommonReport(const QString& strTo = {}, const QString& strCC = {}, const QString& strSubject = {},
                                  const QString& strMsg = {}, QWidget* parent = nullptr);

    QLineEdit* txtTo;
    QLineEdit* txtCC;
    QLineEdit* txtsubject;
    QPlainTextEdit* txtMessage;
    QPushButton* cmdSend;
    QPushButton* cmdCancel;
    QPushButton* cmdMailSettings;

    // Sends the program folder's Report.pdf; the form stays open.
    void send();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

void registerMailForms();

}  // namespace vitalora
