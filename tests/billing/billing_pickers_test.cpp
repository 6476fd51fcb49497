// The service, consultant, department and patient pickers over the search lists and the forms
// opened by name; the payment-document openers; the referral kinds' choice box.

#include "support/test_database.h"

#include "billing/billing_pickers.h"
#include "billing/patient_pickers.h"
#include "billing/payment_documents.h"
#include "data/app_state.h"
#include "data/queries.h"
#include "scripted_form_opener.h"
#include "ui/code_validation.h"
#include "ui/search_list_form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

// Runs the pickers and form openers against a small seeded database, with scripted answers
// standing in for the user. A test first queues the keys, message or form members it wants given
// back, then calls the picker, and last checks both the result and what the list had offered. The
// seed includes rows that break a single rule, such as a service whose department is closed, so
// that a wrong pick points at that rule. Settings and the multi-select picker live outside the
// fixture, in state that other code reads too.
class BillingPickersTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base class prepares first and the rows go in after it; TearDown runs the other way
        // round, with the base class last.
        DbTest::SetUp();
        // OLD is the department not in use and EMPTY the one that no service row names, so a
        // department list should offer CON, LAB and XR.
        run("insert into DMAST (code, name, Main, notinuse) values ('LAB', 'Laboratory', 'Y', 0), "
            "('XR', 'Radiology', 'Y', 0), ('OLD', 'Closed dept', 'Y', 1), ('CON', 'Consultation', 'Y', 0), "
            "('EMPTY', 'No services', 'Y', 0)");
        // LFT has a null notinuse and still counts as in use. GONE is in use itself but sits in
        // the closed OLD, and OFF is retired inside a department in use. That leaves two usable
        // services in LAB and one each in XR and CON, the counts that decide whether a second list
        // opens.
        run("insert into SERVICE (code, name, grp, rate, type, notinuse, perc) values "
            "('CBC', 'Blood count', 'LAB', 150, '1', 0, 0), ('LFT', 'Liver tests', 'LAB', 400, '1', null, 5), "
            "('XCH', 'Chest X-ray', 'XR', 300, '1', 0, 0), ('GONE', 'Old test', 'OLD', 10, '1', 0, 0), "
            "('C1', 'Consultation', 'CON', 500, '3', 0, 0), ('OFF', 'Retired', 'LAB', 1, '1', 1, 0)");
        run("insert into SPLMAST (code, name) values ('CARD', 'Cardiology'), ('ORTH', 'Orthopaedics')");
        // C2 carries nulls in both flags and must pass as in use and not referring-only. REF fails
        // by its refference flag alone and C3 by notinuse alone, which leaves C1 as the one
        // consultant of CARD to offer.
        run("insert into CONSMAST (code, name, pre, grp, spl, rate, notinuse, refference) values "
            "('C1', 'Rao', 'Dr.', 'CON', 'CARD', 500, 0, 'N'), ('C2', 'Iyer', 'Dr.', 'CON', 'ORTH', 400, null, null), "
            "('REF', 'Menon', null, 'CON', 'CARD', 0, 0, 'Y'), ('C3', 'Shah', null, 'CON', 'CARD', 450, 1, 'N')");
    }
    void TearDown() override
    {
        // The installed function may hold references to a test's local variables, so it must not
        // remain once the test has returned.
        installMultiSelectPicker(nullptr);
        DbTest::TearDown();
    }
    // Takes the SQL as it stands, without bound values; tests that need a date call executeQuery
    // with parameters instead.
    static void run(const char* sql) { executeQuery(SqlFragment(QString::fromLatin1(sql))); }
    // Changes the cached entry in place when the code is already there and adds one otherwise, so
    // a test can set the same code whatever was loaded before.
    static void setSetting(const QString& code, const QString& value)
    {
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, code, value}, code);
    }
    // Queues the answer to one search list. The caption and codes are filled in while the picker
    // runs, so both pointers must stay valid until it returns and mean nothing before that. Lists
    // are answered in the order queued. The key column is a parameter because the list of all
    // services is read by "Code" instead of "code".
    void pickInList(const QString& keys, QString* caption = nullptr, QStringList* codes = nullptr,
                    const QString& keyColumn = QStringLiteral("code"))
    {
        modal().expectSearchList(keys, caption, codes, keyColumn);
    }
};

TEST_F(BillingPickersTest, AConsultantInUseIsTakenAndAReferringOneOnlyWhenAllowed)
{
    // A name set beforehand shows that the picker overwrites it.
    QString name = QStringLiteral("before");
    // With the last argument true the referring consultant is taken straight from the typed code;
    // no list is queued here. The same code with false has to open the list below.
    EXPECT_EQ(pickConsultant(QStringLiteral("REF"), name, true), u"REF");
    EXPECT_EQ(name, u"Menon");

    QString caption;
    QStringList offered;
    // Ordering by name puts Iyer before Rao, hence C2 before C1, the reverse of the code order.
    pickInList(QStringLiteral("Iyer"), &caption, &offered);
    EXPECT_EQ(pickConsultant(QStringLiteral("REF"), name, false), u"C2");
    EXPECT_EQ(caption, u"Select consultant");
    EXPECT_EQ(offered, (QStringList{"C2", "C1"})) << "in use, not referring-only, ordered by name";
    EXPECT_EQ(name, u"Iyer");

    pickInList(QStringLiteral("Rao"));
    EXPECT_EQ(pickConsultant(QStringLiteral("C3"), name, false), u"C1") << "a consultant not in use";
    EXPECT_EQ(name, u"Rao");
}

TEST_F(BillingPickersTest, ConsultantsMayBeChosenBySpecialityFirst)
{
    // This setting changes how an unmatched code is read: pickConsultant tries it as a speciality
    // before it offers consultants.
    setSetting(QStringLiteral("SYCHCONS"), QStringLiteral("Y"));
    QString name;
    QStringList offered;
    // A speciality code typed skips the speciality list.
    pickInList(QStringLiteral("Rao"), nullptr, &offered);
    EXPECT_EQ(pickConsultant(QStringLiteral("CARD"), name, false), u"C1");
    EXPECT_EQ(offered, (QStringList{"C1"}));
    EXPECT_EQ(name, u"Rao");

    // The consultant-service picker always shows the speciality list.
    run("insert into SERVICE (code, name, grp, rate, type) values ('C2', 'Consultation', 'CON', 400, '3')");
    // Two answers are queued because two lists open in turn, first the specialities and then the
    // consultants of the one chosen. Orthopaedics has C2 alone, so the second list offers a single
    // row.
    QString specialityCaption;
    pickInList(QStringLiteral("Orth"), &specialityCaption);
    pickInList(QStringLiteral("Iyer"), nullptr, &offered);
    const std::optional<ZqServiceDetails> picked = pickConsultantService(QStringLiteral("C2X"));
    EXPECT_EQ(specialityCaption, u"Search Speciality ");
    EXPECT_EQ(offered, (QStringList{"C2"}));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->code, u"C2");
    EXPECT_EQ(picked->rate, 400);
}

TEST_F(BillingPickersTest, ConsultantServicesMayBeChosenSeveralAtOnce)
{
    // The seed has a consultation service for C1 only; C2 needs one of its own before it can be
    // picked as a consultant service.
    run("insert into SERVICE (code, name, grp, rate, type) values ('C2', 'Consultation', 'CON', 400, '3')");
    const std::optional<ZqServiceDetails> typed = pickConsultantService(QStringLiteral("C1"));
    ASSERT_TRUE(typed);
    // The name comes from the consultant's row: the service row C1 is called "Consultation".
    EXPECT_EQ(typed->name, u"Rao");

    MultiSelectRequest seen;
    // Stands in for the user marking rows: the picked codes go back through retcoll, each under
    // itself as key. The request is copied out so that its caption can be checked after the call.
    installMultiSelectPicker([&](MultiSelectRequest& request) {
        seen = request;
        request.retcoll->add(QStringLiteral("C2"), QStringLiteral("C2"));
        request.retcoll->add(QStringLiteral("C1"), QStringLiteral("C1"));
    });
    Collection<ZqServiceDetails> others;
    // One marked service is the return value and the rest go to others, so two marks leave one
    // entry there, numbered from 1. Which of the two comes first is left open; the test asks only
    // that they differ.
    const std::optional<ZqServiceDetails> first = pickConsultantService(QStringLiteral("X"), true, &others);
    EXPECT_EQ(seen.caption, u"Search Consultant");
    ASSERT_TRUE(first);
    ASSERT_EQ(others.count(), 1);
    EXPECT_NE(first->code, others.item(1).code);

    installMultiSelectPicker([](MultiSelectRequest&) {});
    // An empty choice gives no value, even though others still holds an entry from the call
    // before.
    EXPECT_FALSE(pickConsultantService(QStringLiteral("X"), true, &others)) << "nothing marked";
}

TEST_F(BillingPickersTest, AServiceIsTakenWhenItAndItsDepartmentAreInUse)
{
    // The code is a variable because pickService takes it by reference and may replace it with the
    // code of the service finally picked.
    QString code = QStringLiteral("LFT");
    const ZqServiceDetails service = pickService(code);
    EXPECT_EQ(service.code, u"LFT");
    EXPECT_EQ(service.grpname, u"Laboratory");
    EXPECT_EQ(service.rate, 400);
    EXPECT_EQ(service.perc, 5);

    code = QStringLiteral("C1");
    // C1 is both a service and a consultant. The name returned is put together from the
    // consultant's pre and name, "Dr." and "Rao", not from the service's own "Consultation".
    EXPECT_EQ(pickService(code).name, u"Dr. Rao") << "a consultant's printed name";

    // A department not in use: its service opens the department list; the department's single
    // service in use is then taken without a list.
    QString caption;
    QStringList departments;
    pickInList(QStringLiteral("XR"), &caption, &departments);
    code = QStringLiteral("GONE");
    EXPECT_EQ(pickService(code).code, u"XCH");
    EXPECT_EQ(caption, u"Choose Department...");
    EXPECT_EQ(departments, (QStringList{"CON", "LAB", "XR"})) << "in use and with services in use";

    // Two services in use: their list, named after the department.
    QStringList services;
    // OFF is retired, so the department list opens first. LAB still has CBC and LFT, which calls
    // for a second list, where "L" finds Liver tests.
    pickInList(QStringLiteral("LAB"));
    pickInList(QStringLiteral("L"), &caption, &services);
    code = QStringLiteral("OFF");
    EXPECT_EQ(pickService(code).code, u"LFT");
    EXPECT_EQ(caption, u"Choose Service from Laboratory");
    EXPECT_EQ(services, (QStringList{"CBC", "LFT"}));

    // The department filter: a service outside it is picked through the filtered departments.
    pickInList(QStringLiteral("XR"), nullptr, &departments);
    code = QStringLiteral("CBC");
    // The filter is a ready-made list of quoted codes. CBC would be accepted without it, but LAB
    // is not among the codes, so the typed service is refused and the departments offered shrink
    // to CON and XR.
    EXPECT_EQ(pickService(code, false, nullptr, QStringLiteral("'XR','CON'")).code, u"XCH");
    EXPECT_EQ(departments, (QStringList{"CON", "XR"}));
}

TEST_F(BillingPickersTest, APanelsOwnCodeForOneServiceStandsForIt)
{
    // PX1 stands for XCH alone, while PL2 is shared by CBC and LFT and so cannot settle on one
    // service.
    run("insert into PANELSERVRATE (panel, icode, pcode, Rate) values ('P', 'XCH', 'PX1', 280), "
        "('P', 'CBC', 'PL2', 100), ('P', 'LFT', 'PL2', 350)");
    QString code = QStringLiteral("PX1");
    EXPECT_EQ(pickService(code, false, nullptr, {}, QStringLiteral("P")).code, u"XCH");
    EXPECT_EQ(code, u"XCH") << "the caller sees the service's code";

    // Two services behind the code: the department is picked, here from a filter whose department
    // has no service in use, so that the list of every service opens instead.
    ui().expectMessage(QStringLiteral("There are no services Defined under the Department you have selected. Hence "
                                      "Showing you all the Services across all Departments"));
    QString caption;
    QStringList all;
    pickInList(QStringLiteral("Chest"), &caption, &all, QStringLiteral("Code"));
    code = QStringLiteral("PL2");
    // The fallback list ignores the department filter: XCH belongs to XR and is accepted although
    // only EMPTY was asked for.
    EXPECT_EQ(pickService(code, false, nullptr, QStringLiteral("'EMPTY'"), QStringLiteral("P")).code, u"XCH");
    EXPECT_EQ(caption, u"Choose Services ");
    // The four are CBC, LFT, XCH and C1. GONE drops out with its department and OFF by its own
    // flag.
    EXPECT_EQ(all.size(), 4) << "every service in use in a department in use";
}

TEST_F(BillingPickersTest, SeveralServicesComeBackInOthers)
{
    installMultiSelectPicker([](MultiSelectRequest& request) {
        request.retcoll->add(QStringLiteral("CBC"), QStringLiteral("CBC"));
        request.retcoll->add(QStringLiteral("LFT"), QStringLiteral("LFT"));
    });
    // The department is still chosen in an ordinary list; only the services within it go to the
    // multi-select picker.
    pickInList(QStringLiteral("LAB"));
    Collection<ZqServiceDetails> others;
    // A leftover entry shows that others is emptied before the further services are put in.
    others.add(ZqServiceDetails{});
    QString code = QStringLiteral("OFF");
    const ZqServiceDetails first = pickService(code, true, &others);
    EXPECT_EQ(first.code, u"CBC");
    ASSERT_EQ(others.count(), 1) << "replaced, not added to";
    EXPECT_EQ(others.item(1).code, u"LFT");
    // LFT has a perc of 5 in the seed and returns it when picked alone, but 0 when it comes back
    // as a further service.
    EXPECT_EQ(others.item(1).perc, 0) << "the further services carry no group percentage";
}

TEST_F(BillingPickersTest, APatientIsFoundByCodeOrInTheSearchForm)
{
    run("insert into PATIENT (code, name, age, sex) values ('P1', 'Asha', 34, 'F'), ('P2', 'Ravi', null, 'M')");
    ScriptedFormOpener& opener = ScriptedFormOpener::install();
    // The blanks around the code are trimmed before the lookup, and the age comes back as text.
    EXPECT_EQ(findPatient(QStringLiteral(" P1 ")).Patage, u"34");
    EXPECT_TRUE(opener.opened().empty()) << "a patient code needs no form";

    // The form's quit member tells the caller that the user gave up, and the result is then a
    // blank patient.
    opener.expect(QStringLiteral("frmSrchPatient"), {{"quit", true}});
    const clsZqPatient none = findPatient(QString());
    EXPECT_TRUE(none.pcode.isEmpty() && none.patname.isEmpty());

    opener.expect(QStringLiteral("frmSrchPatient"), {{"quit", false}, {"selpcode", "P2"}});
    const clsZqPatient ravi = findPatient(QStringLiteral("NOBODY"));
    EXPECT_EQ(ravi.pcode, u"P2");
    EXPECT_EQ(ravi.patname, u"Ravi");
    // P2 has a null age, which reads as "0" and not as empty text.
    EXPECT_EQ(ravi.Patage, u"0");
    EXPECT_EQ(ravi.Patsex, u"M");
    EXPECT_TRUE(opener.opened().back().modal);
}

TEST_F(BillingPickersTest, AnOpdCardLeadsToItsRegistration)
{
    run("insert into PATIENT (code, name, age, sex) values ('P1', 'Asha', 34, 'F')");
    // Only O1 is of type O. G1 has a card number as well, so that its type alone must keep it from
    // being found.
    executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ, cardno, pcode, panel, bdate) values "
                                            "('O1', 'O', 'CARD1', 'P1', 'PN', ?), ('G1', 'G', 'CARD2', 'P1', null, ?)"),
                             {QDateTime(QDate(2024, 3, 4), QTime(9, 0)), QDateTime(QDate(2024, 3, 4), QTime(9, 0))}));
    ScriptedFormOpener& opener = ScriptedFormOpener::install();
    // The card is matched without regard to case, and the result carries the number as stored.
    const clsZqPatient card = searchOpdCardPatient(QStringLiteral("card1"));
    EXPECT_TRUE(opener.opened().empty());
    EXPECT_EQ(card.patno, u"O1");
    EXPECT_EQ(card.cardno, u"CARD1");
    EXPECT_EQ(card.Patage, u"34");
    EXPECT_EQ(card.typ, u"O");
    EXPECT_EQ(card.panel, u"PN");
    EXPECT_EQ(card.admdatetime, QDateTime(QDate(2024, 3, 4), QTime(9, 0)));

    // A card is selected here too, yet quit takes precedence and nothing is loaded.
    opener.expect(QStringLiteral("frmopdcardsearchform"), {{"quit", true}, {"selpcode", "CARD1"}});
    EXPECT_TRUE(searchOpdCardPatient(QStringLiteral("CARD2")).cardno.isEmpty()) << "an OPD bill carries no card";
    opener.expect(QStringLiteral("frmopdcardsearchform"), {{"quit", false}, {"selpcode", "CARD1"}});
    EXPECT_EQ(searchOpdCardPatient(QStringLiteral("?")).patno, u"O1");
}

TEST_F(BillingPickersTest, PaymentDocumentsOpenNewOrExisting)
{
    run("insert into PATIENT (code, name) values ('P1', 'Asha')");
    // I2 points to patient code P9, which has no PATIENT row.
    run("insert into BILLS (patno, typ, pcode) values ('I1', 'I', 'P1'), ('I2', 'I', 'P9')");
    ScriptedFormOpener& opener = ScriptedFormOpener::install();
    // The forms are queued in exactly the order of the calls below; the recorded openings are then
    // read by the same positions, 0 to 6.
    for (const char* form : {"frmNewpay", "frmNewpay", "frmNewpay", "frmcrnote", "formrefpay", "frmprvadjustment",
                             "frmcrnote"})
        opener.expect(QString::fromLatin1(form));

    showPaymentForm(QStringLiteral("   "), QVariant(), true, QStringLiteral("I1"), QStringLiteral(" 'I','O' "));
    // The amount must arrive to the paisa: 123456.78 is 12345678 paise.
    showPaymentForm(QString(), 123456.78, true, QStringLiteral("I2"), QStringLiteral("I"));
    showPaymentForm(QString(), 10, true, QString(), QStringLiteral("I"));
    showCreditNoteForm(QString(), 300, true, QStringLiteral("I1"), QStringLiteral("P1"));
    showRefundForm(QString(), 75, true, QString(), QStringLiteral("P1"), QStringLiteral("O"));
    showPrevAdjustmentForm(QString(), 0, true, QStringLiteral("I1"), QStringLiteral("P1"));
    showCreditNoteForm(QStringLiteral("CN0001"), 300, true, QStringLiteral("I1"), QStringLiteral("P1"));

    const auto& o = opener.opened();
    ASSERT_EQ(o.size(), 7u);
    EXPECT_EQ(o[0].members, (QVariantMap{{"newentry", true}, {"typ", " 'I','O' "}, {"tamt", QVariant(Amount())},
                                         {"patno", "I1"}, {"patname", "Asha"}, {"tpatnoEnabled", false}}))
        << "blanks are no document number; a missing amount is 0";
    EXPECT_EQ(o[1].members.value("patname").toString(), u"P9") << "the patient code when no patient has it";
    EXPECT_EQ(Amount::of(o[1].members.value("tamt")), Amount::fromPaise(12345678)) << "the amount whole";
    EXPECT_EQ(o[2].members, (QVariantMap{{"newentry", true}, {"typ", "I"}, {"tamt", QVariant(Amount::rounded(10))}}))
        << "no registration: the registration field stays enabled";
    // Credit notes and refunds receive the amount as ttamt, whereas the payment form takes it as
    // tamt.
    EXPECT_EQ(o[3].members, (QVariantMap{{"newentry", true}, {"pcode", "P1"}, {"patno", "I1"},
                                         {"ttamt", QVariant(Amount::rounded(300))}}));
    EXPECT_EQ(o[4].members, (QVariantMap{{"newentry", true}, {"pcode", "P1"}, {"ttamt", QVariant(Amount::rounded(75))},
                                         {"ipopd", "O"}}));
    EXPECT_EQ(toNumber(o[5].members.value("ttamt")), 0.0);
    // With a document number given, the form gets only that number and the two entry flags; the
    // amount, registration and patient passed in the call are not handed on.
    EXPECT_EQ(o[6].members, (QVariantMap{{"newentry", false}, {"billno", "CN0001"}, {"oldentry", true}}));
    for (const auto& opened : o)
        EXPECT_TRUE(opened.modal);
}

TEST_F(BillingPickersTest, PrintFormsAndTheReceiptHookOfThePaymentsScreen)
{
    ScriptedFormOpener& opener = ScriptedFormOpener::install();
    opener.expect(QStringLiteral("PrintopdRct")).expect(QStringLiteral("PrintopdBill")).expect(QStringLiteral("frmdptcons"));
    showOpdReceiptCrystal(QStringLiteral("R000009"));
    showOpdBillCrystal(QStringLiteral("G1"), QStringLiteral("B7"), true);
    // The calling form travels as a pointer inside a QVariant, so the check below compares
    // identity and the object has to outlive it.
    QObject ipdForm;
    showDeptConcessionForm(&ipdForm, QStringLiteral("Dr Rao"));
    const auto& o = opener.opened();
    EXPECT_EQ(o[0].members, (QVariantMap{{"rectno", "R000009"}}));
    EXPECT_FALSE(o[0].modal);
    EXPECT_EQ(o[1].members, (QVariantMap{{"patno", "G1"}, {"issummarized", true}, {"billno", "B7"}}));
    EXPECT_EQ(o[2].members.value("ipform").value<QObject*>(), &ipdForm);
    EXPECT_EQ(o[2].members.value("syipcauth").toString(), u"Dr Rao");

    // Any RCP row already there is removed, so that the lookup at the end can find just the one
    // inserted next.
    run("delete from COUNTER where NAME = 'RCP'");
    run("insert into COUNTER (NAME, VALUE) values ('RCP', 'R000041')");
    QWidget entryForm;
    // The form owns the line edit as its parent and deletes it when it goes out of scope.
    auto* first = new QLineEdit(&entryForm);
    first->setObjectName(QStringLiteral("Text0_1"));
    // The number part goes up by one and keeps its leading zeros, R000041 to R000042, and the
    // result is both shown in the field and stored in COUNTER.
    EXPECT_EQ(incrementReceiptCounter(&entryForm), u"C");
    EXPECT_EQ(first->text(), u"R000042");
    EXPECT_EQ(lookupField(QStringLiteral("NAME"), QStringLiteral("RCP"), QStringLiteral("COUNTER"), QStringLiteral("VALUE")),
              u"R000042");
}

TEST_F(BillingPickersTest, TheReferralBoxHoldsTheFourKindsOnly)
{
    QComboBox box;
    // Entries put in beforehand show that the box is cleared first; otherwise six would be
    // counted.
    box.addItems({"old", "entries"});
    fillReferralKinds(&box);
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(0), u"None");
    EXPECT_EQ(box.itemText(3), u"Self Reference by Consultant");
}

}  // namespace
}  // namespace vitalora::test
