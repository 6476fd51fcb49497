#include "billing/registration_money.h"

#include "billing/bill_amount.h"
#include "billing/money_guards.h"
#include "billing/payment_kinds.h"
#include "billing/payment_sums.h"
#include "billing/room_days.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <array>
#include <iterator>
#include <utility>

namespace vitalora {

QDateTime balancePaymentBound()
{
    return moneySumsEnd();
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
// The most registrations whose receipts look their claims up one by one (claimedElsewhereSql).
constexpr qsizetype kFewRegistrations = 20;

SqlFragment registrationsIn(const SqlFragment& registrations)
{
    return SqlFragment(QStringLiteral(" patno in (select patno from BILLS where ")) + registrations +
           QStringLiteral(")");
}

// The sum of amt over the rows of the kinds dated before the moment, as a column of a grouped read.
// extended: the kind's extended list (the debit notes DB DK). claimedElsewhere: a payment row adds
// what other registrations' claims took of it (the refunds of the one balance), for the rows of a
// few registrations (fewRows, claimedElsewhereSql) or of many.
SqlFragment sumOfKinds(int kind, const QDateTime& before, const char* name, bool extended, bool claimedElsewhere,
                       bool fewRows)
{
    // The kind first: a row of another kind is passed over without its date compared. The codes
    // are compared one by one (SQLite looks a list of three or more up in a table of its own, which
    // costs more for these few).
    // No code: one blank code, which no row holds (as sqlInList makes an empty list).
    QStringList codes = paymentKindCodes(kind, 0, extended);
    if (codes.isEmpty())
        codes.append(QStringLiteral(" "));
    SqlFragment kinds(QStringLiteral("sum(case when ("));
    for (qsizetype i = 0; i < codes.size(); ++i)
        kinds += SqlFragment(i > 0 ? " or ptype = " : "ptype = ") + SqlFragment::value(codes[i]);
    // The date as stored against the bound's text: on SQLite the column's numeric affinity would
    // have the bound converted afresh at every row, for the same answer (the bound is never a
    // number), about a tenth of the read.
    return kinds + QStringLiteral(") and ") + dbConnection().dialect().filterOnly(QStringLiteral("bdate")) +
           QStringLiteral(" < ") + sqlDate(before) + QStringLiteral(" then amt else 0.0 end)") +
           (claimedElsewhere ? QStringLiteral(" + sum(") +
                                   claimedElsewhereSql(QStringLiteral("PAYMENT"), fewRows) + QStringLiteral(")")
                             : QString()) +
           QStringLiteral(" as ") + QString::fromLatin1(name);
}

} // namespace

namespace {

// A read of one registration sums its rows without grouping them (the engine then compares no key
// row by row) and without the patno column; a read of more groups by patno.
QString sumsOf(bool oneRegistration)
{
    return oneRegistration ? QStringLiteral("select ") : QStringLiteral("select patno, ");
}

QString groupedBy(bool oneRegistration)
{
    return oneRegistration ? QString() : QStringLiteral(" group by patno");
}

// The five payment sums of the one balance, in the order they are selected and held
// (SelectionMoney::Data::Payments::at): each the amounts of a kind's codes dated before the
// balance's bound or before the open bound.
struct PaymentSumOfKind {
    const char* name;
    int kind;
    bool extended;         // the kind's extended list (the debit notes DB DK)
    bool balanceBound;     // before the balance's bound, else before openUpperBound
    bool claimedElsewhere; // with what other registrations' claims took of the receipts
};
constexpr PaymentSumOfKind kPaymentSums[] = {{"balpaid", payment_kind::Payments, false, true, false},
                                             {"paid", payment_kind::Payments, false, false, false},
                                             {"credit", payment_kind::Credits, false, false, false},
                                             {"refund", payment_kind::Refunds, false, false, true},
                                             {"debit", payment_kind::Debits, true, false, false}};
constexpr int kPaymentSumCount = int(std::size(kPaymentSums));

// The five sums' columns, the same for every read with the same bound and engine and of a few
// registrations or many: made once for them (a window reads them at every registration typed). The
// bound is kept as the wall time the statement writes, so a zone changed inside the process makes
// the columns again.
const SqlFragment& paymentSumColumns(const QDateTime& paidBefore, bool fewRows)
{
    struct Made {
        std::pair<QDate, QTime> bound;
        QString engine;
        SqlFragment columns;
    };
    thread_local Made made[2];
    Made& m = made[fewRows ? 1 : 0];
    const std::pair<QDate, QTime> wallTime{paidBefore.date(), paidBefore.time()};
    if (m.columns.text.isEmpty() || m.bound != wallTime || m.engine != app().databaseType) {
        const QDateTime open = openUpperBound();
        m.columns = SqlFragment();
        for (const PaymentSumOfKind& sum : kPaymentSums) {
            if (!m.columns.text.isEmpty())
                m.columns += QStringLiteral(", ");
            m.columns += sumOfKinds(sum.kind, sum.balanceBound ? paidBefore : open, sum.name, sum.extended,
                                    sum.claimedElsewhere, fewRows);
        }
        m.bound = wallTime;
        m.engine = app().databaseType;
    }
    return m.columns;
}

// The payment sums of the registrations the condition on PAYMENT's patno picks; few: a few named
// registrations.
SqlFragment paymentSumsWhere(const SqlFragment& which, const QDateTime& paidBefore, bool oneRegistration = false,
                             bool few = false)
{
    return SqlFragment(sumsOf(oneRegistration)) + paymentSumColumns(paidBefore, oneRegistration || few) +
           QStringLiteral(" from PAYMENT where") +
           which + QStringLiteral(" and (cancel is null or cancel <> 'Y')") + groupedBy(oneRegistration);
}

// The same of one registration summed by kind code: ptype, balpaid (dated before paidBefore),
// sofar (before openUpperBound) and claimed (what other registrations' claims took of the
// receipts), for the caller to add up by kind (Payments::addCode).
SqlFragment paymentSumsByCodeWhere(const SqlFragment& which, const QDateTime& paidBefore)
{
    return SqlFragment(QStringLiteral("select ptype, sum(case when bdate < ")) + sqlDate(paidBefore) +
           QStringLiteral(" then amt else 0.0 end) as balpaid, sum(case when bdate < ") + sqlDate(openUpperBound()) +
           QStringLiteral(" then amt else 0.0 end) as sofar, sum(") + claimedElsewhereSql(QStringLiteral("PAYMENT"), true) +
           QStringLiteral(") as claimed from PAYMENT where") + which +
           QStringLiteral(" and (cancel is null or cancel <> 'Y') group by ptype");
}

// Whether the code is one of the kind's, compared as the engines compare texts (ASCII letters
// without regard to case).
bool isCodeOf(const QString& code, const QStringList& codes)
{
    const auto folded = [](QChar c) { return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c; };
    for (const QString& kindCode : codes) {
        bool same = code.size() == kindCode.size();
        for (qsizetype i = 0; same && i < code.size(); ++i)
            same = folded(code[i]) == folded(kindCode[i]);
        if (same)
            return true;
    }
    return false;
}

} // namespace

SqlFragment selectionPaymentSums(const SqlFragment& registrations, const QDateTime& paidBefore)
{
    return paymentSumsWhere(registrationsIn(registrations), paidBefore);
}

SqlFragment joinedPaymentSums(const QString& patnoColumn, const SqlFragment& registrations, const QString& alias,
                             const QDateTime& paidBefore)
{
    if (!dbConnection().dialect().sumsEachRowLaterally())
        return SqlFragment(QStringLiteral(" left join (")) + selectionPaymentSums(registrations, paidBefore) +
               QStringLiteral(") ") + alias + QStringLiteral(" on ") + alias + QStringLiteral(".patno = ") +
               patnoColumn;
    // One row of sums whatever the rows summed (Nulls for none), the claims on its receipts
    // looked up as for many rows: the receipts that claims name are found once for the statement.
    return SqlFragment(QStringLiteral(" left join lateral (select ")) + paymentSumColumns(paidBefore, false) +
           QStringLiteral(" from PAYMENT where patno = ") + patnoColumn +
           QStringLiteral(" and (cancel is null or cancel <> 'Y')) ") + alias + QStringLiteral(" on true");
}

namespace {

// A line that is an open room stay, as ProvisionalLine::isOpenStay tells it (not one when power or
// adate is null), among the live lines. The empty room first: most lines have none, and the rest
// of the test is then not evaluated.
QString openStayAmongLive()
{
    return QStringLiteral("(power is not null and trim(power) <> '' and adate is not null and upper(adate) = 'N')");
}

// A live line that is an open room stay.
QString openStayLine()
{
    return QStringLiteral("(") + openStayAmongLive() + QStringLiteral(" and ") + QString::fromLatin1(kLiveLine) +
           QStringLiteral(")");
}

} // namespace

namespace {

SqlFragment lineSumsWhere(const SqlFragment& which, bool oneRegistration)
{
    // Every live line as stored, the open stays' stored charges too: the caller takes those out
    // (ProvisionalSums::leaveOut) or values no registration with one, and each line is tested for
    // an open stay once.
    const QString gross = QStringLiteral("coalesce(sum(amt), 0.0)");
    const QString concession = QStringLiteral("coalesce(sum(consp * amt / 100.0), 0.0)");
    return SqlFragment(sumsOf(oneRegistration) + gross + QStringLiteral(" - ") + concession +
                       QStringLiteral(" as net, ") + gross + QStringLiteral(" as gross, ") + concession +
                       QStringLiteral(" as lineconc, count(case when ") + openStayAmongLive() +
                       QStringLiteral(" then 1 end) as openstays from BILLTR where")) +
           which + QStringLiteral(" and ") + QString::fromLatin1(kLiveLine) + groupedBy(oneRegistration);
}

} // namespace

SqlFragment provisionalLineSums(const SqlFragment& which)
{
    return lineSumsWhere(which, false);
}

struct SelectionMoney::Data {
    struct Bill {
        StoredBill stored;
        ProvisionalSums sums;
        QList<ProvisionalLine> openStays;
        QList<RoomLine> roomLines; // kept for a registration with an open stay
    };
    struct Payments {
        double paidForBalance = 0;
        double paid = 0;
        double credit = 0;
        double refund = 0;
        double debit = 0;
        // The sum of kPaymentSums' place.
        double& at(int sum)
        {
            double* const sums[] = {&paidForBalance, &paid, &credit, &refund, &debit};
            static_assert(std::size(sums) == std::size(kPaymentSums));
            return *sums[sum];
        }
        // The sums of one kind code: those dated before the balance's bound and before the open
        // bound, added to each kind that has the code, as sumOfKinds counts them; what other
        // registrations' claims took of its receipts, to the refunds.
        void addCode(const QString& code, double forBalance, double sofar, double claimed);
    };

    QHash<QString, Bill> bills;
    QHash<QString, Payments> payments;
    bool provisional = false;
    bool roundOff = false;
    CheckoutRules rules;
    mutable QDateTime now; // the server's moment, read at the first open stay valued

    // The registrations valued afresh (a discharged admission is valued as stored), as stored.
    QVariantList valued;
    // Every registration of the selection, as stored.
    QVariantList selected;
    // The bills' kind and discharge marks, held once for every bill that has the same.
    QSet<QString> marks;

    void addBill(const Recordset& rs);
    void readBills(const SqlFragment& registrations, Connection* connection);
    void readLines(const SqlFragment& registrations, Connection* connection);
    // byNumbers: the selection's bills were read, so its registrations are known by number.
    void readPayments(const SqlFragment& registrations, const QDateTime& paidBefore, Connection* connection,
                      bool byNumbers);
    void readRest(const SqlFragment& registrations, const QDateTime& paidBefore, Connection* connection);
};

void SelectionMoney::Data::Payments::addCode(const QString& code, double forBalance, double sofar, double claimed)
{
    refund += claimed;
    static const auto codes = [] {
        std::array<QStringList, kPaymentSumCount> lists;
        for (int i = 0; i < kPaymentSumCount; ++i)
            lists[i] = paymentKindCodes(kPaymentSums[i].kind, 0, kPaymentSums[i].extended);
        return lists;
    }();
    for (int i = 0; i < kPaymentSumCount; ++i)
        if (isCodeOf(code, codes[i]))
            at(i) += kPaymentSums[i].balanceBound ? forBalance : sofar;
}

void SelectionMoney::Data::readRest(const SqlFragment& registrations, const QDateTime& paidBefore,
                                    Connection* connection)
{
    if (provisional) {
        roundOff = roundsBillAmounts();
        rules = readCheckoutRules();
        readLines(registrations, connection);
    }
    readPayments(registrations, paidBefore, connection, true);
    // The lists only chose what to read: a year's selection is every registration of the year.
    valued = {};
    selected = {};
    marks = {};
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

SelectionMoney SelectionMoney::balancesOnly(const SqlFragment& registrations, const QDateTime& paidBefore,
                                            Connection* connection)
{
    auto d = std::make_shared<Data>();
    d->readPayments(registrations, paidBefore, connection, false);
    SelectionMoney money;
    money.d_ = std::move(d);
    return money;
}

void SelectionMoney::Data::addBill(const Recordset& rs)
{
    const QVariant patno = rs.value(QStringLiteral("patno"));
    StoredBill stored = storedBillOf(rs);
    stored.typ = *marks.insert(stored.typ);
    stored.discharge = *marks.insert(stored.discharge);
    bills[registrationKey(patno)].stored = stored;
    selected.append(patno);
    if (provisional && !(stored.typ.trimmed() == u"I" && stored.discharge.trimmed() == u"Y"))
        valued.append(patno);
}

// The reads go row by row into the figures: a year's selection is every registration of the year.
void SelectionMoney::Data::readBills(const SqlFragment& registrations, Connection* connection)
{
    const SqlFragment sql = SqlFragment(QStringLiteral("select patno, ") + QString::fromLatin1(kStoredBillColumns) +
                                        QStringLiteral(" from BILLS where ")) +
                            registrations;
    forEachRow(
        sql, [&](const Recordset& rs) { addBill(rs); }, {}, connection);
}

void SelectionMoney::Data::readLines(const SqlFragment& registrations, Connection* connection)
{
    // The registrations valued afresh, by their numbers, or by the selection's condition when they
    // are many (a long list of numbers is planned worse than the condition).
    const SqlFragment valuedOnes = valued.size() <= kNamedRegistrations
                                       ? sqlInList(valued, true, true, QStringLiteral("patno"))
                                       : SqlFragment(QStringLiteral(" patno in (select patno from BILLS where (")) +
                                             registrations +
                                             QStringLiteral(") and not (coalesce(upper(trim(typ)), '') = 'I' and "
                                                            "coalesce(upper(trim(discharge)), '') = 'Y'))");
    const QString openStay = openStayLine();
    const bool one = valued.size() == 1;
    QVariantList withOpenStay; // the registrations with an open stay, as stored
    forEachRow(
        lineSumsWhere(valuedOnes, one),
        [&](const Recordset& rs) {
            const QVariant patno = one ? valued.first() : rs.value(QStringLiteral("patno"));
            const auto bill = bills.find(registrationKey(patno));
            if (bill == bills.end())
                return;
            bill->sums.net += toNumber(rs.value(QStringLiteral("net")));
            bill->sums.gross += toNumber(rs.value(QStringLiteral("gross")));
            bill->sums.lineConcession += toNumber(rs.value(QStringLiteral("lineconc")));
            if (toNumber(rs.value(QStringLiteral("openstays"))) > 0)
                withOpenStay.append(patno);
        },
        {}, connection);
    // The open stays themselves and the room lines (icode = power), the stay context, of the
    // registrations with an open stay, in fromdate order; not read when none has one. Both kinds
    // have power set, so the lines are sought through the room lines' index.
    if (withOpenStay.isEmpty())
        return;
    const SqlFragment stays =
        SqlFragment(
            QStringLiteral("select ") + QString::fromLatin1(kProvisionalLineColumns) +
            QStringLiteral(", icode, todate, case when icode = power then 1 else 0 end as roomline, case when ") +
            openStay + QStringLiteral(" then 1 else 0 end as openstay from BILLTR where")) +
        sqlInList(withOpenStay, true, true, QStringLiteral("patno")) +
        QStringLiteral(" and power is not null and (icode = power or ") + openStay +
        QStringLiteral(") order by patno, fromdate");
    forEachRow(
        stays,
        [&](const Recordset& rs) {
            const auto bill = bills.find(registrationKey(rs.value(QStringLiteral("patno"))));
            if (bill == bills.end())
                return;
            const ProvisionalLine line = provisionalLineOf(rs);
            if (toNumber(rs.value(QStringLiteral("openstay"))) == 1) {
                bill->openStays.append(line);
                bill->sums.leaveOut(line);
            }
            if (toNumber(rs.value(QStringLiteral("roomline"))) == 1)
                bill->roomLines.append(RoomLine{nullToText(rs.value(QStringLiteral("icode"))), line.fromDate,
                                                toDateValue(rs.value(QStringLiteral("todate"))), line.rate, line.qty,
                                                line.packcode, line.packStart, line.packEnd});
        },
        {}, connection);
    // Only a registration with an open stay needs its room lines later.
    for (Bill& bill : bills)
        if (bill.openStays.isEmpty())
            bill.roomLines.clear();
}

void SelectionMoney::Data::readPayments(const SqlFragment& registrations, const QDateTime& paidBefore,
                                        Connection* connection, bool byNumbers)
{
    // The selection's registrations by their numbers when its bills were read and they are few, or
    // by its condition: the condition has the engine find the bills once more (for a short list
    // PostgreSQL then plans parallel workers, slower to start than the read itself).
    const SqlFragment which = byNumbers && selected.size() <= kNamedRegistrations
                                  ? sqlInList(selected, true, true, QStringLiteral("patno"))
                                  : registrationsIn(registrations);
    const bool one = byNumbers && selected.size() == 1;
    if (one && (connection ? *connection : dbConnection()).dialect().sumsByCodeFaster()) {
        Payments& p = payments[registrationKey(selected.first())];
        forEachRow(
            paymentSumsByCodeWhere(which, paidBefore),
            [&](const Recordset& rs) {
                p.addCode(nullToText(rs.value(0)), toNumber(rs.value(1)), toNumber(rs.value(2)), toNumber(rs.value(3)));
            },
            {}, connection);
        return;
    }
    // The columns in the order selected, after patno when the read groups by it.
    forEachRow(
        paymentSumsWhere(which, paidBefore, one, byNumbers && selected.size() <= kFewRegistrations),
        [&](const Recordset& rs) {
            const int first = one ? 0 : 1;
            Payments& p = payments[registrationKey(one ? selected.first() : rs.value(0))];
            for (int i = 0; i < kPaymentSumCount; ++i)
                p.at(i) += toNumber(rs.value(first + i));
        },
        {}, connection);
}

double SelectionMoney::billAmount(const QString& patno, QDateTime& roomAsOf, QString& billKind, double& gross,
                                  double& concession) const
{
    return billAmountAt(patno, roomAsOf, billKind, gross, concession, false);
}

double SelectionMoney::billAmountAt(const QString& patno, QDateTime& roomAsOf, QString& billKind, double& gross,
                                    double& concession, bool atServerMoment) const
{
    const auto found = d_->bills.constFind(registrationKey(patno));
    static const Data::Bill none;
    const Data::Bill& bill = found == d_->bills.constEnd() ? none : *found;
    return billAmountOf(bill.stored, billKind, gross, concession, [&](const StoredBill& stored) {
        Q_ASSERT(d_->provisional);
        const StayContext context{stored.admission, bill.roomLines, {}};
        // The server's moment is read once for the whole selection.
        if (!bill.openStays.isEmpty() && !d_->now.isValid())
            d_->now = serverDate();
        if (atServerMoment)
            roomAsOf = d_->now;
        const auto days = [&](const ProvisionalLine& line) {
            return openStayDays(line, roomAsOf, d_->rules, context, d_->now);
        };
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
    return moneyAt(patno, valuedAt, kind, false);
}

RegistrationMoney SelectionMoney::moneyNow(const QString& patno, const QString& kind) const
{
    return moneyAt(patno, QDateTime(), kind, true);
}

RegistrationMoney SelectionMoney::moneyAt(const QString& patno, const QDateTime& valuedAt, const QString& kind,
                                          bool atServerMoment) const
{
    RegistrationMoney m;
    QDateTime roomAsOf = valuedAt;
    QString billKind = kind;
    m.net = billAmountAt(patno, roomAsOf, billKind, m.gross, m.concession, atServerMoment);
    const Data::Payments p = d_->payments.value(registrationKey(patno));
    m.balance = balanceAfter(m.net, p.paidForBalance, p.credit, p.refund, p.debit);
    m.paid = p.paid;
    m.credit = p.credit;
    m.refund = p.refund;
    m.debit = p.debit;
    return m;
}

} // namespace vitalora
