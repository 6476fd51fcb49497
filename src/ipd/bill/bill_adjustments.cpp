/*
 * Corrects inpatient bills after the fact: it moves an advance onto a new booking, credits an
 * earlier receipt through a voucher, renumbers or cancels a bill, and replaces concession lines.
 * The refusal functions only read and answer with a text, empty when the act may go on, so a
 * window can ask early. The two receipt corrections and the number change ask again inside their
 * own transaction once the rows are held, because another workstation may have written in between.
 * Payment, booking and concession rows are written through MoneyDoor, whose refusals the receipt
 * and number corrections hand back as text, while other errors pass on to the caller. The commit
 * comes last, after the log or register entry that belongs to the change.
 */
#include "ipd/bill/bill_adjustments.h"

#include "billing/bill_checks.h"
#include "billing/cancellations.h"
#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "billing/payment_kinds.h"
#include "billing/payment_writer.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"

#include <QLocale>

namespace vitalora {

namespace bill_adjustments {

// The locale is fixed to English so that month names do not follow the workstation's language;
// "MMM" gives Mar, never a local spelling. The format is read as Latin-1, so keep it to plain
// characters.
QString englishDate(const QDateTime& value, const char* format)
{
    return QLocale(QLocale::English).toString(value, QString::fromLatin1(format));
}

// Holds the PAYMENT row of the receipt until the caller's transaction ends, so that a second
// workstation working on the same receipt waits here and then sees what the first one wrote.
// False when no row has the number. Held before the money door's step holds the registrations'
// rows: PAYMENT rows first, BILLS rows after, as the step takes them (billing/money_apply.cpp).
bool holdReceipt(const QString& rectno)
{
    // Needs a transaction already open on this connection, otherwise the row is not held past the
    // select. The lock clause comes from the dialect because databases word row locks differently.
    Connection& c = dbConnection();
    return !openRecordset(SqlFragment(QStringLiteral("select rectno from PAYMENT where rectno = ?") +
                                          c.dialect().lockRowsClause(),
                                      {rectno.trimmed()}))
                .eof();
}

}  // namespace bill_adjustments

// ---- Transfer of an IPD advance to a booking advance ----

TransferReceipt readTransferReceipt(const QString& rectno)
{
    // Gathers the receipt, its registration and the patient's name in three lookups, each keyed by
    // what the one before it found. It takes no lock itself; the transfer calls it again after
    // holding the receipt.
    TransferReceipt r;
    r.rectno = rectno.trimmed();
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select patno, amt, bdate from PAYMENT where rectno = ?"), {r.rectno}));
    if (rs.eof())
        return r;
    // Says only that PAYMENT has the number. When the registration is not in BILLS, billKind is
    // left unset and transferReceiptRefusal turns the receipt down, so found alone does not make
    // it transferable.
    r.found = true;
    r.patno = fieldText(rs, "patno").trimmed();
    r.amt = fieldNumber(rs, "amt");
    r.date = toDateValue(rs.value(QStringLiteral("bdate")));
    Recordset bill = openRecordset(
        SqlFragment(QStringLiteral("select typ, pcode, discharge from BILLS where patno = ?"), {r.patno}));
    if (!bill.eof()) {
        r.billKind = fieldText(bill, "typ").trimmed().toUpper();
        r.pcode = fieldText(bill, "pcode").trimmed();
        // Only Y, in either case, counts as discharged; other contents leave the registration
        // open.
        r.discharged = fieldText(bill, "discharge").trimmed().toUpper() == u"Y";
        r.patientName = lookupField(QStringLiteral("code"), r.pcode, QStringLiteral("PATIENT"), QStringLiteral("name"));
    }
    return r;
}

// Judges only the kind of the registration, so an unknown receipt gets the same text as one of
// another kind. The payment's own kind is checked later, by transferToBookingAdvance.
QString transferReceiptRefusal(const TransferReceipt& receipt)
{
    return receipt.billKind == u"I" ? QString() : QStringLiteral("Please select the IPD receipt ");
}

// Builds three lines for the label: receipt with amount and day, registration number, patient
// name. Call it for a found receipt, since the amount and day come from the PAYMENT row.
QString transferReceiptDetails(const TransferReceipt& receipt)
{
    return QStringLiteral("Rectno ") + receipt.rectno + QStringLiteral("  for ") + currencySymbol() +
           QStringLiteral(" ") + formatAmount(receipt.amt) + QStringLiteral(" on ") +
           bill_adjustments::englishDate(receipt.date, "dd/MMM/yyyy") + QStringLiteral("\n Regno. ") + receipt.patno +
           QStringLiteral("\n") + receipt.patientName;
}

// Opens a new registration of kind G with one bill line and puts the existing receipt on it under
// the same receipt number. Callers must go by done: the new bill and registration numbers are
// already filled in when the money door refuses.
TransferOutcome transferToBookingAdvance(const AdvanceTransfer& transfer)
{
    TransferOutcome out;
    // The right to move an advance is asked before anything is read or drawn, so a refused user
    // takes no lock and uses up no number.
    if (const QString refusal = moneyActRefusal(MoneyAct::MoveAdvance); !refusal.isEmpty()) {
        out.refusal = refusal;
        return out;
    }
    const QString user = app().currentUser;
    if (transfer.reason.trimmed().isEmpty()) {
        out.refusal = QStringLiteral("Please specify the reason to change the payment");
        return out;
    }
    QString service = transfer.serviceCode.trimmed();
    // The code is tested for being empty first, so the Service table is asked only about a code
    // that was really given.
    if (service.isEmpty() || noRecordFound(QStringLiteral("S"), service, QStringLiteral("code"), QStringLiteral("Service"))) {
        out.refusal = QStringLiteral("Please choose the service code for Booking Advance (F5: Settings)");
        return out;
    }
    const QString serviceName = lookupByCode(service, QStringLiteral("service"));

    Transaction transaction;
    // The receipt is held first: a transfer of the same receipt on another workstation waits for
    // this one and then finds the receipt on an OPD registration.
    bill_adjustments::holdReceipt(transfer.rectno);
    // Read after the hold, so these fields and the ones readTransferReceipt fetches next describe
    // the same state of the row. Moving this above the hold could carry the old registration of a
    // receipt that was just transferred.
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select patno, amt, bdate, pcode, paymode, chqno, chqdt, bankname, ptype, LINKNO from PAYMENT "
                       "where rectno = ?"),
        {transfer.rectno.trimmed()}));
    const TransferReceipt receipt = readTransferReceipt(transfer.rectno);
    // The window's earlier check is repeated here because the receipt may have changed since. The
    // payment's kind must also be among the receipt kinds, the same list the previous adjustment
    // uses.
    if (rs.eof() || !receipt.found || !transferReceiptRefusal(receipt).isEmpty() ||
        !paymentKindCodes(0, 0).contains(fieldText(rs, "ptype").trimmed().toUpper())) {
        out.refusal = QStringLiteral("Please select the IPD receipt ");
        return out;
    }
    // The receipt's day (the booking's date, and the stored receipt's) is the door's to check.
    const QDateTime receiptDate = toDateValue(rs.value(QStringLiteral("bdate")));
    // Two forms of one amount are kept: the stored number goes to the transfer log as it was, the
    // rounded Amount goes into the bill, its line and the payment.
    const double stored = fieldNumber(rs, "amt");
    const Amount amount = Amount::rounded(stored);
    const QString ipdPatno = fieldText(rs, "patno").trimmed();
    const QDateTime now = toMinute(serverDate());
    // Receives the counter's earlier value from both draws and is not used afterwards. The numbers
    // are drawn only once the checks above have passed.
    QString previous;
    out.billno = nextCounter(QStringLiteral("OBL"), previous);
    out.newPatno = nextCounter(QStringLiteral("GEN"), previous);

    // The booking's bill consists of the advance alone, so amt and totalamt are equal and the
    // concession is zero. It carries the receipt's day, not today's; today appears only in
    // lastmod.
    RecordBuffer bill;
    addUpdateField(bill, QStringLiteral("typ"), QStringLiteral("G"));
    addUpdateField(bill, QStringLiteral("BDATE"), receiptDate);
    addUpdateField(bill, QStringLiteral("pcode"), fieldText(rs, "pcode"));
    addUpdateField(bill, QStringLiteral("patno"), out.newPatno);
    addUpdateField(bill, QStringLiteral("amt"), amount);
    addUpdateField(bill, QStringLiteral("totalamt"), amount);
    addUpdateField(bill, QStringLiteral("username"), user);
    addUpdateField(bill, QStringLiteral("lastmod"), now);
    addUpdateField(bill, QStringLiteral("visitno"), 1);
    addUpdateField(bill, QStringLiteral("dptcons"), Amount());
    addUpdateField(bill, QStringLiteral("TYPEOPD"), QStringLiteral("G"));
    addUpdateField(bill, QStringLiteral("billno"), out.billno);
    addUpdateField(bill, QStringLiteral("CASHCREDIT"), QStringLiteral("CASH"));
    for (const char* empty : {"panel", "CONS", "hsno", "CONSNAME", "Effpanel", "ROOMNO"})
        addUpdateField(bill, QString::fromLatin1(empty), QString());
    // The single line must add up to the bill: with an advance of 5000, qty 1 at rate 5000 gives
    // amt 5000, the same as the bill's totalamt. Change these amounts together.
    RecordBuffer line;
    addUpdateField(line, QStringLiteral("patno"), out.newPatno);
    addUpdateField(line, QStringLiteral("SNO"), 1);
    addUpdateField(line, QStringLiteral("PSNO"), 1);
    addUpdateField(line, QStringLiteral("icode"), service);
    addUpdateField(line, QStringLiteral("descr"), serviceName);
    addUpdateField(line, QStringLiteral("qty"), 1);
    addUpdateField(line, QStringLiteral("rate"), amount);
    addUpdateField(line, QStringLiteral("amt"), amount);
    addUpdateField(line, QStringLiteral("fromdate"), receiptDate);
    addUpdateField(line, QStringLiteral("bdate"), receiptDate);
    addUpdateField(line, QStringLiteral("todate"), receiptDate);
    addUpdateField(line, QStringLiteral("patname"), receipt.patientName);
    addUpdateField(line, QStringLiteral("visitno"), 1);
    addUpdateField(line, QStringLiteral("status"), QStringLiteral("Y"));
    addUpdateField(line, QStringLiteral("cancel"), QStringLiteral(" "));
    addUpdateField(line, QStringLiteral("username"), user);
    addUpdateField(line, QStringLiteral("lastmod"), now);
    addUpdateField(line, QStringLiteral("billno"), out.billno);
    addUpdateField(line, QStringLiteral("desk"), QStringLiteral("ACC"));
    addUpdateField(line, QStringLiteral("drcr"), QStringLiteral("C"));
    // Ties the line to the receipt that pays it, and the next field keeps the user's reason beside
    // it.
    addUpdateField(line, QStringLiteral("rectno"), transfer.rectno.trimmed());
    addUpdateField(line, QStringLiteral("rmks"), transfer.reason);
    addUpdateField(line, QStringLiteral("consp"), 0);
    addUpdateField(line, QStringLiteral("consa"), 0);
    for (const char* empty : {"cons", "consdetl", "consBY", "labno", "TABVAL", "SURGERYCODE", "Doctype"})
        addUpdateField(line, QString::fromLatin1(empty), QString());

    // Keeps the receipt's number, cheque details and mode while patno becomes the new
    // registration. With newReceipt set to false below, the door is told that this receipt already
    // exists and is not a second one.
    PaymentRow payment;
    payment.patno = out.newPatno;
    payment.date = receiptDate;
    payment.billKind = QStringLiteral("G");
    payment.rectno = transfer.rectno.trimmed();
    payment.amt = amount;
    payment.drcr = QStringLiteral("C");
    payment.ptype = QStringLiteral("PA");
    payment.pcode = fieldText(rs, "pcode");
    payment.paymode = fieldText(rs, "paymode");
    payment.chqno = fieldText(rs, "chqno");
    payment.chqdt = toDateValue(rs.value(QStringLiteral("chqdt")));
    payment.bankname = fieldText(rs, "bankname");
    payment.narration = transfer.reason;
    // The booking's bill and line and the payment moved onto it, through the money door: a receipt a
    // live refund names stays where it is, and the admission it leaves keeps its bounds.
    RegistrationWrite booking;
    booking.patno = out.newPatno;
    booking.entryDate = receiptDate;
    booking.bill = bill;
    booking.lines = {line};
    booking.receipt = payment;
    booking.newReceipt = false;
    // A false answer is turned into an Error so that both ways of failing pass through one place.
    // A refusal becomes text for the window; other errors are thrown on, and neither path reaches
    // the log or the commit.
    try {
        if (!MoneyDoor::writeRegistration(booking))
            throw Error(1122, QStringLiteral("The payment could not be moved: nothing was transferred."));
    } catch (const Error& e) {
        if (!isRefusal(e))
            throw;
        out.refusal = e.description();
        return out;
    }
    // Written before the commit so that the move and its trace are committed together. It names
    // both registrations, the new one first and the admission second.
    addTransferLog(out.newPatno, ipdPatno, transfer.rectno.trimmed(), receiptDate, stored, transfer.reason,
                   transfer_kind::AdvanceTransfer);
    transaction.commit();
    out.done = true;
    return out;
}

// ---- Previous adjustment ----

SqlFragment adjustableReceiptCondition(const QString& column)
{
    // Uses the same list of kinds as prevAdjustmentRefusal, so that a receipt picked through this
    // condition is not turned down there for its kind. Change both together.
    return sqlInList(paymentKindCodes(0, 0), false, true, column);
}

// The remainder is counted in whole paise and turned into rupees here: 125050 becomes 1250.50.
// Passing the voucher being edited leaves its own claim out of what is already spent.
double receiptAmount(const QString& rectno, const QString& exceptVoucher)
{
    return double(receiptRemainder(rectno, exceptVoucher)) / 100;
}

// Checks in order that a receipt is named, that it is a payment receipt, and that enough of it is
// left. It takes no lock, so an answer given to the window may be out of date by the save, which
// asks again.
QString prevAdjustmentRefusal(const PrevAdjustment& a)
{
    const QString previous = a.previousReceipt.trimmed();
    if (previous.isEmpty())
        return QStringLiteral("Please enter previous rectno");
    const QString kind = lookupField(QStringLiteral("rectno"), previous, QStringLiteral("PAYMENT"), QStringLiteral("ptype"));
    if (!paymentKindCodes(0, 0).contains(kind.trimmed().toUpper()))
        return QStringLiteral("Receipt No. ") + previous +
               QStringLiteral(" is not a payment receipt: only a receipt can be adjusted.");
    // The adjustment being saved again does not count against its own receipt. Each receipt's
    // money is spent once: by its refunds and adjustments together, up to its amount.
    // Its registration's money collected bounds it too: a refund paid out of it, or another
    // registration's claim on its receipts, leaves it less.
    const qint64 left = receiptRemainder(previous, a.voucherNo);
    // Tries to name the voucher that used the receipt up, which helps more than a bare figure.
    // When no such voucher is found, the amount check below answers: with 0 left, an amount of 500
    // is refused as "at most 0.00".
    if (left <= 0) {
        // A null cancel counts as live, hence the explicit test; "cancel <> 'Y'" alone would drop
        // those rows. The voucher being saved is left out so that it is not blamed for its own
        // claim.
        Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select rectno from PAYMENT where agnstrect = ? and rectno <> ? and (cancel is null or "
                           "cancel <> 'Y') order by rectno"),
            {previous, a.voucherNo.trimmed()}));
        if (!rs.eof())
            return QStringLiteral("This Receipt No. Has Already been Encashed For Voucher ") +
                   fieldText(rs, "rectno").trimmed();
    }
    // Compares in paise to avoid fractions: with 30000 left, 300.00 passes and 300.50, being
    // 30050, is refused. An amount that is itself unacceptable is passed over here, and
    // savePrevAdjustment refuses it with its own wording.
    if (Amount::refusalOf(a.amt, QString()).isEmpty() && amountInPaise(a.amt) > left)
        return QStringLiteral("Receipt No. ") + previous + QStringLiteral(" can give back at most ") +
               QString::number(double(left) / 100, 'f', 2) + QStringLiteral(": nothing was saved.");
    return {};
}

// Writes a BK voucher row that points to the earlier receipt through AGNSTRECT. The receipt is
// held before the check, so two vouchers saved at once cannot both count the same remainder.
CorrectionOutcome savePrevAdjustment(const PrevAdjustment& a, const QString& user)
{
    Transaction transaction;
    bill_adjustments::holdReceipt(a.previousReceipt);
    const QString refusal = prevAdjustmentRefusal(a);
    if (!refusal.isEmpty())
        return {false, refusal};
    Connection& c = dbConnection();
    if (const QString wrong = Amount::refusalOf(a.amt, QStringLiteral("The adjusted amount")); !wrong.isEmpty())
        return {false, wrong};
    // The adjustment's date (its bound and day close) and on a rewrite the stored row's own day are
    // the door's to check.
    const QString patno = a.patno.trimmed();
    // Drawn under the registration's serial lock, as every other payment row's serial.
    const int sno = nextPaymentSerial(patno, c);
    // The voucher's number takes the rectno column and the earlier receipt's number goes into
    // AGNSTRECT. receipt checks search by that second column, so swapping them would hide the
    // claim.
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("patno"), patno);
    addUpdateField(row, QStringLiteral("sno"), sno);
    addUpdateField(row, QStringLiteral("bdate"), toMinute(a.date));
    addUpdateField(row, QStringLiteral("chqdt"), a.date.date().startOfDay());
    addUpdateField(row, QStringLiteral("paymode"), QStringLiteral(" "));
    addUpdateField(row, QStringLiteral("chqno"), QStringLiteral(" "));
    addUpdateField(row, QStringLiteral("cancel"), QStringLiteral(" "));
    addUpdateField(row, QStringLiteral("bankname"), QString());
    addUpdateField(row, QStringLiteral("dcode"), QString());
    addUpdateField(row, QStringLiteral("pcode"), a.pcode);
    addUpdateField(row, QStringLiteral("type"), QStringLiteral("I"));
    addUpdateField(row, QStringLiteral("rectno"), a.voucherNo.trimmed());
    addUpdateField(row, QStringLiteral("username"), user);
    addUpdateField(row, QStringLiteral("lastmod"), toMinute(QDateTime::currentDateTime()));
    addUpdateField(row, QStringLiteral("amt"), Amount::rounded(a.amt));
    addUpdateField(row, QStringLiteral("ptype"), QStringLiteral("BK"));
    addUpdateField(row, QStringLiteral("drcr"), QStringLiteral("D"));
    addUpdateField(row, QStringLiteral("descr"), a.descr);
    addUpdateField(row, QStringLiteral("AGNSTRECT"), a.previousReceipt.trimmed());
    QString voucher = a.voucherNo.trimmed();
    // Decides between a new row and a rewrite: a voucher number already in PAYMENT means the
    // adjustment is being saved again.
    const bool exists = !noRecordFound(QStringLiteral("S"), voucher, QStringLiteral("rectno"), QStringLiteral("PAYMENT"));
    // sno stays as a stored row has it.
    if (exists) {
        row.remove(QStringLiteral("SNO"));
        // The window's amount box is closed to whom the act keeps the stored amount.
        MoneyActFacts facts;
        facts.document = QStringLiteral("adjustment");
        // The amount is read from the table and not taken from the window, so the right to change
        // it is judged on what is really stored against what is now asked.
        facts.storedAmount = toNumber(lookupField(QStringLiteral("rectno"), a.voucherNo.trimmed(),
                                                  QStringLiteral("PAYMENT"), QStringLiteral("amt")));
        facts.amount = a.amt;
        if (const QString refusal = moneyActRefusal(MoneyAct::ChangeStoredAdjustment, facts); !refusal.isEmpty())
            return {false, refusal};
    }
    try {
        MoneyDoor::savePaymentRecord(row, !exists, a.voucherNo.trimmed());
    } catch (const Error& e) {
        if (!isRefusal(e))
            throw;
        return {false, e.description()};
    }
    transaction.commit();
    return {true, {}};
}

// ---- Bill number change and cancellation ----

QDateTime billNumberDate(const QString& billno)
{
    // Gives the day by which a bill number is judged for the day close: the discharge day when
    // there is one, otherwise the bill's own day. Without an inpatient bill of that number the
    // result is an invalid date, so callers test isValid.
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select disdate, bdate from BILLS where billno = ? and typ = ?"), {billno.trimmed(), QStringLiteral("I")}));
    if (rs.eof())
        return {};
    const QDateTime discharge = toDateValue(rs.value(0));
    return discharge > zeroDate() ? discharge : toDateValue(rs.value(1));
}

// A cancellation needs an old number and a reason, and the new number is not looked at. A change
// needs a new number that no other registration holds.
QString billNumberChangeRefusal(const BillNumberChange& c)
{
    const QString oldNo = c.oldBillno.trimmed();
    if (oldNo.isEmpty())
        return QStringLiteral("Please enter a valid billno");
    if (c.cancel) {
        if (c.reason.trimmed().isEmpty())
            return QStringLiteral("Please Specify a Reason To Cancel Bill");
        return {};
    }
    const QString newNo = c.newBillno.trimmed();
    // A number that differs only in case, such as ab12 and AB12, is not looked up, since the
    // search could find the bill itself and report it as the holder.
    if (newNo.isEmpty() || newNo.compare(oldNo, Qt::CaseInsensitive) == 0)
        return {};
    const QString holder = lookupField(QStringLiteral("billno"), newNo, QStringLiteral("BILLS"), QStringLiteral("patno"));
    if (!holder.trimmed().isEmpty())
        return QStringLiteral("Bill No. ") + newNo + QStringLiteral(" already belongs to registration ") +
               holder.trimmed() + QStringLiteral(": nothing was changed.");
    return {};
}

// Works on the old number throughout and overwrites it last, because the register entry, the day
// check and the reopening of discharges all search by it.
CorrectionOutcome changeBillNumber(const BillNumberChange& c, const QString& user)
{
    const QString oldNo = c.oldBillno.trimmed();
    Transaction transaction;
    // The bills of the old number are held first, so that a second renumbering waits for this one.
    dbConnection().execute(SqlFragment(QStringLiteral("update BILLS set billno = billno where billno = ?"), {oldNo}));
    const QString refusal = billNumberChangeRefusal(c);
    if (!refusal.isEmpty())
        return {false, refusal};
    // A closed day gives a failed outcome with no text. Callers must therefore test the outcome's
    // flag and not take an empty text for success.
    const QDateTime guarded = billNumberDate(oldNo);
    if (guarded.isValid() && isDayClosedForSave(guarded, dbConnection()))
        return {false, {}};

    // Finds the register entry by the old number and does not renumber it. A plain change clears
    // the reason, and the cancel mark is set only for a cancellation.
    RecordBuffer reg;
    addUpdateField(reg, QStringLiteral("reason"), c.cancel ? c.reason : QString());
    addUpdateField(reg, QStringLiteral("username"), user);
    addUpdateField(reg, QStringLiteral("billdate"), QDateTime::currentDateTime());
    if (c.cancel)
        addUpdateField(reg, QStringLiteral("cancel"), QStringLiteral("Y"));
    updatedatatable(QStringLiteral("BillRegister"), QStringLiteral("U"), reg,
                    SqlFragment(QStringLiteral("billno = ?"), {oldNo}));
    // Must run while BILLS still carries the old number, which is the only thing passed on to find
    // the discharges. A refusal here ends the act before the bills are touched by the final
    // update.
    if (c.cancel && c.cancelDischarge) {
        try {
            MoneyDoor::reopenDischarges(oldNo);
        } catch (const Error& e) {
            if (!isRefusal(e))
                throw;
            return {false, e.description()};
        }
    }
    // Applies to each BILLS row with the old number, whatever its kind. A cancellation leaves the
    // number blank, and the old one remains in the register.
    dbConnection().execute(SqlFragment(QStringLiteral("update BILLS set billno = ? where billno = ?"),
                                       {c.cancel ? QString() : c.newBillno.trimmed(), oldNo}));
    transaction.commit();
    return {true, {}};
}

// ---- Concession lines ----

QString concessionTimeText(const QDateTime& time)
{
    // The hour has no leading zero, as in 9:05. loadConcessionLines puts this text into the line
    // and saveConcessionLines reads it back with toDateValue, so a new format must stay readable
    // there.
    return bill_adjustments::englishDate(time, "dd/MMM/yyyy H:mm");
}

QList<ConcessionLine> loadConcessionLines(const QString& patno)
{
    QList<ConcessionLine> lines;
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select descr, amt, username, lastmod from CONSDETL where patno = ? order by sno"), {patno.trimmed()}));
    for (; !rs.eof(); rs.moveNext()) {
        ConcessionLine line;
        line.descr = fieldText(rs, "descr");
        // Null and zero are kept apart: a line without an amount shows an empty cell, not a 0.
        line.amt = isNull(rs.value(1)) ? QString() : numberText(fieldNumber(rs, "amt"));
        line.user = fieldText(rs, "username");
        const QVariant time = rs.value(3);
        const QDateTime when = toDateValue(time);
        // A missing or zero date is shown as blank. On the next save a blank time is taken as now,
        // so such a line then gets the time of that save.
        line.time = when > zeroDate() ? concessionTimeText(when) : QString();
        lines.append(line);
    }
    return lines;
}

// Replaces the registration's whole set of lines, so the caller must pass all that are to stay,
// not only the changed ones. Refusals are thrown from here, not returned as an outcome.
void saveConcessionLines(const QString& patno, const QList<ConcessionLine>& lines)
{
    Transaction transaction;
    QList<RecordBuffer> rows;
    int sno = 0;
    for (const ConcessionLine& line : lines) {
        // What the bill's concession takes is stored: a line with an amount stays though its
        // description was cleared. Typed amounts: two decimals at most, no sign.
        const TypedAmount amount = Amount::read(line.amt, QStringLiteral("The concession"));
        // Drops a line only when the description is blank and the amount is a readable zero. A
        // blank description with an unreadable amount goes on to the refusal below, so a typing
        // error is not lost silently.
        if (line.descr.trimmed().isEmpty() && amount.refusal.isEmpty() && amount.value.isZero())
            continue;
        // Thrown before the door is called, so one bad amount leaves the stored lines as they
        // were.
        if (!amount.refusal.isEmpty())
            throw SaveRefused(amount.refusal);
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("patno"), patno.trimmed());
        // Counted only for lines that are kept, so the numbers have no gaps: of three lines with
        // an empty second one, the first and third are stored as 1 and 2. Loading sorts by this
        // number.
        addUpdateField(row, QStringLiteral("sno"), ++sno);
        addUpdateField(row, QStringLiteral("amt"), amount.value);
        addUpdateField(row, QStringLiteral("username"), line.user.trimmed());
        // A line typed without a time is made now; a time that is no date is refused by the door.
        const QDateTime time = line.time.trimmed().isEmpty() ? QDateTime::currentDateTime() : toDateValue(line.time);
        addUpdateField(row, QStringLiteral("lastmod"),
                       time.isValid() ? QVariant(toMinute(time)) : QVariant(line.time.trimmed()));
        addUpdateField(row, QStringLiteral("descr"), line.descr);
        rows.append(row);
    }
    // Called even when no line is left, which is how clearing the grid reaches the stored lines.
    MoneyDoor::replaceConcessionLines(patno, rows);
    transaction.commit();
}

// Adds up the typed texts, so the total can follow the grid before anything is saved: 100.50 and
// 49.50 give 150.00. It does not report a bad amount; that is left to saveConcessionLines.
Amount concessionTotal(const QList<ConcessionLine>& lines)
{
    Amount total;
    for (const ConcessionLine& line : lines)
        total += Amount::read(line.amt, QStringLiteral("The concession")).value;
    return total;
}

}  // namespace vitalora
