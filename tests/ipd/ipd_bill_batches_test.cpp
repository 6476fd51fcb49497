// IPD bills several to one report and the Bill Print Settings form: a range of bill numbers taken
// as numbers ("9" to "10" is two bills), by registration numbers when no bill number is given; a
// batch prints, byte for byte, what its bills print one by one into the same session although it
// reads their rows together; a batch in which one bill is refused goes on with the next and leaves
// nothing of the refused one;
// an empty range and layout W; and the settings form (hidden controls of settings that do not
// exist, the stored letters, the header layout it never sets to the refused 4, untrimmed header
// lines).

#include "../billing/scripted_form_opener.h"
#include "ipd_bill_test_data.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/main_procedures.h"
#include "data/printer_codes.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "ipd/print/ipd_bill_batches.h"
#include "ipd/print/ipd_bill_print.h"
#include "ipd/print/ipd_bill_settings_form.h"
#include "printing/text_printer.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

namespace vitalora::test {
namespace {

// Printing here goes to a text file in the test's home folder: expectPrinter queues the path as
// the answer to the file name form, the print call runs, and printed reads the file back. The
// tests queue one answer for each run that is to write a file, and none where a message or another
// procedure ends the call.
class IpdBillBatchTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        initPrinterCodes();
        defineSettings();
        loadTuningCache();
        registerIpdBillForms();
        app().currentUser = QStringLiteral("DESK1");
        writeBillMasters();
        // Each test starts on bill layout 3. The settings form test relies on it when it expects
        // optbilltype3 to be checked, and the other tests change the layout themselves where they
        // need another.
        useLayout(QStringLiteral("3"));
        set(QStringLiteral("syipshwrdat"), QStringLiteral("N"));
        set(QStringLiteral("sychkoutty"), QStringLiteral("97"));
    }
    QString outFile(const QString& name = QStringLiteral("batch.txt")) const { return QDir(home()).filePath(name); }
    // A file that can't be opened gives an empty string, so a check that some text is absent would
    // pass on it; the tests therefore also look for text that must be there. Latin-1 turns each
    // byte into one character, which makes comparing two of these strings a comparison of bytes.
    QString printed(const QString& name = QStringLiteral("batch.txt")) const
    {
        QFile f(outFile(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    void expectPrinter(const QString& name = QStringLiteral("batch.txt"))
    {
        ScriptedFormOpener::install().expect(QStringLiteral("fileName"), {{QStringLiteral("filname"), outFile(name)}});
    }
    static void numberBill(const char* patno, const char* billno)
    {
        billSql("update BILLS set billno = ? where patno = ?", {billno, patno});
    }
};

TEST_F(IpdBillBatchTest, ARangeTakesItsBoundsAsNumbersAndIncludesBoth)
{
    // Bare BILLS rows without charge lines are enough, as only the choice of registrations is
    // tested here.
    for (const char* patno : {"IP8", "IP9", "IP10", "IP11"})
        billSql("insert into BILLS (Patno, typ) values (?, 'I')", {patno});
    numberBill("IP8", "8");
    numberBill("IP9", "9");
    numberBill("IP10", "10");
    numberBill("IP11", "B11");
    struct Case {
        QString from, to, fromNo, toNo;
        QStringList expected;
    };
    // As text "9" sorts after "10" and the first range would be empty; as numbers it holds both.
    // The third case has only blanks for bill numbers, so the registrations decide, again with IP9
    // before IP10. In the fifth, B11 lies between B1 and B20, while in the last the plain 11 to 20
    // does not reach it because of its letter. The lists are compared in order too.
    const QList<Case> cases{
        {{}, {}, "9", "10", {"IP9", "IP10"}},
        {{}, {}, "10", "10", {"IP10"}},
        {"IP9", "IP10", "  ", "", {"IP9", "IP10"}},
        {"IP1", "IP99", "8", "9", {"IP8", "IP9"}},   // bill numbers win over registration numbers
        {{}, {}, "B1", "B20", {"IP11"}},
        {{}, {}, "11", "20", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(billRangeRegistrations(c.from, c.to, c.fromNo, c.toNo), c.expected) << c.fromNo.toStdString();
}

TEST_F(IpdBillBatchTest, ABatchPrintsTheBytesItsBillsPrintOneByOne)
{
    writeSampleBill(true, QStringLiteral("IP0001"));
    writeSampleBill(false, QStringLiteral("IP0002"));
    writeSampleBill(false, QStringLiteral("ip0003"));
    // Rows that tell the bills apart: a payment of one, a later second stay of another.
    writePayment(QStringLiteral("IP0002"), QStringLiteral("R0009/02"), "PA", 700, at(4, 10));
    billSql("update BILLTR set fromdate = ? where patno = 'ip0003' and sno = '2'", {at(4, 8)});
    set(QStringLiteral("sybilllft"), QStringLiteral("2"));
    set(QStringLiteral("sybilltop"), QStringLiteral("1"));
    set(QStringLiteral("sybillpgln"), QStringLiteral("66"));
    // IP0002 comes twice and out of number order, so rows read together must still be dealt out to
    // each place in the batch. The third entry has a leading space and capitals, while the bill is
    // stored as ip0003.
    const QStringList batch{QStringLiteral("IP0002"), QStringLiteral("IP0001"), QStringLiteral(" IP0003"),
                            QStringLiteral("IP0002")};
    for (const char* layout : {"2", "3", "5"}) {
        useLayout(QString::fromLatin1(layout));
        expectPrinter(QStringLiteral("together.txt"));
        printDailyProvisionalBills(batch, false, at(6, 12));
        expectPrinter(QStringLiteral("alone.txt"));
        printclass session;
        // Page length 66, top 1 and left 2 repeat the settings stored above; if either side is
        // changed alone, the two files differ.
        session.setpagelen(66);
        session.sytop = 1;
        session.syleft = 2;
        session.PRINHEADER = false;
        session.startreport(false, false);
        for (const QString& regNo : batch) {
            // Both variables are new for each bill, so nothing a call might leave in them can
            // reach the next one.
            QStringList none;
            bool daily = true;
            // The cast matters: a QVariant keeps the exact pointer type, and without it the value
            // would be held as a printclass pointer and not be found as a printTarget.
            PrintIpdBill(regNo, false, false, true, &session, QVariant::fromValue(static_cast<printTarget*>(&session)),
                         daily, at(6, 12), true, none);
        }
        session.endrepo();
        const QString together = printed(QStringLiteral("together.txt"));
        EXPECT_EQ(together, printed(QStringLiteral("alone.txt"))) << layout;
        // Four entries give four bills, the repeated IP0002 counted twice. This also rules out two
        // empty files passing as equal.
        EXPECT_EQ(together.count(QStringLiteral("Net Payable")), 4) << layout;
        EXPECT_TRUE(together.contains(QStringLiteral("ip0003"), Qt::CaseSensitive)) << layout;
        EXPECT_TRUE(ui().messages().isEmpty()) << layout << ui().messages().join(u'|').toStdString();
    }
}

TEST_F(IpdBillBatchTest, ARefusedBillLeavesNothingInTheBatchAndTheNextBillPrints)
{
    writeSampleBill(true, QStringLiteral("IP0001"));
    writeSampleBill(true, QStringLiteral("IP0002"));
    writeSampleBill(true, QStringLiteral("IP0003"));
    // The changed total no longer agrees with the bill's lines, which is what gets IP0002 refused.
    billSql("update BILLS set totalamt = 99999 where patno = 'IP0002'");
    expectPrinter();
    ui().expectMessage(QStringLiteral("bILL total  99999"));
    // This one answers the empty registration number that ends the batch.
    ui().expectMessage(QStringLiteral("IPDNO  doesnot exist"));
    printDailyProvisionalBills({QStringLiteral("IP0001"), QStringLiteral("IP0002"), QStringLiteral("IP0003"), QString()},
                               false, at(6, 12));
    const QString out = printed();
    EXPECT_TRUE(out.contains(QStringLiteral("IP0001")));
    EXPECT_FALSE(out.contains(QStringLiteral("IP0002")));
    EXPECT_TRUE(out.contains(QStringLiteral("IP0003")));
    EXPECT_EQ(out.count(QStringLiteral("Net Payable")), 2);
    EXPECT_EQ(out.count(QChar(12)), 1);   // the session ended once
}

TEST_F(IpdBillBatchTest, ABillRangeByNameOrAnEmptyRangeOrLayoutW)
{
    writeSampleBill(true, QStringLiteral("IP0001"));
    writeSampleBill(true, QStringLiteral("IP0002"));
    expectPrinter();
    mainProcedures().call(QStringLiteral("printIpdBillRange"),
                          {QString(), QString(), false, QStringLiteral("B000123"), QStringLiteral("B000123"), false,
                           QDateTime(at(6, 12)), true});
    // The range names a single bill number, yet two bills print, since both sample bills carry
    // B000123.
    EXPECT_EQ(printed().count(QStringLiteral("Net Payable")), 2);

    ui().expectMessage(QStringLiteral("Sorry No bills to print"));
    printIpdBillRange(QString(), QString(), false, QStringLiteral("X1"), QStringLiteral("X2"), false, at(6, 12), true);
    set(QStringLiteral("sybilltyp"), QStringLiteral(" w "));
    // The layout is stored as " w ", yet it counts as W: the empty range now gets that layout's
    // own wording.
    ui().expectMessage(QStringLiteral("No Bills to Print"));
    printIpdBillRange(QString(), QString(), false, QStringLiteral("X1"), QStringLiteral("X2"), false, at(6, 12), true);
    // A static needs no capture and outlives the test body, so the registered lambda is not left
    // writing to a dead local.
    static QVariantList handed;
    mainProcedures().add(QStringLiteral("printStandardIpdBill"), [](const QVariantList& a) { handed = a; });
    printIpdBillRange(QStringLiteral("IP0001"), QStringLiteral("IP0002"), true, QString(), QString(), true, at(6, 12), true);
    // Layout W hands the whole range over in one call, the first registration at 0 and the full
    // list at 10. QVariantList::value gives an invalid QVariant past the end, so a shorter list
    // fails the check without a crash.
    EXPECT_EQ(handed.value(0).toString(), QStringLiteral("IP0001"));
    EXPECT_EQ(handed.value(10).toStringList(), (QStringList{"IP0001", "IP0002"}));
    EXPECT_TRUE(handed.value(6).toBool());   // as on the bill date
}

// ---- the settings form ----

TEST_F(IpdBillBatchTest, TheSettingsFormShowsOnlyExistingSettingsAndStoresWhatIsTyped)
{
    setTuning(QStringLiteral("sybillh2"), QStringLiteral("  MG Road"));
    frmBillprintSetting form;
    form.Form_Load();
    // isHidden reads the control's own state; isVisible would be false for every control of a form
    // that is not on screen.
    for (const char* hidden : {"Check11", "Check14", "Check15", "Check16"})
        EXPECT_TRUE(form.findChild<QWidget*>(QString::fromLatin1(hidden))->isHidden()) << hidden;
    EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("Check1"))->isHidden());
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("  MG Road"));
    EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("optbilltype3"))->isChecked());

    form.findChild<QLineEdit*>(QStringLiteral("txthd1"))->setText(QStringLiteral("   City Hospital"));
    form.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(false);
    form.findChild<QRadioButton*>(QStringLiteral("optbilltype2"))->setChecked(true);
    ui().expectMessage(QStringLiteral("Entries Saved"));
    form.cmdsave_Click();
    EXPECT_EQ(getTuning(QStringLiteral("sybillh1")), QStringLiteral("   City Hospital"));
    EXPECT_EQ(getTuning(QStringLiteral("syipshrcno")), QStringLiteral("N"));
    EXPECT_EQ(getTuning(QStringLiteral("sybilltyp")), QStringLiteral("2"));
    EXPECT_EQ(getTuning(QStringLiteral("sybillhdtyp")), QStringLiteral("2"));
    // The second argument comes back when a setting is missing, so "absent" shows that saving did
    // not create it.
    EXPECT_EQ(getTuning(QStringLiteral("syipprcrbit"), QStringLiteral("absent")), QStringLiteral("absent"));
}

TEST_F(IpdBillBatchTest, TheSettingsFormNeverStoresTheRefusedHeaderLayout4)
{
    struct Case {
        const char* stored;
        const char* choose;   // the option clicked before saving; empty: the one loaded
        const char* billType;
        const char* headType;
    };
    // Stored 1 matches no option and is saved as S for both. Choosing 4 over a stored 3 changes
    // the bill layout but leaves the header at 3, and a header already stored as 4 becomes 5. " w"
    // is saved trimmed and in capitals.
    for (const Case& c : {Case{"1", "", "S", "S"}, Case{"3", "optbilltype4", "4", "3"}, Case{"4", "", "4", "5"},
                          Case{" w", "", "W", "W"}}) {
        setTuning(QStringLiteral("sybilltyp"), QString::fromLatin1(c.stored));
        setTuning(QStringLiteral("sybillhdtyp"), QString::fromLatin1(c.stored));
        frmBillprintSetting form;
        form.Form_Load();
        int chosen = 0;
        for (QRadioButton* option : form.findChildren<QRadioButton*>())
            chosen += option->isChecked() ? 1 : 0;
        // Only the stored 1 leaves all the options unchecked; the other values check exactly one.
        EXPECT_EQ(chosen, QString::fromLatin1(c.stored) == u"1" ? 0 : 1) << c.stored;
        if (*c.choose)
            form.findChild<QRadioButton*>(QString::fromLatin1(c.choose))->setChecked(true);
        ui().expectMessage(QStringLiteral("Entries Saved"));
        form.cmdsave_Click();
        EXPECT_EQ(getTuning(QStringLiteral("sybilltyp")), QString::fromLatin1(c.billType)) << c.stored;
        EXPECT_EQ(getTuning(QStringLiteral("sybillhdtyp")), QString::fromLatin1(c.headType)) << c.stored;
    }
}

}  // namespace
}  // namespace vitalora::test
