/*
 * Cancels one visit's charge on a registration and, where that leaves money overpaid, writes a
 * refund, all within one Operation on the caller's connection or the default one. The visit's live
 * BILLTR rows are read first and sorted into the charge and its reversals, then marked cancelled
 * as one MoneyChange. The refundable room is read only after that change is applied, since the
 * cancellation is what creates it. op.finish() must stay the last database step, after the refund
 * is stored.
 */
#include "billing/money_door.h"

#include "billing/money_apply.h"

#include "billing/bill_totals.h"
#include "billing/money_bounds.h"
#include "billing/money_guards.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_registry.h"

#include <algorithm>

namespace vitalora {

namespace {

// The null test is needed because in SQL STATUS <> 'C' is not true for a null STATUS, so rows
// without a status would drop out.
const QString kLiveVisitCharge = QStringLiteral("(STATUS is null or STATUS <> 'C')");

}  // namespace

VisitCancellation MoneyDoor::cancelVisit(const QString& patno, const QString& pcode, const QString& chargeCode,
                                         int visitNo, Connection* connection)
{
    VisitCancellation result;
    const QString registration = patno.trimmed();
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    // The visit's own line, not the reversal a whole-receipt refund wrote for it; the reversal goes
    // with it.
    const QString rowKey = QString::fromLatin1(kSurrogateKey);
    Recordset line = openRecordset(
        SqlFragment(QStringLiteral("select %1, amt, consp, rectno, qty from BILLTR where patno = ? and ICODE = ? and "
                                   "visitno = ? and ")
                            .arg(rowKey) +
                        kLiveVisitCharge + QStringLiteral(" order by %1").arg(rowKey),
                    {registration, chargeCode.trimmed(), visitNo}),
        adOpenStatic, adLockReadOnly, &c);
    QVariant visitLine;
    double net = 0;
    QString receipt;
    QList<std::pair<QVariant, QString>> reversals;
    for (; !line.eof(); line.moveNext()) {
        // A negative quantity marks a reversal, kept with its receipt number for the match below.
        // Of the other rows, the first in key order is the visit's line.
        if (toNumber(line.value(4)) < 0) {
            reversals.append({line.value(0), nullToText(line.value(3)).trimmed()});
        } else if (!visitLine.isValid()) {
            visitLine = line.value(0);
            // consp is a percentage: amt 500 with consp 10 gives a net of 450.
            net = toNumber(line.value(1)) * (1 - toNumber(line.value(2)) / 100);
            receipt = nullToText(line.value(3)).trimmed();
        }
    }
    // No live charge, or reversals alone: nothing has been written yet, so the result goes back as
    // it was constructed.
    if (!visitLine.isValid())
        return result;
    RecordBuffer cancel;
    addUpdateField(cancel, QStringLiteral("STATUS"), QStringLiteral("C"));
    addUpdateField(cancel, QStringLiteral("USERNAME"), app().currentUser);
    addUpdateField(cancel, QStringLiteral("LASTMOD"), QDateTime::currentDateTime());
    MoneyChange change;
    change.recountTotals = true;
    // The rows are addressed by the surrogate key read above, so only rows examined here are
    // changed. Reversals join only when the line has a receipt number, since two blank numbers
    // would otherwise compare as equal.
    change.add(RowChange::update(QStringLiteral("BILLTR"), {rowKey}, {visitLine}, cancel));
    // A line its receipt's refund gave back already leaves the bill with its reversal: the
    // registration's money stays as it was.
    if (!receipt.isEmpty())
        for (const auto& [key, ofReceipt] : std::as_const(reversals))
            if (ofReceipt.compare(receipt, Qt::CaseInsensitive) == 0)
                change.add(RowChange::update(QStringLiteral("BILLTR"), {rowKey}, {key}, cancel));
    applyMoneyChange(change, c);
    // What the cancellation leaves overpaid is refunded: no more than the line's net and than the
    // money collected.
    const Amount amount = std::min(Amount::fromPaise(moneyRoomOf(registration).refundable()), Amount::rounded(net));
    // With a net of 450 and 300 refundable the refund is 300. With nothing refundable, no number
    // is drawn and no payment row is written.
    if (amount > Amount()) {
        QString previous;
        const QString number = nextCounter(QStringLiteral("RFD"), previous, 0, &c).trimmed();
        PaymentRow refund;
        refund.patno = registration;
        refund.date = serverDate();
        refund.billKind = QStringLiteral("O");
        refund.rectno = number;
        refund.amt = amount;
        refund.drcr = QStringLiteral("D");
        refund.ptype = QStringLiteral("RF");
        refund.pcode = pcode.trimmed();
        refund.paymode = QStringLiteral("C");
        // A refusal leaves by exception before op.finish(), and the result's refund fields are set
        // only once the payment is stored.
        if (!storePayment(refund, true, c))
            throw Error(err::StatementFailed, QStringLiteral("The accounts refused the refund ") + number +
                                                  QStringLiteral(": nothing was written."));
        result.refundNo = number;
        result.refunded = refund.amt;
    }
    op.finish();
    result.cancelled = true;
    return result;
}

}  // namespace vitalora
