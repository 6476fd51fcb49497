#include "panels/panel_adjustment.h"

#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "billing/payment_sums.h"
#include "billing/payment_writer.h"
#include "billing/voucher_posting.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "data/transaction.h"

#include <QSet>
#include <cmath>

namespace vitalora {

namespace {

const QString kFirstAdjustment = QStringLiteral("000001");
// One lock for every adjustment save: two saves over one bill queue, the second seeing the first.
const QString kAdjustmentLock = QStringLiteral("PAYADJUST");

// The bills of the range as a condition on BILLS, its columns named with the table (whole days: [from 00:00, the day after to)).
SqlFragment panelBillCondition(const QString& panel, const QDate& from, const QDate& to)
{
    SqlFragment condition(QStringLiteral("BILLS.bdate >= ? and BILLS.bdate < ?"),
                          {localDateTime(from, QTime(0, 0)), localDateTime(to.addDays(1), QTime(0, 0))});
    if (!panel.trimmed().isEmpty())
        condition += SqlFragment(QStringLiteral(" and BILLS.panel = ?"), {panel.trimmed()});
    return condition;
}

// The bills that the condition on BILLS picks with their patients' names, in the order given;
// columns: patno, billno, amt, pcode, typ, name, bdate.
Recordset billsOf(const SqlFragment& registrations, const QString& order = {})
{
    return openRecordset(SqlFragment(QStringLiteral("select BILLS.patno, BILLS.billno, BILLS.amt, BILLS.pcode, BILLS.typ, "
                                                    "PATIENT.name, BILLS.bdate from BILLS left join PATIENT on "
                                                    "PATIENT.code = BILLS.pcode where ")) +
                         registrations + order);
}

// The row's bill figures: its amount (column 2 of billsOf), its live payments, credits, refunds and
// debit notes of any date from the sums of the selection, each in paise, and its balance over its
// amount.
void setSettlements(PanelBillRow& row, const Recordset& rs, const QHash<QString, PaymentGroupSums>& settled)
{
    const PaymentGroupSums sums = settled.value(nullToText(rs.value(0)).trimmed().toUpper());
    row.amt = Amount::of(rs.value(2));
    row.paid = Amount::rounded(sums.paid);
    row.credit = Amount::rounded(sums.credit);
    row.refund = Amount::rounded(sums.refund);
    row.debit = Amount::rounded(sums.debit);
    row.balance = panelBillBalance(row.amt, row.paid, row.credit, row.refund, row.debit);
}

// The bill's figures (its BILLS row, its patient's name and the payment sums) for every row whose
// registration the condition on BILLS picks, in two statements; a row without a bill keeps its
// figures. Gives the registrations that have a bill, trimmed and in upper case.
QSet<QString> fillBillFiguresOfEach(QList<PanelBillRow>& rows, const SqlFragment& registrations)
{
    QHash<QString, PanelBillRow> bills;
    const QHash<QString, PaymentGroupSums> settled = sumPaymentGroupsOfEach(registrations, openUpperBound());
    for (Recordset rs = billsOf(registrations); !rs.eof(); rs.moveNext()) {
        PanelBillRow bill;
        bill.billno = nullToText(rs.value(1));
        bill.pcode = nullToText(rs.value(3));
        bill.typ = nullToText(rs.value(4));
        bill.name = rs.value(5).isNull() ? bill.pcode : nullToText(rs.value(5));
        bill.billDate = toDateValue(rs.value(6), QDateTime());
        setSettlements(bill, rs, settled);
        bills.insert(nullToText(rs.value(0)).trimmed().toUpper(), bill);
    }
    for (PanelBillRow& row : rows) {
        const auto bill = bills.constFind(row.patno.trimmed().toUpper());
        if (bill == bills.constEnd())
            continue;
        row.billno = bill->billno;
        row.amt = bill->amt;
        if (row.pcode.trimmed().isEmpty())
            row.pcode = bill->pcode;
        if (row.typ.trimmed().isEmpty())
            row.typ = bill->typ;
        row.name = bill->name;
        // The bill keeps its own date; the credit rows carry the adjustment's.
        row.billDate = bill->billDate;
        row.paid = bill->paid;
        row.credit = bill->credit;
        row.refund = bill->refund;
        row.debit = bill->debit;
        row.balance = bill->balance;
    }
    const QList<QString> keys = bills.keys();
    return QSet<QString>(keys.cbegin(), keys.cend());
}

// The bills of the marked rows as they stand now, after any adjustment that another workstation
// saved, keyed by the registration trimmed and in upper case; a registration without a bill is
// left out. A fixed number of statements for any number of rows.
QHash<QString, PanelBillRow> adjustedBills(const QList<PanelBillRow>& rows)
{
    QList<PanelBillRow> bills;
    QStringList registrations;
    for (const PanelBillRow& r : rows) {
        if (!r.marked || r.patno.trimmed().isEmpty())
            continue;
        PanelBillRow bill;
        bill.patno = r.patno.trimmed();
        bills.append(bill);
        registrations.append(bill.patno);
    }
    const QSet<QString> billed =
        fillBillFiguresOfEach(bills, sqlInList(registrations, false, true, QStringLiteral("BILLS.patno")));
    QHash<QString, PanelBillRow> byRegistration;
    for (const PanelBillRow& bill : bills)
        if (const QString key = bill.patno.toUpper(); billed.contains(key))
            byRegistration.insert(key, bill);
    return byRegistration;
}

QString adjustmentNumberAfter(Connection& c)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select max(bno) from PAYADJUST")), adOpenStatic,
                                 adLockReadOnly, &c);
    const QString last = rs.eof() ? QString() : nullToText(rs.value(0)).trimmed();
    return last.isEmpty() ? kFirstAdjustment : incrementCode(last);
}

// The credit row of one marked bill, dated on the day of the adjustment, so that an insurer
// settling bills of a closed day passes the close.
PaymentRow adjustmentCredit(const PanelAdjustment& a, const QDateTime& date, const PanelBillRow& bill, Connection& c)
{
    PaymentRow row;
    row.patno = bill.patno.trimmed();
    row.date = date;
    row.billKind = bill.typ.trimmed().toUpper() == u"I" ? QStringLiteral("I") : QStringLiteral("O");
    QString previous;
    row.rectno = nextCounter(QStringLiteral("PAD"), previous, 0, &c);
    row.amt = bill.share;
    row.drcr = QStringLiteral("C");
    row.ptype = QStringLiteral("CA");
    row.pcode = bill.pcode.trimmed();
    row.sno = 1;
    row.paymode = a.pmode.trimmed().toUpper();
    row.chqdt = localDateTime(QDate(1900, 1, 1), QTime(0, 0));
    row.narration = a.descr;
    row.panelAdjustment = a.bno;
    return row;
}

}  // namespace

Amount panelBillBalance(Amount amt, Amount paid, Amount credit, Amount refund, Amount debit)
{
    return amt - (paid + credit - refund) + debit;
}

QList<PanelBillRow> panelBills(const QString& panel, const QDate& from, const QDate& to)
{
    QList<PanelBillRow> rows;
    const SqlFragment condition = panelBillCondition(panel, from, to);
    const QHash<QString, PaymentGroupSums> settled = sumPaymentGroupsOfEach(condition, openUpperBound());
    for (Recordset rs = billsOf(condition, QStringLiteral(" order by BILLS.bdate, BILLS.patno")); !rs.eof();
         rs.moveNext()) {
        PanelBillRow r;
        r.patno = nullToText(rs.value(0));
        r.billDate = toDateValue(rs.value(6), QDateTime());
        r.billno = nullToText(rs.value(1));
        r.pcode = nullToText(rs.value(3));
        r.typ = nullToText(rs.value(4));
        r.name = rs.value(5).isNull() ? r.pcode : nullToText(rs.value(5));
        setSettlements(r, rs, settled);
        rows.append(r);
    }
    return rows;
}

QString nextPanelAdjustmentNumber()
{
    return adjustmentNumberAfter(dbConnection());
}

QString panelPaymentModeName(const QString& mode)
{
    const QString m = mode.trimmed().toUpper();
    if (m == u"C")
        return QStringLiteral("Cash");
    if (m == u"B")
        return QStringLiteral("Bank");
    if (m == u"R")
        return QStringLiteral("Credit Card");
    if (m == u"D")
        return QStringLiteral("Draft");
    return {};
}

QString panelAdjustmentRefusal(const PanelAdjustment& a)
{
    bool anyMarked = false;
    for (const PanelBillRow& r : a.rows)
        anyMarked = anyMarked || (r.marked && !r.patno.trimmed().isEmpty());
    if (!anyMarked)
        return QStringLiteral("No Record is marked Unable To Save");
    if (panelPaymentModeName(a.pmode).isEmpty())
        return QStringLiteral("Payment Mode Can be 'C','B','R','D'");
    if (a.bno.trimmed().isEmpty())
        return QStringLiteral("Serial No. Can't Be Blank");
    return {};
}

QString savePanelAdjustment(PanelAdjustment& a)
{
    if (const QString refusal = panelAdjustmentRefusal(a); !refusal.isEmpty())
        throw Error(err::StatementFailed, refusal, QStringLiteral("savePanelAdjustment"));
    Connection& c = dbConnection();
    Transaction save(c);
    lockSeriesName(c, kAdjustmentLock);
    // The credits are dated on the adjustment's day: a closed day refuses the whole adjustment,
    // at the door.
    const QDateTime date = a.bdate.isValid() ? a.bdate : toMinute(serverDate());
    MoneyActFacts facts;
    facts.date = date;
    if (const QString refusal = moneyActRefusal(MoneyAct::NewPayment, facts); !refusal.isEmpty())
        throw Error(err::StatementFailed, refusal, QStringLiteral("savePanelAdjustment"));
    QString bno = a.bno.trimmed();
    // A number that another workstation saved meanwhile is neither overwritten nor joined.
    if (countRows(QStringLiteral("*"), QStringLiteral("PAYADJUST"), SqlFragment(QStringLiteral("bno = ?"), {bno}), &c) > 0)
        bno = adjustmentNumberAfter(c);

    Amount total;
    for (const PanelBillRow& r : a.rows)
        total += r.share;
    RecordBuffer header;
    addUpdateField(header, QStringLiteral("bno"), bno);
    addUpdateField(header, QStringLiteral("bdate"), a.bdate);
    addUpdateField(header, QStringLiteral("Totamt"), total);
    addUpdateField(header, QStringLiteral("descr"), a.descr);
    addUpdateField(header, QStringLiteral("BankName"), a.bankName);
    addUpdateField(header, QStringLiteral("chqdate"), a.chqdate);
    addUpdateField(header, QStringLiteral("chqno"), a.chqno);
    addUpdateField(header, QStringLiteral("Pmode"), a.pmode.trimmed().toUpper());
    addUpdateField(header, QStringLiteral("Fdate"), a.fdate);
    addUpdateField(header, QStringLiteral("Tdate"), a.tdate);
    addUpdateField(header, QStringLiteral("Panel"), a.panel.trimmed());

    PanelAdjustment saved = a;
    saved.bno = bno;
    // The balances as they stand now, after any adjustment that another workstation saved; each
    // credit written lowers its bill's balance for a later row of the same bill.
    QHash<QString, PanelBillRow> bills = adjustedBills(a.rows);
    QList<PaymentRow> credits;
    for (const PanelBillRow& r : a.rows) {
        if (!r.marked || r.patno.trimmed().isEmpty())
            continue;
        const auto bill = bills.find(r.patno.trimmed().toUpper());
        if (bill == bills.end())
            throw Error(err::StatementFailed, QStringLiteral("There is no bill of ") + r.patno.trimmed() +
                                                  QStringLiteral("; nothing has been saved."),
                        QStringLiteral("savePanelAdjustment"));
        if (const QString refusal = r.share.refusal(QStringLiteral("The adjusted amount of ") + r.patno.trimmed());
            !refusal.isEmpty())
            throw SaveRefused(refusal);
        PanelBillRow& now = bill.value();
        if (r.share > now.balance &&
            !a.overBalanceAccepted.contains(r.patno.trimmed(), Qt::CaseInsensitive))
            throw Error(err::StatementFailed,
                        QStringLiteral("Adjusted amt can't be greater then Balance: ") + r.patno.trimmed() +
                            QStringLiteral(" has ") + numberText(now.balance.toDouble()) +
                            QStringLiteral(" left. Nothing has been saved."),
                        QStringLiteral("savePanelAdjustment"));
        credits.append(adjustmentCredit(saved, date, r, c));
        now.credit += r.share;
        now.balance = panelBillBalance(now.amt, now.paid, now.credit, now.refund, now.debit);
    }
    MoneyDoor::writePanelAdjustment(bno, date, header, credits, &c);
    save.commit();
    a.bno = bno;
    a.totamt = total;
    return bno;
}

PanelAdjustment loadPanelAdjustment(const QString& bno)
{
    PanelAdjustment a;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from PAYADJUST where bno = ?"), {bno.trimmed()}));
    if (rs.eof())
        return a;
    a.bno = fieldText(rs, "bno").trimmed();
    a.bdate = toDateValue(rs.value(QStringLiteral("bdate")), QDateTime());
    a.totamt = Amount::of(rs.value(QStringLiteral("Totamt")));
    a.descr = fieldText(rs, "descr");
    a.bankName = fieldText(rs, "BankName");
    a.chqdate = toDateValue(rs.value(QStringLiteral("chqdate")), QDateTime());
    a.chqno = fieldText(rs, "chqno");
    a.pmode = fieldText(rs, "Pmode").trimmed();
    a.fdate = toDateValue(rs.value(QStringLiteral("Fdate")), QDateTime());
    a.tdate = toDateValue(rs.value(QStringLiteral("Tdate")), QDateTime());
    a.panel = fieldText(rs, "Panel").trimmed();
    a.panelName = lookupField(QStringLiteral("code"), a.panel, QStringLiteral("PANEL"), QStringLiteral("name"));
    // Latest bill first: the credit rows all carry the adjustment's date.
    for (Recordset p = openRecordset(SqlFragment(QStringLiteral("select PAYMENT.patno, PAYMENT.bdate, PAYMENT.Type, "
                                                                "PAYMENT.amt, PAYMENT.pcode from PAYMENT left join BILLS "
                                                                "on BILLS.patno = PAYMENT.patno where PAYMENT.PANELPSNO = ? "
                                                                "order by BILLS.bdate desc, PAYMENT.rectno"),
                                                 {a.bno}));
         !p.eof(); p.moveNext()) {
        PanelBillRow r;
        r.patno = nullToText(p.value(0));
        r.billDate = toDateValue(p.value(1), QDateTime());
        r.typ = nullToText(p.value(2));
        r.share = Amount::of(p.value(3));
        r.pcode = nullToText(p.value(4));
        r.marked = true;
        a.rows.append(r);
    }
    fillBillFiguresOfEach(
        a.rows, SqlFragment(QStringLiteral("BILLS.patno in (select patno from PAYMENT where PANELPSNO = ?)"), {a.bno}));
    return a;
}

QString lastPanelAdjustmentNumber()
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select max(bno) from PAYADJUST")));
    return rs.eof() ? QString() : nullToText(rs.value(0)).trimmed();
}

QString neighbourPanelAdjustment(const QString& bno, bool forward)
{
    const SqlFragment sql = forward ? SqlFragment(QStringLiteral("select min(bno) from PAYADJUST where bno > ?"), {bno.trimmed()})
                                    : SqlFragment(QStringLiteral("select max(bno) from PAYADJUST where bno < ?"), {bno.trimmed()});
    Recordset rs = openRecordset(sql);
    return rs.eof() ? QString() : nullToText(rs.value(0)).trimmed();
}

int deletePanelAdjustment(const QString& bno)
{
    QStringList links;
    {
        Transaction remove;
        if (const QString refusal = moneyActRefusal(MoneyAct::RemovePanelAdjustment); !refusal.isEmpty())
            throw Error(err::StatementFailed, refusal, QStringLiteral("deletePanelAdjustment"));
        links = MoneyDoor::removePanelAdjustment(bno);
        remove.commit();
    }
    for (const QString& link : links)
        deleteLinkedVoucher(link);
    return int(links.size());
}

}  // namespace vitalora
