#pragma once
// frmBillprintSetting, "Bill Print Settings" (title label "IPD Bill Printing Settings"): four tabs,
// "General" (check boxes Check1..Check16, margins kvlbillleft, kvTextBox1, kvTextBox2), "Header"
// (txthd1, Text1..Text4, txtHead6..txtHead10), "Footer" (Text5..Text9) and "Advanced Settings" (the
// frame "Bill Printing style Settings" with its six options); "&Save" (cmdSave) and "&Cancel"
// (cmdCancel). Each control holds its setting code in its "tag" property; a setting the table lacks
// hides its control. Rules: ipd_bill_settings.h.
//
// registerIpdBillForms registers the form, the bill printers called by name and the report
// window that bills shown on screen use.

#include "ui/widget_declarations.h"

#include <QDialog>

namespace vitalora {

class frmBillprintSetting : public QDialog {
    Q_OBJECT
public:
    explicit frmBillprintSetting(QWidget* parent = nullptr);

    QLabel* lbltitle;
    QTabWidget* SSTab1;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;

    void Form_Load();
    void cmdsave_Click();
    void cmdCancel_Click();
};

void registerIpdBillForms();

}  // namespace vitalora
