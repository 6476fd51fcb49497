// The ledger check's steps: the hospital each seed starts from, each money routine driven as a
// clerk drives it with what the model says it does, and the model's own figures.

#include "ledger_check_fixture.h"

#include "billing/bill_checks.h"
#include "core/money_acts.h"
#include "lab/lab_fixture.h"
#include "support/child_process.h"
#include "support/hospital_rows.h"

#include "accounts/day_close.h"
#include "accounts/stock_posting.h"
#include "billing/bill_edit_mark.h"
#include "billing/cancellations.h"
#include "billing/payment_writer.h"
#include "billing/room_days.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/main_procedures.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/transaction.h"
#include "ipd/bill/bill_adjustments.h"
#include "ipd/bill/dept_concessions.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ipd/bill/ipd_bill_save.h"
#include "ipd/money/new_payment.h"
#include "lab/lab_ipd_entry.h"
#include "lab/lab_link.h"
#include "masters/entry_form.h"
#include "opd/opd_billing.h"
#include "opd/opd_visit_type.h"
#include "opd/receipt_cancel.h"
#include "opd/receipt_corrections.h"
#include "opd/receipt_refund.h"
#include "opd/registration.h"
#include "opd/split_receipts.h"
#include "opd/visit_cancel.h"
#include "panels/panel_adjustment.h"
#include "panels/tpa_entry.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace vitalora::test {

const char* const LedgerCheckTest::kStepNames[StepKinds] = {"OPD bill",
                                                            "split receipt",
                                                            "payment",
                                                            "stored receipt saved again",
                                                            "receipt cancellation",
                                                            "receipt deletion",
                                                            "advance transfer",
                                                            "previous adjustment",
                                                            "panel adjustment",
                                                            "debit note",
                                                            "refund",
                                                            "credit note",
                                                            "day close",
                                                            "payment into a closed day",
                                                            "whole-receipt refund",
                                                            "whole-receipt refund cancelled",
                                                            "visit cancellation",
                                                            "receipt service-line correction",
                                                            "department-wise discount",
                                                            "concession details",
                                                            "stock posting",
                                                            "bill number change or cancellation",
                                                            "TPA entry",
                                                            "refunded receipt saved again",
                                                            "payment on the last storable day",
                                                            "payment ten days back",
                                                            "credit note on an OPD bill",
                                                            "visit cancellation raced with a close",
                                                            "credit note, then a line corrected down",
                                                            "advance moved after a refund",
                                                            "OPD registration",
                                                            "stored registration saved again",
                                                            "refunded receipt saved again in the payment master",
                                                            "laboratory IPD entry",
                                                            "visit at the visit-type desk",
                                                            "advance adjusted whole, then cancelled, deleted, moved or saved again",
                                                            "receipt adjusted in part, then for more than is left"};

const QDate LedgerCheckTest::kFirstDay(2024, 3, 5);
const QDateTime LedgerCheckTest::kTransferred(QDate(2024, 3, 3), QTime(10, 0));
const QString LedgerCheckTest::kManagersOnly = QStringLiteral("Sorry this option can only be run by Manager");
const QString LedgerCheckTest::kPanel = QStringLiteral("P1");
const QStringList LedgerCheckTest::kItems = {QStringLiteral("PARA"), QStringLiteral("GAUZE")};

qint64 LedgerCheckTest::paiseOf(double amount)
{
    return std::llround(roundHalfEven(amount, 2) * 100);
}

void LedgerCheckTest::SetUp()
{
    DbTest::SetUp();
    app().currentUser = QStringLiteral("CASHIER");
    setLoggedInRole(QStringLiteral("MANAGER"));
    app().tuningCache.add(syprop{QStringLiteral("sydayclose"), {}, QStringLiteral("Y")}, QStringLiteral("sydayclose"));
    // Room days are 24-hour periods from the arrival: the hour a stay is valued at counts.
    app().tuningCache.add(syprop{QStringLiteral("sychkoutty"), {}, QStringLiteral("99")}, QStringLiteral("sychkoutty"));
    // Receipts may be deleted (by a manager).
    app().tuningCache.add(syprop{QStringLiteral("SYOPDELRECT"), {}, QStringLiteral("Y")},
                          QStringLiteral("SYOPDELRECT"));
    // A clerk dates a payment at most two days from the server's day (a stored one from its own).
    app().tuningCache.add(syprop{QStringLiteral("SYMODIDATE"), {}, QStringLiteral("2")}, QStringLiteral("SYMODIDATE"));
}

void LedgerCheckTest::TearDown()
{
    closeLabConnection();
    DbTest::TearDown();
}

// The hospital of one run: two admitted patients, two discharged panel patients.
void LedgerCheckTest::seedHospital()
{
    for (const auto& [series, value] : {std::pair{"RCP", "R000001"},
                                        {"RFD", "RF00001"},
                                        {"OBL", "OB0001"},
                                        {"PAT", "P00001"},
                                        {"TRI", "TR00000000"},
                                        {"PPN", "PPN0001"},
                                        {"GEN", "GE00001"},
                                        {"LNO", "L00000001"},
                                        {"PAD", "PD00001"},
                                        {"BKR", "BK0001"},
                                        {"OPD", "OP00001"}})
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values (?, ?)"),
                                 {QString::fromLatin1(series), QString::fromLatin1(value)}));
    executeQuery(SqlFragment(QStringLiteral("insert into Service (code, name) values ('BOOK', 'Booking Advance')")));
    executeQuery(SqlFragment(QStringLiteral("insert into DMAST (code, name, Main) values ('LAB', 'Laboratory', 'Y')")));
    executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, grp, rate, type) "
                                            "values ('CBC', 'Blood Count', 'LAB', 150, '1')")));
    executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, grp, rate, type) "
                                            "values ('XCH', 'Chest X-Ray', 'LAB', 400, '1')")));
    executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, grp, rate, type) "
                                            "values ('SRV', 'Ward Services', 'LAB', 0, '1')")));
    executeQuery(SqlFragment(QStringLiteral("insert into PANEL (code, Name) values ('P1', 'Star Health')")));
    // The registration window's consultant, whose consultation the master charges at 200.
    executeQuery(SqlFragment(QStringLiteral("insert into CONSMAST (code, Name, spl) values ('C1', 'Dr One', 'GEN')")));
    executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, rate) values ('C1', 'Dr One', 200)")));
    // The visit-type desk: a general OPD whose first visit the master charges at 200 (Dr One's
    // consultation), and a camp OPD whose first visit the master leaves at 0.
    executeQuery(
        SqlFragment(QStringLiteral("insert into SERVICE (code, name, rate) values ('CAMP', 'Camp visit', 0)")));
    executeQuery(
        SqlFragment(QStringLiteral("insert into OPDTYPE (code, name, FCHCODE, RECHCODE, REFCODE) values "
                                   "('G', 'GENERAL', 'C1', 'C1', 'C1'), ('F', 'CAMP', 'CAMP', 'CAMP', 'CAMP')")));
    for (const QString& item : kItems)
        executeQuery(SqlFragment(QStringLiteral("insert into ITEM (code, name, grp, unit, balance, balance2, balance3) "
                                                "values (?, ?, 'G1', 'NOS', 0, 0, 0)"),
                                 {item, item}));
    // The pathology lab of its own database, whose tests the laboratory IPD entry books.
    executeQuery(SqlFragment(QStringLiteral("insert into DMAST (code, name, Main) values ('PATH', 'Pathology', 'N')")));
    executeQuery(
        SqlFragment(QStringLiteral("insert into LabDept (code, DSNNAME, LABDCODE) values ('PATH', 'LABONE', 'PT')")));
    for (const auto& [code, name, rate] : {std::tuple{"HB", "Haemoglobin", 120}, {"GLU", "Blood Sugar", 90}}) {
        executeQuery(SqlFragment(
            QStringLiteral("insert into SERVICE (code, name, grp, rate, type) values (?, ?, 'PATH', ?, '1')"),
            {QString::fromLatin1(code), QString::fromLatin1(name), rate}));
        executeQuery(SqlFragment(QStringLiteral("insert into MAPLAB (ACODE, LCODE) values (?, ?)"),
                                 {QString::fromLatin1(code), QString::fromLatin1(code)}));
    }
    labDatabase_ = createEmptyDatabase();
    {
        Connection lab;
        lab.open(labDatabase_, app().databaseType);
        setUpLabDatabase(lab, labDatabase_);
        for (const char* code : {"HB", "GLU"})
            lab.execute(
                SqlFragment(QStringLiteral("insert into TESTLIB (code, Name, ISMAIN, dcode) values (?, ?, 'Y', 'PT')"),
                            {QString::fromLatin1(code), QString::fromLatin1(code)}));
        for (const char* code : {"HB", "GLU"})
            lab.execute(SqlFragment(QStringLiteral("insert into testlibtr (mcode, scode) values (?, ?)"),
                                    {QString::fromLatin1(code), QString::fromLatin1(code)}));
    }
    nameLabLinks({{QStringLiteral("LABONE"), labDatabase_}});
    patientRow(QStringLiteral("P1"), QStringLiteral("Asha Rao")).write();
    const QDateTime admitted(QDate(2024, 3, 1), QTime(9, 0));
    const struct {
        const char* patno;
        double amount;
        bool discharged;
    } regs[] = {{"IP1", 30000, false}, {"IP2", 52000.5, false}, {"IP3", 80000, true}, {"IP4", 41000.25, true}};
    for (const auto& r : regs) {
        const QString patno = QString::fromLatin1(r.patno);
        TableRow bill = r.discharged ? dischargedRow(patno, QStringLiteral("I"), admitted, admitted.addDays(2),
                                                     QStringLiteral("B") + patno)
                                     : registrationRow(patno, QStringLiteral("I"), admitted);
        bill.set("amt", r.amount).set("totalamt", r.amount).set("billno", QStringLiteral("B") + patno);
        if (r.discharged)
            bill.set("Panel", kPanel);
        bill.write();
        billLineRow(patno, QStringLiteral("1"), QStringLiteral("SRV"), r.amount, admitted).write();
        ipdGross_[patno] = r.amount;
        if (r.discharged)
            panelRegs_.append(patno);
    }
    // IP1 was moved from R1 (two days stored) to R2 on 3 March, where the patient still is.
    for (const auto& [room, rate] : {std::pair{"R1", 1000}, {"R2", 1500}}) {
        executeQuery(
            SqlFragment(QStringLiteral("insert into ROOMMAST (code, name, rtype, status) values (?, ?, 'GEN', 'O')"),
                        {QString::fromLatin1(room), QString::fromLatin1(room)}));
        executeQuery(SqlFragment(
            QStringLiteral("insert into SERVICE (code, name, grp, rate, type) values (?, ?, 'LAB', ?, '4')"),
            {QString::fromLatin1(room), QString::fromLatin1(room), rate}));
    }
    executeQuery(
        SqlFragment(QStringLiteral("insert into BILLTR (patno, sno, icode, power, fromdate, todate, bdate, qty, "
                                   "rate, amt, consp, adate, status) values ('IP1', '2', 'R1', 'R1', ?, ?, ?, 2, "
                                   "1000, 2000, 0, ' ', ' '), ('IP1', '3', 'R2', 'R2', ?, ?, ?, 0, 1500, 0, 0, "
                                   "'N', ' ')"),
                    {admitted, kTransferred, admitted, kTransferred, kTransferred, kTransferred}));
    executeQuery(SqlFragment(QStringLiteral("update BILLS set amt = 32000, totalamt = 32000 where patno = 'IP1'")));
    for (const QString& patno : ipdGross_.keys())
        model_[patno].amount = ipdAmount(patno);
}

QDateTime LedgerCheckTest::nextMoment()
{
    clock_ = clock_.addSecs(60 * (5 + rng_.bounded(40)));
    return clock_;
}

QString LedgerCheckTest::ipdReg()
{
    return QStringList{"IP1", "IP2", "IP3", "IP4"}.at(rng_.bounded(4));
}

QString LedgerCheckTest::otherIpdReg(const QString& than)
{
    QStringList others{"IP1", "IP2", "IP3", "IP4"};
    others.removeAll(than.trimmed().toUpper());
    return others.at(rng_.bounded(int(others.size())));
}

bool LedgerCheckTest::namesWhatHoldsTheMoney(const QString& refusal)
{
    return refusal.contains(QStringLiteral("cancel Refund No.")) ||
           refusal.contains(QStringLiteral("cancel Payment Adjustment No."));
}

double LedgerCheckTest::someAmount(int upTo)
{
    return double(100 + rng_.bounded(upTo * 100)) / 100;
}

// An amount as a clerk may type it into a money box, with the paise the money rules read it as;
// -1 when the text is refused (a sign, letters, more than two decimals, a comma that is no whole
// grouping, more than 9,999,999,999.99).
std::pair<QString, qint64> LedgerCheckTest::typedAmount(double amount)
{
    const qint64 paise = paiseOf(amount);
    const QString plain = QString::number(amount, 'f', 2);
    switch (rng_.bounded(16)) {
    case 0:
        return {QStringLiteral("-") + plain, -1};
    case 1:
        return {QStringLiteral("+") + plain, -1};
    case 2:
        return {QStringLiteral("Rs ") + plain, -1};
    case 3:
        return {plain + QStringLiteral("5"), -1};
    case 4:
        return {QStringLiteral("0.001"), -1};
    case 5:
        return {QStringLiteral("5,00"), -1};
    case 6:
        return {QStringLiteral("1e20"), -1};
    case 7:
        return {QStringLiteral("10000000000.00"), -1};
    case 8:
        return {QStringLiteral("1,000"), 100000};
    case 9:
        return {QStringLiteral("1,00,000.50"), 10000050};
    case 10:
        return {QStringLiteral("9,999,999,999.99"), 999999999999};
    default:
        return {plain, paise};
    }
}

// A payment date outside the years a money row may carry (1900 to 2099).
QDateTime LedgerCheckTest::outOfBoundDate()
{
    const QDateTime dates[] = {QDateTime(QDate(1, 1, 1), QTime(10, 0)), QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
                               QDateTime(QDate(2100, 1, 1), QTime(0, 0)),
                               QDateTime(QDate(9999, 12, 31), QTime(23, 59))};
    return dates[rng_.bounded(4)];
}

// A live receipt of an IPD registration dated after the last close; -1 when none.
int LedgerCheckTest::openReceipt(bool unadjusted)
{
    QList<int> open;
    for (int i = 0; i < receipts_.size(); ++i)
        if (receipts_[i].date > closedUpTo_ && receipts_[i].patno.startsWith(u"IP") &&
            (!unadjusted || !receipts_[i].adjusted))
            open.append(i);
    return open.isEmpty() ? -1 : open.at(rng_.bounded(int(open.size())));
}

// A walk-in's OPD bill of two lines, one at a concession: cash (the net paid) or credit.
void LedgerCheckTest::opdBill()
{
    vitalora::OpdBill b;
    b.patientKind = QStringLiteral("G");
    b.tpcodeEnabled = false;
    b.tdate = nextMoment();
    b.cmbpre = QStringLiteral("Mr.");
    b.tname = b.tpatname = QStringLiteral("Ravi Kumar");
    b.tage = QStringLiteral("40");
    const auto line = [](const char* code, const char* name, int rate, const QString& qty,
                         const QString& concession) {
        OpdRow row;
        row.cells[opd_col::Service] = QString::fromLatin1(code);
        row.cells[opd_col::Name] = QString::fromLatin1(name);
        row.rate = Amount::fromPaise(rate * 100);
        row.cells[opd_col::Qty] = qty;
        row.cells[opd_col::Concession] = concession;
        return row;
    };
    // The masters' rates (150 and 400), or others typed over them.
    const int cbc = rng_.bounded(2) ? 150 : 100 + rng_.bounded(400);
    const int xch = rng_.bounded(2) ? 400 : 200 + rng_.bounded(600);
    b.rows = {line("CBC", "Blood Count", cbc, QString::number(1 + rng_.bounded(3)), QString::number(rng_.bounded(3) * 10)),
              line("XCH", "Chest X-Ray", xch, QStringLiteral("1"), QString()), OpdRow()};
    b.credit = rng_.bounded(3) == 0;
    updtamt(b);
    OtherHospitalLink link;
    const OpdSaveResult r = savebill(b, link);
    // A cashier may not bill a service at a rate of his own (syopchnamt N).
    if (user_ && (cbc != 150 || xch != 400)) {
        EXPECT_FALSE(r.saved);
        EXPECT_TRUE(r.refusal.message.startsWith(QStringLiteral("You may not change the rate of ")))
            << r.refusal.message.toStdString();
        return;
    }
    ASSERT_TRUE(r.saved) << r.refusal.message.toStdString();
    const QString patno = b.billPatno.trimmed();
    Money& m = model_[patno];
    QList<OpdLine>& lines = opdLines_[patno];
    for (const OpdRow& row : b.rows)
        if (!row.value(opd_col::Service).isEmpty())
            lines.append({row.value(opd_col::Service), row.rateOr0().times(toNumber(row.value(opd_col::Qty))).paise(),
                          toNumber(row.value(opd_col::Concession)), true, false, b.tdate});
    m.amount = opdAmount(patno);
    EXPECT_EQ(b.tnetp.value().paise(), m.amount) << "the OPD bill's net";
    m.paid = b.credit ? 0 : m.amount;
    opdPatients_.insert(patno, b.tpcode.trimmed());
    if (!b.credit) {
        Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select rectno, bdate from PAYMENT where patno = ? and ptype <> 'RF'"), {patno}));
        ASSERT_FALSE(rs.eof()) << "the cash bill's receipt";
        opdReceipts_.append({nullToText(rs.value(0)).trimmed(), patno, m.paid, toDateValue(rs.value(1)), true});
    }
}

// The split receipts window on an OPD bill that still owes: the balance it lists, then a part
// or the whole of it paid.
void LedgerCheckTest::splitReceipt()
{
    QStringList owing;
    for (auto it = opdPatients_.cbegin(); it != opdPatients_.cend(); ++it)
        if (model_.value(it.key()).balance() > 0)
            owing.append(it.key());
    if (owing.isEmpty())
        return opdBill();
    const QString patno = owing.at(rng_.bounded(int(owing.size())));
    const qint64 owed = model_.value(patno).balance();
    qint64 listed = -1;
    for (const OpdBillBalance& bill : opdBillsWithBalance(opdPatients_.value(patno), false, {}, QDate(2099, 12, 31)))
        if (bill.patno.trimmed().compare(patno, Qt::CaseInsensitive) == 0)
            listed = bill.balance.paise();
    EXPECT_EQ(listed, owed) << "the split receipt's balance of " << patno.toStdString();
    SplitPayment payment;
    payment.patientCode = opdPatients_.value(patno);
    const qint64 share = rng_.bounded(2) ? owed : 1 + rng_.bounded(quint32(owed));
    payment.bills.append({patno, Amount::fromPaise(share)});
    const SplitSaveResult r = saveSplitReceipt(payment);
    ASSERT_EQ(r.receipts.size(), 1);
    model_[patno].paid += share;
    opdReceipts_.append({r.receipts.first().trimmed(), patno, share,
                         toDateValue(lookupField(QStringLiteral("rectno"), r.receipts.first().trimmed(),
                                                 QStringLiteral("PAYMENT"), QStringLiteral("bdate"))),
                         false});
}

void LedgerCheckTest::payment(bool intoClosedDay)
{
    PaymentEntry e;
    e.patno = ipdReg();
    e.ptype = QStringList{"AD", "PA", "FS", "PV"}.at(rng_.bounded(4));
    e.paymode = rng_.bounded(3) == 0 ? QStringLiteral("B") : QStringLiteral("C");
    if (e.paymode == u"B") {
        e.chqno = QStringLiteral("%1").arg(100000 + rng_.bounded(900000));
        e.chqdt = clock_;
        e.bankname = QStringLiteral("SBI");
    }
    const auto [text, paise] = typedAmount(someAmount(9000));
    e.amount = readPaidAmount(text);
    e.drawAtSave = true;
    if (intoClosedDay) {
        e.date = closedUpTo_.addSecs(-3600);
        e.orgdate = e.date;
        // One refusal, in the result: the typed amount's, a clerk's date window's, or the door's
        // close, whichever meets the payment first.
        const PaymentSaveResult r = savePayment(e);
        EXPECT_FALSE(r.saved) << "a payment dated in a closed day is refused";
        EXPECT_TRUE(r.refusal.contains(u"is Less Than or Equals to The Last Day Close Date") ||
                    (user_ && r.refusal.startsWith(u"YOU CAN'T CHANGE THE DATE BEYOND")) ||
                    paise < 0)
            << r.refusal.toStdString();
        return;
    }
    const bool outOfBound = paise >= 0 && rng_.bounded(8) == 0;
    e.date = outOfBound ? outOfBoundDate() : nextMoment();
    e.orgdate = e.date;
    // A refused text or date is told (in a message or in the refusal) and saves nothing.
    const bool refused = paise < 0 || outOfBound;
    const qsizetype told = ui().messages().size();
    ui().noteUnexpectedMessages(refused);
    const PaymentSaveResult r = savePayment(e);
    ui().noteUnexpectedMessages(false);
    if (refused) {
        EXPECT_FALSE(r.saved) << text.toStdString() << " on " << e.date.toString().toStdString();
        EXPECT_TRUE(!r.refusal.isEmpty() || ui().messages().size() == told + 1);
        return;
    }
    ASSERT_TRUE(r.saved) << r.refusal.toStdString();
    paymentSaved(e, paise);
}

// A new payment of the payment window, its number drawn at the save.
PaymentEntry LedgerCheckTest::newPayment(const QString& patno, qint64 paise, const QDateTime& date)
{
    PaymentEntry e;
    e.patno = patno;
    e.drawAtSave = true;
    e.amount = readPaidAmount(QString::number(double(paise) / 100, 'f', 2));
    e.date = e.orgdate = date;
    return e;
}

// The model after a payment was saved.
void LedgerCheckTest::paymentSaved(const PaymentEntry& e, qint64 paise)
{
    model_[e.patno].paid += paise;
    receipts_.append({e.rectno.trimmed(), e.patno, paise, e.date});
}

// A refund (its number drawn at the save) or a credit note of the refund window, dated now.
MoneyEntry LedgerCheckTest::moneyDocument(MoneyDocument document, const QString& patno, const QString& amount)
{
    MoneyEntry e;
    e.document = document;
    e.patno = patno;
    e.date = nextMoment();
    e.olddate = e.date;
    e.amount = readMoneyEntryAmount(document, amount);
    e.descr = QStringLiteral("Counter");
    if (document == MoneyDocument::Refund) {
        e.drawNumberAtSave = true;
    } else {
        e.rectno = QStringLiteral("CN%1").arg(++creditNotes_, 4, 10, QLatin1Char('0'));
        e.regtype = patno.startsWith(u"IP") ? QStringLiteral("I") : QStringLiteral("O");
    }
    return e;
}

// A payment dated on the last storable day (25 December 2099, or 31 December 2099 23:59, once a
// run the largest amount): a manager's is saved and every sum the check reads counts it; a
// clerk's lies outside the date window and is refused.
void LedgerCheckTest::lastDayPayment()
{
    const bool largest = !largestPaid_ && rng_.bounded(3) == 0;
    const qint64 paise = largest ? 999999999999 : paiseOf(someAmount(900));
    PaymentEntry e = newPayment(ipdReg(), paise,
                                rng_.bounded(2) ? QDateTime(QDate(2099, 12, 31), QTime(23, 59))
                                                : QDateTime(QDate(2099, 12, 25), QTime(10, 0)));
    if (largest)
        e.amount = readPaidAmount(QStringLiteral("9,999,999,999.99"));
    const PaymentSaveResult r = savePayment(e);
    if (user_) {
        EXPECT_FALSE(r.saved) << "a clerk's payment dated in 2099";
        EXPECT_TRUE(r.refusal.startsWith(QStringLiteral("YOU CAN'T CHANGE THE DATE BEYOND")))
            << r.refusal.toStdString();
        return;
    }
    ASSERT_TRUE(r.saved) << r.refusal.toStdString();
    largestPaid_ = largestPaid_ || largest;
    paymentSaved(e, paise);
}

// A payment dated ten days before the server's day: outside a clerk's date window (two days), so
// refused; a manager's is saved, unless its day is closed.
void LedgerCheckTest::windowPayment()
{
    const qint64 paise = paiseOf(someAmount(3000));
    PaymentEntry e = newPayment(ipdReg(), paise, now_.addDays(-10));
    const bool closed = closedUpTo_.isValid() && e.date <= closedUpTo_;
    const PaymentSaveResult r = savePayment(e);
    if (closed || user_) {
        // One refusal: a clerk's date window first, then the door's close.
        EXPECT_FALSE(r.saved) << "a payment ten days back, of a closed day or a clerk's";
        EXPECT_TRUE(user_ ? r.refusal.startsWith(u"YOU CAN'T CHANGE THE DATE BEYOND")
                          : r.refusal.contains(u"is Less Than or Equals to The Last Day Close Date"))
            << r.refusal.toStdString();
        return;
    }
    ASSERT_TRUE(r.saved) << r.refusal.toStdString();
    paymentSaved(e, paise);
}

// The payment window opened on a stored receipt: its fields as stored.
PaymentEntry LedgerCheckTest::storedEntry(const StoredPayment& stored)
{
    PaymentEntry e;
    e.newentry = false;
    e.rectno = stored.rectno;
    e.patno = stored.patno;
    e.pcode = stored.pcode;
    e.ptype = stored.ptype;
    e.paymode = stored.paymode;
    e.chqno = stored.chqno;
    e.chqdt = stored.chqdt;
    e.bankname = stored.bankname;
    e.narration = stored.narration;
    e.amount = readPaidAmount(plainAmountText(stored.amt));
    e.date = stored.date;
    e.orgdate = stored.date;
    return e;
}

// A stored receipt of an open day saved again in the payment window: as it was, with another
// amount (typed as a clerk may type it) or with another date. A clerk without a MODIRCT row keeps
// the amount and moves the date at most two days from the stored one; a change that leaves the
// registration less than nothing collected is refused naming the refund.
void LedgerCheckTest::resaveStored()
{
    const int i = openReceipt();
    if (i < 0)
        return payment(false);
    Receipt& r = receipts_[i];
    const std::optional<StoredPayment> stored = loadStoredPayment(r.rectno);
    ASSERT_TRUE(stored);
    PaymentEntry e = storedEntry(*stored);
    const int change = rng_.bounded(3); // 0 none, 1 the amount, 2 the date
    qint64 paise = r.amt;
    if (change == 1 && !r.adjusted) {
        const auto [text, typed] = typedAmount(someAmount(9000));
        e.amount = readPaidAmount(text);
        paise = typed;
    } else if (change == 2) {
        e.date = nextMoment();
    }
    const Money& m = model_[r.patno];
    // An adjusted receipt keeps its date as its amount.
    const bool refused = paise < 0 || (r.adjusted && toMinute(e.date) != toMinute(stored->date)) ||
                         (user_ && (paise != r.amt || std::abs(e.date.secsTo(stored->date)) > 2 * 86400));
    const bool belowNothing = !refused && m.paid - r.amt + paise - m.refunded < 0;
    const qsizetype told = ui().messages().size();
    ui().noteUnexpectedMessages(refused);
    const PaymentSaveResult s = savePayment(e);
    ui().noteUnexpectedMessages(false);
    if (refused || belowNothing) {
        EXPECT_FALSE(s.saved) << e.amount.value.text().toStdString() << e.amount.refusal.toStdString() << " on "
                              << e.date.toString().toStdString();
        EXPECT_TRUE(!s.refusal.isEmpty() || ui().messages().size() == told + 1);
        if (belowNothing) {
            EXPECT_TRUE(namesWhatHoldsTheMoney(s.refusal)) << s.refusal.toStdString();
        }
        return;
    }
    ASSERT_TRUE(s.saved) << s.refusal.toStdString();
    model_[r.patno].paid += paise - r.amt;
    r.amt = paise;
    r.date = e.date;
}

// A receipt a live whole-receipt refund names, saved again in the payment window ten times over,
// as 1 or at another date: refused (a manager's naming the refund) and kept as it was.
void LedgerCheckTest::refundedResave()
{
    QList<int> refunded;
    for (int i = 0; i < opdReceipts_.size(); ++i)
        if (!opdReceipts_[i].refund.isEmpty() && opdReceipts_[i].date > closedUpTo_)
            refunded.append(i);
    if (refunded.isEmpty())
        return wholeRefund();
    const OpdReceipt& r = opdReceipts_[refunded.at(rng_.bounded(int(refunded.size())))];
    const std::optional<StoredPayment> stored = loadStoredPayment(r.rectno);
    ASSERT_TRUE(stored);
    PaymentEntry e = storedEntry(*stored);
    switch (rng_.bounded(3)) {
    case 0:
        e.amount = readPaidAmount(QString::number(double(r.amt) * 10 / 100, 'f', 2));
        break;
    case 1:
        e.amount = readPaidAmount(QStringLiteral("1"));
        break;
    default:
        e.date = nextMoment();
    }
    const PaymentSaveResult s = savePayment(e);
    EXPECT_FALSE(s.saved) << "a refunded receipt saved again as " << e.amount.value.text().toStdString() << " on "
                          << e.date.toString().toStdString();
    if (!user_) {
        EXPECT_TRUE(s.refusal.contains(r.refund)) << "the refusal names the refund: " << s.refusal.toStdString();
    }
}

// A live OPD receipt of an open day, half the time one refunded whole when there is one; -1
// when none.
int LedgerCheckTest::openOpdReceipt()
{
    QList<int> open, refunded;
    for (int i = 0; i < opdReceipts_.size(); ++i)
        if (opdReceipts_[i].date > closedUpTo_)
            (opdReceipts_[i].refund.isEmpty() ? open : refunded).append(i);
    if (!refunded.isEmpty() && (open.isEmpty() || rng_.bounded(2) == 0))
        return refunded.at(rng_.bounded(int(refunded.size())));
    return open.isEmpty() ? -1 : open.at(rng_.bounded(int(open.size())));
}

// An OPD receipt cancelled or deleted: refused while a live refund names it; a cash bill's own
// receipt takes the registration's charges and its visits' refunds with it.
void LedgerCheckTest::dropOpdReceipt(bool deleting)
{
    const int i = openOpdReceipt();
    const OpdReceipt r = opdReceipts_[i];
    // Cancelling a receipt is a manager's act unless SYUSRCANRCT lets users (it does not here).
    if (!deleting && user_) {
        ui().expectMessage(kManagersOnly);
        EXPECT_FALSE(cancelReceipt(r.rectno, QStringLiteral("Wrong patient")));
        return;
    }
    // What is left after it: a cash bill's own receipt takes the bill's charges (and its visits'
    // refunds); a split receipt only its amount.
    const Money& m = model_[r.patno];
    qint64 visitRefunded = 0;
    for (const VisitRefund& v : visitRefunds_.value(r.patno))
        visitRefunded += v.amt;
    const bool credited = r.billsLines && overCredited(r.patno, 0);
    const bool belowNothing = m.paid - r.amt - (m.refunded - (r.billsLines ? visitRefunded : 0)) < 0;
    const QString named = !r.refund.isEmpty()                          ? r.refund
                          : r.billsLines && visitRefundClosed(r.patno) ? QStringLiteral("Day Close")
                          : credited                                   ? QStringLiteral("Credit Note No.")
                          : belowNothing                               ? QStringLiteral("cancel Refund No.")
                                                                       : QString();
    const bool refused = !named.isEmpty() || (deleting && user_);
    if (deleting) {
        const QString refusal = deleteReceipt(r.rectno);
        ASSERT_EQ(refusal.isEmpty(), !refused) << refusal.toStdString();
        if (!named.isEmpty() && !user_) {
            EXPECT_TRUE(refusal.contains(named)) << refusal.toStdString();
        }
    } else {
        if (r.billsLines)
            ui().expectMessage(QStringLiteral("This receipt is associated with Registration No"), MsgResult::Yes);
        ui().expectMessage(refused ? named : QStringLiteral("Recipt No. has been Canceled"));
        ASSERT_EQ(cancelReceipt(r.rectno, QStringLiteral("Wrong patient")), !refused);
    }
    if (refused)
        return;
    opdReceipts_.removeAt(i);
    model_[r.patno].paid -= r.amt;
    if (r.billsLines)
        voidRegistration(r.patno);
}

void LedgerCheckTest::cancel()
{
    if (rng_.bounded(2) == 0 && openOpdReceipt() >= 0)
        return dropOpdReceipt(false);
    const int i = openReceipt();
    if (i < 0)
        return payment(false);
    if (user_) {
        ui().expectMessage(kManagersOnly);
        EXPECT_FALSE(cancelReceipt(receipts_[i].rectno, QStringLiteral("Wrong patient")));
        return;
    }
    // A receipt a previous adjustment spent stays until the adjustment goes.
    if (receipts_[i].adjusted) {
        ui().expectMessage(QStringLiteral("cancel that adjustment first"));
        EXPECT_FALSE(cancelReceipt(receipts_[i].rectno, QStringLiteral("Wrong patient")));
        return;
    }
    // Taking it back must leave the registration something collected: after a refund it may not.
    if (const Money& m = model_[receipts_[i].patno]; m.paid - receipts_[i].amt - m.refunded < 0) {
        ui().expectMessage(QStringLiteral("less than nothing collected"));
        EXPECT_FALSE(cancelReceipt(receipts_[i].rectno, QStringLiteral("Wrong patient")));
        return;
    }
    const Receipt r = receipts_.takeAt(i);
    ui().expectMessage(QStringLiteral("Recipt No. has been Canceled"));
    ASSERT_TRUE(cancelReceipt(r.rectno, QStringLiteral("Wrong patient")));
    model_[r.patno].paid -= r.amt;
}

// Deletion is a manager's: a user's is refused and changes nothing.
void LedgerCheckTest::deletion()
{
    if (rng_.bounded(2) == 0 && openOpdReceipt() >= 0)
        return dropOpdReceipt(true);
    const int i = openReceipt();
    if (i < 0)
        return payment(false);
    if (user_) {
        EXPECT_EQ(deleteReceipt(receipts_[i].rectno),
                  QStringLiteral("You need Manager password to access this option"));
        return;
    }
    if (receipts_[i].adjusted) {
        const QString refusal = deleteReceipt(receipts_[i].rectno);
        EXPECT_TRUE(refusal.contains(QStringLiteral("cancel that adjustment first"))) << refusal.toStdString();
        return;
    }
    if (const Money& m = model_[receipts_[i].patno]; m.paid - receipts_[i].amt - m.refunded < 0) {
        const QString refusal = deleteReceipt(receipts_[i].rectno);
        EXPECT_TRUE(namesWhatHoldsTheMoney(refusal)) << refusal.toStdString();
        return;
    }
    const Receipt r = receipts_.takeAt(i);
    ASSERT_EQ(deleteReceipt(r.rectno), QString());
    model_[r.patno].paid -= r.amt;
}

void LedgerCheckTest::transfer()
{
    const int i = openReceipt();
    if (i < 0)
        return payment(false);
    const TransferOutcome out =
        transferToBookingAdvance({receipts_[i].rectno, QStringLiteral("Surgery postponed"), QStringLiteral("BOOK")});
    // A manager's act: a user's is refused and changes nothing.
    if (user_) {
        EXPECT_EQ(out.refusal, QStringLiteral("Only a manager can transfer a payment to a booking advance."));
        return;
    }
    if (receipts_[i].adjusted) {
        EXPECT_FALSE(out.done) << "an adjusted receipt is moved nowhere";
        EXPECT_TRUE(out.refusal.contains(QStringLiteral("cancel that adjustment first"))) << out.refusal.toStdString();
        return;
    }
    // Moving it must leave the admission something collected: after a refund it may not.
    const Money& from = model_[receipts_[i].patno];
    if (from.paid - receipts_[i].amt - from.refunded < 0) {
        EXPECT_FALSE(out.done) << "an advance moved after a refund leaves less than nothing collected";
        EXPECT_TRUE(namesWhatHoldsTheMoney(out.refusal)) << out.refusal.toStdString();
        return;
    }
    ASSERT_TRUE(out.done) << out.refusal.toStdString();
    const Receipt r = receipts_.takeAt(i);
    model_[r.patno].paid -= r.amt;
    Money& booking = model_[out.newPatno.trimmed()];
    booking.amount = r.amt;
    booking.paid = r.amt;
}

void LedgerCheckTest::previousAdjustment()
{
    const int i = openReceipt(true);
    if (i < 0)
        return payment(false);
    QString previous;
    adjust(receipts_[i], otherIpdReg(receipts_[i].patno), paiseOf(someAmount(500)),
           nextCounter(QStringLiteral("BKR"), previous));
}

void LedgerCheckTest::panelAdjustment()
{
    PanelAdjustment a;
    a.bno = nextPanelAdjustmentNumber();
    a.bdate = nextMoment();
    a.descr = QStringLiteral("NEFT");
    a.pmode = QStringLiteral("B");
    a.panel = kPanel;
    a.fdate = QDate(2024, 3, 1).startOfDay();
    a.tdate = QDate(2024, 3, 1).startOfDay();
    a.rows = panelBills(kPanel, QDate(2024, 3, 1), QDate(2024, 3, 1));
    QMap<QString, qint64> shares;
    for (PanelBillRow& row : a.rows) {
        const qint64 room = row.balance.paise();
        if (room <= 0 || rng_.bounded(2) == 0)
            continue;
        const qint64 share = 1 + rng_.bounded(quint32(std::min<qint64>(room, 300000)));
        row.marked = true;
        row.share = Amount::fromPaise(share);
        shares[row.patno.trimmed()] = share;
    }
    if (shares.isEmpty())
        return debitNote();
    savePanelAdjustment(a);
    for (auto it = shares.cbegin(); it != shares.cend(); ++it)
        model_[it.key()].credited += it.value();
}

void LedgerCheckTest::debitNote()
{
    PaymentRow row;
    row.patno = ipdReg();
    row.date = nextMoment();
    row.billKind = QStringLiteral("I");
    row.rectno = QStringLiteral("DB%1").arg(++debitNotes_, 4, 10, QLatin1Char('0'));
    const double amount = someAmount(1500);
    row.amt = Amount::rounded(amount);
    row.drcr = QStringLiteral("D");
    row.ptype = QStringLiteral("DB");
    row.pcode = QStringLiteral("P1");
    row.paymode = QStringLiteral("C");
    Transaction save;
    ASSERT_TRUE(addPayment(row, true));
    save.commit();
    model_[row.patno].debited += paiseOf(amount);
}

void LedgerCheckTest::moneyEntry(MoneyDocument document, const QString& opdPatno)
{
    const QString patno = opdPatno.isEmpty() ? ipdReg() : opdPatno;
    const Money& m = model_[patno];
    // An OPD bill's credit note is typed up to what the bill still charges, now and then past it.
    const auto [text, paise] =
        opdPatno.isEmpty()
            ? typedAmount(someAmount(2000))
            : typedAmount(double(1 + rng_.bounded(quint32(std::max<qint64>(1, (m.amount - m.credited) * 11 / 10)))) /
                          100);
    MoneyEntry e = moneyDocument(document, patno, text);
    // A refund pays out at most the cash collected and the overpayment; a credit note credits at
    // most what the bill still charges.
    const qint64 room = document == MoneyDocument::Refund ? refundRoom(m) : std::max<qint64>(0, m.amount - m.credited);
    const bool allowed = paise >= 0 && paise <= room;
    if (paise < 0)
        ui().expectMessage(QString());
    else if (!allowed)
        ui().expectMessage(document == MoneyDocument::Refund ? QStringLiteral("Sorry ")
                                                             : QStringLiteral("The credit note cannot be greater"));
    const MoneySaveResult r = saveMoneyEntry(e);
    ASSERT_EQ(r.saved, allowed) << e.amount.value.text().toStdString();
    if (allowed)
        (document == MoneyDocument::Refund ? model_[e.patno].refunded : model_[e.patno].credited) += paise;
}

// A credit note on an OPD bill that still charges something (cash or credit alike).
void LedgerCheckTest::opdCreditNote()
{
    QStringList charging;
    for (auto it = opdPatients_.cbegin(); it != opdPatients_.cend(); ++it)
        if (model_.value(it.key()).amount > model_.value(it.key()).credited)
            charging.append(it.key());
    if (charging.isEmpty())
        return opdBill();
    moneyEntry(MoneyDocument::CreditNote, charging.at(rng_.bounded(int(charging.size()))));
}

// Whether the registration, left charging amountAfter, would be credited more than it charges: the
// save that does it is refused naming the credit note.
bool LedgerCheckTest::overCredited(const QString& patno, qint64 amountAfter) const
{
    return amountAfter < model_.value(patno).credited;
}

// The amount of an OPD bill from its live lines: the line concessions rounded to whole units
// as the bill's save rounds them.
qint64 LedgerCheckTest::opdAmount(const QString& patno) const
{
    return opdAmountOf(opdLines_.value(patno));
}

qint64 LedgerCheckTest::opdAmountOf(const QList<OpdLine>& lines)
{
    qint64 gross = 0;
    double concession = 0;
    for (const OpdLine& l : lines)
        if (l.live && !l.reversed) {
            gross += l.gross;
            concession += double(l.gross) * l.consp / 100;
        }
    return gross - paiseOf(roundHalfEven(concession / 100, 0));
}

// The registration's OPD lines with a corrected service line's amount and concession on its live
// lines of the same service.
auto LedgerCheckTest::correctedLines(const QString& patno, const ServiceLine& line) const -> QList<OpdLine>
{
    QList<OpdLine> corrected = opdLines_.value(patno);
    for (OpdLine& l : corrected)
        if (l.live && l.icode == line.icode.trimmed()) {
            l.gross = paiseOf(line.amt);
            l.consp = line.consp;
        }
    return corrected;
}

// What a refund may still pay out of the registration: the cash collected and the overpayment.
qint64 LedgerCheckTest::refundRoom(const Money& m)
{
    return std::max<qint64>(0, std::min(m.paid - m.refunded, -m.balance()));
}

// "Refund Opd Receipt" on a live OPD receipt not refunded yet. A cash bill's own receipt takes
// its live charges with it and gives back what their reversal leaves overpaid (a visit of it
// cancelled and refunded before is not paid twice); a split receipt gives back its amount. Both
// no more than the cash collected.
void LedgerCheckTest::wholeRefund()
{
    // Half the time a receipt of a bill whose visit was cancelled and refunded, when there is one.
    QList<int> open, visited;
    for (int i = 0; i < opdReceipts_.size(); ++i)
        if (opdReceipts_[i].refund.isEmpty())
            (visitRefunds_.contains(opdReceipts_[i].patno) ? visited : open).append(i);
    if (!visited.isEmpty() && (open.isEmpty() || rng_.bounded(2) == 0))
        open = visited;
    if (open.isEmpty())
        return opdBill();
    wholeRefundOf(open.at(rng_.bounded(int(open.size()))));
}

// The whole-receipt refund of the live OPD receipt at `at`, not refunded yet.
void LedgerCheckTest::wholeRefundOf(int at)
{
    OpdReceipt& r = opdReceipts_[at];
    Money m = model_[r.patno];
    QList<OpdLine> lines = opdLines_.value(r.patno);
    if (r.billsLines) {
        for (OpdLine& l : lines)
            l.reversed = l.reversed || l.live;
        std::swap(lines, opdLines_[r.patno]);
        m.amount = opdAmount(r.patno);
        std::swap(lines, opdLines_[r.patno]);
    }
    const qint64 refund = std::min(r.amt, r.billsLines ? refundRoom(m) : std::max<qint64>(0, m.paid - m.refunded));
    const QDateTime when = nextMoment();
    QString rfdno;
    // Taking the lines off a bill that a credit note credits leaves it crediting more than it charges.
    if (refund > 0 && r.billsLines && overCredited(r.patno, m.amount)) {
        ui().expectMessage(QStringLiteral("Credit Note No."));
        EXPECT_FALSE(refundReceipt(r.rectno, when, rfdno)) << "a receipt refunded whole under a credit note of its bill";
        return;
    }
    if (refund <= 0)
        ui().expectMessage(QStringLiteral("nothing is left to refund"));
    ASSERT_EQ(refundReceipt(r.rectno, when, rfdno), refund > 0);
    if (refund <= 0)
        return;
    r.refund = rfdno.trimmed();
    r.refundDate = when;
    r.refunded = refund;
    m.refunded += refund;
    model_[r.patno] = m;
    if (r.billsLines)
        opdLines_[r.patno] = lines;
    EXPECT_EQ(paiseOf(toNumber(
                  lookupField(QStringLiteral("rectno"), r.refund, QStringLiteral("PAYMENT"), QStringLiteral("amt")))),
              refund)
        << "the whole-receipt refund";
}

// A registration voided with its receipt: its charges go, and so do the refunds of its
// cancelled visits, which were paid out of that receipt.
void LedgerCheckTest::voidRegistration(const QString& patno)
{
    Money& m = model_[patno];
    for (OpdLine& l : opdLines_[patno])
        l.live = false;
    m.amount = opdAmount(patno);
    for (const VisitRefund& v : visitRefunds_.value(patno))
        m.refunded -= v.amt;
    visitRefunds_.remove(patno);
}

// Whether a visit refund of the registration lies in a closed day: voiding it is then refused.
bool LedgerCheckTest::visitRefundClosed(const QString& patno) const
{
    for (const VisitRefund& v : visitRefunds_.value(patno))
        if (v.date <= closedUpTo_)
            return true;
    return false;
}

// "Cancel Refund OPD" on a whole-receipt refund of an open day: the refund and the receipt go,
// and a cash bill's registration with them.
void LedgerCheckTest::wholeRefundCancel()
{
    QList<int> open, visited;
    for (int i = 0; i < opdReceipts_.size(); ++i)
        if (!opdReceipts_[i].refund.isEmpty() && opdReceipts_[i].date > closedUpTo_ &&
            opdReceipts_[i].refundDate > closedUpTo_)
            (visitRefunds_.contains(opdReceipts_[i].patno) ? visited : open).append(i);
    if (!visited.isEmpty() && (open.isEmpty() || rng_.bounded(2) == 0))
        open = visited;
    if (open.isEmpty())
        return wholeRefund();
    const int at = open.at(rng_.bounded(int(open.size())));
    const OpdReceipt r = opdReceipts_[at];
    const QString refusal = cancelRefund(r.refund, QStringLiteral("Refunded by mistake"));
    if (user_) {
        EXPECT_EQ(refusal, kManagersOnly);
        return;
    }
    if (r.billsLines && visitRefundClosed(r.patno)) {
        EXPECT_TRUE(refusal.contains(QStringLiteral("Day Close"))) << refusal.toStdString();
        return;
    }
    // The registration voided under a credit note credits more than it charges.
    if (r.billsLines && overCredited(r.patno, 0)) {
        EXPECT_TRUE(refusal.contains(QStringLiteral("Credit Note No."))) << refusal.toStdString();
        return;
    }
    ASSERT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    opdReceipts_.removeAt(at);
    Money& m = model_[r.patno];
    m.refunded -= r.refunded;
    m.paid -= r.amt;
    if (r.billsLines)
        voidRegistration(r.patno);
}

// "Cancel OPD" on a live charge line of an OPD bill: the line leaves the bill (with the reversal
// of it a whole-receipt refund wrote) and the overpayment the cancellation creates is refunded,
// no more than the line's net and the cash collected. A line of a closed day, or one whose
// cancellation would leave the credit notes above what the bill charges, is refused.
void LedgerCheckTest::visitCancel()
{
    QList<std::pair<QString, int>> lines;
    for (auto it = opdLines_.cbegin(); it != opdLines_.cend(); ++it)
        for (int i = 0; i < it.value().size(); ++i)
            if (it.value()[i].live)
                lines.append({it.key(), i});
    if (lines.isEmpty())
        return opdBill();
    const auto [patno, index] = lines.at(rng_.bounded(int(lines.size())));
    visitCancelOf(patno, index);
}

// "Cancel OPD" on the live line `index` of the OPD bill of `patno`.
void LedgerCheckTest::visitCancelOf(const QString& patno, int index)
{
    OpdLine& line = opdLines_[patno][index];
    line.live = false;
    const qint64 amountAfter = opdAmount(patno);
    line.live = true;
    const bool closed = closedUpTo_.isValid() && line.date <= closedUpTo_;
    const bool credited = overCredited(patno, amountAfter);
    const VisitCancellation c = cancelOpdVisit(patno, opdPatients_.value(patno), line.icode, 1);
    if (closed || credited) {
        EXPECT_FALSE(c.cancelled) << "a visit of a closed day, or one leaving more credited than charged";
        EXPECT_FALSE(c.refusal.isEmpty());
        return;
    }
    ASSERT_TRUE(c.cancelled) << c.refusal.toStdString();
    visitCancelled(patno, line, c, amountAfter);
}

// The model after a visit's line was cancelled: the bill charges amountAfter and the overpayment
// the cancellation created is refunded, no more than the line's net and the cash collected.
void LedgerCheckTest::visitCancelled(const QString& patno, OpdLine& line, const VisitCancellation& c,
                                     qint64 amountAfter)
{
    const qint64 net = line.reversed ? 0 : paiseOf(double(line.gross) / 100 * (1 - line.consp / 100));
    line.live = false;
    Money& m = model_[patno];
    m.amount = amountAfter;
    const qint64 refund = std::min(refundRoom(m), net);
    EXPECT_EQ(c.refunded.paise(), refund) << "the visit's refund";
    m.refunded += refund;
    if (refund > 0)
        visitRefunds_[patno].append(
            {refund, toDateValue(lookupField(QStringLiteral("rectno"), c.refundNo, QStringLiteral("PAYMENT"),
                                             QStringLiteral("bdate")))});
}

// A credit note of all that an OPD cash bill still charges, then a line of its receipt corrected
// down: the bill would credit more than it charges, so the correction is refused naming a credit
// note whose cancellation lets it pass, and the lines stay as they were.
void LedgerCheckTest::creditThenCorrection()
{
    QList<int> open;
    for (int i = 0; i < opdReceipts_.size(); ++i) {
        const OpdReceipt& r = opdReceipts_[i];
        const QList<OpdLine>& lines = opdLines_.value(r.patno);
        if (r.billsLines && r.refund.isEmpty() && model_.value(r.patno).amount > model_.value(r.patno).credited &&
            std::all_of(lines.cbegin(), lines.cend(), [&](const OpdLine& l) { return l.date > closedUpTo_; }))
            open.append(i);
    }
    if (open.isEmpty())
        return opdCreditNote();
    const OpdReceipt r = opdReceipts_[open.at(rng_.bounded(int(open.size())))];
    Money& m = model_[r.patno];
    MoneyEntry note =
        moneyDocument(MoneyDocument::CreditNote, r.patno, QString::number(double(m.amount - m.credited) / 100, 'f', 2));
    ASSERT_TRUE(saveMoneyEntry(note).saved) << note.amount.value.text().toStdString();
    m.credited = m.amount;

    QList<ServiceLine> lines = loadServiceLines(r.rectno);
    ASSERT_FALSE(lines.isEmpty()) << "the receipt's live services";
    ServiceLine& line = lines[rng_.bounded(int(lines.size()))];
    if (line.qty > 1)
        line.qty = 1;
    else
        line.consp = std::min(100.0, line.consp + 50);
    line.amt = line.qty * line.rate.toDouble();
    const QList<OpdLine> corrected = correctedLines(r.patno, line);
    const qint64 amountAfter = opdAmountOf(corrected);
    if (!overCredited(r.patno, amountAfter)) {
        saveServiceLines(lines);
        opdLines_[r.patno] = corrected;
        m.amount = amountAfter;
        return;
    }
    const QString refusal = refusalOf([&] { saveServiceLines(lines); });
    // Named: a live credit note of the bill whose cancellation lets the correction pass (this one,
    // or an earlier one of more).
    const QString named = refusal.section(QStringLiteral("cancel Credit Note No. "), 1).section(u' ', 0, 0);
    ASSERT_FALSE(named.isEmpty()) << refusal.toStdString();
    Recordset held = openRecordset(
        SqlFragment(QStringLiteral("select amt from PAYMENT where rectno = ? and patno = ? and ptype = 'CR' and "
                                   "(cancel is null or cancel <> 'Y')"),
                    {named, r.patno}));
    ASSERT_FALSE(held.eof()) << refusal.toStdString();
    EXPECT_GE(paiseOf(toNumber(held.value(0))), m.credited - amountAfter) << refusal.toStdString();
}

// An admission paid past its bill by an advance, the overpayment refunded, then the advance moved
// whole to a booking: the admission would be left with less than nothing collected, so the move
// is refused naming the refund (a manager's act; a clerk's is the plain transfer's).
void LedgerCheckTest::advanceAfterRefund()
{
    if (user_)
        return transfer();
    const QString patno = ipdReg();
    Money& m = model_[patno];
    // Paid past the bill by more than was collected before.
    const qint64 over = std::max<qint64>(0, m.paid - m.refunded) + paiseOf(someAmount(1000));
    const qint64 advance = std::max<qint64>(0, m.balance()) + over;
    // Past the largest amount (the largest one was collected before) no advance pays it.
    if (advance > 999999999999)
        return transfer();
    PaymentEntry e = newPayment(patno, advance, nextMoment());
    e.ptype = QStringLiteral("AD");
    const PaymentSaveResult paid = savePayment(e);
    ASSERT_TRUE(paid.saved) << paid.refusal.toStdString();
    paymentSaved(e, advance);

    // The whole overpayment (at least what was collected before the advance) is given back.
    const qint64 room = refundRoom(m);
    ASSERT_GE(room, over);
    MoneyEntry refund = moneyDocument(MoneyDocument::Refund, patno, QString::number(double(room) / 100, 'f', 2));
    const MoneySaveResult refunded = saveMoneyEntry(refund);
    ASSERT_TRUE(refunded.saved) << refund.amount.value.text().toStdString();
    m.refunded += room;
    ASSERT_LT(m.paid - advance - m.refunded, 0);

    const TransferOutcome out =
        transferToBookingAdvance({e.rectno.trimmed(), QStringLiteral("Surgery postponed"), QStringLiteral("BOOK")});
    EXPECT_FALSE(out.done) << "an advance moved after its overpayment was refunded";
    EXPECT_TRUE(out.refusal.contains(QStringLiteral("cancel Refund No. ") + refunded.rectno.trimmed()))
        << out.refusal.toStdString();
}

// A previous adjustment of the receipt for paise under the voucher: saved, or refused because it
// would credit the bill more than it charges (the model says which). True when saved.
// A previous adjustment of the receipt onto another admission: the receipt gives back at most its
// amount less what was taken of it, and its registration's money collected (the claims on its
// receipts counting with its refunds); the admission is credited at most what its bill charges.
bool LedgerCheckTest::adjust(Receipt& r, const QString& onto, qint64 paise, const QString& voucher)
{
    PrevAdjustment a;
    a.patno = onto;
    a.pcode = QStringLiteral("P1");
    a.voucherNo = voucher;
    a.previousReceipt = r.rectno;
    a.date = nextMoment();
    a.amt = double(paise) / 100;
    a.descr = QStringLiteral("Adjusted");
    const CorrectionOutcome out = savePrevAdjustment(a, app().currentUser);
    Money& from = model_[r.patno];
    Money& m = model_[onto];
    if (paise > std::min(r.amt - r.claimed, from.paid - from.refunded)) {
        EXPECT_FALSE(out.done);
        EXPECT_TRUE(out.refusal.contains(QStringLiteral("can give back at most"))) << out.refusal.toStdString();
        return false;
    }
    if (m.credited + paise > m.amount && !out.done) {
        // Naming the credit that holds the bill, or, with none, what the bill still charges.
        EXPECT_TRUE(out.refusal.contains(QStringLiteral("credited more than its bill charges")) ||
                    out.refusal.contains(QStringLiteral("can be credited")))
            << out.refusal.toStdString();
        return false;
    }
    EXPECT_TRUE(out.done) << out.refusal.toStdString();
    if (!out.done)
        return false;
    r.adjusted = true;
    r.claimed += paise;
    m.credited += paise;
    // The claim lowers what the receipt's registration collected: its one balance counts it with
    // the refunds.
    from.refunded += paise;
    return true;
}

// An advance adjusted whole onto another admission by a previous adjustment: it gives back nothing
// more, so its cancellation, deletion, move to a booking and a re-save with another amount are
// refused naming the adjustment, and the registration's money stays.
void LedgerCheckTest::adjustedAdvance()
{
    if (user_)
        return previousAdjustment();
    const QString patno = ipdReg();
    const qint64 paise = paiseOf(1 + someAmount(499));
    PaymentEntry e = newPayment(patno, paise, nextMoment());
    e.ptype = QStringLiteral("AD");
    const PaymentSaveResult paid = savePayment(e);
    ASSERT_TRUE(paid.saved) << paid.refusal.toStdString();
    paymentSaved(e, paise);
    Receipt& r = receipts_.last();
    QString previous;
    if (!adjust(r, otherIpdReg(patno), paise, nextCounter(QStringLiteral("BKR"), previous)))
        return;
    const QString named = QStringLiteral("cancel that adjustment first");
    ui().expectMessage(named);
    EXPECT_FALSE(cancelReceipt(r.rectno, QStringLiteral("Wrong patient")));
    EXPECT_TRUE(deleteReceipt(r.rectno).contains(named));
    const TransferOutcome out =
        transferToBookingAdvance({r.rectno, QStringLiteral("Surgery postponed"), QStringLiteral("BOOK")});
    EXPECT_FALSE(out.done);
    EXPECT_TRUE(out.refusal.contains(named)) << out.refusal.toStdString();
    const std::optional<StoredPayment> stored = loadStoredPayment(r.rectno);
    ASSERT_TRUE(stored);
    PaymentEntry again = storedEntry(*stored);
    again.amount = readPaidAmount(QString::number(double(paise + 100) / 100, 'f', 2));
    ui().noteUnexpectedMessages(true);
    const PaymentSaveResult resaved = savePayment(again);
    ui().noteUnexpectedMessages(false);
    EXPECT_FALSE(resaved.saved);
}

// A receipt adjusted in part onto another admission, then for a paisa more than it has left
// (refused: its money is spent once), then for the rest (saved).
void LedgerCheckTest::partAdjusted()
{
    const int i = openReceipt(true);
    if (i < 0 || receipts_[i].amt < 2)
        return payment(false);
    Receipt& r = receipts_[i];
    const qint64 part = std::max<qint64>(1, r.amt / 3);
    const QString onto = otherIpdReg(r.patno);
    QString previous;
    if (!adjust(r, onto, part, nextCounter(QStringLiteral("BKR"), previous)))
        return;
    PrevAdjustment over;
    over.patno = onto;
    over.pcode = QStringLiteral("P1");
    over.voucherNo = nextCounter(QStringLiteral("BKR"), previous);
    over.previousReceipt = r.rectno;
    over.date = nextMoment();
    over.amt = double(r.amt - part + 1) / 100;
    const CorrectionOutcome refused = savePrevAdjustment(over, app().currentUser);
    EXPECT_FALSE(refused.done);
    EXPECT_TRUE(refused.refusal.contains(QStringLiteral("can give back at most"))) << refused.refusal.toStdString();
    adjust(r, onto, r.amt - r.claimed, over.voucherNo);
}

// A visit of an open day cancelled while a second workstation closes that day: the cancellation
// is committed before the close (which then sees it) or refused, never after the close.
void LedgerCheckTest::visitCancelRace()
{
    QList<std::pair<QString, int>> lines;
    for (auto it = opdLines_.cbegin(); it != opdLines_.cend(); ++it)
        for (int i = 0; i < it.value().size(); ++i)
            if (it.value()[i].live && it.value()[i].date > closedUpTo_)
                lines.append({it.key(), i});
    if (lines.isEmpty())
        return visitCancel();
    const auto [patno, index] = lines.at(rng_.bounded(int(lines.size())));
    OpdLine& line = opdLines_[patno][index];
    line.live = false;
    const qint64 amountAfter = opdAmount(patno);
    line.live = true;
    if (overCredited(patno, amountAfter))
        return visitCancel();
    const QString start = home() + QStringLiteral("/race%1").arg(++races_);
    Child closer(QStringLiteral("ledgerRaceClose"),
                 {clock_.date().toString(Qt::ISODate), start, patno, QString::number(rng_.bounded(3) * 2500)});
    QThread::msleep(300);
    QFile(start).open(QIODevice::WriteOnly);
    const VisitCancellation c = cancelOpdVisit(patno, opdPatients_.value(patno), line.icode, 1);
    const ChildResult closed = closer.wait(30000);
    ASSERT_EQ(closed.exitCode, 0) << closed.output.toStdString();
    const qsizetype at = closed.output.indexOf("seen:");
    ASSERT_GE(at, 0) << closed.output.toStdString();
    const int seen = closed.output.mid(at + 5).trimmed().toInt();
    const int committed = int(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                                        SqlFragment(QStringLiteral("status = 'C' and patno = ?"), {patno})));
    EXPECT_EQ(committed, seen) << "a cancellation committed after the close of its day";
    if (c.cancelled)
        visitCancelled(patno, line, c, amountAfter);
    else
        EXPECT_FALSE(c.refusal.isEmpty());
    closedUpTo_ = QDateTime(clock_.date(), QTime(23, 59, 59));
    clock_ = QDateTime(clock_.date().addDays(1), QTime(9, 0));
    closedRows_ = closedDayRows();
}

// The receipt's services corrected: one live line of a cash bill's own receipt given another
// quantity and concession; the bill's amount follows, the receipt stays as it was. A receipt
// given back whole is refused and keeps its lines.
void LedgerCheckTest::serviceLineFix()
{
    QList<int> open;
    for (int i = 0; i < opdReceipts_.size(); ++i)
        if (opdReceipts_[i].billsLines)
            open.append(i);
    if (open.isEmpty())
        return opdBill();
    const OpdReceipt& r = opdReceipts_[open.at(rng_.bounded(int(open.size())))];
    QList<ServiceLine> lines = loadServiceLines(r.rectno);
    int live = 0;
    for (const OpdLine& l : opdLines_.value(r.patno))
        live += l.live ? 1 : 0;
    ASSERT_EQ(lines.size(), live) << "the receipt's live services";
    if (lines.isEmpty())
        return opdBill();
    ServiceLine& line = lines[rng_.bounded(int(lines.size()))];
    const ServiceLine before = line;
    line.qty = 1 + rng_.bounded(3);
    line.consp = rng_.bounded(3) * 10;
    line.amt = line.qty * line.rate.toDouble();
    // Lines saved as they are change no money: not even a closed day refuses them.
    const bool changed = line.qty != before.qty || line.consp != before.consp;
    // A receipt given back whole keeps its lines, and so does a receipt of a closed day: the save
    // refuses and changes nothing.
    if (!r.refund.isEmpty()) {
        const QString refusal = refusalOf([&] { saveServiceLines(lines); });
        EXPECT_TRUE(refusal.contains(r.refund)) << "the refused correction names the refund: " << refusal.toStdString();
        return;
    }
    if (changed && closedUpTo_.isValid() && line.date <= closedUpTo_) {
        EXPECT_TRUE(refusalOf([&] { saveServiceLines(lines); }).contains(u"Last Day Close Date"));
        return;
    }
    const QList<OpdLine> corrected = correctedLines(r.patno, line);
    const qint64 amountAfter = opdAmountOf(corrected);
    // A line corrected down below what the credit notes credit is refused naming the credit note.
    if (overCredited(r.patno, amountAfter)) {
        const QString refusal = refusalOf([&] { saveServiceLines(lines); });
        EXPECT_TRUE(refusal.contains(QStringLiteral("Credit Note No."))) << refusal.toStdString();
        return;
    }
    saveServiceLines(lines);
    opdLines_[r.patno] = corrected;
    model_[r.patno].amount = amountAfter;
}

// The department-wise discount of an admitted patient's bill in the IPD window, then its save:
// the percentage goes onto the department's lines and the bill's amount follows.
void LedgerCheckTest::deptDiscount()
{
    const QString patno = QStringLiteral("IP2");
    IpdBill bill;
    bill.Text1 = patno;
    ASSERT_EQ(openIpdBill(bill, app().currentUser).outcome, OpenOutcome::Opened);
    QList<DeptConcession> rows = loadDeptConcessions(bill);
    ASSERT_EQ(rows.size(), 1);
    const double percent = QList<double>{0, 5, 10, 12.5}.at(rng_.bounded(4));
    setConcessionPercent(rows[0], percent);
    saveDeptConcessions(bill, rows);
    const IpdBillSave saved = billsave(bill, app().currentUser);
    releaseEditMark(patno, bill.markToken);
    ASSERT_TRUE(saved.saved) << saved.refusal.message.toStdString();
    ipdPercent_[patno] = percent;
    model_[patno].amount = ipdAmount(patno);
}

// An admitted patient's bill of one line: its gross less the department's discount and the
// bill's concession.
qint64 LedgerCheckTest::ipdAmount(const QString& patno) const
{
    const double gross = ipdGross_.value(patno);
    return paiseOf(gross) - paiseOf(roundHalfEven(gross * ipdPercent_.value(patno) / 100, 2)) - ipdConsa_.value(patno) +
           roomCharges(patno);
}

// IP1's stays: R1's two stored days, and R2 charged up to the moment the figure is taken (the
// server's, held at the step's moment), no fewer than the days a bill save stored for it.
qint64 LedgerCheckTest::roomCharges(const QString& patno) const
{
    if (patno != u"IP1")
        return 0;
    bool half = false;
    const double running =
        roomDays(patno, RoomStay{kTransferred, now_, {}, {}, {}, 0}, half, false, readCheckoutRules(), StayContext());
    return 200000 + paiseOf(1500 * std::max(running, storedR2Days_));
}

// The concession details of an admitted patient's bill (a described line and an undescribed
// one), their total taken as the bill's concession in the IPD window, then its save.
void LedgerCheckTest::concessionDetails()
{
    const QString patno = QStringList{"IP1", "IP2"}.at(rng_.bounded(2));
    const QList<ConcessionLine> lines = {
        {QStringLiteral("Staff"), QString::number(someAmount(400), 'f', 2), app().currentUser, {}},
        {QString(), rng_.bounded(2) ? QString::number(someAmount(100), 'f', 2) : QString(), app().currentUser, {}}};
    // A line typed with a sign, three decimals or past the largest amount is refused and the stored
    // lines stay as they were.
    if (rng_.bounded(3) == 0) {
        const QList<ConcessionLine> before = loadConcessionLines(patno);
        QList<ConcessionLine> typed = lines;
        typed[1].amt = QStringList{"-50", "12.345", "10000000000.00"}.at(rng_.bounded(3));
        EXPECT_FALSE(refusalOf([&] { saveConcessionLines(patno, typed); }).isEmpty()) << typed[1].amt.toStdString();
        EXPECT_EQ(concessionTotal(loadConcessionLines(patno)), concessionTotal(before));
        EXPECT_EQ(loadConcessionLines(patno).size(), before.size());
    }
    saveConcessionLines(patno, lines);
    IpdBill bill;
    bill.Text1 = patno;
    ASSERT_EQ(openIpdBill(bill, app().currentUser).outcome, OpenOutcome::Opened);
    bill.tconsa = concessionTotal(lines);
    bill.concessionShown = ConcessionShown::WorkedOut;
    concessionAmountLeft(bill);
    const IpdBillSave saved = billsave(bill, app().currentUser);
    releaseEditMark(patno, bill.markToken);
    ASSERT_TRUE(saved.saved) << saved.refusal.message.toStdString();
    EXPECT_EQ(concessionTotal(loadConcessionLines(patno)), concessionTotal(lines))
        << "the stored lines give the concession the bill took";
    ipdConsa_[patno] = concessionTotal(lines).paise();
    if (patno == u"IP1")
        storedR2Days_ = toNumber(lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLTR"),
                                             QStringLiteral("qty"), QStringLiteral("icode"), QStringLiteral("R2")));
    model_[patno].amount = ipdAmount(patno);
}

// A store bill posted (again: posting replaces the bill's lines): issues, receipts, sales and
// lines of no direction, some cancelled in either case.
void LedgerCheckTest::stockPosting()
{
    const QString billno = QStringLiteral("ST%1").arg(1 + rng_.bounded(4));
    QList<itemtr> lines;
    for (int i = 0, n = 1 + int(rng_.bounded(3)); i < n; ++i) {
        itemtr l;
        l.billno = billno;
        l.Icode = kItems.at(rng_.bounded(int(kItems.size())));
        l.RI = QStringList{"I", "R", "S", "X", " r"}.at(rng_.bounded(5));
        l.qty = 1 + rng_.bounded(9);
        l.tc = QStringLiteral("SA");
        l.idate = nextMoment();
        l.cancitem = QStringList{"", "", "Y", "y"}.at(rng_.bounded(4));
        lines.append(l);
    }
    QString tc;
    // The bill's stored lines are replaced: a bill with a line in a closed day stays as it is.
    Recordset stored = openRecordset(SqlFragment(
        QStringLiteral("select min(bdate) from BILLTR where billno = ? and tc = 'SA'"), {billno}));
    if (const QDateTime earliest = toDateValue(stored.value(0), QDateTime());
        closedUpTo_.isValid() && earliest.isValid() && earliest <= closedUpTo_) {
        EXPECT_THROW(saveItemTransactions(lines, {}, tc, 0, QStringLiteral("Y")), SaveRefused);
        return;
    }
    ASSERT_TRUE(saveItemTransactions(lines, {}, tc, 0, QStringLiteral("Y")));
}

// A discharged bill renumbered, or its number cancelled with the discharge kept: the money
// stays with the registration. A number of a closed day is not tried (the guard refuses it).
void LedgerCheckTest::billNumber()
{
    const QString patno = panelRegs_.at(rng_.bounded(int(panelRegs_.size())));
    const QString old =
        lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"), QStringLiteral("billno")).trimmed();
    if (old.isEmpty() || (closedUpTo_.isValid() && billNumberDate(old) <= closedUpTo_))
        return tpaEntry();
    BillNumberChange c;
    c.oldBillno = old;
    c.cancel = rng_.bounded(4) == 0;
    if (c.cancel)
        c.reason = QStringLiteral("Wrong number");
    else
        c.newBillno = QStringLiteral("B%1N%2").arg(patno).arg(++renumbered_);
    const CorrectionOutcome out = changeBillNumber(c, app().currentUser);
    ASSERT_TRUE(out.done) << out.refusal.toStdString();
}

// A TPA pre-authorisation saved for the panel patient: no money moves.
void LedgerCheckTest::tpaEntry()
{
    TpaEntry e;
    e.header = {{QStringLiteral("bdate"), nextMoment()},
                {QStringLiteral("name"), QStringLiteral("Asha Rao")},
                {QStringLiteral("panel"), kPanel},
                {QStringLiteral("pcode"), QStringLiteral("P1")}};
    e.patientCode = QStringLiteral("P1");
    e.patient = tpaPatient(QStringLiteral("P1"));
    e.lines = {TpaLine{QStringLiteral("E"), QStringLiteral("SRV"), QString(), QString(),
                       readTpaExpense(QStringLiteral("25000"), QStringLiteral("SRV"))}};
    ASSERT_FALSE(saveTpaEntry(e, true, false).isEmpty());
}

// A second workstation closes the day (args 0, yyyy-MM-dd) a moment (args 3 microseconds) after
// the parent's start file (args 1) appears, then prints how many lines of registration args 2
// were cancelled when its close had committed.
VITALORA_CHILD(ledgerRaceClose)
{
    openParentTestDatabase();
    installDialogs(std::make_unique<ScriptedDialogs>());
    app().currentUser = QStringLiteral("ACCOUNTS");
    setLoggedInRole(QStringLiteral("MANAGER"));
    app().tuningCache.add(syprop{QStringLiteral("sydayclose"), {}, QStringLiteral("Y")}, QStringLiteral("sydayclose"));
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(args.value(1)) && waited.elapsed() < 20000)
        QThread::usleep(200);
    QThread::usleep(args.value(3).toULong());
    if (!closeDay(QDate::fromString(args.value(0), Qt::ISODate)))
        return 4;
    QTextStream(stdout) << "seen:"
                        << countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                                     SqlFragment(QStringLiteral("status = 'C' and patno = ?"), {args.value(2)}))
                        << '\n';
    return 0;
}

// The close is recorded by a second workstation.
void LedgerCheckTest::dayClose()
{
    Child workstation(QStringLiteral("ledgerDayClose"), {clock_.date().toString(Qt::ISODate)});
    const ChildResult closed = workstation.wait(30000);
    ASSERT_EQ(closed.exitCode, 0) << closed.output.toStdString();
    closedUpTo_ = QDateTime(clock_.date(), QTime(23, 59, 59));
    clock_ = QDateTime(clock_.date().addDays(1), QTime(9, 0));
    closedRows_ = closedDayRows();
}

void LedgerCheckTest::run(Step step)
{
    switch (step) {
    case OpdBill:
        return opdBill();
    case SplitReceipt:
        return splitReceipt();
    case Payment:
        return payment(false);
    case ResaveStored:
        return resaveStored();
    case CancelReceipt:
        return cancel();
    case DeleteReceipt:
        return deletion();
    case Transfer:
        return transfer();
    case PrevAdjust:
        return previousAdjustment();
    case PanelAdjust:
        return panelAdjustment();
    case DebitNote:
        return debitNote();
    case Refund:
        return moneyEntry(MoneyDocument::Refund);
    case CreditNote:
        return moneyEntry(MoneyDocument::CreditNote);
    case DayClose:
        return dayClose();
    case ClosedDayPayment:
        return closedUpTo_.isValid() ? payment(true) : payment(false);
    case WholeRefund:
        return wholeRefund();
    case WholeRefundCancel:
        return wholeRefundCancel();
    case VisitCancel:
        return visitCancel();
    case ServiceLineFix:
        return serviceLineFix();
    case DeptDiscount:
        return deptDiscount();
    case ConcessionDetails:
        return concessionDetails();
    case StockPosting:
        return stockPosting();
    case BillNumber:
        return billNumber();
    case Tpa:
        return tpaEntry();
    case RefundedResave:
        return refundedResave();
    case LastDayPayment:
        return lastDayPayment();
    case WindowPayment:
        return windowPayment();
    case OpdCreditNote:
        return opdCreditNote();
    case VisitCancelRace:
        return visitCancelRace();
    case CreditThenCorrection:
        return creditThenCorrection();
    case AdvanceAfterRefund:
        return advanceAfterRefund();
    case Registration:
        return registration();
    case RegistrationResave:
        return registrationResave();
    case PaymentMasterResave:
        return paymentMasterResave();
    case LabEntry:
        return labEntry();
    case VisitTypeDesk:
        return visitTypeDesk();
    case AdjustedAdvance:
        return adjustedAdvance();
    case PartAdjusted:
        return partAdjusted();
    default:
        return;
    }
}

// The OPD registration window: a new patient's consultation with Dr One paid in cash. The charge
// is the master's 200, another typed over it, or one typed with four decimals: a cashier may not
// change the master's rate (syopchnamt N) and nobody stores more than two decimals; a refused
// registration stores nothing.
void LedgerCheckTest::registration()
{
    OpdRegistration r;
    r.settings = loadOpdSettings();
    r.mandatory = loadMandatoryFields();
    r.tadmtime = nextMoment();
    r.pre = QStringLiteral("Mrs.");
    r.tpatname = QStringLiteral("Meena Iyer");
    r.Cbosex = QStringLiteral("F");
    r.tage = QStringLiteral("52");
    r.taddr1 = QStringLiteral("4 Hill Street");
    r.Txtrphone = QStringLiteral("98451");
    r.tconsin = QStringLiteral("C1");
    r.tdept = QStringLiteral("GEN");
    const int kind = rng_.bounded(3);
    const qint64 typed = kind == 0 ? 20000 : 1000 + rng_.bounded(50000);
    const QString charge = kind == 2
                               ? QString::number(double(typed) / 100, 'f', 2) + QString::number(1 + rng_.bounded(99))
                               : QString::number(double(typed) / 100, 'f', 2);
    r.txtConsCharge.typed(readConsultationCharge(charge));
    updtallamts(r, true);
    const qsizetype before = countRows(QStringLiteral("*"), QStringLiteral("BILLS"));
    const Refusal refusal = saveopd(r);
    QString expected;
    if (kind == 2)
        expected = QStringLiteral("The consultation charge \"%1\" has more than two decimals").arg(charge);
    else if (user_ && typed != 20000)
        expected = QStringLiteral("You may not change the rate 200.00 of the master: ask a manager");
    if (!expected.isEmpty()) {
        EXPECT_EQ(refusal.message, expected) << charge.toStdString();
        EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLS")), before) << "a refused registration";
        return;
    }
    ASSERT_FALSE(refusal.refused()) << refusal.message.toStdString();
    const QString patno = r.tpatno.trimmed();
    Money& m = model_[patno];
    opdLines_[patno].append({QStringLiteral("C1"), typed, 0, true, false, r.tadmtime});
    m.amount = opdAmount(patno);
    m.paid = m.amount;
    opdPatients_.insert(patno, r.tpcode.trimmed());
    registrations_.append(patno);
    const QString rectno = r.trectno.trimmed();
    ASSERT_FALSE(rectno.isEmpty()) << "the registration's receipt";
    EXPECT_EQ(paiseOf(toNumber(
                  lookupField(QStringLiteral("rectno"), rectno, QStringLiteral("PAYMENT"), QStringLiteral("amt")))),
              typed)
        << "the registration's receipt";
    opdReceipts_.append(
        {rectno, patno, m.paid,
         toDateValue(lookupField(QStringLiteral("rectno"), rectno, QStringLiteral("PAYMENT"), QStringLiteral("bdate"))),
         true});
}

// A new patient's first visit at the visit-type desk, paid in cash: the general OPD's charge (the
// master's 200) or the camp's (the master's 0), as the master has it, another typed over it, or
// one typed with four decimals. A cashier may not change a master's rate other than 0 (syopchnamt
// N), nobody stores more than two decimals, and a refused visit stores nothing.
void LedgerCheckTest::visitTypeDesk()
{
    // Each role goes round its three charges from where the seed starts it, so that few visits see
    // them all: a cashier types over the general master's 200, over the camp's 0, then four
    // decimals; a manager types over 200, takes the master's charge, then four decimals.
    const int turn = visitTypeTurns_[user_ ? 1 : 0]++ % 3;
    const int kind = turn == 2 ? 2 : user_ || turn == 0 ? 1 : 0;
    const bool camp = turn == 0 ? false : user_ && turn == 1 ? true : rng_.bounded(2) == 0;
    const qint64 master = camp ? 0 : 20000;
    qint64 typed = master;
    if (kind != 0) {
        typed = 1000 + rng_.bounded(50000);
        if (typed == master)
            ++typed;
    }
    // Four decimals: the paise typed and two more digits, the last never 0.
    QString text = QString::number(double(typed) / 100, 'f', 2);
    if (kind == 2)
        text += QString::number(rng_.bounded(10)) + QString::number(1 + rng_.bounded(9));
    QString previous;
    OpdVisitEntry e;
    e.opdType = camp ? QStringLiteral("F") : QStringLiteral("G");
    e.newVisit = true;
    e.patno = drawOpdNumber(previous);
    e.pcode = nextCounter(QStringLiteral("PAT"), previous).trimmed();
    e.name = QStringLiteral("Ravi Kumar");
    e.sex = QStringLiteral("M");
    e.age = QStringLiteral("37");
    e.cons = QStringLiteral("C1");
    e.visitDate = nextMoment();
    e.expiry = *cardExpiryRule(true, e.visitDate.date(), std::nullopt).expiry;
    e.chargeCode = visitChargeCode(loadOpdType(e.opdType), true, false);
    e.amount = toNumber(text);
    const qsizetype before = countRows(QStringLiteral("*"), QStringLiteral("BILLS"));
    const qsizetype payments = countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"));
    OpdVisitSaved saved;
    const QString refusal = refusalOf([&] { saved = saveOpdTypeVisit(e); });
    QString expected;
    if (kind == 2)
        expected = QStringLiteral("The visit's charge \"%1\" has more than two decimals").arg(text);
    else if (user_ && master != 0 && typed != master)
        expected = QStringLiteral("You may not change the rate 200.00 of the master: ask a manager");
    if (!expected.isEmpty()) {
        EXPECT_EQ(refusal, expected) << text.toStdString();
        EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLS")), before) << "a refused visit";
        EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT")), payments) << "a refused visit";
        return;
    }
    ASSERT_TRUE(refusal.isEmpty()) << refusal.toStdString() << " (" << text.toStdString() << ")";
    const QString patno = e.patno;
    Money& m = model_[patno];
    opdLines_[patno].append({e.chargeCode, typed, 0, true, false, saved.stamp});
    m.amount = opdAmount(patno);
    m.paid = m.amount;
    opdPatients_.insert(patno, e.pcode);
    // The desk's charge line does not carry its receipt's number: the receipt pays the visit as a
    // split receipt pays a bill.
    ASSERT_FALSE(saved.receipt.isEmpty()) << "the visit's receipt";
    EXPECT_EQ(paiseOf(toNumber(lookupField(QStringLiteral("rectno"), saved.receipt, QStringLiteral("PAYMENT"),
                                           QStringLiteral("amt")))),
              typed)
        << "the visit's receipt";
    opdReceipts_.append({saved.receipt, patno, m.paid,
                         toDateValue(lookupField(QStringLiteral("rectno"), saved.receipt, QStringLiteral("PAYMENT"),
                                                 QStringLiteral("bdate"))),
                         false});
}

// A stored registration saved again from the registration window, with another paid amount or
// another date, after its receipt was refunded whole or its visit cancelled: the save would write
// the receipt anew and charge the visit again, so it is refused (naming the refund when there is
// one) and nothing changes. When no registration is in either state, one is refunded first.
void LedgerCheckTest::registrationResave()
{
    QList<int> refunded, cancelled, plain;
    for (int i = 0; i < opdReceipts_.size(); ++i) {
        const OpdReceipt& r = opdReceipts_[i];
        if (!registrations_.contains(r.patno))
            continue;
        const QList<OpdLine>& lines = opdLines_.value(r.patno);
        const bool anyCancelled = std::any_of(lines.cbegin(), lines.cend(), [](const OpdLine& l) { return !l.live; });
        (!r.refund.isEmpty() ? refunded : anyCancelled ? cancelled : plain).append(i);
    }
    if (refunded.isEmpty() && cancelled.isEmpty()) {
        if (plain.isEmpty())
            return registration();
        const int at = plain.at(rng_.bounded(int(plain.size())));
        if (rng_.bounded(2))
            return wholeRefundOf(at);
        return visitCancelOf(opdReceipts_[at].patno, 0);
    }
    const QList<int>& from = refunded.isEmpty() || (!cancelled.isEmpty() && rng_.bounded(2)) ? cancelled : refunded;
    const OpdReceipt receipt = opdReceipts_[from.at(rng_.bounded(int(from.size())))];
    OpdRegistration r;
    r.newentry = false;
    r.settings = loadOpdSettings();
    r.settings.newOpdNumberEveryVisit = true;
    ASSERT_TRUE(loadStoredRegistration(r, receipt.patno)) << receipt.patno.toStdString();
    if (rng_.bounded(2))
        r.txtpaidamt.typed(
            readRegistrationPaid(QString::number(double(receipt.amt) / 100 * (2 + rng_.bounded(9)), 'f', 2)));
    else
        r.tadmtime = r.tadmtime.addSecs(60 * (1 + rng_.bounded(120)));
    const bool closed = closedUpTo_.isValid() && std::min(receipt.date, r.tadmtime) <= closedUpTo_;
    const QString refusal = saveopd(r).message;
    const QString expected = !receipt.refund.isEmpty()
                                 ? QStringLiteral("Receipt No. %1 has been refunded by Refund No. %2: cancel that "
                                                  "refund first")
                                       .arg(receipt.rectno, receipt.refund)
                                 : QStringLiteral("A visit of these lines was cancelled: they cannot be saved again");
    // A registration of a closed day may be refused by the close first.
    if (closed && refusal.contains(QStringLiteral("Last Day Close Date")))
        return;
    // A clerk may not save a charge off the master's rate (a manager's, or the one the window reads
    // back from a registration a refund reversed) again either.
    if (user_ && refusal == QStringLiteral("You may not change the rate 200.00 of the master: ask a manager"))
        return;
    EXPECT_EQ(refusal, expected);
}

// The payments master opened on a receipt a live whole-receipt refund names (Next clicked until
// it shows; one of an open day is refunded first when none is), edited to another amount or
// another date and saved with OK: refused naming the refund, the receipt kept as it was (a
// manager's; a clerk's is the payment window's step).
void LedgerCheckTest::paymentMasterResave()
{
    if (user_)
        return refundedResave();
    // A receipt of an open day refunded whole, the one refunded now when none is.
    QList<int> refunded, open;
    for (int i = 0; i < opdReceipts_.size(); ++i)
        if (opdReceipts_[i].date > closedUpTo_)
            (opdReceipts_[i].refund.isEmpty() ? open : refunded).append(i);
    if (refunded.isEmpty()) {
        if (open.isEmpty())
            return opdBill();
        const int at = open.at(rng_.bounded(int(open.size())));
        wholeRefundOf(at);
        if (HasFailure() || opdReceipts_[at].refund.isEmpty())
            return;
        refunded.append(at);
    }
    const OpdReceipt r = opdReceipts_[refunded.at(rng_.bounded(int(refunded.size())))];
    registerEntryForms();
    mainProcedures().call(QStringLiteral("openPaymentMaster"), {});
    dbformgrid* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<dbformgrid*>(w); f && f->isVisible() && f->tag() == u"PAYMENT")
            form = f;
    ASSERT_NE(form, nullptr) << "the payments master";
    const std::unique_ptr<dbformgrid> closing(form);
    const auto control = [&](const char* column) -> QWidget* {
        for (qsizetype i = 0; i < form->contcol.count(); ++i) {
            const txprops& f = form->contcol.item(QString::number(i));
            if (f.csource.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return qobject_cast<QWidget*>(f.cont.data());
        }
        return nullptr;
    };
    auto* receipt = qobject_cast<QLineEdit*>(control("RECTNO"));
    ASSERT_NE(receipt, nullptr);
    for (int shown = 0; receipt->text().trimmed() != r.rectno && form->Next->isEnabled() && shown < 5000; ++shown)
        QTest::mouseClick(form->Next, Qt::LeftButton);
    ASSERT_EQ(receipt->text().trimmed(), r.rectno) << "the payments master shows the receipt";
    QTest::mouseClick(form->Edit, Qt::LeftButton);
    if (rng_.bounded(2)) {
        auto* amount = qobject_cast<QLineEdit*>(control("AMT"));
        ASSERT_NE(amount, nullptr);
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, QString::number(double(r.amt) / 100 * (2 + rng_.bounded(9)), 'f', 2));
    } else {
        auto* date = qobject_cast<QDateEdit*>(control("BDATE"));
        ASSERT_NE(date, nullptr);
        date->setDate(date->date().addDays(1));
    }
    ui().expectMessage(QStringLiteral("Receipt No. %1 has been refunded by Refund No. %2: cancel that refund first")
                           .arg(r.rectno, r.refund));
    QTest::mouseClick(form->OK, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_EQ(paiseOf(toNumber(
                  lookupField(QStringLiteral("rectno"), r.rectno, QStringLiteral("PAYMENT"), QStringLiteral("amt")))),
              r.amt)
        << "the refunded receipt kept its amount";
    QTest::mouseClick(form->Cancel, Qt::LeftButton);
}

// The laboratory IPD entry: the admitted patient's haemoglobin and blood sugar (masters 120 and
// 90) booked with the lab and billed, at the masters' rates, at another rate, at a rate typed
// with three decimals, or dated in a closed day. A cashier may not change a master's rate
// (syopchnamt N), nobody stores more than two decimals, and nothing is written into a closed day;
// a refused entry books nothing and bills nothing. A saved one adds its rates to the bill.
void LedgerCheckTest::labEntry()
{
    const QString patno = QStringLiteral("IP1");
    LabIpdEntry e;
    e.regno = patno;
    const int kind = rng_.bounded(closedUpTo_.isValid() ? 4 : 3);
    e.date = kind == 3 ? closedUpTo_.addSecs(-3600) : nextMoment();
    ASSERT_TRUE(loadLabRegistration(e));
    const QList<std::pair<QString, qint64>> masters = {{QStringLiteral("HB"), 12000}, {QStringLiteral("GLU"), 9000}};
    for (int i = 0; i < masters.size(); ++i)
        ASSERT_EQ(fillLabTestRow(e, i, masters[i].first), QString());
    const int typedRow = rng_.bounded(2);
    qint64 typed = masters[typedRow].second;
    if (kind == 1)
        typed = 1000 + rng_.bounded(50000);
    if (kind != 0 && kind != 3)
        e.rows[typedRow].rate = QString::number(double(typed) / 100, 'f', 2);
    if (kind == 2)
        e.rows[typedRow].rate += QString::number(1 + rng_.bounded(9));
    const auto labLines = [] {
        return countRows(QStringLiteral("*"), QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("labno <> ''")));
    };
    const auto labTests = [&] {
        Connection lab;
        lab.open(labDatabase_, app().databaseType);
        return lab.select(SqlFragment(QStringLiteral("select count(*) from LABTEST"))).value(0).toInt();
    };
    const qsizetype linesBefore = labLines();
    const int testsBefore = labTests();
    const LabIpdSaveResult r = saveLabIpdEntry(e);
    QString expected;
    if (kind == 2)
        expected = QStringLiteral("has more than two decimals");
    else if (kind == 3)
        expected = QStringLiteral("Last Day Close Date");
    else if (user_ && typed != masters[typedRow].second)
        expected = QStringLiteral("You may not change the rate %1 of the master: ask a manager")
                       .arg(QString::number(double(masters[typedRow].second) / 100, 'f', 2));
    if (!expected.isEmpty()) {
        EXPECT_FALSE(r.saved) << e.rows[typedRow].rate.toStdString();
        EXPECT_TRUE(r.message.contains(expected)) << r.message.toStdString() << " vs " << expected.toStdString();
        EXPECT_EQ(labLines(), linesBefore) << "a refused entry bills nothing";
        EXPECT_EQ(labTests(), testsBefore) << "a refused entry books nothing";
        return;
    }
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    EXPECT_EQ(labLines(), linesBefore + 2);
    EXPECT_EQ(labTests(), testsBefore + 2);
    const qint64 added = masters[1 - typedRow].second + typed;
    ipdGross_[patno] += double(added) / 100;
    model_[patno].amount = ipdAmount(patno);
}

} // namespace vitalora::test
