#pragma once
// The error report that the error-details window sends to the error-report service, with a copy
// in Error.xml in the program folder. The report is one line of text:
//
//   <![CDATA[<Data><IPADDRESS>..</IPADDRESS><PRODUCT>..</PRODUCT><VERSION>..</VERSION>
//   <ERRORDATA>ErrorDData</ERRORDATA><ERRORMSG>..</ERRORMSG><PAGE>..</PAGE><COMPANY>..</COMPANY>
//   <QUERY><CHILDQUERY>..</CHILDQUERY>...</QUERY>
//   <CONTROL><CHILDCONTROL ID="txtName">..</CHILDCONTROL>...</CONTROL> </Data>]]>
//
// Every value passes through getHTMLDataforString; at the end every apostrophe of the text becomes
// a double quote (values keep theirs as "&apos;"). The service receives it unchanged inside the
// xmlDocString element of a SOAP 1.1 SaveErrorDataForVB request, and answers with nothing the
// program reads but the text of a faultstring element.

#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

// The namespace of the service's request element; the SOAPAction header is this followed by
// "SaveErrorDataForVB".
QString errorReportNamespace();
// The setting that holds the service's address (http or https); blank: reports are only saved.
inline constexpr const char* kErrorReportAddressSetting = "syerrrepurl";
// How long the service may take to answer, in milliseconds.
inline constexpr int kErrorReportTimeoutMs = 60000;

// The escaping of every report value, in this order: blanks at both ends removed; "&", "'", "<"
// and ">" written as "&amp;", "&apos;", "&lt;" and "&gt;"; each double quote and each CR LF pair
// becomes one blank (a lone CR or LF stays).
QString getHTMLDataforString(const QString& text);

// The rows of the error window's statement list, from the recent statements (oldest first): the
// newest first, blank ones left out, and one empty row at the end.
QStringList queryListRows(const QStringList& recentOldestFirst);

// A text box of the window on which the error happened.
struct ReportedTextBox {
    QString name;
    QString text;
};

// The CHILDCONTROL elements of the text boxes, in their order; empty for none.
QString controlFragment(const QList<ReportedTextBox>& textBoxes);

// The whole report: this computer's address, the product and version, the error text, the
// window's name, the hospital's name (line 1 of the headings), one CHILDQUERY per row of the
// statement list (rows as queryListRows gives them) and the control fragment as it stands.
QString errorReportText(const QString& errmsg, const QString& formname, const QStringList& queryRows,
                        const QString& controls);

// The SOAP request that carries the report.
QString errorReportRequest(const QString& report);

// The text between "<faultstring>" and the first "</faultstring>" of the service's answer; empty
// when the answer has no "<faultstring>". Error 5 when the end tag is missing or comes first.
QString faultString(const QString& answer);

// Writes the report to Error.xml in the program folder (UTF-8, replacing the file), then posts the
// request to the address of the setting and shows the answer's fault text, if any. With no address
// set, nothing is sent and the user is told so. Raises Error for a file that cannot be written, an
// address that is not http(s), a failed transfer and an HTTP failure answered without a fault.
void uploadErrorReport(const QString& report);

// The file's bytes as upper-case hexadecimal, two digits a byte. A missing or unreadable file is
// said ("Can't find the file", "Can't open the file") and gives an empty text.
QString Image2Hex(const QString& sFileName);

}  // namespace vitalora
