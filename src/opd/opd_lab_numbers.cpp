#include "opd/opd_lab_numbers.h"

#include "data/db_error.h"
#include "data/number_series.h"
#include "data/text_utils.h"
#include "data/transaction.h"

namespace vitalora {

namespace {

// Draws whose COMMIT's answer was lost are made again this many times at most.
constexpr int kDrawAttempts = 3;

// The bill's number fields as they stood before a draw, put back when it hands out nothing.
struct NumberFields {
    explicit NumberFields(const OpdBill& b)
        : tpcode(b.tpcode), patCounterPrev(b.patCounterPrev), reservedPatientCode(b.reservedPatientCode),
          billPatno(b.billPatno), genCounterPrev(b.genCounterPrev), reservedRegistration(b.reservedRegistration),
          trcptno(b.trcptno), rcpCounterPrev(b.rcpCounterPrev), reservedReceiptNo(b.reservedReceiptNo)
    {
    }
    void putBack(OpdBill& b) const
    {
        b.tpcode = tpcode;
        b.patCounterPrev = patCounterPrev;
        b.reservedPatientCode = reservedPatientCode;
        b.billPatno = billPatno;
        b.genCounterPrev = genCounterPrev;
        b.reservedRegistration = reservedRegistration;
        b.trcptno = trcptno;
        b.rcpCounterPrev = rcpCounterPrev;
        b.reservedReceiptNo = reservedReceiptNo;
    }
    QString tpcode, patCounterPrev, reservedPatientCode, billPatno, genCounterPrev, reservedRegistration, trcptno,
        rcpCounterPrev, reservedReceiptNo;
};

}  // namespace

Refusal drawLabOrderNumbers(OpdBill& b, const BillDraws& draws, BillDraws& drawn)
{
    const NumberFields before(b);
    for (int attempt = 1;; ++attempt) {
        drawn = {};
        bool handedOut = false;
        try {
            Transaction handOut;
            handOut.handOutNumbersOnly();
            const Refusal refusal = drawBillNumbers(b, draws, drawn);
            if (refusal.refused()) {
                drawn = {};
                before.putBack(b);
                return refusal;   // the hand-out rolls back: nothing was handed out
            }
            try {
                handOut.commit();
                handedOut = true;
            } catch (const DbError& e) {
                // A lost answer: whatever the COMMIT made stays a hole; the numbers are drawn again.
                if (e.kind() != DbErrorKind::ConnectionLost || attempt == kDrawAttempts)
                    throw;
            }
        } catch (const Error&) {
            drawn = {};
            before.putBack(b);
            throw;
        }
        if (handedOut)
            return {};
        drawn = {};
        before.putBack(b);
    }
}

void giveBackLabOrderNumbers(const OpdBill& b, const BillDraws& drawn)
{
    const auto giveBack = [](const auto& work) {
        try {
            work();
        } catch (const Error&) {
            // Not given back (the server does not answer): a hole, passed over by every later draw.
        }
    };
    if (drawn.patient && !blank(b.patCounterPrev))
        giveBack([&] { releaseCounter(QStringLiteral("PAT"), b.patCounterPrev, b.reservedPatientCode); });
    if (drawn.registration && !blank(b.reservedRegistration)) {
        if (blank(b.genCounterPrev))   // the daily path keeps no series value
            giveBack([&] { releaseDailyNumber(QStringLiteral("GEN"), b.reservedRegistration); });
        else
            giveBack([&] { releaseCounter(QStringLiteral("GEN"), b.genCounterPrev, b.reservedRegistration); });
    }
    if (drawn.receipt && !blank(b.rcpCounterPrev))
        giveBack([&] { releaseCounter(QStringLiteral("RCP"), b.rcpCounterPrev, b.reservedReceiptNo); });
}

}  // namespace vitalora
