#pragma once
// The rules of the generic entry form (masters/entry_form.h) without its widgets: the query it
// opens and the read of one record by its code, where each field and its label stand (twips), how
// a side-grid column is sized and a cell shown, and the save of one record through the record
// writer.

#include "data/record_writer.h"
#include "data/sql_fragment.h"
#include "masters/field_definitions.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace vitalora {

// ---- the query ---------------------------------------------------------------------------------

struct EntryQuery {
    SqlFragment openQuery;   // the query the recordset opens on, with its ORDER BY
    SqlFragment squery;      // the same without ORDER BY
    QString currentOrder;    // deforder when it is not blank
};

// "Select " + the select list joined by "," + " from " + table, then " where  " + the filter when
// it is not blank, then " order by " + deforder when it is not blank.
EntryQuery entryQuery(const SelectList& select, const QString& table, const SqlFragment& where,
                      const QString& deforder);

// The query of one record: squery with " where " (no filter) or " and " (a filter) and the code
// bound, trimmed, compared with the key column.
SqlFragment recordByCodeQuery(const SqlFragment& squery, const SqlFragment& where, const QString& code,
                              const QString& keyColumn = QStringLiteral("code"));

// ---- the layout --------------------------------------------------------------------------------

enum class FieldKind { CheckBox, ColorBox, Number, Date, Combo, RichText, Text };

// The kind by the first rule that holds: a numeric column is a check box, a colour swatch or a
// number box; a date column a date box; then a drop-down list, a rich-text box, a text box.
FieldKind fieldKind(const txprops& field);
// The control array of the kind: "Check0", "lblColor0", "kvTextBox0", "kvDate0", "Combo0",
// "RichTextBox1", "Text0".
QString controlArrayName(FieldKind kind);

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipRect&) const = default;
};

struct FieldPlacement {
    FieldKind kind = FieldKind::Text;
    int index = 0;            // element of the kind's array, from 1
    int labelIndex = 0;       // element of Label0, from 1 (the description takes the next one)
    TwipRect label;
    bool labelWraps = false;
    TwipRect control;
    bool hasDescription = false;
    TwipRect description;
};

struct EntryLayout {
    QList<FieldPlacement> fields;   // in field order
    int runningTop = 600;           // below the last field; the side grid starts 400 lower
};

// Lays the fields out from top 600: each field one row (400) lower than the one before, an
// explicit row (topp) at topp x 400 + 600 with its label at lft, a rich-text field one row more,
// a tall label (specifiedheight) pushing the fields below down by its height less 255. A box (and
// its description) that would run under the label of a field beside it on its row is cut to end
// 100 twips before that label.
EntryLayout layoutFields(const ControlList& fields, int leftLabelWidth = 1800);
// The width of a field's input control.
int controlWidth(FieldKind kind, const txprops& field);

// ---- the side grid -----------------------------------------------------------------------------

// colSize x 125 when colSize is 1 or more; else from the column's defined size (20 when the grid
// has no rows open, definedSize < 0): 500 up to 3, 100 per character below 51, else 5000.
int sideGridColumnTwips(const gridcols& column, int definedSize);
// A cell's text: one blank for Null; a date only when it is on or after 2 January 1900.
QString sideGridCellText(const QVariant& value, bool isDate);

// ---- the save ----------------------------------------------------------------------------------

// One field's value as the form took it from its control.
struct EntryValue {
    QString column;
    QVariant value;
    bool codeText = false;   // a plain text field on the column CODE: the record key
};

// The record buffer of a save: every field's value under its column; isuploaded 0 when the table
// is exactly "CONSMAST" or uploadFlag is set, when the table has that column.
RecordBuffer entrySaveBuffer(const QList<EntryValue>& values, const QString& table, bool uploadFlag);
// The record key: the trimmed text of the CODE field, empty when there is none.
QString entryRecordKey(const QList<EntryValue>& values);
// Writes the record in one transaction: an INSERT (adding), or an UPDATE of the row whose code is
// the record key. A refusal of the database raises error 1122 and writes nothing.
void saveEntryRecord(const QString& table, bool adding, const QList<EntryValue>& values, bool uploadFlag);

// A column that holds a password: masked on the form, kept out of lists, grids and prints.
bool isPasswordColumn(const QString& column);
// What a password field stores: the hash of a typed password; an empty value, or a shown
// record's stored hash written back unchanged, as it is.
QVariant storedPassword(const QVariant& typed);

}  // namespace vitalora
