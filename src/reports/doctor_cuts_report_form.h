#pragma once
// frmconscutsreport, "Doctor Cuts Report" (the report's rules are in doctor_cuts_report.h): the
// period, "All Consultants" or "Select Consultan&ts", the patient type, "Show Zero Amount", the
// report type (Detailed, Department Wise, Patient Wise), "&Advanced" (the sources, departments and
// referral type) and under F5 the seventeen print widths with "Save". "Show " builds the grid and
// locks the choices; "Cancel" blanks it and unlocks them; the print frame prints the grid's rows.
// Closing remembers the choices (never the chosen codes). The window opens maximized; in the grid
// equal neighbouring consultants, dates, bills, patients, bill amounts, balances and sources show
// as one cell, each within the cells to its left.

#include "reports/doctor_cuts_report.h"
#include "ui/widget_declarations.h"

#include <QWidget>

class QColor;

namespace vitalora {

class ZevPrintFrame;

class frmconscutsreport : public QWidget {
    Q_OBJECT
public:
    explicit frmconscutsreport(QWidget* parent = nullptr);

    bool basedonBillClearDate = false;

    QLabel* lblhead;
    QDateEdit* datefrom;
    QDateEdit* dateupto;
    QCheckBox* chkall;
    QPushButton* cmdselcons;
    QTableWidget* fgcons;
    QPushButton* cmdAdvanced;
    QGroupBox* frametype;
    QRadioButton* optopd;
    QRadioButton* optipd;
    QRadioButton* optBoth;
    QCheckBox* chksowzeroamt;
    QGroupBox* Frame1;
    QRadioButton* optdetail;
    QRadioButton* optdept;
    QRadioButton* optpat;
    QPushButton* cmdshow;
    QPushButton* cmdExit;
    QPushButton* cmdCancel;
    ZevPrintFrame* PrintFrame1;
    QTableView* fg1;
    QGroupBox* frameadvanced;
    QRadioButton* optAllDepartment;
    QRadioButton* optSelectedDepartment;
    QPushButton* cmdSelDepartment;
    QRadioButton* optAllReferralType;
    QRadioButton* optSelReftype;
    QComboBox* cmbReferalType;
    QCheckBox* chkallsource;
    QPushButton* cmdselsource;
    QTableWidget* fgsource;
    QPushButton* cmdhide;
    QGroupBox* Frame2;
    QLineEdit* patlen;
    QLineEdit* namelen;
    QLineEdit* bnolen;
    QLineEdit* datelen;
    QLineEdit* grouplen;
    QLineEdit* amtlen;
    QLineEdit* netlen;
    QLineEdit* grosslen;
    QLineEdit* discountlen;
    QLineEdit* cutlen;
    QLineEdit* panellen;
    QLineEdit* paidlen;
    QLineEdit* creditlen;
    QLineEdit* refundlen;
    QLineEdit* balancelen;
    QLineEdit* srclen;
    QLineEdit* kvdiff;
    QPushButton* Command1;

    QStringList collCons;
    QStringList collSource;
    QStringList collDept;
    QString referralTypeCaption;
    QString sourceCaption;
    QList<clsZqPatient> collSummCut;

    DoctorCutsModel* gridModel() const { return model_; }
    DoctorCutChoices choices() const;

    void load_FLEXGRID();
    void DisableALL();
    void EnableALL();
    void InitiaLIZE();
    void printreport(const QList<qint16>& args);
    // Marks the current row of fgcons (its first cell yellow) or takes the mark off (white);
    // markedRows counts the marked rows.
    void highlightrow();
    // The current row of fg1 in the colour.
    void highlightrowCOLOR(const QColor& colour);
    int markedRows = 0;

protected:
    // The first showing: the title names the bill clearing date when the opener asked for it.
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool shown_ = false;
    void choose(QStringList& codes, QTableWidget* grid, const char* table, const char* listQuery,
                const char* orderChoices, const char* caption, const char* placeholder);
    void cmdshow_Click();
    DoctorCutsModel* model_;
};

void registerDoctorCutsReportForm();

}  // namespace vitalora
