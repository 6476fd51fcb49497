#pragma once
// The clinical record and the doctor's advice of an admission, without widgets.
//
// CLINICTR holds one row per value: the registration, the date and the time typed, the head
// (CLINICM code) and its type letter (C clinical data, I intake, O outtake, M medicines, N notes)
// and the value. frmclinicalrecord (clinical_record_form.h) shows five grids over them: the first
// one value column per head of type C and one row per date and time; the others one row per entry
// of the first head of their type. PRESCRIPTION holds the doctor's advice lines, shown by frmadvice
// (advice_form.h).
//
// The grids carry their heads' codes, so a head renamed in CLINICM still finds its values; stored
// values that no grid shows (a head removed from CLINICM) are kept and written back as they were.
// Rows come back in date and time order, times compared as times (9:30 before 10:15). A save
// replaces the registration's rows in one transaction, and refuses, writing nothing, when another
// workstation changed them after they were loaded.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <optional>

namespace vitalora {

inline constexpr char kFirstEnterRegnNo[] = "FIRST ENTER THE PATIENT REGN. NO.";
inline constexpr char kRecordSaved[] = "RECORD SAVED";
inline constexpr char kTimeFormatIncorrect[] = " Date Format incorrect, pls Re-enter";
inline constexpr char kAdviceRegnNo[] = "First Enter the Patient's Regn. No.";
inline constexpr char kAdviceSaved[] = "record saved";

struct ClinicHead {
    QString code;
    QString name;   // trimmed
};

// The five grids, in tab order.
enum ClinicalTab { ClinicalData = 0, Intake = 1, Outtake = 2, Medicines = 3, Notes = 4 };
inline constexpr int kClinicalTabs = 5;
// The type letter of a tab's entries.
QString clinicalTypeLetter(int tab);

struct ClinicalRow {
    QString date;          // the DATE cell (clinicalDateText), blank when none
    QString time;          // the TIME cell
    QStringList values;    // one cell per head of the grid
};

struct ClinicalGrid {
    QList<ClinicHead> heads;   // tab 0: every head of type C; the others: the first head of the type
    QList<ClinicalRow> rows;
};

// A stored value that no grid shows, kept as it was.
struct KeptClinicalValue {
    QDateTime cdate;
    QString ctime, tcode, tval, typ;
};

struct ClinicalRecord {
    QString patno;
    std::array<ClinicalGrid, kClinicalTabs> grids;
    QList<KeptClinicalValue> kept;
    QString stamp;   // the stored rows as loaded (record_stamps.h)
};

// The heads of each grid (tab 0: all heads of type C as read; others: the first head of the type,
// an empty head when there is none).
std::array<QList<ClinicHead>, kClinicalTabs> clinicalHeads();
// The registration's stored values laid out over the grids, rows in date and time order.
ClinicalRecord loadClinicalRecord(const QString& patno);
// The patient shown beside the registration box: name in upper case, addr1, addr2, city, state;
// empty when the registration or its patient is missing.
QStringList clinicalPatientLines(const QString& patno);

// A date cell's text: dd/MM/yyyy, with " h:mm" when the value carries a time of day.
QString clinicalDateText(const QDateTime& value);
// A date cell read back; invalid for a blank or unreadable text.
QDateTime clinicalDateOf(const QString& text);
// The time check of the TIME cells: blank gives the current time "h:mm"; a text longer than five
// characters the current time; 9:5 becomes 9:05; a plain number is a day count whose fraction is
// the time. A text that is no time gives nullopt (the caller shows kTimeFormatIncorrect and
// empties the cell).
std::optional<QString> chktime(const QString& text, const QTime& now);
// Orders texts of times as times; texts that are no time after them, in text order.
bool timeBefore(const QString& a, const QString& b);

// Empty when the record may be saved, else the message (no registration; a date cell that is no
// date, named by its tab and row).
QString clinicalRecordRefusal(const ClinicalRecord& record);
// Replaces the registration's stored values: one transaction; error 1122 with the workstation
// message when the rows changed since record.stamp. A row without a date stores nothing; tab 0
// stores each filled value cell; the other tabs each row that has a date and a time.
void saveClinicalRecord(const ClinicalRecord& record);

// The doctor's advice.
struct AdviceLine {
    QString date, time, ccode, mcode, dose, route, frequency, staff, remarks;
};
struct AdviceRecord {
    QString patno;
    QList<AdviceLine> lines;
    QString stamp;
};
AdviceRecord loadAdvice(const QString& patno);
QString adviceRefusal(const AdviceRecord& record);
// Replaces the registration's lines (each with a date) in one transaction; as saveClinicalRecord.
void saveAdvice(const AdviceRecord& record);

}  // namespace vitalora
