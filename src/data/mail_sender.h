#pragma once
// Sending one e-mail with an optional attached file, with the mail settings stored in MailSend:
// through an SMTP server (libcurl), or handed to the desktop's mail composer.
//
// SMTP: "smtps://" (TLS from the start) when SSL is on with port 465; with SSL on on any other
// port the connection must be upgraded with STARTTLS or the mail is not sent. Certificates are
// always verified. To, CC and BCC are split into single recipients; BCC recipients get the mail
// but are never named in its headers. Line breaks are taken out of the subject and the
// addresses, so that no text can add headers of its own. No transfer log is written: it would
// carry the login.

#include <QString>
#include <QStringList>

namespace vitalora {

// The first row of MailSend.
struct MailSettings {
    bool useDesktopClient = false;   // useoutlook = 1
    QString smtpHost;
    int port = 0;                    // 0: the default port of the protocol
    bool enableSsl = false;
    QString userName;                // also the sender address
    QString password;                // sendSmtpMail logs in with it as it stands
    QString caFile;                  // certificates to trust; empty: the system's store
};

struct MailMessage {
    QString to;
    QString cc;
    QString bcc;
    QString subject;
    QString textBody;
    QString htmlBody;
    QString attachment;   // a file path, or blank
};

// Sends the mail with the settings of MailSend ("Define The Email Settings" when it has no row).
// Unless silent, confirms with "Message Send to" and the recipients. Failures are shown
// ("Message Sending Fail" and the reason), never raised.
void sendMail(const QString& to, const QString& attachment, const QString& cc, const QString& subject,
              const QString& textBody, const QString& bcc, const QString& htmlBody, bool silent);

// Opens the desktop's mail composer (xdg-email) with the recipients, subject, text body and the
// attachment when the file exists; the user sends it from there. The HTML body is not used.
// Failures are shown, never raised.
void sendMailOutlook(const QString& to, const QString& attachment, const QString& cc, const QString& subject,
                     const QString& textBody, const QString& bcc, const QString& htmlBody, bool silent);

// Reads the first row of MailSend, the password as stored (sealed, or in the clear as an earlier
// program stored it: openSecret gives the plain one); false when it has none. Raises what
// openRecordset raises.
bool readMailSettings(MailSettings& settings);

// Sends through the SMTP server of the settings; raises Error with the server's or the
// connection's reason on any failure.
void sendSmtpMail(const MailSettings& settings, const MailMessage& message);

// The server address libcurl is given: smtps://host:465 when SSL is on with port 465, else
// smtp://host[:port]. Error 5 for a host name that is not one.
QString smtpUrl(const QString& host, int port, bool ssl);

// The single addresses of an address list separated by "," or ";" (blank items dropped, line
// breaks removed, each trimmed).
QStringList mailAddresses(const QString& addresses);

// The argument list for xdg-email (never run through a shell).
QStringList desktopMailArguments(const MailMessage& message);

}  // namespace vitalora
