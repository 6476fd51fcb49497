// A receipt's money given back once, whoever claims it: a refund on its own registration and a
// previous adjustment of it onto another registration, in either order, as a USER and as a
// MANAGER, and raced by two desks (processes) round after round; a booking advance adjusted whole
// onto an admission shows nothing to give back in the one balance, the payment window, the refund
// window (typed into as a clerk does), the patient-wise balance and the sums read for many
// registrations at once; and the refusal of the bounds names the document that holds the money,
// never the one refused, or says what the registration has when none does.

#include "../reports/standard_report_runs.h"
#include "support/child_process.h"
#include "support/hospital_rows.h"
#include "support/scripted_ui.h"
#include "support/test_database.h"

#include "billing/cancellations.h"
#include "billing/money_bounds.h"
#include "billing/money_door.h"
#include "billing/payment_sums.h"
#include "billing/registration_money.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "ipd/bill/bill_adjustments.h"
#include "ipd/money/new_payment.h"
#include "opd/refund_entry.h"
#include "opd/refund_entry_form.h"
#include "reports/deposit_reports.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <optional>

namespace vitalora::test {
namespace {

const QDateTime kReceiptPaid(QDate(2026, 3, 2), QTime(9, 0));
const QDateTime kClaimMade(QDate(2026, 3, 6), QTime(12, 15));
constexpr int kClaimRounds = 20;

// The series the claims draw from, a payment mode and the patients.
void writeClaimsData()
{
    for (const auto& [series, value] : {std::pair{"RFD", "RF00001"}, {"CRN", "CR0001"}, {"LNO", "L00000001"}})
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values (?, ?)"),
                                 {QString::fromLatin1(series), QString::fromLatin1(value)}));
    if (countRows(QStringLiteral("*"), QStringLiteral("PAYTYPE"), SqlFragment(QStringLiteral("CODE = 'C'"))) == 0)
        executeQuery(SqlFragment(QStringLiteral("insert into PAYTYPE (CODE, NAME) values ('C', 'CASH')")));
    patientRow(QStringLiteral("P1"), QStringLiteral("Asha Rao")).write();
}

// Registration A with receipt R of 1,000 and no charges, and admission B charging 5,000.
void writeReceiptAndAdmission(const QString& a, const QString& receipt, const QString& b)
{
    registrationRow(a, QStringLiteral("I"), kReceiptPaid).write();
    paymentRow(receipt, a, QStringLiteral("AD"), 1000, kReceiptPaid).set("pcode", "P1").write();
    registrationRow(b, QStringLiteral("I"), kReceiptPaid).set("amt", 5000).set("totalamt", 5000).write();
    billLineRow(b, QStringLiteral("1"), QStringLiteral("NUR"), 5000, kReceiptPaid).write();
}

// A cash refund of the amount on the registration, through the refund window's save.
MoneyEntry claimRefund(const QString& patno, const QString& amount)
{
    MoneyEntry e;
    e.document = MoneyDocument::Refund;
    e.patno = patno;
    e.date = e.olddate = kClaimMade;
    e.amount = readMoneyEntryAmount(e.document, amount);
    e.drawNumberAtSave = true;
    return e;
}

// A previous adjustment of the receipt onto the admission, numbered voucher.
PrevAdjustment claimAdjustment(const QString& receipt, const QString& admission, double amount, const QString& voucher)
{
    PrevAdjustment a;
    a.patno = admission;
    a.pcode = QStringLiteral("P1");
    a.voucherNo = voucher;
    a.previousReceipt = receipt;
    a.date = kClaimMade;
    a.amt = amount;
    a.descr = QStringLiteral("Adjusted");
    return a;
}

// A claim written straight through the money door, past every window's own check: what the apply
// step alone says of it.
QString claimRefusalAtTheDoor(const char* rectno, const QString& patno, const char* ptype, double amount,
                    const QString& against = {})
{
    PaymentRow row;
    row.rectno = QString::fromLatin1(rectno);
    row.patno = patno;
    row.ptype = QString::fromLatin1(ptype);
    row.amt = Amount::rounded(amount);
    row.date = kClaimMade;
    row.drcr = QStringLiteral("D");
    row.paymode = QStringLiteral("C");
    row.billKind = QStringLiteral("I");
    row.againstReceipt = against;
    return refusalOf([&] { MoneyDoor::writePayment(row); });
}

// What the registration's receipts and refunds gave back: its live refunds and the live claims
// other registrations made on its receipts, in paise.
qint64 givenBackOf(const QString& patno)
{
    return amountInPaise(toNumber(
               openRecordset(SqlFragment(QStringLiteral("select sum(amt) from PAYMENT where patno = ? and ptype = 'RF' "
                                                        "and (cancel is null or cancel <> 'Y')"),
                                         {patno}))
                   .value(0))) +
           amountInPaise(toNumber(
               openRecordset(SqlFragment(QStringLiteral("select sum(k.amt) from PAYMENT k, PAYMENT r where "
                                                        "r.rectno = k.agnstrect and r.patno = ? and k.patno <> r.patno "
                                                        "and (k.cancel is null or k.cancel <> 'Y')"),
                                         {patno}))
                   .value(0)));
}

class ReceiptClaimsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        defineSettings();
        loadTuningCache();
        writeClaimsData();
        app().currentUser = QStringLiteral("DESK1");
        fixServerDate(kClaimMade);
    }
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

// R's 1,000 given back once whichever claim comes first. A refund of 600 on A, then an adjustment
// of 600 of R onto B: the adjustment window's check says R can give back 400, and the door's step,
// which judges A too, names the refund; the other 400 is adjusted. An adjustment of 600 first, then
// a refund of 600: the refund window's limit is A's 400, the step names the adjustment; the other
// 400 is refunded. The rights of these acts are the same for a USER and a MANAGER.
TEST_F(ReceiptClaimsTest, AReceiptsMoneyIsGivenBackOnceWhicheverClaimComesFirst)
{
    int n = 0;
    for (const char* role : {"USER", "MANAGER"})
        for (const bool refundFirst : {true, false}) {
            SCOPED_TRACE(std::string(role) + (refundFirst ? ", refund first" : ", adjustment first"));
            setLoggedInRole(QString::fromLatin1(role));
            ++n;
            const QString a = QStringLiteral("A%1").arg(n);
            const QString b = QStringLiteral("B%1").arg(n);
            const QString r = QStringLiteral("R%1").arg(n);
            writeReceiptAndAdmission(a, r, b);
            const SupportMoneyWrites::Suspended programOnly;
            const QString voucher = QStringLiteral("BK%1").arg(n);
            if (refundFirst) {
                MoneyEntry refund = claimRefund(a, QStringLiteral("600"));
                ASSERT_TRUE(saveMoneyEntry(refund).saved);
                const CorrectionOutcome over = savePrevAdjustment(claimAdjustment(r, b, 600, voucher), app().currentUser);
                EXPECT_FALSE(over.done);
                EXPECT_EQ(over.refusal.toStdString(),
                          QStringLiteral("Receipt No. %1 can give back at most 400.00: nothing was saved.").arg(r).toStdString());
                EXPECT_EQ(claimRefusalAtTheDoor("BKX", b, "BK", 600, r).toStdString(),
                          QStringLiteral("Registration No. %1 would be left with less than nothing collected (-200.00): "
                                         "cancel Refund No. %2 first")
                              .arg(a, refund.rectno)
                              .toStdString());
                ASSERT_TRUE(savePrevAdjustment(claimAdjustment(r, b, 400, voucher), app().currentUser).done);
            } else {
                ASSERT_TRUE(savePrevAdjustment(claimAdjustment(r, b, 600, voucher), app().currentUser).done);
                EXPECT_EQ(moneyStatement(a).balance, -400) << "A shows what R has left to give back";
                MoneyEntry over = claimRefund(a, QStringLiteral("600"));
                ui().expectMessage(QStringLiteral("Sorry amount refund cannot be greater than amount to be refunded"));
                EXPECT_FALSE(saveMoneyEntry(over).saved);
                EXPECT_EQ(claimRefusalAtTheDoor("RFX", a, "RF", 600).toStdString(),
                          QStringLiteral("Registration No. %1 would be left with less than nothing collected (-200.00): "
                                         "cancel Payment Adjustment No. %2 first")
                              .arg(a, voucher)
                              .toStdString());
                MoneyEntry rest = claimRefund(a, QStringLiteral("400"));
                ASSERT_TRUE(saveMoneyEntry(rest).saved);
            }
            EXPECT_EQ(givenBackOf(a), 100000) << "1,000 given back once";
            EXPECT_EQ(receiptRemainder(r), 0);
            EXPECT_EQ(moneyRoomOf(a).refundable(), 0);
            EXPECT_EQ(moneyStatement(a).balance, 0);
            EXPECT_EQ(refundLimitRefusal(a, 0.01), QStringLiteral("Sorry no amount to be refunded"));
            EXPECT_FALSE(prevAdjustmentRefusal(claimAdjustment(r, b, 0.01, QStringLiteral("BKY"))).isEmpty());
        }
}

// The booking advance AR2 of 4,000 on AP2 adjusted whole onto IP2 by BK2: the booking shows nothing
// to give back wherever its balance is read, and a refund of it is refused by the window and, past
// the window, by the step naming BK2. Before IP2 charged anything the adjustment was refused as
// what IP2 could be credited: nothing.
TEST_F(ReceiptClaimsTest, ABookingAdjustedWholeShowsNothingToGiveBackInEveryBalance)
{
    registrationRow(QStringLiteral("AP2"), QStringLiteral("A"), kReceiptPaid).write();
    paymentRow(QStringLiteral("AR2"), QStringLiteral("AP2"), QStringLiteral("AD"), 4000, kReceiptPaid).set("pcode", "P1").write();
    registrationRow(QStringLiteral("IP2"), QStringLiteral("I"), kReceiptPaid).write();
    setLoggedInRole(QStringLiteral("MANAGER"));
    {
        const SupportMoneyWrites::Suspended programOnly;
        const CorrectionOutcome early =
            savePrevAdjustment(claimAdjustment(QStringLiteral("AR2"), QStringLiteral("IP2"), 4000, QStringLiteral("BK2")),
                               app().currentUser);
        EXPECT_FALSE(early.done);
        EXPECT_EQ(early.refusal.toStdString(), "Registration No. IP2 still charges 0.00: at most 0.00 can be credited");
    }
    billLineRow(QStringLiteral("IP2"), QStringLiteral("1"), QStringLiteral("NUR"), 9000, kReceiptPaid).write();
    const SupportMoneyWrites::Suspended programOnly;
    ASSERT_TRUE(savePrevAdjustment(claimAdjustment(QStringLiteral("AR2"), QStringLiteral("IP2"), 4000, QStringLiteral("BK2")),
                                   app().currentUser)
                    .done);

    QDateTime asOf = serverDate();
    QString kind = QStringLiteral("PROV");
    EXPECT_EQ(patientBalance(QStringLiteral("AP2"), asOf, kind, kComputeBillAmount, openUpperBound()), 0)
        << "the one balance";
    EXPECT_EQ(summariseRegistration(QStringLiteral("AP2"), serverDate()).balance, Amount()) << "the payment window";
    EXPECT_EQ(moneyStatement(QStringLiteral("AP2")).balance, 0) << "the refund and credit note windows' statement";
    EXPECT_EQ(moneyRoomOf(QStringLiteral("AP2")).refundable(), 0);
    // Many registrations read at once, by registration and by kind code.
    const SelectionMoney both(SqlFragment(QStringLiteral("patno in ('AP2', 'IP2')")), true);
    EXPECT_EQ(both.moneyNow(QStringLiteral("AP2"), QStringLiteral("PROV")).balance, 0);
    EXPECT_EQ(both.moneyNow(QStringLiteral("IP2"), QStringLiteral("PROV")).balance, 5000) << "credited 4,000";
    const QHash<QString, PaymentGroupSums> sums =
        sumPaymentGroupsOfEach(SqlFragment(QStringLiteral("patno in ('AP2', 'IP2')")), openUpperBound());
    EXPECT_EQ(sums.value(QStringLiteral("AP2")).paid - sums.value(QStringLiteral("AP2")).refund, 0);
    EXPECT_EQ(sums.value(QStringLiteral("IP2")).credit, 4000);
    ReportRequest report = periodRequest("printPatWiseReport", {}, QDate(2026, 3, 1), QDate(2026, 3, 31));
    report.collections.insert(QStringLiteral("colldpt"), QStringList{QStringLiteral("P1")});
    EXPECT_EQ(reportRowTexts(patientWiseBalanceReport(), report, {"patno", "balance"}),
              (QStringList{QStringLiteral("AP2|0"), QStringLiteral("IP2|5000")}))
        << "the patient-wise balance";

    // The refund window typed into as a clerk does: nothing proposed, a refund refused.
    formrefpay form;
    form.Form_Load();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    type(form.tpatno, QStringLiteral("AP2"));
    EXPECT_TRUE(form.lblbal->text().endsWith(u"Balance     :            0.00")) << form.lblbal->text().toStdString();
    type(form.tamt, QStringLiteral("4000"));
    ui().expectMessage(QStringLiteral("Sorry no amount to be refunded"));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"), SqlFragment(QStringLiteral("ptype = 'RF'"))), 0);
    form.close();

    EXPECT_EQ(claimRefusalAtTheDoor("RF2", QStringLiteral("AP2"), "RF", 4000).toStdString(),
              "Registration No. AP2 would be left with less than nothing collected (-4000.00): cancel Payment "
              "Adjustment No. BK2 first");
    EXPECT_EQ(claimRefusalAtTheDoor("RF3", QStringLiteral("AP2"), "RF", 4000, QStringLiteral("AR2")).toStdString(),
              "Receipt No. AR2 can give back at most 4000.00: its refunds and adjustments would come to 8000.00")
        << "naming the receipt, its own claims are judged first";
}

// A previous adjustment takes the money of another registration's receipt. IPA billed 1,000 and
// paid 1,000 by RSRU: a BK on IPA naming RSRU is refused by the step with its words, whichever
// path saves it (the adjustment window, a stored adjustment saved again naming RSRU, the door, an
// import), and the cash refund after it is bounded as before: nothing is given back twice. A BK
// naming another registration's receipt is saved as before, and a refund naming its own
// registration's receipt stays allowed. The same for a USER and a MANAGER.
TEST_F(ReceiptClaimsTest, AnAdjustmentOfAReceiptOfItsOwnRegistrationIsRefusedWhicheverPathSavesIt)
{
    const auto own = [](const QString& receipt) {
        return QStringLiteral("Receipt No. %1 is a payment of this registration already: an adjustment takes the "
                              "money of another registration's receipt. Nothing was saved.")
            .arg(receipt)
            .toStdString();
    };
    int n = 0;
    for (const char* role : {"USER", "MANAGER"}) {
        SCOPED_TRACE(role);
        setLoggedInRole(QString::fromLatin1(role));
        ++n;
        const QString ipa = QStringLiteral("IPA%1").arg(n);
        const QString rsru = QStringLiteral("RSRU%1").arg(n);
        registrationRow(ipa, QStringLiteral("I"), kReceiptPaid).set("amt", 1000).set("totalamt", 1000).write();
        billLineRow(ipa, QStringLiteral("1"), QStringLiteral("NUR"), 1000, kReceiptPaid).write();
        paymentRow(rsru, ipa, QStringLiteral("AD"), 1000, kReceiptPaid).set("pcode", "P1").write();
        // A and its receipt R of 1,000 with no charges; B charging 5,000.
        const QString a = QStringLiteral("A%1").arg(n), r = QStringLiteral("R%1").arg(n),
                      b = QStringLiteral("B%1").arg(n);
        writeReceiptAndAdmission(a, r, b);
        const QString rb = QStringLiteral("RB%1").arg(n);
        paymentRow(rb, b, QStringLiteral("AD"), 2000, kReceiptPaid).set("pcode", "P1").write();
        // C paid 1,000 by RC and charges nothing.
        const QString c = QStringLiteral("C%1").arg(n), rc = QStringLiteral("RC%1").arg(n);
        registrationRow(c, QStringLiteral("I"), kReceiptPaid).write();
        paymentRow(rc, c, QStringLiteral("AD"), 1000, kReceiptPaid).set("pcode", "P1").write();
        std::optional<SupportMoneyWrites::Suspended> programOnly(std::in_place);

        const CorrectionOutcome refused =
            savePrevAdjustment(claimAdjustment(rsru, ipa, 1000, QStringLiteral("BK%1").arg(n)), app().currentUser);
        EXPECT_FALSE(refused.done);
        EXPECT_EQ(refused.refusal.toStdString(), own(rsru));
        EXPECT_EQ(claimRefusalAtTheDoor("BKX", ipa, "BK", 400, rsru), QString::fromStdString(own(rsru)));
        EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"),
                            SqlFragment(QStringLiteral("ptype = 'BK' and patno = ?"), {ipa})),
                  0);
        // The balance shows nothing overpaid: the cash refund of the same money is refused.
        MoneyEntry cash = claimRefund(ipa, QStringLiteral("1000"));
        ui().expectMessage(QStringLiteral("Sorry no amount to be refunded"));
        EXPECT_FALSE(saveMoneyEntry(cash).saved);
        EXPECT_EQ(givenBackOf(ipa), 0);
        EXPECT_EQ(moneyStatement(ipa).balance, 0);

        // Another registration's receipt is adjusted as before; saved again naming a receipt of its
        // own registration, the stored adjustment is refused and keeps what it named.
        const QString voucher = QStringLiteral("BKB%1").arg(n);
        const CorrectionOutcome elsewhere = savePrevAdjustment(claimAdjustment(r, b, 1000, voucher), app().currentUser);
        ASSERT_TRUE(elsewhere.done) << elsewhere.refusal.toStdString();
        const CorrectionOutcome moved = savePrevAdjustment(claimAdjustment(rb, b, 1000, voucher), app().currentUser);
        EXPECT_FALSE(moved.done);
        EXPECT_EQ(moved.refusal.toStdString(), own(rb));
        EXPECT_EQ(
            lookupField(QStringLiteral("rectno"), voucher, QStringLiteral("PAYMENT"), QStringLiteral("agnstrect")), r);
        // A refund naming its own registration's receipt is taken.
        const QByteArray refund = QStringLiteral("RFC%1").arg(n).toLatin1();
        EXPECT_EQ(claimRefusalAtTheDoor(refund.constData(), c, "RF", 500, rc), QString());

        // An import that brings such an adjustment in is refused the same way, nothing imported.
        QList<RecordBuffer> file;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from PAYMENT"))); !rs.eof();
             rs.moveNext()) {
            RecordBuffer row;
            for (const ColumnDef& column : schema().table(QStringLiteral("PAYMENT"))->columns)
                if (!column.surrogate)
                    addUpdateField(row, column.name, rs.value(column.name));
            file.append(row);
        }
        RecordBuffer imported = file.first();
        for (const auto& [column, value] : {std::pair{"rectno", QVariant(QStringLiteral("BKI%1").arg(n))},
                                            {"patno", QVariant(ipa)},
                                            {"ptype", QVariant(QStringLiteral("BK"))},
                                            {"agnstrect", QVariant(rsru)},
                                            {"amt", QVariant(300)},
                                            {"bdate", QVariant(kClaimMade)},
                                            {"cancel", QVariant(QString())}})
            imported.find(QString::fromLatin1(column).toUpper())->colval = value;
        file.append(imported);
        const QString importRefusal = refusalOf([&] {
            MoneyDoor::importTables({{QStringLiteral("PAYMENT"), file}}, QStringLiteral("own receipt"));
        });
        EXPECT_TRUE(importRefusal.contains(QString::fromStdString(own(rsru)))) << importRefusal.toStdString();
        EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"),
                            SqlFragment(QStringLiteral("rectno = ?"), {QStringLiteral("BKI%1").arg(n)})),
                  0);

        // Older data's adjustment of its own receipt is saved again unchanged, and cancelled.
        programOnly.reset();
        const QString old = QStringLiteral("BKO%1").arg(n);
        paymentRow(old, ipa, QStringLiteral("BK"), 1000, kClaimMade)
            .set("agnstrect", rsru)
            .set("pcode", "P1")
            .set("type", "I")
            .set("drcr", "D")
            .set("paymode", " ")
            .set("chqno", " ")
            .set("cancel", " ")
            .set("chqdt", kClaimMade.date().startOfDay())
            .set("descr", "Adjusted")
            .write();
        programOnly.emplace();
        const CorrectionOutcome again = savePrevAdjustment(claimAdjustment(rsru, ipa, 1000, old), app().currentUser);
        EXPECT_TRUE(again.done) << again.refusal.toStdString();
        EXPECT_EQ(refusalOf([&] { cancelPaymentRow(old); }), QString());
    }
}

// The bounds' refusal names what holds the money as it stood before the save: of several refunds,
// the latest that covers the shortfall, else the largest; never the document refused, even saved
// again; and with nothing to cancel, what the registration has collected.
TEST_F(ReceiptClaimsTest, ARefusalNamesTheDocumentThatHoldsTheMoney)
{
    registrationRow(QStringLiteral("O1"), QStringLiteral("I"), kReceiptPaid).write();
    paymentRow(QStringLiteral("P1"), QStringLiteral("O1"), QStringLiteral("AD"), 1000, kReceiptPaid).write();
    paymentRow(QStringLiteral("RF1"), QStringLiteral("O1"), QStringLiteral("RF"), 500, kReceiptPaid.addSecs(60)).write();
    paymentRow(QStringLiteral("RF2"), QStringLiteral("O1"), QStringLiteral("RF"), 100, kReceiptPaid.addSecs(120)).write();
    registrationRow(QStringLiteral("O2"), QStringLiteral("I"), kReceiptPaid).write();
    paymentRow(QStringLiteral("P2"), QStringLiteral("O2"), QStringLiteral("AD"), 400, kReceiptPaid).write();
    const SupportMoneyWrites::Suspended programOnly;
    struct Case {
        const char* rectno;
        const char* patno;
        double amount;
        const char* refusal;
    } const cases[] = {
        // Short by 50: the latest refund, RF2, covers it.
        {"RF9", "O1", 450, "Registration No. O1 would be left with less than nothing collected (-50.00): cancel Refund "
                           "No. RF2 first"},
        // Short by 300: RF2 does not, RF1 does.
        {"RF9", "O1", 700, "Registration No. O1 would be left with less than nothing collected (-300.00): cancel Refund "
                           "No. RF1 first"},
        // Short by 700: none does; the largest.
        {"RF9", "O1", 1100, "Registration No. O1 would be left with less than nothing collected (-700.00): cancel "
                            "Refund No. RF1 first"},
        // RF1 saved again at 1,000: not itself; RF2 covers the 100 short.
        {"RF1", "O1", 1000, "Registration No. O1 would be left with less than nothing collected (-100.00): cancel "
                            "Refund No. RF2 first"},
        // Nothing refunded: what it has.
        {"RF9", "O2", 400.01, "Registration No. O2 has 400.00 collected: at most 400.00 can be given back"},
    };
    for (const Case& c : cases) {
        PaymentRow row;
        row.rectno = QString::fromLatin1(c.rectno);
        row.patno = QString::fromLatin1(c.patno);
        row.ptype = QStringLiteral("RF");
        row.amt = Amount::rounded(c.amount);
        row.date = kClaimMade;
        row.drcr = QStringLiteral("D");
        row.paymode = QStringLiteral("C");
        row.billKind = QStringLiteral("I");
        const bool stored = row.rectno == u"RF1";
        EXPECT_EQ(refusalOf([&] {
                      stored ? MoneyDoor::changePayment(row) : MoneyDoor::writePayment(row);
                  }).toStdString(),
                  c.refusal)
            << c.rectno << " " << c.amount;
    }
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"), SqlFragment(QStringLiteral("rectno = 'RF9'"))), 0);
    EXPECT_EQ(toNumber(lookupField(QStringLiteral("rectno"), QStringLiteral("RF1"), QStringLiteral("PAYMENT"),
                                   QStringLiteral("amt"))),
              500);
}

// args: folder, desk ("refund", "cancel" or "adjust"), role, the rounds' prefix. Each round the desk
// meets the other and claims 600 of the round's receipt <prefix>R<round> (1,000 on <prefix>A<round>):
// a refund on A, the receipt's cancellation, or an adjustment onto <prefix>B<round>; it writes
// "round|saved", "round|refused|message" or "round|failed|message" to <folder>/<desk>.
VITALORA_CHILD(claimOneReceipt)
{
    openParentTestDatabase();
    loadTuningCache();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs->noteUnexpectedMessages(true);
    ScriptedDialogs* said = dialogs.get();
    installDialogs(std::move(dialogs));
    const QString folder = args.value(0);
    const QString me = args.value(1);
    const QString prefix = args.value(3);
    app().currentUser = me.toUpper();
    setLoggedInRole(args.value(2));
    fixServerDate(kClaimMade);
    QFile out(QDir(folder).filePath(me));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return 2;
    QTextStream lines(&out);
    for (int round = 0; round < kClaimRounds; ++round) {
        const QString a = prefix + QStringLiteral("A%1").arg(round);
        const QString r = prefix + QStringLiteral("R%1").arg(round);
        const QString b = prefix + QStringLiteral("B%1").arg(round);
        MoneyEntry refund = claimRefund(a, QStringLiteral("600"));
        const PrevAdjustment adjust = claimAdjustment(r, b, 600, prefix + QStringLiteral("BK%1").arg(round));
        const qsizetype shown = said->messages().size();
        meetOtherChildren(folder, QStringLiteral("go%1").arg(round), me, 2);
        QString outcome = QStringLiteral("saved");
        try {
            if (me == u"refund") {
                if (!saveMoneyEntry(refund).saved)
                    outcome = QStringLiteral("refused|") +
                              (said->messages().size() > shown ? said->messages().last() : QString());
            } else if (me == u"cancel") {
                cancelPaymentRow(r);
            } else if (const CorrectionOutcome done = savePrevAdjustment(adjust, app().currentUser); !done.done) {
                outcome = QStringLiteral("refused|") + done.refusal;
            }
        } catch (const Error& e) {
            outcome = (isRefusal(e) ? QStringLiteral("refused|") : QStringLiteral("failed|")) + e.description();
        }
        lines << round << '|' << outcome.simplified() << '\n';
        lines.flush();
    }
    installDialogs(nullptr);
    return 0;
}

class ReceiptClaimsRaceTest : public ReceiptClaimsTest {
protected:
    // The other desk against a previous adjustment of the same receipt, kClaimRounds rounds: each round's
    // outcomes ("saved", "refused|...", "failed|...") of the other desk and of the adjustment.
    void race(const QString& desk, const QString& prefix)
    {
        for (int round = 0; round < kClaimRounds; ++round)
            writeReceiptAndAdmission(prefix + QStringLiteral("A%1").arg(round), prefix + QStringLiteral("R%1").arg(round),
                                     prefix + QStringLiteral("B%1").arg(round));
        QTemporaryDir folder;
        Child other(QStringLiteral("claimOneReceipt"), {folder.path(), desk, QStringLiteral("USER"), prefix});
        Child adjust(QStringLiteral("claimOneReceipt"),
                     {folder.path(), QStringLiteral("adjust"), QStringLiteral("MANAGER"), prefix});
        for (Child* child : {&other, &adjust}) {
            const ChildResult result = child->wait(240000);
            ASSERT_EQ(result.exitCode, 0) << result.output.constData();
        }
        for (const auto& [name, lines] : {std::pair{desk, &other_}, std::pair{QStringLiteral("adjust"), &adjusted_}}) {
            QFile file(QDir(folder.path()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
            *lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
            for (QString& line : *lines)
                line = line.section(u'|', 1);
            ASSERT_EQ(lines->size(), kClaimRounds) << name.toStdString();
        }
    }
    QStringList other_, adjusted_;
};

// A refund on A and an adjustment of A's receipt onto B, pressed at the same moment on two desks:
// the step holds both registrations' rows in one statement before its first write, so the second
// is judged after the first, and in no round are both saved. The one refused was judged with the
// other's claim in: by its window's check, or by the step naming what holds the money.
TEST_F(ReceiptClaimsRaceTest, ARefundAndAnAdjustmentOfOneReceiptAtOnceNeverBothGiveItBack)
{
    race(QStringLiteral("refund"), QStringLiteral("F"));
    if (HasFatalFailure())
        return;
    int bothSaved = 0;
    for (int round = 0; round < kClaimRounds; ++round) {
        SCOPED_TRACE(QStringLiteral("round %1: %2 / %3").arg(round).arg(other_[round], adjusted_[round]).toStdString());
        const bool refundSaved = other_[round] == u"saved";
        const bool adjustSaved = adjusted_[round] == u"saved";
        bothSaved += refundSaved && adjustSaved;
        EXPECT_TRUE(refundSaved || adjustSaved);
        if (!refundSaved)
            EXPECT_TRUE(other_[round].contains(u"Sorry amount refund cannot be greater than amount to be refunded") ||
                        other_[round].contains(QStringLiteral("cancel Payment Adjustment No. FBK%1 first").arg(round)));
        if (!adjustSaved)
            EXPECT_TRUE(adjusted_[round].contains(QStringLiteral("Receipt No. FR%1 can give back at most 400.00").arg(round)) ||
                        adjusted_[round].contains(u"cancel Refund No. RF"));
        EXPECT_LE(givenBackOf(QStringLiteral("FA%1").arg(round)), 100000);
    }
    EXPECT_EQ(bothSaved, 0) << "rounds where both desks were told saved, on " << engineName().toStdString();
}

// The receipt's cancellation against its adjustment, at the same moment: the adjustment holds the
// receipt's row and then the registrations, the cancellation's step the stored row as it reads it
// and then the registrations, in the one order, so neither waits on the other for ever: one is
// done and the other refused, never failed.
TEST_F(ReceiptClaimsRaceTest, AReceiptCancelledWhileItIsAdjustedIsOneOrTheOtherAndNeverStuck)
{
    race(QStringLiteral("cancel"), QStringLiteral("C"));
    if (HasFatalFailure())
        return;
    for (int round = 0; round < kClaimRounds; ++round) {
        SCOPED_TRACE(QStringLiteral("round %1: %2 / %3").arg(round).arg(other_[round], adjusted_[round]).toStdString());
        EXPECT_NE(other_[round] == u"saved", adjusted_[round] == u"saved") << "one of the two";
        EXPECT_FALSE(other_[round].startsWith(u"failed") || adjusted_[round].startsWith(u"failed"));
    }
}

} // namespace
} // namespace vitalora::test
