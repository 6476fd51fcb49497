// A closed day's money as the windows and routines above the door change it: a receipt keeps its
// mode, kind and code, a registration its links, while its labels, a code renamed over its lines and
// a stored row saved again unchanged are taken; an admission of a closed day is billed, its stay
// grown and discharged after the close; a new payment opened on a closed day is refused; and 1
// January 1900 00:00 is an entry date only where a column holds a placeholder (the opening stock),
// refused in a refund, a receipt and a concession line.

#include "support/hospital_rows.h"
#include "support/money_writes_support.h"
#include "support/test_database.h"

#include "accounts/opening_balances.h"
#include "admin/code_changes.h"
#include "billing/bill_checks.h"
#include "billing/money_door.h"
#include "core/maintenance_commands.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/transaction.h"
#include "ipd/bill/bill_finalize.h"
#include "ipd/money/new_payment.h"

namespace vitalora::test {
namespace {

const QString kClosedDay = QStringLiteral("Last Day Close Date");

class ClosedDayMoneyTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        patientRow(QStringLiteral("P1"), QStringLiteral("Asha Rao")).write();
        // 4 March: an OPD bill of 640 paid in cash; the day closed to 5 March.
        registrationRow(QStringLiteral("O1"), QStringLiteral("G"), stamp(2026, 3, 4)).set("amt", 640).write();
        billLineRow(QStringLiteral("O1"), QStringLiteral("1"), QStringLiteral("CONS"), 640, stamp(2026, 3, 4)).write();
        paymentRow(QStringLiteral("R1"), QStringLiteral("O1"), QStringLiteral("PA"), 640, stamp(2026, 3, 4, 10, 5))
            .set("type", "O")
            .set("pcode", "P1")
            .set("drcr", "C")
            .set("linkno", "L1")
            .write();
        for (const auto& [series, value] : {std::pair{"RCP", "R000100"}, {"LNO", "L00000001"}})
            executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values (?, ?)"),
                                     {QString::fromLatin1(series), QString::fromLatin1(value)}));
        if (countRows(QStringLiteral("*"), QStringLiteral("PAYTYPE"), SqlFragment(QStringLiteral("code = 'C'"))) == 0)
            executeQuery(SqlFragment(QStringLiteral("insert into PAYTYPE (code, name) values ('C', 'Cash')")));
        executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                                 {stamp(2026, 3, 5, 23, 59, 59)}));
        cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
        app().currentUser = QStringLiteral("ASHA");
        setLoggedInRole(QStringLiteral("MANAGER"));
    }
    // The live payments of a day by mode ("C" cash) or bill kind ("O", "I").
    static double collected(const QDate& day, const char* column, const char* value)
    {
        return sumField(QStringLiteral("amt"), QStringLiteral("PAYMENT"),
                                 SqlFragment(QStringLiteral("bdate >= ? and bdate < ? and (cancel is null or cancel <> "
                                                            "'Y') and %1 = ?")
                                                 .arg(QString::fromLatin1(column)),
                                             {day.startOfDay(), day.addDays(1).startOfDay(), QString::fromLatin1(value)}));
    }
    static QString cell(const QString& select)
    {
        Recordset rs = openRecordset(SqlFragment(select));
        return rs.eof() ? QString() : nullToText(rs.value(0)).trimmed();
    }
    // The stored receipt R1 as the payment window opens it again.
    static PaymentEntry storedReceipt()
    {
        PaymentEntry e;
        e.newentry = false;
        e.patno = QStringLiteral("O1");
        e.rectno = QStringLiteral("R1");
        e.amount = readPaidAmount(QStringLiteral("640"));
        e.date = stamp(2026, 3, 4, 10, 5);
        e.orgdate = e.date;
        e.paymode = QStringLiteral("C");
        return e;
    }
    static PaymentEntry newReceipt(const QDateTime& opened, const QDateTime& date, const char* amount)
    {
        PaymentEntry e;
        e.patno = QStringLiteral("O1");
        e.amount = readPaidAmount(QString::fromLatin1(amount));
        e.orgdate = opened;
        e.date = date;
        e.drawAtSave = true;
        return e;
    }
};

TEST_F(ClosedDayMoneyTest, AClosedDaysReceiptKeepsItsModeKindAndCodeAndIsSavedAgainUnchanged)
{
    for (const char* role : {"USER", "MANAGER"}) {
        setLoggedInRole(QString::fromLatin1(role));
        // The payment window: the receipt saved again as a cheque.
        PaymentEntry cheque = storedReceipt();
        cheque.paymode = QStringLiteral("Q");
        cheque.chqno = QStringLiteral("123456");
        cheque.chqdt = stamp(2026, 3, 4);
        cheque.bankname = QStringLiteral("SBI");
        const PaymentSaveResult refused = savePayment(cheque);
        EXPECT_FALSE(refused.saved) << role;
        EXPECT_TRUE(refused.refusal.contains(kClosedDay)) << role << ": " << refused.refusal.toStdString();
        // Saved again as it stands: no change.
        PaymentEntry same = storedReceipt();
        const PaymentSaveResult saved = savePayment(same);
        EXPECT_TRUE(saved.saved) << role << ": " << saved.refusal.toStdString();
    }
    // The payment master's door: the receipt's kind moved from OPD to IPD, its patient's code changed.
    for (const auto& [column, value] : {std::pair{"Type", "I"}, {"pcode", "P2"}, {"ptype", "AD"}}) {
        RecordBuffer row;
        addUpdateField(row, QString::fromLatin1(column), QString::fromLatin1(value));
        EXPECT_TRUE(refusalOf([&] { MoneyDoor::savePaymentRecord(row, false, QStringLiteral("R1")); })
                        .contains(kClosedDay))
            << column;
    }
    EXPECT_EQ(collected(QDate(2026, 3, 4), "paymode", "C"), 640);
    EXPECT_EQ(collected(QDate(2026, 3, 4), "type", "O"), 640);
    EXPECT_EQ(cell(QStringLiteral("select chqno from PAYMENT where rectno = 'R1'")), QString());
}

TEST_F(ClosedDayMoneyTest, AClosedDaysRegistrationKeepsItsLinksAndTakesItsLabels)
{
    for (const char* link : {"linktoPATNO", "Effpatno", "Effpanel", "rectno"}) {
        RecordBuffer row;
        addUpdateField(row, QString::fromLatin1(link), QStringLiteral("O9"));
        EXPECT_TRUE(refusalOf([&] { MoneyDoor::writeRegistrationRow(QStringLiteral("O1"), row, false); })
                        .contains(kClosedDay))
            << link;
    }
    EXPECT_EQ(cell(QStringLiteral("select coalesce(linktopatno, '') || coalesce(effpatno, '') || "
                                  "coalesce(effpanel, '') || coalesce(rectno, '') from BILLS where patno = 'O1'")),
              QString());

    RecordBuffer summary;
    addUpdateField(summary, QStringLiteral("summary"), QStringLiteral("Discharged in good health"));
    EXPECT_EQ(refusalOf([&] { MoneyDoor::writeRegistrationRow(QStringLiteral("O1"), summary, false); }), QString());
    // The finalise mark is written where its menu is, outside the door: the wall lets a label by.
    {
        const SupportMoneyWrites::Suspended programOnly;
        FinalizeRow mark;
        mark.patno = QStringLiteral("O1");
        mark.marked = true;
        EXPECT_EQ(refusalOf([&] { saveFinalizeMarks({mark}); }), QString());
    }
    EXPECT_EQ(cell(QStringLiteral("select summary from BILLS where patno = 'O1'")), u"Discharged in good health");
    EXPECT_EQ(cell(QStringLiteral("select finalize from BILLS where patno = 'O1'")), u"Y");
}

TEST_F(ClosedDayMoneyTest, ACodeRenamedAndTheConsultantSetOverAClosedDaysLinesAreTaken)
{
    executeQuery(SqlFragment(QStringLiteral("insert into DMAST (code, name, Main, type) values ('OPD', 'OPD', 'Y', '3')")));
    executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, grp, type) values ('CONS', 'Visit', "
                                            "'OPD', '3')")));
    executeQuery(SqlFragment(QStringLiteral("insert into CONSMAST (code, name, grp) values ('CONS', 'Dr Rao', 'OPD')")));
    registrationRow(QStringLiteral("I1"), QStringLiteral("I"), stamp(2026, 3, 4)).write();
    billLineRow(QStringLiteral("I1"), QStringLiteral("1"), QStringLiteral("CONS"), 500, stamp(2026, 3, 4)).write();
    const SupportMoneyWrites::Suspended programOnly;
    // "Update Consultant Code in IPD": a consultant's line names its consultant.
    EXPECT_EQ(refusalOf([] { setConsultantFromItem(true); }), QString());
    EXPECT_EQ(cell(QStringLiteral("select cons from BILLTR where patno = 'I1'")), u"CONS");
    EXPECT_TRUE(changeServiceCode(QStringLiteral("CONS"), QStringLiteral("CONS2")));
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("icode = 'CONS2'"))),
              2);
    EXPECT_EQ(cell(QStringLiteral("select sum(amt) from BILLTR")).toDouble(), 1140);
}

// Admitted on 4 March, before the close: billed again on 21 March with a service added and its room
// stay grown, then discharged. The closed day's collection stays as it was.
TEST_F(ClosedDayMoneyTest, AnAdmissionOfAClosedDayIsBilledAndDischargedAfterTheClose)
{
    const QDateTime admitted = stamp(2026, 3, 4, 9);
    registrationRow(QStringLiteral("IP1"), QStringLiteral("I"), admitted).set("pcode", "P1").write();
    TableRow(QStringLiteral("BILLTR"))
        .set("Patno", "IP1")
        .set("sno", "1")
        .set("icode", "R1")
        .set("power", "R1")
        .set("adate", "N")
        .set("qty", 1.0)
        .set("rate", 1000.0)
        .set("amt", 1000.0)
        .set("fromdate", admitted)
        .set("todate", admitted)
        .set("bdate", admitted)
        .write();
    paymentRow(QStringLiteral("AD1"), QStringLiteral("IP1"), QStringLiteral("AD"), 5000, admitted).write();
    const SupportMoneyWrites::Suspended programOnly;
    const auto save = [&](bool discharged, double days) {
        const QDateTime now = stamp(2026, 3, 21, discharged ? 18 : 11);
        QList<RecordBuffer> lines(2);
        const auto line = [](RecordBuffer& l, const char* icode, const char* power, double qty, double rate,
                             const QDateTime& from, const QDateTime& to, const char* adate) {
            addUpdateField(l, QStringLiteral("PATNO"), QStringLiteral("IP1"));
            addUpdateField(l, QStringLiteral("SNO"), QStringLiteral("1"));
            addUpdateField(l, QStringLiteral("ICODE"), QString::fromLatin1(icode));
            addUpdateField(l, QStringLiteral("QTY"), qty);
            addUpdateField(l, QStringLiteral("FROMDATE"), from);
            addUpdateField(l, QStringLiteral("TODATE"), to);
            addUpdateField(l, QStringLiteral("BDATE"), from);
            addUpdateField(l, QStringLiteral("RATE"), Amount::rounded(rate));
            addUpdateField(l, QStringLiteral("AMT"), Amount::rounded(qty * rate));
            addUpdateField(l, QStringLiteral("POWER"), QString::fromLatin1(power));
            addUpdateField(l, QStringLiteral("adate"), QString::fromLatin1(adate));
            addUpdateField(l, QStringLiteral("USERNAME"), QStringLiteral("ASHA"));
        };
        line(lines[0], "R1", "R1", days, 1000, admitted, now, "N");
        line(lines[1], "XRAY", "", 1, 400, stamp(2026, 3, 21, 10), stamp(2026, 3, 21, 10), "");
        const double total = days * 1000 + 400;
        RecordBuffer bill;
        const auto add = [&](const char* column, const QVariant& value) {
            addUpdateField(bill, QString::fromLatin1(column), value);
        };
        add("patno", QStringLiteral("IP1"));
        add("typ", QStringLiteral("I"));
        add("bdate", admitted);
        add("admission", admitted);
        add("pcode", QStringLiteral("P1"));
        add("consinch", QStringLiteral("DR1"));
        add("DISCHARGE", discharged ? QStringLiteral("Y") : QStringLiteral("N"));
        add("disdate", now);
        add("disby", discharged ? QStringLiteral("ASHA") : QString());
        add("totalamt", Amount::rounded(total));
        add("dptcons", Amount());
        add("consa", Amount());
        add("amt", Amount::rounded(total));
        add("nodays", days);
        add("Locked", QStringLiteral("ASHA"));
        add("lockedat", now);
        add("username", QStringLiteral("ASHA"));
        add("lastmod", now);
        add("summary", discharged ? QStringLiteral("Recovered") : QString());
        add("packdateto", zeroDate());
        return refusalOf([&] { MoneyDoor::writeIpdBill(QStringLiteral("IP1"), bill, false, lines); });
    };
    EXPECT_EQ(save(false, 17).toStdString(), "");
    EXPECT_EQ(save(true, 18).toStdString(), "");
    EXPECT_EQ(cell(QStringLiteral("select discharge from BILLS where patno = 'IP1'")), u"Y");
    EXPECT_EQ(cell(QStringLiteral("select amt from BILLS where patno = 'IP1'")).toDouble(), 18400);
    EXPECT_EQ(collected(QDate(2026, 3, 4), "patno", "IP1"), 5000);
    EXPECT_EQ(cell(QStringLiteral("select paid from BILLS where patno = 'IP1'")).toDouble(), 5000);
    // The room stay's start on the closed day is not moved by the window's save.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                        SqlFragment(QStringLiteral("patno = 'IP1' and bdate = ?"), {admitted})),
              1);
}

TEST_F(ClosedDayMoneyTest, ANewPaymentOpenedOnAClosedDayIsRefusedWhateverDayItIsMovedTo)
{
    PaymentEntry moved = newReceipt(stamp(2026, 3, 4, 11), stamp(2026, 3, 21, 11), "100");
    const PaymentSaveResult refused = savePayment(moved);
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.refusal, QStringLiteral("The Date (04/03/2026 11:00) is Less Than or Equals to The Last Day "
                                              "Close Date (05/03/2026 23:59)"));
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT")), 1);
    EXPECT_EQ(cell(QStringLiteral("select VALUE from COUNTER where NAME = 'RCP'")), u"R000100");

    PaymentEntry opened = newReceipt(stamp(2026, 3, 21, 11), stamp(2026, 3, 21, 11), "100");
    const PaymentSaveResult saved = savePayment(opened);
    EXPECT_TRUE(saved.saved) << saved.refusal.toStdString();
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT")), 2);
}

// 1 January 1900 00:00 is an entry date only in the opening stock's lines.
TEST_F(ClosedDayMoneyTest, TheFirstMomentOf1900IsRefusedAsAnEntryDateAndPostsTheOpeningStock)
{
    const QDateTime placeholder(QDate(1900, 1, 1), QTime(0, 0));
    const SupportMoneyWrites::Suspended programOnly;
    PaymentRow refund;
    refund.rectno = QStringLiteral("RF00003");
    refund.patno = QStringLiteral("O1");
    refund.ptype = QStringLiteral("RF");
    refund.drcr = QStringLiteral("D");
    refund.paymode = QStringLiteral("C");
    refund.billKind = QStringLiteral("O");
    refund.amt = Amount::rounded(400);
    refund.date = placeholder;
    EXPECT_EQ(refusalOf([&] { MoneyDoor::writePayment(refund); }),
              QStringLiteral("The date of RF00003 (01/01/1900 00:00) must lie between 01/01/1900 00:01 and "
                             "31/12/2099 23:59"));
    PaymentEntry receipt = newReceipt(placeholder, placeholder, "50");
    EXPECT_TRUE(savePayment(receipt).refusal.contains(u"(01/01/1900 00:00) must lie between 01/01/1900 00:01"));
    QList<RecordBuffer> concession(1);
    addUpdateField(concession[0], QStringLiteral("patno"), QStringLiteral("O1"));
    addUpdateField(concession[0], QStringLiteral("sno"), 1);
    addUpdateField(concession[0], QStringLiteral("amt"), Amount::rounded(40));
    addUpdateField(concession[0], QStringLiteral("lastmod"), placeholder);
    EXPECT_EQ(refusalOf([&] { MoneyDoor::replaceConcessionLines(QStringLiteral("O1"), concession); }),
              QStringLiteral("The time of a concession (01/01/1900 00:00) must lie between 01/01/1900 00:01 and "
                             "31/12/2099 23:59"));
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT")), 1);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("CONSDETL")), 0);

    // The opening stock of an item, posted on 1 January 1900 with the days closed, and posted again.
    executeQuery(SqlFragment(QStringLiteral("insert into ITEM (code, name, balance, balance2, balance3) values "
                                            "('ITM1', 'Gauze', 0, 0, 0)")));
    createopbalitem(QStringLiteral("ITM1"), QString(), 25);
    createopbalitem(QStringLiteral("ITM1"), QString(), 30);
    Recordset stock = openRecordset(SqlFragment(QStringLiteral("select qty, bdate from BILLTR where tc = 'IO'")));
    ASSERT_FALSE(stock.eof());
    EXPECT_EQ(toNumber(stock.value(0)), 30);
    EXPECT_EQ(toDateValue(stock.value(1)), placeholder);
    stock.moveNext();
    EXPECT_TRUE(stock.eof());
}

}  // namespace
}  // namespace vitalora::test
