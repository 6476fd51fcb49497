// The OPD text documents against golden files (bytes with control codes): a cash bill, a credit
// bill with a panel and a concession, a summarised bill without amounts, a receipt paid by cheque,
// a receipt without lines listing the other payments, a receipt from the "ORC" template, visit cards
// for a new visit, a revisit and a re-registration, a cancelled slip, a range of three bills and a
// range of receipts. Around them: a receipt previewed in the report window and written as PDF, the
// refusals and their messages, the caller's receipt number given back as stored, print mode 2, the
// Windows layouts reached by name, ranges compared by number, the receipt printer chosen by the
// registration's kind, and the bill reprint dialog.

#include "data/app_state.h"
#include "core/money_acts.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/main_procedures.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "opd/bill_print_dialog_form.h"
#include "opd/opd_bill_print.h"
#include "opd/opd_print_procedures.h"
#include "opd/opd_range_print.h"
#include "opd/opd_receipt_print.h"
#include "opd/opd_visit_card_print.h"
#include "opd/split_receipts.h"
#include "opd_print_fixture.h"
#include "printing/page_model.h"
#include "printing/print_templates.h"
#include "printing/report_window.h"
#include "printing/report_window_pages.h"
#include "support/golden.h"
#include "support/test_database.h"
#include "ui/form_runner.h"
#include "../printing/pdf_text.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace vitalora::test {
namespace {

// Each case runs in three steps: its own settings and rows, one print call, then a byte comparison
// of what was printed with the golden file. The cases share one database, so rows written by one
// stay for those after it. The split receipt case, which changes two PAYMENT rows, therefore
// stands last, behind the receipts that print the same payments.
TEST_F(OpdPrintTest, EachTextLayoutPrintsItsGoldenBytes)
{
    // The steps are stored as functions so that nothing runs while the table is built. A case's
    // settings must go in after the cache is loaded in the loop below.
    struct Case {
        const char* golden;
        std::function<void()> prepare;
        std::function<void()> print;
    };
    // The returned function holds copies of the arguments. Of patno it copies just the pointer,
    // which stays valid because the callers pass string literals.
    auto bill = [](const char* patno, bool summarised, bool withoutAmounts) {
        return [=] {
            // The print routine takes this by reference and puts the bill number into it. These
            // cases have no use for the number.
            QString billNo;
            printOpdBillText(QString::fromLatin1(patno), billNo, false, false, summarised, withoutAmounts);
        };
    };
    // The number has to be a named QString because printOpdReceipt may write to it, giving back
    // the number as stored.
    auto receipt = [](const char* rectno) {
        return [=] {
            QString r = QString::fromLatin1(rectno);
            printOpdReceipt(r, false, false);
        };
    };
    const Case cases[] = {
        {"bill_cash_over_two_pages.txt",
         [] {
             setting("syopblft1", "Printed by [USERNAME] for [USERNAME]");
             setting("syopbllen", "30");
         },
         bill("OP00001", false, false)},
        {"bill_credit_concession.txt", [] { setting("syopqty", "Y"); }, bill("OP00002", false, false)},
        {"bill_summarised_without_amounts.txt", [] {}, bill("OP00001", true, true)},
        {"receipt_cheque.txt",
         [] {
             setting("sycompblrc", "C");
             setting("syopshowlbr", "Y");
             setting("syoplbrsit1", "Reports at lab.cityhospital.in");
         },
         receipt("R000002")},
        {"receipt_cash_with_lab_login.txt",
         [] {
             setting("syopshowlbr", "Y");
             setting("syoplbrsit1", "Reports at lab.cityhospital.in");
             setting("syorecf4", "Received by [USERNAME]");
         },
         receipt("R000001")},
        {"receipt_other_payments.txt", [] { setting("syoprctyp", "4"); }, receipt("R000003")},
        {"receipt_template.txt",
         [] {
             // Receipt type 2 prints through the stored template with the code ORC. Without that
             // template the same type is refused with "please set the OPD receipt", which the
             // refusals test checks.
             setting("syoprctyp", "2");
             PrintTemplate t;
             t.code = QStringLiteral("ORC");
             // The template mixes two kinds of placeholder: {[table.field]} names a database
             // field, and {'M^NAME'} a value named without a table, such as the totals in the
             // foot.
             t.deschead = QStringLiteral("RECEIPT {[billtr.rectno]}\r\nPatient {[patient.name]}");
             t.descbody = QStringLiteral("{[billtr.descr]} {'M^CURRAMT'}\r\n{[billtr.rmks]}");
             t.descfoot = QStringLiteral("Total {'M^TOTAMT'} Net {'M^NETAMT'}");
             t.detlen = 8;
             savePrintTemplate(t);
         },
         receipt("R000002")},
        {"visit_card_new.txt", [] { setting("syopdcskft", "2"); }, [] { printOpdVisitCard("OP00001", 1, false); }},
        {"visit_card_revisit.txt", [] { setting("syopdcskft", "0"); }, [] { printOpdVisitCard("OP00003", 2, false); }},
        {"visit_card_reregistration.txt", [] { setting("syopdcskft", "1"); },
         [] { printOpdVisitCard("OP00003", 3, false); }},
        {"cancelled_slip.txt", [] {}, [] { printCancelOpdSlip("OP00002", 0, false); }},
        {"bill_range.txt", [] { setting("syopbllen", "0"); },
         [] { printOpdBillRange("OP00001", "OP00003", false, QString(), QString(), false, false, false); }},
        {"receipt_range.txt", [] {}, [] { printReceiptRange("R000001", "R000005", "O", false); }},
        // The receipts of one split receipt only, not the receipt numbered between them.
        {"split_receipt.txt",
         [] {
             // Two receipts whose numbers do not follow each other are tied to one split payment
             // through spltrid. A print that took the range from R000002 to R000005 would bring in
             // others and miss the golden bytes.
             insertRow("zq_patient_payment", {{"code", "PPN0007"}, {"pcode", "P00001"}, {"amt", 850}});
             executeQuery(SqlFragment(QStringLiteral("update PAYMENT set spltrid = 'PPN0007' where rectno in "
                                                     "('R000002', 'R000005')")));
         },
         [] { printSplitReceipt("PPN0007", false, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // Loading the settings again comes first in each round, so that a case begins from the
        // stored settings and not from those the case before it put into the cache. The currency
        // and the case's own settings must follow it.
        loadTuningCache();
        setting(QStringLiteral("sycurrsymb"), QStringLiteral("Rs."));
        setting(QStringLiteral("sycurrsname"), QStringLiteral("Rupees"));
        c.prepare();
        // With the last case's output gone, a case that prints nothing cannot pass on bytes left
        // over from before.
        QFile::remove(outFile());
        c.print();
        // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the trace
        // above names the golden file concerned.
        EXPECT_TRUE(matchesGoldenBytes(printed(), QString::fromLatin1(c.golden)));
    }
}

// The printer's text of a golden file: control codes (and the ESC letter after ESC) removed, each
// line simplified, empty lines left out.
QStringList readableLines(const QByteArray& bytes)
{
    // Latin-1 turns every byte into exactly one character, so control codes reach the pattern
    // below unchanged. UTF-8 decoding could merge or replace bytes above 127.
    QString text = QString::fromLatin1(bytes);
    // The ESC alternative stands first so that the letter after ESC goes with it. The character
    // class alone would take the ESC and leave the letter in the text. The class skips 0x0a,
    // because the line feeds are needed for the split that follows, while carriage returns are
    // dropped. For example, ESC E Total CR LF becomes "Total" and a line feed.
    text.remove(QRegularExpression(QStringLiteral("\x1b.|[\x00-\x09\x0b-\x1f]")));
    QStringList lines;
    for (const QString& line : text.split(u'\n'))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    return lines;
}

// The same receipt as in receipt_cash_with_lab_login.txt is followed along the other path: into
// the report window, from there into a PDF, and back to text. The settings for the laboratory
// login and the "Received by" line repeat those of the golden case, since the two texts could not
// agree otherwise.
TEST_F(OpdPrintTest, APreviewedReceiptShowsTheLogoAndItsPdfReadsAsTheGoldenText)
{
    setting("syopshowlbr", "Y");
    setting("syoplbrsit1", "Reports at lab.cityhospital.in");
    setting("syorecf4", "Received by [USERNAME]");
    setting("syoprcplen", "60");
    // This row asks for a picture on the page with the code OR and gives its place and size. The
    // picture itself comes from logoOPD.bmp in the program folder, so both must be there before
    // the receipt is printed.
    insertRow("PAGESET", {{"code", "OR"}, {"reqimg", 1}, {"imgleft", 0.5}, {"imgtop", 0.2}, {"imght", 0.5}, {"imgwid", 1.0}});
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(programFile(QStringLiteral("logoOPD.bmp")), "BMP"));

    // Lower case on purpose: the receipt must still be found, and the variable must afterwards
    // hold the number as the database has it.
    QString rectNo = QStringLiteral("r000001");
    std::shared_ptr<printTarget> window;
    printOpdReceipt(rectNo, true, false, true, &window);
    EXPECT_EQ(rectNo, u"R000001") << "the caller's number comes back as stored";
    // The window comes back as the general print target. The cast proves that the preview chose
    // the report window, and gives access to its pages.
    auto* pages = dynamic_cast<repwin*>(window.get());
    ASSERT_TRUE(pages) << "a preview goes to the report window and is handed back";
    const QList<PageItem>& items = pages->book().model.pages.first().items;
    // Finding an item of the picture kind is not enough. A picture that failed to load would leave
    // a null image, so that is checked as well.
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const PageItem& i) {
        return i.kind == PageItem::Kind::Picture && !i.picture.isNull();
    })) << "the OPD logo is on the page";

    QString opened;
    // This hook receives the path of the finished file in place of a viewer being opened, so the
    // test can read the file at that path.
    ReportWindow::openDocument = [&opened](const QString& path) { opened = path; };
    // The second window works on the same book as the preview, so the PDF is made from the pages
    // checked above and not from a second print.
    ReportWindow shown(pages->sharedBook());
    const QString saved = programFile(QStringLiteral("receipt.pdf"));
    // The file choice and the message are announced beforehand because convertToPDF asks for both
    // while it runs.
    ui().expectSaveFile(saved).expectMessage(QStringLiteral("The report was saved in "));
    shown.convertToPDF();
    ASSERT_EQ(opened, saved);
    QStringList pdf;
    // The PDF text goes through the same clean-up as the golden bytes, so differences in spacing
    // and empty lines do not count.
    for (const QString& page : pdfPages(opened))
        pdf += readableLines(page.toUtf8());
    QFile golden(QStringLiteral(VITALORA_TEST_FOLDER "/golden/receipt_cash_with_lab_login.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QStringList expected = readableLines(golden.readAll());
    // The lines above this title are cut off because the window sets its own hospital heading,
    // which need not match the one in the printer's text.
    expected = expected.mid(expected.indexOf(QStringLiteral("OUT PATIENT BILL")));
    ASSERT_FALSE(expected.isEmpty());
    // Every line of the golden text, in its order, below the hospital heading of the window.
    qsizetype at = 0;
    // The search goes on from the last match, so a line that appears only further up in the PDF
    // counts as missing. Extra lines in the PDF are passed over.
    for (const QString& line : expected) {
        at = pdf.indexOf(line, at);
        ASSERT_GE(at, 0) << "missing: " << line.toStdString() << "\nPDF:\n" << pdf.join(u'\n').toStdString();
    }
}

// For each refusal the exact message must appear and no output file may exist afterwards. The
// wording, with its odd spelling and spacing, is compared as it stands, so a change to a message
// in the program has to be made here too.
TEST_F(OpdPrintTest, RefusalsShowTheirMessageAndPrintNothing)
{
    struct Case {
        const char* message;
        std::function<void()> prepare;
        std::function<void()> print;
    };
    const Case cases[] = {
        {"No Record found for Receipt no R999.", [] {},
         [] {
             QString r = QStringLiteral("R999");
             printOpdReceipt(r, false, false);
         }},
        {"No OPD found for Receipt no R000009 , for Registartion no OP00009",
         [] { payment("R000009", "OP00009", "C", 10, "PA", at(9, 9, 0)); },
         [] {
             // The payment was just added for OP00009, so the receipt itself is found and the
             // refusal comes from the missing registration. R999 in the case above already fails
             // at the receipt.
             QString r = QStringLiteral("R000009");
             printOpdReceipt(r, false, false);
         }},
        {"OPD entry still not saved once. Please save the opd entry and then go for receipt printing",
         [] { setting("syoprctyp", "2"); },
         [] {
             // The same receipt type 2 as in the next case, but R000003 is stopped earlier, before
             // a missing template is reported.
             QString r = QStringLiteral("R000003");
             printOpdReceipt(r, false, false);
         }},
        {"please set the OPD receipt", [] { setting("syoprctyp", "2"); },
         [] {
             QString r = QStringLiteral("R000001");
             printOpdReceipt(r, false, false);
         }},
        {"This is not an OPD receipt", [] {},
         [] {
             QString billNo;
             printOpdBillText(QStringLiteral("OP00099"), billNo, false, false, false, false);
         }},
        {"This Bill is not defined properly for OPD No OP00008",
         [] { line("OP00008", "001", "C001", "Consultation", 300, 1, {}); },
         [] {
             // A charge line was added for OP00008 but no bill, which gives a different message
             // from OP00099, for which the test adds nothing at all.
             QString billNo;
             printOpdBillText(QStringLiteral("OP00008"), billNo, false, false, false, false);
         }},
        {"Bill Not Print", [] {},
         [] { printOpdBillRange(QString(), QString(), false, QStringLiteral("OB0100"), QStringLiteral("OB0200"), false, false, false); }},
        {"Sorry No Receipts to print", [] {}, [] { printReceiptRange("R000004", "R000004", "O", false); }},
        {"The Windows OPD receipt (PrintopdRct) is not built yet: nothing was printed.",
         [] { setting("syoprctyp", " c "); },
         [] {
             // The setting for this case is " c " with blanks and in lower case. It must still
             // select the Windows layout, so the value is trimmed and compared without regard to
             // case.
             QString r = QStringLiteral("R000001");
             printOpdReceipt(r, false, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        loadTuningCache();
        c.prepare();
        QFile::remove(outFile());
        // The message must be expected before the print call, because it is shown during that
        // call.
        ui().expectMessage(QString::fromLatin1(c.message));
        c.print();
        EXPECT_FALSE(QFile::exists(outFile()));
    }
    // The count covers all the cases together: not one of the refusals sent a job to the printer.
    EXPECT_EQ(jobs_, 0);
}

// When both ends have the same prefix, whatever its case, the digits are compared by value. From
// B1 to B2 therefore takes B02, which is 2, and leaves out B10, which plain text order would place
// between them. With different prefixes text order applies: from B1 to C2 takes B10 and B199 but
// not B02, which sorts before B1. A range whose start lies above its end is empty.
TEST_F(OpdPrintTest, RangesCompareNumbersOfOnePrefixAsNumbers)
{
    const QStringList numbers{"B1", "B2", "B10", "B199", "b3", "C2", "9", "10", "100", "B02"};
    struct Case {
        const char* from;
        const char* to;
        QStringList in;
    } const cases[] = {
        {"B1", "B2", {"B1", "B2", "B02"}},
        {"b1", "B3", {"B1", "B2", "B02", "b3"}},
        {"9", "10", {"9", "10"}},
        {"B10", "B199", {"B10", "B199"}},
        {"B1", "C2", {"B1", "B10", "B199", "B2", "b3", "C2"}},
        {"B5", "B4", {}},
    };
    for (const Case& c : cases) {
        QStringList in = numbersInRange(numbers, QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        QStringList expected = c.in;
        // Both lists are sorted the same way, so the loop checks which numbers are in the range
        // and not their order. The order has its own check at the end.
        in.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(in, expected) << c.from << " to " << c.to;
    }
    // Text order would give B1, B10, B9. Ranges are printed in the order of this list, so B9 must
    // come before B10.
    EXPECT_EQ(numbersInRange({"B10", "B9", "B1"}, "B1", "B10"), (QStringList{"B1", "B9", "B10"})) << "in number order";
}

TEST_F(OpdPrintTest, PrintModeTwoSendsADraftBillToTheReportWindowAndPrintAtOnceSkipsTheScreen)
{
    // In print mode 2 the bill goes to the report window even though no preview is asked for,
    // which is why the job count must stay at zero.
    app().printMode = 2;
    int printedAll = 0;
    int shown = 0;
    // The two hooks stand in for the window's printing and showing and merely count, so the test
    // can tell a bill printed at once from one put on the screen.
    repwin::printAll = [&printedAll](repwin&) { ++printedAll; };
    repwin::showWindow = [&shown](repwin&) { ++shown; };
    QString billNo;
    std::shared_ptr<printTarget> window;
    printOpdBillText(QStringLiteral("OP00002"), billNo, false, true, false, false, true, &window);
    EXPECT_EQ(billNo, u"OB0002");
    EXPECT_TRUE(dynamic_cast<repwin*>(window.get()));
    EXPECT_EQ(printedAll, 1);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(jobs_, 0) << "no text printer was asked for";
    // The counter for printing is taken away before the range is printed, as the second half
    // watches only the showing of the window.
    repwin::printAll = nullptr;

    // A range in print mode 2: one report window holding every bill, each after a page break.
    QStringList collline;
    // The range call hands no window back, so its lines are copied here, while the window is being
    // shown.
    repwin::showWindow = [&](repwin& first) {
        ++shown;
        collline = first.book().collline;
    };
    printOpdBillRange("OP00001", "OP00003", false, QString(), QString(), false, false, false);
    // The count was still 0 after the first half, so 1 means a single window for three bills and
    // not one for each.
    EXPECT_EQ(shown, 1);
    const QString text = collline.join(u'\n');
    for (const char* bill : {"OB0001", "OB0002", "OB0003"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(bill))) << bill;
    // The signature line closes each bill, so three of them show that every bill was printed to
    // its end and none twice.
    EXPECT_EQ(text.count(QStringLiteral("Auth. Sign.")), 3);
}

TEST_F(OpdPrintTest, WindowsLayoutsAndTheIpdReceiptAreReachedByName)
{
    // Naming the two layouts as built lets the opener accept them. Otherwise the print routines
    // answer with the "not built yet" message that the refusals test expects.
    opener_->built << QStringLiteral("PrintopdRct") << QStringLiteral("PrintopdBill");
    setting("syoprctyp", "c");
    setting("syopbtyp", "C");
    QString rect = QStringLiteral("R000001");
    printOpdReceipt(rect, false, false);
    printReceiptRange("R000001", "R000002", "O", true);
    printOpdBillRange("OP00001", "OP00002", true, QString(), QString(), true, true, true);
    // Each entry is the layout and the number it was opened with, in order of opening: one from
    // the single receipt, two from the receipt range, two from the bill range. A range opens its
    // layout once per number.
    EXPECT_EQ(opened_, (QStringList{"PrintopdRct:R000001", "PrintopdRct:R000001", "PrintopdRct:R000002",
                                    "PrintopdBill:OP00001", "PrintopdBill:OP00002"}));

    QVariantList ipd;
    // The IPD receipt is reached through its registered name, so a function put under that name
    // catches the arguments.
    mainProcedures().add(QStringLiteral("printIpdReceipt"), [&ipd](const QVariantList& a) { ipd = a; });
    insertRow("BILLS", {{"Patno", "IP00001"}, {"typ", "I"}, {"Pcode", "P00001"}});
    payment("R000020", "IP00001", "C", 1000, "AD", at(10, 8, 0));
    QString title = QStringLiteral("Advance Deposit");
    // The registration is left blank here. IP00001 among the caught arguments shows that it was
    // looked up from the payment.
    printReceiptByNo(QString(), QStringLiteral("R000020"), true, title, false);
    EXPECT_EQ(ipd, (QVariantList{"IP00001", "R000020", true, "Advance Deposit", false}));
    // Clearing the record keeps the five earlier entries out of the last comparison.
    opened_.clear();
    printReceiptByNo(QStringLiteral("OP00002"), QStringLiteral("R000002"), false, title, false);
    EXPECT_EQ(opened_, QStringList{"PrintopdRct:R000002"}) << "a registration of kind G prints the OPD receipt";
}

// The card's own left margin of 3 replaces the shared 7 while it is printed, but the top stays at
// the shared 2 although syopdctop says 9. Afterwards the shared left margin must be 7 again, or
// the next document would start at the card's margin.
TEST_F(OpdPrintTest, ThePreviewedCardTakesItsLeftMarginAndTheSharedTopAndGivesTheSharedLeftBack)
{
    setting("syopdcleft", "3");
    setting("syopdctop", "9");
    setting("syopdcskft", "0");
    app().pageLeft = 7;
    app().pageTop = 2;
    std::vector<std::pair<int, int>> margins;
    QStringList collline;
    repwin::showWindow = [&](repwin& first) {
        // The margins are read while the window is being shown, since the shared left margin has
        // its old value again once the call has returned.
        margins.emplace_back(first.syleft, first.sytop);
        collline = first.book().collline;
    };
    printOpdVisitCard(QStringLiteral("OP00001"), 1, true);
    ASSERT_EQ(margins.size(), 1u);
    EXPECT_EQ(margins.front(), std::make_pair(3, 2));
    EXPECT_EQ(app().pageLeft, 7);
    EXPECT_TRUE(collline.join(u'\n').contains(QStringLiteral("NEW VISIT (1)")));
    EXPECT_EQ(jobs_, 0);

    // A charge line without its date stops the card before anything is printed.
    line("OP00001", "009", "C002", "Revisit Fee", 150, 9, {{"VISITNO", 4}, {"Bdate", QVariant(QMetaType(QMetaType::QDateTime))}});
    EXPECT_THROW(printOpdVisitCard(QStringLiteral("OP00001"), 4, false), Error);
    EXPECT_EQ(jobs_, 0);
    // The shared margin must be intact after the exception too, so giving it back may not depend
    // on the print reaching its end.
    EXPECT_EQ(app().pageLeft, 7);
}

// Opens the dialog as its callers would and keeps track of the forms, so that a test can close one
// and open another and still leave nothing behind.
class BillPrintDialogTest : public OpdPrintTest {
protected:
    Printbill* open(const char* btype, bool summarised)
    {
        auto* form = new Printbill;
        // The kind of bill, the summary flag and the heading are set before load(), because the
        // dialog builds its labels from them: "Bill No." for O, "Bill No. From" for I.
        form->btype = QString::fromLatin1(btype);
        form->IsSumrised = summarised;
        form->heading = QStringLiteral("Print OPD Bill ");
        form->load();
        forms_.push_back(form);
        return form;
    }
    void TearDown() override
    {
        // Deleting through the guarded pointer is harmless for a dialog that is already gone, as
        // it then holds null. The dialogs go before the base class takes down what they were
        // opened on.
        for (QPointer<Printbill>& form : forms_)
            delete form.data();
        OpdPrintTest::TearDown();
    }
    std::vector<QPointer<Printbill>> forms_;
};

TEST_F(BillPrintDialogTest, PrintingByRegistrationPrintsTheWholeRangeOncePerCopy)
{
    Printbill* form = open("O", false);
    EXPECT_EQ(form->lblheading->text(), u"Print OPD Bill ");
    form->Text1->setText(QStringLiteral("OP00001"));
    form->Text2->setText(QStringLiteral("OP00002"));
    form->nocpy->setText(QStringLiteral("2"));
    form->Command1->click();
    // Two copies of a range of two bills make two jobs, not four: the whole range is one job and
    // is repeated per copy.
    EXPECT_EQ(jobs_, 2);
    const QString last = QString::fromLatin1(printed());
    EXPECT_TRUE(last.contains(QStringLiteral("OB0001")) && last.contains(QStringLiteral("OB0002")))
        << "each copy holds every bill of the range, not the first registration's alone";
    EXPECT_FALSE(last.contains(QStringLiteral("OB0003")));

    form->Text1->setText(QStringLiteral("op00003"));
    form->Text2->clear();
    // The check is called directly because setting the text from code does not move the focus out
    // of the field.
    form->Text1_Validate();
    EXPECT_EQ(form->Text1->text(), u"OP00003") << "the number as stored";
    EXPECT_EQ(form->Text2->text(), u"OP00003") << "a blank \"to\" takes the \"from\" number";

    // Text that is no number must not stop the print or print nothing. It is put right to 1, so
    // the job count goes from 2 to 3.
    form->nocpy->setText(QStringLiteral("x"));
    form->Option2->setChecked(true);
    EXPECT_EQ(form->Label1->text(), u"Bill No.");
    form->Text1->setText(QStringLiteral("OB0003"));
    form->Text2->setText(QStringLiteral("OB0003"));
    form->Check1->setChecked(true);
    form->Command1->click();
    EXPECT_EQ(form->nocpy->text(), u"1") << "no number of copies counts as one";
    EXPECT_EQ(jobs_, 3);
    EXPECT_FALSE(QString::fromLatin1(printed()).contains(QStringLiteral("350.00"))) << "a panel bill prints no amounts";

    // Leaving the dialog must not lose the choice: the next one opens by bill number again, with
    // OB0003 filled in and the label to match.
    form->Command2->click();
    Printbill* again = open("O", false);
    EXPECT_TRUE(again->Option2->isChecked());
    EXPECT_EQ(again->Label1->text(), u"Bill No.") << "the labels follow the remembered choice";
    EXPECT_EQ(again->Text1->text(), u"OB0003");
}

// The dialog prints no IPD bill itself. It turns the range of bill numbers into a list of
// registrations and passes that on to a procedure found by name, with a message if there is none.
TEST_F(BillPrintDialogTest, IpdBillsGoToTheIpdBillPrinterAndSettingsAreForManagers)
{
    insertRow("BILLS", {{"Patno", "IP00009"}, {"billno", "IB9"}, {"typ", "I"}, {"Pcode", "P00001"}});
    insertRow("BILLS", {{"Patno", "IP00010"}, {"billno", "IB10"}, {"typ", "I"}, {"Pcode", "P00001"}});
    Printbill* form = open("I", true);
    form->Option2->setChecked(true);
    EXPECT_EQ(form->Label1->text(), u"Bill No. From");
    form->Text1->setText(QStringLiteral("IB9"));
    form->Text2->setText(QStringLiteral("IB10"));
    form->chkdontshowrec->setChecked(true);
    // The name PrintIpdBill is not registered yet at this point. The same button is pressed again
    // below, after the registration, and then gives one call and no message.
    ui().expectMessage(QStringLiteral("The IPD bill printer (PrintIpdBill) is not built yet: nothing was printed."));
    form->Command3->click();

    QList<QVariantList> calls;
    mainProcedures().add(QStringLiteral("PrintIpdBill"), [&calls](const QVariantList& a) { calls << a; });
    form->Command3->click();
    ASSERT_EQ(calls.size(), 1);
    // The arguments are known by position alone, so a change in the order on the dialog's side has
    // to be followed here and in the procedure.
    const QVariantList& a = calls.first();
    EXPECT_EQ(a.value(0).toString(), u"IP00009");
    EXPECT_TRUE(a.value(1).toBool()) << "preview";
    EXPECT_TRUE(a.value(2).toBool()) << "summarised";
    EXPECT_FALSE(a.value(3).toBool());
    EXPECT_FALSE(a.value(6).toBool()) << "not a daily bill";
    EXPECT_FALSE(a.value(8).toBool()) << "receipt details left out";
    // In text order IB10 comes before IB9 and the range would be empty. By value it is 9 to 10,
    // and the registrations follow in that order.
    EXPECT_EQ(a.value(9).toList(), (QVariantList{"IP00009", "IP00010"})) << "bill numbers 9 to 10 as numbers";

    // The two roles get different messages from the same button: USER is stopped at the role
    // check, MANAGER passes it and learns that the settings form is not built.
    setLoggedInRole(QStringLiteral("USER"));
    ui().expectMessage(QStringLiteral("You need Manager password to access this option"));
    form->cmdSettings->click();
    setLoggedInRole(QStringLiteral("MANAGER"));
    ui().expectMessage(QStringLiteral("The bill print settings (frmBillprintSetting) are not built yet."));
    form->cmdSettings->click();
}

TEST_F(BillPrintDialogTest, TheDialogAndThePrintRoutinesAreRegisteredByName)
{
    registerOpdPrintForms();
    EXPECT_TRUE(isFormRegistered(QStringLiteral("Printbill")));
    for (const char* name : {"printOpdReceipt", "printOpdBillText", "printOpdBillRange", "printReceiptRange",
                             "printReceiptByNo", "printOpdVisitCard", "printCancelOpdSlip"})
        EXPECT_TRUE(mainProcedures().has(QString::fromLatin1(name))) << name;
    // A call by name passes plain values and leaves out the trailing arguments, so the registered
    // function must fill these in and supply the variable that the receipt number is written back
    // to.
    mainProcedures().call(QStringLiteral("printOpdReceipt"), {QStringLiteral("R000001"), false, false});
    EXPECT_TRUE(QString::fromLatin1(printed()).contains(QStringLiteral("Lipid Profile")));
}

}  // namespace
}  // namespace vitalora::test
