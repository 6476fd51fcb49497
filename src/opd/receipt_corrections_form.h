#pragma once
// The receipt correction windows:
//
// frmdelReciept, "Reciept No.": the receipt Text1 (checked, or picked from the receipts);
// "&Delete" (Command1) deletes it with its bill lines after the day-close check and a question;
// "E&xit" (Command2) and Escape close.
//
// frmopdupdt, "Update OPD": by receipt (Option1 "&Receipt") or registration (Option2 "Re&gn.
// No."), the number Text1; "&Show" (Command1) opens the OPD billing form on it for modification;
// "E&xit" (Command2) and Escape close.
//
// frmopdservices, "OPD Services Taken": the bill lines of receipt RCTNO in fg1 (Date, Quantity,
// Rate and Conc(%) editable within the user's ModiRCT limits); "&Save" (Command2) writes them;
// "E&xit" (Command1) and Escape close.
//
// The rules are in opd/receipt_corrections.h.

#include "opd/receipt_corrections.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmdelReciept : public QWidget {
    Q_OBJECT
public:
    explicit frmdelReciept(QWidget* parent = nullptr);

    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;

    void Text1_Validate();
    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTime delreceiptdate;
};

class frmopdupdt : public QWidget {
    Q_OBJECT
public:
    explicit frmopdupdt(QWidget* parent = nullptr);

    QRadioButton* Option1;
    QRadioButton* Option2;
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;

    void Text1_Validate();
    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class frmopdservices : public QWidget {
    Q_OBJECT
public:
    explicit frmopdservices(QWidget* parent = nullptr);

    QString RCTNO;
    QTableWidget* fg1;
    QPushButton* Command1;
    QPushButton* Command2;

    // Lays the grid out and fills it with the lines of RCTNO; reads the user's restrictions.
    void fillfg();
    // Recomputes the current row's total and amount.
    void rowtotal(int row);
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<ServiceLine> lines_;
    ServiceRestrictions limits_;
};

void registerReceiptCorrectionForms();

}  // namespace vitalora
