#pragma once
// frmpcrdetails, "Detail Report" ("Detail Transaction Report"): the receipts, credit notes or
// refunds of a day range ("&Receipt", "&Credit Note", "&Refund"; "&Both", "&IPD", "&OPD"; ordered
// by "&Date", "Pat&No", "Na&me" or "R&eceipt No"). "Re&fresh" shows the list; a double-click or
// Enter on a row opens the entry in its own window; "&Add" starts a new one; "Payment Against OPD
// No." opens that window; "E&xit" and Escape close. Cancelled entries are listed and marked. The
// rules are in ipd/money/payment_register.h.

#include "ipd/money/payment_register.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmpcrdetails : public QWidget {
    Q_OBJECT
public:
    explicit frmpcrdetails(QWidget* parent = nullptr);

    void FILLFG2();
    void mshflexgridload();
    void openRow(int row);
    void commadd_Click();

    QDateEdit* kvdate1;
    QDateEdit* kvDate2;
    QRadioButton* oppay;
    QRadioButton* opcn;
    QRadioButton* oprefund;
    QRadioButton* optBoth;
    QRadioButton* optipd;
    QRadioButton* optopd;
    QRadioButton* opdate;
    QRadioButton* oppatno;
    QRadioButton* opname;
    QRadioButton* Option1;
    QTableWidget* fg2;
    QPushButton* commref;
    QPushButton* commadd;
    QPushButton* commex;
    QPushButton* cmdpayment;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RegisterType type() const;
    RegisterScope scope() const;

    RegisterOrder registerOrder = RegisterOrder::Date;
    QString openedReceiptNo;
};

void registerPaymentRegisterForm();

}  // namespace vitalora
