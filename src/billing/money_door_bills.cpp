#include "billing/money_door.h"
#include "billing/money_door_checks.h"

#include "billing/bill_amount.h"
#include "billing/bill_totals.h"
#include "billing/money_guards.h"
#include "billing/payment_sums.h"
#include "billing/voucher_posting.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/transaction.h"

namespace vitalora {

using money_door_checks::columnValue;
using money_door_checks::setColumnValue;

namespace {

const QDateTime kCashChequeDate(QDate(1900, 1, 1), QTime(0, 0));

// The live lines of a registration (a cancelled line, status "C", counts nowhere).
const QString kLiveLines = QStringLiteral("(status is null or status <> 'C')");

// The totals of a registration's lines, line by line in the order they are read.
struct LineTotals {
    double gross = 0;
    double concession = 0;
    double net = 0;

    void add(double amount, double concessionPercent)
    {
        const double lineConcession = amount * concessionPercent / 100;
        gross += amount;
        concession += lineConcession;
        net += amount - lineConcession;
    }
};

bool roundsToWholeUnits()
{
    return getTuning(QStringLiteral("syrndoff")).trimmed().toUpper() == u"Y";
}

// The lines' concession as money: an OPD bill's as its save rounds it (syrndcons), so that the
// stored total is the amount the bill was made out for; an IPD bill's in paise, as its window
// holds it.
LineTotals billLineTotals(LineTotals lines, const QString& typ)
{
    lines.concession =
        typ.trimmed().toUpper() == u"I" ? roundHalfEven(lines.concession, 2) : roundedOpdConcession(lines.concession);
    lines.net = lines.gross - lines.concession;
    return lines;
}

// BILLS.amt: the net of the lines less the bill's own concession, rounded.
double netBillAmount(const LineTotals& lines, double consa, bool wholeUnits)
{
    return roundHalfEven(lines.net - consa, wholeUnits ? 0 : 2);
}

} // namespace

// ---- A bill's totals and paid amount ----

void updateBillTotals(const QString& patno, Connection* connection)
{
    const QString key = patno.trimmed();
    LineTotals totals;
    Recordset lines = openRecordset(
        SqlFragment(QStringLiteral("select amt, consp from BILLTR where patno = ? and ") + kLiveLines, {key}),
        adOpenStatic, adLockReadOnly, connection);
    for (; !lines.eof(); lines.moveNext())
        totals.add(toNumber(lines.value(QStringLiteral("amt"))), toNumber(lines.value(QStringLiteral("consp"))));
    Recordset stored = openRecordset(SqlFragment(QStringLiteral("select typ, consa from BILLS where patno = ?"), {key}),
                                     adOpenStatic, adLockReadOnly, connection);
    const double consa = stored.eof() ? 0 : toNumber(stored.value(1));
    totals = billLineTotals(totals, stored.eof() ? QString() : nullToText(stored.value(0)));

    RecordBuffer bill;
    addUpdateField(bill, QStringLiteral("totalamt"), totals.gross);
    addUpdateField(bill, QStringLiteral("dptcons"), totals.concession);
    addUpdateField(bill, QStringLiteral("amt"), netBillAmount(totals, consa, roundsToWholeUnits()));
    updatedatatable(QStringLiteral("BILLS"), QStringLiteral("U"), bill, SqlFragment(QStringLiteral("patno = ?"), {key}),
                    connection);
    updateBillPaid(patno, connection);
}

void updateBillTotalsOf(const SqlFragment& registrations, Connection* connection)
{
    // Three reads for all of them, then one write per hundred registrations.
    const SqlFragment chosen =
        SqlFragment(QStringLiteral("patno in (select patno from BILLS where ")) + registrations + QStringLiteral(")");
    QHash<QString, LineTotals> totals;
    for (Recordset lines = openRecordset(SqlFragment(QStringLiteral("select patno, amt, consp from BILLTR where ") +
                                                     kLiveLines + QStringLiteral(" and ")) +
                                             chosen,
                                         adOpenStatic, adLockReadOnly, connection);
         !lines.eof(); lines.moveNext())
        totals[nullToText(lines.value(0)).trimmed().toUpper()].add(toNumber(lines.value(1)), toNumber(lines.value(2)));
    const QHash<QString, double> paid =
        sumPaymentsOfEach(registrations, QStringLiteral("PAYMENT"), openUpperBound(), connection);
    const bool wholeUnits = roundsToWholeUnits();
    QVariantList rows; // patno, totalamt, dptcons, amt, paid of each registration
    for (Recordset bills =
             openRecordset(SqlFragment(QStringLiteral("select patno, consa, typ from BILLS where ")) + registrations,
                           adOpenStatic, adLockReadOnly, connection);
         !bills.eof(); bills.moveNext()) {
        const QString patno = nullToText(bills.value(0)).trimmed();
        const LineTotals lines = billLineTotals(totals.value(patno.toUpper()), nullToText(bills.value(2)));
        rows << patno << lines.gross << lines.concession << netBillAmount(lines, toNumber(bills.value(1)), wholeUnits)
             << paid.value(patno.toUpper());
    }
    // One statement per batch of registrations: the values joined by registration number.
    constexpr int kColumns = 5;
    constexpr int kBatch = 100;
    for (qsizetype first = 0; first < rows.size(); first += kColumns * kBatch) {
        const QVariantList batch = rows.mid(first, kColumns * kBatch);
        QStringList tuples;
        for (qsizetype i = 0; i < batch.size(); i += kColumns)
            tuples.append(QStringLiteral("(?, ?, ?, ?, ?)"));
        executeQuery(SqlFragment(QStringLiteral("update BILLS set totalamt = cast(v.column2 as float), "
                                                "dptcons = cast(v.column3 as float), amt = cast(v.column4 as float), "
                                                "paid = cast(v.column5 as float) from (values %1) as v "
                                                "where BILLS.patno = v.column1")
                                     .arg(tuples.join(QStringLiteral(", "))),
                                 batch),
                     connection, true);
    }
}

void updateBillPaid(const QString& patno, Connection* connection)
{
    // The bill row is held before the payments are summed: a payment another workstation is saving
    // on the registration is then either counted here or sums after this save, never lost between.
    executeQuery(SqlFragment(QStringLiteral("update BILLS set paid = paid where patno = ?"), {patno.trimmed()}),
                 connection);
    const double paid = sumPaymentsBefore(patno.trimmed(), QStringLiteral("PAYMENT"), openUpperBound(), connection);
    executeQuery(SqlFragment(QStringLiteral("update BILLS set paid = ? where patno = ?"), {paid, patno.trimmed()}),
                 connection);
}

// ---- The payment writer ----

SavedDocument paymentDocument(const PaymentRow& row)
{
    const QString kind = row.ptype.trimmed().toUpper();
    const QString what = kind == u"RF"                     ? QStringLiteral("refund")
                         : kind == u"CN"                   ? QStringLiteral("credit note")
                         : row.drcr.trimmed().toUpper() == u"D" ? QStringLiteral("payment entry")
                                                               : QStringLiteral("receipt");
    return SavedDocument{.table = QStringLiteral("PAYMENT"),
                         .column = QStringLiteral("rectno"),
                         .number = row.rectno,
                         .what = what,
                         .registration = row.patno,
                         .registrationColumn = QStringLiteral("patno"),
                         .amount = row.amt,
                         .amountColumn = QStringLiteral("amt"),
                         .printedFrom = QStringLiteral("the payment register")};
}

SavedDocument registrationDocument(const QString& patno)
{
    return SavedDocument{.table = QStringLiteral("BILLS"),
                         .column = QStringLiteral("patno"),
                         .number = patno,
                         .what = QStringLiteral("registration"),
                         .printedFrom = QStringLiteral("the OPD Register")};
}

bool MoneyDoor::storePayment(PaymentRow& row, bool insert, Connection& c, QStringList* left)
{
    row.amt = checkedAmount(row.amt, QStringLiteral("The amount of ") + row.rectno.trimmed());
    if (const QString refusal = entryDateRefusal(row.date, QStringLiteral("The date of ") + row.rectno.trimmed());
        !refusal.isEmpty())
        throw SaveRefused(refusal);
    // A rewrite moves a stored receipt: its own day must still be open, read here under the close
    // table's lock, so that a close recorded meanwhile on another workstation refuses it; and a
    // receipt a live refund names keeps its amount, date, registration and kind. The registrations
    // it leaves are settled again too.
    QStringList touched{row.patno.trimmed()};
    if (!insert) {
        for (Recordset stored = openRecordset(SqlFragment(QStringLiteral("select bdate, patno from PAYMENT where "
                                                                         "rectno = ?"),
                                                          {row.rectno.trimmed()}),
                                              adOpenStatic, adLockReadOnly, &c);
             !stored.eof(); stored.moveNext()) {
            checkStoredDate(toDateValue(stored.value(0)), c);
            if (const QString patno = nullToText(stored.value(1)).trimmed();
                !touched.contains(patno, Qt::CaseInsensitive)) {
                touched.append(patno);
                if (left)
                    left->append(patno);
            }
        }
        if (const QString refusal = refundLinkRefusal(row.rectno, row.amt, row.date, row.patno, row.ptype);
            !refusal.isEmpty())
            throw SaveRefused(refusal);
    }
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

    if (insert) {
        addUpdateField(buffer, QStringLiteral("Cancel"), row.cancelled ? QStringLiteral("Y") : QStringLiteral("N"));
        addUpdateField(buffer, QStringLiteral("sno"), sno);
        updatedatatable(QStringLiteral("PAYMENT"), QStringLiteral("I"), buffer, {}, &c);
    } else {
        updatedatatable(QStringLiteral("PAYMENT"), QStringLiteral("U"), buffer,
                        SqlFragment(QStringLiteral("rectno = ?"), {row.rectno.trimmed()}), &c);
    }
    // A rewrite's row stood before it: with its amount as saved it is the rewrite, and one made
    // twice is made once.
    Transaction::nameDocumentOf(c, paymentDocument(row));
    // A day closed on another workstation while this payment was entered refuses it; a close
    // recorded now waits until this payment is in.
    checkStoredDate(row.date, c);
    for (const QString& patno : touched)
        updateBillPaid(patno, &c);
    return true;
}

// ---- OPD bills ----

void MoneyDoor::addChargeLine(const QString& patno, RecordBuffer& line, const QDateTime& date, Connection& connection)
{
    Operation op(connection);
    Connection& c = op.connection();
    checkEntryDate(date, c, QStringLiteral("The date of the line"));
    for (const char* column : {"RATE", "AMT"}) {
        const QVariant value = columnValue(line, column);
        if (value.isValid())
            setColumnValue(line, column,
                           checkedAmount(toNumber(value), QStringLiteral("The line's ") + QString::fromLatin1(column)));
    }
    updatedatatable(QStringLiteral("BILLTR"), QStringLiteral("I"), line, {}, &c);
    updateBillTotals(patno, &c);
    // A charge added lowers neither what was collected nor what the bill charges: no bound to read.
    op.finish();
}

} // namespace vitalora
