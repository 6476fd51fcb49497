#pragma once
// frmNewpay, "New Payment": one money receipt (payment, admission advance, bill settlement,
// pre-admission deposit, previous outstanding) against one registration. Leaving "Regd. No" checks
// the registration and shows its balance summary; "Payment Mode" other than cash shows the cheque
// details. "&Ok", "Save && &Print" and "Save &&  Pre&view" save (the two print buttons then print
// the receipt) and hide the window; "&Back" and Escape abandon the entry and give a reserved
// receipt number back. The rules and the save are in ipd/money/new_payment.h.

#include "ipd/money/new_payment.h"
#include "ui/widget_declarations.h"

#include <QDateTime>
#include <QWidget>

namespace vitalora {

class frmNewpay : public QWidget {
    Q_OBJECT
public:
    explicit frmNewpay(QWidget* parent = nullptr);

    // Members an opener sets before load().
    bool quit = true;
    QString billno;
    bool newentry = true;
    QString patno;
    QString pcode;
    QString PTYPE;
    QString typex = QStringLiteral("C");
    QString typ = QStringLiteral("'I'");

    // The window's load (run by the opener, with oldentry for a stored receipt and fixRegistration
    // for an opener's registration).
    void load();
    void oldentry();
    void setCombo(const QString& kind);
    bool savepayment();
    void setfrmchdetails(const QString& mode);
    // The registration check of the "Regd. No" box; false when it keeps the focus.
    bool checkRegistration();
    // An opener's registration: the box shows it disabled, with the name and the balance summary.
    void fixRegistration(const QString& registration);

    QLineEdit* tpatno;
    QLabel* patname;
    QLabel* balrep;
    QComboBox* cmbPAytype;
    QLineEdit* trcpt;
    QLabel* Label3;
    QDateTimeEdit* tpaydt;
    QLineEdit* ttyp;
    QGroupBox* Frmchq;
    QLabel* Label10;
    QDateEdit* tchqdt;
    QLineEdit* tchqno;
    QLineEdit* tbank;
    QLineEdit* tamt;
    QLineEdit* Tnarr;
    QPushButton* Command1;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command2;
    // Says that a stored receipt opened read-only is cancelled; hidden otherwise.
    QLabel* lblreadonly;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ttyp_Validate();
    bool trcpt_Validate();
    void tpaydt_LostFocus();
    bool tamt_Validate();
    QString chooseDischargedBill(const QString& typed, bool anyKind);
    void showRegistration(const QString& registration);
    void saveAndFinish(int button);
    PaymentEntry gather() const;
    void abandon();

    PaymentFormSettings settings_;
    PaymentEntry entry_;        // the receipt series state of this entry
    QDateTime opendate;
    QDateTime orgdate;
    QStringList billKinds_;
    bool settlement_ = false;   // typ "FS": the box takes a discharged bill's number
    Amount balamt;              // that bill's balance, the cap of the amount
    bool checking_ = false;
    bool loaded_ = false;
};

void registerNewPaymentForm();

}  // namespace vitalora
