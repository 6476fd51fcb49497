// The e-mail forms: the mail settings row saved whole (one row, trimmed, the password stored sealed,
// never shown back and kept when left blank; one stored in the clear still used and sealed at the
// next save; a workstation without the key sending nothing), the help panel; a PDF report mailed
// through the compose form to a local SMTP server with Report.pdf attached; the report e-mail
// form's keys.

#include "printing/mail_forms.h"
#include "printing/mail_settings.h"
#include "printing/report_pdf.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/mail_sender.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/secret_store.h"
#include "support/script_server.h"
#include "support/test_database.h"
#include "ui/form_runner.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace vitalora::test {
namespace {

class MailFormsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerMailForms();
    }
    int rows() { return int(toNumber(openRecordset("select count(*) from MailSend").value(0))); }
    QString stored(const char* column)
    {
        return nullToText(openRecordset("select * from MailSend").value(QString::fromLatin1(column)));
    }
};

TEST_F(MailFormsTest, SettingsSaveOneTrimmedRowAndNeverShowThePassword)
{
    executeQuery("DELETE FROM MailSend");
    modal().expectForm("frmmailsettings", [](QWidget* w) {
        auto* f = static_cast<frmmailsettings*>(w);
        EXPECT_TRUE(f->txthost->text().isEmpty());
        EXPECT_EQ(f->chkEnabledSSL->checkState(), Qt::Unchecked);
        EXPECT_FALSE(f->Frame1->isVisible());
        f->txthost->setText("  mail.hospital.in ");
        f->txtport->clear();
        f->txtusername->setText(" billing@hospital.in ");
        f->txtpassword->setText(" s3cret ");
        f->txtclientaddress->setText(" client ");
        f->chkEnabledSSL->setChecked(true);
        f->cmdsave->click();
    });
    ui().expectMessage("Email Setting Saved");
    openForm("frmmailsettings", {}, true);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(stored("SmtpHost"), "mail.hospital.in");
    EXPECT_EQ(stored("username"), "billing@hospital.in");
    // Stored sealed: the column never holds the password itself.
    EXPECT_TRUE(isSealedSecret(stored("Password")));
    EXPECT_FALSE(stored("Password").contains("s3cret"));
    EXPECT_EQ(openSecret(stored("Password"), dbConnection()), "s3cret");
    const QString sealed = stored("Password");
    EXPECT_EQ(stored("SmtpClAdd"), "client");
    EXPECT_EQ(toNumber(stored("Port")), 0);
    EXPECT_EQ(toNumber(stored("EnableSSL")), 1);

    // Opened again: the password is not shown; saved with the box blank it stays; copying the
    // provider's settings empties the account and leaves "Use Outlook".
    modal().expectForm("frmmailsettings", [](QWidget* w) {
        auto* f = static_cast<frmmailsettings*>(w);
        EXPECT_EQ(f->txtport->text(), "0");
        EXPECT_TRUE(f->txtpassword->text().isEmpty());
        f->chkoutlook->setChecked(true);
        f->Image1->click();
        EXPECT_TRUE(f->Frame1->isVisibleTo(f));
        EXPECT_TRUE(f->lblHelp->text().contains(" Port: 587 "));
        f->cmdcopySettings->click();
        EXPECT_EQ(f->txtport->text(), "587");
        EXPECT_TRUE(f->txtusername->text().isEmpty());
        EXPECT_EQ(f->chkoutlook->checkState(), Qt::Checked);
        f->Image1->click();
        EXPECT_FALSE(f->Frame1->isVisibleTo(f));
        f->txtusername->setText("front@hospital.in");
        f->cmdsave->click();
    });
    ui().expectMessage("Email Setting Saved");
    openForm("frmmailsettings", {}, true);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(stored("Password"), sealed);
    EXPECT_EQ(stored("username"), "front@hospital.in");
    EXPECT_EQ(toNumber(stored("useoutlook")), 1);
    EXPECT_EQ(toNumber(stored("Port")), 587);

    // Cancel leaves the row as it was.
    modal().expectForm("frmmailsettings", [](QWidget* w) {
        auto* f = static_cast<frmmailsettings*>(w);
        f->txthost->setText("other.host");
        f->cmdCancel->click();
    });
    openForm("frmmailsettings", {}, true);
    EXPECT_EQ(stored("SmtpHost"), "smtp.mail.example");
}

TEST_F(MailFormsTest, ASealedPasswordLogsInAndAWorkstationWithoutTheKeySendsNothing)
{
    ScriptServer server("/usr/bin/python3", QStringLiteral(VITALORA_TEST_FOLDER "/../data/smtp_test_server.py"),
                        {QStringLiteral("--user"), QStringLiteral("billing@hospital.test"),
                         QStringLiteral("--password"), QStringLiteral("Mail pass 9")});
    ASSERT_NE(server.port(), 0);
    // Written by an earlier program in the clear: still used as it stands.
    executeQuery("DELETE FROM MailSend");
    executeQuery(SqlFragment("INSERT INTO MailSend (SmtpHost, Port, username, Password, useoutlook, EnableSSL) "
                             "VALUES (?, ?, ?, ?, ?, ?)",
                             {QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("billing@hospital.test"),
                              QStringLiteral("Mail pass 9"), 0, 0}));
    const auto send = [] {
        sendMail(QStringLiteral("director@hospital.test"), {}, {}, QStringLiteral("Census"), QStringLiteral("Beds."),
                 {}, {}, true);
    };
    send();
    ASSERT_EQ(server.received(), 1);

    // The next save, the box left blank, stores it sealed; the mail still logs in.
    modal().expectForm("frmmailsettings", [](QWidget* w) {
        auto* f = static_cast<frmmailsettings*>(w);
        EXPECT_TRUE(f->txtpassword->text().isEmpty());
        EXPECT_EQ(f->txtpassword->placeholderText(), "(stored)");
        f->cmdsave->click();
    });
    ui().expectMessage("Email Setting Saved");
    openForm("frmmailsettings", {}, true);
    EXPECT_TRUE(isSealedSecret(stored("Password")));
    EXPECT_FALSE(stored("Password").contains("Mail pass"));
    send();
    ASSERT_EQ(server.received(), 2);
    EXPECT_EQ(server.record(2).value("login").toString(), "billing@hospital.test");

    // A password typed by the clerk is stored sealed too, and the mail logs in with it.
    modal().expectForm("frmmailsettings", [](QWidget* w) {
        auto* f = static_cast<frmmailsettings*>(w);
        f->txtpassword->setFocus();
        QTest::keyClicks(f->txtpassword, " Mail pass 9 ");
        f->cmdsave->click();
    });
    ui().expectMessage("Email Setting Saved");
    openForm("frmmailsettings", {}, true);
    const QString sealed = stored("Password");
    EXPECT_TRUE(isSealedSecret(sealed));
    send();
    ASSERT_EQ(server.received(), 3);

    // A second workstation without the key sends nothing, says how to bring the key, and its save
    // keeps the sealed password as it was.
    QTemporaryDir bare;
    qputenv("VITALORA_CONFIG", bare.path().toUtf8());
    ui().expectMessage(QStringLiteral("Message Sending Fail\n") + missingKeyMessage());
    send();
    EXPECT_EQ(server.received(), 3);
    modal().expectForm("frmmailsettings", [](QWidget* w) {
        auto* f = static_cast<frmmailsettings*>(w);
        f->txthost->setText("127.0.0.1");
        f->cmdsave->click();
    });
    ui().expectMessage("Email Setting Saved");
    openForm("frmmailsettings", {}, true);
    EXPECT_EQ(stored("Password"), sealed);
}

TEST_F(MailFormsTest, AReportMailedFromTheComposeFormArrivesWithReportPdf)
{
    ScriptServer server("/usr/bin/python3", QStringLiteral(VITALORA_TEST_FOLDER "/../data/smtp_test_server.py"), {});
    ASSERT_NE(server.port(), 0);
    executeQuery("DELETE FROM MailSend");
    executeQuery(SqlFragment("INSERT INTO MailSend (SmtpHost, Port, username, Password, useoutlook, EnableSSL) "
                             "VALUES (?, ?, ?, ?, ?, ?)",
                             {QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("reports@hospital.test"),
                              QString(), 0, 0}));
    clsReportPdf r;
    clsPDFcaptionDefinition c;
    c.m_text = "Mailed collection";
    r.collPageHeader = {{c}};
    r.startreport();
    r.isforemail = true;
    modal().expectForm("Frmmail", [](QWidget* w) {
        auto* f = static_cast<Frmmail*>(w);
        EXPECT_TRUE(f->txtattachFile->isReadOnly());
        EXPECT_EQ(f->txtattachFile->text(), programFile("Report.pdf"));
        f->txtTo->setText("director@hospital.test");
        f->txtsubject->setText("Collection");
        f->txtmsg->setPlainText("Attached.");
        f->cmdSend->click();
    });
    ui().expectMessage("Message Send to ");
    r.endReport();
    ASSERT_EQ(server.received(), 1);
    const QJsonArray attachments = server.record(1).value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments.at(0).toObject().value("filename").toString(), "Report.pdf");
    QFile file(programFile("Report.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray::fromBase64(attachments.at(0).toObject().value("data").toString().toLatin1()), file.readAll());
}

TEST_F(MailFormsTest, ReportEmailFormSendsOnF2StaysOpenAndClosesOnEscape)
{
    executeQuery("DELETE FROM MailSend");
    modal().expectForm("frmEmailCommonReport", [this](QWidget* w) {
        auto* f = static_cast<frmEmailCommonReport*>(w);
        EXPECT_TRUE(f->txtTo->text().isEmpty());
        ui().expectMessage("Define The Email Settings");
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_TRUE(f->isVisible());   // stays for a corrected send
        QTest::keyClick(f, Qt::Key_Escape);
    });
    openForm("frmEmailCommonReport", {}, true);
    EXPECT_EQ(ui().messages().size(), 1);
}

}  // namespace
}  // namespace vitalora::test
