#pragma once
// The rules of the older per-type OPD visit window (unanopd), without widgets: the OPD type with its
// charge codes and colours, the revisit lookup of an OPD card, the card expiry rule, the charge of
// the visit, the OPD number draw, the receipt number, the checks and the save of a visit (one
// transaction: the visit number and the receipt number are taken inside it, the visit number under
// a lock of its card), and the window's own 14-line text card. The window is in
// opd/opd_visit_type_form.h.

#include "data/undecided_save.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace vitalora {

class Connection;

// One row of OPDTYPE; blank codes and zero colours when the type has no row.
struct OpdTypeInfo {
    QString code;
    QString name;
    QString firstVisitChargeCode;
    QString revisitChargeCode;
    QString reRegChargeCode;
    double back[3] = {0, 0, 0};     // OPRED, OPGR, OPBL
    double labels[3] = {0, 0, 0};   // FGRED, FGGR, FGBL
};
OpdTypeInfo loadOpdType(const QString& code);

// The window's colours: a back colour for the window, one for its frame and a text colour for its
// labels, each only when the type's components ask for it (a component above 255 counts as 255).
struct OpdTypeColours {
    std::optional<QColor> window;
    std::optional<QColor> frame;
    std::optional<QColor> labels;
};
OpdTypeColours opdTypeColours(const OpdTypeInfo& type);

// What the revisit lookup loads of an OPD card (a registration of kind "O"). found is false when
// the registration, its patient or its consultant has no row. expiry: the stored card expiry, else
// (a card saved without one) 30 days after the registration date, else none.
struct OpdCard {
    bool found = false;
    QString pcode, name, sex, age, mons, days, hsno, hstype, panel, cons, consName, consDays;
    std::optional<QDate> expiry;
};
OpdCard readOpdCard(const QString& patno);
// One past the highest visit number billed on the OPD number (1 when none).
int nextOpdVisitNumber(const QString& patno, Connection* connection = nullptr);

// The card expiry rule. A new card is valid until 30 days after the visit date; a revisit dated
// after the card's expiry date is a re-registration and renews the card for 30 days; up to that
// date (the expiry day included) it is a plain revisit and the card keeps its date. A card without
// a known expiry is never taken for expired: expiry stays as shown (no value here).
struct CardExpiryDecision {
    bool reRegistration = false;
    std::optional<QDate> expiry;   // the date the expiry field is to show; none: it keeps its date
};
CardExpiryDecision cardExpiryRule(bool newEntry, const QDate& visitDate, const std::optional<QDate>& cardExpiry);

// The charge code of the visit kind.
QString visitChargeCode(const OpdTypeInfo& type, bool newVisit, bool reRegistration);
// GETRATEAMT: the rate of the code for the patient, the OPD number and the panel on the visit date.
double visitChargeRate(const QString& chargeCode, const QString& pcode, const QString& patno, const QDate& visitDate,
                       const QString& panel);

// incpdno: the next OPD number; previousValue receives the series value before the draw.
QString drawOpdNumber(QString& previousValue);
// uniqrcptno: the OPD number and the visit number with a "/" between them ("OP00012/3"), so that
// two cards never make one receipt number; empty when that does not fit the 10 characters of a
// receipt number (the save then draws one from the receipt series).
QString opdVisitReceiptNumber(const QString& patno, int visitNo);

// A visit as the window gathered it.
struct OpdVisitEntry {
    QString opdType;
    bool newVisit = false;
    bool existingPatient = false;
    bool reRegistration = false;
    QString patno, pcode, name, sex, age, mons, days, panel, hsno, hstype, cons;
    QDateTime visitDate;   // the date counts; the time of the save is put to it
    QDate expiry;          // the card's expiry date as shown
    QString chargeCode;
    double amount = 0;
};

// The first check that refuses the visit, with the field to put the focus in; empty: it may be
// saved.
struct OpdVisitRefusal {
    QString message;
    QString field;
};
OpdVisitRefusal opdVisitRefusal(const OpdVisitEntry& entry);

struct OpdVisitSaved {
    int visitNo = 0;
    QString receipt;
    QDateTime stamp;
};
// Writes the visit in one transaction: for a new card the registration row and (for a patient not
// found before) the patient row, for a re-registration the card's new expiry, the charge line and
// the payment. The visit number is one past the card's highest, taken under a lock of the card
// that holds until the commit. A payment the accounts refuse fails the whole save. Errors raised;
// nothing is written then. The save names its receipt as its document. undecided is the window's
// save whose outcome may be unknown: such a save is asked after first (found made: told, and its
// visit answered with nothing written), and a save whose answer is lost is kept in it.
OpdVisitSaved saveOpdTypeVisit(const OpdVisitEntry& entry, UndecidedSave* undecided = nullptr);

// The window's own card (printopdcardols): what its 14 lines are made of.
struct OpdTypeCard {
    QDateTime visitDate;
    QString typeName;
    bool newVisit = false;
    bool reRegistration = false;
    QString amount;   // as shown
    QDate expiry;
    QString patno, pcode, name, sex, age, mons, days, consName, consDays, panel, hsno, cons;
};
// The 14 lines; department: the consultant's department name (blank for none).
QStringList opdTypeCardLines(const OpdTypeCard& card, const QString& department);
// The department of the consultant's own service.
QString consultantDepartment(const QString& consultantCode);
// Prints the lines to the report window (preview) or the text printer, without a page heading.
void printOpdTypeCard(const OpdTypeCard& card, bool preview);

}  // namespace vitalora
