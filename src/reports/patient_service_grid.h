#pragma once
// The grid of the patient-wise service report: a table model over the report's lines (Sr.No.,
// Regs.No., Date, Patient Code, Item Name, Quantity, Rate, Amount) and a proxy that adds a total
// line after each run of neighbouring lines of one registration ("THISTOTAL", the registration,
// "Total ", the run's quantity and amount), painted yellow, and keeps the grand totals. Row
// counts are qsizetype: any number of lines is shown and totalled.

#include "reports/patient_service_report.h"

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QVector>

namespace vitalora {

class PatientServiceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setLines(QList<PatientServiceLine> lines);
    const QList<PatientServiceLine>& lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<PatientServiceLine> lines_;
};

class RegistrationTotalsProxy : public QAbstractProxyModel {
    Q_OBJECT
public:
    using QAbstractProxyModel::QAbstractProxyModel;

    void setSourceModel(QAbstractItemModel* source) override;

    double totalQty() const { return totalQty_; }
    double totalAmount() const { return totalAmount_; }
    bool isTotalRow(int row) const { return row >= 0 && row < entries_.size() && entries_.at(row).source < 0; }

    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A total line is enabled and selectable as the rows are, not drawn greyed.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Entry {
        int source;   // the source row; -1 on a total line
        int run;      // the run of the line
    };
    struct Run {
        QString patno;
        double qty = 0;
        double amount = 0;
    };
    void rebuild();

    QVector<Entry> entries_;
    QVector<int> proxyRowOfSource_;
    QVector<Run> runs_;
    double totalQty_ = 0;
    double totalAmount_ = 0;
};

}  // namespace vitalora
