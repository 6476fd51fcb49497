#include "billing/money_door.h"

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

const QString kLiveVisitCharge = QStringLiteral("(STATUS is null or STATUS <> 'C')");

}  // namespace

VisitCancellation MoneyDoor::cancelVisit(const QString& patno, const QString& pcode, const QString& chargeCode,
                                         int visitNo, Connection* connection)
{
    VisitCancellation result;
    const QString registration = patno.trimmed();
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    // The visit's own line, not the reversal a whole-receipt refund wrote for it.
    Recordset line = openRecordset(
        SqlFragment(QStringLiteral("select %1, amt, consp, rectno, bdate from BILLTR where patno = ? and ICODE = ? and "
                                   "visitno = ? and (qty is null or qty >= 0) and ")
                            .arg(QString::fromLatin1(kSurrogateKey)) +
                        kLiveVisitCharge + QStringLiteral(" order by %1").arg(QString::fromLatin1(kSurrogateKey)),
                    {registration, chargeCode.trimmed(), visitNo}),
        adOpenStatic, adLockReadOnly, &c);
    if (line.eof())
        return result;
    // The line's own day must be open, read under the close table's lock until the cancellation
    // commits: a close on another workstation waits for it or refuses it.
    checkStoredDate(toDateValue(line.value(QStringLiteral("bdate"))), c);
    const double net =
        toNumber(line.value(QStringLiteral("amt"))) * (1 - toNumber(line.value(QStringLiteral("consp"))) / 100);
    const QString receipt = nullToText(line.value(QStringLiteral("rectno"))).trimmed();
    RecordBuffer cancel;
    addUpdateField(cancel, QStringLiteral("STATUS"), QStringLiteral("C"));
    addUpdateField(cancel, QStringLiteral("USERNAME"), app().currentUser);
    addUpdateField(cancel, QStringLiteral("LASTMOD"), QDateTime::currentDateTime());
    updatedatatable(QStringLiteral("BILLTR"), QStringLiteral("U"), cancel,
                    SqlFragment(QString::fromLatin1(kSurrogateKey) + QStringLiteral(" = ?"),
                                {line.value(QString::fromLatin1(kSurrogateKey))}),
                    &c);
    // A line its receipt's refund gave back already leaves the bill with its reversal: the
    // registration's money stays as it was.
    if (!receipt.isEmpty())
        updatedatatable(
            QStringLiteral("BILLTR"), QStringLiteral("U"), cancel,
            SqlFragment(QStringLiteral("patno = ? and ICODE = ? and visitno = ? and rectno = ? and qty < 0 and "),
                        {registration, chargeCode.trimmed(), visitNo, receipt}) +
                kLiveVisitCharge,
            &c);
    updateBillTotals(registration, &c);
    op.touch(registration);
    // What the cancellation leaves overpaid is refunded: no more than the line's net and than the
    // money collected.
    const qint64 amount = std::min(moneyRoomOf(registration).refundable(), amountInPaise(net));
    if (amount > 0) {
        QString previous;
        const QString number = nextCounter(QStringLiteral("RFD"), previous, 0, &c).trimmed();
        PaymentRow refund;
        refund.patno = registration;
        refund.date = serverDate();
        refund.billKind = QStringLiteral("O");
        refund.rectno = number;
        refund.amt = double(amount) / 100;
        refund.drcr = QStringLiteral("D");
        refund.ptype = QStringLiteral("RF");
        refund.pcode = pcode.trimmed();
        refund.paymode = QStringLiteral("C");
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
