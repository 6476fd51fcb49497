#pragma once
// The bill register and IPD revenue report forms, three buttons each ("Pre&view", "&Print",
// "E&xit") on the report form frame (report_form_frame.h), the widths under F5 (Frame1), inputs
// remembered (the kind options always open on their default):
// - frmBillReg, "Bill Register": the bills of a date range (Text1, Text2): "&Regular Bills"
//   (Option1) the discharged bills, "&With Canceled Bills" (Option2, the default) every bill number
//   of the register with the cancelled ones, from the bill register's definition (standard_reports.h).
// - frmipdrev, "I.P.D. Revenue Summary": the bill lines of the admissions discharged in a date
//   range (Text1, Text2) by department ("&Individual", Option1) or main department ("&Group",
//   Option2, the default), from the IPD revenue summary's definition (ipd_reports.h).
// The patient balance report (balreport) is the balance payment form in its own layout
// (reports/balance_report_form.h).

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class ReportFormFrame;

class frmBillReg : public QWidget {
    Q_OBJECT
public:
    explicit frmBillReg(QWidget* parent = nullptr);

    QDateEdit *Text1, *Text2;
    QGroupBox *Frame1, *Frame2;
    QRadioButton *Option1, *Option2;
    QLineEdit *tdate, *tbillno, *tpatno, *tpname, *tconc, *tpanel, *tcamt;
    QPushButton *Command1, *Command2, *Command3;
    ReportFormFrame* frame;
    // "A" regular bills, "B" with the cancelled bill numbers.
    QString registerKind = QStringLiteral("B");

    // The viewer when preview, else the text writer.
    void printpending(bool preview);
};

class frmipdrev : public QWidget {
    Q_OBJECT
public:
    explicit frmipdrev(QWidget* parent = nullptr);

    QDateEdit *Text1, *Text2;
    QGroupBox *Frame1, *Frame2;
    QRadioButton *Option1, *Option2;
    QLineEdit *tsno, *tdept, *tamt, *tconc, *TNamt;
    QPushButton *Command1, *Command2, *Command3;
    ReportFormFrame* frame;

    // The viewer when preview, else the text writer.
    void printpending(bool preview);
};

// Registers the forms by name (no menu opens them).
void registerIpdRevenueReportForms();

}  // namespace vitalora
