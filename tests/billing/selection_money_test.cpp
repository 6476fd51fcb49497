// The money of a selection read at once against billAmount and patientBalance one registration at a
// time, on a generated hospital whose last admissions are still in with an open room stay: every
// registration, both kinds, each checkout type, with and without round-off; and the statements the
// selection runs, which do not grow with it.

#include "support/test_database.h"

#include "hospital_data.h"

#include "billing/bill_amount.h"
#include "billing/payment_sums.h"
#include "billing/registration_money.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/settings_store.h"

namespace vitalora::test {
namespace {

class SelectionMoneyTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().connectString = createEmptyDatabase();
        dbConnection().open(app().connectString, app().databaseType);
        figures_ = bench::generateHospital(dbConnection(), 0.006);
        // The admissions of the last days are in again, their first two lines open room stays; one
        // has a cancelled payment, a credit note, a debit note, a later refund and a payment between the two
        // far-future bounds (counted in the balance, not in the paid column); a debit note and a payment
        // whose kinds are typed in other letter cases, and a kind that is none.
        Recordset last = openRecordset(SqlFragment(QStringLiteral("select max(admission) from BILLS where typ = 'I'")));
        const QDateTime since = toDateValue(last.value(0)).addDays(-6);
        executeQuery(SqlFragment(QStringLiteral("update BILLS set discharge = 'N', disdate = null "
                                                "where typ = 'I' and admission >= ?"),
                                 {since}));
        executeQuery(SqlFragment(QStringLiteral(
            "update BILLTR set power = icode, fromdate = Bdate, adate = 'N', consp = 10 where sno in ('1', '2') and "
            "patno in (select patno from BILLS where typ = 'I' and discharge = 'N')")));
        // The generated payments carry no kind: most become payments, some refunds, credit notes
        // and cancelled receipts.
        executeQuery(SqlFragment(QStringLiteral(
            "update PAYMENT set ptype = case when sno % 7 = 0 then 'RF' when sno % 5 = 0 then 'CR' else 'PA' end, "
            "cancel = case when sno % 11 = 0 then 'Y' else 'N' end")));
        Recordset in = openRecordset(SqlFragment(
            QStringLiteral("select min(patno) from BILLS where typ = 'I' and discharge = 'N'")));
        admitted_ = nullToText(in.value(0));
        ASSERT_FALSE(admitted_.isEmpty());
        // Cancelled lines count nowhere: a third line of every bill, and one of the open stays.
        executeQuery(SqlFragment(QStringLiteral("update BILLTR set status = 'C' where sno = '3' or "
                                                "(sno = '2' and patno = ?)"),
                                 {admitted_}));
        const QDateTime at = toDateValue(last.value(0));
        int n = 0;
        for (const auto& [ptype, cancel, when] :
             {std::tuple{"PA", "Y", at}, std::tuple{"CR", "N", at}, std::tuple{"RF", "N", at.addYears(10)},
              std::tuple{"PA", "N", QDateTime(QDate(2099, 12, 25), QTime(0, 0))}, std::tuple{"DB", "N", at},
              std::tuple{"dk", "N", at}, std::tuple{"Ad", "N", at}, std::tuple{"Zz", "N", at},
              std::tuple{"PA", "N", QDateTime()}}) {
            executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (patno, sno, paymode, rectno, ptype, amt, "
                                                    "bdate, cancel) values (?, ?, 'C', ?, ?, ?, ?, ?)"),
                                     {admitted_, 900 + n, QStringLiteral("XT%1").arg(n), QString::fromLatin1(ptype),
                                      1234.5 + n, when, QString::fromLatin1(cancel)}));
            ++n;
        }
        loadTuningCache();
        setting(QStringLiteral("sychkoutty"), QStringLiteral("97"));
        valuedAt_ = at.addDays(3);
    }

    static void setting(const QString& code, const QString& value)
    {
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, code, value}, code);
    }

    QStringList registrations(const SqlFragment& condition)
    {
        QStringList list;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select patno from BILLS where ")) + condition);
             !rs.eof(); rs.moveNext())
            list.append(nullToText(rs.value(0)));
        return list;
    }

    // The caller's own read of the selection's bills, as a report reads them with its columns.
    static Recordset billsOf(const SqlFragment& condition)
    {
        return openRecordset(SqlFragment(QStringLiteral("select b.billno, b.patno, ") +
                                         storedBillColumns(QStringLiteral("b")) +
                                         QStringLiteral(" from BILLS b where ")) +
                             condition);
    }

    // Every registration the condition picks, valued in the kind: the selection's figures, read by
    // the condition or from the caller's rows, are the ones billAmount and patientBalance give it
    // alone, to the paisa.
    void expectSameMoney(const SqlFragment& condition, const QString& kind, bool withOpenStays = true)
    {
        const QStringList list = registrations(condition);
        ASSERT_FALSE(list.isEmpty());
        Recordset bills = billsOf(condition);
        const SelectionMoney byCondition(condition, true);
        const SelectionMoney fromRows(bills, condition, true);
        const SelectionMoney balances = SelectionMoney::balancesOnly(condition);
        EXPECT_FALSE(bills.eof());
        EXPECT_EQ(bills.value(QStringLiteral("patno")), billsOf(condition).value(QStringLiteral("patno")));
        int open = 0;
        for (const auto& [patno, money] : cases(list, byCondition, fromRows)) {
            const QString form = &money == &fromRows ? QStringLiteral(" rows") : QStringLiteral(" condition");
            SCOPED_TRACE((patno + u' ' + kind + form).toStdString());
            QDateTime asOf = valuedAt_, setAsOf = valuedAt_;
            QString billKind = kind, setKind = kind;
            double gross = 0, concession = 0, setGross = 0, setConcession = 0;
            const double amount = billAmount(patno, asOf, billKind, gross, concession);
            const double setAmount = money.billAmount(patno, setAsOf, setKind, setGross, setConcession);
            EXPECT_EQ(amountInPaise(setAmount), amountInPaise(amount));
            EXPECT_EQ(amountInPaise(setGross), amountInPaise(gross));
            EXPECT_EQ(amountInPaise(setConcession), amountInPaise(concession));
            EXPECT_EQ(setKind, billKind);
            EXPECT_EQ(setAsOf, asOf);
            open += asOf != valuedAt_;

            QDateTime balanceAsOf = valuedAt_;
            QString balanceKind = kind;
            const double balance =
                patientBalance(patno, balanceAsOf, balanceKind, kComputeBillAmount, balancePaymentBound());
            const RegistrationMoney m = money.money(patno, valuedAt_, kind);
            EXPECT_EQ(amountInPaise(m.balance), amountInPaise(balance));
            EXPECT_EQ(amountInPaise(balances.balance(patno, amount)), amountInPaise(balance));
            EXPECT_EQ(amountInPaise(m.net), amountInPaise(amount));
            EXPECT_EQ(amountInPaise(m.paid), amountInPaise(sumPaymentsBefore(patno, QStringLiteral("PAYMENT"), openUpperBound())));
            EXPECT_EQ(amountInPaise(m.credit), amountInPaise(sumPaymentsBefore(patno, QStringLiteral("CREDIT"), openUpperBound())));
            EXPECT_EQ(amountInPaise(m.refund), amountInPaise(sumPaymentsBefore(patno, QStringLiteral("REFUND"), openUpperBound())));
            EXPECT_EQ(amountInPaise(m.debit), amountInPaise(sumPaymentsBefore(patno, QStringLiteral("DEBIT"), openUpperBound())));
        }
        // The provisional runs charged open stays, so the comparison covered them.
        if (kind == u"PROV" && withOpenStays) {
            EXPECT_GT(open, 0);
        }
    }

    static std::vector<std::pair<QString, const SelectionMoney&>>
    cases(const QStringList& list, const SelectionMoney& a, const SelectionMoney& b)
    {
        std::vector<std::pair<QString, const SelectionMoney&>> all;
        for (const SelectionMoney* money : {&a, &b})
            for (const QString& patno : list)
                all.emplace_back(patno, *money);
        return all;
    }

    // The statements of the money of the selection; fromRows: after the caller's read of the bills,
    // from its rows.
    static int statementsOf(const SqlFragment& condition, bool fromRows = false)
    {
        Recordset bills = billsOf(condition);
        int count = 0;
        dbConnection().setStatementWatcher([&](const SqlFragment&) { ++count; });
        const SelectionMoney money =
            fromRows ? SelectionMoney(bills, condition, true) : SelectionMoney(condition, true);
        for (const QString& patno : {QStringLiteral("A"), QStringLiteral("B")})
            money.money(patno, QDateTime::currentDateTime(), QStringLiteral("PROV"));
        dbConnection().setStatementWatcher({});
        return count;
    }

    bench::HospitalFigures figures_;
    QString admitted_;
    QDateTime valuedAt_;
};

TEST_F(SelectionMoneyTest, EveryRegistrationMatchesTheOneAtATimeFigures)
{
    for (const char* kind : {"PROV", "ACT"})
        expectSameMoney(SqlFragment(QStringLiteral("1 = 1")), QString::fromLatin1(kind));
}

TEST_F(SelectionMoneyTest, OpenStaysMatchUnderEveryCheckoutTypeAndRoundOff)
{
    const SqlFragment stillIn(QStringLiteral("typ = 'I' and (discharge is null or discharge <> 'Y')"));
    for (const char* type : {"96", "97", "98", "99"})
        for (const char* roundOff : {"N", "Y"}) {
            SCOPED_TRACE(std::string("checkout type ") + type + " round-off " + roundOff);
            setting(QStringLiteral("sychkoutty"), QString::fromLatin1(type));
            setting(QStringLiteral("sychkouttm"), QStringLiteral("12"));
            setting(QStringLiteral("sychkgrace"), QStringLiteral("2"));
            setting(QStringLiteral("syrndoff"), QString::fromLatin1(roundOff));
            expectSameMoney(stillIn, QStringLiteral("PROV"));
        }
}

TEST_F(SelectionMoneyTest, TheStatementsDoNotGrowWithTheSelection)
{
    const int one = statementsOf(SqlFragment(QStringLiteral("patno = ?"), {admitted_}));
    EXPECT_LE(one, 4);
    EXPECT_EQ(statementsOf(SqlFragment(QStringLiteral("1 = 1"))), one);
    // From the caller's rows the bills are not read again.
    const SqlFragment all(QStringLiteral("1 = 1"));
    EXPECT_EQ(statementsOf(all, true), one - 1);
    // Nothing selected, so no open stay: the stays are not read either.
    EXPECT_EQ(statementsOf(SqlFragment(QStringLiteral("1 = 0")), true), one - 2);
    // The balances alone read the payments alone.
    int balances = 0;
    dbConnection().setStatementWatcher([&](const SqlFragment&) { ++balances; });
    const SelectionMoney money = SelectionMoney::balancesOnly(all);
    money.balance(admitted_, 100);
    dbConnection().setStatementWatcher({});
    EXPECT_EQ(balances, 1);
}

// A registration read alone, whose payments may be summed by kind code and added up by kind, has
// the figures of the one at a time too.
TEST_F(SelectionMoneyTest, ARegistrationReadAloneMatchesTheOneAtATimeFigures)
{
    QStringList alone = registrations(SqlFragment(QStringLiteral("typ = 'I'"))).mid(0, 3);
    alone.append(admitted_);
    for (const QString& patno : alone)
        for (const char* kind : {"PROV", "ACT"})
            expectSameMoney(SqlFragment(QStringLiteral("patno = ?"), {patno}), QString::fromLatin1(kind), false);
}

// A selection without an open stay reads no room lines: one statement fewer.
TEST_F(SelectionMoneyTest, ASelectionWithoutOpenStaysMatchesTheOneAtATimeFigures)
{
    const SqlFragment noneIn(QStringLiteral("not (typ = 'I' and (discharge is null or discharge <> 'Y'))"));
    for (const char* kind : {"PROV", "ACT"})
        expectSameMoney(noneIn, QString::fromLatin1(kind), false);
    EXPECT_EQ(statementsOf(noneIn), statementsOf(SqlFragment(QStringLiteral("1 = 1"))) - 1);
}

}  // namespace
}  // namespace vitalora::test
