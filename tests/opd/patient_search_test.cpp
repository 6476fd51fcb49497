// The patient searches: the filters of the existing-patient search and of the OPD card search
// (begins with, contains, sex in either case, age bands, visit windows of whole days, visit kind,
// panel), typed quotes kept as data, the address and telephone blocks, and the window driven by
// keys: F2 shows, Enter chooses, "No Data found" keeps the rows, Esc cancels; a search text holding
// a control character, a line or paragraph separator or half a surrogate pair, or longer than 100
// characters, refused by every search routine before anything is searched, and the box taking 100;
// a name holding a joiner or a character beyond the Basic Multilingual Plane found as typed.

#include "support/screenshot.h"
#include "support/test_database.h"

#include "data/error.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "opd/patient_number_search.h"
#include "opd/patient_search.h"
#include "opd/patient_search_form.h"
#include "ui/form_runner.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// The day is fixed and handed to every query builder as "today", so the windows of the cases fall
// on known dates whatever the clock says. The dates of the bills in SetUp are chosen around it:
// move one and the others must move too.
const QDate kToday(2026, 12, 16);

// Each test starts from the same four patients and four bills. The expected lists in the tests are
// worked out by hand from these rows, so a row added or changed here can alter the answer of many
// cases at once.
class PatientSearchTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Every patient gets the same address and city, so an address filter on "pun" must return
        // all four. The name is read as UTF-8, and all values but the address are bound as
        // parameters, which lets the quote of O'Brien go in unescaped.
        const auto patient = [](const char* code, const char* name, const char* sex, int age) {
            executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, name, sex, age, addr1, city) "
                                                    "values (?, ?, ?, ?, 'Main Road', 'Pune')"),
                                     {code, QString::fromUtf8(name), sex, age}));
        };
        // The rows sit on the edges of the filters. "120" and "P12" both hold 12, but only one
        // begins with it; "Ramesh" and "Sita Ram" hold "ram" in other places and in another case;
        // one sex is a small f; the ages 14, 15, 30 and 51 lie at the ends of the age bands.
        patient("120", "Ramesh", "M", 14);
        patient("P12", "Sita Ram", "f", 15);
        patient("P30", "O'Brien", "F", 51);
        patient("P40", "Zoya", "M", 30);
        // The registration number doubles as bill and card number, and one date fills both the
        // bill and the admission date. Without a discharge the discharge date is that date as
        // well, so an outpatient bill has a single moment that a visit window can match.
        const auto bill = [](const char* patno, const char* pcode, const char* typ, const QDateTime& date,
                             const char* panel, const QDateTime& discharge = {}) {
            executeQuery(SqlFragment(
                QStringLiteral("insert into BILLS (patno, billno, pcode, typ, bdate, admission, "
                               "disdate, cardno, panel) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {patno, patno, pcode, typ, date, date, discharge.isValid() ? discharge : date, patno, panel}));
        };
        // Midnight of 8 December is the first moment of the patient search's week, and the next
        // bill, one minute earlier, must fall outside it. The pair catches a window that starts a
        // day, or just a minute, off.
        bill("OP1", "120", "O", QDateTime(QDate(2026, 12, 8), QTime(0, 0)), "");
        bill("OP2", "P12", "O", QDateTime(QDate(2026, 12, 7), QTime(23, 59)), "PNL");
        // Admitted on 1 November and discharged on 15 December: only the discharge lies within the
        // week before kToday, so P30 appears in the week's list only if the discharge date is
        // looked at too.
        bill("IP1", "P30", "I", QDateTime(QDate(2026, 11, 1), QTime(9, 0)), "",
             QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
        // At 23:30 on kToday this bill is found only by a window that runs to the end of the day.
        // One that stopped at 00:00 of today would lose it.
        bill("OP3", "P40", "O", QDateTime(QDate(2026, 12, 16), QTime(23, 30)), "PNL");
    }

    // Returns one column in the order the query gives its rows, so the comparisons below check the
    // sorting as well as the selection. No rows give an empty list, which joins to an empty text.
    // Trimming keeps padding in a stored code out of the comparison.
    static QStringList found(const SqlFragment& query, int column = 0)
    {
        QStringList codes;
        for (Recordset rs = openRecordset(query); !rs.eof(); rs.moveNext())
            codes.append(rs.value(column).toString().trimmed());
        return codes;
    }
};

TEST_F(PatientSearchTest, TheFiltersOfTheExistingPatientSearch)
{
    struct Case {
        const char* name;
        std::function<void(PatientFilter&)> set;
        const char* kind;
        const char* codes;
    };
    // By name the patients run O'Brien, Ramesh, Sita Ram, Zoya, hence "P30 120 P12 P40" wherever a
    // filter lets everyone through. The other lists keep that order with rows left out: sex f, for
    // instance, leaves O'Brien and Sita Ram, "P30 P12".
    const std::vector<Case> cases{
        {"defaults: everyone by name", [](PatientFilter&) {}, "", "P30 120 P12 P40"},
        {"code begins with 12", [](PatientFilter& f) { f.code = QStringLiteral("12"); }, "", "120"},
        {"name contains ram", [](PatientFilter& f) { f.name = QStringLiteral("ram"); }, "", "120 P12"},
        {"a quote is data", [](PatientFilter& f) { f.name = QStringLiteral("O'B"); }, "", "P30"},
        {"blank text adds nothing", [](PatientFilter& f) { f.name = QStringLiteral("   "); }, "", "P30 120 P12 P40"},
        {"sex f finds F and f", [](PatientFilter& f) { f.sex = QStringLiteral(" f"); }, "", "P30 P12"},
        {"Female adds nothing", [](PatientFilter& f) { f.sex = QStringLiteral("Female"); }, "", "P30 120 P12 P40"},
        {"below 14 includes 14", [](PatientFilter& f) { f.ageBand = 1; }, "", "120"},
        {"15-30 starts above 14", [](PatientFilter& f) { f.ageBand = 2; }, "", "P12 P40"},
        {"51 and above", [](PatientFilter& f) { f.ageBand = 4; }, "", "P30"},
        {"address in city", [](PatientFilter& f) { f.address = QStringLiteral("pun"); }, "", "P30 120 P12 P40"},
        {"week: 8 Dec 00:00 to the end of today, discharge counts",
         [](PatientFilter& f) { f.when = VisitWindow::Week; }, "", "P30 120 P40"},
        {"a range of one day",
         [](PatientFilter& f) {
             // Both ends are the same day, and the only bill on it is at 23:59. It is found only
             // if the end of the range takes in the whole of its last day.
             f.when = VisitWindow::Range;
             f.from = f.to = QDate(2026, 12, 7);
         },
         "", "P12"},
        {"OPD visits", [](PatientFilter&) {}, "O", "120 P12 P40"},
        {"IPD visits", [](PatientFilter&) {}, "I", "P30"},
    };
    for (const Case& c : cases) {
        // A new filter for each case, so that nothing set by one case narrows the next.
        PatientFilter f;
        c.set(f);
        EXPECT_EQ(found(patientSearchQuery(f, QString::fromLatin1(c.kind), QStringLiteral("Name"), kToday)).join(u' '),
                  QString::fromLatin1(c.codes))
            << c.name;
    }
    // Sorted by code as text, "120" comes before the codes that begin with P. The same four
    // patients in another order than above show that the sort argument is used.
    EXPECT_EQ(found(patientSearchQuery({}, {}, QStringLiteral("Code"), kToday)).join(u' '), u"120 P12 P30 P40");
}

TEST_F(PatientSearchTest, TheOpdCardSearchListsRegistrationsByDayAndPanel)
{
    struct Case {
        const char* name;
        std::function<void(PatientFilter&)> set;
        const char* card;
        const char* panel;
        const char* cards;
    };
    // IP1 is missing even from the unfiltered list, since only bills of type O are registrations
    // here. The week starts a day later than in the patient search: OP1 of 8 December is left out
    // here but counts there. The two starts differ on purpose in the expected lists, so don't
    // bring one into line with the other.
    const std::vector<Case> cases{
        {"defaults: every OPD registration by card", [](PatientFilter&) {}, "", "", "OP1 OP2 OP3"},
        {"card begins with", [](PatientFilter&) {}, "op2", "", "OP2"},
        {"today: from 00:00 to tomorrow 00:00", [](PatientFilter& f) { f.when = VisitWindow::Today; }, "", "", "OP3"},
        {"week: from 9 Dec", [](PatientFilter& f) { f.when = VisitWindow::Week; }, "", "", "OP3"},
        {"month", [](PatientFilter& f) { f.when = VisitWindow::Month; }, "", "", "OP1 OP2 OP3"},
        {"regular: no panel", [](PatientFilter&) {}, "", "R", "OP1"},
        {"with a panel", [](PatientFilter&) {}, "", "P", "OP2 OP3"},
        {"patient name", [](PatientFilter& f) { f.name = QStringLiteral("zoy"); }, "", "", "OP3"},
    };
    for (const Case& c : cases) {
        PatientFilter f;
        c.set(f);
        // The card number is the second column of this query, hence the 1 passed to found(); the
        // default column 0 would compare something else with the expected cards.
        EXPECT_EQ(found(opdCardSearchQuery(f, QString::fromLatin1(c.card), QString::fromLatin1(c.panel),
                                           QStringLiteral("OPD Card No"), kToday),
                        1)
                      .join(u' '),
                  QString::fromLatin1(c.cards))
            << c.name;
    }
    // Each part is trimmed and an empty one leaves no blank line: " 1 Road ", nothing and " Pune"
    // give two lines, not three. The lines are parted by a carriage return and a line feed, which
    // the grid check in the next test expects too.
    EXPECT_EQ(addressBlock(QStringLiteral(" 1 Road "), QString(), QStringLiteral(" Pune")), u"1 Road\r\nPune");
    EXPECT_EQ(phoneBlock(QStringLiteral("11"), QStringLiteral(" 22 "), QStringLiteral("33")), u"11\r\n22\r\n33");
}

TEST_F(PatientSearchTest, TheWindowShowsWithF2ChoosesWithEnterAndKeepsRowsWhenNothingIsFound)
{
    registerPatientSearchForms();
    // The handler is registered before the form is opened because a modal openForm does not return
    // until the form is closed. Everything done to the window has to happen inside this handler.
    modal().expectForm(QStringLiteral("frmSrchPatient"), [this](QWidget* w) {
        auto* form = static_cast<frmSrchPatient*>(w);
        EXPECT_EQ(form->sortcombo->currentText(), u"Name");
        EXPECT_EQ(form->cmbage->currentText(), u"Don't Remeber");
        form->txtname->setFocus();
        QTest::keyClicks(form->txtname, QStringLiteral("ram"));
        QTest::keyClick(form->txtname, Qt::Key_F2);
        // Row 0 is the blank sort row, so patients start at row 1: Ramesh (120), then Sita Ram
        // (P12). This is an ASSERT because the lines below read cells that would not exist with
        // fewer rows; it ends only the handler, not the test.
        ASSERT_EQ(form->fg1->rowCount(), 3) << "the blank sort row and two patients";
        EXPECT_EQ(form->fg1->currentRow(), 1);
        EXPECT_EQ(form->fg1->item(1, 4)->text(), u"Main Road\r\nPune");
        saveScreenshot(*form, QStringLiteral("opd_patient_search"));

        form->txtname->setText(QStringLiteral("nobody"));
        // The message is announced before the click, as it appears while the click is still being
        // handled. The row count after it shows that a search without a result leaves the earlier
        // list in place.
        ui().expectMessage(QStringLiteral("No Data found"));
        form->cmdshow->click();
        EXPECT_EQ(form->fg1->rowCount(), 3);

        // Row 2 is Sita Ram, not the row selected after the search, so the P12 in the answer
        // proves that the current row is the one returned and not simply the first patient.
        form->fg1->setCurrentCell(2, 1);
        QTest::keyClick(form->fg1, Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());
    });
    const QVariantMap answer = openForm(QStringLiteral("frmSrchPatient"), {}, true);
    EXPECT_FALSE(answer.value(QStringLiteral("quit")).toBool());
    EXPECT_EQ(answer.value(QStringLiteral("selpcode")).toString(), u"P12");

    // Esc must end the form with "quit" set, the opposite of the choice above. A caller can tell a
    // cancelled search from a chosen row by that value alone.
    modal().expectForm(QStringLiteral("frmopdcardsearchform"), [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_TRUE(openForm(QStringLiteral("frmopdcardsearchform"), {}, true).value(QStringLiteral("quit")).toBool());
}

TEST_F(PatientSearchTest, ASearchTextWithAControlCharacterOrTooLongIsRefusedByEverySearchBeforeItRuns)
{
    const QString refused = QStringLiteral("The search text holds a character that cannot be searched for (a control "
                                           "character). Type the text again.");
    const QString tooLong = QStringLiteral("The search text is longer than 100 characters. Type a shorter text.");
    // The NUL stands in the middle, so code that stopped reading there would see a harmless
    // looking "ra" and search for it instead of refusing the text.
    const QString nul = QStringLiteral("ra") + QChar(0) + QStringLiteral("m");
    using Search = std::function<void(const QString&)>;
    // The pointer to member lets one helper put the text into whichever field of the filter is
    // under test. The returned query is dropped without being run: the refusal has to come while
    // the query is being built.
    const auto byPatient = [](QString PatientFilter::*field) -> Search {
        return [field](const QString& text) {
            PatientFilter f;
            f.*field = text;
            patientSearchQuery(f, {}, QStringLiteral("Name"), kToday);
        };
    };
    // The text goes either into the card number or into the name, never into both, so a refusal
    // can be traced to the one input that was checked.
    const auto byCard = [](bool cardNo) -> Search {
        return [cardNo](const QString& text) {
            PatientFilter f;
            if (!cardNo)
                f.name = text;
            opdCardSearchQuery(f, cardNo ? text : QString(), {}, QStringLiteral("Date"), kToday);
        };
    };
    const auto byNumber = [](PatientSearchKind kind) -> Search {
        return [kind](const QString& text) {
            PatientSearchRequest r;
            r.kind = kind;
            r.text = text;
            r.from = r.to = kToday;
            runPatientSearch(r);
        };
    };
    struct Routine {
        const char* name;
        Search search;
    };
    const Routine routines[] = {
        {"patient code", byPatient(&PatientFilter::code)},
        {"patient name", byPatient(&PatientFilter::name)},
        {"patient address", byPatient(&PatientFilter::address)},
        {"patient phone", byPatient(&PatientFilter::phone)},
        {"card number", byCard(true)},
        {"card search name", byCard(false)},
        {"search by name", byNumber(PatientSearchKind::Name)},
        {"search by registration number", byNumber(PatientSearchKind::Number)},
        {"search by bill number", byNumber(PatientSearchKind::Bill)},
        {"search by patient code", byNumber(PatientSearchKind::PatientId)},
    };
    struct Text {
        const char* what;
        QString text;
        QString said;
    };
    // A surrogate pair is a high half (D800 to DBFF) followed by a low half (DC00 to DFFF). 0xD842
    // and 0xDFB7 are each refused alone and in reverse order; in the right order they form
    // U+20BB7, which the last test expects to be found. The line break at the end of "P1" must be
    // refused too, not trimmed away.
    const Text texts[] = {
        {"a NUL", nul, refused},
        {"a tab", QStringLiteral("98\t2"), refused},
        {"a line break", QStringLiteral("P1\n"), refused},
        {"a line separator", QStringLiteral("Ra") + QChar(0x2028) + QStringLiteral("m"), refused},
        {"a paragraph separator", QStringLiteral("Ram") + QChar(0x2029), refused},
        {"a lone high surrogate", QStringLiteral("Ra") + QChar(0xD842), refused},
        {"a lone low surrogate", QChar(0xDFB7) + QStringLiteral("Ram"), refused},
        {"a pair the wrong way round", QStringLiteral("R") + QChar(0xDFB7) + QChar(0xD842), refused},
        {"101 characters", QString(101, u'a'), tooLong},
        {"100 characters of CJK and one more", QString(100, QChar(0x4E2D)) + u'a', tooLong},
    };
    for (const Routine& routine : routines)
        for (const Text& t : texts) {
            // Starts empty for each pair of routine and text. If a routine throws nothing it stays
            // empty, and the comparison then fails naming both.
            QString said;
            try {
                routine.search(t.text);
            } catch (const Error& e) {
                said = e.description();
            }
            EXPECT_EQ(said, t.said) << routine.name << ", " << t.what;
        }
    // 100 characters are searched (no patient holds them).
    for (const Routine& routine : routines)
        EXPECT_NO_THROW(routine.search(QString(100, QChar(0x4E2D)))) << routine.name;

    // The window says so and lists nothing.
    registerPatientSearchForms();
    modal().expectForm(QStringLiteral("frmSrchPatient"), [&](QWidget* w) {
        auto* form = static_cast<frmSrchPatient*>(w);
        form->txtname->setFocus();
        QTest::keyClicks(form->txtname, QString(101, u'a'));
        EXPECT_EQ(form->txtname->text(), QString(100, u'a')) << "the box takes 100 characters";
        form->txtname->clear();
        // Putting the text in with insert() takes the place of a paste, as a NUL is not something
        // a user types. The box may hold it, so the refusal has to come from the search when F2 is
        // pressed.
        form->txtname->insert(nul); // pasted
        ui().expectMessage(refused);
        QTest::keyClick(form->txtname, Qt::Key_F2);
        // At most the blank sort row may be there: the refused search listed no patient. The Esc
        // that follows is needed as well, since openForm waits until the form is closed.
        EXPECT_LE(form->fg1->rowCount(), 1);
        QTest::keyClick(form, Qt::Key_Escape);
    });
    openForm(QStringLiteral("frmSrchPatient"), {}, true);
}

TEST_F(PatientSearchTest, ANameWithAJoinerOrACharacterBeyondTheBasicPlaneIsFoundByASearchHoldingIt)
{
    // The two names differ only by U+200D between the second and the last character. Since the
    // joiner breaks the sequence, neither text is contained in the other, and each search must
    // find exactly one of P50 and P51. A search or a comparison that ignored the joiner would
    // return both.
    const QString joined = QString::fromUtf8("\u0915\u094D\u200D\u0937"); // a half form kept by the joiner
    const QString unjoined = QString::fromUtf8("\u0915\u094D\u0937");
    // One character to the reader but two UTF-16 units in a QString. It must pass the surrogate
    // check that refuses either half alone, and match both by itself and together with the
    // character after it.
    const QString beyond = QString::fromUcs4(U"\U00020BB7");
    for (const auto& [code, name] :
         {std::pair{"P50", joined + QStringLiteral(" Rao")}, std::pair{"P51", unjoined + QStringLiteral(" Rao")},
          std::pair{"P52", beyond + QString::fromUtf8("\u7530 Ito")}})
        executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, name, sex, age) values (?, ?, 'M', 40)"),
                                 {QString::fromLatin1(code), name}));
    const auto byName = [](const QString& text) {
        PatientFilter f;
        f.name = text;
        return found(patientSearchQuery(f, {}, QStringLiteral("Code"), kToday)).join(u' ');
    };
    EXPECT_EQ(byName(joined), u"P50") << "the joiner is part of the text searched for";
    EXPECT_EQ(byName(unjoined), u"P51");
    EXPECT_EQ(byName(beyond), u"P52");
    EXPECT_EQ(byName(beyond + QString::fromUtf8("\u7530")), u"P52");
}

} // namespace
} // namespace vitalora::test
