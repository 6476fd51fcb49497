#pragma once
// The panel and department report forms that run a standard report of the same subject, each on
// the report form frame (report_form_frame.h):
// - frmpanelcons, "Panel Wise Consultan Report": admissions of a period counted by consultant in
//   charge and panel (panel_reports.h). Buttons "Pre&view", "&Print", "E&xit"; remembers nothing.
// - frmpanelconcrep, "Panel Wise Concession Report": the bill lines of the picked panels (and
//   departments) against the hospital's own rate. Print frame; widths under F5; inputs remembered.
// - frmdeptrep, "Report": the services of the picked departments with one rate column per room
//   type (price_list_reports.h). Buttons "Pre&view", "Dos&Printing", "E&xit"; widths under F5,
//   stored only by "E&xit".
// - FRMOPDPANELREPORT, "OPD Panel Wise Service Availed": the OPD registrations and bills of the
//   picked panels that availed a service of the picked departments, by bill date or registration
//   number. Print frame; widths under F5; inputs remembered, except the mode and the picks.

#include "ui/widget_declarations.h"

#include <QStringList>
#include <QWidget>

namespace vitalora {

class ReportFormFrame;
class ZevPrintFrame;

class frmpanelcons : public QWidget {
    Q_OBJECT
public:
    explicit frmpanelcons(QWidget* parent = nullptr);

    QDateEdit *fdate, *ToDate;
    QPushButton *prevcomm, *prncomm, *exitcomm;
    ReportFormFrame* frame;

    // Preview: the report viewer; else the text printer.
    void buildPanelConsultantReport(bool preview);
};

class frmpanelconcrep : public QWidget {
    Q_OBJECT
public:
    explicit frmpanelconcrep(QWidget* parent = nullptr);

    QDateEdit *kvdate1, *kvDate2;
    QComboBox* Combo1;
    QCheckBox *Check1, *Check2;
    QPushButton *Panelbtn, *deptbtn;
    QGroupBox* Frame1;
    QLineEdit *tpatno, *tname, *tbillno, *tserv, *tdate;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    // The picks, in the order picked; no department picked means every department.
    QStringList selectedPanels, selectedDepts;

    void printreport(const QList<qint16>& kinds);
    void buildConcessionReport(int kind);
};

class frmdeptrep : public QWidget {
    Q_OBJECT
public:
    explicit frmdeptrep(QWidget* parent = nullptr);

    QPushButton *Command8, *Command5, *Command6, *Command7;
    QGroupBox *Frame2, *Frame3;
    QLineEdit *kvicode, *kviname, *kvrate, *kvdcode, *kvdname, *kvrcode;
    ReportFormFrame* frame;

    QStringList selectedDepts;

    // Preview: the report viewer; else the text printer.
    void dptroomwise(bool preview);
};

class FRMOPDPANELREPORT : public QWidget {
    Q_OBJECT
public:
    explicit FRMOPDPANELREPORT(QWidget* parent = nullptr);

    QPushButton *cmdpanel, *Cmddept;
    QRadioButton *Option1, *Option2;
    QLabel *Label2, *lbtype;
    QDateEdit *kvdate1, *kvDate2;
    QLineEdit *Text1, *Text2;
    QComboBox* Combo1;
    QGroupBox* frame1;
    QLineEdit *txtregnno, *trefund, *txtpname, *txtadm, *txtdis, *txtbilno, *txtserv, *txtamt, *tconc, *txtbal,
        *TXTUSER;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    // The picks, in the order picked; both are needed for a run.
    QStringList selectedPanels, selectedDepts;
    // The setting syrqcashcred: the Type list is shown and read.
    bool cashCreditOn = false;

    void printreport(const QList<qint16>& kinds);
    void printpending(int kind);

private:
    void showMode();
    void checkRegistration(QLineEdit* box);
};

// Registers the forms by name.
void registerPanelRevenueReportForms();

} // namespace vitalora
