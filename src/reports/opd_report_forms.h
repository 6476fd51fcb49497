#pragma once
// The report forms of the OPD and collection reports, each on the report form frame
// (report_form_frame.h) with its definition beside it:
// - frmdcr, "Daily Collection Report" (daily_collection_report.h): date or receipt-number wise,
//   BOTH/OPD/IPD, pay mode and user filters, receipts/refunds/credit notes, the cancelled ones
//   hidden or shown, balance and concession columns, summary only; F5 the widths and "Req Time",
//   F6 "Additional Information" (the receipt type). Inputs remembered, except dates and the type.
// - frmpatservRep, "Patient Wise Service Report" (patient_service_report.h,
//   patient_service_grid.h): patient or panel and Id No., the dates, "Show", "Cancel", "Exit",
//   "Advance"; the grid with a total line after each run of one registration and the grand totals
//   under it; the print frame prints the lines the grid holds. Widths under F5, not remembered.
// - servicewiserep, "Service Wise Report" (service_wise_report.h): dates, IPD/OPD, cash or
//   credit (with the option on), consultant, services, registration, "Summary Only"; widths
//   under F5; inputs remembered.

#include "reports/patient_service_grid.h"
#include "ui/widget_declarations.h"

#include <QStringList>
#include <QWidget>

namespace vitalora {

class ReportFormFrame;
class ZevPrintFrame;

class frmdcr : public QWidget {
    Q_OBJECT
public:
    explicit frmdcr(QWidget* parent = nullptr);
    // The window's load (run by the opener): today's dates from the server.
    void load();

    QRadioButton *Option1, *Option2;
    QLabel* Label1_0;
    QDateEdit *fdate, *tdate;
    QDateTimeEdit *fdate1, *tdate1;
    QLineEdit *Text1, *Text2;
    QComboBox* Combo1;
    QCheckBox* Check3;
    QLineEdit* tpaymode;
    QCheckBox* Check2;
    QLineEdit* tuser;
    QCheckBox *trcp, *trfd, *tcrn, *Check1, *showbal, *chkconc, *tsumm;
    QGroupBox* Frame3;
    QRadioButton *Option3, *Option4, *Option5;
    QGroupBox* Frame1;
    QComboBox* reqtime;
    QLineEdit *tsno, *trcptno, *tpatno, *tbillno, *tpcode, *tpatname, *tpay, *tchqno, *tchqdt, *tbank, *tamt, *tserv,
        *tservnew, *txtbcon, *tconc, *txtnetamt, *tusername;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    QString payModeName;

    void printreport(const QList<qint16>& kinds);
    void DATEVISIBLE();
    void dcrreport(int kind);
    double get_concession(const QString& patno);
    bool closing() const;

private:
    void option1Clicked();
    void option2Clicked();
    void checkCode(QLineEdit* box);
};

class frmpatservRep : public QWidget {
    Q_OBJECT
public:
    explicit frmpatservRep(QWidget* parent = nullptr);

    QRadioButton *optpat, *optpanel;
    QLineEdit *txtpatno, *txtpanel, *txtid;
    QLabel *lblpatname, *lblpanel, *lbltotqty, *lbltotamt;
    QDateEdit *datefrom, *dateupto;
    QPushButton *cmdOK, *cmdCancel, *cmdExit, *cmdadvance, *cmdhide, *Command1;
    QWidget* Picadvance;
    QGroupBox* Frame2;
    QLineEdit *lenRegno, *lenpcode, *kvbdate, *lenitem, *lenqty, *lenrate, *lenamt;
    QTableView* fg1;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;
    PatientServiceModel* lines;
    RegistrationTotalsProxy* totals;

    void LoadInitially();
    void LoadReport();
    void EnableFalseAll();
    void printreport(const QList<qint16>& kinds);
    void PrintThisRep(int kind);

    // The bottom panel: the totals, the widths hint and the print frame.
    QWidget* Picture3;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void modeChosen();
    void checkPatient();
    void checkPanel();
};

class servicewiserep : public QWidget {
    Q_OBJECT
public:
    explicit servicewiserep(QWidget* parent = nullptr);

    QDateEdit *fdate, *tdate;
    QComboBox *tchoice, *Combo1;
    QLabel* Label14;
    QLineEdit *tconsultant, *regstext, *tsumonly;
    QCheckBox* chkservice;
    QPushButton* seldeptt;
    QGroupBox* Frame1;
    QLineEdit *tbill, *tstatus, *tpanel, *tpatname, *tsname, *tamt, *Tcons, *trate, *tqty, *costlen;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    bool cashCreditOn = false;
    QStringList selectedServices;

    void printreport(const QList<qint16>& kinds);
    void deptreport(int kind);
    void chooseServices();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Registers the three forms and their report methods.
void registerOpdReportForms();

}  // namespace vitalora
