#pragma once
// The table model of the grids that list query results: one row per row of a Recordset, one
// column per visible field (heading: the field's name), then any columns the grid's owner adds and
// keeps in the model (a picker's mark or quantity column). The model reads the recordset's rows
// directly and never moves its current row; the grid's owner keeps the two in step (see
// recordset_grid.h). After the recordset was reopened or changed, refresh() shows its new rows.

#include "data/recordset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <functional>

namespace vitalora {

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject* parent = nullptr);

    // The recordset shown; it must outlive the model or be replaced first. nullptr shows nothing.
    void setRecordset(Recordset* rs);
    Recordset* recordset() const { return rs_; }
    // Shows the recordset's rows again (after it was reopened); added columns' values are dropped.
    void refresh();

    // Whether the field cells of an updatable recordset may be edited (off at first). An edited
    // value goes into the recordset's pending row (Recordset::setValue) on that row; the grid's
    // owner writes it back with Recordset::update.
    void setFieldsEditable(bool editable) { fieldsEditable_ = editable; }

    // The columns that come from the recordset's fields.
    int fieldColumnCount() const;

    // Adds a column after the fields (and after columns added before); returns its model column.
    int addExtraColumn(const QString& heading, bool editable = false);
    int extraColumnCount() const { return static_cast<int>(extraHeadings_.size()); }
    // Values of added columns (Empty until set).
    QVariant extraValue(int row, int column) const;
    void setExtraValue(int row, int column, const QVariant& value);

    // The look of a cell for Qt::ForegroundRole, Qt::BackgroundRole or Qt::FontRole, given by the
    // grid's owner; an invalid QVariant leaves the default.
    using Styler = std::function<QVariant(int row, int column, int role)>;
    void setStyler(Styler styler);
    // Tells the views that the look of a row changed.
    void restyleRow(int row);

    // Cells whose text must not be seen (a password): shown as kMaskedText, or empty when the value
    // is empty; their value stays readable through Qt::EditRole and value().
    using CellMask = std::function<bool(int row, int column)>;
    void setMask(CellMask mask) { mask_ = std::move(mask); }
    static constexpr const char* kMaskedText = "********";

    // The typed value of a field cell (Null for a null value), or of an added column's cell.
    QVariant value(int row, int column) const;
    // The text a cell shows: Null as an empty text, dates as dd/MM/yyyy (with HH:mm when the time
    // is not midnight), numbers in plain decimals, True/False.
    QString text(int row, int column) const;
    static QString displayText(const QVariant& value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    bool isExtra(int column) const { return column >= fieldColumnCount(); }

    Recordset* rs_ = nullptr;
    QStringList extraHeadings_;
    QList<bool> extraEditable_;
    QHash<quint64, QVariant> extraValues_;   // key: row << 16 | added column
    Styler styler_;
    CellMask mask_;
    bool fieldsEditable_ = false;
};

// The width, in twips, that a list gives a field's column when it is told nothing else: 400 for a
// defined size of 3 or less, 120 per character from 4 to 40, 4500 above 40. The defined size of a
// text field is its width (a memo or a text of unknown width counts as wide); of other fields the
// size their type takes (2 for small whole numbers and yes/no, 4 whole numbers, 8 big whole numbers
// and floating point, 16 dates, 19 decimals).
int defaultListColumnTwips(const Field& field);
int listDefinedSize(const Field& field);

}  // namespace vitalora
