// The IPD bill's money as the desk sees it, kept as the program gives it now: for each bill of the
// table, typed into the IPD entry window as a clerk types it, the summary boxes as the clerk leaves
// them and as the bill shows opened again, the rows stored (BILLS, BILLTR, CONSDETL, PAYMENT),
// what the other windows and the grid's cells showed on the way, and the printed bill (and its
// receipt, credit note or refund voucher) against its golden file. The bills: a package over the
// room's days, a 10 % concession of 100.05, concessions as amounts (the concession details and the
// box) and as percentages with round-off on and off, department concessions whose shares add past
// half a paisa, a line at half a paisa picked and then edited, rate and amount cells typed with
// three decimals or a stray comma, service tax, a settlement payment, a credit note and a refund.

#include "ipd_test_data.h"
#include "printed_text.h"
#include "core/money_acts.h"
#include "support/golden.h"
#include "support/grid_cell_typing.h"
#include "support/hospital_rows.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "ipd/bill/bill_adjustment_forms.h"
#include "ipd/bill/dept_concessions_form.h"
#include "ipd/bill/ipd_entry_form.h"
#include "ipd/bill/package_form.h"
#include "ipd/bill/service_tax_form.h"
#include "ipd/money/new_payment_form.h"
#include "ipd/print/ipd_bill_print.h"
#include "ipd/print/ipd_receipt_print.h"
#include "opd/refund_entry_form.h"
#include "ui/zev_num.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <vector>

namespace vitalora::test {
namespace {

constexpr int kGeneralPage = 0, kServicesPage = 3, kDischargePage = 5, kPackagesPage = 7;

QDateTime march2024(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

// Types into a box as the clerk does and leaves it with Tab.
void typeBox(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

// The page turned to by a click on its tab.
void turnTo(ipdfrm& form, int page)
{
    QTest::mouseClick(form.TabStrip1, Qt::LeftButton, {}, form.TabStrip1->tabRect(page).center());
    ASSERT_EQ(form.TabStrip1->currentIndex(), page);
}

// A window opened over the entry window, made the active one so that its boxes take the focus.
void activate(QWidget* window)
{
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
}

// Keys typed on a cell of the service grid, ended with Enter (a date's opens on Enter); what the
// number box said of a key it refused, if it refused one.
QString typeCell(ipdfrm& form, int row, int column, const QString& keys)
{
    turnTo(form, kServicesPage);
    QWidget* editor = typeIntoCell(form.MSHFlexGrid1, row, column, keys, column == service_col::Date);
    if (!editor)
        return {};
    const auto* number = qobject_cast<ZevNum*>(editor);
    const QString refused = number ? number->lastRefusal() : QString();
    QTest::keyClick(editor, Qt::Key_Return);
    return refused;
}

// The service typed into the first free line of the grid; its row.
int pick(ipdfrm& form, const char* code)
{
    int row = 0;
    while (!form.bill().services.cell(row, service_col::Service).trimmed().isEmpty())
        ++row;
    typeCell(form, row, service_col::Service, QString::fromLatin1(code));
    return row;
}

// The line's rate and amount as the grid shows them.
QString rateAndAmount(ipdfrm& form, int row)
{
    return form.bill().services.cell(row, service_col::Rate) + u' ' + form.bill().services.cell(row, service_col::Amount);
}

// The bill summary of the discharge page, in this order: Other Services, Room Facilities, Total
// Room Charges, Total Payable, concession %, concession amount, department-wise concessions, tax,
// Net Payable, Paid, Credit Notes, Refunds, Balance.
QString summary(ipdfrm& f)
{
    turnTo(f, kDischargePage);
    return QStringList{f.tothser->text(), f.troomfac->text(), f.troomrent->text(), f.ttotamt->text(),
                       f.tconsp->text(), f.tconsa->text(), f.tdptcons->text(), f.lblservicetaxamount->text(),
                       f.tnetp->text(), f.TPAID->text(), f.tcrnote->text(), f.trefamt->text(), f.tbal->text()}
        .join(u'|');
}

QStringList storedRows()
{
    QStringList rows;
    for (const char* select :
         {"select totalamt, amt, consa, consp, dptcons, paid, servicetaxamt, taxableamt, taxablep from BILLS",
          "select rtrim(icode) as icode, qty, rate, amt, consp from BILLTR order by sno",
          "select amt from CONSDETL order by sno",
          "select rtrim(rectno) as rectno, rtrim(ptype) as ptype, amt from PAYMENT order by rectno"})
        rows += cellsOf(QString::fromLatin1(select));
    return rows;
}

class IpdBillAmountsTest;

// The money document printed after the bill: the case's receipt R000101, credit note CR0002 or
// refund voucher RF00002.
enum class Document { None, Receipt, CreditNote, Refund };

struct IpdCase {
    const char* name;
    int day;   // the day of March 2024 the desk works on (the patient is admitted on the 2nd at 9:30)
    void (*clerk)(IpdBillAmountsTest&, ipdfrm&);
    const char* typed;    // the summary as the clerk leaves the window's typing, before the save
    const char* loaded;   // the summary of the bill opened again after the save
    std::vector<const char*> stored;
    std::vector<const char*> seen;   // what the clerk was shown on the way (cells, other windows)
    Document document = Document::None;
};

void PrintTo(const IpdCase& c, std::ostream* os)
{
    *os << c.name;
}

class IpdBillAmountsTest : public DbTest, public ::testing::WithParamInterface<IpdCase> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        fixServerDate(march2024(GetParam().day, 10));
        app().currentUser = QStringLiteral("DESK1");
        setLoggedInRole(QStringLiteral("MANAGER"));
        prepareIpdMasters();
        for (const char* sql :
             {"insert into DMAST (code, name, Main, type, reqdetl, reqnmbill, ordno) values "
              "('RM', 'Room Charges', 'Y', '4', 'Y', 'Y', 1), ('LAB', 'Laboratory', 'Y', '1', 'Y', 'Y', 2), "
              "('PKG', 'Packages', 'Y', '1', 'Y', 'Y', 3)",
              "update SERVICE set grp = 'RM' where code in ('R101', 'R102')",
              "update SERVICE set grp = 'LAB' where code in ('ADM', 'NUR', 'OXY')",
              "insert into SERVICE (code, name, grp, rate) values ('SWAB', 'Swab', 'LAB', 10.05), "
              "('ECG', 'ECG', 'LAB', 100.05), ('PK1', 'Knee package', 'PKG', 2000.05)",
              "insert into PACKMAST (code, name, freedays) values ('PK1', 'Knee package', 2)",
              "insert into PANEL (code, Name, Reqservicetax, Taxcategory, Applicable) values "
              "('PIPD', 'Ipd panel', 1, 'ST', 0)",
              "insert into Vela_taxcategory (code, name, taxp) values ('ST', 'Tax', 10)",
              "insert into PAYTYPE (code, name) values ('C', 'Cash')",
              "insert into COUNTER (NAME, VALUE) values ('BIL', 'B000001'), ('RCP', 'R000100'), "
              "('RFD', 'RF00001'), ('CRN', 'CR0001')"})
            executeQuery(SqlFragment(QString::fromLatin1(sql)));
        initPrinterCodes();
        for (const auto& [code, value] :
             {std::pair{"sybilltyp", "3"}, {"sybillhdtyp", "3"}, {"sybillh1", "BCity Hospital"},
              {"syipshwrdat", "N"}, {"sychkoutty", "97"}, {"sycurrsname", "Rupees"}, {"sycurrsymb", "Rs."},
              {"syswindows", "N"}, {"sysdraft", "Y"}, {"syrcpttyp", "1"}, {"sycrntyp", "1"}, {"syrfdtyp", "1"},
              {"syreceipth1", "CCity Hospital"}, {"sycrnoteh1", "CCity Hospital"}, {"syrefundh1", "CCity Hospital"},
              {"syrcptop", "0"}, {"syrcpleft", "0"}, {"syrcpplen", "0"}, {"sycrntop", "0"}, {"sycrnleft", "0"},
              {"sycrnplen", "0"}, {"syrfdtop", "0"}, {"syrfdleft", "0"}, {"syrfdplen", "0"}})
            setting(QString::fromLatin1(code), QString::fromLatin1(value));
        registerNewPaymentForm();
        registerRefundEntryForms();
        registerDeptConcessionForm();
        registerServiceTaxForm();
        registerBillAdjustmentForms();
        registerPackageForm();
        IpdAdmission a = newAdmission(QStringLiteral("Ravi Kumar"), QStringLiteral("R102"));
        a.tadmtime = march2024(2, 9, 30);
        ASSERT_TRUE(saveipd(a).saved);
        patno = a.tpatno.trimmed();
    }

public:
    std::unique_ptr<ipdfrm> open()
    {
        auto form = std::make_unique<ipdfrm>();
        form->ipdno = patno;
        form->load();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
    ScriptedDialogs& dialogs() { return ui(); }
    ScriptedForms& modals() { return modal(); }

    // The bill on the text printer, then the case's money document.
    QByteArray printed(Document document)
    {
        const QString file = home() + QStringLiteral("/printed.txt");
        QByteArray out = printedText(
            [this] {
                QStringList none;
                bool daily = false;
                PrintIpdBill(patno, false, false, false, nullptr, QVariant(), daily, serverDate(), true, none);
            },
            file);
        QString fortext;
        QString registration = patno;
        const auto print = [&](const std::function<void()>& run) { out += printedText(run, file); };
        switch (document) {
        case Document::None:
            break;
        case Document::Receipt:
            print([&] { printIpdReceipt(registration, QStringLiteral("R000101"), false, fortext, false); });
            break;
        case Document::CreditNote:
            print([&] { printCreditNote(registration, QStringLiteral("CR0002"), false, fortext); });
            break;
        case Document::Refund:
            print([&] { printRefundVoucher(registration, QStringLiteral("RF00002"), false, fortext); });
            break;
        }
        return out;
    }

    QString patno;
    QStringList seen;
};

TEST_P(IpdBillAmountsTest, KeepsItsStoredRowsPrintsAndSummaryTexts)
{
    const IpdCase& c = GetParam();
    {
        auto form = open();
        c.clerk(*this, *form);
        EXPECT_EQ(summary(*form).toStdString(), c.typed) << "as typed";
        QTest::mouseClick(form->savecont, Qt::LeftButton);
        QTest::mouseClick(form->cancbt, Qt::LeftButton);
    }
    EXPECT_EQ(asLines(storedRows()), asLines(c.stored));
    EXPECT_EQ(asLines(seen), asLines(c.seen));
    auto again = open();
    EXPECT_EQ(summary(*again).toStdString(), c.loaded) << "opened again";
    again->close();
    EXPECT_TRUE(matchesGoldenText(QString::fromLatin1(printed(c.document)),
                                  QStringLiteral("bill_amounts_%1.txt").arg(QString::fromLatin1(c.name))));
}

// The concession given as a percentage of the bill, left with Tab.
void percentConcession(ipdfrm& form, const char* percent)
{
    turnTo(form, kDischargePage);
    typeBox(form.tconsp, QString::fromLatin1(percent));
}

// An ECG billed and saved; the discharge page, where the money buttons are, turned to.
void ecgSaved(ipdfrm& form)
{
    pick(form, "ECG");
    QTest::mouseClick(form.savecont, Qt::LeftButton);
    turnTo(form, kDischargePage);
}

void ecgAndSwab(ipdfrm& form)
{
    pick(form, "ECG");
    pick(form, "SWAB");
}

// The payment window the button opens: its kind, the amount it proposes and its summary noted, the
// amount typed over when one is given, and saved with Ok.
void pay(IpdBillAmountsTest& t, QPushButton* button, const char* amount = "")
{
    t.modals().expectForm(QStringLiteral("frmNewpay"), [&t, amount](QWidget* w) {
        auto* payment = static_cast<frmNewpay*>(w);
        activate(w);
        t.seen << payment->cmbPAytype->currentText() << payment->tamt->text()
               << payment->balrep->text().split(QStringLiteral("\r\n"));
        if (*amount)
            typeBox(payment->tamt, QString::fromLatin1(amount));
        QTest::mouseClick(payment->Command1, Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

// The credit note or refund window the button opens: the amount it proposes noted, typed over when
// one is given, and saved with Ok, the saved message answered with Enter.
void document(IpdBillAmountsTest& t, QPushButton* button, const char* window, const char* saved,
              const char* amount = "")
{
    t.modals().expectForm(QString::fromLatin1(window), [&t, saved, amount](QWidget* w) {
        auto* entry = static_cast<MoneyEntryWindow*>(w);
        activate(w);
        t.seen << entry->tamt->text();
        if (*amount)
            typeBox(entry->tamt, QString::fromLatin1(amount));
        t.dialogs().expectEnter(QString::fromLatin1(saved));
        QTest::mouseClick(entry->Command1, Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

const IpdCase kCases[] = {
    // A package taken from the package list on the day the clerk works, three days into the room's
    // stay.
    {"PackageOverTheRoomDays", 5,
     [](IpdBillAmountsTest& t, ipdfrm& form) {
         turnTo(form, kPackagesPage);
         t.modals().expectForm(QStringLiteral("formPAckage"), [](QWidget* w) {
             auto* package = static_cast<formPAckage*>(w);
             activate(w);
             typeBox(package->tpackcode, QStringLiteral("PK1"));
             QTest::mouseClick(package->btnOK, Qt::LeftButton);
         });
         QTest::mouseClick(form.cmdPAck, Qt::LeftButton);
         pick(form, "SWAB");
     },
     "2,010.10|0.00|3,000.00|5,010.10|0|0.00|0.00|0.00|5,010.10|0.00|0.00|0.00|5,010.10",
     "2,010.10|0.00|3,000.00|5,010.10|0|0.00|0.00|0.00|5,010.10|0.00|0.00|0.00|5,010.10",
     {"totalamt=5010.1 amt=5010.1 consa=0 consp=0 dptcons=0 paid=0 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='PK1' qty=1 rate=2000.05 amt=2000.05 consp=0",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=0",
      "icode='R102' qty=3 rate=1000 amt=3000 consp=0"},
     {}},
    // (a) The concession on leaving the % box is 10 % of 100.05 as it is stored ("10.00", net payable
    // and balance 90.05), as every recount after it (the save's) makes it; the amount style's
    // "10.01" of 10.005 it showed before is gone.
    {"TenPercentOf100_05", 2,
     [](IpdBillAmountsTest&, ipdfrm& form) {
         pick(form, "ECG");
         percentConcession(form, "10");
     },
     "100.05|0.00|0.00|100.05|10|10.00|0.00|0.00|90.05|0.00|0.00|0.00|90.05",
     "100.05|0.00|0.00|100.05|10|10.00|0.00|0.00|90.05|0.00|0.00|0.00|90.05",
     {"totalamt=100.05 amt=90.05 consa=10 consp=10 dptcons=0 paid=0 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='ECG' qty=1 rate=100.05 amt=100.05 consp=0",
      "icode='R102' qty=0 rate=1000 amt=0 consp=0"},
     {}},
    {"ConcessionDetailsRoundOffN", 2,
     [](IpdBillAmountsTest& t, ipdfrm& form) {
         ecgAndSwab(form);
         turnTo(form, kDischargePage);
         t.modals().expectForm(QStringLiteral("consdetails"), [&t](QWidget* w) {
             auto* details = static_cast<consdetails*>(w);
             activate(w);
             enterIntoCell(details->MSHFlexGrid1, 0, 0, QStringLiteral("Staff"));
             enterIntoCell(details->MSHFlexGrid1, 0, 1, QStringLiteral("7.17"));
             enterIntoCell(details->MSHFlexGrid1, 1, 0, QStringLiteral("Goodwill"));
             enterIntoCell(details->MSHFlexGrid1, 1, 1, QStringLiteral("5.17"));
             t.seen << details->Label2->text();
             QTest::mouseClick(details->okbt, Qt::LeftButton);
         });
         QTest::mouseClick(form.consdet, Qt::LeftButton);
     },
     "110.10|0.00|0.00|110.10|0|12.34|0.00|0.00|97.76|0.00|0.00|0.00|97.76",
     "110.10|0.00|0.00|110.10|0|12.34|0.00|0.00|97.76|0.00|0.00|0.00|97.76",
     {"totalamt=110.1 amt=97.76 consa=12.34 consp=0 dptcons=0 paid=0 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='ECG' qty=1 rate=100.05 amt=100.05 consp=0",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=0",
      "icode='R102' qty=0 rate=1000 amt=0 consp=0",
      "amt=7.17",
      "amt=5.17"},
     {"12.34"}},
    {"ConcessionAmountRoundOffY", 2,
     [](IpdBillAmountsTest&, ipdfrm& form) {
         setting(QStringLiteral("syrndoff"), QStringLiteral("Y"));
         ecgAndSwab(form);
         turnTo(form, kDischargePage);
         typeBox(form.tconsa, QStringLiteral("12.34"));
     },
     "110.10|0.00|0.00|110.10|0|12.34|0.00|0.00|98.00|0.00|0.00|0.00|98.00",
     "110.10|0.00|0.00|110.10|0|12.34|0.00|0.00|98.00|0.00|0.00|0.00|98.00",
     {"totalamt=110.1 amt=98 consa=12.34 consp=0 dptcons=0 paid=0 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='ECG' qty=1 rate=100.05 amt=100.05 consp=0",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=0",
      "icode='R102' qty=0 rate=1000 amt=0 consp=0"},
     {}},
    {"ConcessionPercentRoundOffY", 2,
     [](IpdBillAmountsTest&, ipdfrm& form) {
         setting(QStringLiteral("syrndoff"), QStringLiteral("Y"));
         ecgAndSwab(form);
         percentConcession(form, "7.5");
     },
     "110.10|0.00|0.00|110.10|7.5|8.26|0.00|0.00|102.00|0.00|0.00|0.00|102.00",
     "110.10|0.00|0.00|110.10|7.5|8.26|0.00|0.00|102.00|0.00|0.00|0.00|102.00",
     {"totalamt=110.1 amt=102 consa=8.26 consp=7.5 dptcons=0 paid=0 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='ECG' qty=1 rate=100.05 amt=100.05 consp=0",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=0",
      "icode='R102' qty=0 rate=1000 amt=0 consp=0"},
     {}},
    {"DepartmentSharesPastHalfAPaisa", 2,
     [](IpdBillAmountsTest& t, ipdfrm& form) {
         for (const char* code : {"SWAB", "SWAB", "SWAB", "ECG"})
             pick(form, code);
         turnTo(form, kDischargePage);
         t.modals().expectForm(QStringLiteral("frmdptcons"), [](QWidget* w) {
             auto* dialog = static_cast<frmdptcons*>(w);
             activate(w);
             typeBox(dialog->tconsdef, QStringLiteral("5"));
             QTest::mouseClick(dialog->cmdGo, Qt::LeftButton);
             QTest::mouseClick(dialog->Command1, Qt::LeftButton);
         });
         QTest::mouseClick(form.mnudptcons, Qt::LeftButton);
     },
     "130.20|0.00|0.00|130.20|0|0.00|6.51|0.00|123.69|0.00|0.00|0.00|123.69",
     "130.20|0.00|0.00|130.20|0|0.00|6.51|0.00|123.69|0.00|0.00|0.00|123.69",
     {"totalamt=130.2 amt=123.69 consa=0 consp=0 dptcons=6.51 paid=0 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=5",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=5",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=5",
      "icode='ECG' qty=1 rate=100.05 amt=100.05 consp=5",
      "icode='R102' qty=0 rate=1000 amt=0 consp=5"},
     {}},
    // A line of 10.05 picked, its quantity made 0.5 (5.025) and its rate 20.01 (10.005); another
    // picked at 0.5 and priced again by a new date (the picked price, 5.025 once more).
    {"HalfPaisaLinePickedAndEdited", 2,
     [](IpdBillAmountsTest& t, ipdfrm& form) {
         const int first = pick(form, "SWAB");
         typeCell(form, first, service_col::Qty, QStringLiteral("0.5"));
         t.seen << rateAndAmount(form, first);
         typeCell(form, first, service_col::Rate, QStringLiteral("20.01"));
         t.seen << rateAndAmount(form, first);
         const int second = pick(form, "SWAB");
         typeCell(form, second, service_col::Qty, QStringLiteral("0.5"));
         t.seen << rateAndAmount(form, second);
         typeCell(form, second, service_col::Date, QStringLiteral("020320240945"));
         t.seen << rateAndAmount(form, second);
     },
     "15.03|0.00|0.00|15.03|0|0.00|0.00|0.00|15.03|0.00|0.00|0.00|15.03",
     "15.03|0.00|0.00|15.03|0|0.00|0.00|0.00|15.03|0.00|0.00|0.00|15.03",
     {"totalamt=15.03 amt=15.03 consa=0 consp=0 dptcons=0 paid=0 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='SWAB' qty=0.5 rate=20.01 amt=10 consp=0",
      "icode='SWAB' qty=0.5 rate=10.05 amt=5.03 consp=0",
      "icode='R102' qty=0 rate=1000 amt=0 consp=0"},
     {"10.05 5.02",
      "20.01 10.00",
      "10.05 5.02",
      "10.05 5.03"}},
    // (b) Rate and amount cells typed "10.005" and "1,0.5": the cell reads the typed text whole by the
    // money rule when Enter ends the edit, and refuses it with its reason (two decimals, a whole
    // thousands grouping); the clerk leaves the editor with Escape and the line keeps its rate and
    // amount. (Before, the number box refused the third decimal and the comma key by key, "Only 2
    // decimal place(s) can be typed here" and "Only a number can be typed here", and the cell took
    // what was left.) (a) and (b) are the two rows of this table that changed.
    {"CellsTypedWithThreeDecimalsOrAStrayComma", 2,
     [](IpdBillAmountsTest& t, ipdfrm& form) {
         for (const auto& [column, keys] : {std::pair{service_col::Rate, "10.005"}, {service_col::Rate, "1,0.5"},
                                            {service_col::Amount, "10.005"}}) {
             const int row = pick(form, "SWAB");
             t.dialogs().expectMessage(QStringLiteral("SWAB"));
             typeCell(form, row, column, QString::fromLatin1(keys));
             t.seen << t.dialogs().messages().last();
             QWidget* editor = GridCellEditor::of(form.MSHFlexGrid1)->editor();
             EXPECT_NE(editor, nullptr) << "the refused text stays in its editor";
             if (editor)
                 QTest::keyClick(editor, Qt::Key_Escape);
             t.seen << rateAndAmount(form, row);
         }
     },
     "30.15|0.00|0.00|30.15|0|0.00|0.00|0.00|30.15|0.00|0.00|0.00|30.15",
     "30.15|0.00|0.00|30.15|0|0.00|0.00|0.00|30.15|0.00|0.00|0.00|30.15",
     {"totalamt=30.15 amt=30.15 consa=0 consp=0 dptcons=0 paid=0 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=0",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=0",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=0",
      "icode='R102' qty=0 rate=1000 amt=0 consp=0"},
     {"The rate of SWAB \"10.005\" has more than two decimals",
      "10.05 10.05",
      "The rate of SWAB \"1,0.5\" has a comma that is not a whole thousands grouping",
      "10.05 10.05",
      "The amount of SWAB \"10.005\" has more than two decimals",
      "10.05 10.05"}},
    // The panel's tax on a taxable amount the clerk types in the tax window: 10 % of 265.
    {"ServiceTax", 2,
     [](IpdBillAmountsTest& t, ipdfrm& form) {
         ecgAndSwab(form);
         turnTo(form, kGeneralPage);
         typeBox(form.tpanel, QStringLiteral("PIPD"));
         turnTo(form, kDischargePage);
         t.modals().expectForm(QStringLiteral("frmservicetax"), [&t](QWidget* w) {
             auto* tax = static_cast<frmservicetax*>(w);
             activate(w);
             t.seen << tax->txttaxableamt->text() + u' ' + tax->txtservicetaxamt->text();
             typeBox(tax->txttaxableamt, QStringLiteral("265"));
             t.seen << tax->txttaxableamt->text() + u' ' + tax->txtservicetaxamt->text();
             QTest::mouseClick(tax->cmdOK, Qt::LeftButton);
         });
         QTest::mouseClick(form.Lbltaxblechage, Qt::LeftButton);
     },
     "110.10|0.00|0.00|110.10|0|0.00|0.00|26.00|136.10|0.00|0.00|0.00|136.10",
     "110.10|0.00|0.00|110.10|0|0.00|0.00|26.00|136.10|0.00|0.00|0.00|136.10",
     {"totalamt=110.1 amt=136.1 consa=0 consp=0 dptcons=0 paid=0 servicetaxamt=26 taxableamt=265 taxablep=10",
      "icode='ECG' qty=1 rate=100.05 amt=100.05 consp=0",
      "icode='SWAB' qty=1 rate=10.05 amt=10.05 consp=0",
      "icode='R102' qty=0 rate=1000 amt=0 consp=0"},
     {"110.1 0",
      "265 26"}},
    {"SettlementPayment", 2,
     [](IpdBillAmountsTest& t, ipdfrm& form) {
         pick(form, "ECG");
         percentConcession(form, "10");
         QTest::mouseClick(form.savecont, Qt::LeftButton);
         pay(t, form.cmdaddpay);
     },
     "100.05|0.00|0.00|100.05|10|10.00|0.00|0.00|90.05|90.05|0.00|0.00|0.00",
     "100.05|0.00|0.00|100.05|10|10.00|0.00|0.00|90.05|90.05|0.00|0.00|0.00",
     {"totalamt=100.05 amt=90.05 consa=10 consp=10 dptcons=0 paid=90.05 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='ECG' qty=1 rate=100.05 amt=100.05 consp=0",
      "icode='R102' qty=0 rate=1000 amt=0 consp=0",
      "rectno='R000101' ptype='FS' amt=90.05"},
     {"Bill Settlement",
      "90.05",
      "Total Amount:        90.05",
      "Concession  :        10.00",
      "Amount Paid :         0.00",
      "Refunds     :         0.00",
      "Credit Notes:         0.00",
      "Balance     :        90.05"}, Document::Receipt},
    {"CreditNote", 2,
     [](IpdBillAmountsTest& t, ipdfrm& form) {
         ecgSaved(form);
         document(t, form.btncrnote, "frmcrnote", "CREDIT NOTE NO. CR0002 SAVED", "12.34");
     },
     "100.05|0.00|0.00|100.05|0|0.00|0.00|0.00|100.05|0.00|12.34|0.00|87.71",
     "100.05|0.00|0.00|100.05|0|0.00|0.00|0.00|100.05|0.00|12.34|0.00|87.71",
     {"totalamt=100.05 amt=100.05 consa=0 consp=0 dptcons=0 paid=0 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='ECG' qty=1 rate=100.05 amt=100.05 consp=0",
      "icode='R102' qty=0 rate=1000 amt=0 consp=0",
      "rectno='CR0002' ptype='CR' amt=12.34"},
     {"100.05"}, Document::CreditNote},
    // An advance over the bill, then the overpayment refunded.
    {"Refund", 2,
     [](IpdBillAmountsTest& t, ipdfrm& form) {
         ecgSaved(form);
         pay(t, form.addPay, "150.55");
         document(t, form.rfnd, "formrefpay", "REFUND NO. RF00002 SAVED");
     },
     "100.05|0.00|0.00|100.05|0|0.00|0.00|0.00|100.05|150.55|0.00|50.50|0.00",
     "100.05|0.00|0.00|100.05|0|0.00|0.00|0.00|100.05|150.55|0.00|50.50|0.00",
     {"totalamt=100.05 amt=100.05 consa=0 consp=0 dptcons=0 paid=150.55 servicetaxamt=0 taxableamt=0 taxablep=0",
      "icode='ECG' qty=1 rate=100.05 amt=100.05 consp=0",
      "icode='R102' qty=0 rate=1000 amt=0 consp=0",
      "rectno='R000101' ptype='PA' amt=150.55",
      "rectno='RF00002' ptype='RF' amt=50.5"},
     {"Payment",
      "",
      "Total Amount:       100.05",
      "Concession  :         0.00",
      "Amount Paid :         0.00",
      "Refunds     :         0.00",
      "Credit Notes:         0.00",
      "Balance     :       100.05",
      "50.5"}, Document::Refund},
};

INSTANTIATE_TEST_SUITE_P(Bills, IpdBillAmountsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vitalora::test
