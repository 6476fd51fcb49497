#pragma once
// What the master definitions share: field definitions made in one line, a fresh entry form set up
// for a master and shown, the side-grid loader's query, the hook table's entries for routines over
// the entry form, and the moves a delete hook makes (the record shown, its neighbour, the list
// reopened on it).

#include "data/sql_fragment.h"
#include "masters/field_definitions.h"
#include "ui/widget_declarations.h"

#include <QString>
#include <QVariantList>
#include <exception>
#include <functional>

class QObject;

namespace vitalora {

class dbformgrid;

// ---- field definitions -------------------------------------------------------------------------

// The message of a master save that failed.
inline const QString kNotSaved = QStringLiteral("Sorry there is some error, Changes are not saved, Pls try later");
// A column or caption written in the code, as text.
inline QString latin1(const char* text)
{
    return QString::fromLatin1(text);
}

FldProps field(const char* caption, const char* column);
// The key field on the column CODE, validated by check.
FldProps codeField(const char* caption, const char* check, const char* tip = "");
// A field at an explicit row and left position.
FldProps placed(FldProps f, qint16 row, qint16 left);
FldProps withCheck(FldProps f, const char* cvalidate, const char* cvalid = "", const char* tip = "");
FldProps checkBox(const char* caption, const char* column);
// Adds a field on the previous field's row at the left position.
void addBeside(FieldList& fields, FldProps f, qint16 left);

// ---- the form ----------------------------------------------------------------------------------

struct MasterForm {
    const char* caption;
    const char* table;
    const char* tag;
    const char* order;
    const char* orders;   // back-quote separated
    bool staticRecords;   // RSETTYPE "S"; otherwise the form's default
};

// A fresh entry form over the master, its select list "*", the grid columns (a grid when there are
// any), its tag named (the "tag" property) but not yet set; before is called on it (RSETTYPE,
// WhereClause, hideadd...). Nothing is read until it is shown.
dbformgrid* buildMaster(const MasterForm& m, const FieldList& fields, const GridColumns& grid = {},
                        const std::function<void(dbformgrid&)>& before = {});
// Shows the form without waiting, its load run by the opener first (showMadeForm): the tag set
// (the master's rows read), then after (a new entry begun, its code drawn). False when it did not
// open (the user was told; the form is gone).
bool showMaster(dbformgrid* form, const std::function<void(dbformgrid&)>& after = {});

// ---- hooks and loaders -------------------------------------------------------------------------

// The entry form a hook was handed; error 91 for anything else.
dbformgrid* entryForm(QObject* form);
// Installs a routine over the entry form as the hook of the tag and action.
void installFormHook(const char* tag, const char* action, QString (*routine)(dbformgrid&));
// Reopens the form's rsGrid on the query, its one parameter the text of the first field (Text0_1).
void loadGrid(dbformgrid& form, const char* sql);
// The text of a cell of a grid; empty when the cell has no item.
QString gridCell(const QTableWidget* grid, int row, int column);
// The text of an error: an Error's description, else what() says.
QString errorText(const std::exception& e);
// Runs one statement with its values, raising the database's refusal.
void runStatement(const QString& sql, const QVariantList& values);

// ---- the record shown --------------------------------------------------------------------------

// The key of rs1's current row; empty when there is none.
QString currentCode(const dbformgrid& form, const QString& keyColumn = QStringLiteral("code"));
// The key of the record the form shows after the current one is gone: the next, else the
// previous. rs1 stays where it was.
QString neighbourCode(dbformgrid& form, const QString& keyColumn = QStringLiteral("code"));
// Reopens the form's records and stands on the row of the key (the first row when it is gone).
void showNeighbour(dbformgrid& form, const QString& neighbour, const QString& keyColumn = QStringLiteral("code"));

}  // namespace vitalora
