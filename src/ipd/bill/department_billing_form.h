#pragma once
// The two grid windows of department-wise service lines (rules in ipd/bill/department_billing.h):
//   dptbillform          "Billing": new service lines for several admitted patients, of the
//                        chosen departments ("&Select Department", or the user's billing
//                        departments), dated "Billing Date"; "&Ok" saves, "&Cancel" closes.
//                        F2 moves to the next IPD no., F6 blanks a line.
//   frmeditexistingbill  "Edit Existing entries": "&Go" lists today's lines of the user's
//                        departments; "&Ok" rewrites them registration by registration.
// Both type into the grid through the shared cell editor: text cells through txtedit, number
// cells through kvtxtedit; Escape closes without saving.

#include "ipd/bill/department_billing.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class GridCellEditor;

// What the two windows share: the grid, its editors and the checks of the typed cells.
class DepartmentLinesForm : public QWidget {
    Q_OBJECT
public:
    // Columns the two grids share.
    enum Column : int { Patno, Service, Descr, Rate, Qty, Amount, Billno, Sno, PatientName, Col9, Cons, ConsName };

    QTableWidget* MSHFlexGrid1;
    QDateTimeEdit* tbdate;
    QLabel* Label2;   // the total
    QPushButton* okbt;
    QPushButton* cancbt;

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // The rate cell's amount by the money rule (0 for a blank, or a text the rule refuses).
    vitalora::Amount rateOf(int row) const;
    // The line's amount, held with its cell, which shows it as shown.
    void setLineAmount(int row, vitalora::Amount amount, const QString& shown);
    // Amounts (rate × quantity) and the total of the rows that have an IPD no.
    void updtamtall();
    // The rows as the save takes them.
    QList<DeptBillLine> gridLines() const;
    QStringList departments() const { return deptList_; }

protected:
    DepartmentLinesForm(const char* name, const char* title, int tridColumn, QWidget* parent);
    void mshflexgridload(const QStringList& captions, const QList<int>& widthsTwips);
    void emptyprevrow(int row, int firstColumn);
    void appendRow();
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The IPD no. check; dptbillform asks for the lock mark too. False refuses the value.
    virtual bool checkRegistration(int row, QVariant& value) = 0;
    // Services of the departments for a code that is not taken as typed.
    virtual QStringList pickServices(const QString& typed) = 0;
    // A row filled with a picked service; the form's own extra cells.
    virtual void servicePlaced(int row, const QString& code) { Q_UNUSED(row) Q_UNUSED(code) }
    virtual void extraKey(QKeyEvent* event) { Q_UNUSED(event) }
    void afterEdit(const QModelIndex& index);
    bool checkService(int row, QVariant& value);
    bool checkConsultant(int row, QVariant& value);
    // The admitted, undischarged registration of the typed number (or one chosen from the list);
    // fields (when given) receives PATNO, Pcode and Locked of the row found.
    QString chooseRegistration(const QString& typed, bool withLock, QString& pcode, QString& locked);
    // Shows the refused rows and blanks the written ones.
    void showOutcome(const DeptBillOutcome& out);

    GridCellEditor* editing_;
    QStringList deptList_;
    QStringList pickedServices;
    int tridColumn_;
    // dptbillform: a blank cell below the first line takes the one above, and a picked service
    // never overwrites a line below.
    bool dptbill_ = false;
};

class dptbillform : public DepartmentLinesForm {
    Q_OBJECT
public:
    explicit dptbillform(QWidget* parent = nullptr);

    void load();
    void seldpt_Click();
    void tbdate_LostFocus();
    bool savebill();
    void okbt_Click();

    QPushButton* seldpt;
    QLineEdit* txtdpt;

protected:
    bool checkRegistration(int row, QVariant& value) override;
    QStringList pickServices(const QString& typed) override;
    void servicePlaced(int row, const QString& code) override;
    void extraKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool askConsultant = false;
    bool askBillNo = false;
};

class frmeditexistingbill : public DepartmentLinesForm {
    Q_OBJECT
public:
    explicit frmeditexistingbill(QWidget* parent = nullptr);

    void load();
    void Command1_Click();   // "&Go"
    bool savebill();
    void okbt_Click();

    QPushButton* Command1;

protected:
    bool checkRegistration(int row, QVariant& value) override;
    QStringList pickServices(const QString& typed) override;
    void servicePlaced(int row, const QString& code) override;

private:
    // The stored line each grid row was loaded from, by row; rows typed in have none.
    QHash<int, QVariantMap> stored_;
};

// Both windows by name (no menu item opens them).
void registerDepartmentBillingForms();

}  // namespace vitalora
