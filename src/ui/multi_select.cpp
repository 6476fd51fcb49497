/*
 * Applies the multiple-select picker's marking rules to a grid model and parses the order and
 * width texts that the picker is given. MultiSelection decides which rows may be marked, records
 * their codes in the opener's collection, and then tells MultiSelectModel to show the marks. The
 * model keeps marks by row number, which a reset throws away, while edited values and chosen codes
 * are kept by code and outlive it. After the rows are read again, restoreMarks must therefore run
 * to bring the marks back from the collection.
 */
#include "ui/multi_select.h"

#include "data/conversions.h"

#include <QFont>
#include <QSet>

namespace vitalora {

namespace {

bool sameText(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The operator's verdict on the comparison of two texts by character codes.
bool compares(const QString& op, const QString& left, const QString& right)
{
    const int c = QString::compare(left, right, Qt::CaseSensitive);
    if (op == u"=")
        return c == 0;
    if (op == u">")
        return c > 0;
    if (op == u">=")
        return c >= 0;
    if (op == u"<")
        return c < 0;
    if (op == u"<=")
        return c <= 0;
    return false;
}

}  // namespace

PickerOrders buildPickerOrders(const QString& ordstr, const QString& currentOrder)
{
    PickerOrders result;
    bool known = false;
    for (const ListOrder& choice : parseOrderList(ordstr)) {
        result.Orders.add(choice.name, choice.column);
        result.choices.append(choice);
        if (sameText(choice.name, currentOrder))
            known = true;
    }
    const QString current = currentOrder.trimmed();
    // Only captions set known, so the current order may still be the expression of a captioned
    // choice. The contains test catches that case, where a second add under the same key would
    // raise an error.
    if (!known && !current.isEmpty() && !result.Orders.contains(current)) {
        result.Orders.add(current, current);
        result.choices.append({current, current});
    }
    return result;
}

QString matchPickerOrder(const PickerOrders& orders, const QString& text)
{
    // Expressions are searched through all choices before any caption. With a choice captioned
    // "date" for the column "name" and a later one captioned "Newest" for the column "date", the
    // text "date" gives "date", not "name".
    for (const ListOrder& choice : orders.choices)
        if (sameText(choice.column, text))
            return choice.column;
    for (const ListOrder& choice : orders.choices)
        if (sameText(choice.name, text))
            return choice.column;
    return {};
}

QList<std::pair<int, int>> parsePickerWidths(const QString& deflens)
{
    QList<std::pair<int, int>> widths;
    for (const auto& [column, width] : parseColumnWidths(deflens))
        if (column > 0)
            widths.append({column - 1, width});
    return widths;
}

QString multiSelectHelpText()
{
    return QStringLiteral(
        "To Select a particular entry just click on it, or  press enter on that row. Its color will change and a "
        "star will appear in the last column.Now You can do the same with other entries too.When done press F5. "
        "You can also use F6 For selecting a particular group of entries  what You have to do is write the name of "
        "that field,operator and then th value. Automatically the Group will be selected.You can also use SELECT "
        "ALL for selecting all the entries");
}

MultiSelectModel::MultiSelectModel(QObject* parent) : RecordsetModel(parent)
{
    // Connected in the constructor, so the marks are resized before views attached later handle
    // the same reset and ask for cell looks.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { rowsReset(); });
}

// Drops everything that is tied to row numbers. The edited values stay, because their keys are
// codes and still fit after a re-sort.
void MultiSelectModel::rowsReset()
{
    marks_.assign(static_cast<size_t>(rowCount()), 0);
    markedCount_ = 0;
    firstRowOfCode_.clear();
    currentRow_ = -1;
    currentColumn_ = -1;
}

void MultiSelectModel::addPickerColumns(bool withEditColumn)
{
    // The edit column has to be added before the mark column: markColumn counts one back from the
    // end and editColumn two. With three fields they are columns 4 and 3.
    hasEditColumn_ = withEditColumn;
    if (withEditColumn)
        addExtraColumn(QString(), true);
    addExtraColumn(QString());
}

QString MultiSelectModel::code(int row) const
{
    return text(row, codeColumn_);
}

int MultiSelectModel::rowOfCode(const QString& code) const
{
    // The hash is built at the first lookup and emptied only by a reset, so the code column must
    // be set before that.
    if (firstRowOfCode_.isEmpty()) {
        const int rows = rowCount();
        firstRowOfCode_.reserve(rows);
        // Going from the last row to the first lets a lower row overwrite a higher one. If rows 2
        // and 5 share a code, 5 is stored first and then replaced by 2.
        for (int row = rows - 1; row >= 0; --row)
            firstRowOfCode_.insert(codeKey(this->code(row)), row);
    }
    return firstRowOfCode_.value(codeKey(code), -1);
}

QString MultiSelectModel::cellText(int row, int column) const
{
    if (column == markColumn())
        return isMarked(row) ? QStringLiteral("*") : QString();
    if (column == editColumn())
        return displayText(editValue(row));
    return text(row, column);
}

bool MultiSelectModel::isMarked(int row) const
{
    return row >= 0 && row < static_cast<int>(marks_.size()) && marks_[static_cast<size_t>(row)];
}

void MultiSelectModel::setMarked(int row, bool marked)
{
    // A row already in the wanted state is left alone, which keeps markedCount_ equal to the
    // number of set marks.
    if (row < 0 || row >= static_cast<int>(marks_.size()) || isMarked(row) == marked)
        return;
    marks_[static_cast<size_t>(row)] = marked ? 1 : 0;
    markedCount_ += marked ? 1 : -1;
    restyleRow(row);
}

void MultiSelectModel::setMarks(const std::vector<int>& rows, bool marked)
{
    int first = -1;
    int last = -1;
    for (const int row : rows) {
        // The test sees changes made earlier in this loop, so a row listed twice is counted once.
        // The rows may come in any order.
        if (row < 0 || row >= static_cast<int>(marks_.size()) || isMarked(row) == marked)
            continue;
        marks_[static_cast<size_t>(row)] = marked ? 1 : 0;
        markedCount_ += marked ? 1 : -1;
        first = first < 0 ? row : std::min(first, row);
        last = std::max(last, row);
    }
    // One signal covers the span from the lowest to the highest changed row, including unchanged
    // rows between them. Nothing is sent when no mark changed.
    if (first >= 0)
        Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
}

void MultiSelectModel::clearMarks()
{
    if (markedCount_ == 0)
        return;
    std::fill(marks_.begin(), marks_.end(), 0);
    markedCount_ = 0;
    // A non-zero count means there is at least one row, so the last index here is valid.
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int MultiSelectModel::markedCount() const
{
    return markedCount_;
}

QVariant MultiSelectModel::editValue(int row) const
{
    if (editValues_.isEmpty() || row < 0 || row >= rowCount())
        return {};
    return editValues_.value(codeKey(code(row)));
}

QList<std::pair<QString, QVariant>> MultiSelectModel::editedValues() const
{
    QList<std::pair<QString, QVariant>> values;
    if (editValues_.isEmpty())
        return values;
    QSet<QString> seen;
    for (int row = 0; row < rowCount(); ++row) {
        const QString c = code(row);
        const QString key = codeKey(c);
        // Rows that share a code share one edited value, so only the first of them reports it,
        // with the code as that row spells it. Edited codes that no present row has are left out.
        if (seen.contains(key))
            continue;
        const auto it = editValues_.constFind(key);
        if (it == editValues_.cend() || nullToText(*it).trimmed().isEmpty())
            continue;
        seen.insert(key);
        values.append({c, *it});
    }
    return values;
}

void MultiSelectModel::setCurrentCell(int row, int column)
{
    const int oldRow = currentRow_;
    const int oldColumn = currentColumn_;
    // The new position is stored before the signals go out, since views answer them by calling
    // data, which compares against these fields. The old cell is announced too, so that it loses
    // its highlight.
    currentRow_ = row;
    currentColumn_ = column;
    if (oldRow >= 0 && oldColumn >= 0 && oldRow < rowCount() && oldColumn < columnCount())
        Q_EMIT dataChanged(index(oldRow, oldColumn), index(oldRow, oldColumn));
    if (row >= 0 && column >= 0 && row < rowCount() && column < columnCount())
        Q_EMIT dataChanged(index(row, column), index(row, column));
}

QVariant MultiSelectModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    const bool extra = column >= fieldColumnCount();
    switch (role) {
    case Qt::DisplayRole:
        return extra ? cellText(row, column) : RecordsetModel::data(index, role);
    case Qt::EditRole:
        // Editors receive the stored value itself, while the display role gives its text form.
        return column == editColumn() ? editValue(row) : RecordsetModel::data(index, role);
    case Qt::TextAlignmentRole:
        if (column == markColumn())
            return QVariant::fromValue(Qt::AlignCenter);
        return RecordsetModel::data(index, role);
    case Qt::ForegroundRole:
        return isMarked(row) ? kMarkedText : QColor(Qt::black);
    case Qt::BackgroundRole:
        return row == currentRow_ && column == currentColumn_ ? kCurrentCellBack : QColor(Qt::white);
    case Qt::FontRole:
        if (isMarked(row) || (row == currentRow_ && column == currentColumn_)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return RecordsetModel::data(index, role);
    }
}

bool MultiSelectModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != editColumn())
        return false;
    // Stored under the code rather than the row, so every row with the same code reads this value.
    editValues_.insert(codeKey(code(index.row())), value);
    Q_EMIT dataChanged(index, index);
    return true;
}

// Fills in the code even when the answer is false. The row must be in range, which callers ensure.
bool MultiSelection::markable(int row, QString* code) const
{
    *code = model_.code(row);
    return !code->trimmed().isEmpty();
}

// Leaves the model alone; the caller hands the gathered rows to setMarks for a single repaint.
// Adding the code at once makes later duplicates fail the test: codes A, B, A yield rows 0 and 1.
bool MultiSelection::choose(int row, std::vector<int>& rows)
{
    QString code;
    if (!markable(row, &code) || chosen_.contains(code))
        return false;
    chosen_.add(code, code);
    rows.push_back(row);
    return true;
}

MultiSelection::Toggled MultiSelection::toggle(int row)
{
    QString code;
    if (row < 0 || row >= model_.rowCount() || !markable(row, &code))
        return Toggled::Unchanged;
    if (!model_.isMarked(row)) {
        // Another row with the same code already carries the mark.
        if (chosen_.contains(code))
            return Toggled::Unchanged;
        chosen_.add(code, code);
        model_.setMarked(row, true);
        return Toggled::Marked;
    }
    // The mark is cleared even if the code has already left the collection.
    if (chosen_.contains(code))
        chosen_.remove(code);
    model_.setMarked(row, false);
    return Toggled::Unmarked;
}

int MultiSelection::selectAll()
{
    // Emptying the collection first makes its new order the row order, whatever was chosen before.
    chosen_.clear();
    model_.clearMarks();
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(model_.rowCount()));
    for (int row = 0; row < model_.rowCount(); ++row)
        choose(row, rows);
    model_.setMarks(rows, true);
    return rows.empty() ? -1 : rows.back();
}

int MultiSelection::unselectAll()
{
    chosen_.clear();
    model_.clearMarks();
    int last = -1;
    for (int row = model_.rowCount() - 1; row >= 0 && last < 0; --row) {
        QString code;
        if (markable(row, &code))
            last = row;
    }
    return last;
}

int MultiSelection::selectItem(const QString& code)
{
    const int row = model_.rowOfCode(code);
    QString rowCode;
    if (row < 0 || !markable(row, &rowCode) || chosen_.contains(rowCode))
        return -1;
    // The row's own spelling becomes the key, not the caller's, so that toggle finds it again on
    // the same row.
    chosen_.add(rowCode, rowCode);
    model_.setMarked(row, true);
    return row;
}

int MultiSelection::selectGroup(const QString& field, const QString& op, const QString& value)
{
    const int column = columnByHeading(field, true);
    if (column < 0)
        return 0;
    const QString wanted = value.toUpper();
    const qsizetype length = value.size();
    const QString how = op.trimmed();
    std::vector<int> rows;
    for (int row = 0; row < model_.rowCount(); ++row) {
        // Each cell is cut to the value's length before comparing. For the value "B", "Bell" is
        // cut to "B" and meets "=" but not ">", while "Cat" meets ">". With an empty value every
        // cell compares equal, so "=", ">=" and "<=" take all markable rows. Marks set earlier
        // stay and are not counted again.
        if (compares(how, model_.cellText(row, column).left(length).toUpper(), wanted))
            choose(row, rows);
    }
    model_.setMarks(rows, true);
    return static_cast<int>(rows.size());
}

// Relies on the reset having cleared the old marks. A chosen code without a row stays in the
// collection and can be marked again after a later read.
void MultiSelection::restoreMarks()
{
    std::vector<int> rows;
    for (const auto& entry : chosen_) {
        const int row = model_.rowOfCode(entry.value);
        if (row >= 0)
            rows.push_back(row);
    }
    model_.setMarks(rows, true);
}

int MultiSelection::findRow(int column, const QString& text, int currentRow) const
{
    const int rows = model_.rowCount();
    if (column < 0 || column >= model_.columnCount())
        return -1;
    auto matches = [&](int row) { return model_.cellText(row, column).contains(text, Qt::CaseInsensitive); };
    // With five rows and current row 2, the search visits 3, 4, 0, 1. With -1 this first loop
    // covers all rows and the second does nothing.
    for (int row = currentRow + 1; row < rows; ++row)
        if (matches(row))
            return row;
    for (int row = 0; row < currentRow && row < rows; ++row)
        if (matches(row))
            return row;
    return -1;
}

QString MultiSelection::selectedText() const
{
    if (model_.markedCount() == 0)
        return {};
    QStringList names;
    for (int row = 0; row < model_.rowCount(); ++row) {
        QString code;
        if (model_.isMarked(row) && markable(row, &code))
            names.append(model_.cellText(row, 1).trimmed());
    }
    return names.join(QStringLiteral(" , "));
}

int MultiSelection::columnByHeading(const QString& heading, bool last) const
{
    int found = -1;
    for (int column = 0; column < model_.columnCount(); ++column) {
        if (!sameText(model_.headerData(column, Qt::Horizontal).toString(), heading))
            continue;
        found = column;
        if (!last)
            break;
    }
    return found;
}

}  // namespace vitalora
