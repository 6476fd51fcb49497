// Page set-up: the items of code "001" made on first use, shown, saved and shown again, other
// codes untouched, Esc without saving; printer properties on a PDF printer: the current settings
// shown, applied in order, a refused step said and the later ones left undone; what the form sets
// read by the report window's pages, the Crystal report form, the page printer and the editor.

#include "printing/page_setup_form.h"

#include "printing/crystal_print_form.h"
#include "printing/pdf_text.h"
#include "printing/report_printer.h"
#include "printing/report_window_pages.h"

#include "core/page_headings.h"
#include "data/queries.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Drives the real forms against a test database and PDF-format printers, so a check holds only
// when widget, stored row and printer agree. The first test goes through the pageset table. The
// other two go through the one printer object that programPrinter() returns by reference: the
// properties form changes it, and the routines that print take their settings from that choice. An
// expected message is announced before the click or call that raises it.
class PageSetupTest : public DbTest {
protected:
    // Reads pageset directly, past the form, by code and item name. The default column tval holds
    // the text of an item, and descp holds its caption.
    static QString value(const QString& code, const QString& item, const char* column = "tval")
    {
        return lookupField(QStringLiteral("code"), code, QStringLiteral("pageset"), QString::fromLatin1(column),
                           QStringLiteral("fld1"), item);
    }
    static int rows(const QString& code)
    {
        return int(
            countRows(QStringLiteral("*"), QStringLiteral("pageset"), SqlFragment(QStringLiteral("code = ?"), {code})));
    }
};

TEST_F(PageSetupTest, TheFormSavesCode001OnlyAndShowsWhatItSaved)
{
    // Another code with the same item names, which a save must leave alone.
    createPageSetItems(QStringLiteral("002"));
    // Marks text and caption of all "002" rows, so a save that matched on the item name alone
    // would overwrite "keep" or "kept" and be seen below.
    executeQuery(SqlFragment(QStringLiteral("update pageset set tval = ?, descp = ? where code = ?"),
                             {QStringLiteral("keep"), QStringLiteral("kept"), QStringLiteral("002")}));
    {
        // The form lives only in this block. What is checked after it comes from the table, and
        // the second form starts with nothing but the saved rows.
        frmpageset form;
        form.Form_Load();
        EXPECT_EQ(rows("001"), 21);
        EXPECT_EQ(form.SSTab1->currentIndex(), 2);
        ASSERT_EQ(form.Text.size(), 3); // the hidden template and two items
        EXPECT_EQ(form.Label[1]->text(), "OPD RECEIPT");
        EXPECT_EQ(form.Label[2]->text(), "REFERRED BY");
        EXPECT_EQ(form.Text[1]->text(), "");
        // The form has not been shown, so isVisible() would be false for every child.
        // isVisibleTo() tells whether the template would appear once the form is shown.
        EXPECT_FALSE(form.Text[0]->isVisibleTo(&form));
        // The heading and footing boxes count from 0 but their items from 1: TxtHD[0] is saved as
        // HEAD1 and TxtFT[7] as FOOT8. Text[0] is the template, so Text[1] is the first real item.
        form.TxtHD[0]->setText(QStringLiteral("CITY HOSPITAL"));
        form.TxtFT[7]->setText(QStringLiteral("Thank you"));
        form.Text[1]->setText(QStringLiteral("CASH RECEIPT"));
        ui().expectMessage("Data saved");
        form.Command1->click();
        saveScreenshot(form, QStringLiteral("page_setup"));
    }
    EXPECT_EQ(value("001", "HEAD1"), "CITY HOSPITAL");
    EXPECT_EQ(value("001", "FOOT8"), "Thank you");
    EXPECT_EQ(value("001", "SYRECEIPT"), "CASH RECEIPT");
    EXPECT_EQ(value("001", "SYRECEIPT", "descp"), "OPD RECEIPT");
    // Still 21 after the save: it changes the rows made by Form_Load and adds none.
    EXPECT_EQ(rows("001"), 21);
    for (const char* item : {"HEAD1", "FOOT8", "SYRECEIPT"}) {
        EXPECT_EQ(value("002", item), "keep") << item;
        EXPECT_EQ(value("002", item, "descp"), "kept") << item;
    }

    // A caption edited in the database shows and is kept; the saved lines come back.
    executeQuery(SqlFragment(QStringLiteral("update pageset set descp = ? where code = ? and fld1 = ?"),
                             {QStringLiteral("REF. DOCTOR"), QStringLiteral("001"), QStringLiteral("SYREFBY")}));
    frmpageset again;
    again.Form_Load();
    EXPECT_EQ(again.TxtHD[0]->text(), "CITY HOSPITAL");
    EXPECT_EQ(again.TxtFT[7]->text(), "Thank you");
    EXPECT_EQ(again.Label[2]->text(), "REF. DOCTOR");
    // An edit that only the widget holds. Escape must leave HEAD1 in the table as the first form
    // saved it.
    again.TxtHD[0]->setText(QStringLiteral("never saved"));
    again.show();
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_EQ(value("001", "HEAD1"), "CITY HOSPITAL");
    ui().expectMessage("Data saved");
    again.Command1->click();
    // The save writes back the caption the form read from the table, not the built-in "REFERRED
    // BY".
    EXPECT_EQ(value("001", "SYREFBY", "descp"), "REF. DOCTOR");
}

TEST_F(PageSetupTest, PrinterPropertiesShowApplyAndStopAtARefusal)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    struct Case {
        int orientation, paper;
        const char* copies;
        const char* refusal; // the start of the message; empty: all applied
        QPageSize::PageSizeId size;
        int count;
    };
    // The cases run in order on one printer, so a refused step shows the value left by the case
    // before. The third turns the page to landscape, but size C3 and 3 copies remain from the
    // second. The fourth applies portrait and A4, then refuses 70000 and still has 3 copies. "2.6"
    // must round to 3, where cutting it off would give 2.
    for (const Case& c : {Case{2, 8, "3", "", QPageSize::A3, 3}, Case{1, 29, "2.6", "", QPageSize::EnvelopeC3, 3},
                          Case{2, 256, "", "No Of Copies By Printer Not Correct,", QPageSize::EnvelopeC3, 3},
                          Case{1, 9, "70000", "No Of Copies By Printer Not Correct,Overflow", QPageSize::A4, 3}}) {
        const QString refusal = applyPrinterProperties(printer, c.orientation, c.paper, QString::fromLatin1(c.copies));
        // startsWith() is true for any text when the prefix is empty, so success needs its own
        // comparison with an empty string.
        if (*c.refusal)
            EXPECT_TRUE(refusal.startsWith(QString::fromLatin1(c.refusal))) << c.paper << " " << refusal.toStdString();
        else
            EXPECT_EQ(refusal, QString()) << c.paper;
        EXPECT_EQ(printer.pageLayout().orientation(),
                  c.orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), c.size) << c.paper;
        EXPECT_EQ(printer.copyCount(), c.count);
    }

    // The form shows the program's printer; a size it does not list shows "User-defined".
    QPrinter& program = programPrinter();
    program.setOutputFormat(QPrinter::PdfFormat);
    program.setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Millimeter));
    program.setPageOrientation(QPageLayout::Landscape);
    // The constructor alone reads the printer, as no load call follows, so the size and
    // orientation must be set before this line.
    frmprintprops form;
    EXPECT_EQ(form.windowTitle(), "Printer Properites");
    EXPECT_TRUE(form.Option2->isChecked());
    EXPECT_EQ(form.Combo1->count(), 42);
    EXPECT_EQ(form.Combo1->currentText(), "User-defined");
    EXPECT_EQ(form.Combo1->itemText(27), "Envelope C3, 324 x 458 mm ");
    form.Option1->setChecked(true);
    // List positions and paper codes do not run in step. A4 is position 8 and code 9, but Envelope
    // C3 is position 27 and code 29, so the form cannot simply add one.
    form.Combo1->setCurrentIndex(27);
    form.kvTextBox1->setText(QString());
    ui().expectMessage("No Of Copies By Printer Not Correct");
    // The empty copies text is refused last, so portrait and C3 are already on the program's
    // printer when the message comes. The same form can then be corrected and applied again.
    form.apply();
    EXPECT_EQ(program.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(program.pageLayout().pageSize().id(), QPageSize::EnvelopeC3);
    form.kvTextBox1->setText(QStringLiteral("2"));
    form.Combo1->setCurrentIndex(8);
    form.apply();
    EXPECT_EQ(program.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(program.copyCount(), 2);
}

TEST_F(PageSetupTest, WhatThePrinterPropertiesFormSetsIsReadByTheRoutinesThatPrint)
{
    // These two checks must come before the form is used, because its Command1 click makes the
    // choice they expect to be absent.
    EXPECT_EQ(chosenCopies(), 1);
    EXPECT_FALSE(chosenPageLayout()) << "nothing chosen yet: each routine keeps its own paper";
    programPrinter().setOutputFormat(QPrinter::PdfFormat);

    frmprintprops form;
    form.show();
    QTest::mouseClick(form.Option2, Qt::LeftButton);
    form.Combo1->setFocus();
    // Typing goes through the list's own keyboard search. The assertion after it stops the test if
    // another size was picked, since all later numbers depend on A5.
    QTest::keyClicks(form.Combo1, QStringLiteral("A5"));
    ASSERT_EQ(form.Combo1->currentText(), u"A5, 148 x 210 mm ");
    form.kvTextBox1->setFocus();
    form.kvTextBox1->selectAll();
    QTest::keyClicks(form.kvTextBox1, QStringLiteral("2"));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());

    // A5 is 420 x 595 whole points, at 20 twips each 8400 x 11900. Landscape swaps them to 11900 x
    // 8400.
    const QSize a5 = QPageSize(QPageSize::A5).sizePoints() * kTwipsPerPoint;
    // The arguments are the orientation and the paper a report asks for, and -1 leaves that one to
    // the printer. The two are settled separately: asking only for paper 9 gives A4, still turned
    // to landscape.
    EXPECT_EQ(reportPaper(-1, -1), a5.transposed()) << "the report window lays its pages out on it";
    EXPECT_EQ(reportPaper(1, -1), a5) << "a report that asks for upright pages gets them";
    EXPECT_EQ(reportPaper(-1, 9), (QPageSize(QPageSize::A4).sizePoints() * kTwipsPerPoint).transposed());

    const CrystalPaper crystal = CrystalPrint::printerPaper();
    EXPECT_EQ(crystal.orientation, crystal::LandscapeOrientation);
    // In landscape the long side of the paper becomes the page width, so the height of A5 is
    // compared.
    EXPECT_EQ(crystal.pageWidth, std::round(QPageSize(QPageSize::A5).size(QPageSize::Point).height() * kTwipsPerPoint));

    // Printing one page gives the two copies asked for.
    QPrinter printer(QPrinter::HighResolution);
    // This printer is new and gets no copy count here. The two copies must come from the form's
    // choice through printPageModel, and one model page becomes two pages in the file.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = home() + QStringLiteral("/copies.pdf");
    printer.setOutputFileName(file);
    PageModel model;
    PageItem text;
    text.text = QStringLiteral("ONE PAGE");
    text.rect = QRect(1440, 1440, 4000, 300);
    model.pages.append(PrintedPage{{text}});
    printPageModel(printer, model);
    EXPECT_EQ(pdfPages(file).size(), 2);

    QPrinter editor(QPrinter::HighResolution);
    // A fresh printer takes over orientation, size and copies in one call.
    takeChosenPrinterProperties(editor);
    EXPECT_EQ(editor.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(editor.pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(editor.copyCount(), 2);
}

} // namespace
} // namespace vitalora::test
