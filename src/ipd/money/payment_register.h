#pragma once
// The rules of the payment register (frmpcrdetails, payment_register_form.h): the receipts, credit
// notes or refunds of a day range for IPD, OPD or both, in the chosen order, with their cancel
// mark; the bill kinds a new receipt may be taken against; who may add a refund.

#include "data/amount.h"
#include "data/sql_fragment.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace vitalora {

enum class RegisterType { Receipts, CreditNotes, Refunds };
enum class RegisterScope { Both, Ipd, Opd };
enum class RegisterOrder { Date, Registration, Name, ReceiptNo };

struct RegisterRow {
    QDateTime date;
    QString patno;
    QString name;
    Amount amount;
    QString rectno;
    bool cancelled = false;
};

// The register's statement: the kinds of the type, the day range from the start of the first day
// to the start of the day after the last, the scope, the order; every value bound.
SqlFragment paymentRegisterQuery(const QDate& from, const QDate& to, RegisterType type, RegisterScope scope,
                                 RegisterOrder order);
QList<RegisterRow> paymentRegisterRows(const QDate& from, const QDate& to, RegisterType type, RegisterScope scope,
                                       RegisterOrder order);

// The quoted bill-kind list a new receipt of the scope accepts (" 'I','O','G','A' ", " 'I' ",
// " 'O','G' ").
QString receiptBillKinds(RegisterScope scope);
// The refund scope handed to the refund form: "B" both, "" IPD, "O" OPD.
QString refundScope(RegisterScope scope);
// Whether the logged-in user may add a refund of the scope: an IPD one always, else the table of
// acts' AddOpdRefund (managers, or anyone when syhdrfuspa is Y).
bool mayAddRefund(RegisterScope scope);

}  // namespace vitalora
