// The older OPD visit window of one OPD type, driven as the reception desk of OPD type 2 drives it:
// a new visit, a revisit within the card's 30 days and a re-registration after its expiry, each
// saved with its charge code and printed (golden bytes), the rows read back; Cancel giving the
// drawn OPD number and patient code back; the checks; a save failing half-way leaving nothing; the
// card expiry rule, the colours, the receipt number and the window's own card; and two programs
// saving revisits of one card at once.

#include "opd_print_fixture.h"
#include "core/money_acts.h"
#include "opd_test_data.h"

#include "../core/refusing_trigger.h"
#include "data/number_series.h"
#include "data/recordset.h"
#include "data/transaction.h"
#include "opd/opd_visit_type.h"
#include "opd/opd_visit_type_form.h"
#include "support/child_process.h"
#include "support/golden.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>

namespace vitalora::test {
namespace {

// Checks the window unanopd and the functions behind it on the hospital that addEyeOpd seeds in
// SetUp. Some tests drive the window with clicks and keys; others hand an OpdVisitEntry straight
// to saveOpdTypeVisit. Both kinds read the stored rows back with SQL. The New/Old/Cancel dialog is
// modal, so its answer must be queued with choose before the step that brings it up. Visits are
// dated kVisitDay, so expiries do not depend on the day of the run. The last but one test starts
// two child processes that run saveRevisitsOfOneCard on the same database.
const QDateTime kVisitDay(QDate(2024, 3, 10), QTime(10, 0));

// The desk's hospital: OPD type 2 with its three charge codes and colours, a consultant, a panel
// and two cards of the type: OP00050 valid to 31 March (one visit billed), OP00060 expired on 31
// January.
void addEyeOpd()
{
    insertRow("DMAST", {{"code", "D1"}, {"name", "OPHTHALMOLOGY"}, {"Main", "Y"}, {"ordno", 1}});
    // DR1 stands here as well as in CONSMAST because the group D1 on this row is what ties the
    // consultant to a DMAST department: the own-card test expects OPHTHALMOLOGY beside the name.
    // The three charges have different rates, so a test can tell from the amount alone which code
    // was used.
    for (const auto& [code, name, rate] : {std::tuple{"F2", "Eye first visit", 300}, {"R2", "Eye revisit", 150},
                                           {"X2", "Eye re-registration", 200}, {"DR1", "Dr Mehta", 0}})
        insertRow("SERVICE", {{"code", code}, {"name", name}, {"grp", "D1"}, {"rate", rate}});
    insertRow("CONSMAST", {{"code", "DR1"}, {"Name", "Dr Mehta"}, {"consdays", "Mon-Fri"}});
    insertRow("PANEL", {{"code", "HS"}, {"Name", "Health Scheme"}});
    insertRow("PAYTYPE", {{"code", "C"}, {"name", "Cash"}});
    // F2 is charged for a new visit, R2 for a revisit and X2 for a re-registration. The colour
    // numbers 10, 0, 300 are those the colour test starts from, the last one lying above the 255 a
    // colour component can hold.
    insertRow("OPDTYPE", {{"code", "2"}, {"name", "EYE"}, {"FCHCODE", "F2"}, {"RECHCODE", "R2"}, {"REFCODE", "X2"},
                          {"OPRED", 10}, {"OPGR", 0}, {"OPBL", 300}});
    insertRow("PATIENT", {{"code", "P9"}, {"Name", "Meena Iyer"}, {"age", 41}, {"Sex", "F"}, {"hsno", "H1"}});
    insertRow("PATIENT", {{"code", "P8"}, {"Name", "Arun Das"}, {"age", 60}, {"Sex", "M"}});
    insertRow("BILLS", {{"Patno", "OP00050"}, {"typ", "O"}, {"Pcode", "P9"}, {"cons", "DR1"}, {"TYPEOPD", "2"},
                        {"Panel", "HS"}, {"CARDEXP", at(31, 0, 0)}, {"bdate", at(1, 9, 0)}, {"VISITNO", 1}});
    // Later counts include this line: the two-program test's list of visits begins with its 1, and
    // the 2 BILLTR rows expected in the check test are this one and that of OP00060.
    insertRow("BILLTR", {{"Patno", "OP00050"}, {"sno", "1"}, {"qty", 1}, {"icode", "F2"}, {"amt", 300}, {"VISITNO", 1}, {"Bdate", at(1, 9, 0)},
                         {"cons", "DR1"}});
    insertRow("BILLS", {{"Patno", "OP00060"}, {"typ", "O"}, {"Pcode", "P8"}, {"cons", "DR1"}, {"TYPEOPD", "2"},
                        {"CARDEXP", QDateTime(QDate(2024, 1, 31), QTime(0, 0))},
                        {"bdate", QDateTime(QDate(2024, 1, 1), QTime(9, 0))}, {"VISITNO", 1}});
    insertRow("BILLTR", {{"Patno", "OP00060"}, {"sno", "1"}, {"qty", 1}, {"icode", "F2"}, {"amt", 300}, {"VISITNO", 1},
                         {"Bdate", QDateTime(QDate(2024, 1, 1), QTime(9, 0))}, {"cons", "DR1"}});
}

// A revisit of OP00050 as the window gathers it.
OpdVisitEntry revisitOfCard50()
{
    OpdVisitEntry e;
    e.opdType = QStringLiteral("2");
    e.patno = QStringLiteral("OP00050");
    e.pcode = QStringLiteral("P9");
    e.name = QStringLiteral("Meena Iyer");
    e.sex = QStringLiteral("F");
    e.cons = QStringLiteral("DR1");
    e.panel = QStringLiteral("HS");
    e.hsno = QStringLiteral("H1");
    e.visitDate = kVisitDay;
    e.expiry = QDate(2024, 3, 31);
    e.chargeCode = QStringLiteral("R2");
    // 150 is the rate of R2 in SERVICE, so the charge counts as the master's and not as a typed
    // one. A test that changes either of the two has to change both, or a USER's save is refused.
    e.amount = 150;
    e.existingPatient = true;
    return e;
}

VITALORA_CHILD(saveRevisitsOfOneCard)
{
    // The child has to join the parent test's database before it saves, since the card OP00050 was
    // seeded there. The first argument ends the user name, giving DESKA and DESKB, and the second
    // is the number of saves.
    openParentTestDatabase();
    app().currentUser = QStringLiteral("DESK") + args.value(0);
    QTextStream out(stdout);
    for (int i = 0; i < args.value(1).toInt(); ++i)
        out << "visit:" << saveOpdTypeVisit(revisitOfCard50()).visitNo << '\n';
    out.flush();
    return 0;
}

class OpdVisitTypeTest : public OpdPrintTest {
protected:
    void SetUp() override
    {
        // Calls DbTest::SetUp directly and so passes over the SetUp of OpdPrintTest. Whatever
        // these tests need beyond the bare database is therefore prepared below, and a change to
        // the middle class's SetUp does not reach them.
        DbTest::SetUp();
        initPrinterCodes();
        loadTuningCache();
        app().currentUser = QStringLiteral("DESK2");
        setLoggedInRole(QStringLiteral("USER"));
        installFormOpener(std::make_unique<PrinterReady>(outFile(), opened_, jobs_));
        setting(QStringLiteral("sycurrsymb"), QStringLiteral("Rs."));
        setting(QStringLiteral("SYUPDATE"), QStringLiteral("Y"));
        // The series start at OP00001 and P00001, as the Cancel test reads them back, so the first
        // numbers drawn in a test are OP00002 and P00002. The seeds that follow use numbers well
        // away from these.
        addOpdSeries();
        addEyeOpd();
    }
    void TearDown() override { DbTest::TearDown(); }

    // The window of OPD type 2, loaded with the first choice answered, and shown.
    std::unique_ptr<unanopd> open(const char* firstChoice)
    {
        // Queued first because load() brings up the dialog and does not return until it is
        // answered.
        choose(firstChoice);
        auto form = std::make_unique<unanopd>();
        form->OPDType = QStringLiteral("2");
        form->load();
        form->show();
        form->activateWindow();
        // Keyboard focus reaches a field only in an active window. Without this wait the code that
        // runs on entering a field, such as drawing the patient code, might not have run when a
        // test looks for its result.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
    // The next New/Old/Cancel dialog answered with its button; checks its title.
    void choose(const char* button)
    {
        // The handler runs later, inside the dialog's own event loop, so button is captured by
        // value; the callers pass string literals, which outlive it. The title shows that the
        // type's name was read from OPDTYPE.
        modal().expectForm(QStringLiteral("FRMNOPD"), [button](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), u"Select  EYE");
            dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
    }
    // Enters a value as the desk does: focus, replace what stands there, Return. Selecting first
    // matters because a field may already hold text, such as the card number of the visit before,
    // and typed keys would otherwise be added to it. Return lets the window look up or check the
    // entry.
    static void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        if (auto* box = qobject_cast<QLineEdit*>(field))
            box->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The printed card with the clock time of the save masked.
    QByteArray printedCard() const
    {
        // Latin-1 turns each byte into one character and back, so the printer's control bytes pass
        // through the replacement unchanged.
        QString text = QString::fromLatin1(printed());
        // The time is H:mm padded to the field's width: one width whatever the hour.
        text.replace(QRegularExpression(QStringLiteral("(\\d\\d/[A-Za-z]{3}/\\d{4}) (?:\\d:\\d\\d |\\d\\d:\\d\\d)")),
                     QStringLiteral("\\1 hh:mm"));
        return text.toLatin1();
    }
    // The first row's columns as text, joined by "|".
    static QString value(const QString& sql, QVariantList values = {})
    {
        const Recordset rs = openRecordset(SqlFragment(sql, std::move(values)));
        // The marker keeps a missing row apart from a row whose column is null or blank, which
        // comes out as empty text. A comparison with an expected value then fails visibly when
        // nothing was saved.
        if (rs.eof())
            return QStringLiteral("<none>");
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << nullToText(rs.value(i)).trimmed();
        return cells.join(u'|');
    }
    static QDate dateOf(const QString& sql)
    {
        // With no row the result is an invalid date, which equals none of the dates expected. The
        // time of day is dropped, so just the day is compared.
        const Recordset rs = openRecordset(SqlFragment(sql));
        return rs.eof() ? QDate() : toDateValue(rs.value(0)).date();
    }
    static int count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return static_cast<int>(toNumber(value(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where)));
    }
    static QString counter(const char* series)
    {
        return value(QStringLiteral("select VALUE from COUNTER where NAME = ?"), {QString::fromLatin1(series)});
    }
};

// The patient code drawn as the desk clicks the box stands selected: an existing patient's code
// typed replaces it and brings the patient.
TEST_F(OpdVisitTypeTest, ACodeTypedIntoTheClickedPatientCodeReplacesTheDrawnOne)
{
    // The stored code has two more digits than the P00002 that will be drawn, so the two cannot be
    // mistaken for each other.
    executeQuery(SqlFragment(
        QStringLiteral("insert into PATIENT (code, name, age, sex) values ('P0000002', 'Ravi Menon', 40, 'M')")));
    auto form = open("cmdnew");
    // The click lands near the right edge, where a mouse press normally puts the cursor and clears
    // a selection. The drawn code must still be selected afterwards; otherwise the typed keys
    // would join it as P00002P0000002 and no patient would be found.
    QTest::mouseClick(form->tpcode, Qt::LeftButton, {}, QPoint(form->tpcode->width() - 4, 6));
    ASSERT_TRUE(form->tpcode->hasFocus());
    EXPECT_EQ(form->tpcode->text(), u"P00002");
    QTest::keyClicks(form->tpcode, QStringLiteral("P0000002"));
    EXPECT_EQ(form->tpcode->text(), u"P0000002");
    QTest::keyClick(form->tpcode, Qt::Key_Return);
    EXPECT_TRUE(form->isExistingPatient());
    EXPECT_EQ(form->tpatname->text(), u"Ravi Menon");
}

TEST_F(OpdVisitTypeTest, TheDeskSavesANewVisitARevisitAndAReRegistrationEachWithItsChargeAndCard)
{
    auto form = open("cmdnew");
    EXPECT_EQ(form->Label5->text(), u"EYE New Visit");
    EXPECT_EQ(form->topdno->text(), u"OP00002");
    EXPECT_FALSE(form->topdno->isEnabled());
    EXPECT_EQ(form->lbvstno->text(), u"1");

    // A new visit: the patient code is drawn on entering its empty field; the visit date picked.
    form->tdate->setDateTime(kVisitDay);
    // Entering the field is what draws the code, so a plain setFocus is used here; the helper type
    // would overwrite it. Return then looks P00002 up, finds no patient and leaves the entry a new
    // one.
    form->tpcode->setFocus();
    EXPECT_EQ(form->tpcode->text(), u"P00002");
    QTest::keyClick(form->tpcode, Qt::Key_Return);
    EXPECT_FALSE(form->isExistingPatient());
    // 10 March plus 30 days: 21 days reach 31 March and the other 9 give 9 April.
    EXPECT_EQ(form->TEXPDATE->date(), QDate(2024, 4, 9));
    type(form->tpatname, QStringLiteral("Kavya Rao"));
    type(form->TSEX, QStringLiteral("f"));
    EXPECT_EQ(form->TSEX->text(), u"F");
    type(form->tage, QStringLiteral("29"));
    type(form->Tcons, QStringLiteral("DR1"));
    EXPECT_EQ(form->tconsname->text(), u"Dr Mehta");
    form->tamt->setText(QStringLiteral("1"));   // typed amounts give way to the rate
    // After a save the window asks New/Old/Cancel again, so the answer must be waiting before the
    // click. Choosing Old here turns the same window to the revisit that follows.
    choose("cmdold");
    form->saveprnt->click();
    EXPECT_TRUE(matchesGoldenBytes(printedCard(), QStringLiteral("opd_type_new_visit.txt")));
    EXPECT_EQ(value("select TYPEOPD, pcode, cons, amt, visitno from BILLS "
                    "where patno = 'OP00002' and typ = 'O'"),
              u"2|P00002|DR1|300|1");
    EXPECT_EQ(dateOf(QStringLiteral("select cardexp from BILLS where patno = 'OP00002'")), QDate(2024, 4, 9));
    EXPECT_EQ(value("select icode, amt, visitno from BILLTR where patno = 'OP00002'"), u"F2|300|1");
    // The receipt number is the card number, a slash and the visit number, so the first visit of
    // OP00002 gets OP00002/1.
    EXPECT_EQ(value("select rectno, amt, ptype, paymode from PAYMENT where patno = 'OP00002'"),
              u"OP00002/1|300|PA|C");
    EXPECT_EQ(value("select name, sex, age from PATIENT where code = 'P00002'"), u"Kavya Rao|F|29");

    // A revisit within the card's days: the card found by its number, the visit numbered on.
    EXPECT_EQ(form->Label5->text(), u"EYE Re Visit");
    // Set before the card number is typed, so that the card is judged on 10 March 2024. On a visit
    // day after 31 March the same card would count as expired and be charged 200 instead of 150.
    form->tdate->setDateTime(kVisitDay);
    type(form->topdno, QStringLiteral("OP00050"));
    EXPECT_EQ(form->tpatname->text(), u"Meena Iyer");
    EXPECT_FALSE(form->tpatname->isEnabled());
    EXPECT_TRUE(form->Tcons->isEnabled());
    // The card has one billed visit, so this one is the second. The expiry stays 31 March: a
    // revisit does not lengthen the card.
    EXPECT_EQ(form->lbvstno->text(), u"2");
    EXPECT_FALSE(form->isReRegistration());
    EXPECT_TRUE(form->Lblreregis->isHidden());
    EXPECT_EQ(form->TEXPDATE->date(), QDate(2024, 3, 31));
    EXPECT_EQ(form->tamt->text(), u"150");
    choose("cmdold");
    form->saveprnt->click();
    EXPECT_TRUE(matchesGoldenBytes(printedCard(), QStringLiteral("opd_type_revisit.txt")));
    EXPECT_EQ(value("select icode, amt from BILLTR where patno = 'OP00050' and visitno = 2"), u"R2|150");
    EXPECT_EQ(value("select rectno from PAYMENT where patno = 'OP00050'"), u"OP00050/2");
    EXPECT_EQ(count("BILLS", "patno = 'OP00050'"), 1) << "a revisit writes no registration row";

    // A re-registration after the expiry: the banner, the re-registration charge, a new expiry.
    form->tdate->setDateTime(kVisitDay);
    // This card ran out on 31 January, so a visit on 10 March re-registers it. The visit number
    // still goes on from 1 to 2, while the expiry starts afresh from the visit day: 10 March plus
    // 30 days.
    type(form->topdno, QStringLiteral("OP00060"));
    EXPECT_TRUE(form->isReRegistration());
    EXPECT_FALSE(form->Lblreregis->isHidden());
    EXPECT_EQ(form->Lblreregis->text(), u"R E R E G   I   S  T R A  T   I   O N");
    EXPECT_EQ(form->TEXPDATE->date(), QDate(2024, 4, 9));
    EXPECT_EQ(form->tamt->text(), u"200");
    choose("cmdcancel");
    form->saveprnt->click();
    EXPECT_TRUE(matchesGoldenBytes(printedCard(), QStringLiteral("opd_type_reregistration.txt")));
    EXPECT_EQ(value("select icode, amt, visitno from BILLTR where patno = 'OP00060' and visitno = 2"),
              u"X2|200|2");
    // The new expiry is written to the card's BILLS row; a re-registration that left it at 31
    // January would make the next visit a re-registration too.
    EXPECT_EQ(dateOf(QStringLiteral("select cardexp from BILLS where patno = 'OP00060'")), QDate(2024, 4, 9));
    EXPECT_TRUE(form->isHidden()) << "Cancel in a later dialog closes the window";
}

TEST_F(OpdVisitTypeTest, CancelGivesTheDrawnOpdNumberAndPatientCodeBack)
{
    auto form = open("cmdnew");
    EXPECT_EQ(form->topdno->text(), u"OP00002");
    form->tpcode->setFocus();
    EXPECT_EQ(form->tpcode->text(), u"P00002");
    // The counter moves when the number is drawn, not when the visit is saved. An abandoned visit
    // would therefore leave a gap in the series unless Cancel put the number back.
    EXPECT_EQ(counter("OPD"), u"OP00002");
    form->canc->click();
    EXPECT_EQ(counter("OPD"), u"OP00001");
    EXPECT_EQ(counter("PAT"), u"P00001");

    auto again = open("cmdnew");
    EXPECT_EQ(again->topdno->text(), u"OP00002") << "the next new visit gets the same number";
    again->canc->click();
}

TEST_F(OpdVisitTypeTest, CancelInTheFirstDialogLeavesTheClosingToTheOpener)
{
    // The helper open is not used, because it would show the window and wait for it to become
    // active. After Cancel, load() just leaves CANcme set, and whoever opened the window has to
    // look at it.
    choose("cmdcancel");
    unanopd form;
    form.OPDType = QStringLiteral("2");
    form.load();
    EXPECT_TRUE(form.CANcme);
    // The flag can also be read by name through Qt's property system, so an opener that holds a
    // plain QWidget or QObject can ask for it without knowing the class.
    EXPECT_TRUE(form.property("CANcme").toBool());
    EXPECT_EQ(counter("OPD"), u"OP00001");
}

TEST_F(OpdVisitTypeTest, ChecksRefuseInOrderAndWriteNothing)
{
    struct Case {
        const char* name;
        const char* panel;
        const char* hsno;
        const char* pcode;
        const char* cons;
        const char* sex;
        const char* message;
        const char* field;
    };
    // Every row but the last lacks one thing, which ties each message to its field. The panel " hs
    // " counts as HS despite blanks and small letters, and therefore asks for a scheme number; a
    // single blank counts as empty. The last row is complete and gets an empty message and field,
    // which means accepted.
    const Case cases[] = {
        {" ", "", "", "P1", "DR1", "M", "Cannot leave patient name empty", "tpatname"},
        {"Ravi", " hs ", " ", "P1", "DR1", "M", "Cannot leave Health scheme number empty", "thsno"},
        {"Ravi", "HS", "H2", "", "DR1", "M", "Cannot leave patient code empty", "tpcode"},
        {"Ravi", "", "", "P1", " ", "M", "Cannot leave CONSULTANT code empty", "Tcons"},
        {"Ravi", "", "", "P1", "DR1", " ", "Cannot leave sex field  empty", "TSEX"},
        {"Ravi", "hs", "H2", "P1", "DR1", "M", "", ""},
    };
    for (const Case& c : cases) {
        OpdVisitEntry e;
        e.name = QString::fromLatin1(c.name);
        e.panel = QString::fromLatin1(c.panel);
        e.hsno = QString::fromLatin1(c.hsno);
        e.pcode = QString::fromLatin1(c.pcode);
        e.cons = QString::fromLatin1(c.cons);
        e.sex = QString::fromLatin1(c.sex);
        const OpdVisitRefusal r = opdVisitRefusal(e);
        EXPECT_EQ(r.message, QString::fromLatin1(c.message)) << c.message;
        EXPECT_EQ(r.field, QString::fromLatin1(c.field)) << c.message;
    }

    auto form = open("cmdnew");
    // Nothing has been typed yet, so the message that comes shows which check runs first. It must
    // be expected before the click, because it appears while the click is being handled.
    ui().expectMessage(QStringLiteral("Cannot leave patient name empty"));
    form->savebt->click();
    EXPECT_EQ(count("BILLTR"), 2);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->focusWidget(), form->tpatname) << "the refused field takes the focus";
    type(form->tpatname, QStringLiteral("Ravi"));
    ui().expectMessage(QStringLiteral("Please enter (M)ale/(F)emale"));
    type(form->TSEX, QStringLiteral("x"));
    EXPECT_EQ(form->focusWidget(), form->TSEX) << "the focus stays in the sex field";
    form->canc->click();
}

TEST_F(OpdVisitTypeTest, ASaveFailingHalfWayLeavesNoPatientBillLineOrPayment)
{
    // The first visit of the card OP00002 gets the receipt OP00002/1, so refusing that value in
    // PAYMENT stops this save at its payment. The patient, registration and charge rows must then
    // vanish with it, which needs all of them in one transaction.
    refuseRowsWhere(QStringLiteral("PAYMENT"), QStringLiteral("rectno"), QStringLiteral("OP00002/1"));
    auto form = open("cmdnew");
    form->tdate->setDateTime(kVisitDay);
    // Draws P00002; without a patient code the save would stop at its checks and not get as far as
    // the database.
    form->tpcode->setFocus();
    type(form->tpatname, QStringLiteral("Kavya Rao"));
    type(form->TSEX, QStringLiteral("F"));
    type(form->Tcons, QStringLiteral("DR1"));
    ui().expectMessage(QString());
    form->savebt->click();
    EXPECT_EQ(count("BILLS", "patno = 'OP00002'"), 0);
    EXPECT_EQ(count("PATIENT", "code = 'P00002'"), 0);
    EXPECT_EQ(count("BILLTR", "patno = 'OP00002'"), 0);
    EXPECT_EQ(count("PAYMENT"), 0);
    EXPECT_EQ(form->tpatname->text(), u"Kavya Rao") << "what was typed stays for another try";
    form->canc->click();
}

TEST_F(OpdVisitTypeTest, TheCardExpiryRuleDecidesBetweenRevisitAndReRegistration)
{
    struct Case {
        bool newEntry;
        QDate visit;
        std::optional<QDate> expiry;
        bool reRegistration;
        std::optional<QDate> shown;
    };
    const QDate end(2024, 3, 31);
    // A new entry ignores the expiry passed in and gets visit plus 30 days. For an old card the
    // expiry day is still valid: 31 March against 31 March is a revisit, 1 April a re-registration
    // that runs to 1 May. A card without an expiry gives none back.
    const Case cases[] = {
        {true, QDate(2024, 3, 10), end, false, QDate(2024, 4, 9)},
        {false, end, end, false, end},                                     // the expiry day itself
        {false, QDate(2024, 4, 1), end, true, QDate(2024, 5, 1)},
        {false, QDate(2024, 3, 1), end, false, end},
        {false, QDate(2024, 4, 1), std::nullopt, false, std::nullopt},   // no expiry known: never expired
    };
    for (const Case& c : cases) {
        const CardExpiryDecision d = cardExpiryRule(c.newEntry, c.visit, c.expiry);
        EXPECT_EQ(d.reRegistration, c.reRegistration) << c.visit.toString().toStdString();
        EXPECT_EQ(d.expiry, c.shown) << c.visit.toString().toStdString();
    }
    // A card saved without an expiry date is valid for 30 days from its registration.
    executeQuery(SqlFragment(QStringLiteral("update BILLS set CARDEXP = null where patno = 'OP00050'")));
    // The card was registered on 1 March, and 30 days on is 31 March, the same day its stored
    // expiry had named.
    EXPECT_EQ(readOpdCard(QStringLiteral("OP00050")).expiry, QDate(2024, 3, 31));
    EXPECT_EQ(readOpdCard(QStringLiteral("OP00050")).name, u"Meena Iyer");
    EXPECT_FALSE(readOpdCard(QStringLiteral("OP99999")).found);
    EXPECT_EQ(nextOpdVisitNumber(QStringLiteral("OP00050")), 2);
    // Numbering goes on from the card's billed visits, and a card with none starts at 1.
    EXPECT_EQ(nextOpdVisitNumber(QStringLiteral("OP99999")), 1);
}

TEST_F(OpdVisitTypeTest, ReceiptNumbersOfTwoCardsNeverCollide)
{
    // The slash keeps the numbers apart: card 12 with visit 34 and card 123 with visit 4 would
    // both read 1234 without it. Blanks around the card number are dropped first.
    EXPECT_EQ(opdVisitReceiptNumber(QStringLiteral(" 12 "), 34), u"12/34");
    EXPECT_EQ(opdVisitReceiptNumber(QStringLiteral("123"), 4), u"123/4");
    EXPECT_EQ(opdVisitReceiptNumber(QStringLiteral("OP0000001"), 12), QString()) << "too long: drawn from RCP";
    OpdVisitEntry e = revisitOfCard50();
    e.patno = QStringLiteral("OP0000050");
    insertRow("BILLS", {{"Patno", "OP0000050"}, {"typ", "O"}, {"Pcode", "P9"}, {"cons", "DR1"}, {"TYPEOPD", "2"}});
    // A line of visit 9 makes the next visit 10. OP0000050/10 has twelve characters, as many as
    // the OP0000001/12 found too long above, so the save takes its receipt from the series.
    insertRow("BILLTR", {{"Patno", "OP0000050"}, {"sno", "1"}, {"qty", 1}, {"icode", "F2"}, {"VISITNO", 9}});
    EXPECT_EQ(saveOpdTypeVisit(e).receipt, u"R000002");
}

TEST_F(OpdVisitTypeTest, ColoursFollowTheTypeComponents)
{
    OpdTypeInfo t;
    // 10, 0, 300 gives the colour 10, 0, 255, since a component above 255 is cut to 255. Labels
    // whose three components are all 0 get no colour of their own, so that result stays empty.
    t.back[0] = 10, t.back[2] = 300;
    OpdTypeColours c = opdTypeColours(t);
    EXPECT_EQ(c.window, QColor(10, 0, 255));
    EXPECT_FALSE(c.labels);
    t.back[0] = 0;
    EXPECT_FALSE(opdTypeColours(t).window) << "0, 0, 300 keeps the default colours";
    t.back[2] = 0;
    t.labels[1] = 200;
    c = opdTypeColours(t);
    EXPECT_EQ(c.labels, QColor(0, 200, 0));
    EXPECT_EQ(c.frame, QColor(0, 0, 0)) << "labels coloured while the back is 0: a black frame";
}

TEST_F(OpdVisitTypeTest, TheWindowsOwnCardPrintsItsFourteenLines)
{
    OpdTypeCard card;
    card.visitDate = kVisitDay;
    card.typeName = QStringLiteral("EYE");
    card.reRegistration = true;
    card.amount = QStringLiteral("200");
    card.expiry = QDate(2024, 4, 9);
    card.patno = QStringLiteral("OP00060");
    card.pcode = QStringLiteral("P8");
    card.name = QStringLiteral("Arun Das");
    card.sex = QStringLiteral("M");
    card.age = QStringLiteral("60");
    card.mons = QStringLiteral("0");
    card.days = QStringLiteral("0");
    card.consName = QStringLiteral("Dr Mehta");
    card.consDays = QStringLiteral("Mon-Fri");
    card.cons = QStringLiteral("DR1");
    card.panel = QStringLiteral("   ");
    const QStringList lines = opdTypeCardLines(card, consultantDepartment(card.cons));
    ASSERT_EQ(lines.size(), 14);
    // Months and days of 0 are left out of the age, so just the years are printed.
    EXPECT_EQ(lines[9], u"Sex         MAge:60 yrs ");
    EXPECT_EQ(lines[10], u"Consultant  Dr Mehta  (OPHTHALMOLOGY)Mon-Fri");
    EXPECT_TRUE(lines[11].isEmpty()) << "a panel of blanks prints an empty line";
    // Bold is switched on at the start of the first line and off at the end of the third, so it
    // spans three lines. Moving or dropping one of these lines could leave the rest of the card in
    // bold.
    EXPECT_TRUE(lines[0].startsWith(QString::fromLatin1(app().billBoldOn)));
    EXPECT_FALSE(lines[0].contains(QString::fromLatin1(app().billBoldOff)));
    EXPECT_TRUE(lines[2].endsWith(QString::fromLatin1(app().billBoldOff)));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("Rs. 200 /-")));
    printOpdTypeCard(card, false);
    // Compared without masking: the date and time come from kVisitDay, so the bytes are the same
    // on each run.
    EXPECT_TRUE(matchesGoldenBytes(printed(), QStringLiteral("opd_type_own_card.txt")));
}

TEST_F(OpdVisitTypeTest, TwoProgramsSavingRevisitsOfOneCardGetConsecutiveVisitNumbers)
{
    constexpr int kEach = 4;
    // Both children are started before either is waited for, so that their saves can overlap.
    Child first(QStringLiteral("saveRevisitsOfOneCard"), {QStringLiteral("A"), QString::number(kEach)});
    Child second(QStringLiteral("saveRevisitsOfOneCard"), {QStringLiteral("B"), QString::number(kEach)});
    for (Child* child : {&first, &second}) {
        const ChildResult result = child->wait(60000);
        ASSERT_EQ(result.exitCode, 0) << result.output.constData();
    }
    QStringList visits;
    for (Recordset rs = openRecordset(SqlFragment(
             QStringLiteral("select visitno from BILLTR where patno = 'OP00050' order by visitno")));
         !rs.eof(); rs.moveNext())
        visits << nullToText(rs.value(0));
    QStringList expected;
    // Visit 1 was seeded and 2 times 4 are added, so the list must run from 1 to 9. Two programs
    // that both read 1 as the last visit would both save a 2, and the list would show that number
    // twice.
    for (int n = 1; n <= 1 + 2 * kEach; ++n)
        expected << QString::number(n);
    EXPECT_EQ(visits, expected);
    EXPECT_EQ(count("PAYMENT", "patno = 'OP00050'"), 2 * kEach);
}

// The visit's charge and date keep the money rules in the save: the master's charge, worked out
// with more decimals, is stored in paise; a charge off the master's is a typed one, refused with
// more than two decimals and, for a USER while syopchnamt is not Y, refused whatever it is; a
// negative one and a visit of a closed day are refused with nothing written.
TEST_F(OpdVisitTypeTest, TheVisitsChargeAndDateKeepTheMoneyRules)
{
    const auto storedCharge = [](int visitNo) {
        return toNumber(lookupField(QStringLiteral("patno"), QStringLiteral("OP00050"), QStringLiteral("BILLTR"),
                                    QStringLiteral("amt"), QStringLiteral("visitno"), QString::number(visitNo)));
    };
    executeQuery(SqlFragment(QStringLiteral("update SERVICE set rate = 150.4567 where code = 'R2'")));
    OpdVisitEntry computed = revisitOfCard50();
    // Equal to the master's rate, so the four decimals are allowed and rounded to 150.46. The
    // 12.3456 below is off the master's rate and is refused for its decimals.
    computed.amount = 150.4567;
    EXPECT_EQ(storedCharge(saveOpdTypeVisit(computed).visitNo), 150.46);
    executeQuery(SqlFragment(QStringLiteral("update SERVICE set rate = 150 where code = 'R2'")));

    // Taken once, after the first save, and compared in the refused cases. Those stand first in
    // the table for that reason: a saved case placed before them would add a payment and make the
    // comparison fail.
    const double payments = countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"));
    struct Case {
        const char* who;
        const char* role;
        const char* syopchnamt;
        double amount;
        const char* refusal; // empty: saved
    } cases[] = {
        {"a USER off the master's rate", "USER", "N", 1,
         "You may not change the rate 150.00 of the master: ask a manager"},
        {"four decimals typed, even by a manager", "MANAGER", "N", 12.3456, "has more than two decimals"},
        {"a USER with syopchnamt Y", "USER", "Y", 120, ""},
        {"a manager", "MANAGER", "N", 175, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        setLoggedInRole(QString::fromLatin1(c.role));
        cacheTuning(QStringLiteral("syopchnamt"), QString::fromLatin1(c.syopchnamt));
        OpdVisitEntry typed = revisitOfCard50();
        typed.amount = c.amount;
        if (*c.refusal) {
            EXPECT_TRUE(refusalOf([&] { saveOpdTypeVisit(typed); }).contains(QString::fromLatin1(c.refusal)));
            EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT")), payments);
        } else {
            EXPECT_EQ(storedCharge(saveOpdTypeVisit(typed).visitNo), c.amount);
        }
    }
    setLoggedInRole(QStringLiteral("USER"));
    cacheTuning(QStringLiteral("syopchnamt"), QStringLiteral("N"));

    const double lines = countRows(QStringLiteral("*"), QStringLiteral("BILLTR"));
    OpdVisitEntry negative = revisitOfCard50();
    // Any refusal will do here, since -5 also differs from the master's 150. The day is closed
    // only afterwards, because a closed day would refuse this entry as well.
    negative.amount = -5;
    EXPECT_FALSE(refusalOf([&] { saveOpdTypeVisit(negative); }).isEmpty());
    cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    // The last close is 10 March 23:59 and the visit is at 10:00 that day, so the visit falls in a
    // closed day.
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                             {QDateTime(kVisitDay.date(), QTime(23, 59))}));
    EXPECT_TRUE(refusalOf([] { saveOpdTypeVisit(revisitOfCard50()); }).contains(u"Last Day Close Date"));
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR")), lines);
}

}  // namespace
}  // namespace vitalora::test
