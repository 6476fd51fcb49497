// The apply step: whatever operation builds a change, the step judges every changed row the same
// way (its days, its amounts, its receipt number, the links between a receipt and what spends it)
// and every registration it touches against the bounds as they stood before the change.

#include "support/fixture.h"
#include "core/money_acts.h"
#include "support/hospital_rows.h"
#include "support/money_writes_support.h"
#include "support/test_database.h"

#include "billing/money_apply.h"
#include "billing/money_door.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/schema_registry.h"

namespace vitalora::test {
namespace {

class MoneyApplyTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registrationRow(QStringLiteral("O1"), QStringLiteral("G"), stamp(2026, 3, 1)).set("amt", 640).write();
        billLineRow(QStringLiteral("O1"), QStringLiteral("1"), QStringLiteral("CONS"), 640, stamp(2026, 3, 1))
            .set("labno", "L1")
            .write();
        paymentRow(QStringLiteral("R1"), QStringLiteral("O1"), QStringLiteral("PA"), 640, stamp(2026, 3, 1)).write();
        registrationRow(QStringLiteral("O2"), QStringLiteral("G"), stamp(2026, 3, 20)).set("amt", 200).write();
        billLineRow(QStringLiteral("O2"), QStringLiteral("1"), QStringLiteral("CONS"), 200, stamp(2026, 3, 20))
            .set("labno", "L1")
            .write();
        // The accounts' link numbers of the payments written.
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('LNO', 'L00000001')")));
        app().currentUser = QStringLiteral("ASHA");
        setLoggedInRole(QStringLiteral("MANAGER"));
    }
    // Days up to the 10th of March 2026 closed.
    static void closeTenthOfMarch()
    {
        executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                                 {QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59))}));
        cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    }
    static int rows(const char* table, const QString& condition)
    {
        return int(countRows(QStringLiteral("*"), QString::fromLatin1(table), SqlFragment(condition)));
    }
    static QString cell(const QString& select)
    {
        Recordset rs = openRecordset(SqlFragment(select));
        return rs.eof() ? QString() : nullToText(rs.value(0)).trimmed();
    }
    static PaymentRow payment(const char* rectno, const char* patno, const char* ptype, double amt,
                              const char* against = "")
    {
        PaymentRow row;
        row.rectno = QString::fromLatin1(rectno);
        row.patno = QString::fromLatin1(patno);
        row.ptype = QString::fromLatin1(ptype);
        row.amt = Amount::rounded(amt);
        row.date = stamp(2026, 3, 21);
        row.drcr = QStringLiteral("C");
        row.paymode = QStringLiteral("C");
        row.billKind = QStringLiteral("G");
        row.againstReceipt = QString::fromLatin1(against);
        return row;
    }
    static QString refusalOfPayment(PaymentRow row)
    {
        return refusalOf([&] { MoneyDoor::writePayment(row); });
    }
    static RecordBuffer line(const char* patno, const char* labno, double amt, const QDateTime& when)
    {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("patno"), QString::fromLatin1(patno));
        addUpdateField(row, QStringLiteral("labno"), QString::fromLatin1(labno));
        addUpdateField(row, QStringLiteral("sno"), QStringLiteral("1"));
        addUpdateField(row, QStringLiteral("icode"), QStringLiteral("CBC"));
        addUpdateField(row, QStringLiteral("qty"), 1);
        addUpdateField(row, QStringLiteral("rate"), Amount::rounded(amt));
        addUpdateField(row, QStringLiteral("amt"), Amount::rounded(amt));
        addUpdateField(row, QStringLiteral("bdate"), when);
        addUpdateField(row, QStringLiteral("fromdate"), when);
        addUpdateField(row, QStringLiteral("todate"), when);
        return row;
    }
};

// An operation that checks nothing itself: the step judges what it builds.
TEST_F(MoneyApplyTest, AChangeBuiltWithoutChecksIsJudgedByTheStepAndALabelIsNoMoney)
{
    closeTenthOfMarch();
    const auto removeLinesOf = [](const char* patno) {
        MoneyChange change;
        change.add(RowChange::remove(QStringLiteral("BILLTR"), {QStringLiteral("PATNO")}, {QString::fromLatin1(patno)}));
        applyMoneyChange(change, dbConnection());
    };
    EXPECT_TRUE(refusalOf([&] { removeLinesOf("O1"); }).contains(u"Last Day Close Date"));
    EXPECT_EQ(rows("BILLTR", QStringLiteral("patno = 'O1'")), 1);
    removeLinesOf("O2");
    EXPECT_EQ(rows("BILLTR", QStringLiteral("patno = 'O2'")), 0) << "a line of an open day goes";

    // A code renamed over a closed day's line changes no money: taken.
    LineLabels rename;
    rename.column = QStringLiteral("icode");
    rename.value = QStringLiteral("CONS2");
    rename.matchColumn = QStringLiteral("icode");
    rename.matchValue = QStringLiteral("CONS");
    MoneyDoor::relabelLines(rename);
    EXPECT_EQ(cell(QStringLiteral("select icode from BILLTR where patno = 'O1'")), u"CONS2");
}

TEST_F(MoneyApplyTest, APaymentRowWithoutAReceiptNumberIsRefused)
{
    const auto insert = [](const QVariant& number, bool withNumber) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("patno"), QStringLiteral("O2"));
        addUpdateField(row, QStringLiteral("bdate"), stamp(2026, 3, 21));
        addUpdateField(row, QStringLiteral("ptype"), QStringLiteral("PA"));
        addUpdateField(row, QStringLiteral("amt"), Amount::rounded(100));
        if (withNumber)
            addUpdateField(row, QStringLiteral("rectno"), number);
        MoneyChange change;
        change.add(RowChange::insert(QStringLiteral("PAYMENT"), row));
        applyMoneyChange(change, dbConnection());
    };
    const auto blanked = [] {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("rectno"), QStringLiteral(" "));
        MoneyChange change;
        change.add(RowChange::update(QStringLiteral("PAYMENT"), {QStringLiteral("RECTNO")}, {QStringLiteral("R1")}, row));
        applyMoneyChange(change, dbConnection());
    };
    for (const auto& [what, attempt] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"no number", [&] { insert({}, false); }},
             {"an empty number", [&] { insert(QString(), true); }},
             {"blanks", [&] { insert(QStringLiteral("   "), true); }},
             {"a stored receipt's number blanked", blanked}}) {
        EXPECT_TRUE(refusalOf(attempt).contains(u"without a receipt number")) << what;
    }
    EXPECT_EQ(rows("PAYMENT", QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(rows("PAYMENT", QStringLiteral("rectno = 'R1'")), 1);
}

// Every amount column of every money table takes an amount alone: a number, a text or a Null
// there is the caller's fault, an internal error naming the column, and nothing is written.
TEST_F(MoneyApplyTest, AValueOtherThanAnAmountInAnAmountColumnIsAnInternalError)
{
    const QVariant notAmounts[] = {QVariant(640.0), QVariant(QStringLiteral("640")),
                                   QVariant(QMetaType::fromType<double>())};
    for (const QString& table : moneyTables()) {
        const MoneyDeclaration& money = *moneyDeclaration(table);
        const QString registration = money.columnOf(MoneyRole::Registration);
        const QString key = registration.isEmpty() ? money.columnOf(MoneyRole::Key) : registration;
        for (const QString& column : money.columnsOf(MoneyRole::Amount)) {
            for (const QVariant& value : notAmounts) {
                RecordBuffer values;
                addUpdateField(values, column, value);
                MoneyChange change;
                change.add(RowChange::update(table, {key}, {QStringLiteral("O1")}, values));
                QString description;
                int number = 0;
                try {
                    applyMoneyChange(change, dbConnection());
                } catch (const Error& e) {
                    number = e.number();
                    description = e.description();
                }
                const std::string what =
                    (table + u'.' + column + u' ' + QString::fromLatin1(value.typeName())).toStdString();
                EXPECT_EQ(number, int(err::InvalidProcedureCall)) << what;
                EXPECT_TRUE(description.startsWith(table + u'.' + column + QStringLiteral(" is given ")))
                    << what << ": " << description.toStdString();
            }
        }
    }
    EXPECT_EQ(cell(QStringLiteral("select amt from BILLTR where patno = 'O1'")), u"640");
    EXPECT_EQ(cell(QStringLiteral("select amt from PAYMENT where rectno = 'R1'")), u"640");
}

// The placeholder of a date column is only its own: an entry date before 1900, or no date, is
// refused, and a concession's time in a closed day too.
TEST_F(MoneyApplyTest, AConcessionLineDatedBefore1900OrInAClosedDayIsRefused)
{
    closeTenthOfMarch();
    const auto concession = [](const QVariant& time) {
        QList<RecordBuffer> lines(1);
        addUpdateField(lines[0], QStringLiteral("patno"), QStringLiteral("O2"));
        addUpdateField(lines[0], QStringLiteral("sno"), 1);
        addUpdateField(lines[0], QStringLiteral("amt"), Amount::rounded(50));
        addUpdateField(lines[0], QStringLiteral("lastmod"), time);
        return refusalOf([&] { MoneyDoor::replaceConcessionLines(QStringLiteral("O2"), lines); });
    };
    struct Case {
        const char* what;
        QVariant time;
        const char* refusal;
    } const cases[] = {
        {"31/Dec/1899 23:59", QDateTime(QDate(1899, 12, 31), QTime(23, 59)), "must lie between 01/01/1900"},
        {"01/Jan/1850 10:00", QDateTime(QDate(1850, 1, 1), QTime(10, 0)), "must lie between 01/01/1900"},
        {"soon", QStringLiteral("soon"), "is not a date"},
        {"a closed day", stamp(2026, 3, 5), "Last Day Close Date"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(concession(c.time).contains(QString::fromLatin1(c.refusal))) << c.what;
    EXPECT_EQ(rows("CONSDETL", QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(concession(stamp(2026, 3, 21)), QString());
    EXPECT_EQ(rows("CONSDETL", QStringLiteral("patno = 'O2'")), 1);
}

// A discharge made on a closed day's registration with no date of its own is judged by the bill's
// day; one dated on an open day is taken.
TEST_F(MoneyApplyTest, ADischargeWithNoDateIsJudgedByItsBillsDay)
{
    closeTenthOfMarch();
    const auto discharge = [](const QVariant& date) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("discharge"), QStringLiteral("Y"));
        if (date.isValid())
            addUpdateField(row, QStringLiteral("disdate"), date);
        MoneyChange change;
        change.add(RowChange::update(QStringLiteral("BILLS"), {{"PATNO", QStringLiteral("O1")}}, row));
        return refusalOf([&] { applyMoneyChange(change, dbConnection()); });
    };
    EXPECT_TRUE(discharge(QVariant()).contains(u"Last Day Close Date"));
    EXPECT_EQ(discharge(stamp(2026, 3, 21)), QString());
    EXPECT_EQ(cell(QStringLiteral("select discharge from BILLS where patno = 'O1'")), u"Y");
}

// The lab's lines are replaced by registration and lab number: another registration's lines of
// the same lab number stay, and every line given is judged by its own date.
TEST_F(MoneyApplyTest, ALabNumbersLinesAreReplacedForItsRegistrationOnly)
{
    closeTenthOfMarch();
    QList<RecordBuffer> lines{line("O2", "L1", 450, stamp(2026, 3, 21))};
    MoneyDoor::replaceLines(QStringLiteral("O2"), QStringLiteral("L1"), lines);
    EXPECT_EQ(cell(QStringLiteral("select amt from BILLTR where patno = 'O2'")).toDouble(), 450);
    EXPECT_EQ(cell(QStringLiteral("select totalamt from BILLS where patno = 'O2'")).toDouble(), 450);
    EXPECT_EQ(cell(QStringLiteral("select amt from BILLTR where patno = 'O1'")).toDouble(), 640)
        << "the same lab number of another registration is not reached";

    QList<RecordBuffer> other{line("O1", "L1", 1, stamp(2026, 3, 21))};
    EXPECT_EQ(errorNumberOf([&] { MoneyDoor::replaceLines(QStringLiteral("O2"), QStringLiteral("L1"), other); }),
              int(err::InvalidProcedureCall));
    QList<RecordBuffer> late{line("O2", "L1", 1, QDateTime(QDate(2150, 1, 1), QTime(9, 0)))};
    EXPECT_TRUE(refusalOf([&] { MoneyDoor::replaceLines(QStringLiteral("O2"), QStringLiteral("L1"), late); })
                    .contains(u"must lie between"));
    QList<RecordBuffer> closed{line("O2", "L1", 1, stamp(2026, 3, 5))};
    EXPECT_TRUE(refusalOf([&] { MoneyDoor::replaceLines(QStringLiteral("O2"), QStringLiteral("L1"), closed); })
                    .contains(u"Last Day Close Date"));
    EXPECT_EQ(cell(QStringLiteral("select amt from BILLTR where patno = 'O2'")).toDouble(), 450);
}

// A receipt a previous adjustment spent keeps its amount and stays; refunds and adjustments
// together give back no more than it took.
TEST_F(MoneyApplyTest, AReceiptsMoneyIsSpentOnceByItsRefundsAndAdjustmentsTogether)
{
    registrationRow(QStringLiteral("B1"), QStringLiteral("I"), stamp(2026, 3, 20)).write();
    paymentRow(QStringLiteral("AD1"), QStringLiteral("B1"), QStringLiteral("AD"), 4000, stamp(2026, 3, 20)).write();
    registrationRow(QStringLiteral("A1"), QStringLiteral("I"), stamp(2026, 3, 20)).set("amt", 9000).write();
    billLineRow(QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("ROOM"), 9000, stamp(2026, 3, 20)).write();
    paymentRow(QStringLiteral("RA1"), QStringLiteral("A1"), QStringLiteral("AD"), 3000, stamp(2026, 3, 20)).write();
    registrationRow(QStringLiteral("C1"), QStringLiteral("I"), stamp(2026, 3, 20)).set("amt", 9000).write();
    billLineRow(QStringLiteral("C1"), QStringLiteral("1"), QStringLiteral("ROOM"), 9000, stamp(2026, 3, 20)).write();
    const SupportMoneyWrites::Suspended programOnly;
    // The booking advance adjusted whole onto the admission: refunding it is refused.
    ASSERT_EQ(refusalOfPayment(payment("BK1", "A1", "BK", 4000, "AD1")), QString());
    EXPECT_EQ(refusalOfPayment(payment("RF1", "B1", "RF", 4000, "AD1")),
              u"Receipt No. AD1 can give back at most 4000.00: its refunds and adjustments would come to 8000.00");
    // Nor is the booking's money paid out by a refund that names no receipt: the adjustment spent it.
    EXPECT_TRUE(refusalOfPayment(payment("RF0", "B1", "RF", 0.01)).contains(u"less than nothing collected (-0.01)"));
    // Re-saved at 1, cancelled, deleted, moved: refused naming the adjustment.
    const QString named = QStringLiteral("Receipt No. AD1 has been adjusted by Voucher No. BK1: cancel that adjustment first");
    PaymentRow resaved = payment("AD1", "B1", "AD", 1);
    EXPECT_EQ(refusalOf([&] { MoneyDoor::changePayment(resaved); }), named);
    PaymentRow moved = payment("AD1", "A1", "AD", 4000);
    moved.date = stamp(2026, 3, 20);
    EXPECT_EQ(refusalOf([&] { MoneyDoor::changePayment(moved); }), named);
    EXPECT_EQ(refusalOf([] { MoneyDoor::cancelPayment(QStringLiteral("AD1")); }), named);
    EXPECT_EQ(refusalOf([] { MoneyDoor::deletePayment(QStringLiteral("AD1")); }), named);
    EXPECT_EQ(cell(QStringLiteral("select amt from PAYMENT where rectno = 'AD1'")).toDouble(), 4000);
    EXPECT_EQ(rows("PAYMENT", QStringLiteral("rectno = 'AD1' and patno = 'B1' and (cancel is null or cancel <> 'Y')")),
              1);

    // A receipt of 3,000 refunded 1,000 is adjusted onto C1 for at most 2,000, and then refunds
    // nothing.
    ASSERT_EQ(refusalOfPayment(payment("RF2", "A1", "RF", 1000, "RA1")), QString());
    EXPECT_EQ(receiptRemainder(QStringLiteral("RA1")), 200000);
    EXPECT_NE(refusalOfPayment(payment("BK2", "C1", "BK", 2000.01, "RA1")), QString());
    ASSERT_EQ(refusalOfPayment(payment("BK3", "C1", "BK", 2000, "RA1")), QString());
    EXPECT_NE(refusalOfPayment(payment("RF3", "A1", "RF", 0.01, "RA1")), QString());
    EXPECT_EQ(rows("PAYMENT", QStringLiteral("agnstrect = 'RA1'")), 2);
    // The adjustment cancelled gives the receipt back its room.
    MoneyDoor::cancelPayment(QStringLiteral("BK3"));
    EXPECT_EQ(receiptRemainder(QStringLiteral("RA1")), 200000);
}

// The bounds are judged before and after: a save that brings a registration back toward them is
// taken, one that takes it further out is refused.
TEST_F(MoneyApplyTest, ARegistrationOutsideItsBoundsTakesTheSavesThatBringItBack)
{
    // Credited 300 on a bill of 100 (older data), and a registration with less than nothing
    // collected.
    registrationRow(QStringLiteral("O3"), QStringLiteral("G"), stamp(2026, 3, 20)).set("amt", 100).write();
    billLineRow(QStringLiteral("O3"), QStringLiteral("1"), QStringLiteral("CONS"), 100, stamp(2026, 3, 20)).write();
    paymentRow(QStringLiteral("CN1"), QStringLiteral("O3"), QStringLiteral("CR"), 300, stamp(2026, 3, 20)).write();
    registrationRow(QStringLiteral("O4"), QStringLiteral("G"), stamp(2026, 3, 20)).write();
    paymentRow(QStringLiteral("RF9"), QStringLiteral("O4"), QStringLiteral("RF"), 500, stamp(2026, 3, 20)).write();
    const SupportMoneyWrites::Suspended programOnly;

    EXPECT_EQ(refusalOfPayment(payment("P3", "O3", "PA", 100)), QString()) << "a payment lowers no bound";
    EXPECT_EQ(refusalOfPayment(payment("CN2", "O3", "CR", 0.01)),
              u"Registration No. O3 would be credited more than its bill charges (200.01 over): cancel Credit Note "
              u"No. CN1 first")
        << "the credit note that holds the bill's charges, not the one refused";
    EXPECT_EQ(refusalOf([] { MoneyDoor::cancelPayment(QStringLiteral("CN1")); }), QString())
        << "the credit note's cancellation brings it back";

    EXPECT_EQ(refusalOfPayment(payment("P4", "O4", "PA", 100)), QString());
    EXPECT_TRUE(refusalOfPayment(payment("RF10", "O4", "RF", 0.01)).contains(u"less than nothing collected (-400.01)"));
    EXPECT_EQ(rows("PAYMENT", QStringLiteral("rectno in ('CN2', 'RF10')")), 0);
}

} // namespace
} // namespace vitalora::test
