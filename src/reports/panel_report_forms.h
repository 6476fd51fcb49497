#pragma once
// The report forms of the panel, revenue and occupancy reports, each on the report form frame
// (report_form_frame.h) and running the standard report of the same subject (panel_reports.h):
// - frmpanelrpt, "Panel Wise Report": the in-patient registrations of the picked panels admitted,
//   billed (a range of bill numbers) or discharged in a period, with their money by panel. Widths
//   under F5; inputs remembered, except the mode and the panels.
// - frmroompanel, "Panel Wise Room Occupancy": the admissions of one panel (blank: every panel)
//   in a period, counted by consultant in charge and the room type of the latest room. Remembers
//   nothing and has no width frame.

#include "ui/widget_declarations.h"

#include <QStringList>
#include <QWidget>

namespace vitalora {

class ReportFormFrame;
class ZevPrintFrame;

class frmpanelrpt : public QWidget {
    Q_OBJECT
public:
    explicit frmpanelrpt(QWidget* parent = nullptr);

    QPushButton* cmdpanel;
    QRadioButton *Option1, *Option2, *Option3;
    QLabel *Label2, *Label3;
    QDateEdit *kvdate1, *kvDate2;
    QLineEdit *Text1, *Text2;
    QGroupBox* frame1;
    QLineEdit *txtregnno, *txtpname, *txtadm, *txtdis, *txtbilno, *txtamt, *tconc, *tcredit, *trefund;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    // The panels of the last pick, in the order picked; empty until the first pick.
    QStringList selectedPanels;

    void printreport(const QList<qint16>& kinds);
    void printpending(int kind);
    void pickPanels();

private:
    void showMode();
    void checkBill(QLineEdit* box);
};

class frmroompanel : public QWidget {
    Q_OBJECT
public:
    explicit frmroompanel(QWidget* parent = nullptr);

    QLineEdit* Text1;
    QDateEdit *fdate, *ToDate;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    void printreport(const QList<qint16>& kinds);
    void printpending(int kind);

private:
    void checkPanel();
};

// Registers the forms by name.
void registerPanelReportForms();

}  // namespace vitalora
