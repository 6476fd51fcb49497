// The PDF text of a consultant report: the file the PDF writer asks the desktop to open is caught
// and read back.

#include "printed_output.h"

#include "printing/pdf_report_writer.h"
#include "printing/pdf_text.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

namespace vitalora::test {
namespace {

class ConsultantPdfCatcher : public QObject {
    Q_OBJECT
public:
    ConsultantPdfCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~ConsultantPdfCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

}  // namespace

QString pdfReportText(ConsultantReport& report)
{
    ConsultantPdfCatcher opened;
    report.rows.moveFirst();
    printPdfReport(report.columns, report.rows, report.options);
    EXPECT_EQ(opened.paths.size(), 1);
    if (opened.paths.isEmpty())
        return {};
    QString text = pdfPages(opened.paths[0]).join(QStringLiteral("\f"));
    static const QRegularExpression runDate(QStringLiteral("\\d\\d/\\w\\w\\w/\\d\\d\\d\\d \\d+:\\d\\d( [AP]M)?"));
    text.replace(runDate, QStringLiteral("<now>"));
    return text;
}

}  // namespace vitalora::test

#include "printed_output.moc"
