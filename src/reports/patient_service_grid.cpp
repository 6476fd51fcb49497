/*
 * Shows service lines in a grid and adds a total row after each run of lines with the same
 * registration number. PatientServiceModel holds the lines and turns them into text;
 * RegistrationTotalsProxy sits on top and keeps a list of entries, each pointing to a source row
 * or, with source -1, to the total of a run. Control starts with setLines, whose reset signal
 * makes the proxy rebuild its entries, runs and grand totals. The proxy reads the source by column
 * number (1 for the registration, 5 for the quantity, 7 for the amount), so the column order is
 * shared by both classes.
 */
#include "reports/patient_service_grid.h"

#include "data/conversions.h"
#include "data/formatting.h"

#include <QColor>

namespace vitalora {

namespace patient_service_grid {

const char* const kHeads[] = {"Sr.No.", "Regs.No.", "Date", "Patient Code", "Item Name", "Quantity", "Rate", "Amount"};
// Must equal the number of heads above, since headerData uses it as the bound for reading that
// array.
constexpr int kColumns = 8;
constexpr int kStripedRows = 400;

}  // namespace patient_service_grid

void PatientServiceModel::setLines(QList<PatientServiceLine> lines)
{
    // The swap has to lie between these two calls: views drop their old indexes, and the end of
    // the reset is the signal on which the proxy rebuilds.
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int PatientServiceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int PatientServiceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : patient_service_grid::kColumns;
}

QVariant PatientServiceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= lines_.size())
        return {};
    // Stripes fall on odd row indexes below 400, so the second line is grey, index 399 is the last
    // grey one, and later rows keep the view's own colour.
    if (role == Qt::BackgroundRole)
        return index.row() < patient_service_grid::kStripedRows && index.row() % 2 == 1 ? QVariant(QColor(240, 240, 240))
                                                                                      : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const PatientServiceLine& line = lines_.at(index.row());
    switch (index.column()) {
    // Counts source rows, so seen through the proxy the numbers run on across total rows without a
    // gap.
    case 0: return QString::number(index.row() + 1);
    case 1: return line.patno;
    case 2: return line.bdate.date().toString(QStringLiteral("dd/MM/yyyy"));
    case 3: return line.pcode;
    case 4: return line.service;
    case 5: return numberText(line.qty);
    case 6: return numberText(line.rate);
    case 7: return numberText(line.amount);
    default: return {};
    }
}

QVariant PatientServiceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < patient_service_grid::kColumns)
        return QString::fromLatin1(patient_service_grid::kHeads[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void RegistrationTotalsProxy::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    // Cuts the link to the old source first; otherwise its resets would still rebuild this proxy.
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        // A reset is the one change of the source that is followed here. Rows inserted or edited
        // without a reset would leave entries and sums as they were.
        connect(source, &QAbstractItemModel::modelReset, this, [this] {
            beginResetModel();
            rebuild();
            endResetModel();
        });
    }
    rebuild();
    endResetModel();
}

// One pass over the source rows: a run ends where column 1 (trimmed, upper case) changes.
void RegistrationTotalsProxy::rebuild()
{
    entries_.clear();
    proxyRowOfSource_.clear();
    runs_.clear();
    totalQty_ = 0;
    totalAmount_ = 0;
    QAbstractItemModel* source = sourceModel();
    if (!source)
        return;
    const int rows = source->rowCount();
    // Only a guess at the size. If every line has its own registration, the list grows to twice
    // the number of rows.
    entries_.reserve(rows + rows / 2 + 1);
    proxyRowOfSource_.resize(rows);
    QString key;
    for (int row = 0; row < rows; ++row) {
        const QString patno = source->index(row, 1).data().toString();
        const QString rowKey = patno.trimmed().toUpper();
        if (runs_.isEmpty() || rowKey != key) {
            if (!runs_.isEmpty())
                entries_.append({-1, static_cast<int>(runs_.size()) - 1});
            runs_.append({patno});
            key = rowKey;
        }
        // Taken only after the append above, which may move the list's contents and leave an
        // earlier reference dangling.
        Run& run = runs_.last();
        run.qty += toNumber(source->index(row, 5).data());
        run.amount += toNumber(source->index(row, 7).data());
        proxyRowOfSource_[row] = static_cast<int>(entries_.size());
        entries_.append({row, static_cast<int>(runs_.size()) - 1});
    }
    // The loop closes a run only when the next one starts, so the last run gets its total here. An
    // empty source has no run and gets no total row.
    if (!runs_.isEmpty())
        entries_.append({-1, static_cast<int>(runs_.size()) - 1});
    for (const Run& run : runs_) {
        totalQty_ += run.qty;
        totalAmount_ += run.amount;
    }
}

QModelIndex RegistrationTotalsProxy::mapToSource(const QModelIndex& proxy) const
{
    if (!proxy.isValid() || !sourceModel() || proxy.row() >= entries_.size())
        return {};
    const Entry& e = entries_.at(proxy.row());
    // A total row has no source row and maps to an invalid index, so callers must be ready for
    // that.
    return e.source < 0 ? QModelIndex() : sourceModel()->index(e.source, proxy.column());
}

QModelIndex RegistrationTotalsProxy::mapFromSource(const QModelIndex& source) const
{
    if (!source.isValid() || source.row() >= proxyRowOfSource_.size())
        return {};
    return index(proxyRowOfSource_.at(source.row()), source.column());
}

QModelIndex RegistrationTotalsProxy::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= entries_.size() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex RegistrationTotalsProxy::parent(const QModelIndex&) const
{
    return {};
}

int RegistrationTotalsProxy::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int RegistrationTotalsProxy::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QVariant RegistrationTotalsProxy::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const Entry& e = entries_.at(index.row());
    // Lines pass through with all roles, stripes included; only total rows are made up below.
    if (e.source >= 0)
        return sourceModel()->data(mapToSource(index), role);
    if (role == Qt::BackgroundRole)
        return QColor(255, 255, 0);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const Run& run = runs_.at(e.run);
    switch (index.column()) {
    case 0: return QStringLiteral("THISTOTAL");
    case 1: return run.patno;
    case 4: return QStringLiteral("Total ");
    case 5: return numberText(run.qty);
    // Rounding is for display alone. The run keeps its full sum, and the grand total adds those
    // unrounded sums.
    case 7: return formatAmount(roundHalfEven(run.amount, 2), amount::Decimals, false, true, 0, false, true, 2);
    default: return QString();
    }
}

Qt::ItemFlags RegistrationTotalsProxy::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return Qt::NoItemFlags;
    if (entries_.at(index.row()).source >= 0)
        return sourceModel()->flags(mapToSource(index));
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant RegistrationTotalsProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Asked of the source directly, because the base class finds a column through the first row
    // and would have none to go by in an empty grid.
    if (orientation == Qt::Horizontal && sourceModel())
        return sourceModel()->headerData(section, orientation, role);
    return QAbstractProxyModel::headerData(section, orientation, role);
}

}  // namespace vitalora
