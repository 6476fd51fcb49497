#pragma once
// frmcancrcpt, "Refund Opd Receipt": the receipt trectno (checked, or picked from "Please Choose
// Receipt no. "), its patient lblName and amount LBLAMT, the refund date trcpdate; "Refund Receipt
// and Print" (cmdPrint) and "Refund Receipt and Preview" (cmdpreview) refund it and print the
// voucher, then close; "Exit" (cmdExit) and Escape close.
//
// frmopdref, "Cancel Refund OPD": the refund txtrfno, its details in Frame1 and the reason tcancel;
// "OK" (Command1) cancels after the day-close checks and the questions; "Cancel" (Command2) and
// Escape close.
//
// The rules are in opd/receipt_refund.h.

#include "ui/widget_declarations.h"

#include <QDateTime>
#include <QWidget>

namespace vitalora {

class frmcancrcpt : public QWidget {
    Q_OBJECT
public:
    explicit frmcancrcpt(QWidget* parent = nullptr);
    // The window's load (run by the opener): the refund's date from the server.
    void Form_Load();

    QLineEdit* trectno;
    QLabel* lblName;
    QLabel* LBLAMT;
    QDateTimeEdit* trcpdate;
    QPushButton* cmdPrint;
    QPushButton* cmdpreview;
    QPushButton* cmdExit;

    // Refunds the receipt; done is True when it was refunded.
    void CANCELRECT(const QString& rectno, bool& done);
    void trectno_Validate();
    QString rfdno;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refundAndPrint(bool preview);
};

class frmopdref : public QWidget {
    Q_OBJECT
public:
    explicit frmopdref(QWidget* parent = nullptr);

    QLineEdit* txtrfno;
    QGroupBox* Frame1;
    QLabel* lblName;
    QLabel* lblrfamt;
    QLabel* lblrfdate;
    QLabel* lblrcno;
    QLabel* lblrcamt;
    QLabel* lblrcdate;
    QLabel* Label8;
    QLineEdit* tcancel;
    QPushButton* Command1;
    QPushButton* Command2;

    bool txtrfno_Validate();
    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTime refundDate_;
    QDateTime receiptDate_;
};

void registerReceiptRefundForms();

}  // namespace vitalora
