#pragma once
// The rules of advance booking (frmadvancebook, src/ipd/admission/advance_booking_form.h): a planned
// admission booked before the patient arrives, with its advance. One save writes, in one
// Transaction, the patient (new, or an existing one brought up to date), the booking row of kind
// "A" in BILLS under a number of series APT, and the advance as a PAYMENT of kind "AD" under a
// receipt number of series ACR. Nothing here touches a widget.

#include "data/undecided_save.h"
#include "opd/registration.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace vitalora {

// One booking as the window holds it: the fields by their control names.
struct AdvanceBooking {
    // A save whose COMMIT answer was lost and whose outcome no server could tell yet: the next
    // save asks the server first.
    UndecidedSave undecided{QStringLiteral("BILLS")};
    QString tpatno;   // booking number (APT)
    QDate tbdate;     // booking date, also the advance's
    QString tpcode;
    QString tpatname;
    QString TSEX;     // "Male", "Female", or empty when no item is chosen
    QString tage = QStringLiteral("0"), tmon = QStringLiteral("0"), tday = QStringLiteral("0");
    QString taddr1, taddr2, taddr3;
    QString tpanel, trefby, tconsin;
    QDate tadmission; // expected admission date
    QString trcptno;  // advance receipt number (ACR)
    QString tamt = QStringLiteral("0");
    QString ttyp = QStringLiteral("C");
    QDate tchqdt;
    QString tchqno, tbank;
    QString loadedPatient; // the code of the patient the lookup loaded; only that patient is rewritten
};

// The next value of a booking series (APT, ACR or PAT), stored at once; distinct for every desk. A
// patient code (PAT) is drawn as the admission draws it: codes already on file are skipped.
QString drawBookingNumber(const char* series);

// The refusal of a patient code that belongs to a patient the booking did not load (the booking
// would rewrite someone else); empty when the code is new or is the loaded patient's.
QString foreignPatientRefusal(const AdvanceBooking& b);

// The checks before a save in their order, the day-close guard among them; the first that fails
// is returned (with no message when the guard has told the user already). Nothing: may save.
std::optional<Refusal> bookingRefusal(const AdvanceBooking& b);

// The save in one Transaction: the patient, the booking and the advance stand or fall together. A
// booking or receipt number the window did not draw is drawn here. A patient code on file that the
// booking did not load (foreignPatientRefusal) is raised as error 5 and nothing is written.
// Failures are raised and leave the database as it was; a payment the accounts refuse is raised
// too. False when an earlier save of the booking, whose outcome was unknown, was found made (and
// told): nothing is saved again.
bool saveAdvanceBooking(AdvanceBooking& b);

// The patient fields the patient lookup asks validateCode for, and its joined answer copied into
// the booking (the stored sex code selects "Male" or "Female"); the booking's patient code becomes
// the loaded patient.
QStringList bookingPatientFields();
void takeBookingPatient(AdvanceBooking& b, const QString& joined);

} // namespace vitalora
