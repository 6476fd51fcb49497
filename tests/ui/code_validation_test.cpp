// validateCode: a code the master holds, the search list for any other, the row's values, the
// add-new function when the list would be empty, and the multiple-choice road through the picker.

#include "search_list_fixture.h"

#include "data/conversions.h"
#include "data/recordset.h"
#include "ui/code_validation.h"
#include "ui/function_libraries.h"
#include "ui/search_list_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

// Runs validateCode on the DMAST departments, with scripted modal forms in place of a user. Tests
// take a CodeLookup from departments(), change the members they are about, queue a form script
// where the list should open, then check both the returned code and what the call wrote back into
// the lookup. A script must be queued before the call, because validateCode returns only once the
// list has closed.
class CodeValidationTest : public DepartmentsTest {
protected:
    // Functions and pickers installed by the tests capture test locals by reference, and those
    // locals are gone once the test body ends. They are dropped here so that no later test can
    // reach them.
    void TearDown() override
    {
        globalFunc().clear();
        commFunc().clear();
        installMultiSelectPicker(nullptr);
        DepartmentsTest::TearDown();
    }

    // The department box's lookup.
    static CodeLookup departments(const QString& code)
    {
        CodeLookup lookup;
        // Lower case on purpose: the first test expects validateCode to write it back as "S".
        lookup.kind = QStringLiteral("s");
        lookup.code = code;
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("DMAST");
        lookup.listQuery = SqlFragment(QStringLiteral("select code, name, ordno from DMAST"));
        lookup.orderField = QStringLiteral("name");
        // The backquote separates the column names.
        lookup.orderChoices = QStringLiteral("Code`Name");
        return lookup;
    }
    // The collection counts from 1 and validateCode appends its result to it, so after one
    // requested name the answer is item(2). A collection used twice would still hold the earlier
    // answer.
    static std::shared_ptr<Collection<QVariant>> names(const QStringList& list)
    {
        auto fields = std::make_shared<Collection<QVariant>>();
        for (const QString& n : list)
            fields->add(n);
        return fields;
    }
    // Scripts the search list: types the keys on its grid, then presses Enter.
    void pickInList(const QString& keys, QString* caption = nullptr, QString* prefix = nullptr)
    {
        // The script runs inside the later validateCode call. The lambda copies the two pointers,
        // so the strings they point to must outlive that call.
        modal().expectForm(QStringLiteral("lISTfORM"), [=](QWidget* form) {
            auto* list = static_cast<lISTfORM*>(form);
            if (caption)
                *caption = list->windowTitle();
            // Read before any key is typed, so it shows the prefix the list opened with.
            if (prefix)
                *prefix = list->findChild<QLabel*>(QStringLiteral("Label1"))->text();
            // With empty keys nothing is typed, and Enter takes the row the list opened on.
            QTest::keyClicks(list->grid(), keys);
            QTest::keyClick(list->grid(), Qt::Key_Return);
        });
    }
};

TEST_F(CodeValidationTest, AKnownCodeComesBackAsStoredWithItsRow)
{
    CodeLookup lookup = departments(QStringLiteral("D06"));
    EXPECT_EQ(validateCode(lookup), u"d06") << "another letter case finds the row";
    EXPECT_EQ(lookup.kind, u"S");
    // departments() leaves the connection unset; the call fills in the default one.
    EXPECT_EQ(lookup.connection, &dbConnection());

    struct Case {
        QStringList requested;
        QVariant appended;
    };
    // Two or more names give one string with a backquote before each value, so " ORDNO " is
    // trimmed, matched in any case and adds "`2". A value that is missing or null keeps its
    // backquote, which holds the later values in their places.
    const Case cases[] = {
        {{"ordno"}, QStringLiteral("Dental")},             // one name: the row's name itself
        {{"name", " ORDNO "}, QStringLiteral("`Dental`2")},
        {{"name", "nosuch", "dcode"}, QStringLiteral("`Dental``")},   // not a column / a null
        {{}, QStringLiteral("")},
    };
    for (const Case& c : cases) {
        // Built afresh on each pass, since the call changes the lookup and its collection.
        lookup = departments(QStringLiteral("d03"));
        lookup.fetchFields = true;
        lookup.fields = names(c.requested);
        EXPECT_EQ(validateCode(lookup), u"D03");
        // One value is appended however many names were requested, even none.
        ASSERT_EQ(lookup.fields->count(), c.requested.size() + 1);
        EXPECT_EQ(lookup.fields->item(lookup.fields->count()), c.appended) << c.requested.join(u',').toStdString();
    }

    lookup = departments(QStringLiteral("D03"));
    // D03 has ordno 2, so the condition turns away a code that does exist, and the call goes on as
    // for an unknown one.
    lookup.condition = SqlFragment(QStringLiteral("ordno > ?"), {5});
    pickInList(QStringLiteral("e"));
    EXPECT_EQ(validateCode(lookup), u"D04") << "the condition refuses the row: the list opens";
}

TEST_F(CodeValidationTest, AKnownCodeKeepsItsRowWithTheKeptColumnsAndAChosenOneNone)
{
    CodeLookup lookup = departments(QStringLiteral("d03"));
    lookup.fetchFields = true;
    lookup.fields = names({QStringLiteral("name")});
    // Text for a select list: an expression is allowed, and its alias is the name to read it by in
    // foundRow.
    lookup.keptColumns = QStringLiteral("ordno, upper(name) as shown");
    EXPECT_EQ(validateCode(lookup), u"D03");
    EXPECT_EQ(lookup.fields->item(2), QVariant(QStringLiteral("Dental"))) << "the values asked as without them";
    // An assertion, because the next lines dereference foundRow.
    ASSERT_TRUE(lookup.foundRow);
    EXPECT_EQ(toNumber(lookup.foundRow->value(QStringLiteral("ordno"))), 2);
    EXPECT_EQ(lookup.foundRow->value(QStringLiteral("shown")), QVariant(QStringLiteral("DENTAL")));

    lookup = departments(QStringLiteral("gy"));
    lookup.keptColumns = QStringLiteral("ordno");
    pickInList(QString());
    EXPECT_EQ(validateCode(lookup), u"d06");
    EXPECT_FALSE(lookup.foundRow) << "a row chosen from the list is the list's";
}

TEST_F(CodeValidationTest, AnUnknownCodeOpensTheListOnItAndReturnsTheChosenRow)
{
    // "gy" is no department code but begins the name Gynaecology, and the list is ordered by name,
    // so Enter alone picks d06.
    CodeLookup lookup = departments(QStringLiteral("gy"));
    lookup.listCaption = QStringLiteral("Departments");
    lookup.fetchFields = true;
    lookup.fields = names({QStringLiteral("Name")});
    QString caption;
    QString prefix;
    pickInList(QString(), &caption, &prefix);
    EXPECT_EQ(validateCode(lookup), u"d06");
    EXPECT_EQ(caption, u"Departments");
    EXPECT_EQ(prefix, u"gy") << "the list opens on the typed code";
    // A row found directly gives a single name's value bare, as "Dental"; a row from the list puts
    // the backquote before it even for one name.
    EXPECT_EQ(lookup.fields->item(2), QVariant(QStringLiteral("`Gynaecology"))) << "from the list: joined form";
    // The lookup came in without a direction; the call leaves the one it used, spaces included.
    EXPECT_EQ(lookup.orderDirection, u" ASC ");
    EXPECT_FALSE(lookup.escaped);

    // No name begins with this text, yet the list still opens and typing "den" from there finds
    // Dental.
    lookup = departments(QStringLiteral("xxxxxxxx"));
    pickInList(QStringLiteral("den"));
    EXPECT_EQ(validateCode(lookup), u"D03");

    // A requested name that the list query lacks is the database layer's error.
    lookup = departments(QStringLiteral("zz"));
    lookup.fetchFields = true;
    // dcode is a column of DMAST but not of the list query. The direct lookup leaves an empty
    // place for a name it can't find, while the list road throws.
    lookup.fields = names({QStringLiteral("name"), QStringLiteral("dcode")});
    pickInList(QString());
    EXPECT_THROW(validateCode(lookup), Error);
}

TEST_F(CodeValidationTest, EscapeInTheListGivesNoCodeAndNoFields)
{
    CodeLookup lookup = departments(QStringLiteral("gy"));
    lookup.fetchFields = true;
    lookup.fields = names({QStringLiteral("Name")});
    // Scripted by hand because pickInList ends with Enter.
    modal().expectForm(QStringLiteral("lISTfORM"), [](QWidget* form) {
        QTest::keyClick(static_cast<lISTfORM*>(form)->grid(), Qt::Key_Escape);
    });
    EXPECT_EQ(validateCode(lookup), u"");
    EXPECT_TRUE(lookup.escaped);
    // The one item is the requested name itself.
    EXPECT_EQ(lookup.fields->count(), 1) << "nothing appended";
}

TEST_F(CodeValidationTest, AnOrderByExpressionHandsTheListItsName)
{
    CodeLookup lookup = departments(QStringLiteral("x"));
    // The part before "||" is what the query orders by; the part after it is the column name the
    // list works with, and it replaces the whole text in orderField.
    lookup.orderField = QStringLiteral("DMAST.ordno||ordno");
    lookup.orderChoices = QStringLiteral("code`DMAST.ordno||ordno");
    lookup.orderDirection = QStringLiteral("DESC");
    QString order;
    modal().expectForm(QStringLiteral("lISTfORM"), [&](QWidget* form) {
        auto* list = static_cast<lISTfORM*>(form);
        order = list->corder;
        // "x" matches nothing, so the list stands on its first row, which is the highest ordno
        // when descending.
        EXPECT_EQ(list->rs1->value(QStringLiteral("code")).toString(), u"d06") << "ordered by ordno, descending";
        // Type-ahead works on a number column in this list: "2" finds the row with ordno 2, D03.
        QTest::keyClicks(list->grid(), QStringLiteral("2"));
        QTest::keyClick(list->grid(), Qt::Key_Return);
    });
    EXPECT_EQ(validateCode(lookup), u"D03");
    EXPECT_EQ(order, u"ordno");
    EXPECT_EQ(lookup.orderField, u"ordno");
}

TEST_F(CodeValidationTest, AnEmptyListCallsTheAddFunctionOnceAndGivesNothing)
{
    CodeLookup lookup = departments(QStringLiteral("NEW"));
    // No department has an ordno above 100, so the list would be empty. No form script is queued,
    // because the list must not open.
    lookup.listQuery = SqlFragment(QStringLiteral("select code, name from DMAST where ordno > ?"), {100});
    EXPECT_EQ(validateCode(lookup), u"") << "no add function: nothing shown";

    QLineEdit box;
    QVariantList seen;
    int calls = 0;
    commFunc().add(QStringLiteral("addnewDept"), [&](NamedCallArgs& args) {
        ++calls;
        // Copied so that the arguments can be checked after the call.
        seen = args;
        requireArg<QLineEdit>(args, 2)->setText(QStringLiteral("D99"));
        return QVariant();
    });
    // Differs in case from the registered "addnewDept": function names are matched without regard
    // to case.
    lookup.addFunction = QStringLiteral("addnewdept");
    lookup.returnControl = &box;
    EXPECT_EQ(validateCode(lookup), u"") << "a new code reaches the caller only through the control";
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(box.text(), u"D99");
    // The third argument is the return control. The first two hold no object here, as no list is
    // open.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(argObject(seen, 0), nullptr);
    EXPECT_EQ(argObject(seen, 1), nullptr);
    EXPECT_EQ(argObject(seen, 2), &box);

    // A function that fails ends the lookup and says what failed; a name no library has calls nothing.
    globalFunc().add(QStringLiteral("addnewDept"), [](NamedCallArgs& args) -> QVariant {
        // The first argument is null on this road, so requireArg throws, and the error is shown as
        // the message expected below.
        requireArg<QWidget>(args, 0);
        return {};
    });
    ui().expectMessage(QStringLiteral("Object variable or With block variable not set"));
    EXPECT_EQ(validateCode(lookup), u"");
    ui().verifyDone();
    // GlobalFunc is searched before CommFunc, and a failure there does not fall through to the
    // function of the same name in the other library.
    EXPECT_EQ(calls, 1) << "GlobalFunc had the name";
    lookup.addFunction = QStringLiteral("addNothing");
    EXPECT_EQ(validateCode(lookup), u"");
}

TEST_F(CodeValidationTest, AddNewInTheListValidatesTheNewCode)
{
    QLineEdit box;
    globalFunc().add(QStringLiteral("addnewDept"), [](NamedCallArgs& args) {
        addDepartment(QStringLiteral("D07"), QStringLiteral("Neurology"), 7);
        // Written in lower case while the row holds "D07", so the result shows that the text of
        // the box was looked up again and not just handed back.
        requireArg<QLineEdit>(args, 2)->setText(QStringLiteral("d07"));
        // Here the first argument is the open list; hiding it ends the modal form and lets
        // validateCode go on.
        requireArg<QWidget>(args, 0)->hide();
        return QVariant();
    });
    CodeLookup lookup = departments(QStringLiteral("neuro"));
    lookup.addFunction = QStringLiteral("addnewDept");
    lookup.returnControl = &box;
    modal().expectForm(QStringLiteral("lISTfORM"), [](QWidget* form) {
        form->findChild<QWidget*>(QStringLiteral("addnew"))->setFocus();
        QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("addnew")), Qt::LeftButton);
    });
    EXPECT_EQ(validateCode(lookup), u"D07") << "the new code, as stored";
}

TEST_F(CodeValidationTest, DatabaseErrorsReachTheCaller)
{
    CodeLookup lookup = departments(QStringLiteral("D01"));
    // A failing query must not pass for an unknown code, which would open the list.
    lookup.table = QStringLiteral("NOSUCHTABLE");
    EXPECT_THROW(validateCode(lookup), Error);
    // One field asked for, and the master row has no name column.
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO TAGMEMO (tagname) VALUES (?)"), {QStringLiteral("T1")}));
    lookup = departments(QStringLiteral("T1"));
    lookup.table = QStringLiteral("TAGMEMO");
    lookup.keyField = QStringLiteral("tagname");
    lookup.fetchFields = true;
    // TAGMEMO has the column tagval, but a single request reads the row's name column whatever was
    // asked for, so the lookup throws.
    lookup.fields = names({QStringLiteral("tagval")});
    EXPECT_THROW(validateCode(lookup), Error);
}

TEST_F(CodeValidationTest, ChosenCodesComeBackOneByOneWithoutThePicker)
{
    CodeLookup lookup = departments(QStringLiteral("ignored"));
    lookup.multiSelect = true;
    // Codes already waiting here are used up before anything is opened, and the lookup's own code
    // plays no part.
    lookup.selectedCodes = std::make_shared<Collection<QString>>();
    lookup.selectedCodes->add(QStringLiteral("d01"), QStringLiteral("d01"));
    lookup.selectedCodes->add(QStringLiteral("D05"), QStringLiteral("D05"));
    // The first code is taken off the collection and validated, so "d01" returns as stored; D05
    // waits for the next call.
    EXPECT_EQ(validateCode(lookup), u"D01");
    ASSERT_EQ(lookup.selectedCodes->count(), 1);
    EXPECT_EQ(lookup.selectedCodes->item(1), u"D05");
}

TEST_F(CodeValidationTest, TheDepartmentChooserOpensThePickerAndReturnsTheFirstChoice)
{
    MultiSelectRequest seen;
    QStringList order;
    installMultiSelectPicker([&](MultiSelectRequest& request) {
        // A copy of the request, so that its members can be checked after the picker has returned.
        seen = request;
        order = QStringList();
        for (request.rs2->moveFirst(); !request.rs2->eof(); request.rs2->moveNext())
            order.append(request.rs2->value(QStringLiteral("name")).toString());
        // retcoll is the lookup's own selectedCodes, so codes added here are still there after the
        // call, less the first one, which is returned.
        request.retcoll->add(QStringLiteral("D04"), QStringLiteral("D04"));
        request.retcoll->add(QStringLiteral("d06"), QStringLiteral("d06"));
    });
    CodeLookup lookup = departments(QStringLiteral("xxxxxxxx"));
    lookup.kind = QStringLiteral("S");
    lookup.keyField = QStringLiteral("CODE");
    lookup.listQuery = SqlFragment(QStringLiteral("select code,Name from DMAST"));
    lookup.orderField = QStringLiteral("Name");
    lookup.multiSelect = true;
    lookup.listCaption = QStringLiteral("Select Department");
    EXPECT_EQ(validateCode(lookup), u"D04");
    // departments() leaves selectedCodes null; the call creates the collection.
    ASSERT_TRUE(lookup.selectedCodes);
    ASSERT_EQ(lookup.selectedCodes->count(), 1);
    EXPECT_EQ(lookup.selectedCodes->item(1), u"d06");
    // Rows come to the picker already ordered by name, though QUERY carries no order clause.
    EXPECT_EQ(order.first(), u"Cardiology");
    EXPECT_EQ(order.last(), u"Gynaecology");
    EXPECT_EQ(seen.QUERY.text, u"select code,Name from DMAST") << "the query without its order";
    EXPECT_EQ(seen.currord, u"Name");
    EXPECT_EQ(seen.ordstr, u"Code`Name");
    EXPECT_EQ(seen.prevvalue, u"xxxxxxxx");
    EXPECT_EQ(seen.caption, u"Select Department");
    EXPECT_EQ(seen.retcoll, lookup.selectedCodes.get());

    // Nothing marked: nothing comes back.
    installMultiSelectPicker([](MultiSelectRequest&) {});
    lookup = departments(QStringLiteral("xxxxxxxx"));
    lookup.multiSelect = true;
    // An empty choice ends the lookup; it does not fall back to the search list.
    EXPECT_EQ(validateCode(lookup), u"");
}

}  // namespace
}  // namespace vitalora::test
