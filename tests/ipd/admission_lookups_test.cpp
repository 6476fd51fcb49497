// The lookups and field checks of the IPD registration window: an edit found through the admission
// list (never an OPD registration) and loaded with its checks, the room picker when the admission
// has no room line, the "..." patient search, the coded fields checked against their masters, the
// prefix setting the sex, and the religion and nationality lists with defaults that never replace a
// loaded value.

#include "admission_form_fixture.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "ipd/admission/admission_form.h"
#include "ui/search_list_form.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

// Fields are filled and left as a clerk would, since leaving a field is what starts its check. A
// check that finds nothing suitable opens a search list, and that list runs inside the key press,
// so pickInList has to queue its answer before leaveWith is called. Queued answers are used in the
// order they were given, which matters where one load opens two lists. Records the window could
// not produce itself, such as a stale code or an empty age, are put into the tables with run().
class AdmissionLookupsTest : public AdmissionFormFixture {
protected:
    // Values are bound to the statement's question marks in their order; a statement without any
    // needs no list.
    static void run(const char* sql, QVariantList values = {})
    {
        executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
    }

    // Types the text into the field and leaves it with Enter.
    static void leaveWith(QWidget* field, const QString& text)
    {
        // Focus comes before the text, because entering a field can fill it (a drawn number, a
        // default) and would otherwise act after the typed text.
        field->setFocus();
        // Anything that is not a line edit is taken for a combo box without a check, so other
        // kinds of widget must not be passed in.
        if (auto* box = qobject_cast<QLineEdit*>(field))
            box->setText(text);
        else
            static_cast<QComboBox*>(field)->setCurrentText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Empty keys answer the list with Escape. The caption and codes are written when the list
    // opens, so the variables behind the pointers must still exist then.
    void pickInList(const QString& keys, QString* caption = nullptr, QStringList* codes = nullptr,
                    const QString& keyColumn = QStringLiteral("code"))
    {
        modal().expectSearchList(keys, caption, codes, keyColumn);
    }
};

TEST_F(AdmissionLookupsTest, AnEditIsFoundAmongAdmissionsOnlyAndLoadedWithItsChecks)
{
    IpdAdmission stored = newAdmission();
    stored.txtsurgeon = QStringLiteral("C9");  // no longer on file
    ASSERT_TRUE(saveipd(stored).saved);
    run("update BILLS set DISCHARGE = 'Y' where patno = 'IP00001'");
    // Emptied in the table to reach the case where a stored patient has no age at all.
    run("update PATIENT set age = null");
    // Both kinds of registration share BILLS and differ by typ, so this row would turn up in a
    // list that did not filter on it.
    run("insert into BILLS (patno, typ, pcode) values ('OP00001', 'O', 'P00001')");

    auto form = open(false);
    QStringList offered;
    // First answer: OP00001 is not an admission, so the admission list opens and IP00001 is picked
    // from it.
    pickInList(QStringLiteral("IP00001"), nullptr, &offered, QStringLiteral("Patno"));
    QString surgeonList;
    // Second answer, used while the picked admission loads: the surgeon code C9 is unknown, and
    // Escape leaves the field empty.
    pickInList({}, &surgeonList);
    leaveWith(form->tpatno, QStringLiteral("OP00001"));

    EXPECT_EQ(offered, QStringList{"IP00001"}) << "OPD registrations are not offered";
    EXPECT_EQ(form->tpatno->text().trimmed(), u"IP00001");
    EXPECT_EQ(form->tpatname->text(), u"Ravi Kumar");
    EXPECT_EQ(form->tage->text(), u"0") << "an empty age loads as a number";
    EXPECT_EQ(form->labconsinch->text(), u"Dr One");
    EXPECT_EQ(surgeonList, u"Select consultant") << "a stored surgeon no longer on file opens the list";
    EXPECT_TRUE(form->txtsurgeon->text().isEmpty());
    EXPECT_EQ(form->labroomno->text(), u"Bed R101");
    EXPECT_FALSE(form->tpatno->isEnabled());
    EXPECT_FALSE(form->troomno->isEnabled());
    EXPECT_FALSE(form->tadmtime->isEnabled()) << "a discharged admission keeps its time";
}

TEST_F(AdmissionLookupsTest, AnAdmissionWithoutARoomLineOpensTheRoomPickerAndLocksTheRoom)
{
    IpdAdmission stored = newAdmission();
    ASSERT_TRUE(saveipd(stored).saved);
    // The room of an admission is read from its lines, so without them the load has no room to
    // show.
    run("delete from BILLTR");
    setting(QStringLiteral("syrmctsel"), QStringLiteral("N"));

    auto form = open(false);
    QString roomList;
    pickInList(QStringLiteral("R102"), &roomList);
    leaveWith(form->tpatno, QStringLiteral("IP00001"));
    EXPECT_EQ(roomList, u" Search Room no for Patient");
    EXPECT_EQ(form->troomno->text().trimmed(), u"R102");
    // Locked even though it was picked a moment ago: on an edit the room is not open to typing.
    EXPECT_FALSE(form->troomno->isEnabled());
}

TEST_F(AdmissionLookupsTest, ANewAdmissionRefusesATypedNumberThatIsTaken)
{
    setting(QStringLiteral("SYIPSHNEWNO"), QStringLiteral("Y"));
    setting(QStringLiteral("syipchnewno"), QStringLiteral("Y"));
    // An OPD row on purpose: a number counts as taken whatever kind of registration holds it,
    // unlike in the edit's list, which leaves such rows out.
    run("insert into BILLS (patno, typ, pcode) values ('IP00007', 'O', 'P1')");
    auto form = open();
    form->tpatno->setFocus();
    EXPECT_EQ(form->tpatno->text(), u"IP00001");
    ui().expectMessage(QStringLiteral("This number already exists, Please enter different number"));
    leaveWith(form->tpatno, QStringLiteral("IP00007"));
    // The focus stays on the refused number, so the clerk can correct it at once.
    EXPECT_TRUE(form->tpatno->hasFocus());
}

TEST_F(AdmissionLookupsTest, ThePatientSearchFillsEveryFieldFromTheRecord)
{
    // The age is null but months and days are filled, so the three are seen to load independently.
    run("insert into PATIENT (code, name, sex, age, mons, days, addr1, city, gname, occ, religion, mstatus, "
        "nation, phone1, pre, husband) values ('P00077', 'Lata Rao', 'F', null, 3, 2, '2 Lake Road', 'Pune', "
        "'Mohan', 'Teacher', 'HINDU', 'Married', 'INDIAN', '98450', 'Mrs.', 'Mohan Rao')");
    auto form = open();
    // Prefix and husband are given other values first; a load that skipped filled fields would
    // leave them standing.
    form->pre->setCurrentText(QStringLiteral("Dr."));
    form->txthusband->setText(QStringLiteral("earlier"));
    // The button opens the code field for typing and locks itself.
    form->Command4->click();
    EXPECT_TRUE(form->tpcode->isEnabled());
    EXPECT_FALSE(form->Command4->isEnabled());
    leaveWith(form->tpcode, QStringLiteral("P00077"));

    EXPECT_EQ(form->tpatname->text().trimmed(), u"Lata Rao");
    EXPECT_EQ(form->Cbosex->currentText(), u"F");
    // The edit's load turns the same empty age into 0.
    EXPECT_TRUE(form->tage->text().isEmpty()) << "an empty age stays empty through the search";
    EXPECT_EQ(form->tmon->text(), u"3");
    EXPECT_EQ(form->taddr3->text().trimmed(), u"Pune");
    EXPECT_EQ(form->Txtrphone->text().trimmed(), u"98450");
    EXPECT_EQ(form->cmbnation->currentText().trimmed(), u"INDIAN");
    EXPECT_EQ(form->pre->currentText(), u"Mrs.") << "the record's prefix, not the one shown before";
    EXPECT_EQ(form->txthusband->text(), u"Mohan Rao");
    // Passing through the prefix keeps her sex.
    form->pre->setFocus();
    form->tpatname->setFocus();
    EXPECT_EQ(form->Cbosex->currentText(), u"F");

    // F3 with a code not on file: the list opens, and Escape changes nothing but the code.
    pickInList({});
    // The failed search clears the unknown code but leaves the patient loaded before it in place.
    form->tpcode->setFocus();
    form->tpcode->setText(QStringLiteral("NOPE"));
    QTest::keyClick(form->tpcode, Qt::Key_F3);
    EXPECT_TRUE(form->tpcode->text().isEmpty());
    EXPECT_EQ(form->tpatname->text().trimmed(), u"Lata Rao");
}

TEST_F(AdmissionLookupsTest, CodedFieldsAreCheckedAgainstTheirMasters)
{
    run("insert into SURGERYTYP (code, name) values ('ORTHO', 'Orthopaedic')");
    run("insert into DMAST (code, name, Main) values ('MED', 'Medicine', 'Y')");
    run("insert into DMAST (code, name, Main) values ('LAB2', 'Side lab', 'N')");
    run("insert into PANEL (CODE, Name, notinuse) values ('OLD', 'Old panel', 1)");
    run("insert into PANEL (CODE, Name, notinuse) values ('TPA', 'Health TPA', 0)");
    run("insert into sourcemast (code, name) values ('PAPER', 'Newspaper')");
    setting(QStringLiteral("sycompcase"), QStringLiteral("Y"));
    auto form = open();

    struct Case {
        // Must be a line edit, because the loop casts it without a check.
        QWidget* field;
        const char* typed;
        const char* picked;  // typed into the list; nullptr: no list may open; "": Escape
        // Empty when no list may open, which matches the caption variable left untouched.
        const char* caption;
        // The code as its master writes it: "ortho" typed becomes "ORTHO".
        const char* kept;
    };
    // The panel OLD is on file but marked as not in use, so it opens the list just as an unknown
    // code does, whereas an empty panel passes without one.
    const Case cases[] = {
        {form->tcasetype, "ortho", nullptr, "", "ORTHO"},
        {form->tcasetype, "NONE", "ORTHO", " Select Case Type ", "ORTHO"},
        {form->tdept, "LAB2", nullptr, "", "LAB2"},  // not a main department, yet on file
        {form->tdept, "", "", "Search form", ""},    // sycompcase: an empty department is checked too
        {form->tpanel, "OLD", "TPA", "Search form", "TPA"},
        {form->tpanel, "", nullptr, "", ""},
        {form->Text1, "paper", nullptr, "", "PAPER"},
    };
    for (const Case& c : cases) {
        QString caption;
        if (c.picked)
            pickInList(QString::fromLatin1(c.picked), &caption);
        leaveWith(c.field, QString::fromLatin1(c.typed));
        // Checked within the loop, so a list that failed to open is reported with its own case and
        // its answer cannot slip into the next one.
        modal().verifyDone();
        EXPECT_EQ(caption, QString::fromLatin1(c.caption)) << c.field->objectName().toStdString() << " " << c.typed;
        EXPECT_EQ(static_cast<QLineEdit*>(c.field)->text().trimmed(), QString::fromLatin1(c.kept))
            << c.field->objectName().toStdString() << " " << c.typed;
    }
    // Rests on the last case, which left PAPER in Text1; the label shows the name behind that
    // code.
    EXPECT_EQ(form->Label29->text().trimmed(), u"Newspaper");
}

TEST_F(AdmissionLookupsTest, APrefixSetsTheSexAndANewOneIsLearnt)
{
    struct Case {
        const char* prefix;
        const char* sex;  // nullptr: unchanged
    };
    // The first element names its type so that the compiler can work out the list's type; the bare
    // braces after it could not supply it.
    for (const Case& c : {Case{"Mr.", "M"}, {"mast", "M"}, {"MASTER", "M"}, {"Miss", "F"}, {"mrs.", "F"},
                          {"Ms.", nullptr}, {"Dr.", nullptr}}) {
        const auto sex = ipdSexFromPrefix(QString::fromLatin1(c.prefix));
        EXPECT_EQ(sex.has_value(), c.sex != nullptr) << c.prefix;
        // The test on sex keeps an empty result, already reported above, from being read.
        if (c.sex && sex) {
            EXPECT_EQ(*sex, QString::fromLatin1(c.sex)) << c.prefix;
        }
    }
    auto form = open();
    form->Cbosex->setCurrentText(QStringLiteral("F"));
    // Dr. says nothing of the sex, so F stays, and the unknown prefix is added once to its table.
    leaveWith(form->pre, QStringLiteral("Dr."));
    EXPECT_EQ(form->Cbosex->currentText(), u"F");
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("prefixmas"), SqlFragment(QStringLiteral("code = 'Dr.'"))), 1);
}

TEST_F(AdmissionLookupsTest, ReligionAndNationalityListsTakeTheirDefaultsOnlyWhenEmpty)
{
    // Stored in small letters with blanks around it, yet listed as HINDU: entries are trimmed and
    // put in capitals.
    run("insert into religionmast (code, name) values ('1', ' hindu ')");
    run("insert into religionmast (code, name) values ('2', 'Sikh')");
    run("insert into nationalitymast (code, name) values ('1', 'Nepali')");
    setting(QStringLiteral("defnation"), QStringLiteral(" NEPALI "));
    // With no default set, an empty religion falls back on the built-in "Hindu", spelt differently
    // from the list's own entry.
    setting(QStringLiteral("defreligion"), QString());
    auto form = open();
    ASSERT_EQ(form->cmbreligion->count(), 2);
    EXPECT_EQ(form->cmbreligion->itemText(0), u"HINDU");
    EXPECT_EQ(form->cmbreligion->itemText(1), u"SIKH");

    // A default is put in when an empty field takes the focus, so the text is cleared first.
    form->cmbnation->setCurrentText(QString());
    form->cmbnation->setFocus();
    EXPECT_EQ(form->cmbnation->currentText(), u"NEPALI");
    form->cmbreligion->setCurrentText(QString());
    form->cmbreligion->setFocus();
    EXPECT_EQ(form->cmbreligion->currentText(), u"Hindu");

    form->cmbnation->setCurrentText(QStringLiteral("INDIAN"));  // as a loaded patient's
    // The focus has to leave and come back, since setting it on a field that already has it would
    // trigger nothing.
    form->tpatname->setFocus();
    form->cmbnation->setFocus();
    EXPECT_EQ(form->cmbnation->currentText(), u"INDIAN");
}

} // namespace
} // namespace vitalora::test
