#pragma once
// frmCancelReceipt, "Cancel Receipt ": the receipt number trcptno (checked, or picked from the list
// "Choose Receipt to Cancel"), the line Label2 about it, the reason Treason; "&Cancel Receipt"
// (cmdCancel) cancels it after the day-close check and a confirmation, "E&xit" (Command1) and Esc
// close. The lookups are in opd/receipt_cancel.h.

#include "ui/widget_declarations.h"

#include <QDateTime>
#include <QWidget>

namespace vitalora {

class frmCancelReceipt : public QWidget {
    Q_OBJECT
public:
    explicit frmCancelReceipt(QWidget* parent = nullptr);

    QLineEdit* trcptno;
    QLineEdit* Treason;
    QLabel* Label2;
    QPushButton* cmdCancel;
    QPushButton* Command1;

    // Leaving the number: checked, picked when unknown, described.
    bool trcptno_Validate();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTime receiptDate;
};

void registerCancelReceiptForms();

} // namespace vitalora
