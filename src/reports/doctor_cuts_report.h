#pragma once
// The doctor cuts report (its form is frmconscutsreport, doctor_cuts_report_form.h), without
// widgets: for a period, the cut that each referring consultant (BILLS.cons) earns on the bills of
// the patients he referred.
// - The rows (load_FLEXGRID): one query over the period's OPD bills (by bill date) and discharged
//   admissions (by discharge date) with their live lines (a cancelled line, status "C", counts
//   nowhere, as on the bill); each line's cut percentage from the referral-cut lookup (clsRefBuCuts,
//   one per run) when the consultant has a cut for the line's service or department; the cut
//   rounded to paise. One row per line (Detailed), per department of a bill (Department Wise) or per
//   bill (Patient Wise); a zero cut shows only with "Show Zero Amount".
// - The totals (calcindivtot): a total after each patient (Detailed, Department Wise), after each
//   consultant and at the end; a bill's amount counts once per patient.
// - The printed report (CutReportPRINT): the ordinary rows as one definition for runReport, grouped
//   by consultant (and by registration, headed by its bill number, except Patient Wise).
// A balance is the bill amount less the registration's live payments and credits plus its live
// refunds, whatever their dates (sumPaymentsOfEach).

#include "billing/patient_record.h"
#include "consultants/referral_cut_lookup.h"
#include "reports/consultant_reports.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vitalora {

enum class CutPatients { Opd, Ipd, Both };
enum class CutLayout { Detailed, DepartmentWise, PatientWise };

// The print widths as the boxes hold them (a text that is 0, empty or no number leaves the column
// out).
struct CutWidths {
    QString patlen = QStringLiteral("5");
    QString namelen = QStringLiteral("8");
    QString bnolen = QStringLiteral("5");
    QString datelen = QStringLiteral("8");
    QString grouplen = QStringLiteral("5");
    QString amtlen = QStringLiteral("5");
    QString netlen = QStringLiteral("5");
    QString grosslen;
    QString discountlen;
    QString cutlen = QStringLiteral("5");
    QString panellen = QStringLiteral("5");
    QString balancelen = QStringLiteral("5");
    QString srclen = QStringLiteral("8");
    QString kvdiff;
};

struct DoctorCutChoices {
    QDate from;
    QDate to;
    bool allConsultants = true;
    QStringList consultants;
    bool allSources = true;
    QStringList sources;
    CutPatients patients = CutPatients::Ipd;
    CutLayout layout = CutLayout::DepartmentWise;
    bool showZero = false;
    bool selectedDepartments = false;
    QStringList departments;
    bool selectedReferralType = false;
    QString referralType;             // the referral combo's text
    bool basedOnBillClearDate = false;
    CutWidths widths;
};

inline constexpr char kCutsPickConsultant[] = "Please Select all or atleast one consultant in the list.";
inline constexpr char kCutsPickSource[] = "Please Select all or atleast one source.";
inline constexpr char kCutsPickDepartment[] = "Please select atleast one department";
inline constexpr char kCutsNoData[] = "No Data found";

// The first refusal of Show, or empty when the report may be built.
QString doctorCutsRefusal(const DoctorCutChoices& choices);

// One row of the result: an ordinary row (a line, a department of a bill or a bill) or a total.
struct CutGridRow {
    enum class Kind { Line, PatientTotal, ConsultantTotal, GrandTotal };
    Kind kind = Kind::Line;
    QString code;          // the referring consultant's code, as read
    QString consultant;    // "name (code)"
    QDate date;
    QString billno;
    QString patno;         // "Total" on patient and consultant totals
    QString name;
    QString serv;          // the service, or the department
    double gross = 0;
    double discount = 0;
    double amount = 0;     // net of the concession
    double cut = 0;
    double billAmount = 0;
    double balance = 0;
    QString panel;
    QString source;
    bool isTotal() const { return kind != Kind::Line; }
    double afterCut() const { return amount - cut; }
};

struct DoctorCutRun {
    QList<CutGridRow> rows;
    QString referralTypeCaption;   // " for referral Type ..." or empty
    QString sourceCaption;         // "For Source (...)" or empty
    QList<clsZqPatient> collSummCut;   // each consultant's cut on each registration
    qint64 lines = 0;              // the query's rows
};

// Builds the rows (load_FLEXGRID) and adds their totals (calcindivtot). cuts: the run's lookup.
// progress is told "Working n/count" every hundred lines.
DoctorCutRun buildDoctorCuts(const DoctorCutChoices& choices, clsRefBuCuts& cuts,
                             const std::function<void(const QString&)>& progress = {});

// Adds the patient totals (Detailed, Department Wise), the consultant totals and the grand total.
void calcindivtot(QList<CutGridRow>& rows, CutLayout layout);

// The grid's columns.
namespace cut_grid {
constexpr int Code = 0, Cons = 1, Date = 2, Billno = 3, Patno = 4, Name = 5, Serv = 6, Gross = 7, Disc = 8, Amt = 9,
              Cut = 10, BillAmt = 11, Balance = 12, Panel = 13, Source = 14, Total = 15, AfterCut = 16, Count = 17;
}  // namespace cut_grid

// The grid's model: the rows in the columns above; patient totals yellow, consultant totals green,
// the grand total cyan (from column 1 on).
class DoctorCutsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<CutGridRow> rows, CutLayout layout);
    // A row's own colour over every cell from column 1 on (highlightrowCOLOR); cleared by setRows.
    void setRowColour(int row, const QColor& colour);
    const QList<CutGridRow>& rows() const { return rows_; }
    CutLayout layout() const { return layout_; }
    QString text(int row, int column) const;
    static QString heading(int column, CutLayout layout);
    // Widths in twips (0 hidden; -1 the grid's default).
    static int columnTwips(int column, CutLayout layout);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<CutGridRow> rows_;
    QHash<int, QColor> rowColours_;
    CutLayout layout_ = CutLayout::DepartmentWise;
};

// The printed report of the grid's ordinary rows (no records when there are none). Texts are cut to
// their fields' sizes.
ConsultantReport doctorCutsReport(const QList<CutGridRow>& rows, const DoctorCutChoices& choices,
                                  const QString& referralTypeCaption, const QString& sourceCaption);

// CutReportPRINT: says kCutsNoData when the grid holds no ordinary row; otherwise runs the report
// in the output kind.
void CutReportPRINT(int kind, const QList<CutGridRow>& rows, const DoctorCutChoices& choices,
                    const QString& referralTypeCaption, const QString& sourceCaption);

}  // namespace vitalora
