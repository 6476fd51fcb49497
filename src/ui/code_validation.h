#pragma once
// validateCode: the check behind the code boxes. A code its master table holds comes back as the
// table stores it (letter case of the table), optionally with other columns of its row; any other
// code opens a pick list over the master (the single-choice search list, or the multiple-select
// picker) and the chosen row's code comes back; when the list would be empty a named add-new
// function may be called instead. validateCode shows no message of its own; database errors
// reach the caller.

#include "data/collection.h"
#include "data/sql_fragment.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

namespace vitalora {

class Connection;
class Recordset;

// The arguments of validateCode, in its order; the defaults are what callers pass when they have
// nothing to say. Members marked "out" are changed by the call.
struct CodeLookup {
    QString kind = QStringLiteral("S");   // "S" a text key, anything else a number key; out: upper-cased
    QString code;                         // the typed code
    QString keyField;                     // key column of the master, also read from the chosen row
    QString table;                        // the master table
    SqlFragment listQuery;                // the pick list's SELECT without ORDER BY; returns keyField
    QString orderField;                   // ORDER BY column; "expr||name" orders by expr and hands
                                          // the list name as its current order (out: name)
    QString orderChoices;                 // the orders the list offers, back-quote separated
    bool fetchFields = false;             // append the row's values to fields
    std::shared_ptr<Collection<QVariant>> fields;   // the column names wanted; receives the values
    SqlFragment condition;                // joined with " and " to the existence test and row read
    QString listCaption = QStringLiteral("Search form");
    QString addFunction;                  // add-new function called by name; empty for none
    QPointer<QObject> callingForm;
    bool multiSelect = false;
    std::shared_ptr<Collection<QString>> selectedCodes;   // the chosen codes (multiple choice); in and out
    QPointer<QWidget> returnControl;      // receives a newly added code in its text
    QString orderDirection;               // after the ORDER BY column; out: " ASC " when empty
    QString columnWidths;                 // the list's column widths
    QString codeColumn;                   // the picker's code column
    Connection* connection = nullptr;     // out: dbConnection() when nullptr
    std::shared_ptr<Collection<QVariant>> editColumns;   // gives the picker an editable column; out: the
                                                         // value typed for each code, keyed by the code
    QString memoryTag;                    // key under which the list remembers its order and widths
    bool escaped = false;                 // out: the list reported that it was left with Escape
    std::shared_ptr<Collection<QString>> preselectedCodes;   // codes the picker shows marked
    QString keptColumns;                  // more columns read with a code found directly, for foundRow
    std::shared_ptr<Recordset> foundRow;  // out: with keptColumns, the row of a code found directly (its
                                          // key, the values asked and keptColumns); null otherwise
};

// The validated code, or an empty text.
QString validateCode(CodeLookup& lookup);
// validateCode over a master with the usual single-choice list: kind "S", no fields fetched.
QString validateMasterCode(QObject* form, const QString& code, const QString& keyField, const QString& table,
                           const QString& listQuery, const QString& orderField, const QString& columns,
                           const SqlFragment& condition = {},
                           const QString& caption = QStringLiteral("Search form"));

// What validateCode hands the multiple-select picker, in the order it sets them. The picker shows
// the rows of rs2 (at least one), lets the user mark rows and, when it closes, leaves the codes of
// the marked rows in retcoll (the caller's selectedCodes) and, with EDITCOL, the values typed into
// its editable column in EDITCOL, each under its row's code.
struct MultiSelectRequest {
    Collection<QVariant>* EDITCOL = nullptr;
    Connection* TMPCONN = nullptr;
    Collection<QString>* coll_AlreadySelectedItemsinCaseofMultiple = nullptr;
    QString TAGNAME;
    SqlFragment QUERY;
    QString prevvalue;
    QString addfunc;
    QString currord;
    QString ordstr;
    QString codefld;
    Recordset* rs2 = nullptr;
    Collection<QString>* retcoll = nullptr;
    QString deflens;
    QString caption;
};
using MultiSelectPicker = std::function<void(MultiSelectRequest& request)>;
// Installed by the picker's own code at start-up (and by tests); without one a multiple choice
// that needs the picker raises error 5.
void installMultiSelectPicker(MultiSelectPicker picker);

// The text of a control that receives a code: a line edit's or combo box's text, else its "text"
// property.
QString controlText(const QObject* control);

}  // namespace vitalora
