#pragma once
// The TPA pre-authorisation record (frmTPA, tpa_entry_form.h) without widgets: the columns of
// TPAMAST and of the patient master that the form shows, the checks before a save, the number
// proposed and drawn, loading an entry with its lines, and the save.
//
// Numbers come from the series "TPA" (AD-0000001 first): the form proposes the series' next
// number, and a new entry saved under the number proposed draws it inside the save's transaction,
// so two workstations saving at once get two numbers. A number typed by hand is kept as typed; it
// is refused when another entry took it meanwhile. TPAMAST, its TPATR lines and the PATIENT row
// are written together or not at all.

#include "data/amount.h"
#include "data/undecided_save.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace vitalora {

class Connection;

// How a column's value is held and written.
enum class TpaValue { Text, Number, Date };

struct TpaColumn {
    const char* column;   // the column as written
    TpaValue kind;
};

// TPAMAST's columns in the order the save writes them (Admno apart).
const QList<TpaColumn>& tpaHeaderColumns();
// PATIENT's columns that the form reads and writes (Code apart), in the order written.
const QList<TpaColumn>& tpaPatientColumns();

// One line of an entry: kind "H" disease history, "T" proposed treatment, "E" expected expense.
struct TpaLine {
    QString typ;
    QString icode;
    QString val;           // H and T: "Y" or "N"; never written for E
    QString descr;         // H and T; never written for E
    TypedAmount expense;   // E: the amount as read from its cell (readTpaExpense), or as stored
};

// An expected expense typed for the code, read by the money rule ("The amount of E1"): the
// reading the line keeps until the save, which tells its refusal.
TypedAmount readTpaExpense(const QString& typed, const QString& code);

// Values keyed by the column in lower case.
using TpaValues = QHash<QString, QVariant>;

struct TpaEntry {
    QString admno;
    // A save whose COMMIT answer was lost and whose outcome no server could tell yet: the next
    // save asks the server first.
    UndecidedSave undecided{QStringLiteral("TPAMAST")};
    TpaValues header;    // TPAMAST, by tpaHeaderColumns
    QString patientCode;
    TpaValues patient;   // PATIENT, by tpaPatientColumns
    QList<TpaLine> lines;
};

// The first check that fails, as the form shows it ("Admission No. Can't  Be Blank", ...); empty
// when the entry may be saved.
QString tpaEntryRefusal(const TpaEntry& entry);

// The number the form proposes: the series' next number, nothing drawn. "AD-0000001" for a
// database without entries.
QString proposedTpaNumber();

// The stored entry with its lines (header empty when there is none); the patient part is left
// empty (tpaPatient reads it).
TpaEntry loadTpaEntry(const QString& admno);
// The patient master's values of the code; empty when there is no such patient.
TpaValues tpaPatient(const QString& code);

// Saves the entry in one transaction and returns its number. drawNumber: a new entry whose number
// is the one proposed; the series' number is drawn and may differ from the proposal when another
// workstation saved first. Otherwise a stored number is updated (Admno kept), and a number that
// no entry has is inserted as typed. A line whose kind and code came before is written once, from
// its first row. Errors are raised and nothing is written: among them a new entry whose typed
// number another entry took meanwhile. An entry date (Bdate, or a stored entry's) that is closed or
// out of bounds, or an amount line the money rule refuses, raises SaveRefused.
QString saveTpaEntry(TpaEntry& entry, bool drawNumber, bool storedBefore, Connection* connection = nullptr);

}  // namespace vitalora
