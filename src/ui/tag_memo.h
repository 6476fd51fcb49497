#pragma once
// The rows of the form-memory table TAGMEMO (tagname, tagtype, tagval; 30 characters each for
// name and value): the values forms remember, the lists' last orders and grid column widths.
// Every statement runs on the shared connection.

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace vitalora {

// Deletes every row of the name; inserts one row. Direct statements (no query log); a refusal
// (a name or value over 30 characters) raises the database's error.
void deleteTagRows(const QString& tagName);
void insertTagRow(const QString& tagName, const QString& tagType, const QString& value);
// The value of the first row of the name (a null value reads as an empty text); nothing when the
// name has no row.
std::optional<QString> readTagValue(const QString& tagName);
// Inserts the row of the name, or updates its value when the name has a row, through the record
// writer (error 1122 on a refusal).
void rememberTagValue(const QString& tagName, const QVariant& value);
// The rows whose name begins with the prefix (letter case ignored), ordered by name: name, value.
QList<std::pair<QString, QString>> readTagRowsStartingWith(const QString& prefix);

}  // namespace vitalora
