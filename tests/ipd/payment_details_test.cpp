// The credit-note, adjustment and refund lists of a registration: only the kinds asked for, cash
// entries without cheque cells, amounts as stored, an empty list shown as one empty row, and an
// entry window not built yet named when a row is opened.

#include "support/test_database.h"

#include "billing/payment_documents.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ipd/bill/dept_concessions_form.h"
#include "ipd/money/payment_details.h"
#include "ipd/money/payment_details_form.h"

#include <QLineEdit>
#include <QTableWidget>

namespace vitalora::test {
namespace {

// Registration IP1 gets one entry of each of three kinds: a credit note and a payment adjustment
// in cash and a refund by cheque. The tests read them through the row function, through the list
// window and through the named procedures that open an entry.
class PaymentDetailsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Static, so the serial numbers go on rising from test to test within one run and do not
        // repeat.
        static int sno = 0;
        // Cash entries are stored with cheque number, date and bank too, so empty cheque cells in
        // the list can only come from the payment mode.
        const auto pay = [](const char* rect, const char* ptype, const char* mode, double amt) {
            executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (sno, patno, rectno, ptype, paymode, amt, bdate, chqno, "
                                                    "chqdt, bankname) values (?, 'IP1', ?, ?, ?, ?, ?, 'Q77', ?, 'City Bank')"),
                                     {++sno, QString::fromLatin1(rect), QString::fromLatin1(ptype), QString::fromLatin1(mode), amt,
                                      QDateTime(QDate(2026, 3, 4), QTime(9, 5)), QDateTime(QDate(2026, 3, 3), QTime())}));
        };
        pay("CN1", "CR", "C", 1500);
        pay("RF1", "RF", "Q", 200);
        pay("PA1", "PA", "C", 900);
    }
};

TEST_F(PaymentDetailsTest, ListsOnlyTheKindsAskedForWithChequeCellsOnlyForCheques)
{
    const QList<QStringList> credit = paymentDetailRows(QStringLiteral("IP1"), {QStringLiteral("CR")});
    ASSERT_EQ(credit.size(), 1);
    // The hour has no leading zero and the amount no separators or decimals: 9:05 and 1500.
    EXPECT_EQ(credit[0], (QStringList{"04/Mar/2026 9:05", "CN1", "1500", "C", "", "", ""}));
    const QList<QStringList> refunds = paymentDetailRows(QStringLiteral("IP1"), {QStringLiteral("RF")});
    ASSERT_EQ(refunds.size(), 1);
    // Skips date, receipt, amount and mode, which leaves the three cheque cells.
    EXPECT_EQ(refunds[0].mid(4), (QStringList{"Q77", "03/Mar/2026", "City Bank"}));
    // A kind is a value, never SQL.
    EXPECT_TRUE(paymentDetailRows(QStringLiteral("IP1"), {QStringLiteral("CR') or ('1'='1")}).isEmpty());
}

TEST_F(PaymentDetailsTest, AnEmptyListShowsOneEmptyRowAndOpeningAnEntryNamesTheWindowNotBuilt)
{
    // No BK entry exists for IP1, so the single row counted below is the empty one. The
    // registration, kinds and caption are set before loading.
    Frmrfdcr details;
    details.ipdno = QStringLiteral("IP1");
    details.kinds = {QStringLiteral("BK")};
    details.mecap = QStringLiteral("Adjustments");
    details.loadEntryList();
    EXPECT_EQ(details.MSHFlexGridPay->rowCount(), 1);
    EXPECT_EQ(details.windowTitle(), u"Adjustments");
    EXPECT_FALSE(details.tipdno->isEnabled());

    // Loading again with another kind replaces the list in the same window; row 0 is now CN1, and
    // its kind leads to the credit note message.
    details.kinds = {QStringLiteral("CR")};
    details.loadEntryList();
    ui().expectMessage(QStringLiteral("The credit note window is not built yet."));
    details.openEntry(0);
}

TEST_F(PaymentDetailsTest, TheOpenersAreMainWindowProceduresAndEachNamesAWindowNotBuilt)
{
    // The procedures and the concession form are known by name only after these two calls, so they
    // come before the checks.
    registerPaymentDocumentOpeners();
    registerDeptConcessionForm();
    for (const char* name : {"showPaymentForm", "showCreditNoteForm", "showRefundForm", "showPrevAdjustmentForm",
                             "showDeptConcessionForm"})
        EXPECT_TRUE(mainProcedures().has(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(forms().isBuilt(QStringLiteral("frmdptcons"))) << "the concession form is opened by its name";

    struct Case {
        const char* procedure;
        const char* message;
    };
    // The credit note window is left out because the test above reaches its message through the
    // list, and the concession form because it is built.
    for (const Case& c : {Case{"showPaymentForm", "The payment window is not built yet."},
                          Case{"showRefundForm", "The refund window is not built yet."},
                          Case{"showPrevAdjustmentForm", "The adjustment window is not built yet."}}) {
        ui().expectMessage(QString::fromLatin1(c.message));
        mainProcedures().call(QString::fromLatin1(c.procedure), {QStringLiteral("RF1"), QVariant(), true});
        // Checking inside the loop ties each message to its own procedure; otherwise one that
        // stayed silent would not be told apart.
        ui().verifyDone();
    }

    // The same refund message must also come when the entry is opened from its row in the list,
    // not only through the procedure.
    Frmrfdcr details;
    details.ipdno = QStringLiteral("IP1");
    details.kinds = {QStringLiteral("RF")};
    details.loadEntryList();
    ui().expectMessage(QStringLiteral("The refund window is not built yet."));
    details.openEntry(0);
    ui().verifyDone();
}

} // namespace
} // namespace vitalora::test
