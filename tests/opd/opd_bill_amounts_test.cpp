// The OPD bill's money as the counter sees it, kept as the program gives it now: for each bill of
// the table, typed into the billing window as a cashier types it and saved with F11, the totals
// under the grid (total, concession, tax, net payable, amount paid, balance) as typed and as the
// saved bill opens again, the rows stored (BILLS, BILLTR, PAYMENT), the grid's cells where the
// cashier typed a rate, and the printed bill and receipt against their golden file. The bills: cash
// paid in part, credit, a line of quantity 0.5 at 10.05, a concession typed as an amount and as a
// percentage with the concession rounded and not, service tax at half a rupee, and rate cells
// typed with three decimals or a stray comma.

#include "../billing/scripted_form_opener.h"
#include "../ipd/printed_text.h"
#include "opd_test_data.h"
#include "core/money_acts.h"
#include "support/golden.h"
#include "support/grid_cell_typing.h"
#include "support/hospital_rows.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "opd/opd_bill_print.h"
#include "opd/opd_billing_form.h"
#include "opd/opd_receipt_print.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <vector>

namespace vitalora::test {
namespace {

// Types into a box as the cashier does and leaves it with Enter.
void type(QWidget* box, const QString& text)
{
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The service typed into the first line without one; its row.
int pick(acctformopd& form, const char* code)
{
    int row = 0;
    while (form.fg1->item(row, opd_col::Service) && !form.fg1->item(row, opd_col::Service)->text().trimmed().isEmpty())
        ++row;
    enterIntoCell(form.fg1, row, opd_col::Service, QString::fromLatin1(code));
    return row;
}

// The totals under the grid: total, concession, tax, net payable, amount paid, balance.
QString totals(acctformopd& f)
{
    return QStringList{f.ttotamt->text(), f.tconsa->text(), f.lblservicetaxamount->text(), f.tnetp->text(),
                       f.PaidAmt->text(), f.Balcap->text()}
        .join(u'|');
}

QStringList storedRows()
{
    QStringList rows;
    for (const char* select :
         {"select totalamt, amt, dptcons, paid, servicetaxamt, taxableamt, taxablep from BILLS",
          "select rtrim(icode) as icode, qty, rate, amt, consp, consa from BILLTR order by sno",
          "select rtrim(rectno) as rectno, rtrim(ptype) as ptype, amt from PAYMENT order by rectno"})
        rows += cellsOf(QString::fromLatin1(select));
    return rows;
}

struct OpdCase {
    const char* name;
    const char* syrndcons;   // the concession rounded to whole rupees
    const char* panel;       // the walk-in's panel
    // The cashier's typing after the patient's details; the cells' texts it hands back.
    QStringList (*clerk)(acctformopd&);
    const char* typed;    // the totals as typed, before the save
    const char* loaded;   // the totals of the saved bill opened again
    std::vector<const char*> stored;
    std::vector<const char*> seen = {};
};

void PrintTo(const OpdCase& c, std::ostream* os)
{
    *os << c.name;
}

class OpdBillAmountsTest : public DbTest, public ::testing::WithParamInterface<OpdCase> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        fixServerDate(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
        app().currentUser = QStringLiteral("CASH1");
        setLoggedInRole(QStringLiteral("USER"));
        addOpdSeries();
        addLabCounter();
        for (const char* sql :
             {"insert into SERVICE (code, name, grp, rate, type) values ('SWAB', 'Swab', 'LAB', 10.05, '1'), "
              "('XRAY', 'X-ray', 'LAB', 115, '1')",
              "insert into PANEL (code, Name, Reqservicetax, Taxcategory, Applicable) values "
              "('PT', 'Taxed panel', 1, 'ST', 0)",
              "insert into Vela_taxcategory (code, name, taxp) values ('ST', 'Tax', 10)",
              "insert into PAYTYPE (code, name) values ('C', 'Cash')"})
            executeQuery(SqlFragment(QString::fromLatin1(sql)));
        for (const char* code : {"syopqty", "syopconsusr", "syencashcred", "syopchnamt"})
            setting(QString::fromLatin1(code), QStringLiteral("Y"));
        setting(QStringLiteral("syrndcons"), QString::fromLatin1(GetParam().syrndcons));
        initPrinterCodes();
    }

    // A walk-in's name, panel and age typed into the details; the service grid next.
    static void walkIn(acctformopd& form, const QString& panel)
    {
        form.tpcode->setFocus();
        QTest::mouseClick(form.gobt, Qt::LeftButton);
        ASSERT_TRUE(form.Frame2->isVisible());
        type(form.tname, QStringLiteral("Ravi Kumar"));
        if (!panel.isEmpty())
            type(form.tpanel, panel);
        form.tage->clear();
        type(form.tage, QStringLiteral("40"));
    }

    // The bill on the text printer, then its receipt (a bill paid at the counter has one).
    QByteArray printed(bool withReceipt)
    {
        const QString file = home() + QStringLiteral("/printed.txt");
        QByteArray out = printedText(
            [] {
                QString billNo;
                printOpdBillText(QStringLiteral("G000001"), billNo, false, false, false, false);
            },
            file);
        if (withReceipt)
            out += printedText(
                [] {
                    QString receipt = QStringLiteral("R000002");
                    printOpdReceipt(receipt, false, false);
                },
                file);
        return out;
    }
};

TEST_P(OpdBillAmountsTest, KeepsItsStoredRowsPrintsAndTotals)
{
    const OpdCase& c = GetParam();
    auto& opener = ScriptedFormOpener::install();
    opener.expect(QStringLiteral("getpattype"), {{QStringLiteral("pttype"), QStringLiteral("G")}})
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("fexit"), true}});
    {
        acctformopd form;
        form.load();
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        walkIn(form, QString::fromLatin1(c.panel));
        const QStringList seen = c.clerk(form);
        EXPECT_EQ(totals(form).toStdString(), c.typed) << "as typed";
        EXPECT_EQ(asLines(seen), asLines(c.seen));
        QTest::keyClick(&form, Qt::Key_F11);
    }
    const QStringList stored = storedRows();
    EXPECT_EQ(asLines(stored), asLines(c.stored));

    acctformopd again;
    again.oldentry = true;
    again.patno = QStringLiteral("G000001");
    again.load();
    again.show();
    EXPECT_EQ(totals(again).toStdString(), c.loaded) << "opened again";
    again.close();
    const bool withReceipt = stored.filter(QStringLiteral("rectno=")).size() == 1;
    EXPECT_TRUE(matchesGoldenText(QString::fromLatin1(printed(withReceipt)),
                                  QStringLiteral("bill_amounts_%1.txt").arg(QString::fromLatin1(c.name))));
}

void threeLines(acctformopd& form)
{
    for (const char* code : {"CBC", "ESR", "SWAB"})
        pick(form, code);
}

// The concession on the whole bill under F4, typed as an amount.
QStringList concessionAmount(acctformopd& form)
{
    threeLines(form);
    QTest::keyClick(&form, Qt::Key_F4);
    type(form.tconsa, QStringLiteral("23.45"));
    return {};
}

// The same typed as a percentage.
QStringList concessionPercent(acctformopd& form)
{
    threeLines(form);
    QTest::keyClick(&form, Qt::Key_F4);
    type(form.tconsp, QStringLiteral("12.5"));
    return {};
}

const OpdCase kCases[] = {
    {"CashPaidInPart", "Y", "",
     [](acctformopd& form) {
         const int row = pick(form, "CBC");
         enterIntoCell(form.fg1, row, opd_col::Qty, QStringLiteral("3"));
         enterIntoCell(form.fg1, row, opd_col::Concession, QStringLiteral("10"));
         pick(form, "ESR");
         QTest::keyClick(&form, Qt::Key_F7);
         type(form.Text5, QStringLiteral("400.25"));
         return QStringList();
     },
     "530.00|45.00|0|485.00|400.25|84.75",
     "530.00|45.00|0.00|485.00|400.25|84.75",
     {"totalamt=530 amt=485 dptcons=45 paid=400.25 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='CBC' qty=3 rate=150 amt=450 consp=10 consa=45",
      "icode='ESR' qty=1 rate=80 amt=80 consp=0 consa=0",
      "rectno='R000002' ptype='PA' amt=400.25"}},
    // Credit chosen after the lines: nothing paid, the whole net payable owed (the balance was left
    // at the cash bill's 0.00 before the balance was worked out again on Credit).
    {"Credit", "Y", "",
     [](acctformopd& form) {
         pick(form, "CBC");
         pick(form, "SWAB");
         QTest::mouseClick(form.ocredit, Qt::LeftButton);
         return QStringList();
     },
     "160.05|0.00|0|160.05|0.00|160.05",
     "160.05|0.00|0.00|160.05|0.00|160.05",
     {"totalamt=160.05 amt=160.05 dptcons=0 paid=<null> servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='CBC' qty=1 rate=150 amt=150 consp=0 consa=0",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=0 consa=0"}},
    // 0.5 × 10.05 = 5.025: the totals (and BILLS) show and keep 5.03, the line keeps 5.02.
    {"HalfPaisaLine", "Y", "",
     [](acctformopd& form) {
         enterIntoCell(form.fg1, pick(form, "SWAB"), opd_col::Qty, QStringLiteral("0.5"));
         return QStringList();
     },
     "5.03|0.00|0|5.03|5.03|0.00",
     "5.03|0.00|0.00|5.03|5.03|0.00",
     {"totalamt=5.03 amt=5.03 dptcons=0 paid=5.03 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='SWAB' qty=0.5 rate=10.05 amt=5.02 consp=0 consa=0",
      "rectno='R000002' ptype='PA' amt=5.03"}},
    {"ConcessionAmountNotRounded", "N", "", concessionAmount,
     "240.05|23.45|0|216.60|216.60|0.00",
     "240.05|23.45|0.00|216.60|216.60|0.00",
     {"totalamt=240.05 amt=216.6 dptcons=23.45 paid=216.6 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='CBC' qty=1 rate=150 amt=150 consp=9.76879816704853 consa=14.653197250572795",
      "icode='ESR' qty=1 rate=80 amt=80 consp=9.76879816704853 consa=7.815038533638824",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=9.76879816704853 consa=0.9817642157883774",
      "rectno='R000002' ptype='PA' amt=216.6"}},
    // 23.45 typed, rounded to 23: the lines carry the rounded concession's percentage (23 of 240.05),
    // as a percentage typed and rounded does (they carried 23.45's before), so their concessions add
    // up to the bill's.
    {"ConcessionAmountRounded", "Y", "", concessionAmount,
     "240.05|23.00|0|217.05|217.05|0.00",
     "240.05|23.00|0.00|217.05|217.05|0.00",
     {"totalamt=240.05 amt=217.05 dptcons=23 paid=217.05 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='CBC' qty=1 rate=150 amt=150 consp=9.58133722141221 consa=14.372005832118315",
      "icode='ESR' qty=1 rate=80 amt=80 consp=9.58133722141221 consa=7.665069777129769",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=9.58133722141221 consa=0.9629243907519274",
      "rectno='R000002' ptype='PA' amt=217.05"}},
    {"ConcessionPercentNotRounded", "N", "", concessionPercent,
     "240.05|30.01|0|210.04|210.04|0.00",
     "240.05|30.01|0.00|210.04|210.04|0.00",
     {"totalamt=240.05 amt=210.04 dptcons=30.01 paid=210.04 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='CBC' qty=1 rate=150 amt=150 consp=12.5 consa=18.75",
      "icode='ESR' qty=1 rate=80 amt=80 consp=12.5 consa=10",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=12.5 consa=1.25625",
      "rectno='R000002' ptype='PA' amt=210.04"}},
    {"ConcessionPercentRounded", "Y", "", concessionPercent,
     "240.05|30.00|0|210.05|210.05|0.00",
     "240.05|30.00|0.00|210.05|210.05|0.00",
     {"totalamt=240.05 amt=210.05 dptcons=30 paid=210.05 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='CBC' qty=1 rate=150 amt=150 consp=12.4973963757551 consa=18.74609456363265",
      "icode='ESR' qty=1 rate=80 amt=80 consp=12.4973963757551 consa=9.99791710060408",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=12.4973963757551 consa=1.2559883357633876",
      "rectno='R000002' ptype='PA' amt=210.05"}},
    // 10 % of 265: the tax is in whole rupees, 26.5 to the even 26.
    {"ServiceTaxAtHalfARupee", "Y", "PT",
     [](acctformopd& form) {
         pick(form, "CBC");
         pick(form, "XRAY");
         return QStringList();
     },
     "265.00|0.00|26|291.00|291.00|0.00",
     "265.00|0.00|26.00|291.00|291.00|0.00",
     {"totalamt=265 amt=291 dptcons=0 paid=291 servicetaxamt=26 taxableamt=265 taxablep=10",
      "icode='CBC' qty=1 rate=150 amt=150 consp=0 consa=0",
      "icode='XRAY' qty=1 rate=115 amt=115 consp=0 consa=0",
      "rectno='R000002' ptype='PA' amt=291"}},
    // (b) Rate cells typed "10.005" and "1,0.5" are refused with their reason (two decimals, a
    // whole thousands grouping), the edit dropped with Escape: the lines keep their master rates.
    // This row's cells, totals, rows and print took those values when the bills came to hold their
    // amounts as one typed value (before, the cells were rounded into the amount style: 10.01 and
    // 10.50), the one row of this table that changed.
    {"RatesTypedWithThreeDecimalsOrAStrayComma", "Y", "",
     [](acctformopd& form) {
         auto& script = static_cast<ScriptedDialogs&>(installedDialogs());
         QStringList cells;
         for (const auto& [code, keys, refusal] :
              {std::tuple{"CBC", "10.005", "The rate of Blood Count \"10.005\" has more than two decimals"},
               {"ESR", "1,0.5", "The rate of Sed Rate \"1,0.5\" has a comma that is not a whole thousands grouping"}}) {
             const int row = pick(form, code);
             script.expectMessage(QString::fromLatin1(refusal));
             if (QWidget* editor = typeIntoCell(form.fg1, row, opd_col::Rate, QString::fromLatin1(keys))) {
                 QTest::keyClick(editor, Qt::Key_Return);
                 QTest::keyClick(editor, Qt::Key_Escape);
             }
             cells << form.fg1->item(row, opd_col::Rate)->text();
         }
         return cells;
     },
     "230.00|0.00|0|230.00|230.00|0.00",
     "230.00|0.00|0.00|230.00|230.00|0.00",
     {"totalamt=230 amt=230 dptcons=0 paid=230 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='CBC' qty=1 rate=150 amt=150 consp=0 consa=0",
      "icode='ESR' qty=1 rate=80 amt=80 consp=0 consa=0",
      "rectno='R000002' ptype='PA' amt=230"},
     {"150.00",
      "80.00"}},
};

INSTANTIATE_TEST_SUITE_P(Bills, OpdBillAmountsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vitalora::test
