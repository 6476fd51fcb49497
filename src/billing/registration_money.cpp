#include "billing/registration_money.h"

#include "billing/bill_amount.h"
#include "billing/payment_kinds.h"
#include "billing/payment_sums.h"
#include "billing/room_days.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"

#include <QHash>
#include <QList>

namespace vitalora {

QDateTime balancePaymentBound()
{
    return QDateTime(QDate(2099, 12, 31), QTime(0, 0));
}

namespace {

QString registrationKey(const QVariant& patno)
{
    return nullToText(patno).trimmed().toUpper();
}

QString registrationKey(const QString& patno)
{
    return patno.trimmed().toUpper();
}

// The most registrations a read names one by one; a longer selection is named by its condition.
constexpr qsizetype kNamedRegistrations = 1000;

SqlFragment registrationsIn(const SqlFragment& registrations)
{
    return SqlFragment(QStringLiteral(" patno in (select patno from BILLS where ")) + registrations +
           QStringLiteral(")");
}

// The sum of amt over the rows of the kinds dated before the moment, as a column of a grouped read.
// extended: the kind's extended list (the debit notes DB DK).
SqlFragment sumOfKinds(int kind, const QDateTime& before, const char* name, bool extended = false)
{
    return SqlFragment(QStringLiteral("sum(case when bdate < ")) + sqlDate(before) + QStringLiteral(" and ptype in ") +
           sqlInList(paymentKindCodes(kind, 0, extended), false, false, QString(), true) +
           QStringLiteral(" then amt else 0.0 end) as ") + QString::fromLatin1(name);
}

}  // namespace

struct SelectionMoney::Data {
    struct Bill {
        StoredBill stored;
        ProvisionalSums sums;
        QList<ProvisionalLine> openStays;
        QList<RoomLine> roomLines;   // kept for a registration with an open stay
    };
    struct Payments {
        double paidForBalance = 0;
        double paid = 0;
        double credit = 0;
        double refund = 0;
        double debit = 0;
    };

    QHash<QString, Bill> bills;
    QHash<QString, Payments> payments;
    bool provisional = false;
    bool roundOff = false;
    CheckoutRules rules;

    // The registrations valued afresh (a discharged admission is valued as stored), as stored.
    QVariantList valued;

    void addBill(const Recordset& rs);
    void readRules();
    // The line sums of one registration (columns net, gross, lineconc, openstays from the first
    // given); one with an open stay goes into withOpenStay.
    void addLineSums(const Recordset& rs, int first, QVariantList& withOpenStay);
    void addPayments(const Recordset& rs, int first);
    void readBills(const SqlFragment& registrations, Connection* connection);
    void readLines(const SqlFragment& registrations, Connection* connection);
    void readStays(const QVariantList& withOpenStay, Connection* connection);
    void readPayments(const SqlFragment& registrations, const QDateTime& paidBefore, Connection* connection);
    void readRest(const SqlFragment& registrations, const QDateTime& paidBefore, Connection* connection);
};

namespace {

// A live line that is an open room stay, as ProvisionalLine::isOpenStay tells it.
QString openStayCondition()
{
    return QStringLiteral("(trim(coalesce(power, '')) <> '' and upper(coalesce(adate, '')) = 'N' and ") +
           QString::fromLatin1(kLiveLine) + QStringLiteral(")");
}

// The live lines as stored, summed by registration (key: the registration's column, source: the
// lines' table and condition up to an "and" or a "where"): an open stay's stored charge is left out
// of the net and the gross, its concession counts (ProvisionalSums::add). Columns patno, net,
// gross, lineconc, openstays.
SqlFragment lineSumsSelect(const QString& key, const SqlFragment& source)
{
    const QString openStay = openStayCondition();
    return SqlFragment(QStringLiteral("select ") + key + QStringLiteral(" as patno, sum(case when ") + openStay +
                       QStringLiteral(" then 0.0 else coalesce(amt, 0.0) - coalesce(consp, 0.0) * coalesce(amt, 0.0) / 100.0 end) "
                                      "as net, sum(case when ") +
                       openStay +
                       QStringLiteral(" then 0.0 else coalesce(amt, 0.0) end) as gross, "
                                      "sum(coalesce(consp, 0.0) * coalesce(amt, 0.0) / 100.0) as lineconc, max(case when ") +
                       openStay + QStringLiteral(" then 1 else 0 end) as openstays from ")) +
           source + (QLatin1Char(' ') + QString::fromLatin1(kLiveLine)) + QStringLiteral(" group by ") + key;
}

// The registrations of the selection that are valued afresh (all but the discharged admissions),
// a condition on BILLS.
SqlFragment valuedAfresh(const SqlFragment& registrations)
{
    return SqlFragment(QStringLiteral(" (")) + registrations +
           QStringLiteral(") and not (coalesce(upper(trim(typ)), '') = 'I' and coalesce(upper(trim(discharge)), '') = 'Y')");
}

// The live payments, credit notes, refunds and debit notes summed by registration (key and
// source as for lineSumsSelect). Columns patno, balpaid, paid, credit, refund, debit.
SqlFragment paymentSumsSelect(const QString& key, const SqlFragment& source, const QDateTime& paidBefore)
{
    const QDateTime open = openUpperBound();
    return SqlFragment(QStringLiteral("select ") + key + QStringLiteral(" as patno, ")) +
           sumOfKinds(payment_kind::Payments, paidBefore, "balpaid") + QStringLiteral(", ") +
           sumOfKinds(payment_kind::Payments, open, "paid") + QStringLiteral(", ") +
           sumOfKinds(payment_kind::Credits, open, "credit") + QStringLiteral(", ") +
           sumOfKinds(payment_kind::Refunds, open, "refund") + QStringLiteral(", ") +
           sumOfKinds(payment_kind::Debits, open, "debit", true) + QStringLiteral(" from ") + source +
           QStringLiteral(" (cancel is null or cancel <> 'Y') group by ") + key;
}

// The rows of the table (alias t) of the registrations of BILLS the condition picks, driven from
// those registrations, up to a "where" (both engines seek each registration's rows by its index).
SqlFragment rowsOfSelection(const char* table, const SqlFragment& registrations)
{
    return SqlFragment(QStringLiteral("(select patno from BILLS where")) + registrations + QStringLiteral(") s join ") +
           QString::fromLatin1(table) + QStringLiteral(" t on t.patno = s.patno where");
}

// The columns moneyJoins brings, in the order the reads take them.
constexpr const char* kLineSumColumns[] = {"net", "gross", "lineconc", "openstays"};
constexpr const char* kPaymentSumColumns[] = {"balpaid", "paid", "credit", "refund", "debit"};

QString joinedColumn(const char* table, const char* column)
{
    return QString::fromLatin1(table) + u'_' + QString::fromLatin1(column);
}

}  // namespace

void SelectionMoney::Data::readRules()
{
    roundOff = roundsBillAmounts();
    rules = readCheckoutRules();
}

void SelectionMoney::Data::readRest(const SqlFragment& registrations, const QDateTime& paidBefore,
                                    Connection* connection)
{
    if (provisional) {
        readRules();
        readLines(registrations, connection);
    }
    readPayments(registrations, paidBefore, connection);
}

SelectionMoney::SelectionMoney(const SqlFragment& registrations, bool provisional, const QDateTime& paidBefore,
                               Connection* connection)
{
    auto d = std::make_shared<Data>();
    d->provisional = provisional;
    d->readBills(registrations, connection);
    d->readRest(registrations, paidBefore, connection);
    d_ = std::move(d);
}

SelectionMoney::SelectionMoney(Recordset& bills, const SqlFragment& registrations, bool provisional,
                               const QDateTime& paidBefore, Connection* connection)
{
    auto d = std::make_shared<Data>();
    d->provisional = provisional;
    if (bills.recordCount() > 0) {
        for (bills.moveFirst(); !bills.eof(); bills.moveNext())
            d->addBill(bills);
        bills.moveFirst();
    }
    d->readRest(registrations, paidBefore, connection);
    d_ = std::move(d);
}

void SelectionMoney::Data::addBill(const Recordset& rs)
{
    const QVariant patno = rs.value(QStringLiteral("patno"));
    const StoredBill stored = storedBillOf(rs);
    bills[registrationKey(patno)].stored = stored;
    if (provisional && !(stored.typ.trimmed() == u"I" && stored.discharge.trimmed() == u"Y"))
        valued.append(patno);
}

// The reads go row by row into the figures: a year's selection is every registration of the year.
void SelectionMoney::Data::readBills(const SqlFragment& registrations, Connection* connection)
{
    const SqlFragment sql = SqlFragment(QStringLiteral("select patno, ") + QString::fromLatin1(kStoredBillColumns) +
                                        QStringLiteral(" from BILLS where ")) +
                            registrations;
    forEachRow(sql, [&](const Recordset& rs) { addBill(rs); }, {}, connection);
}

void SelectionMoney::Data::addLineSums(const Recordset& rs, int first, QVariantList& withOpenStay)
{
    const QVariant patno = rs.value(QStringLiteral("patno"));
    const auto bill = bills.find(registrationKey(patno));
    if (bill == bills.end())
        return;
    bill->sums.net += toNumber(rs.value(first));
    bill->sums.gross += toNumber(rs.value(first + 1));
    bill->sums.lineConcession += toNumber(rs.value(first + 2));
    if (toNumber(rs.value(first + 3)) == 1)
        withOpenStay.append(patno);
}

void SelectionMoney::Data::readLines(const SqlFragment& registrations, Connection* connection)
{
    // The registrations valued afresh, by their numbers, or by the selection's condition when they
    // are many (a long list of numbers is planned worse than the condition).
    const SqlFragment valuedOnes =
        valued.size() <= kNamedRegistrations
            ? sqlInList(valued, true, true, QStringLiteral("patno"))
            : SqlFragment(QStringLiteral(" patno in (select patno from BILLS where")) + valuedAfresh(registrations) +
                  QStringLiteral(")");
    QVariantList withOpenStay;   // the registrations with an open stay, as stored
    forEachRow(lineSumsSelect(QStringLiteral("patno"), SqlFragment(QStringLiteral("BILLTR where")) + valuedOnes +
                                                           QStringLiteral(" and")),
               [&](const Recordset& rs) { addLineSums(rs, 1, withOpenStay); }, {}, connection);
    readStays(withOpenStay, connection);
}

void SelectionMoney::Data::readStays(const QVariantList& withOpenStay, Connection* connection)
{
    // The open stays themselves and the room lines (icode = power), the stay context, of the
    // registrations with an open stay, in fromdate order (none when no registration has one). Both
    // kinds have power set, so the lines are sought through the room lines' index.
    const QString openStay = openStayCondition();
    const SqlFragment stays =
        SqlFragment(QStringLiteral("select ") + QString::fromLatin1(kProvisionalLineColumns) +
                    QStringLiteral(", icode, todate, case when icode = power then 1 else 0 end as roomline, case when ") +
                    openStay + QStringLiteral(" then 1 else 0 end as openstay from BILLTR where")) +
        sqlInList(withOpenStay, true, true, QStringLiteral("patno")) +
        QStringLiteral(" and power is not null and (icode = power or ") +
        openStay + QStringLiteral(") order by patno, fromdate");
    forEachRow(stays, [&](const Recordset& rs) {
        const auto bill = bills.find(registrationKey(rs.value(QStringLiteral("patno"))));
        if (bill == bills.end())
            return;
        const ProvisionalLine line = provisionalLineOf(rs);
        if (toNumber(rs.value(QStringLiteral("openstay"))) == 1)
            bill->openStays.append(line);
        if (toNumber(rs.value(QStringLiteral("roomline"))) == 1)
            bill->roomLines.append(RoomLine{nullToText(rs.value(QStringLiteral("icode"))), line.fromDate,
                                            toDateValue(rs.value(QStringLiteral("todate"))), line.rate, line.qty,
                                            line.packcode, line.packStart, line.packEnd});
    }, {}, connection);
    // Only a registration with an open stay needs its room lines later.
    for (Bill& bill : bills)
        if (bill.openStays.isEmpty())
            bill.roomLines.clear();
}

void SelectionMoney::Data::addPayments(const Recordset& rs, int first)
{
    Payments& p = payments[registrationKey(rs.value(QStringLiteral("patno")))];
    p.paidForBalance += toNumber(rs.value(first));
    p.paid += toNumber(rs.value(first + 1));
    p.credit += toNumber(rs.value(first + 2));
    p.refund += toNumber(rs.value(first + 3));
    p.debit += toNumber(rs.value(first + 4));
}

void SelectionMoney::Data::readPayments(const SqlFragment& registrations, const QDateTime& paidBefore, Connection* connection)
{
    const SqlFragment source = SqlFragment(QStringLiteral("PAYMENT where")) + registrationsIn(registrations) +
                               QStringLiteral(" and");
    forEachRow(paymentSumsSelect(QStringLiteral("patno"), source, paidBefore),
               [&](const Recordset& rs) { addPayments(rs, 1); }, {}, connection);
}

QString SelectionMoney::moneyColumns(bool provisional)
{
    QStringList columns;
    if (provisional)
        for (const char* column : kLineSumColumns)
            columns.append(QStringLiteral("ml.") + QString::fromLatin1(column) + QStringLiteral(" as ") +
                           joinedColumn("ml", column));
    for (const char* column : kPaymentSumColumns)
        columns.append(QStringLiteral("mp.") + QString::fromLatin1(column) + QStringLiteral(" as ") +
                       joinedColumn("mp", column));
    return columns.join(QStringLiteral(", "));
}

SqlFragment SelectionMoney::moneyJoins(const QString& billsAlias, const SqlFragment& registrations, bool provisional,
                                       const QDateTime& paidBefore)
{
    const QString patno = billsAlias + QStringLiteral(".patno");
    SqlFragment joins;
    const QString key = QStringLiteral("s.patno");
    if (provisional)
        joins += SqlFragment(QStringLiteral(" left join (")) +
                 lineSumsSelect(key, rowsOfSelection("BILLTR", valuedAfresh(registrations))) +
                 QStringLiteral(") ml on ml.patno = ") + patno;
    joins += SqlFragment(QStringLiteral(" left join (")) +
             paymentSumsSelect(key, rowsOfSelection("PAYMENT", SqlFragment(QStringLiteral(" ")) + registrations), paidBefore) +
             QStringLiteral(") mp on mp.patno = ") + patno;
    return joins;
}

SelectionMoney::SelectionMoney(WithSums, Recordset& rows, bool provisional, Connection* connection)
{
    auto d = std::make_shared<Data>();
    d->provisional = provisional;
    QVariantList withOpenStay;
    if (rows.recordCount() > 0) {
        const int lines = provisional ? rows.fieldIndex(joinedColumn("ml", kLineSumColumns[0])) : -1;
        const int payments = rows.fieldIndex(joinedColumn("mp", kPaymentSumColumns[0]));
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            d->addBill(rows);
            // The lines of a discharged admission, valued as stored, are not summed (Null).
            if (provisional && !rows.value(lines).isNull())
                d->addLineSums(rows, lines, withOpenStay);
            if (!rows.value(payments).isNull())
                d->addPayments(rows, payments);
        }
        rows.moveFirst();
    }
    if (provisional) {
        d->readRules();
        d->readStays(withOpenStay, connection);
    }
    d_ = std::move(d);
}

double SelectionMoney::billAmount(const QString& patno, QDateTime& roomAsOf, QString& billKind, double& gross,
                                  double& concession) const
{
    const auto found = d_->bills.constFind(registrationKey(patno));
    static const Data::Bill none;
    const Data::Bill& bill = found == d_->bills.constEnd() ? none : *found;
    return billAmountOf(bill.stored, billKind, gross, concession, [&](const StoredBill& stored) {
        Q_ASSERT(d_->provisional);
        const StayContext context{stored.admission, bill.roomLines, {}};
        const auto days = [&](const ProvisionalLine& line) { return openStayDays(line, roomAsOf, d_->rules, context); };
        return chargeOpenStays(bill.sums, bill.openStays, stored.consa, days, d_->roundOff);
    });
}

double SelectionMoney::balance(const QString& patno, double billAmt) const
{
    const Data::Payments p = d_->payments.value(registrationKey(patno));
    return balanceAfter(billAmt, p.paidForBalance, p.credit, p.refund, p.debit);
}

RegistrationMoney SelectionMoney::money(const QString& patno, const QDateTime& valuedAt, const QString& kind) const
{
    RegistrationMoney m;
    QDateTime roomAsOf = valuedAt;
    QString billKind = kind;
    m.net = billAmount(patno, roomAsOf, billKind, m.gross, m.concession);
    const Data::Payments p = d_->payments.value(registrationKey(patno));
    m.balance = balanceAfter(m.net, p.paidForBalance, p.credit, p.refund, p.debit);
    m.paid = p.paid;
    m.credit = p.credit;
    m.refund = p.refund;
    m.debit = p.debit;
    return m;
}

}  // namespace vitalora
