#pragma once
// Reciept, the receipt reprint dialog (heading "Receipt"): the receipt number (Text1, checked
// against PAYMENT for the dialog's kind btype and picked from a search list when not there), "No.
// of Copies" (Text2); "Dos &Print" (Command1, every copy on the text printer), "Pre&view" (Command3,
// the report window), "View" (Command4, the one-page receipt report), "E&xit" (Command2) and
// "Settings" (cmdSettings, managers only). A refund voucher dialog (refundTitle) titles its own
// receipt reports "REFUND". Rules: receipt_dialog.h.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class Reciept : public QWidget {
    Q_OBJECT
public:
    explicit Reciept(QWidget* parent = nullptr);

    QString btype = QStringLiteral("O");
    bool refundTitle = false;

    QLabel* lblheading;
    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label2;
    QLineEdit* Text2;
    QLabel* Label3;
    QPushButton* Command1;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command2;
    QPushButton* cmdSettings;

    void Text1_Validate();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void cmdSettings_Click();

protected:

private:
    bool validating_ = false;
};

void registerReceiptDialogForms();

}  // namespace vitalora
