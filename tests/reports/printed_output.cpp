// The PDF text of a consultant report: the file the PDF writer asks the desktop to open is caught
// and read back.

#include "printed_output.h"

#include "data/app_state.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "printing/expression_functions.h"
#include "printing/pdf_report_writer.h"
#include "printing/pdf_text.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

namespace vitalora::test {
namespace {

// Prepares the rows that report tests share and turns a PDF report back into text. While a
// ConsultantPdfCatcher exists it is the desktop handler for file links in this process, so a path
// that is to be opened lands in its list and no viewer starts. pdfReportText therefore creates it
// before printing and reads the caught file afterwards.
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

void prepareReportGround()
{
    initPrinterCodes();
    registerExpressionFunctions();
    app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    for (const auto& [code, name] : {std::pair{"P1", "Asha Rao"}, {"P2", "Vijay Nair"}, {"P3", "Meena Iyer"}})
        executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, Name) values (?, ?)"),
                                 {QString::fromLatin1(code), QString::fromLatin1(name)}));
}

void addPayment(const char* patno, int sno, const char* ptype, double amt, const char* cancel, const QDateTime& when)
{
    // The receipt number is put together from patient and serial: P1 with serial 2 gives RP12.
    executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (patno, sno, paymode, rectno, ptype, amt, bdate, "
                                            "cancel) values (?, ?, 'C', ?, ?, ?, ?, ?)"),
                             {QString::fromLatin1(patno), sno,
                              QStringLiteral("R%1%2").arg(QString::fromLatin1(patno)).arg(sno),
                              QString::fromLatin1(ptype), amt, when, QString::fromLatin1(cancel)}));
}

QString pdfReportText(ConsultantReport& report)
{
    ConsultantPdfCatcher opened;
    // A test may have read the rows to their end already, so they are set back to the first.
    report.rows.moveFirst();
    expectReportSaved(QStringLiteral("report.pdf"));
    printPdfReport(report.columns, report.rows, report.options);
    EXPECT_EQ(opened.paths.size(), 1);
    if (opened.paths.isEmpty())
        return {};
    QString text = pdfPages(opened.paths[0]).join(QStringLiteral("\f"));
    // The run date differs each time; "02/Mar/2026 10:05 AM" becomes "<now>", so that texts can be
    // compared.
    static const QRegularExpression runDate(QStringLiteral("\\d\\d/\\w\\w\\w/\\d\\d\\d\\d \\d+:\\d\\d( [AP]M)?"));
    text.replace(runDate, QStringLiteral("<now>"));
    return text;
}

}  // namespace vitalora::test

#include "printed_output.moc"
