#pragma once
// Finalising discharged IPD bills: the discharged registrations of a range of discharge dates with
// their finalise marks, the rule for setting and taking away a mark, and the save of the marks.

#include <QDateTime>
#include <QList>
#include <QString>

namespace vitalora {

struct FinalizeRow {
    QString patno;
    QString billno;
    QString name;
    QDateTime disdate;
    bool marked = false;  // "*" in the grid
    QString stored;       // bills.finalize as read
};

// The discharged IPD registrations discharged between from and to (both included).
QList<FinalizeRow> listFinalizeRows(const QDateTime& from, const QDateTime& to);

// Sets or takes away the mark of a row; a stored mark goes only for a manager. Returns the
// refusal shown to the user, empty when done.
QString toggleFinalizeMark(FinalizeRow& row);

// Writes "Y" for every marked row and "N" for an unmarked row that is stored "Y", in one
// transaction: for a user the menu item's guard and right let finalise bills, a stored mark taken
// away only by a manager (the marks as stored, not as the rows say); else SaveRefused, nothing written.
void saveFinalizeMarks(const QList<FinalizeRow>& rows);

} // namespace vitalora
