/*
 * Hands out the next serial number of a patient's payments and passes a payment row to MoneyDoor
 * to be inserted or changed.
 */
#include "billing/payment_writer.h"

#include "billing/money_door.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"

namespace vitalora {

int nextPaymentSerial(const QString& patno, Connection& c)
{
    // Locked before the maximum is read: otherwise two saves could both see 4 and both take 5.
    lockSeriesName(c, QStringLiteral("PAYMENT SNO ") + patno.trimmed().toUpper());
    return int(toNumber(c.runCached(SqlFragment(QStringLiteral("select max(sno) as last from PAYMENT where patno = ?"),
                                                {patno.trimmed()})))) +
           1;
}

bool addPayment(PaymentRow& row, bool insert, Connection* connection)
{
    return insert ? MoneyDoor::writePayment(row, connection) : MoneyDoor::changePayment(row, connection);
}

}  // namespace vitalora
