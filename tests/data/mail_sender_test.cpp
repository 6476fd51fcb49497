// E-mail sending: against a real SMTP server on 127.0.0.1 (tests/data/smtp_test_server.py, plain
// or with STARTTLS and a self-signed certificate), and the desktop composer route through a
// stand-in xdg-email that records its arguments.

#include "support/script_server.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/mail_sender.h"
#include "data/queries.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace vitalora::test {
namespace {

// A Python that has aiosmtpd (the system's; a python3 found first on the PATH may lack it).
QString pythonWithSmtpServer()
{
    // The fixed system path is tried before the one found on the PATH. findExecutable gives an
    // empty string when it finds nothing, which the first check in the loop skips.
    for (const QString& candidate :
         {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        if (candidate.isEmpty() || !QFile::exists(candidate))
            continue;
        QProcess probe;
        probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        // The import itself is the test: Python exits with 0 only if the module loads. NormalExit
        // is checked as well because the exit code means nothing after a crash, and a program that
        // cannot start fails the wait.
        if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return candidate;
    }
    return {};
}

// Runs the scripted SMTP server for one test and ends with it through the owned pointer. Without a
// suitable Python the constructor records a failure and leaves server_ null. The accessors then
// give 0 or empty values, so a test has to assert that the port is not 0 before it goes on.
class SmtpTestServer {
public:
    explicit SmtpTestServer(const QStringList& options)
    {
        const QString python = pythonWithSmtpServer();
        if (python.isEmpty()) {
            ADD_FAILURE() << "python3 with aiosmtpd (Debian package python3-aiosmtpd) is needed";
            return;
        }
        server_ = std::make_unique<ScriptServer>(python, QStringLiteral(VITALORA_TEST_FOLDER "/smtp_test_server.py"),
                                                 options);
    }

    int port() const { return server_ ? server_->port() : 0; }
    QString caFile() const { return server_ ? server_->filePath(QStringLiteral("cert.pem")) : QString(); }
    int received() const { return server_ ? server_->received() : 0; }
    // The n-th message received (from 1): the server writes it before it answers the sender, so
    // it is there once the send has returned.
    QJsonObject message(int n) const { return server_ ? server_->record(n) : QJsonObject(); }

private:
    std::unique_ptr<ScriptServer> server_;
};

// Header names do not depend on case in mail, so they are lowered for comparison. Repeated names
// stay in the list, which lets a test count how often a header occurs.
QStringList headerNames(const QJsonObject& message)
{
    QStringList names;
    for (const QJsonValue& h : message.value(QStringLiteral("headers")).toArray())
        names.append(h.toArray().at(0).toString().toLower());
    return names;
}

QStringList texts(const QJsonValue& array)
{
    QStringList out;
    for (const QJsonValue& v : array.toArray())
        out.append(v.toString());
    return out;
}

TEST(MailAddressTest, ServerAddressFollowsSslAndPort)
{
    // Only port 465 together with SSL gives smtps, where encryption starts with the connection;
    // SSL on another port keeps smtp. A port of 0 is left out of the address, and blanks around
    // the host are trimmed.
    struct Case {
        const char* host;
        int port;
        bool ssl;
        const char* url;
    };
    const Case cases[] = {
        {"mail.hospital.in", 465, true, "smtps://mail.hospital.in:465"},
        {" mail.hospital.in ", 587, true, "smtp://mail.hospital.in:587"},   // STARTTLS, required
        {"mail.hospital.in", 465, false, "smtp://mail.hospital.in:465"},
        {"mail.hospital.in", 0, false, "smtp://mail.hospital.in"},
        {"127.0.0.1", 2525, false, "smtp://127.0.0.1:2525"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(smtpUrl(QString::fromUtf8(c.host), c.port, c.ssl), QString::fromUtf8(c.url)) << c.host << c.port;
    // A slash or an at sign would change how the URL is split, the part before the at sign being
    // read as a user name, so such hosts are refused and not escaped.
    for (const char* bad : {"", "mail.hospital.in/evil", "user@mail.hospital.in", "mail host"})
        EXPECT_THROW(smtpUrl(QString::fromUtf8(bad), 25, false), Error) << bad;
}

TEST(MailAddressTest, AddressListsSplitAndLoseLineBreaks)
{
    EXPECT_EQ(mailAddresses(QStringLiteral(" a@x.in; b@y.in ,, Dr Rao <rao@z.in>;")),
              (QStringList{QStringLiteral("a@x.in"), QStringLiteral("b@y.in"), QStringLiteral("Dr Rao <rao@z.in>")}));
    // The line break becomes one blank, so the second line stays part of a single address and
    // cannot start a header of its own.
    EXPECT_EQ(mailAddresses(QStringLiteral("a@x.in\r\nBcc: spy@evil.in")),
              QStringList{QStringLiteral("a@x.in Bcc: spy@evil.in")});
    EXPECT_TRUE(mailAddresses(QStringLiteral("  ")).isEmpty());
}

class MailSenderTest : public DbTest {
protected:
    // Clears the table first, so that exactly one row of settings is in force. The blanks around
    // the host and after the user name are deliberate: the connection and the login succeed only
    // if they are trimmed.
    void storeSettings(int port, int ssl, int useOutlook = 0, const QString& password = QStringLiteral("s3cret pass"))
    {
        executeQuery("DELETE FROM MailSend");
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO MailSend (SmtpHost, Port, username, Password, useoutlook, "
                                                "EnableSSL, SmtpClAdd) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                 {QStringLiteral(" 127.0.0.1 "), port, QStringLiteral("billing@vitalora.test "),
                                  password, useOutlook, ssl, QStringLiteral("unused")}));
    }

    // The 3000 bytes run through the values 0 to 255 more than eleven times, so NUL and line break
    // bytes are among them and a transfer that treated the file as text would alter it. The file
    // is closed when f goes out of scope, which puts its content on disk before the sender reads
    // it.
    QString writeAttachment()
    {
        QByteArray pdf("%PDF-1.4\n");
        for (int i = 0; i < 3000; ++i)
            pdf.append(char(i % 256));
        const QString path = programFile(QStringLiteral("Report.pdf"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        attachmentBytes_ = pdf;
        return path;
    }

    QByteArray attachmentBytes_;
};

TEST_F(MailSenderTest, SmtpMailArrivesWithItsPartsAndNoBccHeader)
{
    SmtpTestServer server({QStringLiteral("--user"), QStringLiteral("billing@vitalora.test"), QStringLiteral("--password"),
                           QStringLiteral("s3cret pass")});
    ASSERT_NE(server.port(), 0);
    storeSettings(server.port(), 0);
    const QString attachment = writeAttachment();

    const QString to = QStringLiteral("doctor@a.test; nurse@b.test");
    ui().expectMessage(QStringLiteral("Message Send to "));
    // The arguments are the To list, the attachment, the Cc list, the subject, the plain body, the
    // Bcc list, the HTML body and whether to stay silent. The subject carries a line break
    // followed by a header name, to be checked in the received message.
    sendMail(to, attachment, QStringLiteral("accounts@c.test"),
             QStringLiteral("Daily collection ₹\r\nBcc: injected@evil.test"), QStringLiteral("Line one\nLine two ü"),
             QStringLiteral("director@d.test"), QString(), false);
    EXPECT_EQ(ui().messages().last(), QStringLiteral("Message Send to \ndoctor@a.test; nurse@b.test\naccounts@c.test\n"
                                                     "director@d.test"));

    ASSERT_EQ(server.received(), 1);
    const QJsonObject m = server.message(1);
    EXPECT_EQ(m.value(QStringLiteral("login")).toString(), QStringLiteral("billing@vitalora.test"));
    EXPECT_EQ(m.value(QStringLiteral("mail_from")).toString(), QStringLiteral("billing@vitalora.test"));
    // These are the recipients given to the server in the SMTP dialogue, apart from the headers,
    // which is why the blind copy is found here.
    EXPECT_EQ(texts(m.value(QStringLiteral("rcpt_tos"))),
              (QStringList{QStringLiteral("doctor@a.test"), QStringLiteral("nurse@b.test"), QStringLiteral("accounts@c.test"),
                           QStringLiteral("director@d.test")}));
    // The blind copy is delivered but named nowhere; the line break in the subject added no header.
    EXPECT_FALSE(headerNames(m).contains(QStringLiteral("bcc")));
    EXPECT_EQ(headerNames(m).count(QStringLiteral("subject")), 1);
    EXPECT_EQ(recordHeader(m, QStringLiteral("Subject")), QStringLiteral("Daily collection ₹ Bcc: injected@evil.test"));
    // The semicolons typed by the user become commas, the separator that mail headers use.
    EXPECT_EQ(recordHeader(m, QStringLiteral("To")), QStringLiteral("doctor@a.test, nurse@b.test"));
    EXPECT_EQ(recordHeader(m, QStringLiteral("Cc")), QStringLiteral("accounts@c.test"));
    EXPECT_EQ(recordHeader(m, QStringLiteral("From")), QStringLiteral("billing@vitalora.test"));
    EXPECT_FALSE(recordHeader(m, QStringLiteral("Date")).isEmpty());
    EXPECT_EQ(m.value(QStringLiteral("text")).toString(), QStringLiteral("Line one\nLine two ü"));

    const QJsonArray attachments = m.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(attachments.size(), 1);
    const QJsonObject a = attachments.at(0).toObject();
    EXPECT_EQ(a.value(QStringLiteral("filename")).toString(), QStringLiteral("Report.pdf"));
    EXPECT_EQ(a.value(QStringLiteral("type")).toString(), QStringLiteral("application/pdf"));
    EXPECT_EQ(QByteArray::fromBase64(a.value(QStringLiteral("data")).toString().toLatin1()), attachmentBytes_);
}

TEST_F(MailSenderTest, StartTlsWithVerifiedCertificate)
{
    SmtpTestServer server({QStringLiteral("--tls"), QStringLiteral("--user"), QStringLiteral("billing@vitalora.test"),
                           QStringLiteral("--password"), QStringLiteral("s3cret pass")});
    ASSERT_NE(server.port(), 0);
    // The settings are filled by hand and passed to sendSmtpMail, which throws on failure, where
    // sendMail shows a message.
    MailSettings settings;
    settings.smtpHost = QStringLiteral("localhost");
    settings.port = server.port();
    settings.enableSsl = true;
    settings.userName = QStringLiteral("billing@vitalora.test");
    settings.password = QStringLiteral("s3cret pass");
    MailMessage message;
    message.to = QStringLiteral("doctor@a.test");
    message.subject = QStringLiteral("Discharge summary");
    message.textBody = QStringLiteral("See the summary.");
    message.htmlBody = QStringLiteral("<p>See the <b>summary</b>.</p>");

    // The self-signed certificate is not trusted by the system: nothing is sent.
    EXPECT_THROW(sendSmtpMail(settings, message), Error);
    EXPECT_EQ(server.received(), 0);

    // The certificate is now named as trusted and nothing else has changed, so the send that
    // follows shows that the refusal above was about the certificate.
    settings.caFile = server.caFile();
    sendSmtpMail(settings, message);
    ASSERT_EQ(server.received(), 1);
    const QJsonObject m = server.message(1);
    EXPECT_TRUE(m.value(QStringLiteral("tls")).toBool());
    EXPECT_EQ(m.value(QStringLiteral("login")).toString(), QStringLiteral("billing@vitalora.test"));
    EXPECT_EQ(m.value(QStringLiteral("text")).toString(), QStringLiteral("See the summary."));
    EXPECT_EQ(m.value(QStringLiteral("html")).toString(), QStringLiteral("<p>See the <b>summary</b>.</p>"));
    EXPECT_TRUE(m.value(QStringLiteral("attachments")).toArray().isEmpty());
}

TEST_F(MailSenderTest, SslOnNeverFallsBackToPlainText)
{
    SmtpTestServer server({});   // offers no STARTTLS
    ASSERT_NE(server.port(), 0);
    // With SSL on and a port other than 465 the connection starts in plain text and must be
    // upgraded. This server cannot do that, so the send has to fail before the message is handed
    // over.
    storeSettings(server.port(), 1);
    ui().expectMessage(QStringLiteral("Message Sending Fail\n"));
    sendMail(QStringLiteral("doctor@a.test"), QString(), QString(), QStringLiteral("s"), QStringLiteral("b"), QString(),
             QString(), false);
    EXPECT_EQ(server.received(), 0);
}

TEST_F(MailSenderTest, FailuresAreShownEvenWhenSilent)
{
    // No settings row: only the request to define them.
    ui().expectMessage(QStringLiteral("Define The Email Settings"));
    sendMail(QStringLiteral("doctor@a.test"), QString(), QString(), QStringLiteral("s"), QStringLiteral("b"), QString(),
             QString(), false);
    // The whole list is compared, so a missing settings row must not lead to a failure message as
    // well.
    EXPECT_EQ(ui().messages(), QStringList{QStringLiteral("Define The Email Settings")});

    // A refused connection, and an attachment that is not there.
    storeSettings(closedPort(), 0);
    ui().expectMessage(QStringLiteral("Message Sending Fail\n")).expectMessage(QStringLiteral("Message Sending Fail\n"));
    sendMail(QStringLiteral("doctor@a.test"), QString(), QString(), QStringLiteral("s"), QStringLiteral("b"), QString(),
             QString(), true);
    EXPECT_TRUE(ui().messages().last().contains(QStringLiteral("connect"), Qt::CaseInsensitive))
        << ui().messages().last().toStdString();
    // The port is still the closed one, yet the message names the file: the attachment is read
    // before a connection is tried.
    sendMail(QStringLiteral("doctor@a.test"), programFile(QStringLiteral("missing.pdf")), QString(),
             QStringLiteral("s"), QStringLiteral("b"), QString(), QString(), true);
    EXPECT_TRUE(ui().messages().last().contains(QStringLiteral("missing.pdf"))) << ui().messages().last().toStdString();
    // The password is never part of what is shown.
    for (const QString& shown : ui().messages())
        EXPECT_FALSE(shown.contains(QStringLiteral("s3cret")));
}

TEST_F(MailSenderTest, WrongPasswordIsRefused)
{
    SmtpTestServer server({QStringLiteral("--user"), QStringLiteral("billing@vitalora.test"), QStringLiteral("--password"),
                           QStringLiteral("right")});
    ASSERT_NE(server.port(), 0);
    // The row differs from what the server accepts only in the password, so the refusal comes from
    // the login.
    storeSettings(server.port(), 0, 0, QStringLiteral("wrong"));
    ui().expectMessage(QStringLiteral("Message Sending Fail\n"));
    sendMail(QStringLiteral("doctor@a.test"), QString(), QString(), QStringLiteral("s"), QStringLiteral("b"), QString(),
             QString(), false);
    EXPECT_EQ(server.received(), 0);
}

TEST_F(MailSenderTest, DesktopRouteOpensTheComposerWithoutAShell)
{
    // A stand-in xdg-email that writes each argument it gets, NUL-terminated.
    QTemporaryDir bin;
    const QString record = programFile(QStringLiteral("xdg-email.args"));
    QFile script(bin.filePath(QStringLiteral("xdg-email")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The arguments go to a temporary name that is then renamed, so the loop waiting for the
    // record cannot see it half written. Only %1 is filled in by arg(); %s has no digit and
    // reaches the shell's printf as it is. The quoted "$@" keeps an argument with blanks or line
    // breaks in one piece.
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1.tmp'\n"
                                "mv '%1.tmp' '%1'\n")
                     .arg(record)
                     .toUtf8());
    // Closing writes out the buffer and is needed before the script is run, since Linux refuses to
    // execute a file that is open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", (bin.path() + u':' + qEnvironmentVariable("PATH")).toUtf8());

    // The last argument selects the desktop route. The port is closed, so an attempt by SMTP would
    // fail with a message, and the test ends by checking that there was none.
    storeSettings(closedPort(), 0, 1);
    const QString attachment = writeAttachment();
    const QString subject = QStringLiteral("Bill $(touch injected); `id` > x");
    sendMail(QStringLiteral("doctor@a.test; -x@b.test"), attachment, QStringLiteral("cc@c.test"), subject,
             QStringLiteral("Body\nline 2"), QStringLiteral("bcc@d.test"), QStringLiteral("<p>not used</p>"), false);

    // The composer runs on its own after sendMail returns, so its record is awaited for up to 100
    // * 50 ms, five seconds.
    for (int i = 0; i < 100 && !QFile::exists(record); ++i)
        QThread::msleep(50);
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the composer was not started";
    QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
    // Every argument ends with a NUL, so the split leaves one empty piece after the last of them.
    args.removeLast();
    // The recipients come last, joined behind mailto:, so an address that begins with a dash
    // cannot be taken for an option. The HTML body is not passed on.
    EXPECT_EQ(args, (QStringList{QStringLiteral("--utf8"), QStringLiteral("--cc"), QStringLiteral("cc@c.test"),
                                 QStringLiteral("--bcc"), QStringLiteral("bcc@d.test"), QStringLiteral("--subject"), subject,
                                 QStringLiteral("--body"), QStringLiteral("Body\nline 2"), QStringLiteral("--attach"),
                                 attachment, QStringLiteral("mailto:doctor@a.test,-x@b.test")}));
    // A shell reading the subject would have run the touch in it and left this file in the current
    // folder.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("injected"))));
    EXPECT_TRUE(ui().messages().isEmpty());   // the user sends it from the composer
}

}  // namespace
}  // namespace vitalora::test
