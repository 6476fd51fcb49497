#include "ui/recordset_model.h"

#include "data/conversions.h"
#include "data/db_values.h"
#include "data/error.h"

#include <QDateTime>

namespace vitalora {

namespace {

quint64 extraKey(int row, int column)
{
    return (static_cast<quint64>(row) << 16) | static_cast<quint16>(column);
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

}  // namespace

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(Recordset* rs)
{
    beginResetModel();
    rs_ = rs;
    extraValues_.clear();
    endResetModel();
}

void RecordsetModel::refresh()
{
    setRecordset(rs_);
}

int RecordsetModel::fieldColumnCount() const
{
    return rs_ && rs_->isOpen() ? rs_->fieldCount() : 0;
}

int RecordsetModel::addExtraColumn(const QString& heading, bool editable)
{
    const int column = columnCount();
    beginInsertColumns({}, column, column);
    extraHeadings_.append(heading);
    extraEditable_.append(editable);
    endInsertColumns();
    return column;
}

QVariant RecordsetModel::extraValue(int row, int column) const
{
    return extraValues_.value(extraKey(row, column - fieldColumnCount()));
}

void RecordsetModel::setExtraValue(int row, int column, const QVariant& value)
{
    extraValues_.insert(extraKey(row, column - fieldColumnCount()), value);
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed);
}

void RecordsetModel::setStyler(Styler styler)
{
    styler_ = std::move(styler);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void RecordsetModel::restyleRow(int row)
{
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

QVariant RecordsetModel::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    if (isExtra(column))
        return extraValue(row, column);
    Recordset::Data* d = rs_->data();
    return fromDbValue(d->stored(row, column), d->fields[column].colType);
}

QString RecordsetModel::text(int row, int column) const
{
    return displayText(value(row, column));
}

QString RecordsetModel::displayText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.toString(dt.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return nullToText(value);
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !rs_ || !rs_->isOpen())
        return 0;
    return static_cast<int>(rs_->recordCount());
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : fieldColumnCount() + extraColumnCount();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (mask_ && mask_(index.row(), index.column())) {
            const bool blank = text(index.row(), index.column()).isEmpty();
            return blank ? QString() : QString::fromLatin1(kMaskedText);
        }
        return text(index.row(), index.column());
    case Qt::EditRole:
        return value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (isNumber(value(index.row(), index.column())))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::FontRole:
        return styler_ ? styler_(index.row(), index.column(), role) : QVariant();
    default:
        return {};
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    if (isExtra(section))
        return extraHeadings_.at(section - fieldColumnCount());
    return rs_->field(section).name;
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isExtra(index.column()) ? extraEditable_.at(index.column() - fieldColumnCount())
                                : fieldsEditable_ && rs_->isUpdatable())
        f |= Qt::ItemIsEditable;
    return f;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (isExtra(index.column())) {
        setExtraValue(index.row(), index.column(), value);
        return true;
    }
    try {
        rs_->setAbsolutePosition(index.row() + 1);
        rs_->setValue(rs_->field(index.column()).name, value);
    } catch (const Error&) {
        return false;   // no such row any more
    }
    return true;
}

int listDefinedSize(const Field& field)
{
    switch (field.colType) {
    case ColType::Char:
    case ColType::VarChar:
        // A text the registry does not size (an expression of the query) counts as wide.
        return field.definedSize > 0 ? field.definedSize : 255;
    case ColType::Memo:
    case ColType::Blob:
        return 1073741823;
    case ColType::SmallInt:
    case ColType::Boolean:
        return 2;
    case ColType::Integer:
        return 4;
    case ColType::BigInt:
    case ColType::Double:
        return 8;
    case ColType::DateTime:
        return 16;
    case ColType::Decimal:
        return 19;
    }
    return 0;
}

int defaultListColumnTwips(const Field& field)
{
    const int size = listDefinedSize(field);
    if (size > 40)
        return 4500;
    if (size < 4)
        return 400;
    return size * 120;
}

}  // namespace vitalora
