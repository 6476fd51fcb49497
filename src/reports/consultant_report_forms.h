#pragma once
// The consultant report forms; their definitions are in reports/consultant_reports.h.
// - FRMREPCONSSHARE, "Bill Wise Consultant Share": "&Select Consultant", the two dates,
//   "Pre&view" (the report viewer) and "&Print" (the text printer), "E&xit". Its dates are
//   remembered between openings.
// - frmconsperform, "Consultant Performance BreakUp": the two dates, "&Select Consultant" (the
//   consultants and units) and the print frame.
// - consultant, "Consultant" (the consultant visit report): dates or IPD bill numbers, OPD, IPD or
//   both, the consultants, the column widths under F5, and the print frame. Its choices are
//   remembered between openings.

#include "reports/consultant_reports.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vitalora {

class ReportFormFrame;

class ZevPrintFrame;

// The codes marked in the multiple-select picker over the list query, the one validateCode hands
// back last; empty when nothing was marked or the picker was left. placeholder: a code that no row
// carries, so that the picker always opens.
QStringList pickMarkedCodes(QObject* form, const QString& keyField, const QString& table, const QString& listQuery,
                            const QString& order, const QString& orderChoices, const QString& caption,
                            const QString& placeholder);

class FRMREPCONSSHARE : public QWidget {
    Q_OBJECT
public:
    explicit FRMREPCONSSHARE(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label3;
    QLabel* Consname;
    QPushButton* Text1;
    QDateEdit* tdatefrom;
    QDateEdit* tdateto;
    QPushButton* Command1;
    QPushButton* prncomm;
    QPushButton* cmdExit;

    // The chosen consultants (the last "&Select Consultant").
    QStringList consultants;

    void chooseConsultants();
    // The report on screen (prev) or on the text printer.
    void printpending(bool prev);

private:
    ReportFormFrame* frame_ = nullptr;
};

class frmconsperform : public QWidget {
    Q_OBJECT
public:
    explicit frmconsperform(QWidget* parent = nullptr);

    QLabel* Label3;
    QDateEdit* kvfdate;
    QDateEdit* kvtdate;
    QPushButton* Command1;
    ZevPrintFrame* PrintFrame1;

    QStringList selectedConsultants;

    void chooseConsultants();
    void printreport(const QList<qint16>& kinds);

private:
    ReportFormFrame* frame_ = nullptr;
};

class consultant : public QWidget {
    Q_OBJECT
public:
    explicit consultant(QWidget* parent = nullptr);

    QGroupBox* Frame2;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLabel* Label1;
    QLabel* Label2;
    QDateEdit* kvdate1;
    QDateEdit* kvDate2;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QGroupBox* Frame3;
    QRadioButton* optopd;
    QRadioButton* optipd;
    QRadioButton* optBoth;
    QCheckBox* Check1;
    QLabel* Label5;
    QComboBox* TEXT3;
    QPushButton* selconsu;
    QGroupBox* Frame1;
    QLineEdit* tdate;
    QLineEdit* trno;
    QLineEdit* tpname;
    QLineEdit* tamt;
    QLabel* Label4;
    ZevPrintFrame* PrintFrame1;

    // The chosen consultant codes; empty before the first choice.
    QStringList consultantList;

    void chooseConsultants();
    // The choices as the report reads them.
    VisitSelection selection() const;
    void printreport(const QList<qint16>& kinds);
    void showconsreport(int kind);

private:
    ReportFormFrame* frame_ = nullptr;
    void dateOrBill();
    void kindChosen();
    void checkBill(QLineEdit* box);
};

// Registers the share entry, the report forms (frmrepo1 and frmconscutsreport too), the main
// window's showConsShareForm and the consultant report methods.
void registerConsultantReportForms();

}  // namespace vitalora
