#pragma once
// The OPD summary report forms, each on the report form frame (report_form_frame.h) and running
// the standard report of the same subject through its one definition:
// - FRMhospsumm, "Dept. OPD Coll. Summary Report": a period, a bill-number or a registration-number
//   range, summarised by department with the IPD, refund and (on request) credit-note rows and the
//   period's collections by mode (the standard department-wise OPD revenue summary, work table
//   tmphospsumm). The width boxes size their columns; panels and cash or credit filter the bills.
// - frmdptopdreport, "Department wise Individual OPD Collection Reports": the OPD bills of a period
//   one row per bill, with an amount column per department (the standard department-wise
//   individual OPD collection, work table TMPDPTOPD); panels group the rows; widths under F5.
// - frmcancopdlist, "Cancel  OPD LIst": the cancelled visit charges of an OPD type, or without a
//   type every receipt whose lines were cancelled (the standard cancelled OPD list).
// No menu item opens them; each is registered by name. Every form remembers its inputs, except the
// panels chosen.
//
// The definitions read the forms' requests (control names as on the forms), so that a test or a
// second workstation runs them without widgets.

#include "reportkit/report_form_definition.h"
#include "ui/widget_declarations.h"

#include <QList>
#include <QStringList>
#include <QWidget>

namespace vitalora {

class ReportFormFrame;
class ZevPrintFrame;

// FRMhospsumm's report: Option1 (dates fdate..tdate), Option2 (bill numbers FNo..TNo) or Option3
// (registration numbers FNo..TNo); PatTyp when the request's syrqcashcred; Check1 the credit-note
// row; panels in the collection "collpanel"; widths tsno, tdept, tamt, tconc, TNamt (blank: the
// report's own width, 0: the column left out).
ReportProcedure deptOpdCollectionFormReport();
// frmdptopdreport's report: OPD bills of fdate..tdate; Check1 takes cancelled lines too; PatTyp
// when the request's syrqcashcred; panels in "collpanel"; every column's width from its box (empty
// or 0: left out), the department columns from kvldept.
ReportProcedure deptIndividualFormReport();
// frmcancopdlist's report: fdate..tdate, the OPD type topdtype (blank: the receipt-wise list).
ReportProcedure cancelledOpdFormReport();

class FRMhospsumm : public QWidget {
    Q_OBJECT
public:
    explicit FRMhospsumm(QWidget* parent = nullptr);

    QRadioButton *Option1, *Option2, *Option3;
    QLabel *Label1, *Label2;
    QDateEdit *fdate, *tdate;
    QLineEdit *FNo, *TNo;
    QComboBox* PatTyp;
    QCheckBox* Check1;
    QPushButton* Command1;
    QGroupBox* Frame1;
    QLineEdit *tsno, *tdept, *tamt, *tconc, *TNamt;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    // The panels chosen with Command1, in the order picked; empty: every panel.
    QStringList selectedPanels;
    bool cashCreditOn = false;

    ReportRequest request(int kind) const;
    void printreport(const QList<qint16>& kinds);
    void showcollreport(int kind);
    void choosePanels();

private:
    void showRange();
    void checkNumber(QLineEdit* box);
};

class frmdptopdreport : public QWidget {
    Q_OBJECT
public:
    explicit frmdptopdreport(QWidget* parent = nullptr);

    QDateEdit *fdate, *tdate;
    QComboBox* PatTyp;
    QCheckBox* Check1;
    QPushButton* Command1;
    QGroupBox* Frame1;
    QLineEdit *kvlpatno, *tbill, *txtrectno, *txtdate, *kvlname, *treff, *tserv, *TxtpanelId, *TPAID, *tbalance,
        *kvldept, *txtpanel;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    QStringList selectedPanels;
    bool cashCreditOn = false;

    ReportRequest request(int kind) const;
    void printreport(const QList<qint16>& kinds);
    void showdptopdrep(int kind);
    void choosePanels();
};

class frmcancopdlist : public QWidget {
    Q_OBJECT
public:
    explicit frmcancopdlist(QWidget* parent = nullptr);

    QDateEdit *fdate, *tdate;
    QLineEdit* topdtype;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    void printreport(const QList<qint16>& kinds);
    void copdlist(int kind);

private:
    void checkType();
};

// Registers the forms by name (no menu opens them).
void registerOpdSummaryReportForms();

}  // namespace vitalora
