// A save whose COMMIT's answer was lost, told as the server holds it: through the payment, OPD bill
// and refund windows closed while the server is away and once it is back, the next Ok of a refund,
// an admission and an OPD bill asking first; and past the program's end, the outcome journal
// settled at the next start after the program was killed, whatever the COMMIT had reached, while a
// program still running with its window open is left to tell its own.

#include "network_fixture.h"

#include "../billing/scripted_form_opener.h"
#include "../ipd/ipd_test_data.h"
#include "support/child_process.h"

#include "data/app_state.h"
#include "data/outcome_journal.h"
#include "data/outcome_settlement.h"
#include "ipd/money/new_payment_form.h"
#include "opd/opd_billing_form.h"
#include "opd/refund_entry.h"
#include "opd/refund_entry_form.h"
#include "ui/grid_cell_editor.h"

#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>
#include <QThread>

namespace vitalora::test {
namespace {

const char* const kLastSelect = "SELECT pg_current_xact_id_if_assigned()";

// A second program on the same program folder: it saves a payment through the proxied string
// (args[0]) and then stands, its window open, until it is killed.
VITALORA_CHILD(payAndStand)
{
    openParentTestDatabase();
    app().currentRole = QStringLiteral("MANAGER");   // as the parent's fixture
    sessionDefaults().reopenIntervalMs = 0;
    app().connectString = args.value(0);
    dbConnection().open(app().connectString, QStringLiteral("POSTGRES"));
    PaymentEntry e = newPayment(QStringLiteral("1250"));
    QTextStream(stdout) << savePayment(e).refusal << Qt::endl;
    QThread::sleep(120);
    return 0;
}

class UnknownOutcomeTest : public ProxiedTest {
protected:
    void SetUp() override
    {
        ProxiedTest::SetUp();
        if (IsSkipped())
            return;
        registerNewPaymentForm();
        settledSaves().clear();
    }
    QString lastReceipt() const
    {
        return direct_->select(SqlFragment(QStringLiteral("SELECT max(rectno) FROM PAYMENT"))).value(0).toString().trimmed();
    }
    QString receiptSeries() const
    {
        return direct_->select(SqlFragment(QStringLiteral("SELECT VALUE FROM COUNTER WHERE NAME = 'RCP'")))
            .value(0)
            .toString()
            .trimmed();
    }
    // The journal's entries once one stands in it at the outcome (at most 30 s).
    static QList<JournalEntry> awaitEntry(const QString& outcome)
    {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            const QList<JournalEntry> entries = readJournal();
            if (!entries.isEmpty() && entries.first().outcome == outcome)
                return entries;
            QThread::msleep(50);
        }
        return readJournal();
    }
    // The program started again: the main connection opened afresh.
    void start()
    {
        dbConnection().open(app().connectString, QStringLiteral("POSTGRES"));
    }
};

TEST_F(UnknownOutcomeTest, APaymentWindowClosedAfterALostAnswerTellsWhatTheServerHoldsAndNoMoneyIsTakenTwice)
{
    for (const bool backBeforeTheClose : {false, true}) {
        SCOPED_TRACE(backBeforeTheClose ? "closed once the server is back" : "closed while the server is away");
        freshSession();
        const int before = rowsOn(*direct_, "PAYMENT");
        auto form = openPaymentWindow();
        typeInto(form->tpatno, QStringLiteral("IP1"));
        typeInto(form->tamt, QStringLiteral("1,250"));
        proxy_->cutAfterQuery(kLastSelect, PgProxy::Cut::ReplyLost, true);
        ui().expectMessage(QStringLiteral("did not answer whether receipt "));
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        ASSERT_TRUE(form->isVisible()) << "an unknown outcome keeps the window";
        ASSERT_EQ(rowsOn(*direct_, "PAYMENT"), before + 1) << "the server made the save";
        const QString receipt = lastReceipt();
        ASSERT_EQ(readJournal().size(), 1);
        EXPECT_EQ(readJournal().first().outcome, journal_outcome::Unknown);
        EXPECT_EQ(readJournal().first().document.number, receipt);

        const QString saved = QStringLiteral("The save of receipt %1 (registration IP1, 1,250.00) reached the server: "
                                             "it is saved. Print it from the payment register.")
                                  .arg(receipt);
        if (backBeforeTheClose) {
            proxy_->release();
            ui().expectMessage(saved);
            QTest::mouseClick(form->Command2, Qt::LeftButton);
        } else {
            ui().expectMessage(QStringLiteral("It is not yet known whether receipt %1 was saved: its number stays "
                                              "unused until the server answers, and this workstation will ask again "
                                              "and say so. Do not take this payment again until this workstation says.")
                                   .arg(receipt));
            QTest::mouseClick(form->Command2, Qt::LeftButton);
            EXPECT_FALSE(ui().messages().last().contains(QStringLiteral("was not used")));
            ASSERT_EQ(readJournal().size(), 1);
            EXPECT_EQ(readJournal().first().outcome, journal_outcome::Kept);
            // The clerk's next window, once the server answers, is told.
            proxy_->release();
            ui().expectMessage(saved);
            auto next = openPaymentWindow();
            QTest::mouseClick(next->Command2, Qt::LeftButton);
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(receiptSeries(), receipt) << "a saved receipt's number is never given back";
        EXPECT_TRUE(journalIsEmpty());
        EXPECT_EQ(rowsOn(*direct_, "PAYMENT"), before + 1) << "one receipt";
        ui().verifyDone();
    }
}

TEST_F(UnknownOutcomeTest, TheOpdBillWindowClosedAfterALostAnswerKeepsItsNumbersAndTheClerkIsToldOnceItIsKnown)
{
    ScriptedFormOpener::install().expect(QStringLiteral("getpattype"), {{QStringLiteral("pttype"), QStringLiteral("G")}});
    const int before = rowsOn(*direct_, "BILLS");
    auto form = std::make_unique<acctformopd>();
    form->load();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // A walk-in with one test, typed as the clerk types them.
    form->tpcode->setFocus();
    QTest::mouseClick(form->gobt, Qt::LeftButton);
    ASSERT_TRUE(form->Frame2->isVisible());
    typeInto(form->tname, QStringLiteral("Ravi Kumar"));
    form->tage->clear();
    typeInto(form->tage, QStringLiteral("40"));
    form->fg1->setFocus();
    form->fg1->setCurrentCell(0, opd_col::Service);
    QTest::keyClicks(form->fg1, QStringLiteral("C"));
    auto* editor = qobject_cast<QLineEdit*>(GridCellEditor::of(form->fg1)->editor());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("BC"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(form->tnetp->text(), u"150.00");

    proxy_->cutAfterQuery(kLastSelect, PgProxy::Cut::ReplyLost, true);
    ui().expectMessage(QStringLiteral("did not answer whether bill "));
    QTest::keyClick(form.get(), Qt::Key_F11);
    ASSERT_TRUE(form->isVisible());
    ASSERT_EQ(rowsOn(*direct_, "BILLS"), before + 1) << "the server made it";
    const JournalEntry entry = readJournal().value(0);
    ASSERT_EQ(entry.document.what, u"bill");
    const QString series = direct_->select(SqlFragment(QStringLiteral("SELECT VALUE FROM COUNTER WHERE NAME = 'OBL'")))
                               .value(0)
                               .toString()
                               .trimmed();

    ui().expectMessage(QStringLiteral("It is not yet known whether bill %1 was saved: its number stays unused until "
                                      "the server answers, and this workstation will ask again and say so. Do not "
                                      "make this bill again until this workstation says.")
                           .arg(entry.document.number));
    form->close();
    EXPECT_FALSE(ui().messages().last().contains(QStringLiteral("was not used")));
    EXPECT_EQ(direct_->select(SqlFragment(QStringLiteral("SELECT VALUE FROM COUNTER WHERE NAME = 'OBL'")))
                  .value(0)
                  .toString()
                  .trimmed(),
              series)
        << "its numbers are kept";

    proxy_->release();
    ui().expectMessage(savedOutcomeText(entry.document));
    auto next = openPaymentWindow();   // the clerk's next window, once the server answers
    EXPECT_EQ(rowsOn(*direct_, "BILLS"), before + 1) << "one bill";
    EXPECT_TRUE(journalIsEmpty());
    ui().verifyDone();
}

TEST_F(UnknownOutcomeTest, TheRefundWindowAfterALostAnswerRefusesToSaveAgainAndItsCloseKeepsTheNumber)
{
    PaymentEntry paid = newPayment(QStringLiteral("101000"));   // past the bill: a refund is due
    ASSERT_TRUE(savePayment(paid).saved);
    executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('RFD', 'RF00001')")));
    const int before = rowsOn(*direct_, "PAYMENT");
    formrefpay form;
    form.Form_Load();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const QString reserved = form.trcpt->text();
    ASSERT_EQ(reserved, u"RF00002");
    typeInto(form.tpatno, QStringLiteral("IP1"));
    typeInto(form.tamt, QStringLiteral("100"));

    proxy_->cutAfterQuery(kLastSelect, PgProxy::Cut::ReplyLost, true);
    ui().expectMessage(QStringLiteral("did not answer whether refund RF00002 (registration IP1, 100.00) was saved"));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    ASSERT_TRUE(form.isVisible());
    ASSERT_EQ(rowsOn(*direct_, "PAYMENT"), before + 1) << "the server made it";

    ui().expectMessage(QStringLiteral("has not yet said whether refund RF00002 was saved"));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());

    ui().expectMessage(QStringLiteral("It is not yet known whether refund RF00002 was saved: its number stays unused "
                                      "until the server answers, and this workstation will ask again and say so. Do "
                                      "not make this refund again until this workstation says."));
    QTest::mouseClick(form.Command2, Qt::LeftButton);
    EXPECT_EQ(direct_->select(SqlFragment(QStringLiteral("SELECT VALUE FROM COUNTER WHERE NAME = 'RFD'")))
                  .value(0)
                  .toString()
                  .trimmed(),
              reserved)
        << "kept, not given back";

    proxy_->release();
    ui().expectMessage(QStringLiteral("The save of refund RF00002 (registration IP1, 100.00) reached the server: it is "
                                      "saved. Print it from the payment register."));
    formrefpay next;
    next.Form_Load();
    EXPECT_EQ(next.trcpt->text(), u"RF00003") << "the saved refund's number is not offered again";
    EXPECT_EQ(rowsOn(*direct_, "PAYMENT"), before + 1) << "one refund";
    EXPECT_TRUE(journalIsEmpty());
    ui().verifyDone();
}

// After a lost answer the window's next Ok asks the server before it saves anything: refused with
// the document named while the server is away, told saved once it is back, and never saved twice.
TEST_F(UnknownOutcomeTest, TheNextOkAfterALostAnswerAsksFirstAndSavesOnce)
{
    PaymentEntry paid = newPayment(QStringLiteral("101000"));   // past the bill: a refund is due
    ASSERT_TRUE(savePayment(paid).saved);
    for (const char* series : {"IPD", "PAT", "RFD"})
        executeQuery(SqlFragment(QStringLiteral("delete from COUNTER where NAME = ?"), {QString::fromLatin1(series)}));
    executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('IPD', 'IP1'), ('PAT', 'P00000'), ('RFD', 'F000000')")));
    executeQuery(SqlFragment(QStringLiteral("insert into CONSMAST (code, Name, spl) values ('C1', 'Dr One', 'GEN')")));
    executeQuery(SqlFragment(QStringLiteral("insert into ROOMMAST (code, name, rtype, status) values ('R101', 'Bed R101', 'GW', 'V')")));

    struct Told {
        bool saved = false;
        bool undecided = false;
        QString message;
    };
    MoneyEntry refund;
    refund.patno = QStringLiteral("IP1");
    refund.date = paid.date;
    refund.olddate = paid.date;
    refund.paymode = QStringLiteral("C");
    refund.amount = QStringLiteral("100");
    refund.drawNumberAtSave = true;
    IpdAdmission admission = newAdmission();
    OpdBill bill = newCashBill();
    OtherHospitalLink link;
    struct Case {
        const char* name;
        const char* table;
        std::function<Told()> save;
    };
    const auto caught = [this](const std::function<bool()>& save) {
        try {
            return Told{save(), false, ui().messages().value(ui().messages().size() - 1)};
        } catch (const DbError& e) {
            return Told{false, e.kind() == DbErrorKind::OutcomeUnknown, e.description()};
        }
    };
    const Case cases[] = {
        {"refund", "PAYMENT", [&] { return caught([&] { return saveMoneyEntry(refund).saved; }); }},
        {"admission", "BILLS",
         [&] {
             return caught([&] {
                 const IpdSaveResult r = saveipd(admission);
                 if (r.refusal.refused())
                     msgBox(r.refusal.message);
                 return r.saved;
             });
         }},
        {"OPD bill", "BILLS",
         [&] {
             return caught([&] {
                 const OpdSaveResult r = savebill(bill, link);
                 if (r.refusal.refused())
                     msgBox(r.refusal.message);
                 return r.saved;
             });
         }},
    };
    ui().noteUnexpectedMessages(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshSession();
        const int before = rowsOn(*direct_, c.table);
        proxy_->cutAfterQuery(kLastSelect, PgProxy::Cut::ReplyLost, true);
        const Told lost = c.save();
        EXPECT_TRUE(lost.undecided) << lost.message.toStdString();
        EXPECT_EQ(rowsOn(*direct_, c.table), before + 1) << "the server made it";

        const Told away = c.save();
        EXPECT_FALSE(away.saved);
        EXPECT_TRUE(away.message.contains(QStringLiteral("has not yet said whether")) ||
                    away.message.contains(QStringLiteral("has not said whether")))
            << away.message.toStdString();

        proxy_->release();
        const Told back = c.save();
        EXPECT_TRUE(back.saved) << back.message.toStdString();
        EXPECT_EQ(rowsOn(*direct_, c.table), before + 1) << "saved once";
        EXPECT_TRUE(journalIsEmpty());
    }
}

TEST_F(UnknownOutcomeTest, AProgramKilledWithASaveUndecidedIsSettledAtTheNextStartByTheRowTheServerHolds)
{
    struct Case {
        const char* name;
        PgProxy::Cut cut;
        const QString& awaited;   // the entry's outcome when the program is killed
        bool saved;
    };
    const Case cases[] = {
        {"the answer lost", PgProxy::Cut::ReplyLost, journal_outcome::Unknown, true},
        {"killed while COMMIT waits on a cut link", PgProxy::Cut::Hold, journal_outcome::Asked, false},
        {"COMMIT never reached the server", PgProxy::Cut::ServerAway, journal_outcome::Unknown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshSession();
        settledSaves().clear();
        const int before = rowsOn(*direct_, "PAYMENT");
        proxy_->cutAfterQuery(kLastSelect, c.cut, true);
        Child other(QStringLiteral("payAndStand"), {app().connectString});
        const QList<JournalEntry> entries = awaitEntry(c.awaited);
        ASSERT_EQ(entries.size(), 1) << other.wait(1).output.constData();
        const JournalEntry entry = entries.first();
        other.kill();
        proxy_->release();
        EXPECT_EQ(rowsOn(*direct_, "PAYMENT"), before + (c.saved ? 1 : 0));

        start();
        ASSERT_EQ(settledSaves().size(), 1);
        EXPECT_EQ(settledSaves().first().outcome, c.saved ? SaveOutcome::Saved : SaveOutcome::NotSaved);
        EXPECT_EQ(settledSaves().first().entry.document.number, entry.document.number);
        const QString told = settledSavesText(settledSaves());
        EXPECT_TRUE(told.contains(c.saved ? savedOutcomeText(entry.document) : notSavedOutcomeText(entry.document)))
            << told.toStdString();
        ui().expectMessage(entry.document.text());
        tellSettledSaves();
        EXPECT_TRUE(settledSaves().isEmpty()) << "told once";
        EXPECT_TRUE(journalIsEmpty());
        start();
        EXPECT_TRUE(settledSaves().isEmpty()) << "a decided save is not told again";
    }
}

TEST_F(UnknownOutcomeTest, AnotherProgramOnTheFolderWithItsWindowOpenIsLeftToTellItsOwnSave)
{
    proxy_->cutAfterQuery(kLastSelect, PgProxy::Cut::ReplyLost, true);
    Child other(QStringLiteral("payAndStand"), {app().connectString});
    ASSERT_EQ(awaitEntry(journal_outcome::Unknown).size(), 1);
    proxy_->release();
    start();
    EXPECT_TRUE(settledSaves().isEmpty()) << "neither told nor settled here";
    EXPECT_EQ(readJournal().size(), 1);

    other.kill();
    start();
    ASSERT_EQ(settledSaves().size(), 1);
    EXPECT_EQ(settledSaves().first().outcome, SaveOutcome::Saved);
    EXPECT_TRUE(journalIsEmpty());
}

}  // namespace
}  // namespace vitalora::test
