/*
 * Builds changes to BILLS, BILLTR and PAYMENT rows and hands them to the apply step. Its methods
 * share one path: open an Operation on the given connection or, without one, on dbConnection(),
 * gather row changes in a MoneyChange, pass that to applyMoneyChange, then call op.finish(). Where
 * lines are given with a registration, day or surgery, they are checked before anything is
 * applied, so a stray line throws with nothing handed over. Flags and registrations set on the
 * change tell the apply step what to recount. Rows to be removed are named by registration, by
 * surgery code or by row key.
 */
#include "billing/money_door.h"

#include "billing/bill_checks.h"
#include "billing/money_apply.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"

#include <memory>
#include <vector>

namespace vitalora {

namespace ipd_door {

// The name is upper-cased before the lookup, so "patno" finds the entry keyed PATNO. A missing
// column gives an invalid QVariant, not an error.
QVariant valueOf(const RecordBuffer& row, const char* column)
{
    const updateData* field = row.find(QString::fromLatin1(column).toUpper());
    return field ? field->colval : QVariant();
}

// Throws at the first line whose PATNO differs once both sides are trimmed and case is ignored: "
// ab12 " passes for "AB12", "AB13" does not. Callers run it before they apply anything; the
// operation name serves just the error.
void refuseLinesOfOthers(const QList<RecordBuffer>& lines, const QString& patno, const char* operation)
{
    for (const RecordBuffer& line : lines)
        if (nullToText(valueOf(line, "patno")).trimmed().compare(patno.trimmed(), Qt::CaseInsensitive) != 0)
            throw Error(err::InvalidProcedureCall,
                        QStringLiteral("A line of another registration was given with ") + patno.trimmed(),
                        QString::fromLatin1(operation));
}

} // namespace ipd_door

// The given list is the whole new state of the registration's lines: a stored line left out of it
// is gone afterwards, and an empty list leaves none. The lines are checked first, so a line of
// another registration stops the bill as well.
void MoneyDoor::writeIpdBill(const QString& patno, RecordBuffer& bill, bool isNew, QList<RecordBuffer>& lines,
                             Connection* connection)
{
    using namespace ipd_door;
    Operation op(connection ? *connection : dbConnection());
    const QString p = patno.trimmed();
    refuseLinesOfOthers(lines, p, "MoneyDoor::writeIpdBill");
    // Every stored line replaced by the lines given: the apply step judges only what changes in
    // money.
    MoneyChange change;
    // The bill's amounts are its window's, worked out from the lines given.
    change.billAmountsWorkedOut = true;
    change.paidOf.append(p);
    change.registrations.append(p);
    change.add(isNew ? RowChange::insert(QStringLiteral("BILLS"), bill)
                     : RowChange::update(QStringLiteral("BILLS"), {QStringLiteral("PATNO")}, {p}, bill));
    // Added ahead of the new lines, which carry the same PATNO and would match this removal too.
    change.add(RowChange::remove(QStringLiteral("BILLTR"), {QStringLiteral("PATNO")}, {p}));
    // A named local, so that it lives until the function ends, past applyMoneyChange.
    const LentRows lent(lines, change, QStringLiteral("BILLTR"));
    applyMoneyChange(change, op.connection());
    op.finish();
}

// Adds lines to a day and removes none; rewriteDepartmentDay is the one that replaces. An empty
// list still finishes the operation, but builds no change.
void MoneyDoor::writeDepartmentLines(QList<RecordBuffer>& lines, const QDateTime& day, Connection* connection)
{
    using namespace ipd_door;
    Operation op(connection ? *connection : dbConnection());
    if (lines.isEmpty()) {
        op.finish();
        return;
    }
    static const QString kBdate = QStringLiteral("BDATE");
    MoneyChange change;
    change.recountTotals = true;
    for (RecordBuffer& line : lines) {
        const updateData* bdate = line.find(kBdate);
        // The calendar day alone counts: lines at 09:15 and 18:40 of the same day both pass,
        // whatever time the day argument holds. One line of another day refuses the whole list, as
        // the lines join the change after this loop.
        if (toDateValue(bdate ? bdate->colval : QVariant(), QDateTime()).date() != day.date())
            throw Error(err::InvalidProcedureCall, QStringLiteral("A line of another day was given"),
                        QStringLiteral("MoneyDoor::writeDepartmentLines"));
    }
    const LentRows lent(lines, change, QStringLiteral("BILLTR"));
    applyMoneyChange(change, op.connection());
    op.finish();
}

// Three things go into one change: the moved lines are removed by row key, whatever their day; the
// stored lines of the given registrations on that day, in the given departments, are removed; and
// the given lines take their place. A registration with an empty list just loses its stored lines
// of the day.
void MoneyDoor::rewriteDepartmentDay(const QDateTime& day, const QStringList& departments,
                                     const QVariantList& movedLines, QList<DepartmentDayLines>& registrations,
                                     Connection* connection)
{
    using namespace ipd_door;
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    // A half-open range: a day given at 14:30 runs from its own 00:00 up to, but not including,
    // 00:00 of the next day. A line stamped in the last second of the day is still inside.
    const QDateTime from = day.date().startOfDay();
    const QDateTime to = day.date().addDays(1).startOfDay();
    const QString key = QString::fromLatin1(kSurrogateKey);
    MoneyChange change;
    change.recountTotals = true;
    for (const QVariant& moved : movedLines)
        change.add(RowChange::remove(QStringLiteral("BILLTR"), {key}, {moved}));
    // The day's lines of the registrations in the departments, read in one statement for all.
    QStringList replacedOf;
    // All registrations are checked before the day's lines are read, and their trimmed numbers are
    // collected for the one statement below.
    for (const DepartmentDayLines& r : std::as_const(registrations)) {
        refuseLinesOfOthers(r.lines, r.patno, "MoneyDoor::rewriteDepartmentDay");
        replacedOf.append(r.patno.trimmed());
    }
    // With no registration or no department nothing can match, so the read is skipped instead of
    // being sent with an empty list; moved and given lines still reach the apply step. The new
    // lines are not stored yet, so the keys read here belong to old rows.
    if (!replacedOf.isEmpty() && !departments.isEmpty())
        for (Recordset rs = openRecordset(
                 SqlFragment(QStringLiteral("select %1 from BILLTR where ").arg(key)) +
                     sqlInList(replacedOf, false, true, QStringLiteral("patno")) +
                     SqlFragment(QStringLiteral(" and bdate >= ? and bdate < ? and icode in (select code from SERVICE "
                                                "where"),
                                 {from, to}) +
                     departmentCondition(QStringLiteral("grp"), departments) + QStringLiteral(")"),
                 adOpenStatic, adLockReadOnly, &c);
             !rs.eof(); rs.moveNext())
            change.add(RowChange::remove(QStringLiteral("BILLTR"), {key}, {rs.value(0)}));
    // Held in a vector because each must outlive applyMoneyChange: a plain local inside the loop
    // would end with its own round, before the change is applied.
    std::vector<std::unique_ptr<LentRows>> lent;
    for (DepartmentDayLines& r : registrations) {
        change.registrations.append(r.patno.trimmed());
        lent.push_back(std::make_unique<LentRows>(r.lines, change, QStringLiteral("BILLTR")));
    }
    applyMoneyChange(change, c);
    op.finish();
}

// An empty list of lines amounts to removing the surgery's groups 1 to 6.
void MoneyDoor::replaceSurgeryLines(const QString& surgeryCode, const QString& patno, QList<RecordBuffer>& lines,
                                    const QDateTime& date, Connection* connection)
{
    using namespace ipd_door;
    Operation op(connection ? *connection : dbConnection());
    const QString code = surgeryCode.trimmed();
    static const QString kPatno = QStringLiteral("PATNO");
    static const QString kCode = QStringLiteral("SURGERYCODE");
    static const QString kDate = QStringLiteral("BDATE");
    const auto field = [](const RecordBuffer& line, const QString& column) {
        const updateData* f = line.find(column);
        return f ? f->colval : QVariant();
    };
    const QString p = patno.trimmed();
    // The date is compared in full here, not by day as in writeDepartmentLines: a line at 10:00 is
    // refused for a surgery at 10:30. Code and registration are compared trimmed and without
    // regard to case.
    for (const RecordBuffer& line : std::as_const(lines))
        if (nullToText(field(line, kPatno)).trimmed().compare(p, Qt::CaseInsensitive) != 0 ||
            nullToText(field(line, kCode)).trimmed().compare(code, Qt::CaseInsensitive) != 0 ||
            toDateValue(field(line, kDate), QDateTime()) != date)
            throw Error(err::InvalidProcedureCall, QStringLiteral("A line of another surgery was given with ") + code,
                        QStringLiteral("MoneyDoor::replaceSurgeryLines"));
    MoneyChange change;
    change.recountTotals = true;
    change.registrations.append(patno.trimmed());
    // The surgery's lines of its groups 1 to 6, by the surgery's code and group (its lines of any
    // other group stay): the step reads them once and removes them in one statement.
    for (int group = 1; group <= 6; ++group)
        change.add(RowChange::remove(QStringLiteral("BILLTR"), {{"SURGERYCODE", code}, {"TABVAL", group}}));
    const LentRows lent(lines, change, QStringLiteral("BILLTR"));
    applyMoneyChange(change, op.connection());
    op.finish();
}

// Takes the lines of the code whatever their TABVAL, where replaceSurgeryLines leaves those
// outside 1 to 6 in place.
void MoneyDoor::removeSurgeryLines(const QString& surgeryCode, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    MoneyChange change;
    change.recountTotals = true;
    change.add(RowChange::remove(QStringLiteral("BILLTR"), {QStringLiteral("SURGERYCODE")}, {surgeryCode.trimmed()}));
    applyMoneyChange(change, op.connection());
    op.finish();
}

// Bill and lines go in any case. Without withPayments the PAYMENT rows stay stored, still carrying
// the registration's number.
void MoneyDoor::removeIpdRegistration(const QString& patno, bool withPayments, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    const QString p = patno.trimmed();
    MoneyChange change;
    // Its lines go with it: a refund's reversal among them charges nothing again.
    change.removesWhole = true;
    // The BILLS row goes in this same change, so no bill is left to hold a recounted paid amount.
    change.recountPaid = false;
    change.registrations.append(p);
    change.add(RowChange::remove(QStringLiteral("BILLS"), {QStringLiteral("PATNO")}, {p}));
    change.add(RowChange::remove(QStringLiteral("BILLTR"), {QStringLiteral("PATNO")}, {p}));
    if (withPayments)
        change.add(RowChange::remove(QStringLiteral("PAYMENT"), {QStringLiteral("PATNO")}, {p}));
    applyMoneyChange(change, op.connection());
    op.finish();
}

// Matches by BILLNO, not PATNO, so several BILLS rows under one number are set back together. The
// update carries the discharge column alone and no amount.
void MoneyDoor::reopenDischarges(const QString& billno, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("discharge"), QStringLiteral("N"));
    MoneyChange change;
    change.add(RowChange::update(QStringLiteral("BILLS"), {QStringLiteral("BILLNO")}, {billno.trimmed()}, row));
    applyMoneyChange(change, op.connection());
    op.finish();
}

} // namespace vitalora
