#pragma once
// frmdptcons, "Department Wise Concessions": the departments of the open IPD bill with what was
// billed in each and the concession given. A user allowed to give concessions changes a
// department's percentage or amount, or gives one percentage to all; "&Ok" writes the changed
// departments' percentages onto their lines and hands the concession authority back.

#include "ipd/bill/dept_concessions.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmdptcons : public QWidget {
    Q_OBJECT
public:
    explicit frmdptcons(IpdBill& bill, QWidget* parent = nullptr);

    QString syipcauth;        // the concession authority: in, and out after "&Ok"
    bool syipconsusr = false; // the user may change the concessions
    bool quit = true;

    void load();
    void cmdGo_Click();
    void Savedata();
    QList<DeptConcession>& departments() { return rows_; }

    QTableWidget* MSHFlexGrid1;
    QLineEdit* tconsdef;
    QPushButton* cmdGo;
    QLabel* lblnetdisc;
    QLineEdit* txonsby;
    QWidget* frmauth;
    QPushButton* Command1;
    QPushButton* Command2;

private:
    void showRows();
    IpdBill& bill_;
    QList<DeptConcession> rows_;
    bool showing_ = false;
};

// frmdptcons by name, over the IPD bill form given as its "ipform" member.
void registerDeptConcessionForm();

} // namespace vitalora
