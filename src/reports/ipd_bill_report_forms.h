#pragma once
// The report forms of the IPD bills and revenue, each on the report form frame
// (report_form_frame.h) with its definition beside it:
// - frmadmdisreg, "Admission Discharge Register": the admissions of a date range (kvdate1,
//   kvDate2), discharged first, from the admission discharge register's definition
//   (ipd_reports.h) in the form's layout; widths under F5 (Frame1), inputs remembered. To earlier
//   than From gives "Invalid Date" and To takes From; one day (From equal to To) is a valid range.
// - frmbillsummary, "Bills Summary": three buttons; the IPD bills admitted in a date range
//   (Option1, kvdate1 to kvDate2) or of a bill-number range (Option2, Text1 to Text2) with their
//   payments and balances, from the bills payment register's definition (deposit_reports.h); the
//   name width under F5 (Frame1); inputs remembered.
// - Balance, "Balance Report": the discharged or admitted IPD bills of a date range (fdate,
//   tdate, Combo1) valued as on provdate, of one panel (txtpanel) or all, zero balances only with
//   zerobal, from the balance report's definition (deposit_reports.h); fixed widths, no F5; inputs
//   restored, never saved.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class ReportFormFrame;
class ZevPrintFrame;

class frmadmdisreg : public QWidget {
    Q_OBJECT
public:
    explicit frmadmdisreg(QWidget* parent = nullptr);

    QDateEdit *kvdate1, *kvDate2;
    QGroupBox* Frame1;
    QLineEdit *tsno, *tpno, *tname, *tcon, *tadm, *tdis, *tamt;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    void printreport(const QList<qint16>& kinds);
    void printpending(int kind);
    // The range check when To loses the focus.
    void checkRange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class frmbillsummary : public QWidget {
    Q_OBJECT
public:
    explicit frmbillsummary(QWidget* parent = nullptr);

    QRadioButton *Option1, *Option2;
    QDateEdit *kvdate1, *kvDate2;
    QLineEdit *Text1, *Text2;
    QLabel* Label5;
    QGroupBox* Frame1;
    QLineEdit *txtSNo, *txtadm, *txtdis, *txtregnno, *txtpname, *txtbilno, *txtamt, *txtpaid, *txtbalance;
    QPushButton *Command1, *Command2, *Command3;
    ReportFormFrame* frame;

    // The viewer when preview, else the text writer.
    void printpending(bool preview);

private:
    void rangeChosen();
    void checkBill(QLineEdit* box);
};

class Balance : public QWidget {
    Q_OBJECT
public:
    explicit Balance(QWidget* parent = nullptr);
    // The window's load (run by the opener): today's dates, then what was typed last.
    void load();

    QDateEdit *fdate, *tdate, *provdate;
    QComboBox* Combo1;
    QLineEdit* txtpanel;
    QCheckBox* zerobal;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    void printreport(const QList<qint16>& kinds);
    void showbalpaymentreport(int kind);

private:
    void checkPanel();
};

// Registers the forms by name (no menu opens them).
void registerIpdBillReportForms();

}  // namespace vitalora
