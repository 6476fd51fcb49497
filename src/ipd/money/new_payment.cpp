#include "ipd/money/new_payment.h"

#include "billing/bill_checks.h"
#include "billing/bill_totals.h"
#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "billing/payment_kinds.h"
#include "billing/payment_writer.h"
#include "billing/registration_money.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/db_error.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/number_series.h"
#include "data/outcome_settlement.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"

#include <QRegularExpression>

namespace vitalora {

namespace {

const QString kReceiptSeries = QStringLiteral("RCP");
const QStringList kPaymentKindCodes{QStringLiteral("PA"), QStringLiteral("BD"), QStringLiteral("FS"),
                                    QStringLiteral("AD"), QStringLiteral("PV")};

QString summaryValue(Amount value, int width)
{
    return padRight(plainAmountText(value), width);
}

}  // namespace

PaymentFormSettings loadPaymentFormSettings()
{
    PaymentFormSettings s;
    s.linkTarget = isYes(getTuning(QStringLiteral("sylinktarget"), QStringLiteral("N")));
    s.showRectNo = isYes(getTuning(QStringLiteral("SYIPSHRCPNO"), QStringLiteral("Y")));
    s.allowRectChange = isYes(getTuning(QStringLiteral("syiprcpchn"), QStringLiteral("N")));
    s.dateWindowDays = int(toNumber(getTuning(QStringLiteral("SYMODIDATE"), QString())));
    return s;
}

QStringList paymentKindCaptions()
{
    return {QStringLiteral("Payment"), QStringLiteral("Admission Advance"), QStringLiteral("Bill Settlement"),
            QStringLiteral("Pre Admission"), QStringLiteral("Previous OutStandings")};
}

QString paymentKindOfIndex(int index)
{
    return index >= 0 && index < kPaymentKindCodes.size() ? kPaymentKindCodes[index] : QStringLiteral("PA");
}

int paymentKindIndex(const QString& ptype)
{
    const QString kind = ptype.trimmed().toUpper();
    if (kind == u"FI")
        return 2;
    const int index = int(kPaymentKindCodes.indexOf(kind));
    return index < 0 ? 0 : index;
}

QStringList billKindsOfList(const QString& quotedList)
{
    QStringList kinds;
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    auto it = quoted.globalMatch(quotedList);
    while (it.hasNext())
        kinds.append(it.next().captured(1).trimmed().toUpper());
    if (kinds.isEmpty()) {
        static const QRegularExpression separators(QStringLiteral("[\\s,()]+"));
        for (const QString& word : quotedList.split(separators, Qt::SkipEmptyParts))
            kinds.append(word.toUpper());
    }
    return kinds;
}

bool isSettlementList(const QString& quotedList)
{
    return billKindsOfList(quotedList) == QStringList{QStringLiteral("FS")};
}

std::optional<SettledBill> dischargedBillByNumber(const QString& billno)
{
    if (billno.trimmed().isEmpty())
        return std::nullopt;
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select billno, patno, pcode from BILLS where billno = ? and discharge = 'Y'"),
                    {billno.trimmed()}));
    if (rs.eof())
        return std::nullopt;
    return SettledBill{nullToText(rs.value(QStringLiteral("billno"))).trimmed(),
                       nullToText(rs.value(QStringLiteral("patno"))).trimmed(),
                       nullToText(rs.value(QStringLiteral("pcode"))).trimmed()};
}

std::optional<QString> settlementAmountRefusal(Amount amount, Amount balance)
{
    if (amount <= balance)
        return std::nullopt;
    return QStringLiteral("Amount can not exceed ") + currencySymbol() + plainAmountText(balance);
}

QString plainAmountText(Amount amount)
{
    return QString::number(amount.toDouble(), 'f', 2);
}

RegistrationSummary summariseRegistration(const QString& patno, const QDateTime& asOf)
{
    const QString number = patno.trimmed();
    const SelectionMoney money(SqlFragment(QStringLiteral("patno = ?"), {number}), true);
    const RegistrationMoney m = money.money(number, asOf, QStringLiteral("PROV"));
    RegistrationSummary s;
    s.total = Amount::rounded(m.net);
    s.concession = Amount::rounded(m.concession);
    s.balance = Amount::rounded(m.balance);
    s.paid = Amount::rounded(m.paid);
    s.refunds = Amount::rounded(m.refund);
    s.credits = Amount::rounded(m.credit);
    return s;
}

QString registrationSummaryText(const RegistrationSummary& s, int valueWidth)
{
    const std::pair<const char*, Amount> lines[] = {{"Total Amount: ", s.total},  {"Concession  : ", s.concession},
                                                    {"Amount Paid : ", s.paid},   {"Refunds     : ", s.refunds},
                                                    {"Credit Notes: ", s.credits}, {"Balance     : ", s.balance}};
    QStringList text;
    for (const auto& [caption, value] : lines)
        text.append(padLeft(QString::fromLatin1(caption), 15) + summaryValue(value, valueWidth));
    return text.join(QStringLiteral("\r\n"));
}

std::optional<StoredPayment> loadStoredPayment(const QString& rectno)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from PAYMENT where rectno = ? and ptype in "),
                                             {rectno.trimmed()}) +
                                 sqlInList(paymentKindCodes(payment_kind::Payments), false, false, QString(), true));
    if (rs.eof())
        return std::nullopt;
    StoredPayment p;
    p.patno = nullToText(rs.value(QStringLiteral("patno"))).trimmed();
    p.pcode = nullToText(rs.value(QStringLiteral("pcode"))).trimmed();
    p.ptype = nullToText(rs.value(QStringLiteral("ptype"))).trimmed().toUpper();
    p.paymode = nullToText(rs.value(QStringLiteral("paymode"))).trimmed().toUpper();
    p.chqno = nullToText(rs.value(QStringLiteral("chqno"))).trimmed();
    p.bankname = nullToText(rs.value(QStringLiteral("bankname"))).trimmed();
    p.narration = nullToText(rs.value(QStringLiteral("descr")));
    p.rectno = nullToText(rs.value(QStringLiteral("rectno"))).trimmed();
    p.billKind = nullToText(rs.value(QStringLiteral("type"))).trimmed().toUpper();
    if (p.billKind.isEmpty())   // a row written without its bill kind takes its registration's
        p.billKind = lookupField(QStringLiteral("PATNO"), p.patno, QStringLiteral("BILLS"), QStringLiteral("typ"))
                         .trimmed()
                         .toUpper();
    if (p.billKind == u"G")
        p.billKind = QStringLiteral("O");
    p.date = toDateValue(rs.value(QStringLiteral("bdate")));
    p.chqdt = toDateValue(rs.value(QStringLiteral("chqdt")));
    p.amt = Amount::of(rs.value(QStringLiteral("amt")));
    p.cancelled = nullToText(rs.value(QStringLiteral("cancel"))).trimmed().toUpper() == u"Y";
    return p;
}

QString modificationRefusal(const StoredPayment& stored, const PaymentRow& row)
{
    MoneyActFacts facts;
    facts.billKind = stored.billKind;
    facts.rectno = stored.rectno;
    facts.storedDate = stored.date;
    facts.storedAmount = stored.amt.toDouble();
    facts.date = row.date;
    facts.amount = row.amt.toDouble();
    return moneyActRefusal(MoneyAct::ChangeStoredPayment, facts);
}

void reserveReceiptNumber(PaymentEntry& entry)
{
    entry.newrectno = nextCounter(kReceiptSeries, entry.prevcounter);
    entry.rectno = entry.newrectno;
}

namespace {

// After the entry used the box's number: a higher one moves the series on past it, a lower one
// gives the reserved number back to the series.
void settleReservedNumber(const PaymentEntry& entry)
{
    const QString typed = entry.rectno.trimmed();
    const QString reserved = entry.newrectno.trimmed();
    if (reserved.isEmpty() || typed.toUpper() == reserved.toUpper())
        return;
    if (typed.toUpper() > reserved.toUpper())
        releaseCounter(kReceiptSeries, typed, reserved);
    else if (!entry.prevcounter.trimmed().isEmpty())
        releaseCounter(kReceiptSeries, entry.prevcounter, reserved);
}

}  // namespace

QString giveReceiptNumberBack(PaymentEntry& entry)
{
    if (!entry.newentry || entry.newrectno.trimmed().isEmpty())
        return {};
    const QString reserved = entry.newrectno.trimmed();
    const QString typed = entry.rectno.trimmed();
    // A save whose outcome the server has not told yet may have stored the receipt: it is asked
    // after first, and its number given back only when it was not saved.
    const QString told = entry.undecided.close([&] {
        bool given = true;
        try {
            if (!typed.isEmpty() && typed.toUpper() > reserved.toUpper())
                given = releaseCounter(kReceiptSeries, typed, reserved);
            else if (!entry.prevcounter.trimmed().isEmpty())
                given = releaseCounter(kReceiptSeries, entry.prevcounter, reserved);
        } catch (const Error& e) {
            if (serverAwayLine(e).isEmpty())
                throw;
            return QStringList{numberKeptText(QStringLiteral("Receipt"), reserved, NumberKept::ServerAway)};
        }
        return given ? QStringList() : QStringList{numberKeptText(QStringLiteral("Receipt"), reserved, NumberKept::DrawnSince)};
    });
    entry.newrectno.clear();
    entry.prevcounter.clear();
    return told;
}

PaymentSaveResult savePayment(PaymentEntry& entry)
{
    PaymentSaveResult result;
    // The entry's date and the stored one's (bound and day close) are the door's to check; a new
    // entry's date as it stood when the window opened is checked here too.
    if (entry.patno.trimmed().isEmpty()) {
        result.refusal = entry.settlement ? QStringLiteral("Please enter Bill Number")
                                          : QStringLiteral("Please enter Registration Number");
        return result;
    }
    if (entry.amount.blank) {
        result.refusal = QStringLiteral("Please enter Amount Received");
        result.focusAmount = true;
        return result;
    }
    if (const QString refusal = paymentAmountRefusal(entry.amount); !refusal.isEmpty()) {
        result.refusal = refusal;
        result.focusAmount = true;
        return result;
    }
    if (entry.settlement) {
        if (const auto refusal = settlementAmountRefusal(entry.amount.value, entry.settlementBalance)) {
            result.refusal = *refusal;
            result.focusAmount = true;
            return result;
        }
        entry.ptype = QStringLiteral("FS");
    }
    if (entry.ptype.trimmed().isEmpty())
        entry.ptype = QStringLiteral("PA");

    // A receipt whose save went out while the server stopped answering is looked up first: saved,
    // it is not saved again; not there, that attempt's number went back with its rollback.
    if (entry.newentry && entry.undecided.pending()) {
        QString told;
        const SaveOutcome outcome = entry.undecided.settle(told);
        if (outcome == SaveOutcome::Saved) {
            result.saved = true;
            result.savedMessage = told;   // "The save of receipt ... reached the server: it is saved. ..."
            return result;
        }
        if (outcome == SaveOutcome::Unknown) {
            result.failed = true;
            result.undecided = true;
            result.refusal = QStringLiteral("Error in Saving Receipt \n") + told;
            return result;
        }
        if (entry.drawAtSave) {
            entry.rectno.clear();
            entry.newrectno.clear();
            entry.prevcounter.clear();
        }
    }
    const PaymentEntry before = entry;
    // A new payment that comes with no number (its window's number was never drawn) draws one at
    // the save, as a window that draws at the save does: no receipt is stored without a number.
    const bool drawn = entry.newentry && (entry.drawAtSave || entry.rectno.trimmed().isEmpty());
    try {
        Connection& c = dbConnection();
        Transaction scope(c);
        // A new entry opened on a closed day is not saved, whatever day it was moved to: its date
        // at the opening is judged as the door judges the entry's own date (a later one is open
        // when that is). A stored entry's day is the door's judgement of its stored row.
        if (entry.newentry && entry.orgdate.isValid() && toMinute(entry.orgdate) < toMinute(entry.date))
            if (const QString closed = closedDayRefusal(entry.orgdate, c); !closed.isEmpty())
                throw SaveRefused(closed);
        // The registration's patient and bill kind, in one read.
        QString billKind;
        {
            KeptRows bill = c.runKept(
                SqlFragment(QStringLiteral("select pcode, typ from BILLS where patno = ?"), {entry.patno.trimmed()}));
            if (bill.next()) {
                if (entry.pcode.trimmed().isEmpty())
                    entry.pcode = nullToText(bill.value(0)).trimmed();
                billKind = nullToText(bill.value(1)).trimmed();
            }
            bill.finish();
        }
        // A number drawn here was tested free of the receipts by its draw, under the series' hold:
        // no row holds it, nor a link number of it.
        if (drawn)
            reserveReceiptNumber(entry);

        PaymentRow row;
        row.patno = entry.patno.trimmed();
        row.date = entry.date;
        row.billKind = billKind;
        row.rectno = entry.rectno.trimmed();
        row.numberUnused = drawn;
        row.drawsLinkNumber = entry.linkTarget;
        row.amt = entry.amount.value;
        row.drcr = QStringLiteral("C");
        row.ptype = entry.ptype.trimmed().toUpper();
        row.pcode = entry.pcode.trimmed();
        row.paymode = entry.paymode.trimmed().toUpper();
        row.chqno = entry.chqno.trimmed();
        row.chqdt = entry.chqdt;
        row.bankname = entry.bankname.trimmed();
        row.narration = entry.narration;
        if (!entry.newentry) {
            // A rewrite keeps the row's own registration, patient, bill kind and serial.
            const std::optional<StoredPayment> stored = loadStoredPayment(row.rectno);
            if (!stored)
                throw Error(1122, QStringLiteral("There is no payment numbered ") + row.rectno);
            if (stored->cancelled) {
                result.refusal = QStringLiteral("This receipt is cancelled and cannot be changed");
                entry = before;
                return result;
            }
            if (const QString locked = modificationRefusal(*stored, row); !locked.isEmpty()) {
                result.refusal = locked;
                entry = before;
                return result;
            }
            row.patno = stored->patno;
            row.pcode = stored->pcode;
            row.billKind = lookupField(QStringLiteral("RECTNO"), row.rectno, QStringLiteral("PAYMENT"),
                                       QStringLiteral("type"), {}, {}, &c)
                               .trimmed();
        }
        if (entry.newentry) {
            MoneyActFacts facts;
            facts.date = row.date;
            facts.amount = row.amt.toDouble();
            if (const QString refusal = moneyActRefusal(MoneyAct::NewPayment, facts); !refusal.isEmpty())
                throw SaveRefused(refusal);
        }
        // The door writes the row and BILLS.paid, and keeps a refunded receipt as it was.
        const bool written = entry.newentry ? MoneyDoor::writePayment(row, &c) : MoneyDoor::changePayment(row, &c);
        if (!written)
            throw Error(1122, QStringLiteral("The accounts posting refused the payment"));
        if (entry.newentry)
            settleReservedNumber(entry);
        if (entry.newentry)
            scope.setDocument({.table = QStringLiteral("PAYMENT"),
                               .column = QStringLiteral("rectno"),
                               .number = row.rectno,
                               .what = QStringLiteral("receipt"),
                               .registration = row.patno,
                               .registrationColumn = QStringLiteral("patno"),
                               .amount = row.amt.toDouble(),
                               .amountColumn = QStringLiteral("amt"),
                               .printedFrom = QStringLiteral("the payment register")});
        scope.commit();
    } catch (const Error& e) {
        if (isRefusal(e)) { // a rule refused it inside the transaction: its message alone
            entry = before;
            result.refusal = e.description();
            return result;
        }
        setCurrentError(e);
        writeLog(nullptr, 0, QStringLiteral("Inside save rcpt save "), true);
        result.failed = true;
        result.refusal = QStringLiteral("Error in Saving Receipt ");
        if (const QString full = diskFullLine(e); !full.isEmpty())
            result.refusal = full;
        else if (const QString away = serverAwayLine(e); !away.isEmpty())
            result.refusal += QLatin1Char('\n') + away;
        else if (const QString held = lockWaitLine(e); !held.isEmpty())
            result.refusal += QLatin1Char('\n') + held;
        const auto* db = dynamic_cast<const DbError*>(&e);
        if (db && db->kind() == DbErrorKind::OutcomeUnknown) {
            // The receipt may be saved: the entry keeps its number until the server says.
            entry.undecided.keepIf(e, entry.rectno);
            result.undecided = true;
            return result;
        }
        // The rollback gave a number drawn here back to the series; the entry is as it was.
        entry = before;
        return result;
    }
    result.saved = true;
    if (drawn)
        result.savedMessage = QStringLiteral("Receipt No ") + entry.rectno + QStringLiteral(" saved ");
    return result;
}

}  // namespace vitalora
