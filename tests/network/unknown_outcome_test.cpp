// A save whose COMMIT's answer was lost, told as the server holds it: through the payment, OPD bill
// and refund windows closed while the server is away and once it is back, the next Ok of a refund,
// an admission and an OPD bill asking first, and every other numbered window's next Ok and close
// asking after the save it holds (the message and advance booking windows driven by the clerk's
// clicks); and past the program's end, the outcome journal settled at the next start after the
// program was killed, whatever the COMMIT had reached, while a program still running with its
// window open is left to tell its own; told once after a login whatever ended the programs that
// started before it (a quit or a kill at the login leaves it for the next), and once when a running
// program's liveness file was deleted by hand.

#include "network_fixture.h"

#include "../billing/scripted_form_opener.h"
#include "../ipd/ipd_test_data.h"
#include "core/connection_file.h"
#include "core/handler_guard.h"
#include "core/main_window.h"
#include "core/money_acts.h"
#include "core/startup.h"
#include "support/child_process.h"

#include "billing/bill_edit_mark.h"
#include "data/app_state.h"
#include "data/default_data.h"
#include "data/formatting.h"
#include "data/outcome_journal.h"
#include "data/outcome_settlement.h"
#include "ipd/admission/advance_booking.h"
#include "ipd/admission/admission_form.h"
#include "ipd/admission/advance_booking_form.h"
#include "ipd/admission/pre_admission.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ipd/bill/ipd_bill_save.h"
#include "ipd/money/new_payment_form.h"
#include "messages/internal_messages.h"
#include "messages/message_forms.h"
#include "opd/opd_billing_form.h"
#include "opd/opd_visit_type.h"
#include "opd/refund_entry.h"
#include "opd/refund_entry_form.h"
#include "opd/registration.h"
#include "opd/split_receipts.h"
#include "panels/tpa_entry.h"
#include "ui/grid_cell_editor.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>

namespace vitalora::test {
namespace {

const char* const kLastSelect = "SELECT pg_current_xact_id_if_assigned()";

// A second program on the same program folder: it saves a payment through the proxied string
// (args[0]) and then stands, its window open, until it is killed.
VITALORA_CHILD(payAndStand)
{
    openParentTestDatabase();
    setLoggedInRole(QStringLiteral("MANAGER"));   // as the parent's fixture
    sessionDefaults().reopenIntervalMs = 0;
    app().connectString = args.value(0);
    dbConnection().open(app().connectString, QStringLiteral("POSTGRES"));
    PaymentEntry e = newPayment(QStringLiteral("1250"));
    QTextStream(stdout) << savePayment(e).refusal << Qt::endl;
    QThread::sleep(120);
    return 0;
}

// A program of the same folder that starts (its connect settles the journal) and ends before its
// login: it quits there (args[0] "quit") or stands at it until it is killed ("stand").
VITALORA_CHILD(startAndEndAtTheLogin)
{
    openParentTestDatabase();
    if (args.value(0) == u"stand")
        QThread::sleep(120);
    return 0;
}

// The second program of payAndStand's kind, whose window stays open on its undecided save until
// the file "close" stands in the program folder (args[0]: the proxied string); it then closes the
// window and says what the close told ("closed: ...").
VITALORA_CHILD(payAndCloseWhenTold)
{
    openParentTestDatabase();
    setLoggedInRole(QStringLiteral("MANAGER"));
    sessionDefaults().reopenIntervalMs = 0;
    app().connectString = args.value(0);
    dbConnection().open(app().connectString, QStringLiteral("POSTGRES"));
    PaymentEntry e = newPayment(QStringLiteral("1250"));
    QTextStream out(stdout);
    out << savePayment(e).refusal << Qt::endl;
    const QDeadlineTimer deadline(60000);
    while (!QFile::exists(programFilePath(QStringLiteral("close"))) && !deadline.hasExpired())
        QThread::msleep(20);
    out << "closed: " << closeWindowOfSave(QStringLiteral("PAYMENT"), e.rectno, {}) << Qt::endl;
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
        registerRefundEntryForms();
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
    // The program started as a hospital starts it, from its connection file (the proxied string),
    // and USER logged in; the main window closed once it runs. What it showed: ui().messages().
    void startAndLogIn()
    {
        if (!connectionFileExists()) {
            registerStartupForms();
            insertDefaultData(QStringLiteral("Secret1"));
            ConnectionFile file;
            file.connectionString = app().connectString;
            file.databaseType = QStringLiteral("POSTGRES");
            writeConnectionFile(connectionFileLine(file));
        }
        modal().expectForm(QStringLiteral("LoginFrm"), [](QWidget* f) {
            f->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("USER"));
            f->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("Secret1"));
            f->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
        QTimer::singleShot(0, [] {
            if (MDIForm1* w = mainForm())
                w->close();
        });
        EXPECT_EQ(Main(), MainOutcome::Quit);
    }
    // The journal's entries once the first is settled (at most 30 s).
    static QList<JournalEntry> awaitSettled()
    {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            const QList<JournalEntry> entries = readJournal();
            if (!entries.isEmpty() && journal_outcome::isSettled(entries.first().outcome))
                return entries;
            QThread::msleep(50);
        }
        return readJournal();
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
    // The clerk's next window, opened as the program opens it, is told.
    std::unique_ptr<QWidget> next(makeLoadedForm(QStringLiteral("formrefpay")));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(static_cast<formrefpay*>(next.get())->trcpt->text(), u"RF00003")
        << "the saved refund's number is not offered again";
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
    refund.amount = readMoneyEntryAmount(refund.document, QStringLiteral("100"));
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

// The other numbered windows, each holding its last save as the window does: after a lost answer
// the next Ok is refused while the server is away and, once it is back, told saved and not saved
// again; the close while the server is away keeps the save for the next connect, which tells it;
// the close once it is back tells it saved; and a save whose COMMIT never reached the server is
// made anew at the next Ok.
TEST_F(UnknownOutcomeTest, EveryNumberedWindowAsksAfterALostAnswerAtItsNextOkAndAtItsClose)
{
    executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('PAD', 'PD00000'), ('PPN', 'PPN0000'), ('MSG', 'M-0000000'), ('APT', 'AP0000'), ('ACR', 'AR00000')")));
    executeQuery(SqlFragment(QStringLiteral("insert into DMAST (code, name, Main) values ('OT', 'Theatre', 'Y')")));
    executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, grp, rate) values ('NUR', 'Nursing', 'LAB', 150), ('C1', 'Dr One', 'GEN', 200)")));
    executeQuery(SqlFragment(QStringLiteral("insert into CONSMAST (code, Name, spl) values ('C1', 'Dr One', 'GEN')")));
    struct Window {
        const char* name;
        const char* table;   // its documents' rows (none: a rewrite of one row)
        std::function<bool(UndecidedSave&)> ok;   // the window's Ok: saved, or found saved
        std::function<void()> open = {};          // the window's opening, where it holds what it saves
    };
    int attempt = 0;   // each window's attempt types something new, as a clerk's next entry does
    IpdBill ipd;
    OpdRegistration card;
    AdvanceBooking booking;
    const Window windows[] = {
        {"TPA entry", "TPAMAST",
         [&](UndecidedSave& undecided) {
             TpaEntry e;
             e.header = {{QStringLiteral("panel"), QStringLiteral("P1")}, {QStringLiteral("pcode"), QStringLiteral("P1")}};
             e.patientCode = QStringLiteral("P1");
             e.undecided = undecided;
             const auto kept = qScopeGuard([&] { undecided = e.undecided; });
             return !saveTpaEntry(e, true, false).isEmpty();
         }},
        {"pre-admission", "prebills",
         [&](UndecidedSave& undecided) {
             PreAdmissionRecord r;
             r.bdate = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
             r.texts[QStringLiteral("pcode")] = QStringLiteral("P1");
             r.texts[QStringLiteral("name")] = QStringLiteral("Asha Rao");
             r.lines = {{QStringLiteral("OT"), QStringLiteral("2500")}};
             r.undecided = undecided;
             const auto kept = qScopeGuard([&] { undecided = r.undecided; });
             savePreAdmission(r);
             return true;
         }},
        {"split receipt", "zq_patient_payment",
         [&](UndecidedSave& undecided) {
             SplitPayment p;
             p.patientCode = QStringLiteral("P1");
             p.bills = {{QStringLiteral("IP1"), Amount::fromPaise(10000)}};
             return !saveSplitReceipt(p, &undecided).splitCode.isEmpty();
         }},
        {"message", "zqmsg",
         [&](UndecidedSave& undecided) {
             if (undecided.pending() && undecided.askFirst())   // as the message window asks
                 return true;
             return !sendZqMessage(QStringLiteral("DESK2"), QStringLiteral("Ward 3 needs linen"), &undecided).isEmpty();
         }},
        {"IPD bill", nullptr,
         [&](UndecidedSave& undecided) {
             const IpdBillSave r = billsave(ipd, QStringLiteral("DESK1"), &undecided);
             if (r.refusal.refused())
                 msgBox(r.refusal.message);
             return r.saved;
         },
         [&] {
             // The window opens the bill and holds it (and its mark) from Ok to Ok.
             direct_->execute(SqlFragment(QStringLiteral("update BILLS set locked = NULL, locktoken = NULL where patno = 'IP1'")));
             ipd = IpdBill();
             ipd.Text1 = QStringLiteral("IP1");
             ASSERT_EQ(openIpdBill(ipd, QStringLiteral("DESK1")).outcome, OpenOutcome::Opened);
             ipd.services.setCell(0, service_col::Date, gridDateTime(QDateTime(QDate(2026, 3, 5), QTime(10, 0))));
             ipd.services.setCell(0, service_col::Service, QStringLiteral("NUR"));
             ipd.services.setAmount(0, service_col::Rate, vitalora::Amount::rounded(150));
             ipd.services.setCell(0, service_col::Qty, QString::number(attempt));
             ipd.services.setAmount(0, service_col::Amount, vitalora::Amount::rounded(150.0 * attempt));
         }},
        {"OPD registration", "BILLS",
         [&](UndecidedSave& undecided) {
             card.undecided = undecided;
             const auto kept = qScopeGuard([&] { undecided = card.undecided; });
             const Refusal r = saveopd(card);
             if (r.refused())
                 msgBox(r.message);
             return !r.refused();
         },
         [&] {
             // The window holds its card from Ok to Ok.
             card = OpdRegistration();
             card.settings = loadOpdSettings();
             card.mandatory = loadMandatoryFields();
             card.tadmtime = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
             card.pre = QStringLiteral("Mrs.");
             card.tpatname = QStringLiteral("Lata Das");
             card.Cbosex = QStringLiteral("F");
             card.tage = QStringLiteral("34");
             card.tconsin = QStringLiteral("C1");
             card.tdept = QStringLiteral("GEN");
             card.txtConsCharge.typed(readConsultationCharge(QStringLiteral("200")));
             updtallamts(card, true);
             ValidData(card);   // the window's checks as the clerk leaves the boxes: the line's number reserved
         }},
        {"advance booking", "BILLS",
         [&](UndecidedSave& undecided) {
             booking.undecided = undecided;
             const auto kept = qScopeGuard([&] { undecided = booking.undecided; });
             saveAdvanceBooking(booking);
             return true;
         },
         [&] {
             booking = AdvanceBooking();
             booking.tpcode = QStringLiteral("PB%1").arg(attempt);
             booking.tpatname = QStringLiteral("Asha Nair");
             booking.TSEX = QStringLiteral("Female");
             booking.trefby = booking.tconsin = QStringLiteral("C1");
             booking.tbdate = booking.tadmission = QDate(2026, 3, 5);
             booking.tamt = QStringLiteral("500");
         }},
        {"OPD visit", "PAYMENT",
         [&](UndecidedSave& undecided) {
             OpdVisitEntry e;
             e.newVisit = true;
             e.patno = QStringLiteral("OV%1").arg(attempt);
             e.pcode = QStringLiteral("PV%1").arg(attempt);
             e.name = QStringLiteral("Meena Iyer");
             e.sex = QStringLiteral("F");
             e.cons = QStringLiteral("C1");
             e.visitDate = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
             e.expiry = QDate(2026, 12, 31);
             e.chargeCode = QStringLiteral("C1");
             e.amount = 150;
             return !saveOpdTypeVisit(e, &undecided).receipt.isEmpty();
         }},
    };
    ui().noteUnexpectedMessages(true);
    qsizetype seen = 0;   // the messages of earlier cases
    const auto told = [&](const QString& part) {
        for (qsizetype i = seen; i < ui().messages().size(); ++i)
            if (ui().messages()[i].contains(part))
                return true;
        return false;
    };
    // A refusal raised is shown as the window's handler shows it.
    const auto press = [](const Window& w, UndecidedSave& undecided) {
        try {
            return w.ok(undecided);
        } catch (const Error& e) {
            if (!isRefusal(e))
                throw;
            msgBox(e.description());
            return false;
        }
    };
    enum class Then { NextOk, ClosedAway, ClosedBack, NeverReached };
    for (const Window& w : windows) {
        for (const Then then : {Then::NextOk, Then::ClosedAway, Then::ClosedBack, Then::NeverReached}) {
            SCOPED_TRACE(std::string(w.name) + " case " + std::to_string(int(then)));
            freshSession();
            settledSaves().clear();
            seen = ui().messages().size();
            ++attempt;
            if (w.open)
                ASSERT_NO_FATAL_FAILURE(w.open());
            const int before = w.table ? rowsOn(*direct_, w.table) : 0;
            UndecidedSave undecided(w.table ? QString::fromLatin1(w.table) : QStringLiteral("BILLS"));
            proxy_->cutAfterQuery(kLastSelect, then == Then::NeverReached ? PgProxy::Cut::ServerAway : PgProxy::Cut::ReplyLost, true);
            try {
                w.ok(undecided);
                ADD_FAILURE() << "saved through a lost answer";
            } catch (const DbError& e) {
                EXPECT_EQ(e.kind(), DbErrorKind::OutcomeUnknown) << e.description().toStdString();
            }
            ASSERT_TRUE(undecided.pending()) << "the window keeps the save";
            ASSERT_EQ(readJournal().size(), 1);
            const SavedDocument document = readJournal().first().document;
            const int made = then == Then::NeverReached ? 0 : 1;
            if (w.table)
                EXPECT_EQ(rowsOn(*direct_, w.table), before + made);

            switch (then) {
            case Then::NextOk:
                ui().expectMessage(QStringLiteral("has not yet said whether %1 %2 was saved").arg(document.what, document.number));
                EXPECT_FALSE(press(w, undecided)) << "refused while the server is away";
                ui().verifyDone();
                EXPECT_TRUE(undecided.pending());
                proxy_->release();
                EXPECT_TRUE(press(w, undecided));
                EXPECT_TRUE(told(savedOutcomeText(document))) << QStringList(ui().messages().mid(seen)).join(u'|').toStdString();
                break;
            case Then::ClosedAway:
                EXPECT_EQ(undecided.close({}), unknownOutcomeText(document));
                ASSERT_EQ(readJournal().size(), 1);
                EXPECT_EQ(readJournal().first().outcome, journal_outcome::Kept);
                proxy_->release();
                start();   // the next connect settles it; told after the action under way
                ui().expectMessage(savedOutcomeText(document));
                tellSettledSaves(undecidedSaveDropRefusal);
                ui().verifyDone();
                break;
            case Then::ClosedBack:
                proxy_->release();
                EXPECT_EQ(undecided.close({}), savedOutcomeText(document));
                break;
            case Then::NeverReached:
                proxy_->release();
                EXPECT_TRUE(press(w, undecided)) << QStringList(ui().messages().mid(seen)).join(u'|').toStdString();
                EXPECT_FALSE(told(QStringLiteral("reached the server")));
                break;
            }
            EXPECT_FALSE(undecided.pending());
            if (w.table)
                EXPECT_EQ(rowsOn(*direct_, w.table), before + 1) << "saved once";
            EXPECT_TRUE(journalIsEmpty());
        }
    }
}

// Two windows driven as the clerk drives them: Ok after a lost answer keeps the window, Ok again
// while the server is away is refused naming the document, the close says it is not yet known, and
// the next connect tells it saved; closed once the server is back, the window says it is saved.
TEST_F(UnknownOutcomeTest, TheMessageAndAdvanceBookingWindowsClosedAfterALostAnswerSayWhatBecameOfTheSave)
{
    executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('MSG', 'M-0000000'), ('APT', 'AP0000'), ('ACR', 'AR00000')")));
    executeQuery(SqlFragment(QStringLiteral("insert into CONSMAST (code, Name, spl) values ('C1', 'Dr One', 'GEN')")));
    struct Window {
        const char* name;
        const char* table;
        std::function<QWidget*()> open;   // opened and typed into; its Ok button
        std::function<void()> close;
    };
    std::unique_ptr<frmzqmsg> message;
    std::unique_ptr<frmadvancebook> booking;
    const Window windows[] = {
        {"message", "zqmsg",
         [&] {
             message = std::make_unique<frmzqmsg>();
             message->load();
             message->show();
             message->Combo1->setEditText(QStringLiteral("DESK2"));
             message->txtmsg->setFocus();
             QTest::keyClicks(message->txtmsg, QStringLiteral("Ward 3 needs linen"));
             return message->Command1;
         },
         [&] { QTest::mouseClick(message->Command2, Qt::LeftButton); }},
        {"advance booking", "BILLS",
         [&] {
             booking = std::make_unique<frmadvancebook>();
             booking->load();
             booking->show();
             booking->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(booking.get()));
             booking->tpatno->setFocus();   // each number drawn as its box is entered
             booking->tpcode->setFocus();
             typeInto(booking->tpatname, QStringLiteral("Asha Nair"));
             booking->TSEX->setCurrentRow(1);
             typeInto(booking->trefby, QStringLiteral("C1"));
             typeInto(booking->tconsin, QStringLiteral("C1"));
             booking->tadmission->setDate(booking->tbdate->date().addDays(3));
             booking->trcptno->setFocus();
             typeInto(booking->tamt, QStringLiteral("5000"));
             return booking->Command1;
         },
         [&] { QTest::mouseClick(booking->Command2, Qt::LeftButton); }},
    };
    for (const Window& w : windows) {
        for (const bool backBeforeTheClose : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (backBeforeTheClose ? ", closed once the server is back" : ", closed while it is away"));
            freshSession();
            settledSaves().clear();
            QWidget* ok = w.open();
            const int before = rowsOn(*direct_, w.table);
            proxy_->cutAfterQuery(kLastSelect, PgProxy::Cut::ReplyLost, true);
            ui().expectMessage(QStringLiteral("did not answer whether "));
            QTest::mouseClick(ok, Qt::LeftButton);
            ASSERT_TRUE(ok->window()->isVisible()) << "an unknown outcome keeps the window";
            ASSERT_EQ(rowsOn(*direct_, w.table), before + 1) << "the server made the save";
            const SavedDocument document = readJournal().value(0).document;
            ASSERT_FALSE(document.number.isEmpty());

            ui().expectMessage(QStringLiteral("has not yet said whether %1 %2 was saved").arg(document.what, document.number));
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_TRUE(ok->window()->isVisible());
            if (backBeforeTheClose) {
                proxy_->release();
                ui().expectMessage(savedOutcomeText(document));
                w.close();
            } else {
                ui().expectMessage(unknownOutcomeText(document));
                w.close();
                EXPECT_EQ(readJournal().value(0).outcome, journal_outcome::Kept);
                proxy_->release();
                start();
                ui().expectMessage(savedOutcomeText(document));
                tellSettledSaves(undecidedSaveDropRefusal);
            }
            ui().verifyDone();
            EXPECT_FALSE(ok->window()->isVisible());
            EXPECT_EQ(rowsOn(*direct_, w.table), before + 1) << "saved once";
            EXPECT_TRUE(journalIsEmpty());
        }
    }
}

// The payment, OPD bill, refund and admission windows driven as the clerk drives them: Ok after a
// lost answer keeps the window; Ok again once the server is back says the save reached it, and
// the document stands once.
TEST_F(UnknownOutcomeTest, TheNextOkOfEachMoneyWindowOnceTheServerIsBackTellsTheSaveReachedItAndSavesItOnce)
{
    PaymentEntry paid = newPayment(QStringLiteral("101000"));   // past the bill: a refund is due
    ASSERT_TRUE(savePayment(paid).saved);
    for (const char* series : {"IPD", "PAT", "RFD"})
        executeQuery(SqlFragment(QStringLiteral("delete from COUNTER where NAME = ?"), {QString::fromLatin1(series)}));
    executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('IPD', 'IP1'), ('PAT', 'P00000'), ('RFD', 'RF00001')")));
    executeQuery(SqlFragment(QStringLiteral("insert into CONSMAST (code, Name, spl) values ('C1', 'Dr One', 'GEN')")));
    executeQuery(SqlFragment(QStringLiteral("insert into ROOMMAST (code, name, rtype, status) values ('R101', 'Bed R101', 'GW', 'V')")));
    const QVariantMap walkIn{{QStringLiteral("pttype"), QStringLiteral("G")}};
    // The OPD bill asks the patient's kind as it opens, and again for the next bill once saved.
    ScriptedFormOpener::install().expect(QStringLiteral("getpattype"), walkIn).expect(QStringLiteral("getpattype"), walkIn);

    std::unique_ptr<frmNewpay> payment;
    std::unique_ptr<acctformopd> bill;
    std::unique_ptr<formrefpay> refund;
    std::unique_ptr<frmnewipdreg> admission;
    const auto shown = [](QWidget* form) {
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    };
    struct Window {
        const char* name;
        const char* table;
        std::function<void()> open;   // opened and typed into
        std::function<void()> ok;     // the clerk's Ok
        std::function<QWidget*()> form;
        const char* asksFirst = nullptr;   // the question the Ok asks before it saves
    };
    const Window windows[] = {
        {"payment", "PAYMENT",
         [&] {
             payment = openPaymentWindow();
             typeInto(payment->tpatno, QStringLiteral("IP1"));
             typeInto(payment->tamt, QStringLiteral("1,250"));
         },
         [&] { QTest::mouseClick(payment->Command1, Qt::LeftButton); }, [&] { return payment.get(); }},
        {"OPD bill", "BILLS",
         [&] {
             bill = std::make_unique<acctformopd>();
             bill->load();
             shown(bill.get());
             bill->tpcode->setFocus();
             QTest::mouseClick(bill->gobt, Qt::LeftButton);
             typeInto(bill->tname, QStringLiteral("Ravi Kumar"));
             bill->tage->clear();
             typeInto(bill->tage, QStringLiteral("40"));
             bill->fg1->setFocus();
             bill->fg1->setCurrentCell(0, opd_col::Service);
             QTest::keyClicks(bill->fg1, QStringLiteral("C"));
             auto* editor = qobject_cast<QLineEdit*>(GridCellEditor::of(bill->fg1)->editor());
             ASSERT_NE(editor, nullptr);
             QTest::keyClicks(editor, QStringLiteral("BC"));
             QTest::keyClick(editor, Qt::Key_Return);
             ASSERT_EQ(bill->tnetp->text(), u"150.00");
         },
         [&] { QTest::keyClick(bill.get(), Qt::Key_F11); }, [&] { return bill.get(); }},
        {"refund", "PAYMENT",
         [&] {
             refund = std::make_unique<formrefpay>();
             refund->Form_Load();
             shown(refund.get());
             typeInto(refund->tpatno, QStringLiteral("IP1"));
             typeInto(refund->tamt, QStringLiteral("100"));
         },
         [&] { QTest::mouseClick(refund->Command1, Qt::LeftButton); }, [&] { return refund.get(); }},
        {"admission", "BILLS",
         [&] {
             admission = std::make_unique<frmnewipdreg>();
             admission->newentry = true;
             admission->load();
             shown(admission.get());
             admission->tadmtime->setDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
             admission->tpatname->setText(QStringLiteral("Ravi Kumar"));
             admission->tage->setText(QStringLiteral("52"));
             for (QLineEdit* box : {admission->trefby, admission->tconsin})
                 typeInto(box, QStringLiteral("C1"));
             typeInto(admission->troomno, QStringLiteral("R101"));
         },
         [&] { QTest::mouseClick(admission->Command1, Qt::LeftButton); }, [&] { return admission.get(); },
         "Are you sure that you want to save the record"},
    };
    const auto press = [this](const Window& w, const QString& told) {
        if (w.asksFirst)
            ui().expectMessage(QString::fromLatin1(w.asksFirst), MsgResult::Yes);
        ui().expectMessage(told);
        w.ok();
        ui().verifyDone();
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        freshSession();
        settledSaves().clear();
        ASSERT_NO_FATAL_FAILURE(w.open());
        const int before = rowsOn(*direct_, w.table);
        proxy_->cutAfterQuery(kLastSelect, PgProxy::Cut::ReplyLost, true);
        press(w, QStringLiteral("did not answer whether "));
        ASSERT_TRUE(w.form()->isVisible()) << "an unknown outcome keeps the window";
        ASSERT_EQ(rowsOn(*direct_, w.table), before + 1) << "the server made the save";
        ASSERT_EQ(readJournal().size(), 1);
        const SavedDocument document = readJournal().first().document;

        proxy_->release();
        press(w, savedOutcomeText(document));
        EXPECT_TRUE(savedOutcomeText(document).contains(QStringLiteral(". Print it from ")));
        EXPECT_EQ(rowsOn(*direct_, w.table), before + 1) << "saved once";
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
        tellSettledSaves(undecidedSaveDropRefusal);
        EXPECT_TRUE(settledSaves().isEmpty()) << "told once";
        EXPECT_TRUE(journalIsEmpty());
        start();
        EXPECT_TRUE(settledSaves().isEmpty()) << "a decided save is not told again";
    }
}

// A payment killed while its COMMIT waited; the next program settles it at its start and ends at
// its login (a quit, a kill): the save stays in the journal, settled, and the next login tells it,
// once.
TEST_F(UnknownOutcomeTest, ASaveKilledDuringCommitIsToldOnceAfterALoginWhateverEndedTheProgramBefore)
{
    for (const char* ending : {"quit", "stand"}) {
        SCOPED_TRACE(ending);
        freshSession();
        proxy_->cutAfterQuery(kLastSelect, PgProxy::Cut::Hold, true);
        Child paying(QStringLiteral("payAndStand"), {app().connectString});
        const QList<JournalEntry> asked = awaitEntry(journal_outcome::Asked);
        ASSERT_EQ(asked.size(), 1) << paying.wait(1).output.constData();
        paying.kill();
        proxy_->release();

        Child next(QStringLiteral("startAndEndAtTheLogin"), {QString::fromLatin1(ending)});
        const QList<JournalEntry> settled = awaitSettled();
        ASSERT_EQ(settled.size(), 1);
        EXPECT_EQ(settled.first().outcome, journal_outcome::NotSaved);
        EXPECT_NE(settled.first().program, asked.first().program) << "the next program holds it to tell";
        if (QByteArray(ending) == "quit")
            EXPECT_EQ(next.wait().exitCode, 0);
        else
            next.kill();
        EXPECT_EQ(readJournal().size(), 1) << "not told: kept for the next login";

        const qsizetype before = ui().messages().size();
        ui().expectMessage(notSavedOutcomeText(asked.first().document));
        startAndLogIn();
        EXPECT_EQ(ui().messages().size(), before + 1) << "one window";
        EXPECT_TRUE(journalIsEmpty());
        startAndLogIn();
        EXPECT_EQ(ui().messages().size(), before + 1) << "told once";
    }
}

// A running program whose liveness file was deleted by hand is taken for an ended one: the next
// program settles and tells its save, and the window, closed afterwards, says nothing more of it.
TEST_F(UnknownOutcomeTest, ASaveOfAProgramWhoseLivenessFileWasDeletedIsToldOnce)
{
    proxy_->cutAfterQuery(kLastSelect, PgProxy::Cut::ReplyLost, true);
    Child other(QStringLiteral("payAndCloseWhenTold"), {app().connectString});
    const QList<JournalEntry> entries = awaitEntry(journal_outcome::Unknown);
    ASSERT_EQ(entries.size(), 1) << other.wait(1).output.constData();
    proxy_->release();
    ASSERT_TRUE(QFile::remove(programFilePath(QStringLiteral("OutcomeJournal.%1.live").arg(entries.first().program))));

    const qsizetype before = ui().messages().size();
    ui().expectMessage(savedOutcomeText(entries.first().document));
    startAndLogIn();
    EXPECT_EQ(ui().messages().size(), before + 1);

    QFile close(programFilePath(QStringLiteral("close")));
    ASSERT_TRUE(close.open(QIODevice::WriteOnly));
    close.close();
    const ChildResult closed = other.wait();
    EXPECT_EQ(closed.exitCode, 0) << closed.output.constData();
    EXPECT_TRUE(closed.output.contains("closed: \n")) << "the window tells nothing more: " << closed.output.constData();
    EXPECT_EQ(rowsOn(*direct_, "PAYMENT"), 1) << "saved once";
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
    ui().expectMessage(savedOutcomeText(settledSaves().first().entry.document));
    tellSettledSaves(undecidedSaveDropRefusal);
    EXPECT_TRUE(journalIsEmpty());
}

}  // namespace
}  // namespace vitalora::test
