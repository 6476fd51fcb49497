// A closed day's money as the windows and routines above the door change it: a receipt keeps its
// mode, kind and code, a registration its links, while its labels, a code renamed over its lines and
// a stored row saved again unchanged are taken; an admission of a closed day is billed, its stay
// grown and discharged after the close; a new payment opened on a closed day is refused; and 1
// January 1900 00:00 is an entry date only where a column holds a placeholder (the opening stock),
// refused in a refund, a receipt and a concession line, and in every other dated column that holds
// a moment (a room stay's start, an admission's date) unless the row leaves it not yet set.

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

#include <functional>
#include <tuple>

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
    // The IPD window's save of IP1, admitted at admitted, at now: its room stay R1 running since the
    // admission for days days, an X-ray of 400 that morning, the bill's totals, discharged or not,
    // the columns given, and the lines as changeLines leaves them.
    static QString saveIpdBill(const QDateTime& admitted, const QDateTime& now, bool discharged, double days,
                               const QList<std::pair<const char*, QVariant>>& more,
                               const std::function<void(QList<RecordBuffer>&)>& changeLines = {})
    {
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
        const QDateTime xray(now.date(), QTime(10, 0));
        line(lines[1], "XRAY", "", 1, 400, xray, xray, "");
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
        for (const auto& [column, value] : more)
            add(column, value);
        if (changeLines)
            changeLines(lines);
        return refusalOf([&] { MoneyDoor::writeIpdBill(QStringLiteral("IP1"), bill, false, lines); });
    }
    // IP1 admitted at admitted to room R1 (its stay running), with an advance AD1 of 5,000 paid then.
    static void admitIp1(const QDateTime& admitted)
    {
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
    admitIp1(admitted);
    const SupportMoneyWrites::Suspended programOnly;
    const auto save = [&](bool discharged, double days) {
        return saveIpdBill(admitted, stamp(2026, 3, 21, discharged ? 18 : 11), discharged, days, {});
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

// Admitted on 1 March, the days closed to 5 March: the bill saved on 6 March with a new line
// and its surgeon, insurer, policy number and comment changed, then its room number and remarks
// through the registration's own write, is taken; the closed days' collection stays as it was.
TEST_F(ClosedDayMoneyTest, AnAdmissionOfAClosedDayTakesItsSurgeonInsurerAndRemarksAfterTheClose)
{
    const QDateTime admitted = stamp(2026, 3, 1, 9);
    admitIp1(admitted);
    const SupportMoneyWrites::Suspended programOnly;
    EXPECT_EQ(saveIpdBill(admitted, stamp(2026, 3, 6, 11), false, 5,
                          {{"surgeon", QStringLiteral("DR2")},
                           {"InsCompCode", QStringLiteral("INS1")},
                           {"policyno", QStringLiteral("POL-77")},
                           {"COMMBILL", QStringLiteral("Shifted to the ward")}})
                  .toStdString(),
              "");
    RecordBuffer room;
    addUpdateField(room, QStringLiteral("ROOMNO"), QStringLiteral("204"));
    addUpdateField(room, QStringLiteral("rmks"), QStringLiteral("Attendant stays"));
    EXPECT_EQ(refusalOf([&] { MoneyDoor::writeRegistrationRow(QStringLiteral("IP1"), room, false); }), QString());
    EXPECT_EQ(
        cell(QStringLiteral("select surgeon || '|' || InsCompCode || '|' || policyno || '|' || COMMBILL || '|' || "
                            "ROOMNO || '|' || rmks from BILLS where patno = 'IP1'")),
        u"DR2|INS1|POL-77|Shifted to the ward|204|Attendant stays");
    EXPECT_EQ(cell(QStringLiteral("select amt from BILLS where patno = 'IP1'")).toDouble(), 5400);
    EXPECT_EQ(collected(QDate(2026, 3, 1), "patno", "IP1"), 5000);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                        SqlFragment(QStringLiteral("patno = 'IP1' and bdate < ?"), {stamp(2026, 3, 6, 0)})),
              1)
        << "the closed days' room stay stands as it was";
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

// 1 January 1900 00:00 and the zero date as a new moment of a room stay's start or an admission's
// date: refused, naming the column and its document. Where the row leaves the date not yet set it
// is taken: an open package's line, an OPD registration, a stock posting; and so is a new admission
// with no operation date (a label), and an old admission whose zero admission date is written
// again unchanged.
TEST_F(ClosedDayMoneyTest, APlaceholderIsRefusedAsANewMomentWhereTheRowDoesNotLeaveTheDateUnset)
{
    const QDateTime admitted = stamp(2026, 3, 6, 9);
    const QDateTime placeholder(QDate(1900, 1, 1), QTime(0, 0));
    admitIp1(admitted);
    registrationRow(QStringLiteral("IP3"), QStringLiteral("I"), admitted).set("admission", zeroDate()).write();
    const SupportMoneyWrites::Suspended programOnly;
    const auto stayFrom = [](const QVariant& from) {
        return [from](QList<RecordBuffer>& lines) { lines[0].find(QStringLiteral("FROMDATE"))->colval = from; };
    };
    EXPECT_EQ(saveIpdBill(admitted, stamp(2026, 3, 8, 11), false, 2, {}, stayFrom(placeholder)),
              u"The from date of line 1 of IP1 (01/01/1900 00:00) must lie between 01/01/1900 00:01 and 31/12/2099 "
              u"23:59");
    EXPECT_EQ(saveIpdBill(admitted, stamp(2026, 3, 8, 11), false, 2, {}, stayFrom(QVariant())),
              u"The from date of line 1 of IP1 is not a date");
    const auto admission = [](const QString& patno, const QVariant& when) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("admission"), when);
        return refusalOf([&] { MoneyDoor::writeRegistrationRow(patno, row, false); });
    };
    EXPECT_EQ(admission(QStringLiteral("IP1"), placeholder),
              u"The admission date of IP1 (01/01/1900 00:00) must lie between 01/01/1900 00:01 and 31/12/2099 23:59");
    EXPECT_EQ(admission(QStringLiteral("IP1"), zeroDate()),
              u"The admission date of IP1 (30/12/1899 00:00) must lie between 01/01/1900 00:01 and 31/12/2099 23:59");
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                        SqlFragment(QStringLiteral("patno = 'IP1' and icode = 'R1' and fromdate = ?"), {admitted})),
              1);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLS"),
                        SqlFragment(QStringLiteral("patno = 'IP1' and admission = ?"), {admitted})),
              1);

    // An open package's line carries no stay dates.
    EXPECT_EQ(saveIpdBill(admitted, stamp(2026, 3, 8, 11), false, 2, {},
                          [](QList<RecordBuffer>& lines) {
                              RecordBuffer package;
                              addUpdateField(package, QStringLiteral("PATNO"), QStringLiteral("IP1"));
                              addUpdateField(package, QStringLiteral("SNO"), QStringLiteral("3"));
                              addUpdateField(package, QStringLiteral("ICODE"), QStringLiteral("PK1"));
                              addUpdateField(package, QStringLiteral("packcode"), QStringLiteral("PK1"));
                              addUpdateField(package, QStringLiteral("QTY"), 1);
                              addUpdateField(package, QStringLiteral("RATE"), Amount());
                              addUpdateField(package, QStringLiteral("AMT"), Amount());
                              addUpdateField(package, QStringLiteral("BDATE"), stamp(2026, 3, 8, 10));
                              lines.append(package);
                          })
                  .toStdString(),
              "");
    // A new admission with no operation date, a new OPD registration with no admission.
    for (const auto& [patno, kind, withAdmission] : {std::tuple{"IP2", "I", true}, std::tuple{"O2", "O", false}}) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("patno"), QString::fromLatin1(patno));
        addUpdateField(row, QStringLiteral("typ"), QString::fromLatin1(kind));
        addUpdateField(row, QStringLiteral("bdate"), admitted);
        if (withAdmission)
            addUpdateField(row, QStringLiteral("admission"), admitted);
        EXPECT_EQ(refusalOf([&] { MoneyDoor::writeRegistrationRow(QString::fromLatin1(patno), row, true); }), QString())
            << patno;
    }
    // A stock posting leaves its lines' stay dates null.
    executeQuery(SqlFragment(QStringLiteral("insert into ITEM (code, name, balance, balance2, balance3) values "
                                            "('ITM2', 'Bandage', 0, 0, 0)")));
    EXPECT_EQ(refusalOf([] { createopbalitem(QStringLiteral("ITM2"), QString(), 10); }), QString());
    EXPECT_EQ(cell(QStringLiteral("select count(*) from BILLTR where icode = 'ITM2' and fromdate is null")), u"1");
    // Older data: an admission of the zero date, written again with it or with the one value it is.
    for (const QVariant& same : {QVariant(zeroDate()), QVariant(), QVariant(placeholder)})
        EXPECT_EQ(admission(QStringLiteral("IP3"), same), QString()) << same.toString().toStdString();
}

}  // namespace
}  // namespace vitalora::test
