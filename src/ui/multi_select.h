#pragma once
// The rules of the multiple-select picker (MULSEL) without its widgets.
//
// The picker's grid shows the rows of a recordset, then an optional editable column and the mark
// column (a star for a marked row). MultiSelectModel is that grid's model: the marks are one set
// of rows kept beside the recordset (never per-cell items), the edit column's values are kept per
// code, and the look of the cells (marked rows in their colour and bold, the current cell
// highlighted) comes from the model's roles. MultiSelection holds the rules that mark rows and
// keep the opener's collection of chosen codes in step with the marks.
//
// Rows are counted from 0 here: model row k is the k-th row of the recordset.

#include "data/collection.h"
#include "ui/recordset_model.h"
#include "ui/search_list.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

namespace vitalora {

// The order choices of the picker. ordstr: entries separated by back-quotes, each an ORDER BY
// expression or "expression||caption". Orders holds one item per choice: the caption under the key
// of the expression (an expression given twice raises error 457). When no caption equals the
// current order (blanks and letter case ignored) and no expression is the current order, the current
// order becomes one more choice, its own caption.
struct PickerOrders {
    Collection<QString> Orders;
    QList<ListOrder> choices;   // name: the caption, column: the expression; in button order
};
PickerOrders buildPickerOrders(const QString& ordstr, const QString& currentOrder);

// The order of choices that matches the text (an expression first, else a caption; blanks and
// letter case ignored), as the choices spell it; empty when none does. A remembered order is only
// used when it is one of the choices, since it becomes part of the statement.
QString matchPickerOrder(const PickerOrders& orders, const QString& text);

// The picker's column widths: "n~col~width~col~width..." with columns counted from 1 and widths in
// twips. Returns (model column from 0, width); pairs with a column of 0 or less or a width of 0 or
// less are skipped.
QList<std::pair<int, int>> parsePickerWidths(const QString& deflens);

// The selected-items text goes to the scrolling box, rather than the label, above this length.
constexpr int kSelectedTextLabelLimit = 330;

// The F1 help text of the picker.
QString multiSelectHelpText();

// Cell colours of the picker's grid.
inline const QColor kMarkedText{243, 133, 191};
inline const QColor kCurrentCellBack{196, 200, 227};

class MultiSelectModel : public RecordsetModel {
    Q_OBJECT
public:
    explicit MultiSelectModel(QObject* parent = nullptr);

    // Adds the picker's own columns after the fields: the edit column (when asked) and the mark
    // column; their headings are blank. Called once, after the recordset was set.
    void addPickerColumns(bool withEditColumn);
    int markColumn() const { return columnCount() - 1; }
    int editColumn() const { return hasEditColumn_ ? columnCount() - 2 : -1; }

    // The column whose text is a row's code (0 unless set).
    void setCodeColumn(int column) { codeColumn_ = column; }
    int codeColumn() const { return codeColumn_; }
    QString code(int row) const;
    // The first row whose code, trimmed, equals the code trimmed (letter case ignored); -1 for none.
    int rowOfCode(const QString& code) const;

    // The text a cell shows: the mark column "*" or an empty text, the edit column its value.
    QString cellText(int row, int column) const;

    bool isMarked(int row) const;
    void setMarked(int row, bool marked);
    // Changes marks of many rows at once; the views hear of it once.
    void setMarks(const std::vector<int>& rows, bool marked);
    void clearMarks();
    int markedCount() const;

    // The value of the edit column of a row (kept per code, so it follows the row through a
    // re-sort); Empty when not edited.
    QVariant editValue(int row) const;
    // Every code with an edited value, in row order, each code once.
    QList<std::pair<QString, QVariant>> editedValues() const;

    // The grid's current cell, drawn highlighted; -1 for none.
    void setCurrentCell(int row, int column);
    int currentRow() const { return currentRow_; }
    int currentColumn() const { return currentColumn_; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void rowsReset();
    static QString codeKey(const QString& code) { return code.trimmed().toCaseFolded(); }

    int codeColumn_ = 0;
    bool hasEditColumn_ = false;
    std::vector<unsigned char> marks_;
    int markedCount_ = 0;
    QHash<QString, QVariant> editValues_;        // key: codeKey
    mutable QHash<QString, int> firstRowOfCode_;   // built when first asked, dropped on reset
    int currentRow_ = -1;
    int currentColumn_ = -1;
};

// The marking rules over the model and the opener's collection of chosen codes: each chosen code is
// in the collection under its own text as key, in the order the rows were marked, and exactly the
// first row of each chosen code shows the mark. Rows with a blank code are never marked.
class MultiSelection {
public:
    MultiSelection(MultiSelectModel& model, Collection<QString>& chosen) : model_(model), chosen_(chosen) {}

    enum class Toggled { Marked, Unmarked, Unchanged };
    // Marks an unmarked row (when its code is not chosen yet), unmarks a marked one.
    Toggled toggle(int row);
    // Every row with a non-blank code, in row order; returns the last row marked (-1 for none).
    int selectAll();
    // Empties the collection and clears every mark; returns the last row with a non-blank code.
    int unselectAll();
    // Marks the first row of the code; returns it, or -1 when no row has the code or it is chosen.
    int selectItem(const QString& code);
    // Marks the rows whose cell in the last column headed field begins, over the value's length and
    // letter case ignored, with a text that compares with the value as the operator says ("=",
    // ">", ">=", "<", "<="; any other operator selects nothing). Returns the number of rows marked.
    int selectGroup(const QString& field, const QString& op, const QString& value);
    // After the rows were read again: marks the first row of each chosen code.
    void restoreMarks();

    // The first row after current, then from the first row up to the one before current, whose
    // cell in the column contains the text (letter case ignored); -1 when none does. The current row
    // itself is never examined.
    int findRow(int column, const QString& text, int currentRow) const;
    // The column-1 texts of the marked rows, trimmed, joined with " , ".
    QString selectedText() const;
    // The first (or last) column whose heading, trimmed, equals the text trimmed (letter case
    // ignored); -1 for none.
    int columnByHeading(const QString& heading, bool last = false) const;

private:
    bool markable(int row, QString* code) const;
    // Adds the row's code to the chosen ones and the row to rows, unless the code is blank or chosen.
    bool choose(int row, std::vector<int>& rows);

    MultiSelectModel& model_;
    Collection<QString>& chosen_;
};

}  // namespace vitalora
