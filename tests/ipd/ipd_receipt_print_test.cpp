// The receipt family on the text printer: golden files of a receipt paid by cheque in every
// layout, an advance receipt, a credit note and a refund with negative amounts; the refusals (no
// row, an unknown receipt number, a missing template row or setting), which print nothing; the
// registration looked up and the purpose text written back; the Windows receipt form; the call by
// name as the payment master makes it.

#include "../billing/scripted_form_opener.h"
#include "ipd_bill_test_data.h"
#include "printed_text.h"
#include "support/golden.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/main_procedures.h"
#include "data/printer_codes.h"
#include "data/settings_catalogue.h"
#include "ipd/print/ipd_bill_print.h"
#include "ipd/print/ipd_bill_settings_form.h"
#include "ipd/print/ipd_receipt_print.h"
#include "printing/print_templates.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace vitalora::test {
namespace {

// Every test gets one registration, IP0001, with a cheque receipt, a credit note and a refund, and
// settings that send print to the text printer. A test changes the layout setting it is about,
// runs a print routine through printed or expectRefused, and compares the bytes, the messages or
// the arguments written back.
class ReceiptPrintTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        initPrinterCodes();
        defineSettings();   // the catalogue, as a new database has it
        loadTuningCache();
        registerIpdBillForms();
        registerReceiptPrinting();
        // The user name shows up in the output, for example as "Cashier(DESK1)" on the boxed
        // receipt, so it has to be fixed for the golden files to match.
        app().currentUser = QStringLiteral("DESK1");
        app().headLines = QStringList{QStringLiteral("City Hospital"), {}, {}, {}};
        writeBillMasters();
        writeSampleBill(false, QStringLiteral("IP0001"));
        // A cheque receipt, a negative credit note and a negative refund.
        writePayment(QStringLiteral("IP0001"), QStringLiteral("R0100"), "PA", 210012.5, at(4, 11), "B", "778899",
                     "State Bank of India", "", "", "Second instalment");
        // The amount is stored negative and is expected in print as "-1,250.00", with "Neg. " in
        // the words.
        writePayment(QStringLiteral("IP0001"), QStringLiteral("C0100"), "CR", -1250, at(4, 15), "C");
        writePayment(QStringLiteral("IP0001"), QStringLiteral("F0100"), "RF", -300.75, at(4, 16), "B", "1234", "HDFC");
        set(QStringLiteral("sycurrcomm"), QStringLiteral("Y"));
        set(QStringLiteral("sycurrsname"), QStringLiteral("Rupees"));
        set(QStringLiteral("sycurrsymb"), QStringLiteral("Rs."));
        set(QStringLiteral("syswindows"), QStringLiteral("N"));
        set(QStringLiteral("sysdraft"), QStringLiteral("Y"));
        set(QStringLiteral("syreceipth1"), QStringLiteral("CCity Hospital"));
        set(QStringLiteral("syreceiptf1"), QStringLiteral("Thank you. Cashier [USERNAME], not [username]"));
        set(QStringLiteral("sycrnoteh1"), QStringLiteral("CCity Hospital"));
        set(QStringLiteral("sycrnotef1"), QStringLiteral("Not transferable"));
        set(QStringLiteral("syrefundh1"), QStringLiteral("CCity Hospital"));
        set(QStringLiteral("syrefundf1"), QStringLiteral("Refunds by [USERNAME]"));
        for (const char* code : {"syrcptop", "syrcpleft", "sycrntop", "sycrnleft", "syrfdtop", "syrfdleft"})
            set(QString::fromLatin1(code), QStringLiteral("0"));
        // Length zero is the common starting point. The print window test sets syrcpplen to 36,
        // and the refusal test takes that code out of the cache.
        for (const char* code : {"syrcpplen", "sycrnplen", "syrfdplen"})
            set(QString::fromLatin1(code), QStringLiteral("0"));
    }

    QString outFile() const { return QDir(home()).filePath(QStringLiteral("receipt.txt")); }

    // Runs a print on the text printer into outFile; the run date and time masked.
    QByteArray printed(const std::function<void()>& run) { return printedText(run, outFile()); }

    // A refusal: the message shown, no printer asked for, nothing written.
    void expectRefused(const QString& message, const std::function<void()>& run)
    {
        // The last check is that the file does not exist, so one left by an earlier print in the
        // same test has to go first.
        QFile::remove(outFile());
        // No form is expected of this opener. A routine that asked for the printer or file before
        // refusing would show up in opened().
        ScriptedFormOpener& opener = ScriptedFormOpener::install();
        ui().expectMessage(message);
        run();
        EXPECT_TRUE(opener.opened().empty()) << message.toStdString();
        EXPECT_FALSE(QFile::exists(outFile())) << message.toStdString();
    }
};

// Only the code and the heading text are filled in. The page values keep the defaults of
// PrintTemplate, so a test that needs margins or a length builds its own template.
void saveTemplate(const QString& code, const QString& head)
{
    PrintTemplate tpl;
    tpl.code = code;
    tpl.deschead = head;
    savePrintTemplate(tpl);
}

TEST_F(ReceiptPrintTest, AChequeReceiptInEveryLayoutMatchesItsGoldenFile)
{
    // Layout 5 prints from this row and is refused without it. The bracketed fields are replaced
    // by values of the payment and the patient.
    saveTemplate(QStringLiteral("RCP"),
                 QStringLiteral("RECEIPT {[PAYMENT.rectno]}\r\nFrom {[PATIENT.name]}\r\n\r\nAmount {[PAYMENT.amt]}"));
    for (const char* layout : {"1", "2", "3", "5"}) {
        set(QStringLiteral("syrcpttyp"), QString::fromLatin1(layout));
        const QByteArray out = printed([] {
            // The print routines can write to both arguments, so they have to be named variables.
            // Declaring them inside the lambda gives each layout fresh values, and a purpose text
            // rewritten by one layout cannot reach the next.
            QString patno = QStringLiteral("IP0001");
            QString fortext = QStringLiteral("Advance Deposit");
            printIpdReceipt(patno, QStringLiteral("R0100"), false, fortext, false);
        });
        // The layout number is part of the file name: layout 5 is compared with
        // receipt_layout5.txt.
        const QString name = QStringLiteral("receipt_layout%1.txt").arg(QString::fromLatin1(layout));
        EXPECT_TRUE(matchesGoldenBytes(out, name)) << name.toStdString();
    }
}

TEST_F(ReceiptPrintTest, AnAdvanceReceiptInTheFillInLayoutMatchesItsGoldenFile)
{
    set(QStringLiteral("syrcpttyp"), QStringLiteral("3"));
    const QByteArray out = printed([] {
        // The registration is left empty on purpose: the routine has to find it from the receipt
        // number alone.
        QString patno;
        QString fortext = QStringLiteral("Advance Deposit");
        printAdvanceReceipt(patno, QStringLiteral("R0001/01"), false, fortext);
        EXPECT_EQ(patno, QStringLiteral("IP0001"));   // looked up and written back
    });
    EXPECT_TRUE(matchesGoldenBytes(out, QStringLiteral("advance_receipt_layout3.txt")));
}

TEST_F(ReceiptPrintTest, NegativeCreditNotesAndRefundsKeepTheirSignInWordsAndFigures)
{
    // Credit note and refund have separate layout settings. Both are set to the same number in
    // each round, so one loop covers the two routines.
    for (const char* layout : {"1", "3"}) {
        set(QStringLiteral("sycrntyp"), QString::fromLatin1(layout));
        set(QStringLiteral("syrfdtyp"), QString::fromLatin1(layout));
        const QByteArray note = printed([] {
            QString patno;
            QString fortext = QStringLiteral("Credit Note");
            printCreditNote(patno, QStringLiteral("C0100"), false, fortext);
        });
        EXPECT_TRUE(matchesGoldenBytes(note, QStringLiteral("credit_note_layout%1.txt").arg(QString::fromLatin1(layout))));
        EXPECT_TRUE(note.contains("Neg. ")) << layout;
        EXPECT_TRUE(note.contains("-1,250.00")) << layout;
        // Declared outside the lambda so that the text the routine leaves in it can be checked
        // after printing.
        QString fortext = QStringLiteral("Advance Deposit");
        const QByteArray refund = printed([&fortext] {
            QString patno;
            printRefundVoucher(patno, QStringLiteral("F0100"), false, fortext);
        });
        EXPECT_TRUE(matchesGoldenBytes(refund, QStringLiteral("refund_layout%1.txt").arg(QString::fromLatin1(layout))));
        EXPECT_TRUE(refund.contains("-300.75")) << layout;
        // Layout 1 replaces the caller's purpose text with its own bill wording. Layout 3 leaves
        // it as it was passed in.
        EXPECT_EQ(fortext, QString::fromLatin1(layout) == u"1" ? QStringLiteral("AGT. Bill No.  ") : QStringLiteral("Advance Deposit"));
    }
}

TEST_F(ReceiptPrintTest, ALongHospitalNameSignsTheBoxedVoucherAndReceiptWhole)
{
    // The name has 46 characters, so with "for " the signature takes 50 columns.
    app().headLines[0] = QStringLiteral("Sunrise Community Hospital and Research Centre");
    set(QStringLiteral("syrfdtyp"), QStringLiteral("1"));
    QString fortext = QStringLiteral("Advance Deposit");
    const QByteArray refund = printed([&fortext] {
        QString patno;
        printRefundVoucher(patno, QStringLiteral("F0100"), false, fortext);
    });
    // The bar directly after the name shows that the whole name is printed up to the border, with
    // nothing cut off and no padding between.
    const QByteArray line = "for Sunrise Community Hospital and Research Centre|";
    EXPECT_TRUE(refund.contains(line)) << refund.toStdString();
    // A name that fits keeps its column: the box stays 75 wide either way.
    for (const QByteArray& row : refund.split('\n'))
        if (row.contains("for Sunrise")) {
            // Control characters, such as printer codes and the carriage return, take no column
            // and would spoil the count, so they are removed first. What remains is 77: the 75
            // columns of the box and a bar on each side.
            EXPECT_EQ(QString::fromLatin1(row).remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f]"))).size(), 77);
        }
}

TEST_F(ReceiptPrintTest, TheCreditNoteLayoutSettingIsReadAsANumber)
{
    // Needed by the "2" case, which prints from this template; without the row the routine would
    // refuse.
    saveTemplate(QStringLiteral("CRN"), QStringLiteral("NOTE {[PAYMENT.rectno]}"));
    struct Case {
        const char* setting;
        const char* marker;   // a text of the layout printed; empty: nothing between start and end
    };
    // "01" selects layout 1 and "3.0" layout 3, so a comparison of the setting as text would fail
    // here. "abc" and "4" match no layout: the print runs without a message but has no body.
    for (const Case& c : {Case{"01", "Credit Note: "}, Case{"2", "NOTE C0100"}, Case{"3.0", "C R E D I T"}, Case{"abc", ""},
                          Case{"4", ""}}) {
        set(QStringLiteral("sycrntyp"), QString::fromLatin1(c.setting));
        const QByteArray out = printed([] {
            QString patno = QStringLiteral("IP0001");
            QString fortext;
            printCreditNote(patno, QStringLiteral("C0100"), false, fortext);
        });
        // An empty marker stands for no body. Trimming drops the white space, such as line ends,
        // that the start and end of a print may leave.
        if (*c.marker)
            EXPECT_TRUE(out.contains(c.marker)) << c.setting;
        else
            EXPECT_EQ(out.trimmed(), QByteArray()) << c.setting;
    }
}

TEST_F(ReceiptPrintTest, RefusalsComeBeforeAnyPrinting)
{
    // Builds the print call for one pair of numbers, to be run later by expectRefused. The inner
    // lambda copies only the pointers, which is enough because string literals live as long as the
    // program.
    const auto receipt = [](const char* patno, const char* rectno) {
        return [patno, rectno] {
            QString p = QString::fromLatin1(patno);
            QString f;
            printIpdReceipt(p, QString::fromLatin1(rectno), false, f, false);
        };
    };
    // No joined row: a patno of blanks is not looked up, another registration's receipt.
    expectRefused(QStringLiteral("IPD entry still not saved once"), receipt("  ", "R0100"));
    // R0100 exists but belongs to IP0001. A registration that is given is not corrected from the
    // receipt, so the pair finds no row.
    expectRefused(QStringLiteral("IPD entry still not saved once"), receipt("IP0009", "R0100"));
    // An empty registration, unlike one of blanks, is looked up from the receipt number. That
    // lookup fails first, hence a different message.
    expectRefused(QStringLiteral("No payment has the receipt no. X1"), receipt("", "X1"));
    // A layout that needs a template row that is not there.
    set(QStringLiteral("syrcpttyp"), QStringLiteral("5"));
    // The registration and receipt are valid here, so only the template is lacking: this test
    // saves none.
    expectRefused(QStringLiteral("Please set the receipt using utilities->setting->Receipt"), receipt("IP0001", "R0100"));
    set(QStringLiteral("sycrntyp"), QStringLiteral("2"));
    expectRefused(QStringLiteral("Please set the credit note"), [] {
        QString p, f;
        printCreditNote(p, QStringLiteral("C0100"), false, f);
    });
    set(QStringLiteral("syrfdtyp"), QStringLiteral("2"));
    expectRefused(QStringLiteral("Please set the refund voucher"), [] {
        QString p, f;
        printRefundVoucher(p, QStringLiteral("F0100"), false, f);
    });
    // The refund layout is still 2 and its template is still absent. Getting this message instead
    // of the one about the voucher shows that the number is checked before the template.
    expectRefused(QStringLiteral("sorry no Refund specified "), [] {
        QString p, f;
        printRefundVoucher(p, QStringLiteral("  "), false, f);
    });
    // A number that is filled in but unknown has its own message, and it too comes before the
    // template check.
    expectRefused(QStringLiteral("Sorry no refund found"), [] {
        QString p, f;
        printRefundVoucher(p, QStringLiteral("X1"), false, f);
    });
    // The advance receipt reads its settings from the cache: a code it lacks is refused.
    app().tuningCache.remove(QStringLiteral("syrcpplen"));
    // The receipt and its registration can be found, so the removed code is the only reason to
    // refuse. The message names the code, which tells the user what to add.
    expectRefused(QStringLiteral("The setting syrcpplen is missing"), [] {
        QString p, f;
        printAdvanceReceipt(p, QStringLiteral("R0001/01"), false, f);
    });
}

TEST_F(ReceiptPrintTest, TheBoxedReceiptOfAFinalPaymentNamesTheBillAndWritesThePurposeBack)
{
    // Paid in cash, mode "C", which is what gives the heading "Cash Receipt" checked below; the
    // fixture's R0100 is a cheque.
    writePayment(QStringLiteral("IP0001"), QStringLiteral("R0200"), "FS", 500, at(5, 10), "C");
    set(QStringLiteral("syrcpttyp"), QStringLiteral("2"));
    QString fortext = QStringLiteral("FINAL PAYMENT");
    const QByteArray out = printed([&fortext] {
        QString patno = QStringLiteral("IP0001");
        printIpdReceipt(patno, QStringLiteral("R0200"), false, fortext, true);
    });
    // The text passed in is replaced completely. No bill number stands between "No." and "dated"
    // for this payment, so only blanks are left there.
    EXPECT_EQ(fortext, QStringLiteral("Payment Of Bill No.   dated 05/03/2024 10:00:00"));
    EXPECT_TRUE(out.contains("For    Payment Of Bill No.")) << out.constData();
    EXPECT_TRUE(out.contains("Cash Receipt")) << out.constData();
    EXPECT_TRUE(out.contains("Cashier(DESK1)")) << out.constData();
}

TEST_F(ReceiptPrintTest, DraftOffPrintsNothingAndWindowsHandsTheReceiptToItsForm)
{
    set(QStringLiteral("sysdraft"), QStringLiteral("N"));
    // With both the draft and the Windows setting at "N" the routine returns quietly: no form is
    // opened, and the test expects no message.
    ScriptedFormOpener& none = ScriptedFormOpener::install();
    QString patno = QStringLiteral("IP0001");
    QString fortext = QStringLiteral("Advance Deposit");
    printIpdReceipt(patno, QStringLiteral("R0100"), false, fortext, false);
    EXPECT_TRUE(none.opened().empty());

    set(QStringLiteral("syswindows"), QStringLiteral("Y"));
    // The draft setting is still "N" here, so the Windows form does not depend on it. The opener
    // is installed anew to count only the forms of this call.
    ScriptedFormOpener& opener = ScriptedFormOpener::install().expect(QStringLiteral("frmcrystalreceipt"));
    printIpdReceipt(patno, QStringLiteral("R0100"), true, fortext, true);
    ASSERT_EQ(opener.opened().size(), 1u);
    // The form gets the receipt number through its rectno member.
    EXPECT_EQ(opener.opened()[0].members.value(QStringLiteral("rectno")).toString(), QStringLiteral("R0100"));
    EXPECT_TRUE(opener.opened()[0].modal);
}

TEST_F(ReceiptPrintTest, CalledByNameAsThePaymentMasterCallsIt)
{
    set(QStringLiteral("syrcpttyp"), QStringLiteral("1"));
    const QByteArray out = printed([] {
        // The values stand in the order of the routine's parameters. They are temporaries in a
        // list, so this test checks the printed text and not what is written back.
        mainProcedures().call(QStringLiteral("printIpdReceipt"),
                              QVariantList{QStringLiteral("IP0001"), QStringLiteral("R0100"), false,
                                           QStringLiteral("Advance Deposit"), false});
    });
    EXPECT_TRUE(out.contains("Receipt No.R0100 (IPD)")) << out.constData();
}

// A report window stand-in that keeps what it is told.
class RecordingWindow : public printTarget {
public:
    void startreport(QObject*) override { started = true; }
    void printline(const QString& text) override { lines << text; }
    void printheaderpart(const QVariant&) override {}
    void endrepo(bool) override { ended = true; }
    void setcustheader(const QStringList&) override {}
    void setpagelen(int length) override { pageLength = length; }
    bool started = false, ended = false;
    // Stays at -1 until setpagelen is called, so a test can tell a length that was never handed
    // over from one that was.
    int pageLength = -1;
    QStringList lines;
};

TEST_F(ReceiptPrintTest, PrintModeTwoShowsTheReceiptInTheWindowWithTheTemplatesPage)
{
    // The fields are filled by position in Keeper's destructor, so their order here has to match
    // the list there.
    struct Seen {
        bool started = false, ended = false;
        int top = -1, left = -1, pageLength = -1;
        QStringList lines;
    };
    std::vector<Seen> seen;
    // The window is handed to the routine and dropped at its end: what it held is kept here.
    installBillWindowMaker([&seen] {
        struct Keeper : RecordingWindow {
            std::vector<Seen>* out = nullptr;
            // A derived destructor runs before those of its bases, so the recorded lines and the
            // inherited sytop and syleft can still be read. One entry is added for each window
            // dropped.
            ~Keeper() override { out->push_back({started, ended, sytop, syleft, pageLength, lines}); }
        };
        auto window = std::make_unique<Keeper>();
        // Has to be set before the window is handed over, because the destructor uses the pointer
        // without testing it.
        window->out = &seen;
        return std::unique_ptr<printTarget>(std::move(window));
    });
    // Mode 2 sends the print to the window made above instead of to a file. It is put back to 1
    // before the checks, so an ASSERT that ends the test early cannot leave the mode changed.
    app().printMode = 2;
    PrintTemplate tpl;
    tpl.code = QStringLiteral("RCP");
    tpl.deschead = QStringLiteral("Receipt {[PAYMENT.rectno]}");
    // The two halves together pin down the rounding: to even gives 2 and 4, upwards would give 3
    // and 4, and cutting off would give 2 and 3.
    tpl.pgtop = 2.5;
    tpl.pglft = 3.5;
    // Differs from the 36 set for syrcpplen, so the length seen in the window shows which of the
    // two was used.
    tpl.pgln = 40;
    savePrintTemplate(tpl);
    set(QStringLiteral("syrcpplen"), QStringLiteral("36"));
    ScriptedFormOpener& opener = ScriptedFormOpener::install();
    // Layout 5 prints from the template and layout 3 does not. Their order decides the entries:
    // seen[0] is the template's window, seen[1] the other.
    for (const char* layout : {"5", "3"}) {
        set(QStringLiteral("syrcpttyp"), QString::fromLatin1(layout));
        QString patno = QStringLiteral("IP0001");
        QString fortext;
        printIpdReceipt(patno, QStringLiteral("R0100"), false, fortext, false);
    }
    app().printMode = 1;
    EXPECT_TRUE(opener.opened().empty());   // no printer asked for
    // ASSERT rather than EXPECT, because the checks below index both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].started && seen[0].ended);
    EXPECT_EQ(seen[0].lines, QStringList{QStringLiteral("Receipt R0100")});
    EXPECT_EQ(seen[0].top, 2);          // halves to the even neighbour
    EXPECT_EQ(seen[0].left, 4);
    EXPECT_EQ(seen[0].pageLength, 40);  // the template's length reaches the window
    EXPECT_EQ(seen[1].pageLength, -1);  // the receipt's own length does not
    // The lines are joined so that the heading is found wherever it stands.
    EXPECT_TRUE(seen[1].lines.join(u'|').contains(QStringLiteral("R E C E I P T")));
}

// A form opener that has none of the forms.
class NoForms : public FormOpener {
public:
    // Every form counts as not built, which is what the receipt routine has to notice before it
    // tries to open one.
    bool isBuilt(const QString&) const override { return false; }
    QVariantMap open(const QString& name, const QVariantMap&, bool) override
    {
        // ADD_FAILURE records the failure but does not stop the test, so an empty result is still
        // returned to the caller.
        ADD_FAILURE() << "opened " << name.toStdString();
        return {};
    }
};

TEST_F(ReceiptPrintTest, WithoutTheWindowsReceiptFormTheReceiptSaysSo)
{
    set(QStringLiteral("syswindows"), QStringLiteral("Y"));
    // Replaces the opener for this test. The routine must end with the message alone; a call to
    // open would fail the test.
    installFormOpener(std::make_unique<NoForms>());
    ui().expectMessage(QStringLiteral("Windows receipt form is not built yet: nothing was printed."));
    QString patno = QStringLiteral("IP0001");
    QString fortext;
    printIpdReceipt(patno, QStringLiteral("R0100"), false, fortext, false);
}

}  // namespace
}  // namespace vitalora::test
