#pragma once
// frmservicetax, "Service Tax": the IPD bill's taxable amount ("Taxable Amount"), percentage
// ("Tax %"), tax amount ("Service Tax Amount") and category ("Tax Category"), with the registration
// ("Registartion No") and the bill amount without tax ("Bill Amount") shown. Leaving the amount or
// the percentage works the tax out again (whole units, halves to the even neighbour); leaving the
// category checks it and takes its percentage. "Ok" hands the four values back with quite True
// (the amounts as the boxes read, to the paisa), "Cancel" with quite False. The amounts show as
// their plain numbers. Opened modally by the IPD entry window (ipd/bill/ipd_entry_form.h).

#include "data/amount.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmservicetax : public QWidget {
    Q_OBJECT
public:
    explicit frmservicetax(QWidget* parent = nullptr);

    QString patno;
    Amount taxableAmt;
    double TAXP = 0;
    Amount Servicetaxamount;
    QString taxCategory;
    Amount billAmount; // the window's net payable less its tax amount
    bool quite = false;

    void load();
    void computeServiceTax();

    QLabel* lblpatno;
    QLineEdit* txttaxableamt;
    QLineEdit* txttaxp;
    QLineEdit* txtservicetaxamt;
    QLineEdit* Txttaxcategory;
    QLabel* LblBillamt;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checking_ = false;
};

void registerServiceTaxForm();

} // namespace vitalora
