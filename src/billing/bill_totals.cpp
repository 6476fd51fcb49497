#include "billing/bill_totals.h"

#include "data/conversions.h"
#include "data/queries.h"

namespace vitalora {

// The totals and the paid amount are written by the money door (money_door_bills.cpp).

QString getAdmissionRoom(const QString& patno, Connection* connection)
{
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select icode from BILLTR where patno = ? and icode = power order by fromdate"),
                    {patno.trimmed()}),
        adOpenStatic, adLockReadOnly, connection);
    return rs.eof() ? QString() : nullToText(rs.value(QStringLiteral("icode")));
}

}  // namespace vitalora
