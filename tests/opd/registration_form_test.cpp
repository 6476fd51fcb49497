// The OPD registration window driven as the reception desk does: a new patient typed in and saved
// with F11, a repeat visit picked with "...", a refusal that keeps the window and its entries, the
// mandatory-field rules ticked under F6, "&Print " with the printing not built yet and the fresh
// window it opens, and the window's picture.

#include "../billing/scripted_form_opener.h"
#include "core/money_acts.h"
#include "opd_test_data.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include "core/menu_rules.h"
#include "core/menu_tree.h"
#include "app/program_forms.h"
#include "core/startup.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "opd/opd_layout_form.h"
#include "opd/registration_form.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace vitalora::test {
namespace {

// Each test drives a real frmnewOPD with key presses and clicks, then checks both the widgets and
// the tables behind them. Dialogs are announced to ui() before the key or click that raises them,
// because the dialog comes up inside that call. SetUp stores just enough master data for one
// consultant, so a test that needs more prefixes, patients or settings adds them before it opens
// the window.
class RegistrationFormTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("DESK1");
        setLoggedInRole(QStringLiteral("USER"));
        const auto run = [](const char* sql, QVariantList values = {}) {
            executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
        };
        // Tests that name OP00002, R000002 or P00002 count on their save being the first one to
        // draw from these series.
        addOpdSeries();
        // C1 stands in two tables: CONSMAST carries the department GEN, while SERVICE carries the
        // rate 200 that shows up as the consultation charge. Without either row the amounts or the
        // department expected below would not appear.
        run("insert into CONSMAST (code, Name, spl) values ('C1', 'Dr One', 'GEN')");
        run("insert into SERVICE (code, name, rate) values ('C1', 'Dr One', 200)");
        run("insert into SPLMAST (code, name) values ('GEN', 'General')");
        // Only Mr. is stored, so the Mrs. typed by fillNewPatient is new and takes prefixmas from
        // one row to two.
        run("insert into prefixmas (code) values ('Mr.')");
        run("insert into fpre (code) values ('S/O')");
        run("insert into PAYTYPE (code, name) values ('C', 'Cash')");
    }
    static std::unique_ptr<frmnewOPD> open(const QString& previousOpd = {}, const QString& previousReceipt = {})
    {
        auto form = std::make_unique<frmnewOPD>();
        // The previous numbers are set before load() so that they are in place when the window
        // fills itself.
        form->prvscreenopdno = previousOpd;
        form->prvscreenreceiptno = previousReceipt;
        form->load();
        form->show();
        form->activateWindow();
        // Key events and focus checks need the active window, so the test waits for it here. A
        // timeout is recorded as a failure but does not stop the test, since a function that
        // returns a value cannot use ASSERT.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
    // Types into the field and leaves it with Enter, as the desk does.
    static void type(QWidget* field, const QString& text)
    {
        // The keys go in at the cursor or replace the selection; nothing is cleared first. To
        // replace old text the caller selects it beforehand. The closing Return matters as well:
        // the lookups and checks the tests rely on follow from entering a field, which setText
        // alone would not imitate.
        field->setFocus();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // A control of the window found by its name.
    template <typename W = QWidget> static W* control(QWidget& form, const char* name)
    {
        W* found = form.findChild<W*>(QString::fromLatin1(name));
        // A wrong name or type is reported with the name, yet the null pointer is still returned
        // and the caller goes on with it.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void fillNewPatient(frmnewOPD& form)
    {
        auto* prefix = control<QComboBox>(form, "pre");
        prefix->setFocus();
        // The editable box may already show a prefix, so its text is selected for Mrs. to replace
        // it instead of being added to it.
        prefix->lineEdit()->selectAll();
        type(prefix, QStringLiteral("Mrs."));
        type(control(form, "tpatname"), QStringLiteral("Asha Rao"));
        type(control(form, "tage"), QStringLiteral("34"));
        type(control(form, "Txtrphone"), QStringLiteral("98450"));
        // The consultant code brings in name, department and charge, so after this call the form
        // stands at charge 200 and paid 200, ready to save.
        type(control(form, "tconsin"), QStringLiteral("C1"));
    }
    // Counts the whole table. A test that saves more than once has to take a count beforehand and
    // compare the difference.
    static int rows(const char* table) { return int(countRows(QStringLiteral("*"), QString::fromLatin1(table))); }
};

TEST_F(RegistrationFormTest, ANewPatientTypedInIsSavedWithF11AndTheWindowCloses)
{
    auto form = open();
    // The number is drawn only by the save, so the box for it is closed and the help line says so.
    // The status bar stays hidden because open() was given no previous registration.
    EXPECT_EQ(form->lblIPHELP->text(), u"OPD No will be generated once you save the entry");
    EXPECT_FALSE(form->tpatno->isEnabled());
    EXPECT_FALSE(form->frmstatusbar->isVisible());
    fillNewPatient(*form);
    EXPECT_EQ(form->Cbosex->currentText(), u"F") << "the prefix Mrs. sets the sex";
    EXPECT_EQ(form->tconsin->text(), u"C1");
    EXPECT_EQ(form->labconsinch->text(), u"Dr One");
    EXPECT_EQ(form->tdept->text(), u"GEN");
    EXPECT_EQ(form->txtConsCharge->text(), u"200");
    EXPECT_EQ(form->txtpaidamt->text(), u"200");
    EXPECT_EQ(rows("prefixmas"), 2) << "the new prefix is learnt";

    // Ok prints nothing and opens no window: it says what it saved before the window goes.
    ui().expectEnter(QStringLiteral("OPD Card saved with OPD No. OP00002 with receipt no R000002"));
    QTest::keyClick(form.get(), Qt::Key_F11);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->tpatno->text(), u"OP00002");
    // The generated number is followed through the tables: BILLS row OP00002 leads to patient
    // P00002, whose name must be the one typed. One registration adds one charge line and one
    // payment.
    EXPECT_EQ(lookupField(QStringLiteral("patno"), QStringLiteral("OP00002"), QStringLiteral("BILLS"),
                          QStringLiteral("pcode")),
              u"P00002");
    EXPECT_EQ(lookupByCode(QStringLiteral("P00002"), QStringLiteral("PATIENT")), u"Asha Rao");
    EXPECT_EQ(rows("BILLTR"), 1);
    EXPECT_EQ(rows("PAYMENT"), 1);
}

// The consultation charge box opens exactly for whom the save takes a typed charge (the manager
// roles, syopchnamt N): ADMIN's typed charge is saved; a charge put into a USER's closed box is
// refused by the save.
TEST_F(RegistrationFormTest, TheChargeBoxOpensExactlyForWhomTheSaveTakesATypedCharge)
{
    // With N and the role USER, the master rate of 200 is binding; the other two roles in the loop
    // may still depart from it.
    cacheTuning(QStringLiteral("syopchnamt"), QStringLiteral("N"));
    for (const char* role : {"USER", "ADMIN", "MANAGER"}) {
        SCOPED_TRACE(role);
        setLoggedInRole(QString::fromLatin1(role));
        auto form = open();
        fillNewPatient(*form);
        // From here to the end of the loop body this flag hides the fixture's open(), so the
        // window has to be built above it.
        const bool open = !form->txtConsCharge->isReadOnly();
        EXPECT_EQ(open, qstrcmp(role, "USER") != 0);
        // All three roles share one database, so the outcome is measured as a difference: no new
        // line for USER, one each for ADMIN and MANAGER.
        const int lines = rows("BILLTR");
        if (open) {
            form->txtConsCharge->setFocus();
            form->txtConsCharge->selectAll();
            type(form->txtConsCharge, QStringLiteral("150"));
            ui().expectEnter(QStringLiteral("OPD Card saved with OPD No."));
        } else {
            // Read-only stops typing but not setText, so 150 reaches the save and the save's own
            // check has to refuse it.
            form->txtConsCharge->setText(QStringLiteral("150"));
            ui().expectMessage(QStringLiteral("You may not change the rate 200.00 of the master: ask a manager"));
        }
        QTest::keyClick(form.get(), Qt::Key_F11);
        // Checked inside the loop, so a dialog that never came is reported under the role that
        // missed it.
        ui().verifyDone();
        EXPECT_EQ(rows("BILLTR"), lines + (open ? 1 : 0));
        // The filter leaves out lines at the master rate. Had the save stored 200 instead of the
        // typed 150, no row would match and the comparison would fail.
        if (open)
            EXPECT_EQ(toNumber(openRecordset(SqlFragment(QStringLiteral("select max(amt) from BILLTR where amt < 200")))
                                   .value(0)),
                      150);
    }
}

TEST_F(RegistrationFormTest, ThePrefixOpensOnTheFirstDefaultPrefixNotASortedOne)
{
    // The fixture's own Mr. is removed first, so the list holds exactly these four in the order
    // inserted. Sorted by name, Master would come first; index 3 shows that the insertion order is
    // kept.
    executeQuery(SqlFragment(QStringLiteral("delete from prefixmas")));
    for (const char* prefix : {"Mr.", "Mrs.", "Ms.", "Master"})
        executeQuery(SqlFragment(QStringLiteral("insert into prefixmas (code) values (?)"), {QString::fromLatin1(prefix)}));
    auto form = open();
    EXPECT_EQ(form->pre->currentText(), u"Mr.");
    EXPECT_EQ(form->pre->itemText(3), u"Master");
}

TEST_F(RegistrationFormTest, ARepeatVisitTakesThePatientPickedWithTheButton)
{
    // The sex is stored as a small m on purpose: the box must still show M.
    executeQuery(SqlFragment(QStringLiteral(
        "insert into PATIENT (code, name, sex, age, pre, phone1) values ('P7', 'Ravi Kumar', 'm', 40, 'Mr.', '555')")));
    // Two searches are scripted in order. The first hands back P7 with quit false; the second
    // reports quit true, as when the user backs out, and must leave the fields of the first pick
    // alone.
    auto& opener = ScriptedFormOpener::install();
    opener.expect(QStringLiteral("frmSrchPatient"),
                  {{QStringLiteral("quit"), false}, {QStringLiteral("selpcode"), QStringLiteral("P7")}});
    opener.expect(QStringLiteral("frmSrchPatient"), {{QStringLiteral("quit"), true}});
    auto form = open();
    QTest::mouseClick(control<QPushButton>(*form, "cmdPatno"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(*form, "tpcode")->text(), u"P7");
    EXPECT_EQ(control<QLineEdit>(*form, "tpatname")->text(), u"Ravi Kumar");
    EXPECT_EQ(control<QComboBox>(*form, "Cbosex")->currentText(), u"M");
    QTest::mouseClick(control<QPushButton>(*form, "cmdPatno"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(*form, "tpcode")->text(), u"P7") << "a cancelled search changes nothing";

    type(control(*form, "tconsin"), QStringLiteral("C1"));
    ui().expectMessage(QStringLiteral("OPD Card saved with OPD No. OP00002"));
    QTest::mouseClick(control<QPushButton>(*form, "Command1"), Qt::LeftButton);
    // Still one patient: a repeat visit hangs its new bill on P7 and creates no second record.
    EXPECT_EQ(rows("PATIENT"), 1);
    EXPECT_EQ(
        lookupField(QStringLiteral("pcode"), QStringLiteral("P7"), QStringLiteral("BILLS"), QStringLiteral("typ")),
        u"O");
}

TEST_F(RegistrationFormTest, ARefusalKeepsTheWindowAndTheMandatoryRulesTickedUnderF6Apply)
{
    auto form = open();
    // The name is required even before any rule is ticked. The refusal also puts the cursor into
    // the field that is missing.
    ui().expectMessage(QStringLiteral("Please enter Patient Name"));
    QTest::keyClick(form.get(), Qt::Key_F11);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->tpatname->hasFocus());

    QTest::keyClick(form.get(), Qt::Key_F6);
    ASSERT_TRUE(form->frameman->isVisible());
    form->chkpage->click();
    form->Command7->click();
    EXPECT_FALSE(form->frameman->isVisible());
    // The row is looked up by age = 1 and its phone1 is read, so one check covers both the ticked
    // rule and one left unticked.
    EXPECT_EQ(lookupField(QStringLiteral("age"), QStringLiteral("1"), QStringLiteral("mandatoryopdflds"),
                          QStringLiteral("phone1")),
              u"0");

    // The same window is used without reopening it, so the new rule has to apply at once. With
    // name and consultant filled, age is the only thing left to refuse, and no bill may be
    // written.
    type(form->tpatname, QStringLiteral("Asha Rao"));
    type(form->tconsin, QStringLiteral("C1"));
    ui().expectMessage(QStringLiteral("Please enter Age"));
    form->Command1->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(rows("BILLS"), 0);
}

TEST_F(RegistrationFormTest, PrintSavesPrintsTheCardAndOpensAFreshWindowNamingTheSave)
{
    // F12 opens both the card and a second registration window by name, so their forms have to be
    // registered before the key is pressed.
    registerOpdForms();
    registerOpdLayoutForms();
    setting(QStringLiteral("syopcdrecse"), QStringLiteral("Y"));
    auto form = open();
    fillNewPatient(*form);
    // The three dialogs are queued in the order they appear: printer, receipt question, then the
    // notice from the receipt routine. Cancelling the printer does not skip the question.
    ui().expectPrinter(QString());   // the card is printed after the printer dialog; cancelled here
    ui().expectMessage(QStringLiteral("Do you want to print receipt also"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("printOpdReceipt is not built yet"));
    QTest::keyClick(form.get(), Qt::Key_F12);
    EXPECT_EQ(rows("BILLS"), 1) << "the save completes before printing";

    frmnewOPD* fresh = nullptr;
    // Both windows carry the same object name, so the saved one is ruled out by its pointer. The
    // name is also the only ground for the cast below.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmnewOPD" && w != form.get() && w->isVisible())
            fresh = static_cast<frmnewOPD*>(w);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->lblstatusbar->text(), u"Previous OPD Card saved with OPD No. OP00002 with receipt no R000002");
    EXPECT_TRUE(fresh->tpatname->text().isEmpty());
    // The test does not own this window. Closing it schedules its deletion, and as no event loop
    // runs here, the deferred deletes are carried out by hand so that it does not outlive the
    // test.
    fresh->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(RegistrationFormTest, PrintingOpensTheCardAndOffersTheReceiptOrTheBillByItsSettings)
{
    struct Printed {
        QString what;
        QVariantList arguments;
    };
    // Static, so that the form's lambda can reach it without a capture and it still exists if the
    // registered handlers outlast this test body.
    static std::vector<Printed> printed;
    registerForm(QStringLiteral("frmOPDcardW"), {[](const QVariantMap& members) -> QWidget* {
                                                     printed.push_back({QStringLiteral("card"),
                                                                        {members.value(QStringLiteral("patno")),
                                                                         members.value(QStringLiteral("prev"))}});
                                                     return new QWidget;
                                                 },
                                                 {}});
    for (const char* routine : {"printOpdReceipt", "printOpdBillText"})
        mainProcedures().add(QString::fromLatin1(routine), [routine](const QVariantList& arguments) {
            printed.push_back({QString::fromLatin1(routine), arguments});
        });
    // One row is one call of Print_Preview: the settings, receipt number and preview flag going
    // in, then the question asked, the routine run, its last two arguments and the value left in
    // reqretform.
    struct Case {
        const char* separately; // syopcdrecse
        const char* format;     // syopcdrcfmt
        const char* receipt;
        bool preview;
        const char* question; // empty: none asked
        const char* routine;
        bool previewPassed;
        bool atOnce;
        bool reqretform;
    };
    // With syopcdrecse N the card goes out alone and reqretform stays true. With Y a second print
    // is offered: the receipt when there is a number, otherwise the bill. Format W passes preview
    // and at-once as true even though the caller asked for no preview. A preview by the caller
    // changes the wording of the question and leaves reqretform true, while the plain prints turn
    // it false.
    const Case cases[] = {
        {"N", "D", "R1", false, "", "", false, false, true},
        {"Y", "D", "R1", false, "Do you want to print receipt also", "printOpdReceipt", false, false, false},
        {"Y", "W", "R1", false, "Do you want to print receipt also", "printOpdReceipt", true, true, false},
        {"Y", "D", "R1", true, "Do you want to preview receipt also", "printOpdReceipt", true, false, true},
        {"Y", "D", "", false, "Do you want to print Bill also", "printOpdBillText", false, false, false},
    };
    for (const Case& c : cases) {
        printed.clear();
        setting(QStringLiteral("syopcdrecse"), QString::fromLatin1(c.separately));
        setting(QStringLiteral("syopcdrcfmt"), QString::fromLatin1(c.format));
        auto form = open();
        // The numbers are put straight into the boxes with nothing saved, so the case depends only
        // on the texts on the form.
        form->tpatno->setText(QStringLiteral("OP9"));
        form->trectno->setText(QString::fromLatin1(c.receipt));
        if (*c.question)
            ui().expectMessage(QString::fromLatin1(c.question), MsgResult::Yes);
        bool prv = c.preview;
        // Starts as true in each round, so a false afterwards can only have been written by the
        // call.
        bool reqretform = true;
        form->Print_Preview(prv, reqretform);
        ASSERT_GE(printed.size(), 1u) << c.question;
        EXPECT_EQ(printed[0].what, u"card");
        EXPECT_EQ(printed[0].arguments, QVariantList({QStringLiteral("OP9"), c.preview}));
        EXPECT_EQ(reqretform, c.reqretform) << c.question;
        // No second print is expected here, and printed[1] below would not exist.
        if (!*c.routine) {
            EXPECT_EQ(printed.size(), 1u);
            continue;
        }
        ASSERT_EQ(printed.size(), 2u) << c.question;
        EXPECT_EQ(printed[1].what, QString::fromLatin1(c.routine));
        const QVariantList& a = printed[1].arguments;
        // The receipt routine is keyed by the receipt number, the bill routine by the OPD number.
        EXPECT_EQ(a.first().toString(), *c.receipt ? u"R1" : u"OP9");
        // Counted from the end, so the check does not depend on how many arguments a routine takes
        // before its two flags.
        EXPECT_EQ(a.value(a.size() - 2).toBool(), c.previewPassed) << c.question;
        EXPECT_EQ(a.last().toBool(), c.atOnce) << c.question;
    }
    // The question is the same as in the second case but answered No, which must leave the card as
    // the only entry.
    ui().expectMessage(QStringLiteral("Do you want to print receipt also"), MsgResult::No);
    setting(QStringLiteral("syopcdrecse"), QStringLiteral("Y"));
    printed.clear();
    auto form = open();
    form->trectno->setText(QStringLiteral("R1"));
    bool prv = false, reqretform = true;
    form->Print_Preview(prv, reqretform);
    EXPECT_EQ(printed.size(), 1u) << "No prints nothing more; the card has gone out";
}

TEST_F(RegistrationFormTest, FunctionKeysFollowTheirSettingsAndAConcessionAboveTheChargeIsRefused)
{
    {
        // This window opens with the settings at their defaults and is dropped without saving, so
        // it adds no bill to the one read at the end.
        auto form = open();
        fillNewPatient(*form);
        QTest::keyClick(form.get(), Qt::Key_F2);
        QTest::keyClick(form.get(), Qt::Key_F4);
        EXPECT_FALSE(form->ocredit->isChecked()) << "F2 does nothing without the Cash/Credit options";
        EXPECT_FALSE(form->Frame4->isVisible()) << "F4 does nothing without syopshwcons";
    }
    // Set before the second window is opened, so that it comes up with the Cash/Credit options
    // showing.
    setting(QStringLiteral("syrqcashcred"), QStringLiteral("Y"));
    setting(QStringLiteral("syopshwcons"), QStringLiteral("Y"));
    setting(QStringLiteral("syopconsusr"), QStringLiteral("Y"));
    auto form = open();
    fillNewPatient(*form);
    EXPECT_TRUE(form->Frame7->isVisible());
    // F2 switches to credit, moving the whole 200 from paid to balance; F3 switches back to cash
    // and reverses it.
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_TRUE(form->ocredit->isChecked());
    EXPECT_EQ(form->txtpaidamt->text(), u"0");
    EXPECT_EQ(form->txtBalAmt->text(), u"200");
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_EQ(form->txtpaidamt->text(), u"200");
    EXPECT_EQ(form->txtBalAmt->text(), u"0");

    QTest::keyClick(form.get(), Qt::Key_F4);
    ASSERT_TRUE(form->Frame4->isVisible());
    ui().expectMessage(QStringLiteral("PLEASE SPECIFY THE CONCESSION AUTHORITY"));
    ui().expectMessage(QStringLiteral("Concession cannot be more than the Charges"));
    // 250 is more than the charge of 200, so after both messages the amount falls back to 0 and
    // the net stays at 200.
    type(form->tconsa, QStringLiteral("250"));
    EXPECT_EQ(form->tconsa->text(), u"0");
    EXPECT_EQ(form->txtnet->text(), u"200");
    form->tconsa->selectAll();
    // 50 of 200 gives 25 percent and a net of 150. The earlier 0 is selected first so that it is
    // replaced.
    type(form->tconsa, QStringLiteral("50"));
    EXPECT_EQ(form->tconsp->text(), u"25");
    EXPECT_EQ(form->txtnet->text(), u"150");
    QTest::keyClick(form.get(), Qt::Key_F4);
    EXPECT_FALSE(form->Frame4->isVisible());
    EXPECT_TRUE(form->tconsa->isEnabled()) << "a second F4 hides the frame and leaves its fields enabled";

    QTest::keyClick(form.get(), Qt::Key_F5);
    ASSERT_TRUE(form->frameremarks->isVisible());
    QTest::keyClicks(form->txtnremark, QStringLiteral("Review in a week"));
    // Hiding the frame is the step that carries the remark over to Text7; the save later stores it
    // in rmks.
    QTest::mouseClick(form->cmdHideRemark, Qt::LeftButton);
    EXPECT_FALSE(form->frameremarks->isVisible());
    EXPECT_EQ(form->Text7->text(), u"Review in a week");

    ui().expectMessage(QStringLiteral("OPD Card saved with OPD No. "));
    QTest::keyClick(form.get(), Qt::Key_F11);
    // No condition is needed because just one bill exists. It holds the concession of 50 apart
    // from amt, which is the net 150, and says CASH because F3 came after F2.
    Recordset bill = openRecordset(SqlFragment(QStringLiteral("select CASHCREDIT, dptcons, amt, rmks from BILLS")));
    ASSERT_FALSE(bill.eof());
    EXPECT_EQ(bill.value(0).toString(), u"CASH");
    EXPECT_EQ(toNumber(bill.value(1)), 50);
    EXPECT_EQ(toNumber(bill.value(2)), 150);
    EXPECT_EQ(bill.value(3).toString(), u"Review in a week");
}

TEST_F(RegistrationFormTest, AStoredRegistrationOpensLockedWithItsValues)
{
    {
        auto form = open();
        fillNewPatient(*form);
        ui().expectMessage(QStringLiteral("OPD Card saved with OPD No. OP00002"));
        QTest::keyClick(form.get(), Qt::Key_F11);
    }
    // Loaded but never shown: texts, read-only and enabled states can be read without a visible
    // window. PREVENTRY and patno have to be set before load(), which then fetches the stored bill
    // instead of starting a new entry.
    frmnewOPD form;
    form.PREVENTRY = true;
    form.patno = QStringLiteral("OP00002");
    form.load();
    EXPECT_FALSE(form.newentry);
    EXPECT_EQ(form.tpatno->text(), u"OP00002");
    EXPECT_EQ(form.tpatname->text(), u"Asha Rao");
    EXPECT_EQ(form.labconsinch->text(), u"Dr One");
    EXPECT_EQ(form.txtnet->text(), u"200");
    EXPECT_EQ(form.trectno->text(), u"R000002");
    EXPECT_TRUE(form.txtConsCharge->isReadOnly());
    EXPECT_FALSE(form.tpatno->isEnabled());
    EXPECT_FALSE(form.tadmtime->isEnabled());
    // The hint about a number still to be generated would be wrong for a registration that already
    // has one.
    EXPECT_TRUE(form.lblIPHELP->text().isEmpty());
}

TEST_F(RegistrationFormTest, TheMenuItemIsBuiltOnceTheProgramsFormsAreRegisteredAndSettingsNeedAManager)
{
    const MenuEntry* item = findMenuEntry(QStringLiteral("mnuopdcard"));
    ASSERT_NE(item, nullptr);
    // The menu entry exists on its own, but its command counts as built only once a form is
    // registered for it.
    registerProgramForms();
    EXPECT_TRUE(isCommandBuilt(item->command));

    auto form = open();
    ui().expectMessage(QStringLiteral("You need Manager password to access this option"));
    form->cmdSetting->click();
    // The same window is clicked again, so the role is looked at on each click and not fixed when
    // the window opens.
    setLoggedInRole(QStringLiteral("MANAGER"));
    QString caption;
    // The handler runs while the settings dialog is open and has to close it, or the click below
    // would not return. It copies the title first; an empty caption afterwards means the dialog
    // never came.
    modal().expectForm(QStringLiteral("frmOPDBillSetting"), [&caption](QWidget* settings) {
        caption = settings->windowTitle();
        settings->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    form->cmdSetting->click();
    EXPECT_EQ(caption, u"Setting for OPD Billing");
}

TEST_F(RegistrationFormTest, Screenshots)
{
    // Previous numbers are passed so that the picture includes the status bar that names the last
    // registration.
    auto form = open(QStringLiteral("OP00007"), QStringLiteral("R000009"));
    fillNewPatient(*form);
    saveScreenshot(*form, QStringLiteral("opd_registration"));
    // Both keys are pressed before the second picture, so one image shows what they open. Nothing
    // is compared here; the pictures are only saved.
    QTest::keyClick(form.get(), Qt::Key_F7);
    QTest::keyClick(form.get(), Qt::Key_F6);
    saveScreenshot(*form, QStringLiteral("opd_registration_payment_and_rules"));
}

} // namespace
} // namespace vitalora::test
