#pragma once
// The report forms of the medical records:
// - frmicdreg ("ICD Register"): the ICD range Text1 to Text2, the admission dates kvdate1 to
//   kvDate2, "Pre&view" Command1 (the report viewer), "&Print" Command2 (the text printer), "E&xit"
//   Command3; the width boxes of Frame1 "Adjust Widths" under F5. The rows are those of the
//   standard ICD register (reports/ipd_reports.h) in the form's own layout.
// - frmconperf ("Consultant Wise Performance Report"): the consultant codes Text1 to Text2 (checked
//   against the consultant lines), the admission dates kvdate1 to kvDate2, the print frame
//   PrintFrame1 and the width boxes of Frame1 under F5. The rows are those of the standard consultant
//   wise performance report (reports/consultant_standard_reports.h).
// - frmletter ("Letters   "): the letter codes Text1 to Text2, "Print/Preview" Command1 (the letters
//   of the range in the report viewer, letter_report.h), "Exit" Command3.
// Inputs of the first two are remembered between openings; Enter moves on, Esc closes.

#include <QDate>
#include <QPointer>
#include <QWidget>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace vitalora {

class ReportFormFrame;

class ZevPrintFrame;

class frmicdreg : public QWidget {
    Q_OBJECT
public:
    explicit frmicdreg(QWidget* parent = nullptr);
    void printpending(const QString& first, const QString& last, const QDate& from, const QDate& to, bool preview);

    QLineEdit *Text1, *Text2;
    QDateEdit *kvdate1, *kvDate2;
    QPushButton *Command1, *Command2, *Command3;
    QGroupBox* Frame1;
    QLineEdit *tpno, *tname, *tcon, *ti1, *ti2, *ti3, *tadm, *tdis, *TBD;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReportFormFrame* frame_ = nullptr;
};

class frmconperf : public QWidget {
    Q_OBJECT
public:
    explicit frmconperf(QWidget* parent = nullptr);
    void printreport(const QList<qint16>& kinds);
    void printpending(const QString& first, const QString& last, const QDate& from, const QDate& to, int kind);

    QLineEdit *Text1, *Text2;
    QDateEdit *kvdate1, *kvDate2;
    ZevPrintFrame* PrintFrame1;
    QGroupBox* Frame1;
    QLineEdit *tpno, *tcon, *tadm, *tnop, *trtype;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReportFormFrame* frame_ = nullptr;
};

class frmletter : public QWidget {
    Q_OBJECT
public:
    explicit frmletter(QWidget* parent = nullptr);
    void Command1_Click();
    // The preview window, one for the form, bound anew at each press.
    QWidget* preview() const { return preview_; }

    QLineEdit *Text1, *Text2;
    QPushButton *Command1, *Command3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> preview_;
};

// Registers frmicdreg, frmconperf and frmletter by name.
void registerMedicalRecordReportForms();

}  // namespace vitalora
