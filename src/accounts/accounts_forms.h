#pragma once
// The small forms of the accounts side: frmDayClose records a close point, frmExpentry is an
// expense screen that saves nothing, frmchqprint an empty cheque-print form; and the
// department-to-ledger mapping (accounts/target_mapping_form.h).

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class ZevNum;

// "Day Close": the day to close, the last close point, a notice while closed days are not
// enforced (setting sydayclose not Y), "&Close Day" (asks first) and "E&xit".
class frmDayClose : public QWidget {
    Q_OBJECT
public:
    explicit frmDayClose(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();

    QDateEdit* DTPicker1;
    QLabel* lastdayclosedate;
    QLabel* lblnotenforced;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void closeDayClicked();
};

// "Expenses Entry": what was typed comes back when it opens again; "&OK" writes nothing.
class frmExpentry : public QWidget {
    Q_OBJECT
public:
    explicit frmExpentry(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();

    QDateEdit* DTPicker1;
    QLineEdit* Text1;
    QComboBox* Combo1;
    ZevNum* tamt;
    QPlainTextEdit* Tnarr;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// "Form4": one text box.
class frmchqprint : public QWidget {
    Q_OBJECT
public:
    explicit frmchqprint(QWidget* parent = nullptr);
    QLineEdit* Text1;
};

// Registers frmDayClose, frmExpentry, frmchqprint and frmmaptargetcodes by name.
void registerAccountsForms();

}  // namespace vitalora
