#pragma once
// Values on their way into and out of the database. Dates are stored on SQLite as text
// "yyyy-MM-dd HH:mm:ss" (no T, no milliseconds) so that ranges and ordering compare correctly; a
// QDate binds as midnight. Null is a typed null QVariant; Empty an invalid one.

#include "data/dialect.h"
#include "data/schema_registry.h"

#include <QDateTime>
#include <QVariant>

namespace vitalora {

QString dbDateTimeText(const QDateTime& value);
// A day and a time of day in the same form, with no local date-time made of them: a QDate binds as
// its midnight even where the local clocks skip midnight. Empty for no day.
QString dbDateTimeText(const QDate& day, const QTime& time);
// Reads "yyyy-MM-dd HH:mm:ss" (also with T, milliseconds, or the date alone); invalid otherwise.
QDateTime parseDbDateTime(const QString& text);
// The same text's day and time of day, without the local date-time made of them (making one asks
// the C library for the zone each time); false when the text is no date.
bool parseDbDayAndTime(const QString& text, QDate& day, QTime& time);
// A date column's value as the driver gave it (stored text, or the driver's date-time), read to its
// day and time of day (whole seconds) as fromDbValue reads it, but with no local date-time made;
// false for a null or a value that is no date.
bool dbDayAndTime(const QVariant& raw, QDate& day, QTime& time);

// The value as it is bound: dates as text in the storage form, booleans as 0/1, Empty as Null.
QVariant toDbValue(const QVariant& value);
// A value read from the database, given the column type from the registry.
QVariant fromDbValue(const QVariant& raw, ColType type);
// The null of a column type.
QVariant typedNull(ColType type);

}  // namespace vitalora
