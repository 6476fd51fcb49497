/*
 * Answers from the bills and their lines which room a registration is in, which rooms are taken
 * and who is admitted. A room line is a billtr row whose icode equals its power, and the one with
 * the latest fromdate gives the current room. Some functions only build SQL for the caller to
 * place in a statement, others read at once; vacantRoomCondition does both, turning the rooms it
 * reads into a condition.
 */
#include "billing/room_lookups.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"

namespace vitalora {

namespace {

// The admissions with their patient and consultant in charge.
const QString kAdmissionsFrom = QStringLiteral(
    " from bills left join patient on bills.pcode = patient.code"
    " left join consmast on consmast.code = bills.consinch");

}  // namespace

// A null connection is replaced by the default one and handed back through the reference, so the
// caller can go on using it. Without a room line the result is an empty string.
QString getCurrentRoom(const QString& patno, Connection*& connection)
{
    if (!connection)
        connection = &dbConnection();
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select icode, fromdate from billtr where patno = ? and icode = power "
                                   "order by fromdate desc"),
                    {patno.trimmed()}),
        adOpenStatic, adLockReadOnly, connection);
    return rs.eof() ? QString() : nullToText(rs.value(QStringLiteral("icode")));
}

QString getCurrentRoom(const QString& patno)
{
    Connection* connection = nullptr;
    return getCurrentRoom(patno, connection);
}

// An empty fragment means no restriction, either because the setting is off or because no room is
// taken, so the caller must join it with "and" only when it holds something. The condition names a
// bare column code.
SqlFragment vacantRoomCondition(const QString& patno, const QDateTime& onDate)
{
    if (!isYes(getTuning(QStringLiteral("syonlyvac"), QStringLiteral("N"))))
        return {};
    SqlFragment occupied(QStringLiteral(
        "select distinct billtr.icode from billtr, service where billtr.icode = billtr.power "
        "and service.code = billtr.icode and service.type = '4' "
        "and billtr.patno not in (select patno from bills where typ = 'C')"));
    // The patient's own room stays on offer.
    if (!patno.trimmed().isEmpty())
        occupied += SqlFragment(QStringLiteral(" and billtr.patno <> ?"), {patno.trimmed()});
    // A closed stay occupies the room on every day it overlaps.
    const QDateTime day = onDate.date().startOfDay();
    // Lines with adate 'N' count whatever their dates. For 5 March the others need a start before
    // 6 March 00:00 and an end from 5 March 00:00 on: a stay that ended on the 5th at 09:00 still
    // takes the room, one that ended on the 4th at 23:00 does not.
    occupied += SqlFragment(QStringLiteral(" and (billtr.adate = 'N' or ((billtr.adate is null or billtr.adate in ('', ' '))"
                                           " and billtr.fromdate < ? and billtr.todate >= ?))"),
                            {day.addDays(1), day});
    QStringList codes;
    Recordset rs = openRecordset(occupied);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        codes.append(nullToText(rs.value(QStringLiteral("icode"))));
    // An empty list would leave "not in ()", which standard SQL does not accept.
    if (codes.isEmpty())
        return {};
    return SqlFragment(QStringLiteral("code not in ")) + sqlInList(codes, false, false, QString(), true);
}

// The column name is pasted in as SQL text, so it must never be a value from input. It must not be
// qualified with r either, which inside the subquery means billtr itself. A registration without a
// room line gives null.
QString lastRoomExpression(const QString& patnoColumn)
{
    return QStringLiteral("(select r.icode from billtr r where r.patno = ") + patnoColumn +
           QStringLiteral(" and r.power is not null and r.icode = r.power order by r.fromdate desc limit 1)");
}

// The null test is needed because null <> 'Y' is not true in SQL and would drop those rows.
SqlFragment openAdmissionCondition()
{
    return SqlFragment(QStringLiteral("typ = 'I' and discharge = 'N' and (cancel is null or cancel <> 'Y')"));
}

SqlFragment admittedPatientsListQuery()
{
    return SqlFragment(QStringLiteral("select bills.Patno, patient.Name as PatientName, bills.Admission, ") +
                       lastRoomExpression() +
                       QStringLiteral(" as LastRoom, bills.Panel, consmast.Name as Consultant") + kAdmissionsFrom +
                       QStringLiteral(" where bills.typ = 'I' and bills.discharge <> 'Y'"));
}

QList<clsZqPatient> readAdmittedPatients(const QStringList& patnos)
{
    QStringList keys;
    for (const QString& patno : patnos)
        keys.append(patno.trimmed());
    // The inner select works out LastRoom first, so that the outer one can join the room and its
    // category on it. The left joins keep a patient whose panel or room has no master row.
    const SqlFragment sql =
        SqlFragment(QStringLiteral("select a.*, panel.Name as PAnelName, rtype.Name as roomcat from ("
                                   "select bills.consinch, bills.Panel, bills.pcode, bills.Patno, patient.Sex, "
                                   "patient.Name as PatientName, patient.age, bills.Admission, ") +
                    lastRoomExpression() + QStringLiteral(" as LastRoom, consmast.Name as ConsName") +
                    kAdmissionsFrom + QStringLiteral(" where bills.patno in ")) +
        sqlInList(keys, false, false, QString(), true) +
        QStringLiteral(") a left join panel on panel.code = a.Panel"
                       " left join roommast on roommast.code = a.LastRoom"
                       " left join rtype on rtype.code = roommast.rtype");
    QList<clsZqPatient> records;
    Recordset rs = openRecordset(sql);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        clsZqPatient p;
        // This flag and typ are set, not read, and the query tests neither, so the caller must
        // pass registrations known to be admitted.
        p.isDischarged = false;
        p.LastRoom = nullToText(rs.value(QStringLiteral("LastRoom")));
        p.Patage = QString::number(toNumber(rs.value(QStringLiteral("age"))));
        p.patname = nullToText(rs.value(QStringLiteral("PatientName")));
        p.patno = nullToText(rs.value(QStringLiteral("Patno")));
        p.admdatetime = toDateValue(rs.value(QStringLiteral("Admission")));
        p.Patsex = nullToText(rs.value(QStringLiteral("Sex")));
        p.typ = QStringLiteral("I");
        p.pcode = nullToText(rs.value(QStringLiteral("pcode")));
        p.panel = nullToText(rs.value(QStringLiteral("Panel")));
        p.RTYPE = nullToText(rs.value(QStringLiteral("roomcat")));
        p.panelname = nullToText(rs.value(QStringLiteral("PAnelName")));
        records.append(p);
    }
    return records;
}

}  // namespace vitalora
