#pragma once
// frmopdipd, "Consultant Ordering With OPD": every consultant with the code the OPD system knows
// them by, typed into the grid. A code is typed only into an empty row's code cell and checked
// against the consultants not yet in the grid; F6 empties a row after asking. Closing the window
// ("E&xit", Esc or its close box) replaces the mapping table in one transaction.

#include "ipd/admission/consultant_mapping.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmopdipd : public QWidget {
    Q_OBJECT
public:
    explicit frmopdipd(QWidget* parent = nullptr);

    void fillfg();
    QList<ConsultantMapping> rows() const;

    QTableWidget* fg1;
    QPushButton* Command1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void addRow(const ConsultantMapping& m);
    void checkCode(QTableWidgetItem* item);
    bool filling_ = false;
};

void registerConsultantMappingForm();

} // namespace vitalora
