#pragma once
// formPAckage, "Select Package": the package of one row of the IPD entry window's package list,
// its first and last day and its consultant. The dialog writes nothing; its caller reads quit and
// the controls after it closes. A row opened again keeps its stored dates unless another package
// is chosen; a package ends its free days after its first day.

#include "ui/widget_declarations.h"

#include <QDate>
#include <QWidget>

namespace vitalora {

class formPAckage : public QWidget {
    Q_OBJECT
public:
    explicit formPAckage(QWidget* parent = nullptr);
    // The window's load (run by the opener): today's dates, or the stored package's (loadoldpack).
    void load();

    QString packcode;
    QDate datefrom;
    QDate dateto;
    QString ConsCode;
    bool newpack = false;
    bool quit = true;

    // Fills the controls from the row's stored values (nothing for a new row).
    void loadoldpack();
    // The package check on leaving tpackcode.
    void tpackcode_Validate();
    void tdatefrom_LostFocus();
    void txtcons_Validate();

    QLineEdit* tpackcode;
    QLabel* lblpackage;
    QDateEdit* tdatefrom;
    QDateEdit* tdateto;
    QLineEdit* txtcons;
    QLabel* lblconsmast;
    QPushButton* btnOK;
    QPushButton* Command1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double freeDays_ = 0;
    QString checkedCode_;
    bool checking_ = false;
};

void registerPackageForm();

} // namespace vitalora
