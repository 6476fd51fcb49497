// The ledger check's check, held after every step: for every registration the live payment sum,
// BILLS.paid and every window's, report's and bill's balance against the model's; then the printed
// receipt, no negative money row, no receipt number twice, the closed days untouched, the stock
// and the vouchers.

#include "ledger_check_fixture.h"

#include "standard_report_runs.h"

#include "accounts/stock_posting.h"
#include "billing/bill_edit_mark.h"
#include "billing/payment_sums.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ipd/money/new_payment.h"
#include "ipd/print/ipd_standard_bill.h"
#include "opd/opd_receipt_layout.h"
#include "panels/panel_adjustment.h"
#include "reports/balance_report.h"
#include "reports/deposit_reports.h"

#include <QHash>

#include <algorithm>

namespace vitalora::test {

// Every PAYMENT row dated on or before the last close, as it stood.
QStringList LedgerCheckTest::closedDayRows() const
{
    QStringList rows;
    if (!closedUpTo_.isValid())
        return rows;
    for (Recordset rs =
             openRecordset(SqlFragment(QStringLiteral("select rectno, patno, ptype, amt, cancel from PAYMENT "
                                                      "where bdate <= ? order by rectno, patno"),
                                       {closedUpTo_}));
         !rs.eof(); rs.moveNext())
        rows.append(QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(nullToText(rs.value(0)).trimmed(), nullToText(rs.value(1)).trimmed(),
                             nullToText(rs.value(2)).trimmed())
                        .arg(paiseOf(toNumber(rs.value(3))))
                        .arg(nullToText(rs.value(4)).trimmed()));
    return rows;
}

void LedgerCheckTest::check()
{
    const QDateTime open = openUpperBound();
    BalanceSelection everything;
    everything.from = QDate(2024, 1, 1);
    everything.to = QDate(2024, 12, 31);
    everything.asOn = QDate(2099, 12, 31); // the last storable day: every payment stored
    QHash<QString, qint64> reported;
    for (const BalanceRow& r : balanceRows(everything))
        reported.insert(r.patno.trimmed().toUpper(), paiseOf(r.balance));
    // The patient-wise balance of every patient the model knows, valued now.
    QHash<QString, qint64> patientWise;
    {
        QStringList patients;
        for (Recordset rs =
                 openRecordset(SqlFragment(QStringLiteral("select distinct pcode from BILLS where pcode is not null")));
             !rs.eof(); rs.moveNext())
            patients.append(nullToText(rs.value(0)).trimmed());
        ReportRequest r = periodRequest("printPatWiseReport", {}, QDate(2024, 1, 1), serverDate().date());
        r.collections.insert(QStringLiteral("colldpt"), patients);
        for (const QString& row : reportRowTexts(patientWiseBalanceReport(), r, {"patno", "balance"}))
            patientWise.insert(row.section(u'|', 0, 0).toUpper(), paiseOf(toNumber(row.section(u'|', 1, 1))));
    }
    QHash<QString, qint64> panelBalance;
    for (const PanelBillRow& r : panelBills(kPanel, QDate(2024, 3, 1), QDate(2024, 3, 1)))
        panelBalance.insert(r.patno.trimmed().toUpper(), r.balance.paise());

    for (auto it = model_.cbegin(); it != model_.cend(); ++it) {
        const QString& patno = it.key();
        const Money& m = it.value();
        SCOPED_TRACE(patno.toStdString());
        const qint64 live = paiseOf(sumPaymentsBefore(patno, QStringLiteral("PAYMENT"), open));
        EXPECT_EQ(live, m.paid) << "live payments";
        EXPECT_EQ(paiseOf(toNumber(billField(patno, "paid"))), m.paid) << "BILLS.paid is the live payment sum";
        QDateTime now = serverDate();
        QString kind = QStringLiteral("PROV");
        EXPECT_EQ(paiseOf(patientBalance(patno, now, kind, kComputeBillAmount, open)), m.balance())
            << "the one balance";
        EXPECT_EQ(summariseRegistration(patno, serverDate()).balance.paise(), m.balance()) << "the payment window";
        EXPECT_EQ(paiseOf(moneyStatement(patno).balance), m.balance()) << "the refund window";
        EXPECT_EQ(reported.value(patno.toUpper()),
                  patno.startsWith(u"IP") && !panelRegs_.contains(patno) ? 0 : m.balance())
            << "the balance report (discharged and OPD bills)";
        if (patno.startsWith(u"IP")) {
            IpdBill window;
            window.Text1 = patno;
            EXPECT_EQ(openIpdBill(window, app().currentUser).outcome, OpenOutcome::Opened);
            releaseEditMark(patno, window.markToken);
            EXPECT_EQ(paiseOf(toNumber(window.tbal)), m.balance()) << "the IPD window";
            // The standard IPD bill of a discharged patient, the daily provisional bill as of now
            // of one still admitted (the non-daily bill of an admission prints the stored days).
            {
                const bool daily = !panelRegs_.contains(patno);
                StandardBillArgs args;
                args.patno = patno;
                args.dailybill = daily;
                args.dailybilldate = serverDate();
                const StandardBill bill = buildStandardIpdBill(args);
                EXPECT_EQ(bill.refusal, BillRefusal::None) << bill.refusalText.toStdString();
                EXPECT_EQ(paiseOf(bill.balance), m.balance())
                    << (daily ? "the daily provisional bill" : "the standard IPD bill");
            }
        }
        if (patientWise.contains(patno.toUpper())) {
            EXPECT_EQ(patientWise.value(patno.toUpper()), m.balance()) << "the patient-wise balance";
        }
        if (panelRegs_.contains(patno)) {
            EXPECT_EQ(panelBalance.value(patno.toUpper()), m.balance()) << "the panel adjustment";
        }
    }
    // The printed total of an OPD receipt (every fourth check, one in turn: the drawn receipt
    // is the dearest figure to lay out).
    if (!opdReceipts_.isEmpty() && checks_++ % 4 == 0) {
        const OpdReceipt& r = opdReceipts_.at(checks_ / 4 % opdReceipts_.size());
        EXPECT_EQ(paiseOf(buildOpdReceiptLayout(r.rectno).receiptAmount), r.amt)
            << "the printed receipt " << r.rectno.toStdString();
    }
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"), SqlFragment(QStringLiteral("amt < 0"))), 0)
        << "no money row is negative";
    Recordset twice =
        openRecordset(SqlFragment(QStringLiteral("select rectno from PAYMENT group by rectno having count(*) > 1")));
    EXPECT_TRUE(twice.eof()) << "receipt number used twice: "
                             << nullToText(twice.eof() ? QVariant() : twice.value(0)).toStdString();
    EXPECT_EQ(closedDayRows(), closedRows_) << "nothing dated in a closed day changed after the close";
    for (const QString& item : kItems) {
        double moved = 0;
        for (Recordset rs = openRecordset(
                 SqlFragment(QStringLiteral("select qty, ri, cancel from BILLTR where icode = ?"), {item}));
             !rs.eof(); rs.moveNext())
            if (!isYes(nullToText(rs.value(2))))
                moved += stockDirection(rs.value(1)) * toNumber(rs.value(0));
        EXPECT_EQ(
            toNumber(lookupField(QStringLiteral("code"), item, QStringLiteral("ITEM"), QStringLiteral("balance"))),
            moved)
            << "the stock of " << item.toStdString() << " is the sum of its movements";
    }
    checkBounds(open);
    EXPECT_EQ(
        paiseOf(sumField(QStringLiteral("amt"), QStringLiteral("accounts"), SqlFragment(QStringLiteral("drcr = 'D'")))),
        paiseOf(sumField(QStringLiteral("amt"), QStringLiteral("accounts"), SqlFragment(QStringLiteral("drcr = 'C'")))))
        << "voucher debits equal credits";
}

// The bounds of every stored registration, read from its rows: money collected (live payments less
// live refunds) not below 0, so that no refund pays out more than was collected, and the credits
// at most what the bill charges (the model's figure, and an OPD bill's stored amount; a
// registration the model does not know, its stored amount).
void LedgerCheckTest::checkBounds(const QDateTime& open)
{
    const QHash<QString, PaymentGroupSums> sums =
        sumPaymentGroupsOfEach(SqlFragment(QStringLiteral("patno is not null")), open);
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select patno, amt from BILLS"))); !rs.eof();
         rs.moveNext()) {
        const QString patno = nullToText(rs.value(0)).trimmed();
        const PaymentGroupSums s = sums.value(patno.toUpper());
        // An OPD bill's stored amount follows its lines: the lower of it and the model's is what it charges.
        const qint64 stored = paiseOf(toNumber(rs.value(1)));
        const qint64 charge = !model_.contains(patno)        ? stored
                              : opdPatients_.contains(patno) ? std::min(stored, model_.value(patno).amount)
                                                             : model_.value(patno).amount;
        EXPECT_GE(paiseOf(s.paid) - paiseOf(s.refund), 0)
            << patno.toStdString() << ": refunded more than was collected";
        EXPECT_LE(paiseOf(s.credit), charge) << patno.toStdString() << ": credited more than the bill charges";
    }
}

} // namespace vitalora::test
