/*
 * Builds the error report as text, saves it and posts it to the configured service.
 * errorReportText assembles the report from escaped values and ready-made fragments,
 * errorReportRequest wraps it in a SOAP envelope, and uploadErrorReport drives the rest: file
 * first, then the address check, the transfer and the reading of the answer. Failures of the file,
 * the address or the transfer are raised as Error for the caller to show, while a fault text from
 * the service is shown here. The escaping, the CDATA section and the final change of quotes depend
 * on each other, so change them together.
 */
#include "core/error_report.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/load_pause.h"
#include "data/private_files.h"
#include "data/ui_ports.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

namespace vitalora {

namespace {

const QString kSource = QStringLiteral("frmDetailError");

// The value goes in unescaped, which lets QUERY and CONTROL hold nested elements. Plain text must
// therefore pass through getHTMLDataforString before it comes here.
QString element(const QString& name, const QString& value)
{
    return QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name + QLatin1Char('>');
}

void writeReportFile(const QString& report)
{
    // QSaveFile writes to a temporary file and replaces Error.xml only in commit(), so a failed
    // write leaves the earlier report in place. The tests run in order and stop at the first
    // failure, whose text errorString() then gives.
    QSaveFile file(programFile(QStringLiteral("Error.xml")));
    if (!openOwnerOnly(file, QIODevice::WriteOnly) || file.write(report.toUtf8()) < 0 || !file.commit())
        throw Error(err::StatementFailed,
                    QStringLiteral("Error.xml cannot be written: %1").arg(file.errorString()), kSource);
}

struct ServiceAnswer {
    QString text;
    int status = 0;
    QString reason;
};

// Posts the request and waits for the answer; the user's input waits too.
ServiceAnswer post(const QUrl& address, const QString& request)
{
    QNetworkAccessManager manager;
    QNetworkRequest call(address);
    call.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    call.setRawHeader("SOAPAction", (errorReportNamespace() + QStringLiteral("SaveErrorDataForVB")).toUtf8());
    // This also ends the wait below when the service stays silent: Qt aborts the transfer with
    // OperationCanceledError and still emits finished, which quits the loop.
    call.setTransferTimeout(kErrorReportTimeoutMs);
    QNetworkReply* reply = manager.post(call, request.toUtf8());
    QEventLoop wait;
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    // If the reply had already finished, its signal would be past and the loop would have nothing
    // to quit it.
    if (!reply->isFinished()) {
        const WindowLoadPause others;   // the timers served meanwhile are handlers of their own
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }

    ServiceAnswer answer;
    // Everything needed from the reply is copied out first, because the reply is deleted before
    // the errors below are raised.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    answer.text = QString::fromUtf8(reply->readAll());
    answer.status = status.toInt();
    answer.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    delete reply;
    // Without an HTTP status the service was never heard; with one, the answer says the rest.
    if (!status.isValid() && error == QNetworkReply::OperationCanceledError)
        throw Error(err::StatementFailed,
                    QStringLiteral("The error-report service did not answer within %1 seconds")
                        .arg(kErrorReportTimeoutMs / 1000),
                    kSource);
    // An HTTP failure also sets error, but it comes with a status and is returned to the caller.
    // SOAP 1.1 sends its faults with status 500, so raising here on every error would lose the
    // fault text in the body.
    if (!status.isValid() && error != QNetworkReply::NoError)
        throw Error(err::StatementFailed, errorText, kSource);
    return answer;
}

}  // namespace

QString errorReportNamespace()
{
    return QStringLiteral("http://schemas.vitalora.org/errorreport/");
}

QString getHTMLDataforString(const QString& text)
{
    QString out = text.trimmed();
    // The ampersand has to go first, or those of the later entities would be escaped again and
    // "&lt;" would end as "&amp;lt;". For the same reason a text may pass through only once. As
    // trimming came earlier, 5' 6" becomes 5&apos; 6 with a blank left at the end.
    out.replace(u'&', QStringLiteral("&amp;"));
    out.replace(u'\'', QStringLiteral("&apos;"));
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    out.replace(u'"', u' ');
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return out;
}

QStringList queryListRows(const QStringList& recentOldestFirst)
{
    QStringList rows;
    // Walks backwards: the statements A, blank, B give the rows B, A and an empty one. Trimming
    // serves the blank test only; a row keeps its statement as it was.
    for (auto it = recentOldestFirst.crbegin(); it != recentOldestFirst.crend(); ++it)
        if (!it->trimmed().isEmpty())
            rows.append(*it);
    rows.append(QString());
    return rows;
}

QString controlFragment(const QList<ReportedTextBox>& textBoxes)
{
    QString out;
    // The ID stands in apostrophes that errorReportText later turns into double quotes. A name
    // cannot end the attribute early, since its own apostrophes are already "&apos;" and its
    // double quotes are blanks.
    for (const ReportedTextBox& box : textBoxes)
        out += QStringLiteral("<CHILDCONTROL ID='") + getHTMLDataforString(box.name) + QStringLiteral("'>") +
               getHTMLDataforString(box.text) + QStringLiteral("</CHILDCONTROL>");
    return out;
}

QString errorReportText(const QString& errmsg, const QString& formname, const QStringList& queryRows,
                        const QString& controls)
{
    QString queries;
    for (const QString& row : queryRows)
        queries += element(QStringLiteral("CHILDQUERY"), getHTMLDataforString(nullToText(row)));
    // The values are escaped here, but queries and controls go in as they are, because their texts
    // were escaped when the fragments were built. value(0) gives an empty COMPANY when there are
    // no heading lines.
    QString report = QStringLiteral("<![CDATA[<Data>") +
                     element(QStringLiteral("IPADDRESS"), getHTMLDataforString(localIpAddress())) +
                     element(QStringLiteral("PRODUCT"), getHTMLDataforString(app().productId)) +
                     element(QStringLiteral("VERSION"), getHTMLDataforString(app().appVersion)) +
                     element(QStringLiteral("ERRORDATA"), getHTMLDataforString(QStringLiteral("ErrorDData"))) +
                     element(QStringLiteral("ERRORMSG"), getHTMLDataforString(errmsg)) +
                     element(QStringLiteral("PAGE"), getHTMLDataforString(formname)) +
                     element(QStringLiteral("COMPANY"), getHTMLDataforString(app().headLines.value(0))) +
                     element(QStringLiteral("QUERY"), queries) + element(QStringLiteral("CONTROL"), controls) +
                     QStringLiteral(" </Data>]]>");
    // By now the only plain apostrophes left are those of the markup around the control IDs, so
    // this changes no value.
    report.replace(u'\'', u'"');
    return report;
}

QString errorReportRequest(const QString& report)
{
    // The report goes in unescaped because it is a CDATA section, whose tags reach the service as
    // plain text. A value holding "]]>" cannot close that section early, as its ">" was written as
    // "&gt;".
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                          " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
                          " xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                          "<soap:Body><SaveErrorDataForVB  xmlns=\"") +
           errorReportNamespace() + QStringLiteral("\"> <xmlDocString>") + report +
           QStringLiteral("</xmlDocString></SaveErrorDataForVB ></soap:Body></soap:Envelope>");
}

QString faultString(const QString& answer)
{
    static const QString open = QStringLiteral("<faultstring>");
    const qsizetype start = answer.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    const qsizetype end = answer.indexOf(QStringLiteral("</faultstring>"));
    // A missing end tag gives -1, which is below from as well, so one test covers both cases. For
    // "<faultstring>Busy</faultstring>" from is 13 and end is 17, and mid(13, 4) gives Busy; equal
    // positions give an empty text.
    if (end < from)
        throw Error(err::InvalidProcedureCall,
                    QStringLiteral("The error-report service answered with a fault that cannot be read"), kSource);
    return answer.mid(from, end - from);
}

void uploadErrorReport(const QString& report)
{
    // Written before the address is even read, so the report is on disk whatever becomes of the
    // transfer.
    writeReportFile(report);
    const QString address = getTuning(QString::fromLatin1(kErrorReportAddressSetting)).trimmed();
    if (address.isEmpty()) {
        msgBox(QStringLiteral("No error-report address is set, so the report was not sent. It was saved in ") +
               QDir::toNativeSeparators(programFile(QStringLiteral("Error.xml"))) + QLatin1Char('.'));
        return;
    }
    const QUrl url(address, QUrl::StrictMode);
    // QUrl puts the scheme in lower case, so an address typed with HTTP passes too. The host is
    // tested separately because a URL can be valid without one.
    if (!url.isValid() || (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")) ||
        url.host().isEmpty())
        throw Error(err::InvalidProcedureCall,
                    QStringLiteral("The error-report address %1 is not an http or https address").arg(address),
                    kSource);

    const ServiceAnswer answer = post(url, errorReportRequest(report));
    const QString fault = faultString(answer.text);
    // Tested before the status, so that the service's own words are shown in place of a bare HTTP
    // failure. A blank fault falls through to the status test, and a status below 300 without a
    // fault ends the upload with no message.
    if (!fault.trimmed().isEmpty()) {
        msgBox(fault);
        return;
    }
    if (answer.status >= 300)
        throw Error(err::StatementFailed,
                    QStringLiteral("The error-report service refused the report: %1 %2")
                        .arg(QString::number(answer.status), answer.reason)
                        .trimmed(),
                    kSource);
}

QString Image2Hex(const QString& sFileName)
{
    if (!QFileInfo::exists(sFileName)) {
        msgBox(QStringLiteral("Can't find the file"), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Error"));
        return {};
    }
    QFile file(sFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        msgBox(QStringLiteral("Can't open the file"), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Error"));
        return {};
    }
    // A byte of value 10 becomes 0A. An empty file also gives an empty text, so the result alone
    // does not tell a failure from a file without content.
    return QString::fromLatin1(file.readAll().toHex().toUpper());
}

}  // namespace vitalora
