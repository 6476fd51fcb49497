#pragma once
// Corrections of stored OPD receipts, without widgets: the deletion of a receipt (frmdelReciept),
// the picker that reopens a receipt or registration in the OPD billing form (frmopdupdt) and the
// editor of one receipt's service lines (frmopdservices). The windows are in
// opd/receipt_corrections_form.h.

#include "data/amount.h"
#include "data/sql_fragment.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vitalora {

// frmdelReciept ------------------------------------------------------------------------------

// The pick list of receipts: rectno, patno, the patient's name, Bdate and amt.
SqlFragment deletableReceiptsQuery();
// Deletes the receipt's PAYMENT rows and BILLTR lines in one transaction, hands its link number to
// the accounts hook, recomputes the registration's paid figure and writes the trace of the deletion
// (a TransferLog row of kind DL: the registration, the receipt, its date and amount, the user) in
// the same transaction; one log line naming them follows the commit. Refused, nothing changed,
// with the refusal returned: the setting SYOPDELRECT not Y, a role other than MANAGER or ADMIN, no
// such receipt, a receipt that a live refund names, a receipt dated in a closed day (checked
// inside the transaction, holding the close table). Empty when deleted. A failure rolls back and raises.
QString deleteReceipt(const QString& rectno);

// frmopdupdt ---------------------------------------------------------------------------------

SqlFragment opdReceiptsQuery();
SqlFragment opdBillsQuery();
// The refusal of "&Show", empty when the billing form may open: a receipt without bill lines
// ("RECEIPT DOES NOT EXISTS"), a registration that is no OPD registration or bill ("REGN. NO. DOES
// NOT EXISTS", "please select OPD no ").
QString receiptToModifyRefusal(const QString& rectno);
QString registrationToModifyRefusal(const QString& patno);

// frmopdservices -----------------------------------------------------------------------------

// One bill line of a receipt as the editor shows it.
struct ServiceLine {
    qint64 rowId = 0; // the line's own row
    QString patno;
    QDateTime date;
    QString icode;
    QString descr;
    double qty = 0;
    Amount rate;     // the rate cell's amount
    double consp = 0;
    double amt = 0; // gross: qty × rate, unrounded until it is stored

    double net() const { return amt * (1 - consp / 100); }
};
// The receipt's live service lines (a cancelled visit and a refund's reversal lines left out).
QList<ServiceLine> loadServiceLines(const QString& rctno);

// What the current user may change: none for MANAGER (exactly); else the first ModiRCT row of the
// user with TYP O or G: the limit date (today less DAYSBACK days) and the columns its TOHIDE
// locks ("SERV DATE", "SERV QTY", "SERV RATE", "SERV DISC", comma separated).
struct ServiceRestrictions {
    bool dateOff = false;
    bool qtyLocked = false;
    bool rateLocked = false;
    bool discLocked = false;
    QDateTime limitDate; // invalid: no limit
};
ServiceRestrictions serviceRestrictions();

// The refusal of a new date for a line whose date was `before`: more than SYMODIDATE days either
// way. Empty when it may stand.
QString serviceDateRefusal(const QDateTime& before, const QDateTime& after);

// Why the line may not be saved over the stored one: a rate or amount out of bounds (negative
// only for a reversal line), a quantity, rate, concession or date the user's restrictions lock,
// a date moved beyond SYMODIDATE days, or a date outside 1900-2099. Empty when it may.
QString serviceLineRefusal(const ServiceLine& stored, const ServiceLine& line, const ServiceRestrictions& limits);

// Writes every line by its own row (date, description, quantity, rate, concession percent, the
// gross amount and its concession amount), then recomputes the totals of the registrations they
// belong to, in one transaction. Each line is checked against its stored row inside it
// (serviceLineRefusal, the day close of its stored and its new date), and the lines of a receipt a
// live refund names are refused: a refusal raises SaveRefused. A failure rolls back and raises.
void saveServiceLines(const QList<ServiceLine>& lines);

} // namespace vitalora
