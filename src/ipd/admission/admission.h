#pragma once
// The rules of the IPD registration (frmnewipdreg, src/ipd/admission/admission_form.h): the settings and
// mandatory-field marks the window works under, the checks before a save, the save itself (one
// Transaction: the IPD number and patient code, PATIENT, the BILLS row of kind "I", the first
// BILLTR lines, the room marked occupied, the photo and the bill totals) and the loading of a
// stored admission. Nothing here touches a widget: the window moves its fields into an
// IpdAdmission and back.

#include "data/undecided_save.h"
#include "opd/registration.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace vitalora {

// The marks of mandatoryIPDflds (one row): 1 makes the field required, anything else leaves it
// optional. pname is kept and shown, but the name is always required.
struct IpdMandatoryFields {
    int pname = 0;
    int age = 0;
    int phone1 = 0;
    int phone2 = 0;
    int panel = 0;
    int panelid = 0;
    int address = 0;
    int guardian = 0;
    int relegion = 0;
    int natlity = 0;
    int deptund = 0;
};

// The first stored row (nothing marked when there is none), each value rounded to a whole number.
IpdMandatoryFields loadIpdMandatoryFields();
// Replaces the stored marks by one row: the delete and the insert stand or fall together.
void saveIpdMandatoryFields(const IpdMandatoryFields& fields);

// The settings the window reads when it opens.
struct IpdSettings {
    bool photoOn = false;             // syipreqphoto Y
    bool showNewNo = false;           // SYIPSHNEWNO (default N): number drawn when tpatno gets focus
    bool changeNewNo = false;         // syipchnewno Y: a drawn number may be overtyped
    bool changeAdmissionTime = true;  // syipchnAdm (default Y)
};
IpdSettings loadIpdSettings();

// One admission as the window holds it: the fields by their control names, the Cash/Credit
// choice and the window's own state.
struct IpdAdmission {
    bool newentry = true;
    // A save whose COMMIT answer was lost and whose outcome no server could tell yet: the next
    // save asks the server first.
    UndecidedSave undecided{QStringLiteral("BILLS")};
    IpdSettings settings;
    IpdMandatoryFields mandatory;  // the panel's check boxes as they stand now

    QString tpatno;
    QDateTime tadmtime;

    QString tpcode, pre, tpatname, Cbosex = QStringLiteral("M"), tage, tmon, tday, FCOMBO, TxtFname, Txtocc;
    QString Cbostatus, txthusband, taddr1, taddr2, taddr3, Txtrphone, Txtophone, cmbreligion, cmbnation, tdept;

    QString trefby, tconsin, troomno, labroomno, tpanel, tpanelid, txtsurgeon, txtmlcno, tcasetype, Text1;
    QString TxtWitness, txtWrel, txtwadd;
    bool credit = false;  // ocredit chosen (else ocash)

    QString newIpdNo;        // the IPD number drawn for this window
    QString prevIpdCounter;  // the series value before that draw
    bool existingPatient = false;  // "..." pressed: the typed code names the patient, none is drawn

    // The patient code of the stored admission an edit loaded: the one patient row it may rewrite.
    QString loadedPatient;
    bool discharged = false;  // the loaded admission is discharged: its time stays as it is

    bool photoTaken = false;  // a new photo was chosen
    QByteArray photo;         // its bytes, stored with the admission
};

// The checks of the fields before a save, in their order; the first that fails is returned.
Refusal ValidData(const IpdAdmission& a);
// The day-close guard that comes after them: a new admission's date, or an edit's discharge date
// (none while not discharged). True when closed; the user has then been told.
bool admissionInClosedDay(const IpdAdmission& a);

// What a save tells the user after it got through: the number it drew ("IPD SAVED WITH IPD NO ").
// Neither saved nor refused: the user chose not to go on.
struct IpdSaveResult {
    Refusal refusal;
    bool saved = false;
    bool numberAnnounced = false;
    // The save an earlier Ok made (its answer lost), found saved: savedOutcomeText, told in place
    // of the window's own words for a save.
    QString told;
};

// The save, in one Transaction. A new admission draws its number (unless the window drew it) and
// its patient code (unless one was typed after "..."), checks the number against the stored
// admissions and the highest one (asking a user who may go on), writes the patient, the admission,
// its room line, default-service and room-service lines, marks the room occupied (re-checking
// that it is still free when only vacant rooms may be taken) and recomputes the totals. An edit
// rewrites the patient and the admission row only and keeps the admission's kind and discharge
// state. A refusal or a failure leaves the database as it was and the fields as they were before
// the attempt; database failures are raised.
IpdSaveResult saveipd(IpdAdmission& a);

// The IPD number shown before the save (setting SYIPSHNEWNO): drawn and reserved once per window;
// the save keeps it, and "&Cancel" gives it back. A drawn number that an admission holds already
// is refused with the counter message (the window then gives it back and closes).
Refusal drawShownIpdNumber(IpdAdmission& a);
// True when a registration of any kind holds the number as typed.
bool ipdNumberTaken(const QString& patno);

// The patient fields the "..." search asks validateCode for, in the order of its joined answer.
QStringList patientSearchFields();
// Copies the joined answer of that search (a back-quote before each field's value) into the
// patient fields; the panel is read and not shown, the prefixes and husband's name stay.
void takeFoundPatient(IpdAdmission& a, const QString& joined);

// Every patient field of the window from the PATIENT row of the code: prefix, name, sex, age,
// guardian, address, phones and the rest, so that a save writes back what the record holds. An age,
// month or day count not on file reads "0" with blankAgeAsZero, else empty. False when no row.
bool loadPatientFields(IpdAdmission& a, const QString& code, bool blankAgeAsZero);

// The sex a name prefix implies on this window ("M", "F"), or nothing.
std::optional<QString> ipdSexFromPrefix(const QString& prefix);
// The names of religionmast or nationalitymast, trimmed and upper-cased, in the order stored.
QStringList religionNames();
QStringList nationalityNames();
// The defaults the lists take when the user enters them empty: defreligion or "Hindu",
// defnation or "Indian".
QString defaultReligion();
QString defaultNationality();

// Fills the admission from the stored one (BILLS of kind "I", its PATIENT, its first room line and
// its photo). False when there is no such admission (nothing is filled).
bool loadStoredAdmission(IpdAdmission& a, const QString& patno);

// The photo stored for the registration; empty when it has none.
QByteArray storedPhoto(const QString& patno);

} // namespace vitalora
