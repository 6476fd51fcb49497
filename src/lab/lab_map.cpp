/*
 * MAPLAB pairs a service (ACODE) with a lab test code (LCODE), and these functions read, add,
 * change and delete those pairs. All of them work on the program's own database except the test
 * library check, which queries the lab connection it is handed. The write path does its checks and
 * its write under one lock and one transaction, and reports a refusal as text.
 */
#include "lab/lab_map.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/transaction.h"

namespace vitalora {

QList<LabMapRow> labMapRows(const QString& department)
{
    QList<LabMapRow> rows;
    // The outer join keeps services without a mapping; their LCODE is null and becomes blank text.
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select s.code, s.name, m.LCODE from SERVICE s left outer join MAPLAB m on "
                                        "m.ACODE = s.code where s.grp = ? order by s.code"),
                         {department.trimmed()}));
         !rs.eof(); rs.moveNext())
        rows.append({nullToText(rs.value(0)).trimmed(), nullToText(rs.value(1)), nullToText(rs.value(2)).trimmed()});
    return rows;
}

QString labDepartmentSource(const QString& department)
{
    return lookupField(QStringLiteral("code"), department.trimmed(), QStringLiteral("LabDept"),
                       QStringLiteral("DSNNAME"))
        .trimmed();
}

bool isMappableLabTest(Connection& lab, const QString& code)
{
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select count(1) from testlib where code = ? and ismain = 'Y'"), {code.trimmed()}),
        adOpenStatic, adLockReadOnly, &lab);
    // The test must be on the number: a count query returns a row even when nothing matches.
    return !rs.eof() && toNumber(rs.value(0)) > 0;
}

QString mapLabCode(const QString& serviceCode, const QString& labCode)
{
    const QString code = labCode.trimmed();
    if (serviceCode.trimmed().isEmpty())
        return QStringLiteral("The service code cannot be blank");
    Transaction transaction;
    // Two desks mapping at once queue here, so that a service keeps one row and a lab code one service.
    lockSeriesName(dbConnection(), QStringLiteral("MAPLAB"));
    // The search is by lab code alone, so entering a code again for the service that already has
    // it is refused too.
    if (countRows(QStringLiteral("1"), QStringLiteral("MAPLAB"), SqlFragment(QStringLiteral("LCODE = ?"), {code})) > 0)
        return QStringLiteral(" THE CODE ") + code + QStringLiteral(" IS ALREADY ASSOCIATED WITH SOME OTHER CODE");
    // Nothing is written for a blank code, yet the result is empty as after a success.
    if (code.isEmpty())
        return {};
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("acode"), serviceCode.trimmed());
    addUpdateField(row, QStringLiteral("lcode"), code);
    const SqlFragment key(QStringLiteral("acode = ?"), {serviceCode.trimmed()});
    // With S1 mapped to L1, a request for L2 finds one row and updates it to L2; an unmapped S2
    // finds none and gets an insert, which needs no key.
    const bool mapped = countRows(QStringLiteral("1"), QStringLiteral("MAPLAB"), key) > 0;
    updatedatatable(QStringLiteral("MAPLAB"), mapped ? QStringLiteral("U") : QStringLiteral("I"), row,
                    mapped ? key : SqlFragment());
    transaction.commit();
    return {};
}

void removeLabMapping(const QString& labCode)
{
    executeQuery(SqlFragment(QStringLiteral("delete from MAPLAB where lcode = ?"), {labCode.trimmed()}));
}

}  // namespace vitalora
