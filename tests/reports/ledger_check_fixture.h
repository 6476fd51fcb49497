#pragma once
// The ledger check's fixture: the small model of what each money step does to a registration,
// the steps (ledger_check_steps.cpp), the check held after every step (ledger_check_invariants.cpp)
// and the seeded sequence that runs them (ledger_check_test.cpp, with the tests).

#include "support/test_database.h"

#include "ipd/money/new_payment.h"
#include "opd/receipt_corrections.h"
#include "opd/refund_entry.h"
#include "opd/visit_cancel.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <utility>

namespace vitalora::test {

class LedgerCheckTest : public DbTest {
protected:
    // What the model says a registration holds, in paise.
    struct Money {
        qint64 amount = 0, paid = 0, credited = 0, refunded = 0, debited = 0;
        qint64 balance() const { return amount - (paid + credited - refunded) + debited; }
    };

    // A live receipt of the payment group as the model knows it.
    struct Receipt {
        QString rectno, patno;
        qint64 amt = 0;
        QDateTime date;
        bool adjusted = false; // a previous adjustment names it
        qint64 claimed = 0;    // what previous adjustments took of it
    };

    // One charge line of an OPD bill as the model knows it.
    struct OpdLine {
        QString icode;
        qint64 gross = 0; // rate x qty, in paise
        double consp = 0;
        bool live = true;      // not cancelled
        bool reversed = false; // given back by its receipt's whole refund
        QDateTime date = {};   // the bill's date, the line's own
    };

    // A live OPD receipt: a cash bill's own (its lines carry it) or a split receipt's.
    struct OpdReceipt {
        QString rectno, patno;
        qint64 amt = 0;
        QDateTime date;
        bool billsLines = false;
        QString refund = {}; // the live whole-receipt refund of it
        QDateTime refundDate = {};
        qint64 refunded = 0; // what that refund paid out
    };

    // A refund a visit cancellation paid out, which names no receipt.
    struct VisitRefund {
        qint64 amt = 0;
        QDateTime date;
    };

    // The kinds of step a sequence takes, named in a failure's trace by kStepNames.
    enum Step {
        OpdBill,
        SplitReceipt,
        Payment,
        ResaveStored,
        CancelReceipt,
        DeleteReceipt,
        Transfer,
        PrevAdjust,
        PanelAdjust,
        DebitNote,
        Refund,
        CreditNote,
        DayClose,
        ClosedDayPayment,
        WholeRefund,
        WholeRefundCancel,
        VisitCancel,
        ServiceLineFix,
        DeptDiscount,
        ConcessionDetails,
        StockPosting,
        BillNumber,
        Tpa,
        RefundedResave,
        LastDayPayment,
        WindowPayment,
        OpdCreditNote,
        VisitCancelRace,
        CreditThenCorrection,
        AdvanceAfterRefund,
        Registration,
        RegistrationResave,
        PaymentMasterResave,
        LabEntry,
        VisitTypeDesk,
        AdjustedAdvance,
        PartAdjusted,
        StepKinds
    };

    static const char* const kStepNames[StepKinds];
    static const QDate kFirstDay;
    static const QDateTime kTransferred;
    static const QString kManagersOnly;
    static const QString kPanel;
    static const QStringList kItems;

    static qint64 paiseOf(double amount);

    void SetUp() override;
    void TearDown() override;
    void seedHospital();

    // ---- the steps ----

    QDateTime nextMoment();
    QString ipdReg();
    // An admission other than the one given: a previous adjustment takes another registration's
    // receipt.
    QString otherIpdReg(const QString& than);
    // Whether a refusal of the bounds names what holds the money: a refund, or an adjustment of
    // one of the registration's receipts onto another (which counts with its refunds).
    static bool namesWhatHoldsTheMoney(const QString& refusal);
    double someAmount(int upTo);
    std::pair<QString, qint64> typedAmount(double amount);
    QDateTime outOfBoundDate();
    int openReceipt(bool unadjusted = false);
    void opdBill();
    void splitReceipt();
    void payment(bool intoClosedDay);
    PaymentEntry newPayment(const QString& patno, qint64 paise, const QDateTime& date);
    void paymentSaved(const PaymentEntry& e, qint64 paise);
    MoneyEntry moneyDocument(MoneyDocument document, const QString& patno, const QString& amount);
    void lastDayPayment();
    void windowPayment();
    static PaymentEntry storedEntry(const StoredPayment& stored);
    void resaveStored();
    void refundedResave();
    int openOpdReceipt();
    void dropOpdReceipt(bool deleting);
    void cancel();
    void deletion();
    void transfer();
    void previousAdjustment();
    void panelAdjustment();
    void debitNote();
    void moneyEntry(MoneyDocument document, const QString& opdPatno = {});
    void opdCreditNote();
    bool overCredited(const QString& patno, qint64 amountAfter) const;
    void creditThenCorrection();
    void advanceAfterRefund();
    bool adjust(Receipt& r, const QString& onto, qint64 paise, const QString& voucher);
    void adjustedAdvance();
    void partAdjusted();
    void registration();
    void registrationResave();
    void paymentMasterResave();
    void labEntry();
    void visitTypeDesk();
    qint64 opdAmount(const QString& patno) const;
    static qint64 opdAmountOf(const QList<OpdLine>& lines);
    QList<OpdLine> correctedLines(const QString& patno, const ServiceLine& line) const;
    static qint64 refundRoom(const Money& m);
    void wholeRefund();
    void wholeRefundOf(int at);
    void voidRegistration(const QString& patno);
    bool visitRefundClosed(const QString& patno) const;
    void wholeRefundCancel();
    void visitCancel();
    void visitCancelOf(const QString& patno, int index);
    void visitCancelled(const QString& patno, OpdLine& line, const VisitCancellation& c, qint64 amountAfter);
    void visitCancelRace();
    void serviceLineFix();
    void deptDiscount();
    qint64 ipdAmount(const QString& patno) const;
    qint64 roomCharges(const QString& patno) const;
    void concessionDetails();
    void stockPosting();
    void billNumber();
    void tpaEntry();
    void dayClose();
    void run(Step step);

    // ---- the check ----

    QStringList closedDayRows() const;
    void check();
    void checkBounds(const QDateTime& open);

    // ---- the sequence ----

    bool runSequence(quint32 seed, int steps, QMap<int, int>& kindsRun, int (&rolesRun)[2]);

    QRandomGenerator rng_;
    QDateTime clock_;
    QDateTime closedUpTo_;
    QStringList closedRows_;
    QMap<QString, Money> model_;
    QStringList panelRegs_;
    QMap<QString, QString> opdPatients_; // OPD bill registration -> its patient code
    QList<Receipt> receipts_;
    QMap<QString, QList<OpdLine>> opdLines_;
    QList<OpdReceipt> opdReceipts_;
    QMap<QString, QList<VisitRefund>> visitRefunds_;
    bool user_ = false; // the step is taken as a USER
    QMap<QString, double> ipdGross_, ipdPercent_;
    QMap<QString, qint64> ipdConsa_;
    QDateTime now_;                  // the server's moment during a step and its check
    double storedR2Days_ = 0;        // the days a bill save stored for IP1's open stay
    int visitTypeTurns_[2] = {0, 0}; // the visit-type desk's next charge, a manager's and a cashier's
    qsizetype checks_ = 0;
    int debitNotes_ = 0;
    int renumbered_ = 0;
    int creditNotes_ = 0;
    bool largestPaid_ = false; // the largest amount was paid on the last storable day
    int races_ = 0;
    QStringList registrations_; // OPD registrations saved by the registration window
    QString labDatabase_;       // the pathology lab's database of the run
};

} // namespace vitalora::test
