#pragma once
// The rules of the OPD billing counter (acctformopd, src/opd/opd_billing_form.h): the settings and
// mandatory-field rules it works under, the amounts of the service grid, the checks before a save,
// the document numbers, the save itself (one Transaction: the numbers, BILLS of kind "G", PATIENT,
// the BILLTR lines with their package break-up, the surgery record, the PAYMENT receipt, the
// consultant's token and the voucher lines), the giving back of numbers an abandoned bill held, the
// loading of a saved bill, the other hospital's line and the quick text receipt. Nothing here
// touches a widget: the form moves its fields and grid into an OpdBill and back.

#include "billing/voucher_posting.h"
#include "data/amount.h"
#include "data/collection.h"
#include "data/record_writer.h"
#include "opd/amount_box.h"
#include "opd/registration.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace vitalora {

class Connection;
class printTarget;
struct ServiceGridRow;
struct ServiceMasterRow;

// The columns of the service grid; row 0 holds the captions, lines start at row 1.
namespace opd_col {
constexpr int Service = 0, Name = 1, Rate = 2, Qty = 3, Consultant = 4, ConsultantName = 5, Concession = 6, LabNo = 7,
              LabCode = 8, TabVal = 9, DocType = 10, Count = 11;
}

// The grid's captions (column 2 reads "Rate" when quantities are entered, else "Amount") and widths
// in twips.
QStringList opdGridCaptions(bool quantityEntry);
QList<int> opdGridWidths();

// One row of the service grid: the texts of its columns (opd_col) and its rate, an amount; a row
// with no rate yet shows its rate cell blank. The rate's own column in cells holds no text.
struct OpdRow {
    QStringList cells = QStringList(opd_col::Count);
    std::optional<Amount> rate;

    // The text the column shows: the rate in the amount style, any other column its cell (empty
    // beyond the row's cells).
    QString value(int column) const;
    // The rate, 0 when the row has none.
    Amount rateOr0() const { return rate.value_or(Amount()); }
};

// A picked service into a grid row: code, name, rate (the service's, rounded to paise), lab code,
// quantity 1 when the row has none, and the consultant columns (the service itself for a
// consultant-type service, emptied for any other); the concession, lab number and tab value stay.
// True when the rate is 0.
bool fillServiceRow(OpdRow& row, const QString& code, const QString& name, const QString& typ, double rate);

// The row as the rate rule reads a bill's grid: its service code and its rate.
ServiceGridRow serviceGridRow(const OpdRow& row);

// A rate cell's text read by the money rule (two decimals at most, commas only as whole groupings,
// no sign), its refusal told with the line's service ("The rate of Blood Count"). A blank cell is a
// rate of 0.
TypedAmount readRateCell(const QString& typed, const QString& serviceName);

// The settings the form reads when it opens.
struct OpdBillSettings {
    bool canChangeServiceName = false; // syipchnserv
    bool askVisitType = false;         // syopaskvsty
    bool roundConcession = true;       // syrndcons (default Y)
    bool panelEntryAllowed = true;     // syoppanel (default Y), always for a MANAGER
    bool askCashCredit = false;        // syrqcashcred
    bool zeroReceiptAllowed = false;   // SYZEROVALRCT
    bool syopchnamt = false;           // non-zero amounts may be changed by any user
    bool cashCreditEnabled = false;    // syencashcred
    QString mustConsultant;            // syopcons, trimmed and upper-cased
    bool syopconsusr = false;          // concessions by any user
    bool quantityEntry = false;        // syopqty
    bool receiptNoEditable = false;    // syiprcpchn is Y
};
OpdBillSettings loadOpdBillSettings();

// The mandatory-field rules of one bill mode (mandatoryflds, ptype "CASH" or "CREDIT").
struct OpdMandatoryFields {
    bool pname = false, age = false, phone1 = false, phone2 = false, panel = false, panelid = false, service = false,
         address = false;
};
// The stored row of the mode; nothing when there is none.
std::optional<OpdMandatoryFields> loadOpdMandatoryFields(const QString& cashCredit);
// Inserts or updates the row of the mode.
void saveOpdMandatoryFields(const QString& cashCredit, const OpdMandatoryFields& fields);

// One bill as the form holds it: the fields by their control names, the grid lines (rows[0] is
// grid row 1) and the form's private state. Its money boxes are amount boxes (opd/amount_box.h).
struct OpdBill {
    bool oldentry = false;
    // A save whose COMMIT answer was lost and whose outcome no server could tell yet: that attempt
    // as it would stand saved. The next save asks the server first.
    std::shared_ptr<const OpdBill> undecided;
    QString patno;  // a saved bill to load: its registration number, or
    QString rectno; // its receipt number
    QString CASHCREDIT = QStringLiteral("CASH");
    OpdBillSettings settings;
    OpdMandatoryFields mandatory; // the check boxes as they stand now

    QString patientKind; // "O" OPD-card patient, "G" general, empty: none chosen
    QString opdType;
    bool existingPatient = false;
    bool keepNumbers = true;
    bool tpcodeEnabled = true;
    QString patCounterPrev, reservedPatientCode;
    QString rcpCounterPrev, reservedReceiptNo;
    QString oblCounterPrev, reservedBillNo;
    QString genCounterPrev, reservedRegistration; // GEN's value before the registration drawn (empty on the daily path)
    // A lab order's COMMIT went out carrying the bill's patient code, registration and receipt:
    // they are never given back; the next Ok saves under them, a window closed unsaved leaves them
    // as holes.
    bool numbersHeldByLab = false;
    QString billPatno;
    QString loadedReceipt; // the receipt number a saved bill was loaded with
    QDateTime billDate;    // the bill date as last checked (a loaded bill: its own)
    QString billTimeText;
    QString roomNo;
    QString taxCategory;
    double taxablePercent = 0;
    double reqServiceTax = 0;
    Amount taxableAmount; // the net the tax was worked out on, 0 without a tax

    QDateTime tdate;
    QString tpcode, topdno, tpatname, tbillno, trcptno;
    QString cmbpre, tname, TSEX = QStringLiteral("M"), tage = QStringLiteral("0"), tmons, tdays;
    QString taddr1, taddr2, taddr3, tphone1, tphone2, tpanel, tpanelid, trefby, tsurgery;
    QString txtpanel, tpanelid1, teffpanel, txtref, LREF;
    // The names a saved bill's codes carry, read with it: its panel, effective panel, mode of
    // payment and concession authority.
    QString panelName, effPanelName, payModeName, concessionAuthorityName;
    QString RCTNO, PATNOCAPT; // the result lines of the last save
    // The amounts under the grid: the total, the concession, the tax, the net payable and the
    // balance are worked out (updtamt, a loaded bill), the amount paid (PaidAmt, and Text5 in the
    // payment frame) is typed or worked out. The tax is in whole rupees when worked out;
    // taxAsLoaded: a loaded bill's, which its label shows in the amount style until the amounts
    // are worked out again. The concession box is typed too, but what is typed there only gives the
    // lines their percentage (concessionFromBillAmount): the box then shows the bill's concession.
    AmountBox ttotamt, tconsa, lblservicetaxamount, tnetp, PaidAmt, Balcap;
    bool taxAsLoaded = false;
    bool credit = false; // ocredit chosen (else ocash)
    QString tconsdescr, Text6, tconsp;
    QString Text1 = QStringLiteral("C"), Text2, Text4, Text7;
    AmountBox Text5;
    QDateTime TEXT3;

    QList<OpdRow> rows;
    QString LABCAP;   // the lab link's caption: "LABNO <n> IS BOOKED" or "... IS UPDATED"

    // The lines: rows whose service code is not blank, with their grid row number.
    QList<std::pair<int, OpdRow>> lines() const;
    // The same lines handed to fn (row number, row) in their order, without a copy of them.
    template <typename Fn>
    void forEachLine(Fn&& fn) const
    {
        for (int i = 0; i < rows.size(); ++i)
            if (isLine(rows[i]))
                fn(i + 1, rows[i]);
    }
    bool hasLines() const;
    static bool isLine(const OpdRow& row);
};

// The tax label's text: a worked-out tax as a whole number, a loaded bill's in the amount style.
QString taxLabelText(const OpdBill& b);

// The total, concession, tax, net payable, default amount paid and balance worked out afresh from
// the lines, then the amount paid taken (applyPaidAmount).
void updtamt(OpdBill& b);
// The amount of the payment frame (Text5) into PaidAmt (nothing for a credit bill) and the balance.
void applyPaidAmount(OpdBill& b);
// Credit chosen: nothing paid (PaidAmt and Text5 0.00), and the balance worked out again, so that
// it shows the net payable as owed.
void chooseCredit(OpdBill& b);

// The concession typed as an amount on the whole bill (typed: the box's figure, any places): its
// percentage of the total given to every line, then the amounts. Typed as a percentage: given to
// every line, the amounts worked out. Either way, with roundConcession the percentage is set back
// from the rounded amount, so that the lines carry the bill's concession.
void concessionFromBillAmount(OpdBill& b, double typed);
void concessionFromBillPercent(OpdBill& b);

// The sex a name prefix gives on this form ("F" for MRS, MS, MISS with or without a point; else "M").
QString sexOfPrefix(const QString& prefix);

// The panel's tax into the bill (cleared first; none for a panel of IPD bills only), then updtamt.
void applyBillPanel(OpdBill& b);

// The link to the other hospital (panel "HOSP"): its connection, opened on the first use from the
// first keslink row. The password is never shown or logged.
struct OtherHospitalLink {
    std::unique_ptr<Connection> connection;
    bool attempted = false; // a connection was tried (it stays unopened after a failure)
    OtherHospitalLink();
    ~OtherHospitalLink();
    // Opens the connection once; false when keslink has no row. Raises the cause of a failure.
    bool connect();
};

// The connection string of a keslink data source: a SQLite database "<name>.db" in the program
// folder when there is one, else the ODBC data source with its user and password.
QString otherHospitalConnectString(const QString& dataSource, const QString& user, const QString& password,
                                   QString& databaseType);

// The other hospital's line of a new bill on panel "HOSP": one service line of the net amount on the
// patient's registration there (CHEMSNO names ours).
RecordBuffer otherHospitalLine(const OpdBill& b);
// Writes that line on the other hospital's connection, under that connection's permit, with that
// registration's totals. Empty when written (or no link is set up), else the reason.
QString addOtherHospitalLine(const QString& registration, RecordBuffer line, const QDateTime& date,
                             OtherHospitalLink& link);

// The other hospital's lock on its registration (BILLS.LOCKED); empty when nobody edits it.
QString otherHospitalLock(OtherHospitalLink& link, const QString& patno);
// The patient of the other hospital's registration into the bill (details, referrer, current room).
// False when that registration is unknown there or no link is set up.
bool fillFromOtherHospital(OpdBill& b, OtherHospitalLink& link, const QString& patno);

// Inside the save: for a user who is not a MANAGER while syopchnamt is not Y, a line whose rate
// differs both from the rate rule's (the bill's panel, patient type and date) and from a rate the
// line's service was stored with on this bill is refused, unless the rule's rate is 0. Empty when
// every line may stand. masters: the services' rows as the save read them already, or null.
QString changedRateRefusal(const OpdBill& b, const QList<ServiceMasterRow>* masters = nullptr);

// The checks before a save, in their order; the first that fails is returned (a refusal without a
// message: the day-close guard has told the user already). patientCodeToCome: the save will draw
// the patient code, so a blank one is no fault yet. link: the other hospital, for a bill on panel
// "HOSP" (connected when it is not yet, so that its own lock is read).
std::optional<Refusal> hasEntryError(OpdBill& b, OtherHospitalLink& link, bool patientCodeToCome = false);

// The receipt number for a bill that needs one (money paid, or zero receipts allowed); the series'
// value before it is kept for giving it back.
Refusal GenerateRct(OpdBill& b);
// The OPD bill number.
void Genratebill(OpdBill& b);
// The registration number of a general bill (series GEN by the department of the first line),
// with GEN's value before it kept in genCounterPrev; refused without a line. department: the
// first line's department when the caller read it already.
Refusal getopdno(OpdBill& b, QString& number, const QString* department = nullptr);

// The numbers a save draws for a bill that has none yet: the patient code (PAT), the registration
// (GEN, by the department of the first line) and the receipt (RCP, when money is paid or zero
// receipts are allowed).
struct BillDraws {
    bool patient = false;
    bool registration = false;
    bool receipt = false;
    QString department;
    bool any() const { return patient || registration || receipt; }
};
// Draws them in the caller's transaction, each number found on no stored row put on the bill with
// its series' value before it; drawn says which were drawn. A number already used is refused.
Refusal drawBillNumbers(OpdBill& b, const BillDraws& draws, BillDraws& drawn);

// What a save leaves to say after its commit: the other hospital's line that could not be written.
struct OpdSaveResult {
    Refusal refusal;
    bool saved = false;
    QString afterCommitMessage;
    // The save an earlier Ok made (its answer lost), found saved: savedOutcomeText.
    QString told;
};

// The save: the checks, then in one Transaction the missing numbers and every row. A refusal or a
// failure leaves the database as it was and gives the numbers drawn by this attempt back (to the
// series and out of the fields), so that a retry writes the bill once. A bill whose lines book a
// lab order draws the numbers the order carries before that transaction, in one of their own
// (opd/opd_lab_numbers.h): given back while the lab's COMMIT has not gone out, kept on the bill
// after it (numbersHeldByLab). The other hospital's line is written after the commit. Database failures are raised. When COMMIT went out and no server could
// say whether it was made, the attempt is kept in undecided (DbErrorKind::OutcomeUnknown is raised):
// the next save asks first, and saved, it reports the bill saved without writing it again.
OpdSaveResult savebill(OpdBill& b, OtherHospitalLink& link);

// The numbers an abandoned new bill holds, given back: patient code (while expatEnabled), receipt
// and bill number (but the patient code and receipt a lab order holds); nothing for a saved bill or
// while keepNumbers. What the clerk is told of the
// numbers that stay gaps with their reservation rows (the server does not answer, or another
// workstation has drawn since); empty when every one went back.
QString releaseReservedNumbers(OpdBill& b, bool expatEnabled);

// The voucher lines of the bill: one credit line per accounts target code (the lines' nets, rounded
// to 2 decimals), one debit line for the whole. outcome: False when a line's service has no target
// code (the lines gathered before it are kept).
Collection<ZqVoucher> opdBillVouchers(const OpdBill& b, const QString& linkNo, bool& outcome);

// Fills the bill from the saved one of its patno (or rectno): lines, header, patient, receipt.
// False when no line was found.
bool loadSavedBill(OpdBill& b);

// True when the receipt number names a stored receipt other than the bill's own.
bool receiptNumberIssued(const OpdBill& b);

// The quick text receipt of the bill as it stands, into the writer (started, printed and ended).
void printRcpt(printTarget& writer, const OpdBill& b, QObject* form = nullptr);

} // namespace vitalora
