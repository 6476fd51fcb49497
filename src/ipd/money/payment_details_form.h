#pragma once
// Frmrfdcr, "Showing details": the credit notes, adjustments or refunds of one registration; a
// double-click opens the entry in its own window, after which the list is read again.

#include "ui/widget_declarations.h"

#include <QStringList>
#include <QWidget>

namespace vitalora {

class Frmrfdcr : public QWidget {
    Q_OBJECT
public:
    explicit Frmrfdcr(QWidget* parent = nullptr);

    QString ipdno;
    QStringList kinds; // the payment kinds listed: "CR", "BK" or "RF"
    QString pcode;
    QString mecap;

    void loadEntryList();
    void openEntry(int row);

    QTableWidget* MSHFlexGridPay;
    QLineEdit* tipdno;
    QPushButton* Command1;
};

} // namespace vitalora
