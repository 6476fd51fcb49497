#include "opd/visit_cancel.h"

#include "billing/bill_totals.h"
#include "billing/money_bounds.h"
#include "billing/payment_writer.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"

#include <algorithm>

namespace vitalora {

namespace {

const QString kLiveVisitLine = QStringLiteral("(STATUS is null or STATUS <> 'C')");

} // namespace

SqlFragment opdRegistrationsOfType(const QString& opdType)
{
    return SqlFragment(QStringLiteral("select BILLS.PATNO, PATIENT.name, BILLS.bdate, BILLS.cons, BILLS.TYPEOPD, "
                                      "BILLS.PCODE from BILLS join PATIENT on BILLS.pcode = PATIENT.code "
                                      "where BILLS.typ = 'O' and BILLS.TYPEOPD = ?"),
                       {opdType.trimmed()});
}

QStringList visitChargeCodes(const QString& opdType)
{
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select FCHCODE, REFCODE, RECHCODE from OPDTYPE where CODE = ?"), {opdType.trimmed()}));
    if (rs.eof())
        return {QString(), QString(), QString()};
    return {nullToText(rs.value(QStringLiteral("FCHCODE"))).trimmed(),
            nullToText(rs.value(QStringLiteral("REFCODE"))).trimmed(),
            nullToText(rs.value(QStringLiteral("RECHCODE"))).trimmed()};
}

SqlFragment visitChargeLinesCondition(const QString& patno, const QStringList& chargeCodes)
{
    return SqlFragment(QStringLiteral("patno = ? and ") + kLiveVisitLine + QStringLiteral(" and ICODE in "),
                       {patno.trimmed()}) +
           sqlInList(chargeCodes, false, false, QString(), true);
}

SqlFragment visitChargeLinesQuery(const QString& patno, const QStringList& chargeCodes)
{
    return SqlFragment(QStringLiteral("select visitno, bdate, icode, amt from BILLTR where ")) +
           visitChargeLinesCondition(patno, chargeCodes);
}

VisitCancellation cancelOpdVisit(const QString& patno, const QString& pcode, const QString& chargeCode, int visitNo)
{
    VisitCancellation result;
    const QString registration = patno.trimmed();
    Transaction transaction;
    // The visit's own line, not the reversal a whole-receipt refund wrote for it.
    Recordset line = openRecordset(
        SqlFragment(QStringLiteral("select %1, amt, consp, rectno from BILLTR where patno = ? and ICODE = ? and "
                                   "visitno = ? and (qty is null or qty >= 0) and ")
                            .arg(QString::fromLatin1(kSurrogateKey)) +
                        kLiveVisitLine + QStringLiteral(" order by %1").arg(QString::fromLatin1(kSurrogateKey)),
                    {registration, chargeCode.trimmed(), visitNo}));
    if (line.eof())
        return result;
    const double net =
        toNumber(line.value(QStringLiteral("amt"))) * (1 - toNumber(line.value(QStringLiteral("consp"))) / 100);
    const QString receipt = nullToText(line.value(QStringLiteral("rectno"))).trimmed();
    RecordBuffer cancel;
    addUpdateField(cancel, QStringLiteral("STATUS"), QStringLiteral("C"));
    addUpdateField(cancel, QStringLiteral("USERNAME"), app().currentUser);
    addUpdateField(cancel, QStringLiteral("LASTMOD"), QDateTime::currentDateTime());
    updatedatatable(QStringLiteral("BILLTR"), QStringLiteral("U"), cancel,
                    SqlFragment(QString::fromLatin1(kSurrogateKey) + QStringLiteral(" = ?"),
                                {line.value(QString::fromLatin1(kSurrogateKey))}));
    // A line its receipt's refund gave back already leaves the bill with its reversal: the
    // registration's money stays as it was.
    if (!receipt.isEmpty())
        updatedatatable(
            QStringLiteral("BILLTR"), QStringLiteral("U"), cancel,
            SqlFragment(QStringLiteral("patno = ? and ICODE = ? and visitno = ? and rectno = ? and qty < 0 and "),
                        {registration, chargeCode.trimmed(), visitNo, receipt}) +
                kLiveVisitLine);
    updateBillTotals(registration);
    result.cancelled = true;
    // What the cancellation leaves overpaid is refunded: no more than the line's net and than the
    // money collected.
    const qint64 amount = std::min(moneyRoomOf(registration).refundable(), amountInPaise(net));
    if (amount <= 0) {
        transaction.commit();
        return result;
    }
    QString previous;
    const QString number = nextCounter(QStringLiteral("RFD"), previous).trimmed();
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
    if (!addPayment(refund, true))
        throw Error(err::StatementFailed, QStringLiteral("The accounts refused the refund ") + number +
                                              QStringLiteral(": nothing was written."));
    updateBillPaid(registration);
    transaction.commit();
    result.refundNo = number;
    result.refunded = refund.amt;
    return result;
}

} // namespace vitalora
