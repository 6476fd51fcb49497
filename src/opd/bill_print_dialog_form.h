#pragma once
// Printbill, the bill reprint dialog (heading "Print Bills", replaced by `heading`): "&Regn. No." or
// "&Bill No." (Option1, Option2), from and to numbers (Text1, Text2, each checked against BILLS and
// picked from a search list when not there), "No. of Copies" (nocpy), "Panel Bill Print" (Check1),
// "Don't Show Receipt Details with Bill" (chkdontshowrec); buttons "Dos&Print" (Command1),
// "Pre&view" (Command3), "E&xit" (Command2) and "&Settings" (cmdSettings). The form remembers its
// inputs between uses. Its rules are in bill_print_dialog.h.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

struct BillPrintChoice;

class Printbill : public QWidget {
    Q_OBJECT
public:
    explicit Printbill(QWidget* parent = nullptr);

    QString btype = QStringLiteral("O");
    bool IsSumrised = false;
    QString heading;

    QLabel* lblheading;
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label2;
    QLineEdit* Text2;
    QLabel* Label4;
    QLineEdit* nocpy;
    QCheckBox* Check1;
    QCheckBox* chkdontshowrec;
    QPushButton* Command1;
    QPushButton* Command3;
    QPushButton* Command2;
    QPushButton* cmdSettings;
    QLabel* Label9;
    QLabel* Label10;

    // Restores the remembered inputs and shows the heading; call once the members are set.
    void load();
    void Option1_Click();
    void Option2_Click();
    // The number checks of the two boxes; after Text1, a blank Text2 takes Text1's number.
    void Text1_Validate();
    void Text2_Validate();
    void Command1_Click();
    void Command3_Click();
    void cmdSettings_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    BillPrintChoice choice() const;
    void validateNumber(QLineEdit* box);
    bool validating_ = false;
};

// Registers Printbill and the OPD print routines called by name.
void registerOpdPrintForms();

}  // namespace vitalora
