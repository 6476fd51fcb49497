#pragma once
// The medical record of an in-patient stay, without widgets: the header row in MRDM (three ICD
// codes, the result, the dates of admission, discharge and recovery, the days) and the consultant
// lines in MRDTR (one per consultant and room type: days, number of patients). frmicd
// (medical_record_form.h) moves its boxes and grid into a MedicalRecord and calls these.
//
// The grid's room-type columns carry the room type's code, so two room types of one name keep
// their own codes; stored lines of a room type that RTYPE no longer has are kept with the consultant
// row and written back as they were. A save writes the header and every line in one transaction and
// refuses, writing nothing, when another workstation changed the record after it was loaded.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

inline constexpr char kFillIpdNo[] = "Please fill the IPD No.";
inline constexpr char kIcdMissing[] = "This ICD does not exists in the Masters\n\rDo  you want to add it to Masters";
inline constexpr char kIcdAdded[] = "ICD added to the masters";

// A room-type column of the consultant grid.
struct RecordRoomType {
    QString code;   // as stored in RTYPE
    QString name;   // trimmed; the column's caption
};

// One consultant row of the grid.
struct ConsultantRow {
    QString ccode;
    QString nop;                 // the "No. Of Patient" cell
    QStringList days;            // one cell per room-type column, in column order
    // Stored lines of room types that have no column now: room-type code and days, kept as loaded.
    QList<QPair<QString, double>> keptLines;
};

struct MedicalRecord {
    QString patno;
    QDateTime doa, dod, dor;
    QString nod = QStringLiteral("0");
    QString icd1, icd2, icd3;
    QString result;
    QList<ConsultantRow> lines;
    // The stored rows as loaded (record_stamps.h); empty for a registration without a record.
    QString stamp;
};

struct MedicalPatient {
    QString name, age, sex, address;
};

// The room types in the grid's column order (RTYPE by order number, then code).
QList<RecordRoomType> medicalRecordRoomTypes();
// The results offered: every PATSTATUS name as read, then "Improved", "Recovered", "Expired".
QStringList medicalRecordResults();
// The registration's patient (BILLS joined to PATIENT); empty texts when either is missing.
MedicalPatient medicalRecordPatient(const QString& patno);

bool hasMedicalRecord(const QString& patno);
// The stored record and its lines laid out over the columns.
MedicalRecord loadMedicalRecord(const QString& patno, const QList<RecordRoomType>& roomTypes);
// A new record from the registration: its admission and discharge dates, days and discharge
// status; recovery today; no ICD code and no line.
MedicalRecord newMedicalRecord(const QString& patno);
// The next (or previous) stored registration number after the given one in text order; empty
// when there is none.
QString neighbourMedicalRecord(const QString& patno, bool next);
// The record with the lowest registration number; empty when MRDM is empty.
QString firstMedicalRecord();

// Empty when the record may be saved, else the message.
QString medicalRecordRefusal(const MedicalRecord& record);
// Writes the header (insert or update) and rewrites every line, in one transaction. Error 1122
// with the workstation message when the stored record changed since record.stamp was taken.
void saveMedicalRecord(const MedicalRecord& record, const QList<RecordRoomType>& roomTypes);
// Deletes the header and the lines of the registration, in one transaction.
void deleteMedicalRecord(const QString& patno);

// Empty when the code and name may be added to ICDMAST, else the message.
QString icdAddRefusal(const QString& code, const QString& name);
// Adds the code (error 1122 when refused: empty, or held already).
void addIcdCode(const QString& code, const QString& name);
// The ICDMAST name of a code; empty when the master lacks it.
QString icdName(const QString& code);
bool icdExists(const QString& code);

}  // namespace vitalora
