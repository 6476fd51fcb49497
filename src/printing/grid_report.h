#pragma once
// The grid report (frmZevReportingGrid's rules): the rows of a report recordset in one grid, with a
// "Total" row after every run of one sub-group and of one group, and one "Grand Total" row, plus
// the chart points of the group totals (clsZevGraphData). GridTotalsProxy puts those rows around
// the records of a recordset model: grid columns 0 group key, 1 group caption, 2 sub-group key,
// 3 sub-group caption, 4 row marker ("Y" on a group or sub-group total row), then one column per
// report column, its cells formatted when they are drawn. Totals are summed from the field values
// in one pass, for any number of columns.

#include "data/recordset.h"
#include "printing/report_column_definitions.h"

#include <QAbstractProxyModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QVector>

namespace vitalora {

// One chart point: a group's total of one summed column.
struct clsZevGraphData {
    QString grpname;
    QString columnname;
    double colval = 0;
};

struct GridRow {
    enum class Kind { Record, SubTotal, GroupTotal, GrandTotal };
    Kind kind = Kind::Record;
    int record = -1;                 // Record: the recordset row (0-based)
    QString groupKey, groupCaption, subKey, subCaption;
    QVector<double> totals;          // total rows: one per report column (summed columns only count)
};

struct GridReportSpec {
    reportColumnList columns;        // in display order
    QString group;                   // the sub-group field
    QString GRPCAP, SUBGRPCAP;       // caption templates: [field] stands for the row's value
};

// The grid's rows for the recordset, which is left on its first row.
class GridReport {
public:
    GridReport(GridReportSpec spec, Recordset& rs);

    const QList<GridRow>& rows() const { return rows_; }
    const QList<clsZevGraphData>& graphcoll() const { return graphcoll_; }
    const GridReportSpec& spec() const { return spec_; }
    QString groupField() const { return groupField_; }
    int recordCount() const { return records_; }
    // The text a report column's cell shows for a value of the field (record rows) or a total.
    QString recordText(int column, const QVariant& value, int recordNumber) const;
    QString totalText(int column, double total) const;
    bool isSummed(int column) const;
    bool isRightAligned(int column) const;

private:
    QString caption(const QString& templ, const QString& fallback) const;

    GridReportSpec spec_;
    Recordset& rs_;
    QString groupField_;
    QVector<int> fieldIndex_;        // per report column; -1 for "(SNO)" or a missing field
    QVector<int> fieldType_;
    QList<GridRow> rows_;
    QList<clsZevGraphData> graphcoll_;
    int records_ = 0;
};

// One chart item (a record shared with the department totals elsewhere): the label and the value.
struct clsdpt {
    QString dcode;
    QString curramt;
    double discamt = 0;
    double Billamt = 0;
    double netamt = 0;
    double qty = 0;
    QString depname;
};

// The chart of one column: the column names in order of first appearance (compared trimmed and
// without case), and the items of a column, largest first, the rest summed into "Others" (only
// when that sum is above 0); every item in thousands when any reaches 1,000,000.
QStringList graphColumns(const QList<clsZevGraphData>& coldata);
struct GraphItems {
    QList<clsdpt> items;
    bool thousands = false;
};
GraphItems graphItems(const QList<clsZevGraphData>& coldata, const QString& column, int top);

// The grid: the grid report's rows over a model of the same recordset's rows (one source row per
// record, one source column per field, in the recordset's order).
class GridTotalsProxy : public QAbstractProxyModel {
    Q_OBJECT
public:
    static constexpr int kFirstReportColumn = 5;

    GridTotalsProxy(const GridReport& report, Recordset& rs, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const GridRow& row(int r) const { return report_.rows().at(r); }

private:
    const GridReport& report_;
    Recordset& rs_;
    QVector<int> proxyRowOfRecord_;
};

}  // namespace vitalora
