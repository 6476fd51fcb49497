#pragma once
// The surgery charge sheet without widgets: one SURGERY row per operation of an admitted patient
// and its charge lines in BILLTR, told apart by tabval (1 surgery, 2 medicines, 3 anaesthesia,
// 4 other charges, 5 the theatre charge, 6 the theatre gas). The checks before a save, the save
// and the delete (each one transaction with the bill totals, under the bill row the IPD bill
// window takes its edit mark on), the load, the proposed number, the service groups of the form
// and the time boxes. The form is ipd/bill/surgery_form.h. Database errors reach the caller.

#include "data/amount.h"
#include "data/sql_fragment.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace vitalora {

namespace surgery_tab {
constexpr int Surgery = 1;
constexpr int Medicines = 2;
constexpr int Anaesthesia = 3;
constexpr int Other = 4;
constexpr int OtCharge = 5;
constexpr int OtGas = 6;
}  // namespace surgery_tab

// The columns of the surgery and anaesthesia grids, and of the medicines and other-charges grids.
namespace doctor_col {
enum { Code, Name, DocType, Doctor, DoctorName, Charges, Count };
}
namespace item_col {
enum { Code, Name, Qty, Rate, Amount, Count };
}

// The name under which the surgery form keeps its groups in STOREGROUPS.
inline const QString kSurgeryFormName = QStringLiteral("frmsurgery");

// What the form holds, by its controls' names. The grids hold their data rows (the form's rows 1
// to the last), each as its cells' texts.
struct SurgerySheet {
    QString TEXT3;   // surgery number
    QString Text1;   // registration number
    QDate kvdate1;   // surgery date
    QString Text2, Text4, Text8, Text9;   // op. time, out time, anaesthesia start and end
    QString Text10;  // surgery type
    QList<QStringList> fg1, FG3, fg2, FG4;
    QString TOTCHARGE, Label8, totamt;
    QString TGASCHARGE, Label9, tgasamt;
    // The number was opened as a stored surgery (the load found it); a new sheet must not take a
    // number that is saved meanwhile.
    bool stored = false;
};

// The outcome of a save or a delete: done, or refused with the message and the control (by name)
// that takes the focus.
struct SurgeryOutcome {
    bool done = false;
    QString message;
    QString focus;
    QString nextNumber;   // a new sheet whose number was taken meanwhile: the number it may take
    bool refused() const { return !done; }
};

// An amount cell of a grid of the sheet, its text read by the money rule (the amount typed, or the
// one the grid worked out, in the amount style); a blank, or a text the rule refuses (which the
// save refuses), is 0.
Amount surgeryCellAmount(const QStringList& row, int column);
// A grid's column summed over its rows.
Amount surgeryGridSum(const QList<QStringList>& rows, int column);
// The four grid sums and both theatre amounts (their boxes' numbers, to paise).
Amount surgeryGrandTotal(const SurgerySheet& sheet);
// The amount of a medicines or other-charges row: quantity times rate, rounded once to paise.
Amount surgeryRowAmount(const QStringList& row);

// "Y" when the registration may no longer take surgery charges (discharged, or its bill open in
// the IPD bill window), "N" when it may, empty when BILLS has no such registration.
QString getDISCHARGEVAL(const QString& patno);

// The refusal of a save ("SAVE") or delete ("DELETE") while getDISCHARGEVAL says "Y": the fixed
// message, then which of the two holds: the patient is discharged, or the bill is open in an IPD
// window (whose user, since when; the current user's own window said so). Empty when it says "N".
QString surgeryRegistrationRefusal(const QString& patno, const char* verb);

// The checks that need no lock, in the order the save makes them: a surgery or anaesthesia line
// whose service needs a consultant and has none, a number or registration left empty, a time box
// whose text is no time. Empty when the save may go on.
SurgeryOutcome surgerySaveRefusal(const SurgerySheet& sheet);
// The notices the save gives before it writes: no theatre charge, no theatre gas.
QStringList surgeryNotices(const SurgerySheet& sheet);
// The save, in one transaction: the registration's bill row held, refused when discharged or open
// in the IPD bill window, or when the number belongs to another registration's surgery (or, for a
// new sheet, was saved meanwhile: nextNumber then proposes another); the SURGERY row and the lines
// of the six groups replaced; the registration's bill totals recomputed. A typed charge the money
// rule refuses, or a surgery day (or a stored surgery's day) that is closed or out of bounds raises
// SaveRefused, nothing written; so does a grid's rate that the rate row (TypeBillRate) does not let
// the logged-in user type over the rate the line had (bill_line_rates.h).
SurgeryOutcome saveSurgery(const SurgerySheet& sheet);

// The checks of a delete before the question: registration empty, discharged or open, number not
// saved. Empty when the delete may be asked.
SurgeryOutcome surgeryDeleteRefusal(const QString& surgeryCode, const QString& patno);
// The delete, in one transaction: the checks again under the held bill row, every line of the
// surgery and its SURGERY row removed, the bill totals of the registration recomputed.
SurgeryOutcome deleteSurgery(const QString& surgeryCode, const QString& patno);

// A stored surgery as the form shows it: the record, the lines placed by group in stored order
// (grids ending with no empty row), the names of the doctors and the surgery type.
struct LoadedSurgery {
    SurgerySheet sheet;
    QString patientBlock;   // empty when the patient row is missing
    QString surgeryTypeName;
    QString total;          // the stored grand total as a plain number
};
std::optional<LoadedSurgery> loadSurgery(const QString& surgeryCode);
// The patient of a registration: the name in capitals, the address lines, city and state, one per
// line; empty when the registration or its patient row is missing.
QString surgeryPatientBlock(const QString& patno);

// The number proposed for a new surgery: the one after the highest stored (prefix and width kept),
// stepping over numbers in use; empty while no surgery is stored.
QString proposeSurgeryNumber();

// The codes of a group of the surgery form, in stored order; nothing when the group has no rows.
std::optional<QStringList> surgeryGroupCodes(const QString& group);
// The codes each between apostrophes, joined by commas: the department filter of the pickers.
QString quotedCodeList(const QStringList& codes);
// The message of a group that has no codes yet.
QString missingGroupMessage();
// The stored codes of a group of a form, and their replacement in one transaction.
QStringList storeGroupCodes(const QString& formName, const QString& group);
void replaceStoreGroup(const QString& formName, const QString& group, const QStringList& codes);

// The service of the theatre charge or gas group: its code, trimmed name and percentage.
struct GroupService {
    QString code;
    QString name;
    double perc = 0;
};
std::optional<GroupService> groupService(const QString& group);
// percent of the surgery total, to paise.
Amount otAmountOf(double percent, Amount surgeryTotal);

// A time box's text: a time (or a date, read as its midnight) shown as "hh:mm AM"; an empty text
// stays empty; a text that is no time is handed back as typed.
QString surgeryTimeText(const QString& typed);
// True for an empty text and for a text that reads as a time.
bool isSurgeryTime(const QString& typed);
// The stored moment of a time box: the surgery day with the time; a typed Null for an empty box.
QVariant surgeryMoment(const QDate& day, const QString& typed);

}  // namespace vitalora
