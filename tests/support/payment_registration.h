#pragma once
// A registration that takes payments, for the tests that save one through savePayment as a new
// program would: IP1 of patient P1, an IPD bill of 1,000.00 admitted on 1 March 2026 (the receipt
// series are the caller's), and a new payment on it.

#include "billing/bill_checks.h"
#include "data/queries.h"
#include "ipd/money/new_payment.h"

namespace vitalora::test {

inline void writePaymentRegistration()
{
    const QDateTime admitted(QDate(2026, 3, 1), QTime(9, 0));
    executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, Name) values ('P1', 'Asha Rao')")));
    executeQuery(SqlFragment(QStringLiteral("insert into BILLS (Patno, typ, Pcode, discharge, amt, totalamt, admission, "
                                            "bdate) values ('IP1', 'I', 'P1', 'N', 100000, 100000, ?, ?)"),
                             {admitted, admitted}));
}

// A payment of amount on IP1 on 10 March 2026, its receipt number drawn at the save.
inline PaymentEntry newPaymentOnIP1(const QString& amount)
{
    PaymentEntry e;
    e.patno = QStringLiteral("IP1");
    e.amount = readPaidAmount(amount);
    e.date = e.orgdate = QDateTime(QDate(2026, 3, 10), QTime(11, 30));
    e.drawAtSave = true;
    return e;
}

}  // namespace vitalora::test
