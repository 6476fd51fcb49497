#pragma once
// What the welcome screen shows, without widgets: the admitted patients in the chosen order, the
// names that look alike, the last-backup line and whether it blinks, the unread messages and the
// information lines.

#include "data/recordset.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vitalora {

// The ORDER BY columns the admitted-patients list offers, one per grid column; the room column
// (4) sorts nothing and gives an empty text.
QString admissionSortColumn(int gridColumn);

// The list's order: the column of the last fill and its direction.
struct AdmissionOrder {
    QString column = QStringLiteral("bills.patno");
    QString direction = QStringLiteral("ASC");

    // The direction of a fill ordered by ordstr, remembered at once: the remembered column again
    // (compared exactly) after an ascending fill turns descending; anything else is ascending.
    QString nextDirection(const QString& ordstr);
};

// The admissions of kind I not discharged, with their patient's name, ordered by ordstr (one of
// the columns of admissionSortColumn; anything else is error 5) in the direction.
Recordset openAdmittedPatients(const QString& ordstr, const QString& direction);

// The numbers of the patients openAdmittedPatients lists, in no particular order: what the list
// must show.
QStringList admittedPatientNumbers();

// One line of the list: number, name, admission day ("dd/MMM/yyyy"), consultant, current room.
struct AdmittedPatientLine {
    QString patno;
    QString name;
    QString admission;
    QString consultant;
    QString room;
};
AdmittedPatientLine admittedPatientLine(const Recordset& rs);
QString admittedPatientsCountText(qsizetype count);

// The rows whose names are alike (trimmed, without regard to letter case) to another row's. The
// caller passes every row of the grid, the heading and the hidden empty row included.
QSet<int> similarNameRows(const QStringList& names);

// Whether the user's USERROLE row hides the admitted-patients list (hideAdmission 1).
bool hidesAdmissions(const QString& user);

// The user's unread internal messages (zqmsg) and the line that says so.
int unreadMessageCount(const QString& user);
QString unreadMessagesText(int count);

// The newest backup of Data_Backup_Info: when and where, or "No Backup taken"; it blinks when
// there is none or when it is more than one calendar day older than today.
struct LastBackupLine {
    QString text;
    bool blink = false;
};
LastBackupLine lastBackupLine(const QDateTime& today);

// The date and time as the screen shows them: "dd/MMM/yyyy h:mm", English month names.
QString welcomeDateText(const QDateTime& value);
// "(" database type ")" and the database the connection names.
QString welcomeDatabaseText();

}  // namespace vitalora
