#pragma once
// The consultant share entry without widgets (frmconsShare, consultant_share_form.h): what a
// discharged IPD registration's bill owes each consultant, the saved shares of a registration or of
// a consultant over a range of discharge days, the completion of a grid row after an edit, and the
// two saves, each one Transaction (the old rows deleted, the grid's rows inserted).
//
// The grid's cells are texts, as the form shows them; numbers are written as the plain text of the
// double, unrounded. Amounts are rounded to paise only when they are stored.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vitalora {

class SelectionMoney;

// Columns of the patient-wise grid (one row per consultant of the bill).
namespace shareCol {
constexpr int Code = 0;
constexpr int Name = 1;
constexpr int BillAmt = 2;
constexpr int HospPct = 3;
constexpr int HospAmt = 4;
constexpr int ConsPct = 5;
constexpr int ConsAmt = 6;
constexpr int Descr = 7;
constexpr int Unit = 8;
constexpr int Count = 9;
} // namespace shareCol

// Columns of the consultant-wise grid (one row per registration).
namespace consShareCol {
constexpr int Regn = 0;
constexpr int Name = 1;
constexpr int BillNo = 2;
constexpr int Discharge = 3;
constexpr int BillAmount = 4;
constexpr int Share = 5;
constexpr int Descr = 6;
constexpr int Count = 7;
} // namespace consShareCol

// The row kinds of the patient-wise grid (column "unit").
inline constexpr char kIndividualRow[] = "I";
inline constexpr char kUnitMemberRow[] = "U";
// The description of a unit member's row.
inline constexpr char kUnitAmountText[] = "Amount agaist the unit";
inline constexpr char kShareTooHigh[] = "Share Cant be more than 100%";

using ShareRow = QStringList;

// A row of count empty cells.
ShareRow emptyShareRow(int count);

// The registration's BILLS row as the entry shows it.
struct ShareRegistration {
    bool found = false;
    QString patientName; // the patient's name, or the patient code when the patient is missing
    QString billno;
    QString referral; // "Reffered By <name>" or "Source :<SOURCE>"
    QDate discharge;
};
ShareRegistration shareRegistration(const QString& patno);

// The discharged IPD registrations (the codes the entry accepts), optionally discharged within
// [from 00:00, the day after to 00:00).
QString dischargedRegistrationCondition();

// The fresh grid of a registration from its bill lines: one row per consultant with the sum of his
// lines net of their concession (an empty concession counts as none), a unit expanded to one row per
// member (each with the unit's whole amount). Lines without a consultant are left out.
QList<ShareRow> shareRowsFromBill(const QString& patno);
// The registration's saved shares, in the order saved.
QList<ShareRow> savedShareRows(const QString& patno);
bool hasSavedShares(const QString& patno);

// Whether a key on the cell may open an editor: codes and descriptions, the two percentages, and
// an amount only while its percentage is 0 or empty.
bool isShareCellEditable(const ShareRow& row, int column);
// Completes the row after column was edited: a percentage above 100 becomes "0" and the refusal
// text comes back (kShareTooHigh); a percentage above 0 works out the amounts (and, on an
// individual's row, the other side's percentage). Empty when nothing was refused.
QString completeShareRow(ShareRow& row, int column);

// Replaces the registration's saved shares by the rows whose code is not blank: one transaction,
// serialised with every other share save, so that two workstations saving one registration leave
// one whole set. Amounts are rounded to paise as they are stored.
void savePatientShares(const QString& patno, const QString& billno, const QDate& discharge,
                       const QList<ShareRow>& rows);

// A range of discharge days, both ends included.
struct ShareRange {
    QDate from;
    QDate to;
};

// The consultant's saved shares whose date lies in the range, one row per registration.
QList<ShareRow> consultantShareRows(const QString& consultant, const ShareRange& range);
// A registration's row of the consultant-wise grid (registration, name, bill number, discharge,
// bill amount); the other cells empty. Nothing when it has no BILLS row.
std::optional<ShareRow> consultantShareRegistrationRow(const QString& patno);
// A registration takes one row of the consultant's shares: the refusal of patno typed on the row
// (0-based) when another row of the grid has it already, naming that row; empty when it may stand.
QString repeatedRegistrationRefusal(const QList<ShareRow>& rows, int row, const QString& patno);

// Replaces the consultant's shares: those of the range shown (when one was loaded) and those of the
// registrations in the rows, then inserts the rows whose registration is not blank. One
// transaction, serialised like savePatientShares. A registration on two rows is refused (error 1122,
// the text of repeatedRegistrationRefusal) and nothing is written.
void saveConsultantShares(const QString& consultant, const std::optional<ShareRange>& shown,
                          const QList<ShareRow>& rows);

// The bill amount of a registration as the share entry shows it; the second form from the money of
// a selection read at once.
double shareBillAmount(const QString& patno);
double shareBillAmount(const SelectionMoney& money, const QString& patno);

} // namespace vitalora
