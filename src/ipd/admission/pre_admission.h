#pragma once
// The pre-admission record (PreAdmission, src/ipd/admission/pre_admission_form.h): what the hospital learns
// before an admission, one row of prebills under its pre-admission number with its estimate lines
// in prebilltr, and the PATIENT row a save may create. Numbers come from the series PAD, reserved
// as they are drawn, so two desks never share one. A save writes the patient, the record and its
// lines in one Transaction. Nothing here touches a widget.

#include "data/undecided_save.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace vitalora {

// One estimate line: a department and the amount as typed.
struct PreAdmissionEstimate {
    QString dcode;
    QString amt;
};

// A record as the window holds it. texts: by column name (prebills text and number columns, and
// the PATIENT columns of a new patient), as typed.
struct PreAdmissionRecord {
    QString code;
    // A save whose COMMIT answer was lost and whose outcome no server could tell yet: the next
    // save asks the server first.
    UndecidedSave undecided{QStringLiteral("prebills")};
    QDateTime bdate;
    QMap<QString, QString> texts;
    QString consultantName;
    QString claimType;        // the claim box's text: "MATERNITY", "ACCIDENT", anything else
    QString childno;
    QString previousOccurrence; // "YES" or anything else
    QString sex;              // the sex box's text
    bool taxApproved = false;
    bool firstConsultation = false;
    QDate doend, dopend, dopadd;
    QList<PreAdmissionEstimate> lines;
};

// The prebills columns written from texts as typed, in the order they are written.
const QStringList& preAdmissionTextColumns();
// The PATIENT columns of a new patient taken from texts (sex and code apart).
const QStringList& preAdmissionPatientColumns();

// The patient's columns (preAdmissionPatientColumns, and sex as stored), each empty when no
// PATIENT row has the code.
QMap<QString, QString> preAdmissionPatient(const QString& code);

// The next pre-admission number, drawn from the series PAD and reserved at once; empty when the
// series is not defined (the user types one).
QString drawPreAdmissionNumber();

// Whether a record has the number.
bool preAdmissionExists(const QString& code);

// The refusal of a save: a message naming what is missing, or nothing.
std::optional<QString> preAdmissionRefusal(const PreAdmissionRecord& r);

// The save in one Transaction: a new patient, the record row (inserted or updated) and its lines
// replaced. An empty number is drawn first. Failures are raised and leave the database as it was.
// False when an earlier save of the record, whose outcome was unknown, was found made (and told):
// nothing is saved again.
bool savePreAdmission(PreAdmissionRecord& r);

// The stored record (texts of prebills and of its patient, the consultant's name); nothing when
// no row has the number.
std::optional<PreAdmissionRecord> loadPreAdmission(const QString& code);

// Deletes the record and its lines in one Transaction; a number without a record deletes nothing.
void deletePreAdmission(const QString& code);

} // namespace vitalora

namespace vitalora {

// The words of the pre-admission report's page header and the text each receives for the record
// with the number (every word empty of value, the expense the currency symbol alone, when no
// record has it). A text object is filled only when its whole text is one of the words.
QMap<QString, QString> preAdmissionReportValues(const QString& code);

} // namespace vitalora
