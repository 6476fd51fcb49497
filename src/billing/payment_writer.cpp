#include "billing/payment_writer.h"

#include "billing/bill_checks.h"
#include "billing/bill_totals.h"
#include "billing/money_guards.h"
#include "billing/voucher_posting.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/transaction.h"

#include <cmath>

namespace vitalora {

namespace {

const QDateTime kCashChequeDate(QDate(1900, 1, 1), QTime(0, 0));

}  // namespace

int nextPaymentSerial(const QString& patno, Connection& c)
{
    lockSeriesName(c, QStringLiteral("PAYMENT SNO ") + patno.trimmed().toUpper());
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select max(sno) as last from PAYMENT where patno = ?"), {patno.trimmed()}),
        adOpenStatic, adLockReadOnly, &c);
    return (rs.eof() ? 0 : int(toNumber(rs.value(QStringLiteral("last"))))) + 1;
}

bool addPayment(PaymentRow& row, bool insert, Connection* connection)
{
    Connection& c = connection ? *connection : dbConnection();
    row.amt = checkedAmount(row.amt, QStringLiteral("The amount of ") + row.rectno.trimmed());
    if (const QString refusal = entryDateRefusal(row.date, QStringLiteral("The date of ") + row.rectno.trimmed());
        !refusal.isEmpty())
        throw SaveRefused(refusal);
    Transaction scope(c);
    // A rewrite moves a stored receipt: its own day must still be open, read here under the close
    // table's lock, so that a close recorded meanwhile on another workstation refuses it.
    if (!insert)
        for (Recordset stored = openRecordset(
                 SqlFragment(QStringLiteral("select bdate from PAYMENT where rectno = ?"), {row.rectno.trimmed()}),
                 adOpenStatic, adLockReadOnly, &c);
             !stored.eof(); stored.moveNext())
            checkStoredDate(toDateValue(stored.value(0)), c);
    const int sno = row.sno != 0 ? row.sno : nextPaymentSerial(row.patno, c);

    RecordBuffer buffer;
    addUpdateField(buffer, QStringLiteral("patno"), row.patno);
    addUpdateField(buffer, QStringLiteral("BDate"), row.date);
    addUpdateField(buffer, QStringLiteral("paymode"), row.paymode);
    addUpdateField(buffer, QStringLiteral("chqno"), row.chqno);
    if (row.paymode.trimmed().toUpper() == u"C")
        row.chqdt = kCashChequeDate;
    addUpdateField(buffer, QStringLiteral("chqdt"), row.chqdt);
    addUpdateField(buffer, QStringLiteral("bankname"), row.bankname);
    addUpdateField(buffer, QStringLiteral("pcode"), row.pcode);
    addUpdateField(buffer, QStringLiteral("Type"), row.billKind);
    addUpdateField(buffer, QStringLiteral("rectno"), row.rectno);
    addUpdateField(buffer, QStringLiteral("username"), app().currentUser);
    // A rewrite keeps the columns its window does not show.
    const auto addKept = [&](const char* column, const QString& value) {
        if (insert || !value.trimmed().isEmpty())
            addUpdateField(buffer, QString::fromLatin1(column), value);
    };
    addKept("AGNSTRECT", row.againstReceipt);
    addUpdateField(buffer, QStringLiteral("lastmod"), QDateTime::currentDateTime());
    addUpdateField(buffer, QStringLiteral("amt"), row.amt);
    addUpdateField(buffer, QStringLiteral("drcr"), row.drcr);
    addUpdateField(buffer, QStringLiteral("PTYPE"), row.ptype);
    addUpdateField(buffer, QStringLiteral("descr"), row.narration);
    addKept("Dcode", row.dcode);
    addKept("spltrid", row.splitCode);
    if (!row.panelAdjustment.isEmpty())
        addUpdateField(buffer, QStringLiteral("PANELPSNO"), row.panelAdjustment);

    QString linkNo = lookupField(QStringLiteral("RECTNO"), row.rectno.trimmed(), QStringLiteral("PAYMENT"),
                                 QStringLiteral("LINKNO"), {}, {}, &c);
    if (linkNo.trimmed().isEmpty()) {
        QString previous;
        linkNo = nextCounter(QStringLiteral("LNO"), previous, 0, &c);
    }
    if (!postPaymentVoucher(linkNo, 0, row.paymode, row.amt, row.rectno, row.date, row.patno, QString(),
                            QStringLiteral("PAYMENT BY ") + row.patno, row.bankname, row.chqno, row.chqdt, QString()))
        return false;
    addUpdateField(buffer, QStringLiteral("LINKNO"), linkNo);

    // An update may move the receipt to another registration: the one it leaves is settled again too.
    QStringList touched{row.patno.trimmed()};
    if (!insert)
        for (Recordset former = openRecordset(
                 SqlFragment(QStringLiteral("select distinct patno from PAYMENT where rectno = ?"), {row.rectno.trimmed()}),
                 adOpenStatic, adLockReadOnly, &c);
             !former.eof(); former.moveNext())
            if (const QString patno = nullToText(former.value(0)).trimmed(); !touched.contains(patno, Qt::CaseInsensitive))
                touched.append(patno);
    if (insert) {
        addUpdateField(buffer, QStringLiteral("Cancel"), row.cancelled ? QStringLiteral("Y") : QStringLiteral("N"));
        addUpdateField(buffer, QStringLiteral("sno"), sno);
        updatedatatable(QStringLiteral("PAYMENT"), QStringLiteral("I"), buffer, {}, &c);
    } else {
        updatedatatable(QStringLiteral("PAYMENT"), QStringLiteral("U"), buffer,
                        SqlFragment(QStringLiteral("rectno = ?"), {row.rectno.trimmed()}), &c);
    }
    // A day closed on another workstation while this payment was entered refuses it; a close
    // recorded now waits until this payment is in.
    checkStoredDate(row.date, c);
    for (const QString& patno : touched)
        updateBillPaid(patno, &c);
    scope.commit();
    return true;
}

}  // namespace vitalora
