#include "billing/payment_sums.h"

#include "billing/bill_amount.h"
#include "billing/money_guards.h"
#include "billing/payment_kinds.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"

namespace vitalora {

QDateTime openUpperBound()
{
    return moneySumsEnd();
}

namespace {

// The live rows of the kinds dated before the moment, as a condition on PAYMENT.
SqlFragment liveKindsBefore(const QStringList& codes, const QDateTime& before)
{
    return SqlFragment(QStringLiteral("bdate < ")) + sqlDate(before) + QStringLiteral(" and ptype in ") +
           sqlInList(codes, false, false, QString(), true) + QStringLiteral(" and (cancel is null or cancel <> 'Y')");
}

// The kinds of the group, as sumPaymentsBefore names the groups.
QStringList paymentGroupCodes(const QString& kind)
{
    const QString group = kind.trimmed().toUpper();
    if (group == u"PAYMENT")
        return paymentKindCodes(payment_kind::Payments);
    if (group == u"CREDIT")
        return paymentKindCodes(payment_kind::Credits);
    if (group == u"REFUND")
        return paymentKindCodes(payment_kind::Refunds);
    if (group == u"DEBIT")
        return paymentKindCodes(payment_kind::Debits, 0, true);
    throw Error(err::InvalidProcedureCall, QStringLiteral("There is no payment group named ") + kind,
                QStringLiteral("sumPaymentsBefore"));
}

// The live payments of the group dated before the moment, as a condition on PAYMENT.
SqlFragment paymentGroupCondition(const QString& kind, const QDateTime& before)
{
    return liveKindsBefore(paymentGroupCodes(kind), before);
}

// The sums of amt by registration over the registrations the condition picks.
QHash<QString, double> sumsOfEach(const SqlFragment& registrations, const SqlFragment& rows, Connection* connection)
{
    const SqlFragment sql = SqlFragment(QStringLiteral(
                                "select patno, sum(amt) as mamt from payment where patno in (select patno from BILLS "
                                "where ")) +
                            registrations + QStringLiteral(") and ") + rows + QStringLiteral(" group by patno");
    QHash<QString, double> sums;
    for (Recordset rs = openRecordset(sql, adOpenStatic, adLockReadOnly, connection); !rs.eof(); rs.moveNext())
        sums.insert(nullToText(rs.value(0)).trimmed().toUpper(), toNumber(rs.value(1)));
    return sums;
}

}  // namespace

namespace {

// The live row of a payment (or refund) kind, as a condition on the table.
SqlFragment liveOfKind(const QString& table, int kind)
{
    return SqlFragment(QStringLiteral("(") + table + QStringLiteral(".cancel is null or ") + table +
                       QStringLiteral(".cancel <> 'Y') and ") + table + QStringLiteral(".ptype in ")) +
           sqlInList(paymentKindCodes(kind), false, false, QString(), true);
}

}  // namespace

SqlFragment collectedAmountSql(const QString& table)
{
    const QString amt = table + QStringLiteral(".amt");
    return SqlFragment(QStringLiteral("(case when ")) + liveOfKind(table, payment_kind::Payments) +
           QStringLiteral(" then ") + amt + QStringLiteral(" when ") + liveOfKind(table, payment_kind::Refunds) +
           QStringLiteral(" then -") + amt + QStringLiteral(" else 0 end)");
}

SqlFragment apartAmountSql(const QString& table)
{
    const QString amt = table + QStringLiteral(".amt");
    return SqlFragment(QStringLiteral("(case when ")) + liveOfKind(table, payment_kind::Payments) +
           QStringLiteral(" or ") + liveOfKind(table, payment_kind::Refunds) + QStringLiteral(" then 0 else ") + amt +
           QStringLiteral(" end)");
}

namespace {

// The kinds as literals from the code, compared one by one: the text is the same at every run,
// and a kept statement that carries it is prepared once.
QString anyKindOf(const QString& column, const QStringList& codes)
{
    QStringList tests;
    for (const QString& code : codes)
        tests.append(column + QStringLiteral(" = '") + code + QLatin1Char('\''));
    return QStringLiteral("(") + tests.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

// The claim (the PAYMENT row named claim) that another registration's live refund or previous
// adjustment makes on the receipt (the PAYMENT row named receipt): the one definition of a claim
// elsewhere, which the sums and the lists of such claims read.
QString claimElsewhereOn(const QString& claim, const QString& receipt)
{
    return claim + QStringLiteral(".agnstrect = ") + receipt + QStringLiteral(".rectno and ") + claim +
           QStringLiteral(".patno <> ") + receipt + QStringLiteral(".patno and (") + claim +
           QStringLiteral(".cancel is null or ") + claim + QStringLiteral(".cancel <> 'Y') and ") +
           anyKindOf(claim + QStringLiteral(".ptype"), receiptClaimKinds());
}

}  // namespace

QString claimedElsewhereSql(const QString& table, bool fewRows)
{
    // The claims are found by the receipt they name (PAYMENT's AGNSTRECT index). The receipts that
    // claims name are read through that index as a range ("> ''"): SQLite takes "is not null" for a
    // scan of the whole table.
    const QString claimed =
        fewRows ? QString()
                : QStringLiteral(" and ") + table +
                      QStringLiteral(".rectno in (select c.agnstrect from PAYMENT c where c.agnstrect > '' and ") +
                      anyKindOf(QStringLiteral("c.ptype"), receiptClaimKinds()) + QStringLiteral(")");
    return QStringLiteral("(case when ") +
           anyKindOf(table + QStringLiteral(".ptype"), paymentKindCodes(payment_kind::Payments)) + claimed +
           QStringLiteral(" then coalesce((select sum(k.amt) from PAYMENT k where ") +
           claimElsewhereOn(QStringLiteral("k"), table) + QStringLiteral("), 0.0) else 0.0 end)");
}

SqlFragment claimsElsewhereOf(const QStringList& registrations)
{
    return SqlFragment(QStringLiteral("select r.patno, k.rectno, k.bdate, k.amt, k.patno as claimant, k.agnstrect, "
                                      "k.ptype from PAYMENT r join PAYMENT k on ") +
                       claimElsewhereOn(QStringLiteral("k"), QStringLiteral("r")) +
                       QStringLiteral(" where (r.cancel is null or r.cancel <> 'Y') and ") +
                       anyKindOf(QStringLiteral("r.ptype"), paymentKindCodes(payment_kind::Payments)) +
                       QStringLiteral(" and ")) +
           sqlInList(registrations, false, true, QStringLiteral("r.patno")) +
           QStringLiteral(" order by r.patno, k.bdate, k.rectno");
}

SqlFragment liveRowsOfGroup(const QString& kind)
{
    return paymentGroupCondition(kind, openUpperBound());
}

SqlFragment liveRowsOfGroupBefore(const QString& kind, const QDateTime& before)
{
    // Each kind compared in turn: a list after IN would be made into a table at every run.
    QStringList kinds;
    for (const QString& code : paymentGroupCodes(kind))
        kinds.append(QStringLiteral("ptype = '%1'").arg(code));
    return SqlFragment(QStringLiteral("bdate < ")) + sqlDate(before) + QStringLiteral(" and (") +
           kinds.join(QStringLiteral(" or ")) + QStringLiteral(") and (cancel is null or cancel <> 'Y')");
}

double sumPaymentsBefore(const QString& patno, const QString& kind, const QDateTime& before, Connection* connection)
{
    const SqlFragment sql =
        SqlFragment(QStringLiteral("select sum(amt) as mamt from payment where patno = ? and "), {patno}) +
        paymentGroupCondition(kind, before);
    Recordset rs = openRecordset(sql, adOpenStatic, adLockReadOnly, connection);
    return rs.eof() ? 0 : toNumber(rs.value(QStringLiteral("mamt")));
}

QHash<QString, double> sumPaymentsOfEach(const SqlFragment& registrations, const QString& kind, const QDateTime& before,
                                         Connection* connection)
{
    return sumsOfEach(registrations, paymentGroupCondition(kind, before), connection);
}

QHash<QString, double> sumDebitNotesOfEach(const SqlFragment& registrations, const QDateTime& before,
                                           Connection* connection)
{
    return sumPaymentsOfEach(registrations, QStringLiteral("DEBIT"), before, connection);
}

namespace {

// The four groups' sums as select columns paid, credit, refund and debit, from the first column
// on. Each group's sum adds only its own rows (the others add 0.0), so each equals its own read's.
// oneRegistration: the rows of one registration are summed.
SqlFragment paymentGroupSumColumns(bool oneRegistration)
{
    SqlFragment columns;
    const std::pair<const char*, const char*> groups[] = {
        {"PAYMENT", "paid"}, {"CREDIT", "credit"}, {"REFUND", "refund"}, {"DEBIT", "debit"}};
    for (const auto& [group, name] : groups) {
        if (!columns.text.isEmpty())
            columns += QStringLiteral(", ");
        columns += SqlFragment(QStringLiteral("sum(case when ptype in ")) +
                   sqlInList(paymentGroupCodes(QString::fromLatin1(group)), false, false, QString(), true) +
                   QStringLiteral(" then amt else 0.0 end)");
        // The refunds with what other registrations' claims took of the receipts.
        if (qstrcmp(group, "REFUND") == 0)
            columns += QStringLiteral(" + sum(") + claimedElsewhereSql(QStringLiteral("PAYMENT"), oneRegistration) +
                       QStringLiteral(")");
        columns += QStringLiteral(" as ") + QString::fromLatin1(name);
    }
    return columns;
}

// The live rows dated before the moment, after the registrations' own condition.
SqlFragment liveRowsBefore(const QDateTime& before)
{
    return SqlFragment(QStringLiteral(" and bdate < ")) + sqlDate(before) +
           QStringLiteral(" and (cancel is null or cancel <> 'Y')");
}

PaymentGroupSums groupSumsAt(const Recordset& rs, int first)
{
    return PaymentGroupSums{toNumber(rs.value(first)), toNumber(rs.value(first + 1)), toNumber(rs.value(first + 2)),
                            toNumber(rs.value(first + 3))};
}

}  // namespace

QHash<QString, PaymentGroupSums> sumPaymentGroupsOfEach(const SqlFragment& registrations, const QDateTime& before,
                                                        Connection* connection)
{
    const SqlFragment sql = SqlFragment(QStringLiteral("select patno, ")) + paymentGroupSumColumns(false) +
                            QStringLiteral(" from payment where patno in (select patno from BILLS where ") +
                            registrations + QStringLiteral(")") + liveRowsBefore(before) +
                            QStringLiteral(" group by patno");
    QHash<QString, PaymentGroupSums> sums;
    for (Recordset rs = openPackedRecordset(sql, connection); !rs.eof(); rs.moveNext())
        sums.insert(nullToText(rs.value(0)).trimmed().toUpper(), groupSumsAt(rs, 1));
    return sums;
}

PaymentGroupSums sumPaymentGroupsBefore(const QString& patno, const QDateTime& before, Connection* connection)
{
    const SqlFragment sql = SqlFragment(QStringLiteral("select ")) + paymentGroupSumColumns(true) +
                            SqlFragment(QStringLiteral(" from payment where patno = ?"), {patno}) +
                            liveRowsBefore(before);
    const Recordset rs = openRecordset(sql, adOpenStatic, adLockReadOnly, connection);
    return rs.eof() ? PaymentGroupSums{} : groupSumsAt(rs, 0);
}

double settledAtReceipt(const QString& patno, const QString& rectno, Connection* connection)
{
    Recordset receipt = openRecordset(
        SqlFragment(QStringLiteral("select bdate from PAYMENT where rectno = ? order by bdate"), {rectno.trimmed()}),
        adOpenStatic, adLockReadOnly, connection);
    if (receipt.eof())
        return 0;
    // Strictly before the minute after the receipt's: the receipt itself and what came before it.
    const QDateTime made = toDateValue(receipt.value(0));
    const QDateTime after = localDateTime(made.date(), QTime(made.time().hour(), made.time().minute())).addSecs(60);
    const QString key = patno.trimmed();
    return sumPaymentsBefore(key, QStringLiteral("PAYMENT"), after, connection) +
           sumPaymentsBefore(key, QStringLiteral("CREDIT"), after, connection) -
           sumPaymentsBefore(key, QStringLiteral("REFUND"), after, connection);
}

double patientBalance(const QString& patno, QDateTime& roomAsOf, QString& billKind, double billAmt,
                      const QDateTime& paidBefore)
{
    const double paid = sumPaymentsBefore(patno, QStringLiteral("PAYMENT"), paidBefore);
    const PaymentGroupSums sums = sumPaymentGroupsBefore(patno, openUpperBound());
    double amount = billAmt;
    if (billAmt == kComputeBillAmount) {
        double gross = 0;
        double concession = 0;
        amount = billAmount(patno, roomAsOf, billKind, gross, concession);
    }
    return balanceAfter(amount, paid, sums.credit, sums.refund, sums.debit);
}

double balanceAfter(double billAmt, double paid, double credited, double refunded, double debited)
{
    return billAmt - (paid + credited - refunded) + debited;
}

}  // namespace vitalora
