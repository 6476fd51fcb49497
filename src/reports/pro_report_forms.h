#pragma once
// The PRO, admitted-by-doctor and chemist report forms on the report form frame
// (report_form_frame.h), each with its definition beside it:
// - FrmproReport, "PRO Report": over a range of bill days, the bills whose consultant is attached
//   to a chosen PRO, each bill's net amount in each chosen department, grouped by PRO. A
//   consultant attached to several chosen PROs files the bill once, under the chosen PRO of the
//   lowest code; a PRO that was not chosen never holds a bill. Cash or credit bills, one panel,
//   cancelled lines left out; "&Select Dept." and "Select PR&O" choose the departments and the
//   PROs (both needed); F5 the widths. Work table TmpProRep.
// - docrpt, "Addmitted By Doctor": the bill lines of the registrations of a range of bill days,
//   doctor by doctor (the refer-by doctor report's definition, consultant_standard_reports.h, in
//   the form's layout): a doctor code range, chosen departments, cash or credit (when the
//   hospital bills apart, syrqcashcred) and cancelled lines hidden; F5 the widths.
// - frmmisc, "Miscellaneous Report": the chemist bill lines and the credit notes of the user's
//   billing departments (or, for a user without any, of the departments picked) over a range of
//   days, the credit notes negative so that the total is net. Three buttons: "Pre&view" the
//   viewer, "&Print" the text writer, "E&xit". Work table tmpchemist.
// Whole days everywhere: a row at 23:59:30 of the last day is inside. A cancelled line is one
// marked Y; a line without a mark is live. None is opened by a menu item: each is registered by
// name, which the main window's proReport and miscellaneousReport open.

#include "reportkit/report_form_definition.h"
#include "ui/widget_declarations.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

namespace vitalora {

class ReportFormFrame;
class ZevPrintFrame;
struct TableDef;

// The PRO report over FrmproReport's inputs; the chosen codes are the collections "deptList" and
// "proList".
ReportProcedure proReport(ReportProgress progress = {});
// The control to go to when the PRO report lacks a choice, after saying so ("deptbtn" for the
// departments, "PROBTN" for the PROs); empty when both are chosen.
QString proReportMissingChoice(const ReportRequest& request);
namespace pro_report_forms {
// TmpProRep, the PRO report's work table: a bill's net amount in one department a row.
TableDef proWorkTable();
}  // namespace pro_report_forms

// The refer-by doctor report over docrpt's inputs; the chosen departments are the collection
// "deptList". The cash or credit choice counts, also in the heading, only while the hospital bills
// apart (request.syrqcashcred).
ReportProcedure doctorFormReport();

// The chemist report over frmmisc's inputs; the departments are the collection "departments".
// chemistTotal, when given, receives the sum of the chemist lines when the chemist lines were read.
ReportProcedure chemistReport(ReportProgress progress = {}, std::shared_ptr<std::optional<double>> chemistTotal = {});

class FrmproReport : public QWidget {
    Q_OBJECT
public:
    explicit FrmproReport(QWidget* parent = nullptr);
    // The window's load (run by the opener): a remembered panel's name.
    void load();

    QDateEdit *kvdate1, *kvDate2;
    QComboBox* CashCredCombo;
    QLineEdit* tpanel;
    QLabel* panelname;
    QCheckBox* chkCANREC;
    QPushButton *deptbtn, *PROBTN;
    QGroupBox* Frame1;
    QLineEdit *txtSNo, *txtpatno, *txtdate, *txtname, *Tcons, *txtpanel, *txtdcode;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    // The chosen codes, in the order picked.
    QStringList deptList;
    QStringList proList;

    void printreport(const QList<qint16>& kinds);
    // Picking nothing keeps the departments chosen before.
    void chooseDepartments();
    // Picking nothing clears the PROs.
    void choosePros();
    // The typed panel as on file (else the list's choice) and its name beside it.
    void tpanelValidate();
};

class docrpt : public QWidget {
    Q_OBJECT
public:
    explicit docrpt(QWidget* parent = nullptr);

    QDateEdit *fdate, *ToDate;
    QLineEdit *docid, *todocid;
    QPushButton* Command1;
    QLabel *deptname, *Label14;
    QComboBox* Combo1;
    QCheckBox* HIDEBILL;
    QGroupBox* Frame1;
    QLineEdit *tdate, *tregno, *tname, *Tcons, *tserv, *tdep;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    bool cashCreditOn = false;
    QStringList deptList;

    void printreport(const QList<qint16>& kinds);
    // Each press replaces the choice; picking nothing clears it.
    void chooseDepartments();
    // Warns when the first doctor code is above the last.
    void todocidLostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void doctorreport(int kind);
};

class frmmisc : public QWidget {
    Q_OBJECT
public:
    explicit frmmisc(QWidget* parent = nullptr);

    QDateEdit *fdate, *ToDate;
    QLineEdit* txtdpt;
    QPushButton* cmdselect;
    QGroupBox* Frame2;
    QRadioButton *chkboth, *chkchem, *chkcnote;
    QGroupBox* Frame1;
    QLineEdit *tsno, *tregno, *tname, *tbillno, *tdescr, *tamt;
    QPushButton *prevcomm, *prncomm, *exitcomm;
    ReportFormFrame* frame;

    // The departments reported: the user's billing departments, else the ones picked.
    QStringList departments;

    // The viewer when preview, else the text writer; tamt shows the chemist total after the run.
    void printpending(bool preview);
    void chooseDepartments();
};

// Registers the forms by name (no menu item opens them).
void registerProReportForms();

}  // namespace vitalora
