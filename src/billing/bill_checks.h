#pragma once
// The small checks that forms make before or while they write money, rates or bill lines: the
// day-close guard, the right to change a rate, room and bill states, bill-kind groups; lookups of
// a service's accounts code and a consultant's printed name; department-wise sums, amounts fitted
// to a bill column, the field slots of the four-column bill sections; and the transfer log.
// Errors reach the caller.

#include "data/collection.h"
#include "data/sql_fragment.h"
#include "ui/record_classes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vitalora {

class Connection;
struct TypedAmount;

// Department codes as the forms show them: ('D1','D2'); empty for none.
QString departmentListText(const QStringList& codes);
// " column in (?,...)" over the department codes; empty (no condition) for none.
SqlFragment departmentCondition(const QString& column, const QStringList& codes);

// True when setting sydayclose is Y and the date is on or before the newest DayCloseTab.cdate
// (full date and time); with showMessage the user is told so first.
bool isDayClosed(const QDateTime& date, bool showMessage);
// The day-close guard inside a save's transaction, after the save has written its rows: holds the
// close table until the transaction ends, so that a close recorded meanwhile on another
// workstation waits for this save, and a close recorded before it is seen. True (after the
// guard's message) when the date is closed: the caller rolls its save back.
bool isDayClosedForSave(const QDateTime& date, Connection& connection);
// The same guard without a message box: takes the close table's lock the same way and returns the
// guard's message when the date is closed, empty when it is open. For saves that tell their
// refusals after the rollback.
QString closedDayRefusal(const QDateTime& date, Connection& connection);

// ROOMMAST.status of the room ("O" occupied, "V" vacant); empty for an unknown room.
QString getRoomStatus(const QString& roomCode);

// False only for an IPD bill row (typ I) whose finalize is "Y" (upper-cased, untrimmed).
bool isBillNotFinalized(const QString& patno);

// "O" for the OPD kinds O and G, "I" for I, "X" for anything else (trimmed, any case).
QString mapBillType(const QString& billKind);

// The accounts code (DMAST.TargetCode) of the service's department; empty when there is none.
QString getServiceTargetCode(const QString& serviceCode);

// The consultant's prefix, a blank and name; the code itself when the consultant is unknown or
// the name is blank.
QString getConsultantName(const QString& consultantCode);
// The name getConsultantName gives from a CONSMAST row's PRE and NAME.
QString consultantName(const QString& consultantCode, const QVariant& pre, const QVariant& name);

// Adds the amount to the department's item, making the item when the department has none.
void addDeptAmount(const QString& departmentCode, double amount, Collection<CLASSDPT>& amounts);

// The number right-aligned in exactly width characters: one decimal (halves away from zero, no
// "0" before the point) when it has a fraction, none when whole (0 gives blanks). When the fitted
// text no longer reads within 1 of the number, whole units are tried, then "*".
QString formatNumberToWidth(const QVariant& value, int width);

// The next field slot of a four-slot row (twips): slot 4 starts a new row; left and width by slot;
// top 50 for the first row, 350 lower for each new row.
void nextFieldSlot(int& slot, double& left, double& top, double& width);

// Kinds of transfer-log entries.
namespace transfer_kind {
constexpr int AdvanceTransfer = 5;   // an IPD advance moved to a booking advance
constexpr int OtherNumber = 6;       // a registration number other than the expected one accepted
constexpr int ReceiptDeleted = 7;    // a receipt deleted: the trace of the deletion
}  // namespace transfer_kind

// One TransferLog row: kinds 1 to 7 are stored as CR, CB, DR, CP, TR, OT, DL (others as an empty
// text), with the server's time and the current user.
void addTransferLog(const QString& patno, const QString& sourcePatno, const QString& rectno, const QDateTime& date,
                    double amount, const QString& remarks, int kind);

// Why an amount typed as a payment cannot be taken: Amount::read's refusal (a blank is 0); a
// negative amount is sent to the refund forms. Empty when it may be taken.
QString paymentAmountRefusal(const QString& typed);
// A payment amount typed, read by the money rule as "The amount paid": the reading a form keeps
// until its save, which tells its refusal (paymentAmountRefusal) at Ok in its order.
TypedAmount readPaidAmount(const QString& typed);
// The refusal of a payment amount read already.
QString paymentAmountRefusal(const TypedAmount& paid);
// The same test for any money box, told with the box's caption ("The refund amount"): the refusal
// of Amount::read (data/amount.h). Empty when it may be taken.
QString moneyAmountRefusal(const QString& typed, const QString& caption);

}  // namespace vitalora
