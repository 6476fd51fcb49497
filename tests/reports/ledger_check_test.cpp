// The ledger check: seeded sequences of the program's own money routines (OPD cash and credit
// bills, OPD registrations at the master's rate, another and one typed with four decimals, a
// refunded or cancelled registration saved again, a refunded receipt edited in the payments master,
// an admitted patient's laboratory tests, split receipts against OPD bills, IPD payments of every
// kind, payments on the last storable day and ten days back, a stored receipt saved again with
// another amount or date, a refunded one saved again, receipt cancellation and deletion of IPD and
// OPD receipts, advance transfer, previous adjustment, panel adjustment, debit notes, refunds,
// credit notes on IPD and OPD bills, whole-receipt refunds and their cancellation, visit
// cancellation (alone and raced with a second workstation's close), receipt service-line
// corrections, department-wise discount and concession details on an admitted patient's bill, stock
// postings, day close and a payment into a closed day), in any order on any receipt, over a few
// registrations, with a small model of what each step does to the money written from the money
// rules. A third of the steps are taken as a USER: a step that is a manager's is refused and
// changes nothing. Amounts are typed as a clerk may type them (signs, letters, three decimals,
// broken and whole groupings, huge amounts) and payments dated outside the years a money row may
// carry; the refused ones change nothing. A second workstation records the day closes. One admitted
// patient, moved to a second room, is still in it: every figure charges the running stay up to the
// server's moment, which stands at the step's moment. After every step, for every registration:
// BILLS.paid is the live payment sum; the balances of the IPD window, the payment window, the
// refund window, the panel adjustment, the split receipt, the balance report, the patient-wise
// balance, the standard IPD bill (discharged) or the daily provisional bill (admitted) and the one
// balance all equal the model's; an OPD receipt prints its amount; no money row is negative; no
// receipt number is used twice; nothing dated in a closed day changed after the close; no
// registration has refunded more than it collected or been credited more than its bill charges; the
// vouchers balance; each item's stock is the sum of its stored movements.
//
// Two workstations on one registration at once (payments and cancellations in two processes)
// leave its paid figure the live payment sum.
//
// A failure names its seed and step. VITALORA_LEDGER_SEED replays one seed; VITALORA_LEDGER_SEEDS
// and VITALORA_LEDGER_STEPS make a longer run.

#include "ledger_check_fixture.h"

#include "billing/bill_checks.h"
#include "core/money_acts.h"
#include "support/child_process.h"
#include "support/hospital_rows.h"

#include "accounts/day_close.h"
#include "billing/cancellations.h"
#include "billing/payment_sums.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ipd/money/new_payment.h"
#include "opd/receipt_cancel.h"

#include <QRandomGenerator>
#include <QTextStream>

#include <cstdio>

namespace vitalora::test {

// One seeded sequence; false once a step broke the ledger (the failure names seed and step).
bool LedgerCheckTest::runSequence(quint32 seed, int steps, QMap<int, int>& kindsRun, int (&rolesRun)[2])
{
    rng_.seed(seed);
    clock_ = QDateTime(kFirstDay, QTime(9, 0));
    now_ = clock_;
    fixServerDate(now_);
    storedR2Days_ = 0;
    visitTypeTurns_[0] = visitTypeTurns_[1] = int(seed % 3);
    seedHospital();
    check();
    for (int i = 0; i < steps; ++i) {
        // Day closes and refused payments are rarer than the money steps.
        int pick = rng_.bounded(146);
        const Step step = pick < 8     ? OpdBill
                          : pick < 12  ? SplitReceipt
                          : pick < 20  ? Payment
                          : pick < 26  ? ResaveStored
                          : pick < 31  ? CancelReceipt
                          : pick < 35  ? DeleteReceipt
                          : pick < 39  ? Transfer
                          : pick < 43  ? PrevAdjust
                          : pick < 48  ? PanelAdjust
                          : pick < 52  ? DebitNote
                          : pick < 57  ? Refund
                          : pick < 62  ? CreditNote
                          : pick < 70  ? WholeRefund
                          : pick < 77  ? WholeRefundCancel
                          : pick < 84  ? VisitCancel
                          : pick < 87  ? ServiceLineFix
                          : pick < 89  ? DeptDiscount
                          : pick < 91  ? ConcessionDetails
                          : pick < 93  ? StockPosting
                          : pick < 95  ? BillNumber
                          : pick < 97  ? Tpa
                          : pick < 101 ? DayClose
                          : pick < 104 ? ClosedDayPayment
                          : pick < 107 ? RefundedResave
                          : pick < 110 ? LastDayPayment
                          : pick < 113 ? WindowPayment
                          : pick < 116 ? OpdCreditNote
                          : pick < 119 ? VisitCancelRace
                          : pick < 122 ? CreditThenCorrection
                          : pick < 125 ? AdvanceAfterRefund
                          : pick < 128 ? Registration
                          : pick < 131 ? RegistrationResave
                          : pick < 134 ? PaymentMasterResave
                          : pick < 137 ? LabEntry
                          : pick < 140 ? VisitTypeDesk
                          : pick < 143 ? AdjustedAdvance
                                       : PartAdjusted;
        const std::string where = "seed " + std::to_string(seed) + ", step " + std::to_string(i) + " (" +
                                  kStepNames[step] + "); replay with VITALORA_LEDGER_SEED=" + std::to_string(seed);
        SCOPED_TRACE(where);
        // A third of the steps are a cashier's (USER), the rest a manager's.
        // The server's clock stands at the step's moment for the step and its check.
        now_ = clock_;
        fixServerDate(now_);
        model_[QStringLiteral("IP1")].amount = ipdAmount(QStringLiteral("IP1"));
        user_ = rng_.bounded(3) == 0;
        setLoggedInRole(user_ ? QStringLiteral("USER") : QStringLiteral("MANAGER"));
        ++rolesRun[user_ ? 1 : 0];
        try {
            run(step);
        } catch (const Error& e) {
            ADD_FAILURE() << "raised " << e.number() << ": " << e.description().toStdString();
        }
        setLoggedInRole(QStringLiteral("MANAGER"));
        ui().verifyDone();
        ++kindsRun[step];
        check();
        if (HasFailure())
            return false;
    }
    return true;
}

namespace {

int envNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

TEST_F(LedgerCheckTest, EveryMoneyRoutineKeepsTheLedgerWhole)
{
    const int steps = envNumber("VITALORA_LEDGER_STEPS", 120);
    const int replay = envNumber("VITALORA_LEDGER_SEED", 0);
    QList<quint32> seeds;
    if (replay > 0)
        seeds.append(quint32(replay));
    else
        for (int i = 0, n = envNumber("VITALORA_LEDGER_SEEDS", 4); i < n; ++i)
            seeds.append(quint32(9511 + 7 * i));
    QMap<int, int> kindsRun;
    int rolesRun[2] = {0, 0};
    for (const quint32 seed : seeds) {
        // Each seed runs on a database of its own.
        if (seed != seeds.first()) {
            TearDown();
            SetUp();
            model_.clear();
            panelRegs_.clear();
            opdPatients_.clear();
            receipts_.clear();
            opdLines_.clear();
            opdReceipts_.clear();
            visitRefunds_.clear();
            registrations_.clear();
            ipdPercent_.clear();
            ipdConsa_.clear();
            closedUpTo_ = {};
            closedRows_.clear();
            debitNotes_ = creditNotes_ = 0;
            largestPaid_ = false;
        }
        if (!runSequence(seed, steps, kindsRun, rolesRun))
            return;
    }
    EXPECT_EQ(kindsRun.size(), int(StepKinds)) << "every kind of step ran";
    std::string figures;
    for (auto it = kindsRun.cbegin(); it != kindsRun.cend(); ++it)
        figures += std::string(kStepNames[it.key()]) + " " + std::to_string(it.value()) + "; ";
    RecordProperty("figures", figures);
    std::printf("[ledger] %s: %lld seeds x %d steps, %d kinds, %d as MANAGER and %d as USER: %s\n",
                engineName().toStdString().c_str(), static_cast<long long>(seeds.size()), steps, int(kindsRun.size()),
                rolesRun[0], rolesRun[1], figures.c_str());
}

// A second workstation records the close of the day (args 0, yyyy-MM-dd) as its manager.
VITALORA_CHILD(ledgerDayClose)
{
    openParentTestDatabase();
    installDialogs(std::make_unique<ScriptedDialogs>());
    app().currentUser = QStringLiteral("ACCOUNTS");
    setLoggedInRole(QStringLiteral("MANAGER"));
    app().tuningCache.add(syprop{QStringLiteral("sydayclose"), {}, QStringLiteral("Y")}, QStringLiteral("sydayclose"));
    return closeDay(QDate::fromString(args.value(0), Qt::ISODate)) ? 0 : 4;
}

// One workstation's counter on registration IP1: receipts (args 0 the receipt prefix), and every
// third one cancelled again. Prints the amount it left paid.
VITALORA_CHILD(ledgerCounter)
{
    openParentTestDatabase();
    auto owned = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& dialogs = *owned;
    installDialogs(std::move(owned));
    app().currentUser = args.value(0);
    setLoggedInRole(QStringLiteral("MANAGER")); // the cancellations' guard
    QRandomGenerator rng(args.value(1).toUInt());
    qint64 left = 0;
    for (int i = 0; i < 40; ++i) {
        PaymentEntry e;
        e.patno = QStringLiteral("IP1");
        e.rectno = args.value(0) + QString::number(i);
        const qint64 paise = 100 + rng.bounded(100000);
        e.amount = readPaidAmount(QString::number(double(paise) / 100, 'f', 2));
        e.date = e.orgdate = QDateTime(QDate(2024, 3, 5), QTime(10, 0)).addSecs(60 * i);
        if (!savePayment(e).saved)
            return 2;
        left += paise;
        if (i % 3 == 2) {
            dialogs.expectMessage(QStringLiteral("Recipt No. has been Canceled"));
            if (!cancelReceipt(e.rectno, QStringLiteral("Twice")))
                return 3;
            left -= paise;
        }
    }
    QTextStream(stdout) << "left " << left << "\n";
    return 0;
}

TEST_F(LedgerCheckTest, TwoWorkstationsPayingAndCancellingOnOneRegistrationLeaveItsPaidFigureWhole)
{
    registrationRow(QStringLiteral("IP1"), QStringLiteral("I"), QDateTime(QDate(2024, 3, 1), QTime(9, 0))).write();
    executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('LNO', 'L00000001')")));
    Child first(QStringLiteral("ledgerCounter"), {QStringLiteral("A"), QStringLiteral("5")});
    Child second(QStringLiteral("ledgerCounter"), {QStringLiteral("B"), QStringLiteral("8")});
    qint64 left = 0;
    for (Child* child : {&first, &second}) {
        const ChildResult r = child->wait(120000);
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
        const QString output = QString::fromUtf8(r.output);
        const qsizetype at = output.indexOf(QStringLiteral("left "));
        ASSERT_GE(at, 0) << r.output.toStdString();
        left += output.mid(at + 5).section(u'\n', 0, 0).trimmed().toLongLong();
    }
    EXPECT_EQ(paiseOf(sumPaymentsBefore(QStringLiteral("IP1"), QStringLiteral("PAYMENT"), openUpperBound())), left);
    EXPECT_EQ(paiseOf(toNumber(billField(QStringLiteral("IP1"), "paid"))), left)
        << "each save counted the other workstation's payments";
}

} // namespace
} // namespace vitalora::test
