// The report window driven headless: Next, Back, Page Up, Page Down, F5, Print Page into a PDF file,
// an empty copies box, Exit closing the report; the report as "Report.pdf" (pdftotext lines in
// order with header and footers on every page, pdfinfo pages and size, pdfimages the logo and a
// barcode); F11 opening the e-mail window; draft output to a file; a screenshot of a receipt page.

#include "printing/report_window.h"
#include "printing/text_print_forms.h"

#include "data/app_state.h"
#include "data/printer_codes.h"
#include "pdf_text.h"
#include "support/fixture.h"
#include "support/screenshot.h"
#include "ui/form_runner.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace vitalora::test {
namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ReportWindowTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        VitaloraTest::SetUp();
        initPrinterCodes();
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road, Pune"), QString(), QString()};
        ReportWindow::install();
        registerTextPrintForms();
        ReportWindow::openDocument = [this](const QString& path) { opened_ = path; };
    }
    void TearDown() override
    {
        repwin::showWindow = nullptr;
        ReportWindow::openDocument = nullptr;
        VitaloraTest::TearDown();
    }
    // A receipt of the given number of service lines, with logo, barcode and a page footer, ended and
    // shown; the window it opened.
    ReportWindow* receipt(int lines)
    {
        const QString logo = QDir(home()).filePath(QStringLiteral("logo.png"));
        QImage picture(120, 60, QImage::Format_RGB32);
        picture.fill(QColor(20, 90, 160));
        picture.save(logo);
        auto r = std::make_unique<repwin>();
        r->pglen = 40;
        r->SetLogoDetails(0.4, 0.1, 0.5, 1.0, logo, true);
        r->setrepheader({QStringLiteral("OPD RECEIPT"), QStringLiteral("Receipt No. R/24/000123   Date 06/May/2024"),
                         QStringLiteral("Patient: Ravi Kumar (M/42)"), QStringLiteral("-").repeated(60)});
        r->setpagefooter(2, {QStringLiteral("Thank you. Get well soon."), QStringLiteral("Cashier: ANITA")});
        r->startreport(r.get());
        r->printBarcode(QStringLiteral("R24000123"), 5);
        r->printline(QChar(14) + QStringLiteral("OPD RECEIPT") + QChar(20));
        for (int n = 1; n <= lines; ++n)
            r->printline(QStringLiteral("%1  Service %2").arg(n, 3).arg(n).leftJustified(50) +
                         QString::number(150 * n).rightJustified(8));
        r->endrepo();
        windows_ = QApplication::topLevelWidgets();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<ReportWindow*>(w); window && window->isVisible())
                return window;
        return nullptr;
    }
    QString opened_;
    QWidgetList windows_;
};

TEST_F(ReportWindowTest, NextBackKeysPrintPageAndExit)
{
    QPointer<ReportWindow> window = receipt(60);
    ASSERT_TRUE(window);
    ASSERT_GE(window->pageCount(), 3);
    EXPECT_EQ(window->currentPage(), 1);
    window->Command4->click();   // Back on page 1: nothing
    EXPECT_EQ(window->currentPage(), 1);
    window->Command2->click();
    window->Command2->click();
    EXPECT_EQ(window->currentPage(), 3);
    window->Command4->click();
    EXPECT_EQ(window->currentPage(), 2);

    const QPoint at = window->pos();
    QTest::keyClick(window->txtnumcopies, Qt::Key_PageDown);
    EXPECT_EQ(window->pos(), at - QPoint(0, 67));
    QTest::keyClick(window, Qt::Key_PageUp);
    EXPECT_EQ(window->pos(), at);
    QTest::keyClick(window, Qt::Key_Down);   // without Alt: nothing
    EXPECT_EQ(window->pos(), at);
    QTest::keyClick(window, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(window->pos(), at - QPoint(0, 7));
    QTest::keyClick(window, Qt::Key_F5);
    EXPECT_TRUE(window->Frame1->isHidden());
    QTest::keyClick(window, Qt::Key_F5);
    EXPECT_FALSE(window->Frame1->isHidden());

    // Show Printers: the printer chosen through the dialog service; cancelled, it stays.
    ui().expectPrinter(QStringLiteral("Ward 3 Laser"));
    window->Command6->click();
    EXPECT_EQ(window->chosenPrinter(), QStringLiteral("Ward 3 Laser"));
    ui().expectPrinter(QString());
    window->Command6->click();
    EXPECT_EQ(window->chosenPrinter(), QStringLiteral("Ward 3 Laser"));

    // Print Page: page 2 on the chosen printer, here a PDF file; an empty copies box is told.
    const QString printed = QDir(home()).filePath(QStringLiteral("page.pdf"));
    window->printer().setOutputFileName(printed);
    window->txtnumcopies->clear();
    ui().expectMessage(QStringLiteral("number of copies"));
    window->Command1->click();
    EXPECT_FALSE(QFile::exists(printed));
    window->txtnumcopies->setText(QStringLiteral("1"));
    // A printer that fails asks whether to try again: Yes tries again, No ends it.
    window->printer().setOutputFileName(QDir(home()).filePath(QStringLiteral("no/such/folder/page.pdf")));
    ui().expectMessage(QStringLiteral("Error in communicating with Printer. Try Again"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Error in communicating with Printer. Try Again"), MsgResult::No);
    window->Command1->click();
    EXPECT_FALSE(window->Frame1->isHidden());
    window->printer().setOutputFileName(printed);
    window->Command1->click();
    const QStringList pages = pdfPages(printed);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("City Hospital")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Service 1 ")));   // page 2, not page 1

    QTest::keyClick(window, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ReportWindowTest, PrintAllPrintsEveryPageThenClosesTheReport)
{
    QPointer<ReportWindow> window = receipt(60);
    ASSERT_TRUE(window);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        ui().expectMessage(QStringLiteral("No printer is added"));
        QTest::keyClick(window, Qt::Key_F2);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->Frame1->isHidden());
    }
    const QString printed = QDir(home()).filePath(QStringLiteral("all.pdf"));
    window->printer().setOutputFileName(printed);
    window->txtnumcopies->setText(QStringLiteral("2.5"));
    window->prntall->click();
    // Each copy is a job of its own: the file holds the last one, the last page.
    const QStringList pages = pdfPages(printed);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Service 60")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The window fits the screen it is on (the page scrolls inside it) and its title carries no
// printer control codes.
TEST_F(ReportWindowTest, TheWindowFitsAnEightHundredLineScreenAndItsTitleIsPlainText)
{
    EXPECT_EQ(reportWindowTitle(QStringLiteral("\x1b" "E") + QStringLiteral("Bill Register") + QChar(15) +
                                QStringLiteral("  (Cash)") + QChar(18)),
              u"Bill Register (Cash)");
    const QRect laptop(0, 0, 1280, 800);
    EXPECT_EQ(reportWindowSize(QSize(900, 1400), laptop), QSize(900, 700));
    EXPECT_EQ(reportWindowSize(QSize(600, 500), laptop), QSize(600, 500));

    repwin::showWindow = [](repwin& first) {
        auto* window = new ReportWindow(first.sharedBook());
        window->setWindowTitle(reportWindowTitle(first.caption));
        window->resize(reportWindowSize(QSize(window->width(), 2000), QRect(0, 0, 1280, 800)));
        window->show();
    };
    ReportWindow* window = receipt(60);
    ASSERT_TRUE(window);
    EXPECT_LE(window->height(), 700);
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("pageScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->widget()->height(), scroll->viewport()->height()) << "the page scrolls inside the window";
    saveScreenshot(*window, QStringLiteral("vitalora-report-window-1280x800"));
    window->close();
}

TEST_F(ReportWindowTest, TheReportBecomesReportPdfWithEveryPageItsHeaderFooterAndPictures)
{
    ReportWindow* window = receipt(60);
    ASSERT_TRUE(window);
    window->showPage(2);   // whichever page is on screen
    // Saved where the user chooses, starting in the program folder's reports, and told where.
    const QString pdf = QDir(programFile(QStringLiteral("reports"))).filePath(QStringLiteral("receipt 123.pdf"));
    ui().expectSaveFile(QString()).expectSaveFile(pdf).expectMessage(QStringLiteral("The report was saved in "));
    QTest::keyClick(window, Qt::Key_F9);
    EXPECT_TRUE(opened_.isEmpty()) << "the save dialog cancelled: nothing written, nothing opened";
    QTest::keyClick(window, Qt::Key_F9);
    EXPECT_EQ(ui().suggestedSaves().value(0), programFile(QStringLiteral("reports/Report.pdf")));
    EXPECT_TRUE(ui().messages().last().contains(QDir::toNativeSeparators(pdf)));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Report.pdf"))));
    EXPECT_EQ(opened_, pdf);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), window->pageCount());
    int service = 0;
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("City Hospital")));
        EXPECT_TRUE(page.contains(QStringLiteral("Receipt No. R/24/000123")));
        if (&page != &pages.last()) {
            EXPECT_TRUE(page.contains(QStringLiteral("Thank you. Get well soon.")));
        }
        // The service lines in order, going on from page to page.
        for (const QString& line : page.split(u'\n'))
            if (const qsizetype at = line.indexOf(QStringLiteral("Service ")); at >= 0) {
                EXPECT_EQ(line.mid(at + 8).section(u' ', 0, 0).toInt(), ++service);
            }
    }
    EXPECT_EQ(service, 60);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.simplified().contains(QStringLiteral("Pages: %1 ").arg(pages.size()))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("576 x 792 pts"))) << info.toStdString();
    // The logo on every page and the barcode on page 1.
    const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n').mid(2);
    QMap<int, int> perPage;
    for (const QString& line : images)
        if (!line.trimmed().isEmpty())
            ++perPage[line.simplified().section(u' ', 0, 0).toInt()];
    EXPECT_EQ(perPage.value(1), 2);
    EXPECT_EQ(perPage.value(2), 1);

    // F11: the e-mail window over the same file; cancelled, the file stays.
    registerForm(QStringLiteral("frmEmailCommonReport"), {[](const QVariantMap&) -> QWidget* {
                                                              auto* form = new QDialog;
                                                              form->setObjectName(QStringLiteral("frmEmailCommonReport"));
                                                              return form;
                                                          },
                                                          {}});
    modal().expectForm(QStringLiteral("frmEmailCommonReport"), [](QWidget* form) { static_cast<QDialog*>(form)->reject(); });
    QTest::keyClick(window, Qt::Key_F11);
    EXPECT_TRUE(QFile::exists(pdf));
    window->close();
}

TEST_F(ReportWindowTest, DraftPrintingWritesTheReportTextToTheChosenFile)
{
    ReportWindow* window = receipt(40);
    ASSERT_TRUE(window);
    const QString target = QDir(home()).filePath(QStringLiteral("draft.txt"));
    modal().expectForm(QStringLiteral("fileName"), [&](QWidget* form) {
        static_cast<fileName*>(form)->cmdSave->click();
    });
    ui().expectSaveFile(target).expectMessage(QStringLiteral("The report was saved in "));
    window->cmdDraft_Click();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList records = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(records.count(QString(QChar(12))), window->pageCount());   // each page break and the end
    EXPECT_TRUE(records.contains(QStringLiteral("  1  Service 1").leftJustified(50) + QStringLiteral("     150")));
    // Draft Preview shows the same text, whichever page is on screen.
    window->showPage(2);
    modal().expectForm(QStringLiteral("frmDosEDit"), [&](QWidget* form) {
        EXPECT_EQ(static_cast<frmDosEDit*>(form)->COLL, window->book().collline);
        static_cast<QDialog*>(form)->reject();
    });
    window->cmdDraftPrev_Click();
    window->close();
}

TEST_F(ReportWindowTest, AReceiptPageWithLogoAndBarcode)
{
    ReportWindow* window = receipt(12);
    ASSERT_TRUE(window);
    saveScreenshot(*window, QStringLiteral("report_window_receipt"));
    window->close();
}

}  // namespace
}  // namespace vitalora::test
