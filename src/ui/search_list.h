#pragma once
// The rules of the search lists (the single-choice list and the department list) without their
// widgets: the order list, the column widths the opener asks for, type-ahead, find and the list's
// remembered order.

#include "data/collection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace vitalora {

class Recordset;

// One order of a list: the name on its button and the column (or expression) after ORDER BY.
struct ListOrder {
    QString name;
    QString column;
};

// The order list: entries separated by back-quotes; an entry is one column, which is also its
// name, or an ORDER BY expression, "||" and the name ("Patient.Name||PatientName" orders by
// Patient.Name under the name PatientName). Blanks around entries are dropped; empty entries skipped.
QList<ListOrder> parseOrderList(const QString& ordstr);

// The orders of the single-choice list, keyed by name (letter case ignored) and holding the
// column, with the names in entry order. When the current order is neither a name nor a column of
// an entry (blanks around it and letter case ignored) it becomes one more order. A name given
// twice raises error 457.
struct ListOrders {
    Collection<QString> orders;
    QStringList names;
};
ListOrders buildListOrders(const QString& ordstr, const QString& currentOrder);

// The field that type-ahead searches for an order column: the text between the first and second
// "." of a column after a table name ("patient.name" gives "name"), else the column itself; an
// empty text for an order on several columns (holding ",").
QString orderSearchField(const QString& column);

// The width list: "n~col~width~col~width..." with columns counted from 0 and widths in twips.
// Pairs with a negative column or a width of 0 or less are skipped.
QList<std::pair<int, int>> parseColumnWidths(const QString& deflens);

// Type-ahead over a recordset sorted on one field.
struct TypeAhead {
    QString prkey;   // what was typed so far

    // One typed character: 32 to 126 searches prkey + the character (trimmed) and keeps the
    // character when a row begins with it (the recordset then stands on that row), else puts the
    // recordset back on its row and ignores the character; 8 (Backspace) drops the last character
    // of prkey without moving. Other characters do nothing. An error ends the key silently, with the
    // recordset back on its row.
    void type(int character, Recordset& rs, const QString& field, const QString& order);
};

// Find and Find Next over one field.
enum class FindResult { Found, NotFound, NotSearched };
struct FindRule {
    bool caseSensitive = false;          // texts compared as typed
    bool numbersNeverMatch = false;      // a numeric field matches no row
};
// From the first row, or (fromFirst false) from the row after the current one (the current row
// again when it is the last): the first row whose field begins with the text (a numeric field: the
// first whose number equals the text's). A date field is not searched (the recordset stays where
// the search would have started). Not found: the recordset goes back to its row. A blank text does
// nothing (NotSearched).
FindResult findInRecordset(Recordset& rs, int field, const QString& text, bool fromFirst, FindRule rule = {});

// The order a list remembered under its memory key: the value of the TAGMEMO row of that name;
// empty when the key is blank, the table is missing or the key has no row.
QString rememberedListOrder(const QString& tagName);
// Remembers the order under the key (insert or update); nothing for a blank key or a missing table.
void rememberListOrder(const QString& tagName, const QString& order);

}  // namespace vitalora
