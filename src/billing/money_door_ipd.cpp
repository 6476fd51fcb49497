#include "billing/money_door.h"

#include "billing/bill_checks.h"

#include "billing/bill_totals.h"
#include "billing/money_door_checks.h"
#include "billing/money_guards.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"

#include <QSet>

#include <algorithm>
#include <tuple>
#include <vector>

namespace vitalora {

using money_door_checks::checkLineMoney;
using money_door_checks::checkReplacedLines;

namespace ipd_door {

// The bill's amounts an IPD bill's save writes: storable, never negative.
const char* const kIpdBillAmounts[] = {"amt", "totalamt", "consa", "dptcons", "Servicetaxamt", "Taxableamt"};

QVariant valueOf(const RecordBuffer& row, const char* column)
{
    const updateData* field = row.find(QString::fromLatin1(column).toUpper());
    return field ? field->colval : QVariant();
}

void keepEarliest(QDateTime& earliest, const QDateTime& date)
{
    if (!isPlaceholderDate(date) && (!earliest.isValid() || date < earliest))
        earliest = date;
}

// What of a line counts as its money: a stored line whose money is unchanged is kept. A running
// room stay grows with every day it runs: its start and rate are its money. A line's concession
// percentage is the bill's (the department-wise discount spreads it at billing), written whatever
// the line's day as the bill's own concession is.
struct LineMoney {
    QString code;
    qint64 minute = 0; // its entry date, in minutes since the epoch
    qint64 rate = 0;
    qint64 qty = 0; // in thousandths; 0 for a running stay
    qint64 amt = 0; // 0 for a running stay
    bool cancelled = false;
    bool reversal = false;
    QDateTime date;

    auto key() const { return std::tie(code, minute, rate, qty, amt, cancelled, reversal); }
    bool operator<(const LineMoney& o) const { return key() < o.key(); }
    bool operator==(const LineMoney& o) const { return key() == o.key(); }
};

LineMoney lineMoney(const QString& code, const QVariant& power, const QVariant& date, const QVariant& qty,
                    const QVariant& rate, const QVariant& amt, const QVariant& adate, const QVariant& status)
{
    LineMoney m;
    m.code = code.trimmed().toUpper();
    m.date = toMinute(toDateValue(date, QDateTime()));
    m.minute = m.date.isValid() ? m.date.toMSecsSinceEpoch() / 60000 : 0;
    m.rate = amountInPaise(toNumber(rate));
    const bool runningStay = !m.code.isEmpty() && nullToText(power).trimmed().toUpper() == m.code &&
                             nullToText(adate).trimmed().toUpper() == u"N";
    const double quantity = toNumber(qty);
    m.reversal = quantity < 0;
    if (!runningStay) {
        m.qty = qRound64(quantity * 1000);
        m.amt = amountInPaise(toNumber(amt));
    }
    m.cancelled = nullToText(status).trimmed().toUpper() == u"C";
    return m;
}

} // namespace ipd_door

void MoneyDoor::writeIpdBill(const QString& patno, RecordBuffer& bill, bool isNew, QList<RecordBuffer>& lines,
                             Connection* connection)
{
    using namespace ipd_door;
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString p = patno.trimmed();
    for (const char* column : kIpdBillAmounts)
        if (updateData* field = bill.find(QString::fromLatin1(column).toUpper()))
            field->colval = checkedAmount(toNumber(field->colval), QStringLiteral("The bill's amount"));

    // The discharge: its date within the bound and its day open; a stored discharge the save
    // changes keeps its own day open too.
    const bool discharged = nullToText(valueOf(bill, "discharge")).trimmed().toUpper() == u"Y";
    const QDateTime dischargeDate = toMinute(toDateValue(valueOf(bill, "disdate"), QDateTime()));
    QDateTime earliest;
    if (discharged) {
        if (const QString refusal = entryDateRefusal(dischargeDate, QStringLiteral("The discharge date"));
            !refusal.isEmpty())
            throw SaveRefused(refusal);
    }
    if (!isNew) {
        Recordset stored =
            openRecordset(SqlFragment(QStringLiteral("select discharge, disdate from BILLS where patno = ?"), {p}),
                          adOpenStatic, adLockReadOnly, &c);
        if (!stored.eof()) {
            const bool wasDischarged = nullToText(stored.value(0)).trimmed().toUpper() == u"Y";
            const QDateTime wasDate = toMinute(toDateValue(stored.value(1), QDateTime()));
            if (wasDischarged != discharged || (discharged && wasDate != dischargeDate)) {
                if (wasDischarged)
                    keepEarliest(earliest, wasDate);
                if (discharged)
                    keepEarliest(earliest, dischargeDate);
            }
        }
    } else if (discharged) {
        keepEarliest(earliest, dischargeDate);
    }

    // The stored lines, read once, against the new ones: what is added, removed or changed, both
    // sorted by their money and walked together. With no day close in force only a refund's
    // reversal or a cancelled line among the stored ones needs them matched: one count says
    // whether there is one.
    bool matchStored = isYes(getTuning(QStringLiteral("sydayclose")));
    if (!matchStored) {
        Recordset marks = openRecordset(
            SqlFragment(QStringLiteral("select count(*) from BILLTR where patno = ? and (qty < 0 or status = 'C')"),
                        {p}),
            adOpenStatic, adLockReadOnly, &c);
        matchStored = !marks.eof() && toNumber(marks.value(0)) > 0;
    }
    std::vector<LineMoney> stored;
    if (matchStored)
        for (Recordset rs = openRecordset(
                 SqlFragment(QStringLiteral("select icode, power, bdate, qty, rate, amt, adate, status from BILLTR "
                                            "where patno = ?"),
                             {p}),
                 adOpenStatic, adLockReadOnly, &c);
             !rs.eof(); rs.moveNext())
            stored.push_back(lineMoney(nullToText(rs.value(0)), rs.value(1), rs.value(2), rs.value(3), rs.value(4),
                                       rs.value(5), rs.value(6), rs.value(7)));
    static const QString kPatno = QStringLiteral("PATNO"), kIcode = QStringLiteral("ICODE"),
                         kPower = QStringLiteral("POWER"), kBdate = QStringLiteral("BDATE"),
                         kQty = QStringLiteral("QTY"), kRate = QStringLiteral("RATE"), kAmt = QStringLiteral("AMT"),
                         kAdate = QStringLiteral("ADATE"), kStatus = QStringLiteral("STATUS");
    const auto field = [](const RecordBuffer& row, const QString& column) {
        const updateData* f = row.find(column);
        return f ? f->colval : QVariant();
    };
    std::vector<LineMoney> fresh;
    fresh.reserve(size_t(lines.size()));
    for (RecordBuffer& line : lines) {
        if (nullToText(field(line, kPatno)).trimmed().compare(p, Qt::CaseInsensitive) != 0)
            throw Error(err::InvalidProcedureCall, QStringLiteral("A line of another registration was given with ") + p,
                        QStringLiteral("MoneyDoor::writeIpdBill"));
        checkLineMoney(line);
        if (!matchStored) {
            // Nothing stored to match: every line is the save's own, its date within the bound.
            if (const QDateTime date = toDateValue(field(line, kBdate), QDateTime()); !isPlaceholderDate(date))
                if (const QString refusal = entryDateRefusal(date, QStringLiteral("The date of the line ") +
                                                                       nullToText(field(line, kIcode)).trimmed());
                    !refusal.isEmpty())
                    throw SaveRefused(refusal);
            continue;
        }
        fresh.push_back(lineMoney(nullToText(field(line, kIcode)), field(line, kPower), field(line, kBdate),
                                  field(line, kQty), field(line, kRate), field(line, kAmt), field(line, kAdate),
                                  field(line, kStatus)));
    }
    std::sort(stored.begin(), stored.end());
    std::sort(fresh.begin(), fresh.end());
    bool removesReversal = false;
    bool removesCancelled = false;
    const auto removed = [&](const LineMoney& m) {
        removesReversal = removesReversal || m.reversal;
        removesCancelled = removesCancelled || m.cancelled;
        keepEarliest(earliest, m.date);
    };
    const auto added = [&](const LineMoney& m) {
        // A new or changed line: its own date within the bound, its day open.
        if (!isPlaceholderDate(m.date))
            if (const QString refusal = entryDateRefusal(m.date, QStringLiteral("The date of the line ") + m.code);
                !refusal.isEmpty())
                throw SaveRefused(refusal);
        keepEarliest(earliest, m.date);
    };
    auto s = stored.cbegin();
    auto f = fresh.cbegin();
    while (s != stored.cend() || f != fresh.cend()) {
        if (f == fresh.cend() || (s != stored.cend() && *s < *f)) {
            removed(*s++);
        } else if (s == stored.cend() || *f < *s) {
            added(*f++);
        } else {
            ++s;
            ++f;
        }
    }
    if (removesReversal)
        throw SaveRefused(QStringLiteral("These lines were given back by a refund: cancel that refund before they "
                                         "are saved again"));
    if (removesCancelled)
        throw SaveRefused(QStringLiteral("A visit of these lines was cancelled: they cannot be saved again"));
    if (earliest.isValid())
        checkStoredDate(earliest, c);

    if (isNew)
        updatedatatable(QStringLiteral("BILLS"), QStringLiteral("I"), bill, {}, &c);
    else
        updatedatatable(QStringLiteral("BILLS"), QStringLiteral("U"), bill,
                        SqlFragment(QStringLiteral("patno = ?"), {p}), &c);
    executeQuery(SqlFragment(QStringLiteral("delete from BILLTR where patno = ?"), {p}), &c);
    if (!lines.isEmpty())
        insertRecords(QStringLiteral("BILLTR"), lines, &c);
    updateBillPaid(p, &c);
    op.touch(p);
    op.finish();
}

void MoneyDoor::writeDepartmentLines(QList<RecordBuffer>& lines, const QDateTime& day, Connection* connection)
{
    using namespace ipd_door;
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    if (lines.isEmpty()) {
        op.finish();
        return;
    }
    checkEntryDate(day, c, QStringLiteral("The bill date"));
    // The registrations written, in the order of their first line; a save's lines come
    // registration by registration, so the last one settles most of them without a search.
    static const QString kBdate = QStringLiteral("BDATE"), kPatno = QStringLiteral("PATNO");
    QStringList written;
    QSet<QString> writtenKeys;
    for (RecordBuffer& line : lines) {
        const updateData* bdate = line.find(kBdate);
        if (toDateValue(bdate ? bdate->colval : QVariant(), QDateTime()).date() != day.date())
            throw Error(err::InvalidProcedureCall, QStringLiteral("A line of another day was given"),
                        QStringLiteral("MoneyDoor::writeDepartmentLines"));
        checkLineMoney(line);
        const updateData* patno = line.find(kPatno);
        const QString p = nullToText(patno ? patno->colval : QVariant()).trimmed();
        if (!written.isEmpty() && written.constLast().compare(p, Qt::CaseInsensitive) == 0)
            continue;
        if (const QString key = p.toCaseFolded(); !writtenKeys.contains(key)) {
            writtenKeys.insert(key);
            written.append(p);
        }
    }
    insertRecords(QStringLiteral("BILLTR"), lines, &c);
    updateBillTotalsOf(sqlInList(written, false, true, QStringLiteral("patno")), &c);
    if (const QString refusal = boundsRefusalOfEach(written); !refusal.isEmpty())
        throw SaveRefused(refusal);
    op.finish();
}

void MoneyDoor::rewriteDepartmentDay(const QDateTime& day, const QStringList& departments,
                                     const QVariantList& movedLines, QList<DepartmentDayLines>& registrations,
                                     Connection* connection)
{
    const SqlFragment services = departmentCondition(QStringLiteral("grp"), departments);
    using namespace ipd_door;
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QDateTime from = day.date().startOfDay();
    const QDateTime to = day.date().addDays(1).startOfDay();
    QStringList touched;
    for (const DepartmentDayLines& r : std::as_const(registrations))
        if (!touched.contains(r.patno.trimmed(), Qt::CaseInsensitive))
            touched.append(r.patno.trimmed());
    if (touched.isEmpty() && movedLines.isEmpty()) {
        op.finish();
        return;
    }
    checkEntryDate(from, c, QStringLiteral("The bill date"));
    const QString key = QString::fromLatin1(kSurrogateKey);
    const SqlFragment moved =
        SqlFragment(key + QStringLiteral(" in ")) + sqlInList(movedLines, false, false, QString(), true);
    if (!movedLines.isEmpty()) {
        checkReplacedLines(moved, c);
        for (Recordset rs =
                 openRecordset(SqlFragment(QStringLiteral("select distinct patno from BILLTR where ")) + moved,
                               adOpenStatic, adLockReadOnly, &c);
             !rs.eof(); rs.moveNext())
            if (const QString p = nullToText(rs.value(0)).trimmed(); !touched.contains(p, Qt::CaseInsensitive))
                touched.append(p);
    }
    // The day's lines of the registrations in the departments, in one condition for all of them.
    QStringList replacedOf;
    for (const DepartmentDayLines& r : std::as_const(registrations))
        replacedOf.append(r.patno.trimmed());
    const auto dayLines = [&](const SqlFragment& whose) {
        return whose +
               SqlFragment(QStringLiteral(" and bdate >= ? and bdate < ? and icode in (select code from SERVICE "
                                          "where"),
                           {from, to}) +
               services + QStringLiteral(")");
    };
    if (!replacedOf.isEmpty())
        checkReplacedLines(dayLines(sqlInList(replacedOf, false, true, QStringLiteral("patno"))), c);
    for (DepartmentDayLines& r : registrations)
        for (RecordBuffer& line : r.lines) {
            if (nullToText(valueOf(line, "patno")).trimmed().compare(r.patno.trimmed(), Qt::CaseInsensitive) != 0)
                throw Error(err::InvalidProcedureCall,
                            QStringLiteral("A line of another registration was given with ") + r.patno.trimmed(),
                            QStringLiteral("MoneyDoor::rewriteDepartmentDay"));
            // A line kept from another day keeps its own date: its bound and day are checked as well.
            if (const QDateTime date = toDateValue(valueOf(line, "bdate"), QDateTime());
                !isPlaceholderDate(date) && (date < from || date >= to))
                checkEntryDate(date, c, QStringLiteral("The date of the line"));
            checkLineMoney(line);
        }

    if (!movedLines.isEmpty())
        executeQuery(SqlFragment(QStringLiteral("delete from BILLTR where ")) + moved, &c);
    for (DepartmentDayLines& r : registrations) {
        executeQuery(SqlFragment(QStringLiteral("delete from BILLTR where ")) +
                         dayLines(SqlFragment(QStringLiteral("patno = ?"), {r.patno.trimmed()})),
                     &c);
        if (!r.lines.isEmpty())
            insertRecords(QStringLiteral("BILLTR"), r.lines, &c);
    }
    if (!touched.isEmpty()) {
        updateBillTotalsOf(sqlInList(touched, false, true, QStringLiteral("patno")), &c);
        if (const QString refusal = boundsRefusalOfEach(touched); !refusal.isEmpty())
            throw SaveRefused(refusal);
    }
    op.finish();
}

void MoneyDoor::replaceSurgeryLines(const QString& surgeryCode, const QString& patno, QList<RecordBuffer>& lines,
                                    const QDateTime& date, Connection* connection)
{
    using namespace ipd_door;
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString code = surgeryCode.trimmed();
    checkEntryDate(date, c, QStringLiteral("The surgery date"));
    const SqlFragment replaced(QStringLiteral("surgerycode = ? and tabval between 1 and 6"), {code});
    checkReplacedLines(replaced, c);
    QStringList touched{patno.trimmed()};
    for (Recordset rs =
             openRecordset(SqlFragment(QStringLiteral("select distinct patno from BILLTR where ")) + replaced,
                           adOpenStatic, adLockReadOnly, &c);
         !rs.eof(); rs.moveNext())
        if (const QString p = nullToText(rs.value(0)).trimmed(); !touched.contains(p, Qt::CaseInsensitive))
            touched.append(p);
    for (RecordBuffer& line : lines) {
        if (nullToText(valueOf(line, "patno")).trimmed().compare(patno.trimmed(), Qt::CaseInsensitive) != 0 ||
            nullToText(valueOf(line, "surgerycode")).trimmed().compare(code, Qt::CaseInsensitive) != 0 ||
            toDateValue(valueOf(line, "bdate"), QDateTime()) != date)
            throw Error(err::InvalidProcedureCall, QStringLiteral("A line of another surgery was given with ") + code,
                        QStringLiteral("MoneyDoor::replaceSurgeryLines"));
        checkLineMoney(line);
    }
    executeQuery(SqlFragment(QStringLiteral("delete from BILLTR where ")) + replaced, &c);
    if (!lines.isEmpty())
        insertRecords(QStringLiteral("BILLTR"), lines, &c);
    for (const QString& p : std::as_const(touched)) {
        updateBillTotals(p, &c);
        op.touch(p);
    }
    op.finish();
}

void MoneyDoor::removeSurgeryLines(const QString& surgeryCode, Connection* connection)
{
    using namespace ipd_door;
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const SqlFragment which(QStringLiteral("surgerycode = ?"), {surgeryCode.trimmed()});
    QStringList touched;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select distinct patno from BILLTR where ")) + which,
                                      adOpenStatic, adLockReadOnly, &c);
         !rs.eof(); rs.moveNext())
        touched.append(nullToText(rs.value(0)).trimmed());
    if (touched.isEmpty()) {
        op.finish();
        return;
    }
    checkReplacedLines(which, c);
    executeQuery(SqlFragment(QStringLiteral("delete from BILLTR where ")) + which, &c);
    for (const QString& p : std::as_const(touched)) {
        updateBillTotals(p, &c);
        op.touch(p);
    }
    op.finish();
}

void MoneyDoor::removeIpdRegistration(const QString& patno, bool withPayments, Connection* connection)
{
    using namespace ipd_door;
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString p = patno.trimmed();
    // The earliest day of what goes, in one read.
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select (select min(bdate) from BILLS where patno = ?), (select min(bdate) from "
                                   "BILLTR where patno = ? and bdate > ?), (select min(bdate) from PAYMENT where "
                                   "patno = ?)"),
                    {p, p, lastPlaceholderDate(), p}),
        adOpenStatic, adLockReadOnly, &c);
    QDateTime earliest;
    if (!rs.eof())
        for (int i = 0; i < (withPayments ? 3 : 2); ++i)
            keepEarliest(earliest, toDateValue(rs.value(i), QDateTime()));
    if (earliest.isValid())
        checkStoredDate(earliest, c);
    executeQuery(SqlFragment(QStringLiteral("delete from BILLS where patno = ?"), {p}), &c);
    executeQuery(SqlFragment(QStringLiteral("delete from BILLTR where patno = ?"), {p}), &c);
    if (withPayments)
        executeQuery(SqlFragment(QStringLiteral("delete from PAYMENT where patno = ?"), {p}), &c);
    op.touch(p);
    op.finish();
}

void MoneyDoor::reopenDischarges(const QString& billno, Connection* connection)
{
    using namespace ipd_door;
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    QDateTime earliest;
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select patno, discharge, disdate, bdate from BILLS where billno = ?"),
                         {billno.trimmed()}),
             adOpenStatic, adLockReadOnly, &c);
         !rs.eof(); rs.moveNext()) {
        const QDateTime disdate = toDateValue(rs.value(2), QDateTime());
        const bool discharged = nullToText(rs.value(1)).trimmed().toUpper() == u"Y";
        keepEarliest(earliest, discharged && !isPlaceholderDate(disdate) ? disdate : toDateValue(rs.value(3), QDateTime()));
        op.touch(nullToText(rs.value(0)));
    }
    if (earliest.isValid())
        checkStoredDate(earliest, c);
    executeQuery(SqlFragment(QStringLiteral("update BILLS set discharge = ? where billno = ?"),
                             {QStringLiteral("N"), billno.trimmed()}),
                 &c);
    op.finish();
}

} // namespace vitalora
