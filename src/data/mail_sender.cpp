/*
 * Sends a mail over SMTP with libcurl, or hands it to the desktop mail program through xdg-email.
 * sendMail reads the settings row and picks the way; for SMTP it opens the stored password and
 * calls sendSmtpMail, which builds the envelope, the headers and the MIME parts and runs one
 * transfer. libcurl is reached through a table of function pointers filled at first use and kept
 * until the program ends. The inner functions raise Error, which sendMail and sendMailOutlook turn
 * into a message box.
 */
#include "data/mail_sender.h"

#include "data/conversions.h"
#include "data/error.h"
#include "data/late_library.h"
#include "data/queries.h"
#include "data/secret_store.h"
#include "data/ui_ports.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <memory>

namespace vitalora {

namespace {

// How long the server may take to answer the connection, and how long a transfer may stall.
constexpr long kConnectTimeoutSeconds = 60;
constexpr long kStallSeconds = 60;

[[noreturn]] void fail(const QString& description)
{
    throw Error(err::StatementFailed, description, QStringLiteral("sendMail"));
}

// Every line break (and any other control character) becomes one blank.
QString singleLine(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool lastWasBreak = false;
    for (const QChar c : text) {
        // Tabs and the Unicode line and paragraph separators count too. A run gives one blank, so
        // CR LF between a and b becomes "a b", and a line break in a subject or an address cannot
        // start a header of its own.
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar(0x2028) || c == QChar(0x2029);
        if (control) {
            if (!lastWasBreak)
                out += u' ';
            lastWasBreak = true;
        } else {
            out += c;
            lastWasBreak = false;
        }
    }
    return out;
}

// The address a recipient list item names: the part inside "<...>" when there is one.
QString envelopeAddress(const QString& item)
{
    // The last pair of brackets counts, so a display name may hold a bracket itself: "A <b> <box>"
    // gives box. Without a pair in the right order the whole item is the address.
    const qsizetype open = item.lastIndexOf(u'<');
    const qsizetype close = item.lastIndexOf(u'>');
    if (open >= 0 && close > open)
        return item.mid(open + 1, close - open - 1).trimmed();
    return item;
}

// A header value as it travels: plain ASCII unchanged, anything else as UTF-8 encoded words.
QByteArray headerText(const QString& text)
{
    // Expects text already free of line breaks (singleLine), since control characters pass the
    // ASCII test and would travel unchanged.
    bool ascii = true;
    for (const QChar c : text)
        if (c.unicode() > 0x7e) {
            ascii = false;
            break;
        }
    if (ascii)
        return text.toLatin1();
    QByteArrayList words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Whole characters only (a surrogate pair stays together), at most 45 bytes a word.
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        // Steps over the second half of a surrogate pair; the loop adds the other step.
        i += n - 1;
        // 45 bytes make 60 base64 characters, and the 12 around them bring the word to 72, within
        // the 75 that the mail standard allows for an encoded word.
        if (chunk.size() + bytes.size() > 45) {
            words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
    // A reader drops the blank between two neighbouring encoded words, so the text comes together
    // again without added blanks.
    return words.join(' ');
}

// Text with CR LF line ends, as mail bodies travel.
QByteArray bodyText(const QString& text)
{
    QString normal = text;
    // Each kind of line end is brought to LF first. Going straight from LF to CR LF would turn an
    // existing CR LF into CR CR LF.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    normal.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return normal.toUtf8();
}

// The mail library, loaded when the first mail is sent.
struct CurlLibrary {
    // decltype takes each type from curl.h, so calls through the pointers are checked against the
    // library's own declarations although they are found by name at run time. The pointers may be
    // used only while failure is empty.
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_mime_init) mime_init = nullptr;
    decltype(&::curl_mime_addpart) mime_addpart = nullptr;
    decltype(&::curl_mime_data) mime_data = nullptr;
    decltype(&::curl_mime_type) mime_type = nullptr;
    decltype(&::curl_mime_encoder) mime_encoder = nullptr;
    decltype(&::curl_mime_filename) mime_filename = nullptr;
    decltype(&::curl_mime_subparts) mime_subparts = nullptr;
    decltype(&::curl_mime_free) mime_free = nullptr;
    QString failure;   // why the library cannot be used; empty once it is loaded and started
};

// Does not throw: a failure is kept in the result. The static is filled once, so a library that
// could not be loaded is not tried again until the program restarts.
const CurlLibrary& curlLibrary()
{
    static const CurlLibrary loaded = [] {
        CurlLibrary api;
        // The 4 is the number in the library's file name (libcurl.so.4 on Linux). The local
        // LateLibrary ends with this function, but QLibrary does not unload when it is destroyed,
        // so the pointers stay valid.
        LateLibrary library(QStringLiteral("curl"), 4);
        library.take(api.global_init, "curl_global_init");
        library.take(api.easy_init, "curl_easy_init");
        library.take(api.easy_setopt, "curl_easy_setopt");
        library.take(api.easy_perform, "curl_easy_perform");
        library.take(api.easy_strerror, "curl_easy_strerror");
        library.take(api.easy_cleanup, "curl_easy_cleanup");
        library.take(api.slist_append, "curl_slist_append");
        library.take(api.slist_free_all, "curl_slist_free_all");
        library.take(api.mime_init, "curl_mime_init");
        library.take(api.mime_addpart, "curl_mime_addpart");
        library.take(api.mime_data, "curl_mime_data");
        library.take(api.mime_type, "curl_mime_type");
        library.take(api.mime_encoder, "curl_mime_encoder");
        library.take(api.mime_filename, "curl_mime_filename");
        library.take(api.mime_subparts, "curl_mime_subparts");
        library.take(api.mime_free, "curl_mime_free");
        api.failure = library.failure();
        // global_init is called only when every function was found, as its own pointer could be
        // null otherwise.
        if (!api.failure.isEmpty())
            api.failure = QStringLiteral("The mail library cannot be used: ") + api.failure;
        else if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            api.failure = QStringLiteral("The mail library could not be started");
        return api;
    }();
    return loaded;
}

// The throwing way to the table: code that gets a reference from here may call every pointer in
// it.
const CurlLibrary& curlApi()
{
    const CurlLibrary& api = curlLibrary();
    if (!api.failure.isEmpty())
        fail(api.failure);
    return api;
}

// Uses curlLibrary, not curlApi, because a deleter runs in destructors and during unwinding, where
// a throw would end the program. An object to free exists only once the library has loaded.
struct CurlDeleter {
    void operator()(CURL* c) const { curlLibrary().easy_cleanup(c); }
    void operator()(curl_slist* l) const { curlLibrary().slist_free_all(l); }
    void operator()(curl_mime* m) const { curlLibrary().mime_free(m); }
};

class TextList {
public:
    void append(const QByteArray& text)
    {
        // libcurl copies the text and returns the head of the list. On null the old list is
        // unchanged and still owned by list_, so the throw does not leak it.
        curl_slist* next = curlApi().slist_append(list_.get(), text.constData());
        if (!next)
            fail(QStringLiteral("Out of memory"));
        // The returned head is usually the one already held. A reset without the release would
        // free the list that next points to.
        list_.release();
        list_.reset(next);
    }
    curl_slist* get() const { return list_.get(); }

private:
    std::unique_ptr<curl_slist, CurlDeleter> list_;
};

curl_mimepart* addTextPart(curl_mime* mime, const QString& text, const char* type)
{
    curl_mimepart* part = curlApi().mime_addpart(mime);
    const QByteArray data = bodyText(text);
    // mime_data copies the bytes, so data may end with this function.
    curlApi().mime_data(part, data.constData(), static_cast<size_t>(data.size()));
    curlApi().mime_type(part, type);
    // Quoted-printable keeps long lines and letters beyond ASCII intact through servers that pass
    // only short lines of 7-bit text.
    curlApi().mime_encoder(part, "quoted-printable");
    return part;
}

}  // namespace

// Commas and semicolons both separate, and empty items are dropped: "a; b,,c" gives a, b and c. A
// line break becomes a blank, so it does not separate.
QStringList mailAddresses(const QString& addresses)
{
    QStringList out;
    QString flat = singleLine(addresses);
    flat.replace(u';', u',');
    for (const QString& item : flat.split(u','))
        if (!item.trimmed().isEmpty())
            out.append(item.trimmed());
    return out;
}

QString smtpUrl(const QString& host, int port, bool ssl)
{
    const QString name = host.trimmed();
    QUrl url;
    // Port 465 speaks TLS from the first byte, which is smtps. With SSL on any other port, such as
    // 587, the talk starts plain and switches to TLS, as the USE_SSL option in sendSmtpMail
    // demands.
    url.setScheme(ssl && port == 465 ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    // Strict mode leaves the host empty when the name holds characters no host may have, such as a
    // slash; the check below then refuses it, so the setting cannot add a path or a login to the
    // URL.
    url.setHost(name, QUrl::StrictMode);
    if (port > 0)
        url.setPort(port);
    if (name.isEmpty() || !url.isValid() || url.host().isEmpty())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The mail server name \"%1\" is not valid").arg(name),
                    QStringLiteral("sendMail"));
    return url.toString(QUrl::FullyEncoded);
}

// Uses the first row alone. With no row it returns false and leaves settings as they were. The
// password is returned as stored; sendMail opens it.
bool readMailSettings(MailSettings& settings)
{
    const Recordset rs = openRecordset(QStringLiteral("select * from MailSend"));
    if (rs.eof())
        return false;
    settings.useDesktopClient = toNumber(rs.value(QStringLiteral("useoutlook"))) == 1;
    settings.smtpHost = nullToText(rs.value(QStringLiteral("SMTPHost"))).trimmed();
    // A port no server can have counts as none given (the protocol's own port).
    settings.port = wholeNumberWithin(toNumber(rs.value(QStringLiteral("Port"))), 0, 65535).value_or(0);
    settings.enableSsl = toNumber(rs.value(QStringLiteral("EnableSSL"))) != 0;
    settings.userName = nullToText(rs.value(QStringLiteral("username"))).trimmed();
    settings.password = nullToText(rs.value(QStringLiteral("Password"))).trimmed();
    return true;
}

// Expects settings.password already opened. Recipients, server name and attachment are checked
// before the connection is made, and each failure is raised as an Error.
void sendSmtpMail(const MailSettings& settings, const MailMessage& message)
{
    const CurlLibrary& api = curlApi();   // refused before anything is read when it cannot be used
    const QByteArray url = smtpUrl(settings.smtpHost, settings.port, settings.enableSsl).toUtf8();
    const QString from = singleLine(settings.userName).trimmed();
    const QStringList to = mailAddresses(message.to);
    const QStringList cc = mailAddresses(message.cc);
    const QStringList bcc = mailAddresses(message.bcc);
    if (to.isEmpty() && cc.isEmpty() && bcc.isEmpty())
        fail(QStringLiteral("The mail has no recipient"));

    QByteArray attachmentData;
    QString attachmentName;
    if (!message.attachment.trimmed().isEmpty()) {
        QFile file(message.attachment.trimmed());
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("The attachment %1 cannot be read: %2").arg(file.fileName(), file.errorString()));
        attachmentData = file.readAll();
        // The name without its folders, so the recipient does not see where the file lay.
        attachmentName = QFileInfo(file.fileName()).fileName();
    }

    std::unique_ptr<CURL, CurlDeleter> curl(api.easy_init());
    if (!curl)
        fail(QStringLiteral("The mail library could not be started"));
    CURL* c = curl.get();
    // libcurl keeps this pointer and writes to it during the transfer, so the buffer has to
    // outlive easy_perform.
    char errorText[CURL_ERROR_SIZE] = {};
    // easy_setopt takes its value as a variable argument, which the compiler does not convert: a
    // number has to be passed as a long (1L, not 1).
    api.easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    api.easy_setopt(c, CURLOPT_URL, url.constData());
    api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its timeouts, which would reach the whole process,
    // other threads included.
    api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(c, CURLOPT_VERBOSE, 0L);
    api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Below one byte a second for kStallSeconds the transfer is given up. There is no limit on the
    // total time, so a large attachment on a slow line goes through as long as it keeps moving.
    api.easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api.easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    // With SSL on, a server that cannot switch to TLS gets nothing, the login least of all.
    api.easy_setopt(c, CURLOPT_USE_SSL, settings.enableSsl ? static_cast<long>(CURLUSESSL_ALL)
                                                            : static_cast<long>(CURLUSESSL_NONE));
    // The first option checks that a known authority signed the certificate, the second that the
    // certificate names this host; either one alone would accept another server's certificate or a
    // self-made one.
    api.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = QFile::encodeName(settings.caFile);
    // Without a caFile libcurl keeps its own default list of authorities.
    if (!settings.caFile.isEmpty())
        api.easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    const QByteArray user = settings.userName.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    // With no user name no login is set, for a server that takes mail without one.
    if (!settings.userName.isEmpty()) {
        api.easy_setopt(c, CURLOPT_USERNAME, user.constData());
        api.easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    const QByteArray mailFrom = "<" + envelopeAddress(from).toUtf8() + ">";
    api.easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    TextList recipients;
    // The envelope decides who gets the mail, so it takes the blind copies as well. libcurl does
    // not copy this list or the header list, so both have to live until the transfer is over.
    for (const QStringList* list : {&to, &cc, &bcc})
        for (const QString& item : *list)
            recipients.append("<" + envelopeAddress(item).toUtf8() + ">");
    api.easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    // Headers: the blind copies are never named.
    TextList headers;
    // The RFC 2822 format writes English day and month names whatever the clerk's locale, as the
    // header needs.
    const QDateTime now = QDateTime::currentDateTime();
    headers.append("Date: " + now.toString(Qt::RFC2822Date).toLatin1());
    headers.append("From: " + headerText(from));
    if (!to.isEmpty())
        headers.append("To: " + headerText(to.join(QStringLiteral(", "))));
    if (!cc.isEmpty())
        headers.append("Cc: " + headerText(cc.join(QStringLiteral(", "))));
    headers.append("Subject: " + headerText(singleLine(message.subject)));
    // The Message-ID takes the sender's domain, in its ASCII form when it has other letters, or
    // "vitalora" when the sender has no @ part. The new UUID makes each id unique.
    const QString domain = envelopeAddress(from).section(u'@', 1).trimmed();
    headers.append("Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" +
                   (domain.isEmpty() ? QByteArray("vitalora") : QUrl::toAce(domain)) + ">");
    api.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, CurlDeleter> mime(api.mime_init(c));
    if (message.htmlBody.isEmpty()) {
        addTextPart(mime.get(), message.textBody, "text/plain; charset=UTF-8");
    } else {
        curl_mime* alternative = api.mime_init(c);
        // Plain text goes first and HTML last, since mail programs show the last alternative they
        // can handle.
        addTextPart(alternative, message.textBody, "text/plain; charset=UTF-8");
        addTextPart(alternative, message.htmlBody, "text/html; charset=UTF-8");
        curl_mimepart* part = api.mime_addpart(mime.get());
        api.mime_subparts(part, alternative);   // the part owns it from here
        api.mime_type(part, "multipart/alternative");
    }
    // Tests the name, not the data, so an empty file is still attached.
    if (!attachmentName.isEmpty()) {
        curl_mimepart* part = api.mime_addpart(mime.get());
        api.mime_data(part, attachmentData.constData(), static_cast<size_t>(attachmentData.size()));
        api.mime_filename(part, attachmentName.toUtf8().constData());
        api.mime_type(part, QMimeDatabase().mimeTypeForFile(message.attachment.trimmed()).name().toLatin1().constData());
        api.mime_encoder(part, "base64");
    }
    api.easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode result = api.easy_perform(c);
    if (result != CURLE_OK) {
        // errorText tells this transfer's own trouble, such as the server's answer; when libcurl
        // left it empty, the general text for the code stands in.
        const QString reason = QString::fromUtf8(errorText).trimmed();
        fail(reason.isEmpty() ? QString::fromUtf8(api.easy_strerror(result)) : reason);
    }
}

// Builds a list of separate arguments, so blanks and quotes in a value need no escaping. Each copy
// address gets its own option: cc "a;b" gives --cc a --cc b.
QStringList desktopMailArguments(const MailMessage& message)
{
    QStringList args{QStringLiteral("--utf8")};
    for (const QString& address : mailAddresses(message.cc))
        args << QStringLiteral("--cc") << address;
    for (const QString& address : mailAddresses(message.bcc))
        args << QStringLiteral("--bcc") << address;
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << singleLine(message.subject);
    if (!message.textBody.isEmpty())
        args << QStringLiteral("--body") << message.textBody;
    const QString attachment = message.attachment.trimmed();
    // A path that names no file is left out. The absolute path holds whatever folder the mail
    // program works in.
    if (!attachment.isEmpty() && QFileInfo(attachment).isFile())
        args << QStringLiteral("--attach") << QFileInfo(attachment).absoluteFilePath();
    // The recipients go in one mailto: address, so that no address can pass for an option.
    QStringList to;
    // Percent-encoding all but the @ keeps a "?" or "&" in an address from adding fields to the
    // mailto: address; "a b" becomes a%20b.
    for (const QString& address : mailAddresses(message.to))
        to.append(QString::fromLatin1(QUrl::toPercentEncoding(address, "@")));
    args << QStringLiteral("mailto:") + to.join(u',');
    return args;
}

// The last two parameters, the HTML body and the silent flag, are accepted so that sendMail can
// pass its own arguments on; they have no effect here.
void sendMailOutlook(const QString& to, const QString& attachment, const QString& cc, const QString& subject,
                     const QString& textBody, const QString& bcc, const QString&, bool)
{
    try {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
        if (program.isEmpty())
            fail(QStringLiteral("No desktop mail program (xdg-email) is installed"));
        MailMessage message;
        message.to = to;
        message.cc = cc;
        message.bcc = bcc;
        message.subject = subject;
        message.textBody = textBody;
        message.attachment = attachment;
        // True means that the program was started, not that a mail was sent: the clerk finishes it
        // there.
        if (!QProcess::startDetached(program, desktopMailArguments(message)))
            fail(QStringLiteral("The desktop mail program could not be started"));
    } catch (const Error& e) {
        msgBox(QStringLiteral("Message Sending Fail") + u'\n' + e.description());
    }
}

// silent holds back only the confirmation at the end; missing settings and failures are shown in
// any case.
void sendMail(const QString& to, const QString& attachment, const QString& cc, const QString& subject,
              const QString& textBody, const QString& bcc, const QString& htmlBody, bool silent)
{
    try {
        MailSettings settings;
        if (!readMailSettings(settings)) {
            msgBox(QStringLiteral("Define The Email Settings"));
            return;
        }
        // Decided before the password is opened, as the desktop program uses its own login.
        if (settings.useDesktopClient) {
            sendMailOutlook(to, attachment, cc, subject, textBody, bcc, htmlBody, silent);
            return;
        }
        MailMessage message;
        message.to = to.trimmed();
        message.cc = cc.trimmed();
        message.bcc = bcc.trimmed();
        message.subject = subject;
        message.textBody = textBody;
        message.htmlBody = htmlBody;
        message.attachment = attachment;
        // The login needs the plain password: opened only now, and kept nowhere.
        settings.password = openSecret(settings.password, dbConnection());
        // Raises on failure, so the confirmation below is reached only after the server took the
        // mail.
        sendSmtpMail(settings, message);
        if (!silent) {
            QString confirmation = QStringLiteral("Message Send to ") + u'\n' + to;
            if (!cc.trimmed().isEmpty())
                confirmation += u'\n' + cc;
            if (!bcc.trimmed().isEmpty())
                confirmation += u'\n' + bcc;
            msgBox(confirmation);
        }
    } catch (const Error& e) {
        msgBox(QStringLiteral("Message Sending Fail") + u'\n' + e.description());
    }
}

}  // namespace vitalora
