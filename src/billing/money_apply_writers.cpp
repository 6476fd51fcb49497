// The writers beside the apply step's checked change: a bill's totals and paid amount worked out
// again from its live lines and payments (the recounts the step makes after a change, and the
// door's callers of them), label columns of bill lines rewritten, registrations removed whole and a
// money table emptied (money_apply.h says why these need no row checks).

#include "billing/bill_totals.h"
#include "billing/money_apply.h"

#include "billing/bill_amount.h"
#include "billing/payment_kinds.h"
#include "billing/payment_sums.h"
#include "data/amount.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"

#include <QHash>

namespace vitalora {

namespace {

// The live lines of a registration (a cancelled line, status "C", counts nowhere).
const QString kLiveLines = QStringLiteral("(status is null or status <> 'C')");

// The totals of a registration's lines, line by line in the order they are read.
struct LineTotals {
    double gross = 0;
    double concession = 0;
    double net = 0;

    void add(double amount, double concessionPercent)
    {
        const double lineConcession = amount * concessionPercent / 100;
        gross += amount;
        concession += lineConcession;
        net += amount - lineConcession;
    }
};

bool roundsToWholeUnits()
{
    return getTuning(QStringLiteral("syrndoff")).trimmed().toUpper() == u"Y";
}

// The lines' concession as money: an OPD bill's as its save rounds it (syrndcons), so that the
// stored total is the amount the bill was made out for; an IPD bill's in paise, as its window
// holds it.
LineTotals billLineTotals(LineTotals lines, const QString& typ)
{
    lines.concession =
        typ.trimmed().toUpper() == u"I" ? roundHalfEven(lines.concession, 2) : roundedOpdConcession(lines.concession);
    lines.net = lines.gross - lines.concession;
    return lines;
}

// BILLS.amt: the net of the lines less the bill's own concession, rounded.
double netBillAmount(const LineTotals& lines, double consa, bool wholeUnits)
{
    return roundHalfEven(lines.net - consa, wholeUnits ? 0 : 2);
}

} // namespace

namespace {

// The live payments of a registration as BILLS.paid counts them, each kind compared in turn (a
// list after IN would be made into a table at every run). The same for every registration of the
// database's kind.
const SqlFragment& livePaymentsCondition()
{
    static QString kindOfPayments;
    static SqlFragment payments;
    if (payments.isBlank() || kindOfPayments != app().databaseType) {
        payments = liveRowsOfGroupBefore(QStringLiteral("PAYMENT"), openUpperBound());
        kindOfPayments = app().databaseType;
    }
    return payments;
}

// The bill's totals from its live lines, and with paid its live payments (as updateBillPaid sums
// them): the lines and payments summed by the engine as it reads them, one after the other in the
// order it finds them (a NULL adds nothing), with the bill's kind and own concession, in one
// statement read through the connection's kept statement (a few plain columns); then one write,
// each sum written as an amount, in paise by the shared rounding.
void writeTotalsOf(const QString& key, bool paid, Connection* connection)
{
    Connection& c = connection ? *connection : dbConnection();
    SqlFragment select(QStringLiteral("select b.typ, b.consa, l.gross, l.concession"));
    if (paid)
        select = select + SqlFragment(QStringLiteral(", (select sum(amt) from PAYMENT where patno = ? and "), {key}) +
                 livePaymentsCondition() + QStringLiteral(")");
    KeptRows stored = c.runKept(
        select + SqlFragment(QStringLiteral(" from BILLS b, (select sum(amt) as gross, sum(amt * consp / 100) as "
                                            "concession from BILLTR where patno = ? and ") +
                                 kLiveLines + QStringLiteral(") l where b.patno = ?"),
                             {key, key}));
    if (!stored.next())
        return; // no bill to write
    LineTotals totals;
    totals.gross = toNumber(stored.value(2));
    totals.concession = toNumber(stored.value(3));
    const double consa = toNumber(stored.value(1));
    const QString typ = nullToText(stored.value(0));
    const double paidAmount = paid ? toNumber(stored.value(4)) : 0;
    stored.finish();
    totals = billLineTotals(totals, typ);

    RecordBuffer bill;
    addUpdateField(bill, QStringLiteral("totalamt"), Amount::rounded(totals.gross));
    addUpdateField(bill, QStringLiteral("dptcons"), Amount::rounded(totals.concession));
    addUpdateField(bill, QStringLiteral("amt"), Amount::rounded(netBillAmount(totals, consa, roundsToWholeUnits())));
    if (paid)
        addUpdateField(bill, QStringLiteral("paid"), Amount::rounded(paidAmount));
    updatedatatable(QStringLiteral("BILLS"), QStringLiteral("U"), bill, SqlFragment(QStringLiteral("patno = ?"), {key}),
                    &c);
}

} // namespace

void writeBillTotals(const QString& patno, Connection* connection)
{
    writeTotalsOf(patno.trimmed(), false, connection);
}

void updateBillTotals(const QString& patno, Connection* connection)
{
    writeBillTotals(patno, connection);
    updateBillPaid(patno, connection);
}

void updateBillTotalsAndPaid(const QString& patno, Connection* connection)
{
    writeTotalsOf(patno.trimmed(), true, connection);
}

void updateBillTotalsOf(const SqlFragment& registrations, Connection* connection)
{
    // Three reads for all of them, then one write per hundred registrations.
    const SqlFragment chosen =
        SqlFragment(QStringLiteral("patno in (select patno from BILLS where ")) + registrations + QStringLiteral(")");
    QHash<QString, LineTotals> totals;
    for (Recordset lines = openRecordset(SqlFragment(QStringLiteral("select patno, amt, consp from BILLTR where ") +
                                                     kLiveLines + QStringLiteral(" and ")) +
                                             chosen,
                                         adOpenStatic, adLockReadOnly, connection);
         !lines.eof(); lines.moveNext())
        totals[nullToText(lines.value(0)).trimmed().toUpper()].add(toNumber(lines.value(1)), toNumber(lines.value(2)));
    const QHash<QString, double> paid =
        sumPaymentsOfEach(registrations, QStringLiteral("PAYMENT"), openUpperBound(), connection);
    const bool wholeUnits = roundsToWholeUnits();
    QVariantList rows; // patno, totalamt, dptcons, amt, paid of each registration
    for (Recordset bills =
             openRecordset(SqlFragment(QStringLiteral("select patno, consa, typ from BILLS where ")) + registrations,
                           adOpenStatic, adLockReadOnly, connection);
         !bills.eof(); bills.moveNext()) {
        const QString patno = nullToText(bills.value(0)).trimmed();
        const LineTotals lines = billLineTotals(totals.value(patno.toUpper()), nullToText(bills.value(2)));
        rows << patno << Amount::rounded(lines.gross) << Amount::rounded(lines.concession)
             << Amount::rounded(netBillAmount(lines, toNumber(bills.value(1)), wholeUnits))
             << Amount::rounded(paid.value(patno.toUpper()));
    }
    // One statement per batch of registrations: the values joined by registration number.
    constexpr int kColumns = 5;
    constexpr int kBatch = 100;
    for (qsizetype first = 0; first < rows.size(); first += kColumns * kBatch) {
        const QVariantList batch = rows.mid(first, kColumns * kBatch);
        QStringList tuples;
        for (qsizetype i = 0; i < batch.size(); i += kColumns)
            tuples.append(QStringLiteral("(?, ?, ?, ?, ?)"));
        executeQuery(SqlFragment(QStringLiteral("update BILLS set totalamt = cast(v.column2 as float), "
                                                "dptcons = cast(v.column3 as float), amt = cast(v.column4 as float), "
                                                "paid = cast(v.column5 as float) from (values %1) as v "
                                                "where BILLS.patno = v.column1")
                                     .arg(tuples.join(QStringLiteral(", "))),
                                 batch),
                     connection, true);
    }
}

void updateBillPaid(const QString& patno, Connection* connection)
{
    Connection& c = connection ? *connection : dbConnection();
    const QString key = patno.trimmed();
    // The bill row was held before the change's first write (the apply step's hold): a payment
    // another workstation is saving on the registration is then either counted here or sums after
    // this save, never lost between.
    executeKept(SqlFragment(QStringLiteral("update BILLS set paid = coalesce((select sum(amt) from PAYMENT where "
                                           "patno = ? and "),
                            {key}) +
                    livePaymentsCondition() + SqlFragment(QStringLiteral("), 0) where patno = ?"), {key}),
                &c);
}

QStringList holdBillRows(const QStringList& patnos, const QStringList& receipts, Connection& c)
{
    const QString hold = c.dialect().lockRowsClause();
    if (hold.isEmpty() || (patnos.isEmpty() && receipts.isEmpty()))
        return {};
    SqlFragment which = sqlInList(patnos, true, true, QStringLiteral("patno"));
    if (!receipts.isEmpty())
        which = SqlFragment(QStringLiteral("(")) + which +
                QStringLiteral(" or patno in (select r.patno from PAYMENT r where") +
                sqlInList(receipts, false, true, QStringLiteral("r.rectno")) + QStringLiteral("))");
    QStringList held;
    KeptRows rows = c.runKept(SqlFragment(QStringLiteral("select patno from BILLS where ")) + which +
                              QStringLiteral(" order by patno") + hold);
    while (rows.next())
        held.append(nullToText(rows.value(0)).trimmed());
    rows.finish();
    return held;
}

// ---- The writers beside the step ----

void applyLineLabels(const LineLabels& labels, Connection& c)
{
    // Only the labels BILLTR declares are rewritten so; the lines are picked by a label or their kind.
    const MoneyDeclaration& lines = *moneyDeclaration(QStringLiteral("BILLTR"));
    const QString column = labels.column.trimmed().toUpper();
    const QString match = labels.matchColumn.trimmed().toUpper();
    if (!lines.has(column, MoneyRole::Label) ||
        (!match.isEmpty() && !lines.has(match, MoneyRole::Label) && !lines.has(match, MoneyRole::Kind)))
        throw Error(err::InvalidProcedureCall,
                    QStringLiteral("BILLTR.") + labels.column.trimmed() +
                        QStringLiteral(" holds money or a date: it is not rewritten as a label"),
                    QStringLiteral("MoneyDoor::relabelLines"));
    SqlFragment set(QStringLiteral("update BILLTR set ") + column + QStringLiteral(" = "));
    switch (labels.from) {
    case LineLabels::From::Value:
        set = set + SqlFragment::value(labels.value);
        break;
    case LineLabels::From::ItemCode:
        set = set + QStringLiteral("icode");
        break;
    case LineLabels::From::ServiceName:
        set = set + QStringLiteral("coalesce((select name from service where service.code = BILLTR.icode), '')");
        break;
    }
    QList<SqlFragment> where;
    if (!match.isEmpty())
        where.append(SqlFragment(match + QStringLiteral(" = ?"), {labels.matchValue}));
    if (!labels.patno.isEmpty())
        where.append(SqlFragment(QStringLiteral("patno = ?"), {labels.patno.trimmed()}));
    if (!labels.icode.isEmpty())
        where.append(SqlFragment(QStringLiteral("icode = ?"), {labels.icode.trimmed()}));
    if (!labels.kinds.isEmpty())
        where.append(sqlInList(labels.kinds, false, true, QStringLiteral("tc")));
    if (!labels.serviceGroup.isEmpty())
        where.append(SqlFragment(QStringLiteral("icode in (select code from service where grp = ?)"),
                                 {labels.serviceGroup.trimmed()}));
    if (!labels.serviceType.isEmpty())
        where.append(SqlFragment(QStringLiteral("icode in (select code from service where type = ?)"),
                                 {labels.serviceType.trimmed()}));
    if (labels.registrations == LineLabels::Registrations::Ipd)
        where.append(SqlFragment(QStringLiteral("patno in (select patno from bills where typ = 'I')")));
    else if (labels.registrations == LineLabels::Registrations::Opd)
        where.append(SqlFragment(QStringLiteral("patno in (select patno from bills where typ in ('G', 'O'))")));
    if (labels.onlyBlank)
        where.append(SqlFragment(QStringLiteral("(%1 is null or trim(%1) = '')").arg(column)));
    for (qsizetype i = 0; i < where.size(); ++i)
        set = set + (i == 0 ? QStringLiteral(" where ") : QStringLiteral(" and ")) + where[i];
    // A refused statement shows the database's message, as the renames that call this always have.
    executeQuery(set, &c);
}

int removeRegistrationsWhole(const QStringList& patnos, Connection& c)
{
    // Whole registrations, all of whose rows lie before the cut-off that chose them: no day is
    // judged and no bound read, as nothing of them stays. Lines, payments and the registrations
    // stand or fall together.
    int removed = 0;
    constexpr qsizetype kBatch = 500;
    for (qsizetype first = 0; first < patnos.size(); first += kBatch) {
        const SqlFragment chosen = sqlInList(patnos.mid(first, kBatch), true, true, QStringLiteral("patno"));
        for (const QString& table : {QStringLiteral("BILLTR"), QStringLiteral("CONSDETL"), QStringLiteral("PAYMENT")})
            executeQuery(SqlFragment(QStringLiteral("delete from ") + table + QStringLiteral(" where ")) + chosen, &c);
        removed += int(countRows(QStringLiteral("*"), QStringLiteral("BILLS"), chosen, &c));
        executeQuery(SqlFragment(QStringLiteral("delete from BILLS where ")) + chosen, &c);
    }
    return removed;
}

double emptyMoneyTable(const QString& table, Connection& c)
{
    const QString name = table.trimmed().toUpper();
    if (!isMoneyTable(name))
        throw Error(err::InvalidProcedureCall, table.trimmed() + QStringLiteral(" is not a table of money"),
                    QStringLiteral("MoneyDoor"));
    const double stored = countRows(QStringLiteral("*"), name, {}, &c);
    if (stored > 0)
        executeQuery(SqlFragment(QStringLiteral("delete from ") + name), &c);
    return stored;
}

} // namespace vitalora
