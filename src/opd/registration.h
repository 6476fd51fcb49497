#pragma once
// The rules of the OPD registration (frmnewOPD, src/opd/registration_form.h): the settings and
// mandatory-field rules the window works under, the amounts it shows, the patient, panel and
// concession lookups behind its fields, the checks before a save, the save itself (one
// Transaction: the numbers, PATIENT, the BILLS row of kind "O", the consultant's token, the
// BILLTR consultation line and the PAYMENT receipt) and the loading of a stored registration.
// Nothing here touches a widget: the window moves its fields into an OpdRegistration and back.

#include "data/ui_ports.h"
#include "data/undecided_save.h"
#include "opd/amount_box.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace vitalora {

// The mandatory-field rules (MANDATORYOPDFLDS, one row): 1 makes the field required, anything
// else (0, or a check box in its undetermined state, 2) leaves it optional.
struct MandatoryFields {
    int age = 0;
    int phone1 = 0;
    int panel = 0;
    int panelid = 0;
    int address = 0;
    int guardian = 0;
    int deptund = 0;
};

// The first stored row (all optional when there is none), each value rounded to a whole number.
MandatoryFields loadMandatoryFields();
// Replaces the stored rules by one row: the delete and the insert stand or fall together.
void saveMandatoryFields(const MandatoryFields& fields);

// The settings the window reads when it opens.
struct OpdSettings {
    bool cashCreditOptions = false;      // syrqcashcred
    bool allowZeroReceipt = false;       // SYZEROVALRCT
    bool newOpdNumberEveryVisit = false; // synewopdvis
    bool panelRequiredForCredit = false; // syoppnmancr
    bool roundConcession = true;         // syrndcons (default Y)
    bool allowChargeChange = false;      // syopchnamt
};
OpdSettings loadOpdSettings();

// One registration as the window holds it: the fields by their control names, the Cash/Credit
// choice and the window's private state. Its money boxes are amount boxes (opd/amount_box.h).
struct OpdRegistration {
    bool newentry = true;
    // A save whose COMMIT answer was lost and whose outcome no server could tell yet: the next
    // save asks the server first.
    UndecidedSave undecided{QStringLiteral("BILLS")};
    OpdSettings settings;
    MandatoryFields mandatory; // the check boxes as they stand now

    QString tpatno;
    QDateTime tadmtime;

    QString tpcode, pre, tpatname, FCOMBO, TxtFname, Cbosex = QStringLiteral("M");
    QString tage, tmon, tday, taddr1, taddr2, taddr3, Txtocc, Txtrphone, Txtophone;

    bool credit = false; // ocredit chosen (else ocash)
    QString tdept, trefby, tpanel, tconsin, tpanelidno;
    // The charge (typed, or the consultant's rate) and the total, tax, net, paid and balance worked
    // out from it (updtallamts); the window shows them as plain numbers.
    AmountBox txtConsCharge, txtTotal, lblservicetaxamount, txtnet, lblPaidAmt, txtBalAmt;
    QString tbillno, trectno;

    // The concession as its rule leaves it, unrounded: BILLTR.consa stores it so, the bill's
    // concession and the net are amounts made of it (rounded()).
    FigureBox tconsa;
    QString tconsp = QStringLiteral("0"), tconsdescr, txtconsauth;

    QString TXT1 = QStringLiteral("C"), Text2, Text4, Text7;
    AmountBox txtpaidamt; // the amount paid, typed or worked out
    QDateTime TEXT3;

    QString consultationLineId;
    QString taxCategory;
    double panelTaxRequired = 0;
    double taxPercent = 0;
    Amount taxableAmount; // the total the tax was worked out on, 0 without a tax
};

// The charge and the amount paid as typed, read by the money rule (the charge's refusal is told at
// the save); a text refused still holds the amount it reads as a number, rounded to paise, which the
// amounts are worked out with until then.
TypedAmount readConsultationCharge(const QString& typed);
TypedAmount readRegistrationPaid(const QString& typed);

// A refusal of a check or a save: the message, its icon and the field that takes the focus (its
// control name; empty: the focus stays). earlier: a message shown before it (the number
// routines' own). No message: no refusal.
struct Refusal {
    Refusal() = default;
    Refusal(QString text, MsgIcon kind = MsgIcon::None, QString focus = {}, QString shownBefore = {})
        : message(std::move(text)), icon(kind), field(std::move(focus)), earlier(std::move(shownBefore))
    {
    }
    QString message;
    MsgIcon icon = MsgIcon::None;
    QString field;
    QString earlier;
    bool refused() const { return !message.isEmpty(); }
};

// The total, tax, net, paid and balance fields and taxableAmount recomputed from the charge,
// the concession, the panel and the tax state; updtpaidamt: a new registration's paid amount
// becomes the net (a new credit registration's always 0).
void updtallamts(OpdRegistration& r, bool updtpaidamt);

// The checks before a save, in their order; the first that fails is returned. On its way it
// draws the consultation line's number (series TRI) when there is none, and recomputes the
// amounts of a stored credit registration.
Refusal ValidData(OpdRegistration& r);

// The save: the checks, then in one Transaction the missing numbers (OPD, PAT, RCP unless
// nothing is paid and zero receipts are off, OBL) and the rows. A refusal or a failure leaves the
// database as it was and gives the numbers drawn by this attempt back to the series and out of
// the fields, so that a retry writes the registration once. Database failures are raised, except
// a consultation line that cannot be written, which is refused with its error.
Refusal saveopd(OpdRegistration& r);

// What a saved registration is told as: "OPD Card saved with OPD No. " and the number, then
// " with receipt no " and the receipt (the words of the next window's status line).
QString opdSavedText(const QString& opdNo, const QString& receiptNo);

// Fills the registration from the stored one of kind "O" (BILLS, then its PATIENT, PAYMENT and
// BILLTR rows, the last two by its receipt number) and recomputes the amounts. False when no such
// registration exists (nothing is filled).
bool loadStoredRegistration(OpdRegistration& r, const QString& patno);

// The thirteen patient fields of a stored patient, copied into the registration: the sex only
// when it reads M or F (then upper-cased). False (nothing changed) when PATIENT has no such code.
bool fillPatientFields(OpdRegistration& r, const QString& code);

// The sex a name prefix implies ("M", "F"), or nothing.
std::optional<QString> sexFromPrefix(const QString& prefix);
// The same with the window's own lists of upper-case prefixes.
std::optional<QString> sexFromPrefix(const QString& prefix, const QStringList& male, const QStringList& female);
// Adds the typed prefix to prefixmas (name prefixes) or FPRE (guardian relations) when it has
// no row there yet; an empty text is not added.
void learnPrefix(const QString& table, const QString& prefix);
// The days and months of an age as they may stand: days of 31 or more give "0", months of 12 or
// more give "11"; other texts unchanged.
QString limitedDays(const QString& days);
QString limitedMonths(const QString& months);

// A panel's service tax: its Reqservicetax, its tax category and that category's percentage (none
// when the tax is required nowhere, or the panel's bills are IPD ones only: Applicable 1). found:
// the panel has a row.
struct PanelTax {
    bool found = false;
    double required = 0;
    QString category;
    double percent = 0;
};
PanelTax readPanelTax(const QString& panel);

// The tax state of a panel (its Reqservicetax, tax category and that category's percentage;
// none when Applicable is 1). Unchanged when the panel has no row.
void applyPanelTax(OpdRegistration& r);

// The concession typed as an amount: rounded (half to even) when roundConcession, and its
// percentage of the charge. A concession above the charge, or any concession on a zero charge,
// is refused: the refusal's message, and the concession is cleared to 0.
Refusal concessionFromAmount(OpdRegistration& r);
// The concession typed as a percentage of the charge: its amount (rounded when
// roundConcession). A percentage above 100 is refused the same way.
Refusal concessionFromPercent(OpdRegistration& r);

// The consultation charge of the consultant on the registration's date under its panel.
double consultationCharge(const OpdRegistration& r);

} // namespace vitalora
