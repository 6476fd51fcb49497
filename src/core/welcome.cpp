/*
 * Supplies the lists and texts of a welcome page: admitted patients, unread messages, the last
 * backup, the date and the database. For the patient list, admissionSortColumn() turns a grid
 * column into a column name, AdmissionOrder chooses the direction, and openAdmittedPatients()
 * refuses anything outside those choices. admittedPatientLine() then formats one row of that
 * recordset. The functions query afresh on each call; the sort direction is the only state that
 * changes between calls.
 */
#include "core/welcome.h"
#include "data/formatting.h"

#include "billing/room_lookups.h"
#include "core/info_pages.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"

#include <QLocale>

namespace vitalora {

namespace {

// Serves two purposes: the position is the grid column's number, and the content is the list of
// names allowed in the order clause. Reordering it changes which column a grid position sorts by.
const QStringList& sortColumns()
{
    static const QStringList columns{QStringLiteral("bills.patno"), QStringLiteral("patient.name"),
                                     QStringLiteral("bills.admission"), QStringLiteral("bills.consinch")};
    return columns;
}

// A break opportunity before each folder separator, so that a long folder can wrap: a zero-width
// space, which shows nothing, so the folder reads as it is (a blank there would show a folder that
// does not exist).
QString wrappablePath(QString path)
{
    const QChar breakHere(0x200B);
    return path.replace(QLatin1Char('\\'), QString(breakHere) + u'\\').replace(QLatin1Char('/'), QString(breakHere) + u'/');
}

}  // namespace

// Column 1 gives patient.name. A column outside the list gives an empty text, which
// openAdmittedPatients() would refuse, so callers test for it first.
QString admissionSortColumn(int gridColumn)
{
    return gridColumn >= 0 && gridColumn < sortColumns().size() ? sortColumns().at(gridColumn) : QString();
}

QString AdmissionOrder::nextDirection(const QString& ordstr)
{
    // Only a repeat of the same column while it is ascending gives DESC. Asking for patient.name
    // again and again alternates DESC and ASC, and a different column starts at ASC. The column
    // member is compared but not updated here, so the caller has to set it.
    direction = ordstr == column && direction == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
    return direction;
}

Recordset openAdmittedPatients(const QString& ordstr, const QString& direction)
{
    // The order goes into the statement's text: only the list's own columns and directions.
    if (!sortColumns().contains(ordstr) || (direction != u"ASC" && direction != u"DESC"))
        throw Error(err::InvalidProcedureCall, QStringLiteral("The admitted patients cannot be ordered by ") + ordstr);
    // A placeholder can bind a value but not a column name or a direction, so both are joined to
    // the text, after the check above.
    return openRecordset(SqlFragment(QStringLiteral("select bills.admission,bills.patno,patient.name,BILLS.CONSinch "
                                                    "from bills,patient where bills.typ='I' and bills.discharge<>'Y' "
                                                    "and patient.code=bills.pcode order by ") +
                                     ordstr + QLatin1Char(' ') + direction));
}

QStringList admittedPatientNumbers()
{
    // Uses the same conditions as openAdmittedPatients(), so both cover the same patients; a
    // change to one belongs in the other too.
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select bills.patno from bills,patient where "
                                                            "bills.typ='I' and bills.discharge<>'Y' and "
                                                            "patient.code=bills.pcode")));
    QStringList numbers;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        numbers.append(nullToText(rs.value(QStringLiteral("patno"))).trimmed());
    return numbers;
}

// Reads the row the recordset stands on and does not move it; the caller steps through the rows.
AdmittedPatientLine admittedPatientLine(const Recordset& rs)
{
    AdmittedPatientLine line;
    line.patno = nullToText(rs.value(QStringLiteral("patno")));
    line.name = nullToText(rs.value(QStringLiteral("name")));
    // The C locale keeps the month's short name in English whatever the system's language.
    line.admission =
        QLocale::c().toString(toDateValue(rs.value(QStringLiteral("admission"))), QStringLiteral("dd/MMM/yyyy"));
    line.consultant = nullToText(rs.value(QStringLiteral("consinch")));
    line.room = getCurrentRoom(line.patno);
    return line;
}

QString admittedPatientsCountText(qsizetype count)
{
    return QStringLiteral("Total No. Of Admitted Patients (25 max) ") + QString::number(count);
}

QSet<int> similarNameRows(const QStringList& names)
{
    // Compares each pair of names without regard to case or outer blanks: "Ann ", "BOB" and "ann"
    // give rows 0 and 2. The set absorbs a row found more than once. Two empty names also count as
    // equal.
    QSet<int> rows;
    for (int first = 0; first + 1 < names.size(); ++first) {
        const QString name = names.at(first).trimmed().toUpper();
        for (int second = first + 1; second < names.size(); ++second)
            if (names.at(second).trimmed().toUpper() == name) {
                rows.insert(first);
                rows.insert(second);
            }
    }
    return rows;
}

bool hidesAdmissions(const QString& user)
{
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select hideAdmission from USERROLE where username = ?"), {user}));
    // A user without a row sees the admissions. Only the value 1 hides them, which is what
    // saveUser() writes for a ticked box.
    return !rs.eof() && toNumber(rs.value(QStringLiteral("hideAdmission"))) == 1;
}

int unreadMessageCount(const QString& user)
{
    // The names are stored without trailing blanks: the name is compared as it is, unpadded.
    return static_cast<int>(countRows(QStringLiteral("*"), QStringLiteral("zqmsg"),
                                      SqlFragment(QStringLiteral("touser = ? and isread = 'N'"), {user.trimmed()})));
}

QString unreadMessagesText(int count)
{
    return QStringLiteral("You Have ") + QString::number(count) + QStringLiteral(" Unread Messages");
}

LastBackupLine lastBackupLine(const QDateTime& today)
{
    // Newest first, so the first row is the last backup and the others are not read.
    const Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("Select * from Data_Backup_Info order by backup_date desc ")));
    if (rs.eof())
        return {QStringLiteral("No Backup taken"), true};
    const QDateTime taken = toDateValue(rs.value(QStringLiteral("backup_date")));
    LastBackupLine line;
    line.text = QStringLiteral("Last Backup taken on ") + generalDateText(taken) + QStringLiteral("\r\n at ") +
                wrappablePath(nullToText(rs.value(QStringLiteral("Backup_Path"))));
    // Counts calendar days, not hours: a backup from yesterday gives 1 and stays steady, one from
    // two days ago gives 2 and blinks.
    line.blink = taken.date().daysTo(today.date()) > 1;
    return line;
}

QString welcomeDateText(const QDateTime& value)
{
    // Without an AM/PM mark, h is the 24-hour clock without a leading zero, as in 9:05 and 14:05.
    return QLocale::c().toString(value, QStringLiteral("dd/MMM/yyyy h:mm"));
}

QString welcomeDatabaseText()
{
    return QLatin1Char('(') + app().databaseType + QLatin1Char(')') + connectedDatabaseName();
}

}  // namespace vitalora
