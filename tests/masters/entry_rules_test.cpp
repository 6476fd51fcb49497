// The entry engine's rules without widgets: the definition builders, the query, the twip layout,
// the side grid's widths and cells, the save of one record, the description lookup, the checks
// called by name, the master hooks, the underline grouping and the updater's search and save.

#include "refusing_code.h"

#include "data/queries.h"
#include "masters/entry_rules.h"
#include "masters/master_hooks.h"
#include "masters/multi_update.h"
#include "masters/named_checks.h"
#include "masters/opened_forms.h"
#include "data/ado_types.h"

#include <QDateTime>
#include <QLabel>

namespace vitalora::test {
namespace {

// The column defaults to "code" because several tests care about captions or row numbers and not
// about the column.
FldProps field(const char* caption, const char* column = "code")
{
    FldProps f;
    f.CAPTION = QString::fromLatin1(caption);
    f.fldname = QString::fromLatin1(column);
    return f;
}

// Builds a control definition from type and size directly, without the conversion in
// controlDefinition(), so the layout tests can set sizes and flags freely.
txprops control(int datatype, int lenc)
{
    txprops c;
    c.datatype = datatype;
    c.lenc = qint16(lenc);
    return c;
}

// Keys count from "0" as text while positions count from 1, so keyAt(4) is "3". The row numbers
// run 1, 2, 3 and then 3 again, because the fourth field asks to share the row of the third.
TEST(EntryDefinitions, BuildersNumberRowsAndKeepDefaults)
{
    FieldList fields;
    FldProps first = field("A");
    first.topp = 7;
    addFieldDef(fields, first, true);   // the first field ignores sameRow
    addFieldDef(fields, field("B"));
    addFieldDef(fields, field("C"));
    FldProps fourth = field("Order ", "ordno");
    // A row of 9 is given on purpose: sharing the row has to win over it, so topp ends as 3, while
    // the left position 4500 is kept.
    fourth.topp = 9;
    fourth.lft = 4500;
    addFieldDef(fields, fourth, true);
    ASSERT_EQ(fields.count(), 4);
    EXPECT_EQ(fields.keyAt(1), u"0");
    EXPECT_EQ(fields.keyAt(4), u"3");
    EXPECT_EQ(fields.item(QStringLiteral("0")).lasttop, 1);
    EXPECT_EQ(fields.item(QStringLiteral("0")).topp, 7);
    EXPECT_EQ(fields.item(QStringLiteral("1")).lasttop, 2);
    EXPECT_EQ(fields.item(QStringLiteral("2")).lasttop, 3);
    EXPECT_EQ(fields.item(QStringLiteral("3")).lasttop, 3);
    EXPECT_EQ(fields.item(QStringLiteral("3")).topp, 3) << "same row overrides the given row";
    EXPECT_EQ(fields.item(QStringLiteral("3")).lft, 4500);

    // The second field was added with nothing set but caption and column, so it shows the
    // defaults: the size -1 and the two flags that start as true.
    const FldProps& b = fields.item(QStringLiteral("1"));
    EXPECT_EQ(b.FONTNAME, u"Arial");
    EXPECT_EQ(b.iFontSize, -1);
    EXPECT_TRUE(b.visible);
    EXPECT_TRUE(b.iseditable);

    // The form's record never carries the updater's members.
    FldProps updaterField = field("X");
    updaterField.dblclickfunction = QStringLiteral("fn");
    updaterField.gtag = QStringLiteral("g");
    // The conversion leaves out the double-click function and the tag, and turns iseditable off
    // although the field has it on. Size 300 is passed to cross the limit of 250; the 0 it becomes
    // is what the width rules treat as long text.
    const txprops c = controlDefinition(updaterField, ado::adVarChar, 300);
    EXPECT_EQ(c.dblclickfunction, u"");
    EXPECT_EQ(c.gtag, u"");
    EXPECT_FALSE(c.iseditable);
    EXPECT_EQ(c.lenc, 0) << "above 250 is long text";
    EXPECT_EQ(c.csource, u"code");

    SelectList select;
    addSelectColumn(select, QStringLiteral("CODE"));
    addSelectColumn(select, QStringLiteral("NAME"), QStringLiteral("Name"));
    // Without a caption of its own a column is headed by its name.
    EXPECT_EQ(select.item(QStringLiteral("0")).rscap, u"CODE");
    EXPECT_EQ(select.item(QStringLiteral("1")).rscap, u"Name");

    GridColumns columns;
    // Nearly every argument has a different value, so two swapped parameters would show in the
    // checks below.
    addGridColumn(columns, QStringLiteral("Type"), true, QStringLiteral("leave"), 10, 1, QStringLiteral("check"),
                  QStringLiteral("select 1"));
    const gridcols& g = columns.item(QStringLiteral("0"));
    EXPECT_EQ(g.colcaption, u"Type");
    EXPECT_TRUE(g.colenable);
    EXPECT_EQ(g.colValid, u"leave");
    EXPECT_EQ(g.colSize, 10);
    EXPECT_EQ(g.typ, 1);
    EXPECT_EQ(g.colValidate, u"check");
    EXPECT_EQ(g.comboquery, u"select 1");
}

// The builder returns the same select twice, with and without the order. The one without is the
// base for reading a single record, since a further condition can be added at its end.
TEST(EntryDefinitions, QueryTextAndRecordByCode)
{
    SelectList star;
    addSelectColumn(star, QStringLiteral("*"));
    EntryQuery q = entryQuery(star, QStringLiteral("CONSMAST"), SqlFragment("constyp='U'"), QStringLiteral("Name"));
    EXPECT_EQ(q.openQuery.text, u"Select * from CONSMAST where  constyp='U' order by Name");
    EXPECT_EQ(q.squery.text, u"Select * from CONSMAST where  constyp='U'");
    EXPECT_EQ(q.currentOrder, u"Name");
    // The filter is passed again because it decides how the code condition is joined: with "and"
    // after an existing filter, with "where" if there is none, as the last check of this test
    // shows.
    const SqlFragment one = recordByCodeQuery(q.squery, SqlFragment("constyp='U'"), QStringLiteral(" U1  "));
    EXPECT_EQ(one.text, u"Select * from CONSMAST where  constyp='U' and  code = ?");
    EXPECT_EQ(one.values, QVariantList{QStringLiteral("U1")}) << "keys are bound trimmed, never padded";

    SelectList two;
    addSelectColumn(two, QStringLiteral("CODE"));
    addSelectColumn(two, QStringLiteral("NAME"));
    // An order made of blanks counts as no order. Otherwise the text would end in an "order by"
    // with nothing after it.
    q = entryQuery(two, QStringLiteral("DMAST"), {}, QStringLiteral("   "));
    EXPECT_EQ(q.openQuery.text, u"Select CODE,NAME from DMAST");
    EXPECT_EQ(q.currentOrder, u"");
    EXPECT_EQ(recordByCodeQuery(q.squery, {}, QStringLiteral("x")).text, u"Select CODE,NAME from DMAST where  code = ?");
}

// Ten characters give 1500 twips and 26 give 3900, which is 150 a character. The ends are bounded:
// 3 characters get 600 and not 450, and 30 get 4000 and not 4500. Size 0, long text, gets 5000. A
// custom width wins over the size, as the second combo case shows with 2000.
TEST(EntryLayout, ControlWidthsFollowTheColumnSize)
{
    struct Case {
        FieldKind kind;
        int lenc;
        int customWidth;
        int width;
    } const cases[] = {
        {FieldKind::Text, 3, 0, 600},     {FieldKind::Text, 10, 0, 1500},    {FieldKind::Text, 26, 0, 3900},
        {FieldKind::Text, 30, 0, 4000},   {FieldKind::Text, 0, 0, 5000},     {FieldKind::Combo, 60, 0, 5000},
        {FieldKind::Combo, 60, 2000, 2000}, {FieldKind::CheckBox, 4, 0, 600}, {FieldKind::CheckBox, 51, 0, 5000},
        {FieldKind::Number, 8, 0, 1335},  {FieldKind::Date, 0, 0, 1500},     {FieldKind::RichText, 0, 0, 8000},
    };
    for (const Case& c : cases) {
        // The kind is passed to controlWidth() separately, so one data type can serve all the
        // cases.
        txprops f = control(ado::adVarChar, c.lenc);
        f.customWidth = qint16(c.customWidth);
        EXPECT_EQ(controlWidth(c.kind, f), c.width) << int(c.kind) << " size " << c.lenc;
    }
}

// Eight fields are laid out together because each position depends on the fields before it. Rows
// start at 1000 twips and are 400 apart, with more room after rich text and after a field with a
// given height.
TEST(EntryLayout, RowsLabelsAndArraysAcrossTheForm)
{
    ControlList fields;
    // The key is the count before adding, so the keys run from "0", as they do in the lists made
    // by the builders.
    auto add = [&](txprops c, const char* caption) {
        c.CAPTION = QString::fromLatin1(caption);
        fields.add(c, QString::number(fields.count()));
    };
    add(control(ado::adDouble, 8), "Rate");                     // 0: number, first row
    txprops code = control(ado::adVarChar, 10);
    // A lookup table gives the field a description label beside its box, which also uses up a
    // place in the label array.
    code.mtable = QStringLiteral("DMAST");
    add(code, "Group");                                         // 1: text with a description
    txprops order = control(ado::adVarChar, 10);
    order.topp = 3;
    order.lft = 4500;
    add(order, "Order ");                                       // 2: explicit row
    add(control(ado::adVarChar, 10), "After");                  // 3
    txprops rich = control(ado::adLongVarChar, 0);
    // Rich text gets an array of its own and pushes the next field down by two rows.
    rich.isRTF = true;
    add(rich, "Rich");                                          // 4
    txprops tall = control(ado::adVarChar, 10);
    tall.specifiedheight = 600;
    add(tall, "Tall");                                          // 5
    add(control(ado::adVarChar, 10), "Last");                   // 6
    txprops notACheck = control(ado::adVarChar, 10);
    // The flag alone is not enough: on a text column it must be ignored and the field stays a text
    // box.
    notACheck.isCheckBox = true;
    add(notACheck, "Flag");                                     // 7

    const EntryLayout layout = layoutFields(fields);
    const QList<FieldPlacement>& p = layout.fields;
    EXPECT_EQ(p[0].kind, FieldKind::Number);
    EXPECT_EQ(p[0].index, 1);
    // The label starts at 100 and is 1800 wide; after a gap of 50 the control begins at 1950.
    EXPECT_EQ(p[0].label, (TwipRect{100, 1000, 1800, 255}));
    EXPECT_EQ(p[0].control.left, 1950);
    EXPECT_EQ(p[1].kind, FieldKind::Text);
    EXPECT_EQ(p[1].index, 1) << "each array counts by itself";
    EXPECT_EQ(p[1].control.top, 1400);
    ASSERT_TRUE(p[1].hasDescription);
    // The description follows the box on the same row: 1950 plus the box width 1500 plus a gap of
    // 100 gives 3550.
    EXPECT_EQ(p[1].description, (TwipRect{1950 + 1500 + 100, 1400, 1500, 195}));
    EXPECT_EQ(p[2].labelIndex, 4) << "the description label took index 3";
    // Row 3 lies at 1000 + 2 * 400 = 1800. With a left position given, the label is 750 wide, 125
    // for each of the six characters of "Order ", and the control follows at 4500 + 750 + 100 =
    // 5350.
    EXPECT_EQ(p[2].label, (TwipRect{4500, 1800, 750, 255}));
    EXPECT_EQ(p[2].control.left, 5350);
    // The field after an explicit row carries on from it, one row further down.
    EXPECT_EQ(p[3].control.top, 2200);
    EXPECT_EQ(p[4].kind, FieldKind::RichText);
    EXPECT_EQ(p[4].control.top, 2600);
    EXPECT_EQ(p[5].control.top, 3400) << "a rich-text field takes two rows";
    EXPECT_TRUE(p[5].labelWraps);
    EXPECT_EQ(p[5].label.height, 600);
    // The given height of 600 moves the next field by 745 instead of the usual 400, so the tall
    // box isn't overlapped.
    EXPECT_EQ(p[6].control.top, 3400 + 745);
    EXPECT_EQ(p[7].kind, FieldKind::Text) << "a check-box flag on a text column gives a text box";
    // The text boxes before it are Group, Order, After, Tall and Last, which makes this the sixth.
    // The number and the rich text are counted in their own arrays.
    EXPECT_EQ(p[7].index, 6);
}

// A column's own size wins: 10 gives 1250 twips whatever the database says. Without one the
// defined size counts 100 a character, held between 500 and 5000, so 3 gives 500, 40 gives 4000
// and 100 gives 5000. An unknown size, -1, gives 2000.
TEST(EntrySideGrid, ColumnWidthsAndCellTexts)
{
    struct Case {
        int colSize;
        int definedSize;
        int twips;
    } const cases[] = {{0, 3, 500}, {0, 40, 4000}, {0, 100, 5000}, {10, 3, 1250}, {0, -1, 2000}};
    for (const Case& c : cases) {
        gridcols g;
        g.colSize = qint16(c.colSize);
        EXPECT_EQ(sideGridColumnTwips(g, c.definedSize), c.twips) << c.colSize << "/" << c.definedSize;
    }
    // A null that still has a type, which is different from an empty text. It becomes one blank or
    // nothing, depending on the flag.
    const QVariant nullValue(QMetaType::fromType<QString>());
    EXPECT_EQ(sideGridCellText(nullValue, false), u" ");
    EXPECT_EQ(sideGridCellText(nullValue, true), u"");
    // Midnight on 1 January 1900 stands for "no date" and has to show as empty; a real date must
    // show something, and its format is left open here.
    EXPECT_EQ(sideGridCellText(QDateTime(QDate(1900, 1, 1), QTime(0, 0)), true), u"");
    EXPECT_NE(sideGridCellText(QDateTime(QDate(2024, 5, 1), QTime(0, 0)), true), u"");
    EXPECT_EQ(sideGridCellText(QStringLiteral("ABC"), false), u"ABC");
}

TEST(EntryRichText, UnderlinedRunsBecomeBalancedGroups)
{
    // The closing brace stands after the blank that ends \ulnone, so the text reads as before.
    const std::pair<const char*, const char*> cases[] = {
        {"\\ul Name", "\\ul Name"},
        {"a \\ul Name\\ulnone  b", "a {\\ul Name\\ulnone } b"},
        {"\\UL x\\ULNONE", "{\\ul x\\ulnone}"},
        {"\\uldb x\\ulnone", "\\uldb x\\ulnone"},
        {"\\ul a\\ulnone \\ulw b\\ul0 c", "{\\ul a\\ulnone }\\ulw b\\ul0 c"},
        {"\\ul a\\ul0 b\\ulnone", "{\\ul a\\ul0 }b\\ulnone"},
        {"{\\b \\ul x} y\\ulnone", "{\\b {\\ul x}} y\\ulnone"},
        {"\\ul a {\\i \\ul b\\ulnone} c\\ulnone\\b d", "{\\ul a {\\i \\ul b\\ulnone} c\\ulnone}\\b d"},
        {"\\ulnone x\\ul y", "\\ulnone x{\\ul y}"},
        {"\\\\ul x\\\\ulnone", "\\\\ul x\\\\ulnone"},
    };
    for (const auto& [in, out] : cases) {
        const QString grouped = groupRtfUnderline(QString::fromLatin1(in));
        EXPECT_EQ(grouped, QString::fromLatin1(out)) << in;
        // Besides the exact text, the braces are counted. An unbalanced brace would change how the
        // rest of the text is read.
        int depth = 0;
        for (qsizetype i = 0; i < grouped.size(); ++i) {
            // A backslash takes the next character with it, so an escaped brace or a second
            // backslash is not counted.
            if (grouped.at(i) == u'\\')
                ++i;
            else if (grouped.at(i) == u'{')
                ++depth;
            else if (grouped.at(i) == u'}')
                --depth;
            // Checked after every character: a closing brace ahead of its opening one would still
            // add up to zero at the end.
            EXPECT_GE(depth, 0) << in;
        }
        EXPECT_EQ(depth, 0) << in;
    }
}

TEST(EntryRichText, RepoValuesAreNeverKept)
{
    // Filled beforehand, so a call that blanked or replaced the text would be noticed.
    QString tip = QStringLiteral("kept");
    EXPECT_EQ(lookupRepoValue(QStringLiteral("lbfntdt"), tip), u"");
    EXPECT_EQ(tip, u"kept");
}

TEST(EntryHooks, TagsCompareExactlyAndEmptyTableGoesOn)
{
    // A plain object with a "tag" property is enough, because the dispatcher finds the hook
    // through that property and needs no form.
    QObject form;
    form.setProperty("tag", QStringLiteral("DMAST"));
    installMasterHook(QStringLiteral("DMAST"), QStringLiteral("OK"), [](QObject*) { return QStringLiteral("X"); });
    EXPECT_EQ(dispatchMasterHook(&form, QStringLiteral("OK")), u"X");
    // With no hook for the action the answer is "C", so the caller goes on with its own work. A
    // tag in other letter case gets the same answer.
    EXPECT_EQ(dispatchMasterHook(&form, QStringLiteral("DEL")), u"C");
    form.setProperty("tag", QStringLiteral("dmast"));
    EXPECT_EQ(dispatchMasterHook(&form, QStringLiteral("OK")), u"C") << "letter case counts";
    // This is also the test's own clean-up, since a plain TEST has no TearDown to remove the hook.
    clearMasterHooks();
    form.setProperty("tag", QStringLiteral("DMAST"));
    EXPECT_EQ(dispatchMasterHook(&form, QStringLiteral("OK")), u"C");
}

// Letter case and blanks around a cell don't count, so "CAS" finds " casualty ". The start row is
// included, and the search doesn't wrap: "ca" from row 2 gives -1 although rows 0 and 1 match. A
// sought text longer than the cell, "ENTX" against "ENT", is no match.
TEST(EntryUpdater, FieldSearchComparesTheStartOfEachCell)
{
    const QStringList texts{QStringLiteral("Cardio"), QStringLiteral(" casualty "), QStringLiteral("ENT")};
    struct Case {
        const char* sought;
        int from;
        int row;
    } const cases[] = {{"ca", 0, 0}, {"CAS", 0, 1}, {"ca", 1, 1}, {"ca", 2, -1}, {"ENTX", 0, -1}, {"x", 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(findRowStartingWith(texts, QString::fromLatin1(c.sought), c.from), c.row) << c.sought << c.from;
}

// Needs no database. The libraries are cleared after each test because the checks added to them
// capture locals of the test body by reference.
class EntryChecksTest : public VitaloraTest {
protected:
    void TearDown() override
    {
        globalFunc().clear();
        commFunc().clear();
        VitaloraTest::TearDown();
    }
};

// The recorded calls show which library was asked and in what order; the return values alone
// couldn't tell the two apart.
TEST_F(EntryChecksTest, LibraryOrderParametersAndRefusals)
{
    QStringList calls;
    QVariant parameter;
    commFunc().add(QStringLiteral("onlyComm"), [&](NamedCallArgs& args) {
        calls << QStringLiteral("comm");
        // The form and the box are arguments 0 and 1, so the text from the braces comes as
        // argument 2. It is invalid if the name had no brace.
        parameter = args.value(2);
        return QVariant(true);
    });
    globalFunc().add(QStringLiteral("both"), [&](NamedCallArgs&) {
        calls << QStringLiteral("global");
        return QVariant(true);
    });
    // Answers false on purpose. If this library were asked for "both", the check would refuse and
    // the call would be on record.
    commFunc().add(QStringLiteral("both"), [&](NamedCallArgs&) {
        calls << QStringLiteral("comm-both");
        return QVariant(false);
    });
    // An "invalid procedure call" error from the first library is treated like a missing name: the
    // same name is then tried in the second one, without a message.
    globalFunc().add(QStringLiteral("fails5"), [&](NamedCallArgs&) -> QVariant {
        calls << QStringLiteral("global5");
        throw Error(err::InvalidProcedureCall, QStringLiteral("bad call"));
    });
    commFunc().add(QStringLiteral("fails5"), [&](NamedCallArgs&) {
        calls << QStringLiteral("comm5");
        return QVariant(true);
    });
    // An answer without a value is not taken as consent.
    globalFunc().add(QStringLiteral("nothing"), [](NamedCallArgs&) { return QVariant(); });
    globalFunc().add(QStringLiteral("broken"), [](NamedCallArgs&) -> QVariant {
        throw Error(3265, QStringLiteral("no such column"));
    });

    QObject form;
    QObject box;
    EXPECT_TRUE(runValidationCheck(QStringLiteral(" onlyComm{abc} "), &form, &box, CheckLibraries::TextField));
    EXPECT_EQ(parameter, QVariant(QStringLiteral("abc}"))) << "the closing brace stays";
    EXPECT_TRUE(runValidationCheck(QStringLiteral("onlyComm {x}"), &form, &box, CheckLibraries::TextField))
        << "the name is the text before the brace, trimmed";
    EXPECT_EQ(parameter, QVariant(QStringLiteral("x}")));
    // Upper case finds the same function, so check names ignore letter case. The parameter left by
    // the call before must be replaced by an invalid one.
    EXPECT_TRUE(runValidationCheck(QStringLiteral("ONLYCOMM"), &form, &box, CheckLibraries::Both));
    EXPECT_FALSE(parameter.isValid()) << "no brace, no parameter";
    EXPECT_TRUE(runValidationCheck(QStringLiteral("both"), &form, &box, CheckLibraries::TextField));
    EXPECT_TRUE(runValidationCheck(QStringLiteral("fails5"), &form, &box, CheckLibraries::TextField));
    // Three calls of the one in the common library, then "both" answered by the global library
    // alone, then "fails5" tried in both in turn.
    EXPECT_EQ(calls, (QStringList{"comm", "comm", "comm", "global", "global5", "comm5"}));

    EXPECT_FALSE(runValidationCheck(QStringLiteral("nothing"), &form, &box, CheckLibraries::Both))
        << "a check that answers nothing refuses";

    // Mended: an unknown name and an error inside a check refuse with a message.
    ui().expectMessage(QStringLiteral("\"nosuch\" is not available"));
    EXPECT_FALSE(runValidationCheck(QStringLiteral("nosuch"), &form, &box, CheckLibraries::Both));
    ui().expectMessage(QStringLiteral("no such column"));
    EXPECT_FALSE(runValidationCheck(QStringLiteral("broken"), &form, &box, CheckLibraries::Both));
    // The name exists in the other library, yet is reported as not available, because the search
    // is limited to one library. The box may be null here.
    ui().expectMessage(QStringLiteral("\"onlyComm\" is not available"));
    EXPECT_FALSE(runValidationCheck(QStringLiteral("onlyComm"), &form, nullptr, CheckLibraries::GlobalOnly))
        << "grid columns ask GlobalFunc alone";
    // A name of blanks means the field has no check, and the value is accepted without a message.
    EXPECT_TRUE(runValidationCheck(QStringLiteral("  "), &form, &box, CheckLibraries::Both));
}

// The tests here count and read by code, so other departments in the table don't disturb them.
class EntrySaveTest : public DbTest {
protected:
    static int departments(const QString& code)
    {
        return int(countRows(QStringLiteral("*"), QStringLiteral("DMAST"), SqlFragment(QStringLiteral("code = ?"), {code})));
    }
    // The third member marks the key. The code alone has it, so an update looks for its row by the
    // code and writes the other columns.
    static QList<EntryValue> department(const QString& code, const QString& name)
    {
        return {{QStringLiteral("code"), code, true}, {QStringLiteral("name"), name, false},
                {QStringLiteral("Main"), QStringLiteral("Y"), false}};
    }
};

// The quote in the code X'1 shows that keys are passed as values and not pasted into the
// statement, where it would end the text early.
TEST_F(EntrySaveTest, InsertUpdateByTrimmedKeyAndRefusalWritesNothing)
{
    saveEntryRecord(QStringLiteral("DMAST"), true, department(QStringLiteral("X'1"), QStringLiteral("Ortho")), false);
    EXPECT_EQ(departments(QStringLiteral("X'1")), 1);
    // The flag false makes this an update. The trailing blanks have to be trimmed for the key to
    // match; the count of 1 rules out a second row.
    saveEntryRecord(QStringLiteral("DMAST"), false, department(QStringLiteral("X'1  "), QStringLiteral("Orthopaedics")), false);
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("X'1"), QStringLiteral("DMAST"), QStringLiteral("name")),
              u"Orthopaedics");
    EXPECT_EQ(departments(QStringLiteral("X'1")), 1);

    // The buffer carries the upload mark only where the table has the column.
    const RecordBuffer buffer = entrySaveBuffer(department(QStringLiteral("A"), QStringLiteral("B")),
                                                QStringLiteral("CONSMAST"), true);
    EXPECT_EQ(buffer.count(), 3);

    // The code exists from the first save, so inserting it again fails. The error must reach the
    // caller, because the form relies on it to stay in adding mode.
    EXPECT_THROW(saveEntryRecord(QStringLiteral("DMAST"), true, department(QStringLiteral("X'1"), QStringLiteral("Again")), false),
                 Error);
    EXPECT_EQ(departments(QStringLiteral("X'1")), 1);
}

TEST_F(EntrySaveTest, DescriptionLookupIsExactAndSizesTheLabel)
{
    executeQuery(SqlFragment(QStringLiteral("insert into DMAST (code, name, Main) values (?, ?, 'Y')"),
                             {QStringLiteral("D'1"), QStringLiteral("Twenty characters ok")}));
    QLabel label;
    label.setText(QStringLiteral("old"));
    // The definition holds a plain pointer to the label, which is declared first and so outlives
    // it.
    txprops f;
    f.mtable = QStringLiteral("DMAST");
    f.descrpcont = &label;
    const std::pair<const char*, const char*> cases[] = {
        {"D'1", "Twenty characters ok"}, {" D'1", ""}, {"NONE", ""}, {"   ", ""}};
    // The cases share one label, so each lookup that finds nothing has to clear what the one
    // before left. A leading blank in the code already prevents a match.
    for (const auto& [code, name] : cases) {
        f.currval = QString::fromLatin1(code);
        f.refreshDecrip();
        EXPECT_EQ(label.text(), QString::fromLatin1(name)) << code;
        // The label is sized to its text at 125 twips a character: 20 characters are 2500 twips,
        // 166 pixels. An empty description shrinks it to 0.
        EXPECT_EQ(label.width(), int(strlen(name)) * 125 / 15) << code;
    }
}

TEST_F(EntrySaveTest, UpdaterWritesOnlyTheChangedRowsAndNoneWhenOneFails)
{
    for (const char* code : {"A1", "A2", "A3"})
        executeQuery(SqlFragment(QStringLiteral("insert into DMAST (code, name, Main) values (?, 'old', 'Y')"),
                                 {QString::fromLatin1(code)}));
    // A2 is not in the list and has to keep its name. The entry with a blank code is passed over
    // without an error and doesn't stop A1 from being saved.
    saveChangedRows(QStringLiteral("DMAST"), {{QStringLiteral("A1"), {{QStringLiteral("name"), QStringLiteral("new")}}},
                                              {QStringLiteral("  "), {{QStringLiteral("name"), QStringLiteral("blank")}}}});
    // Reads the table on every call, so the checks after the failed save see what was really kept.
    auto name = [](const char* code) {
        return lookupField(QStringLiteral("code"), QString::fromLatin1(code), QStringLiteral("DMAST"), QStringLiteral("name"));
    };
    EXPECT_EQ(name("A1"), u"new");
    EXPECT_EQ(name("A2"), u"old");

    // The second row is refused: the first goes back with it.
    refuseCode(QStringLiteral("DMAST"), QStringLiteral("A3"));
    // The order of the rows matters: A2 is written first and then A3 fails, so A2 going back to
    // "old" proves that all rows are saved in one transaction. The refusal is set up after A3 was
    // inserted, as the insert would otherwise be refused as well.
    EXPECT_THROW(saveChangedRows(QStringLiteral("DMAST"),
                                 {{QStringLiteral("A2"), {{QStringLiteral("name"), QStringLiteral("changed")}}},
                                  {QStringLiteral("A3"), {{QStringLiteral("name"), QStringLiteral("changed")}}}}),
                 Error);
    EXPECT_EQ(name("A2"), u"old");
    EXPECT_EQ(name("A3"), u"old");
}

}  // namespace
}  // namespace vitalora::test
