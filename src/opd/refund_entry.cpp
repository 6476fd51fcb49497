/*
 * Builds the money statement of a registration, and checks and writes one refund or credit note
 * into PAYMENT. saveMoneyEntry takes a filled MoneyEntry, first settles an earlier save of unknown
 * outcome, then checks without a lock, and last opens a transaction in which the checks that
 * depend on stored rows are made before the write. Refusals travel as text, empty meaning
 * accepted. The save also changes the MoneyEntry, which must be kept for the next attempt because
 * it remembers a commit whose answer was lost.
 */
#include "opd/refund_entry.h"

#include "billing/bill_amount.h"
#include "billing/bill_checks.h"
#include "billing/money_bounds.h"
#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "billing/payment_sums.h"
#include "billing/payment_writer.h"
#include "billing/registration_money.h"
#include "billing/service_rules.h"
#include "billing/voucher_posting.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/outcome_settlement.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

#include <cmath>

namespace vitalora {

namespace {

// Rounds half to even before formatting: 0.125 gives 0.12 and 0.375 gives 0.38. The f format keeps
// two decimals and avoids an exponent, so 1234.5 is shown as 1234.50.
QString statementAmount(double amount)
{
    return QString::number(roundHalfEven(amount, 2), 'f', 2);
}

// Counts rows of every kind, cancelled ones too, so a refund number is also taken when a payment
// or credit note already carries it.
bool receiptNumberUsed(const QString& rectno)
{
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select count(*) as n from PAYMENT where rectno = ?"), {rectno.trimmed()}));
    return toNumber(rs.value(QStringLiteral("n"))) > 0;
}

} // namespace

QString storedEntryRefusal(MoneyDocument document, const QString& rectno, double amount)
{
    const bool refund = document == MoneyDocument::Refund;
    const QString what = refund ? QStringLiteral("refund") : QStringLiteral("credit note");
    Recordset row = openRecordset(
        SqlFragment(QStringLiteral("select ptype, cancel, amt from PAYMENT where rectno = ?"), {rectno.trimmed()}));
    // eof is tested first, since otherwise there is no row to read. A number that belongs to
    // another kind is answered as not existing, so a credit note cannot be overwritten as a
    // refund.
    if (row.eof() || nullToText(row.value(QStringLiteral("ptype"))).trimmed().toUpper() != (refund ? u"RF" : u"CR"))
        return QStringLiteral("There is no ") + what + QStringLiteral(" numbered ") + rectno.trimmed();
    // Only Y after trimming counts as cancelled; the blank a new refund is written with and the N
    // of a new credit note both pass.
    if (nullToText(row.value(QStringLiteral("cancel"))).trimmed().toUpper() == u"Y")
        return QStringLiteral("This ") + what + QStringLiteral(" is cancelled and cannot be changed");
    MoneyActFacts facts;
    facts.document = what;
    facts.rectno = rectno.trimmed();
    facts.storedAmount = toNumber(row.value(QStringLiteral("amt")));
    facts.amount = amount;
    return moneyActRefusal(MoneyAct::ChangeStoredRefund, facts);
}

namespace {

MoneyStatement statementOf(const RegistrationMoney& m, bool finalized)
{
    MoneyStatement s;
    s.finalized = finalized;
    // billAmount takes net, and balance is copied further down rather than recomputed from the
    // other fields, so the balance rule stays in one place.
    s.billAmount = m.net;
    s.concession = m.concession;
    s.paid = m.paid;
    s.refunds = m.refund;
    s.credits = m.credit;
    s.balance = m.balance;
    return s;
}

} // namespace

MoneyStatement moneyStatement(const QString& patno)
{
    bool finalized = false;
    const RegistrationMoney m = registrationMoneyNow(patno, &finalized);
    return statementOf(m, finalized);
}

MoneyStatement moneyStatement(const QString& patno, Recordset& bill)
{
    bool finalized = false;
    const RegistrationMoney m = registrationMoneyNow(patno, bill, &finalized);
    return statementOf(m, finalized);
}

QString statementText(const MoneyStatement& s)
{
    const auto line = [](const char* caption, double amount, int width) {
        return padLeft(QString::fromLatin1(caption), 15) + padRight(statementAmount(amount), width);
    };
    const QStringList lines{line("Total Amount: ", s.billAmount, 14), line("Concession  : ", s.concession, 11),
                            line("Amount Paid : ", s.paid, 14),       line("Refunds     : ", s.refunds, 14),
                            line("Credit Notes: ", s.credits, 14),    line("Balance     : ", s.balance, 14)};
    return lines.join(QStringLiteral("\r\n"));
}

QString refundLimitRefusal(const QString& patno, double amount, double replaced)
{
    if (amountInPaise(amount) < 0)
        return QStringLiteral("The refund amount cannot be negative");
    return refundBoundRefusal(patno, amount, replaced);
}

QString moneyEntrySavedText(MoneyDocument document, const QString& number, bool newentry)
{
    return (document == MoneyDocument::Refund ? QStringLiteral("REFUND NO. ") : QStringLiteral("CREDIT NOTE NO. ")) +
           number.trimmed() + (newentry ? QStringLiteral(" SAVED") : QStringLiteral(" UPDATED"));
}

QStringList billingDepartments(const QString& userDeptBill)
{
    QStringList codes;
    QString collecting;
    for (const QChar c : userDeptBill) {
        // An opening brace drops whatever was collected, and a code counts only when its closing
        // brace arrives: X{D01}{D02 gives D01 alone. An empty pair {} gives an empty code.
        if (c == u'{')
            collecting.clear();
        else if (c == u'}') {
            codes.append(collecting);
            collecting.clear();
        } else
            collecting.append(c);
    }
    return codes;
}

TypedAmount readMoneyEntryAmount(MoneyDocument document, const QString& typed)
{
    return Amount::read(typed, document == MoneyDocument::Refund ? QStringLiteral("The refund amount")
                                                                 : QStringLiteral("The credit note amount"));
}

MoneySaveResult saveMoneyEntry(MoneyEntry& e)
{
    MoneySaveResult result;
    const bool refund = e.document == MoneyDocument::Refund;
    // An entry whose save went out while the server stopped answering is looked up first: saved,
    // it is not saved again; not there, its number went back with its rollback.
    if (e.undecided.pending()) {
        const QString undecided = e.undecided.number();
        QString told;
        const SaveOutcome outcome = e.undecided.settle(told);
        // While the outcome is unknown nothing new may be written: the earlier save could be in,
        // and a second one would enter the money twice.
        if (outcome == SaveOutcome::Unknown) {
            msgBox(told, MsgButtons::Ok, MsgIcon::Critical);
            return result;
        }
        if (outcome == SaveOutcome::Saved) {
            e.rectno = undecided;
            result.saved = true;
            result.rectno = undecided;
            result.told = told;
            return result;
        }
        if (refund && e.drawNumberAtSave)
            e.rectno.clear();
    }

    const TypedAmount& typed = e.amount;
    QString early = typed.refusal;
    if (early.isEmpty() && !refund && typed.blank)
        early = QStringLiteral("Please enter the credit note amount");
    if (!early.isEmpty()) {
        msgBox(early, MsgButtons::Ok, MsgIcon::Exclamation);
        return result;
    }
    // The entry's date and a stored entry's stored one (bound and day close) are the door's to
    // check, inside the save.
    const double amount = typed.value.toDouble();
    // The limit is told before the other checks, as the clerk expects; it is checked again under
    // the registration's lock below, where it counts.
    const auto storedAmount = [&e] {
        // Read afresh at each call of boundRefusal, so the check under the lock sees the amount
        // stored by then. A new entry replaces nothing and gives 0; changing a stored refund from
        // 300 to 500 passes 500 as the amount and 300 as the replaced one.
        return e.newentry ? 0.0
                          : toNumber(lookupField(QStringLiteral("rectno"), e.rectno.trimmed(),
                                                 QStringLiteral("PAYMENT"), QStringLiteral("amt")));
    };
    // A credit note of no registration credits no bill.
    const auto boundRefusal = [&] {
        if (refund)
            return refundLimitRefusal(e.patno, amount, storedAmount());
        return e.patno.trimmed().isEmpty() ? QString() : creditNoteBoundRefusal(e.patno, amount, storedAmount());
    };
    if (refund && e.patno.trimmed().isEmpty()) {
        msgBox(QStringLiteral("Regd. is Empty. Please fill the number"));
        return result;
    }
    if (const QString refusal = boundRefusal(); !refusal.isEmpty()) {
        msgBox(refusal);
        return result;
    }
    // Asked before the transaction opens, so no lock is held while the user decides. A No returns
    // without a message.
    if (amount == 0 && !askYesNo(QStringLiteral("Are you sure you want to enter zero amount")))
        return result;
    if (!refund || !e.drawNumberAtSave || !e.newentry) {
        if (e.rectno.trimmed().isEmpty()) {
            msgBox(refund ? QStringLiteral("Refund No is Empty so Cannot Save the entry")
                          : QStringLiteral("Credit Note No is Empty so Cannot Save the entry"));
            return result;
        }
    }

    const QString patno = e.patno.trimmed();
    // The refusals found inside the transaction are told after it rolled back.
    QString refusal;
    MsgIcon refusalIcon = MsgIcon::None;
    QString rectno;
    // The lambda bounds the life of the transaction: a return without a commit ends it, and with
    // it the lock, before the message box further down opens. Returning from the whole function
    // instead would leave the refusal untold.
    [&] {
        Transaction transaction;
        // The lock below is taken for credit notes too, so both kinds wait for each other on one
        // registration. Upper case makes two spellings of the number share one lock.
        Connection& c = dbConnection();
        // Refunds of one registration are written one after the other: the limit read here holds
        // until this save commits.
        lockSeriesName(c, QStringLiteral("REFUND ") + patno.toUpper());
        if (!e.newentry) {
            refusal = storedEntryRefusal(e.document, e.rectno, amount);
            if (!refusal.isEmpty())
                return;
        }
        refusal = boundRefusal();
        if (!refusal.isEmpty())
            return;
        QString billGroup;
        {
            // The bill's pcode replaces the proposed one in the entry; with no BILLS row the
            // proposal stays and billGroup is empty. The inner block ends the recordset before the
            // statements that follow.
            Recordset bill =
                openRecordset(SqlFragment(QStringLiteral("select pcode, typ from BILLS where patno = ?"), {patno}));
            if (!bill.eof()) {
                e.pcode = nullToText(bill.value(QStringLiteral("pcode"))).trimmed();
                billGroup = mapBillType(nullToText(bill.value(QStringLiteral("typ"))));
            }
        }
        QString linkNo;
        // With the link on, a stored entry goes on using the link number it has; a counter value
        // is drawn only when there is none.
        if (e.linkTarget) {
            if (!e.newentry)
                linkNo = lookupField(QStringLiteral("rectno"), e.rectno.trimmed(), QStringLiteral("PAYMENT"),
                                     QStringLiteral("linkno"))
                             .trimmed();
            if (linkNo.isEmpty()) {
                QString previous;
                linkNo = nextCounter(QStringLiteral("LNO"), previous);
            }
        }
        rectno = e.rectno.trimmed();
        if (refund && e.newentry && e.drawNumberAtSave) {
            // Drawn inside the transaction, so a later refusal rolls the counter back together
            // with the row. A number that is empty or already in PAYMENT is refused, not skipped.
            QString previous;
            rectno = nextCounter(QStringLiteral("RFD"), previous).trimmed();
            if (rectno.isEmpty() || receiptNumberUsed(rectno)) {
                refusal =
                    QStringLiteral("SORRY NO NEW REFUND NO. CAN BE GENERATED.CURRENT REFUND NO. IS ") + rectno +
                    QStringLiteral(" PLEASE CONSULT YOUR SYSTEM ADMINISTRATOR IMMEDIATELY. Receipt is not saved.");
                refusalIcon = MsgIcon::Critical;
                return;
            }
        } else if (e.newentry && receiptNumberUsed(rectno)) {
            refusal = refund ? QStringLiteral("This refund number already alloted ")
                             : QStringLiteral("This credit note number already alloted ");
            return;
        }

        RecordBuffer row;
        const auto add = [&row](const char* column, const QVariant& value) {
            addUpdateField(row, QString::fromLatin1(column), value);
        };
        add("patno", patno);
        add("bdate", e.date);
        add("paymode", e.paymode.trimmed());
        add("chqno", e.chqno);
        add("chqdt", e.chqdt);
        add("bankname", e.bankname);
        // A refund takes its type from the bill read above at every save; a credit note gets
        // regtype further down, and only when it is new.
        if (refund) {
            add("pcode", e.pcode);
            add("type", billGroup);
        }
        add("username", app().currentUser);
        add("lastmod", QDateTime::currentDateTime());
        add("drcr", QStringLiteral("D"));
        add("descr", e.descr);
        if (!refund)
            add("dcode", e.dcode.trimmed());
        add("amt", typed.value);
        if (!refund)
            add("pcode", e.pcode);
        add("ptype", refund ? QStringLiteral("RF") : QStringLiteral("CR"));
        add("linkno", linkNo);
        // A stored entry keeps its cancel mark (a cancelled one is refused above).
        if (e.newentry)
            add("cancel", refund ? QStringLiteral(" ") : QStringLiteral("N"));
        // Serial and number are set once, when the entry is new; an update leaves them as stored.
        // The serial is drawn under the registration's lock, so saves made here draw one after the
        // other.
        if (e.newentry) {
            add("sno", nextPaymentSerial(patno, c));
            add("rectno", rectno);
            if (!refund)
                add("type", e.regtype.trimmed());
        }
        // The door checks the entry's own date and a stored entry's stored one (read, not trusted
        // from the window) and the registration's bounds after. A day closed on another
        // workstation meanwhile refuses the save; a close recorded now waits until it is in.
        try {
            MoneyDoor::savePaymentRecord(row, e.newentry, rectno, &c);
        } catch (const SaveRefused& refused) {
            // Only SaveRefused becomes a message. Any other exception leaves saveMoneyEntry with
            // the transaction uncommitted, and the caller has to tell the failure.
            refusal = refused.description();
        }
        if (!refusal.isEmpty()) {
            refusalIcon = MsgIcon::Exclamation;
            return;
        }
        // Posted before the commit, so an exception here also undoes the PAYMENT row. The voucher
        // carries the same linkNo as the row; for a credit note the bank and cheque details stay
        // empty and dcode is given instead.
        if (e.linkTarget) {
            if (refund)
                postPaymentVoucher(linkNo, 1, e.paymode, amount, rectno, e.date, patno, rectno, e.descr, e.bankname,
                                   e.chqno, e.chqdt, QString());
            else
                postPaymentVoucher(linkNo, 2, e.paymode, amount, rectno, e.date, patno, rectno, e.descr, QString(),
                                   QString(), zeroDate(), e.dcode);
        }
        // Describes the new row so that a commit whose answer is lost can be looked up. A stored
        // entry's number is in PAYMENT before the save as well, so finding it would prove nothing.
        if (e.newentry)
            transaction.setDocument({.table = QStringLiteral("PAYMENT"),
                                     .column = QStringLiteral("rectno"),
                                     .number = rectno,
                                     .what = refund ? QStringLiteral("refund") : QStringLiteral("credit note"),
                                     .registration = patno,
                                     .registrationColumn = QStringLiteral("patno"),
                                     .amount = amount,
                                     .amountColumn = QStringLiteral("amt"),
                                     .printedFrom = QStringLiteral("the payment register")});
        // Committing through undecided keeps the number when the answer is lost, and the next save
        // begins by settling it. The lines after it run only once the commit has returned, so a
        // failed one sets neither e.rectno nor result.
        e.undecided.commit(transaction, rectno);
        e.rectno = rectno;
        result.saved = true;
        result.rectno = rectno;
    }();
    if (!refusal.isEmpty())
        msgBox(refusal, MsgButtons::Ok, refusalIcon);
    return result;
}

} // namespace vitalora
