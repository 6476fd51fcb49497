#pragma once
// What the clinical saves share: a stamp of a registration's stored rows, taken when a form loads
// them and compared again inside the save, so that a save never overwrites rows that another
// workstation changed meanwhile; and the lock that makes two saves of one registration queue.

#include <QString>
#include <QStringList>

namespace vitalora {

// The stamp of the rows of each table whose registration column holds patno (every column, the
// surrogate key included, so a rewrite with the same values still counts as a change).
QString storedRowsStamp(const QStringList& tables, const QString& patno);

// Inside a Transaction: holds the registration's lock for these rows until the transaction ends
// (SQLite's write transaction holds the whole database already).
void lockRegistrationRows(const QString& subject, const QString& patno);

// The message of a save that found the rows changed since they were loaded.
QString changedMeanwhileText(const QString& patno);

// Raised (error 1122 with changedMeanwhileText) when the stamp no longer matches.
void refuseWhenChanged(const QStringList& tables, const QString& patno, const QString& loadedStamp);

}  // namespace vitalora
