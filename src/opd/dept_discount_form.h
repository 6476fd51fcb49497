#pragma once
// DptDiscOPD, "Department Wise Discount In OPD": one row per department of the bill's lines in fg1
// (Departments, Amt, Disc(%), Disc Amt; the last two editable), the concession authority Text1
// ("Conc. Auth.") and description Text2, the total concamt; "&OK" (Command1) writes the percents
// into the caller's work table tabname and answers retval "Y"; "E&xit" (Command2) and Escape leave
// with "N". The rules are in opd/dept_discount.h.

#include "opd/dept_discount.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class DptDiscOPD : public QWidget {
    Q_OBJECT
public:
    explicit DptDiscOPD(QWidget* parent = nullptr);

    QString tabname;
    QString retval = QStringLiteral("N");
    QString concauth;
    QString Consdescr;

    QTableWidget* fg1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLabel* concamt;
    QPushButton* Command1;
    QPushButton* Command2;

    // Sets the grid up; fills it from the work table and the two boxes from the members.
    void mshflexgridload();
    void Form_Load();
    void Text1_Validate();
    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows();
    QList<DepartmentDiscount> rows_;
};

void registerDeptDiscountForms();

}  // namespace vitalora
