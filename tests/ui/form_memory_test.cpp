// Form memory: values of a form's input controls stored when it closes and restored when it is
// opened again; check boxes and option buttons on request; a name prefix; refused values; grid
// column widths.

#include "support/test_database.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/queries.h"
#include "ui/form_memory.h"
#include "ui/tag_memo.h"
#include "ui/zev_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace vitalora::test {
namespace {

// A report form as it stands when it opens: the form's own defaults in its controls.
struct Form {
    // Parent and owner of the controls below, so their pointers last as long as this struct. Its
    // object name, "frmdcr", begins the stored names, as in "frmdcr_tamt".
    QWidget widget;
    QLineEdit* tamt;
    QLineEdit* txtFrom;
    QLineEdit* TXTTO;
    QComboBox* Combo1;
    QComboBox* cmbWard;
    QCheckBox* chkSummary;
    QRadioButton* Option_0;
    QRadioButton* Option_1;
    QDateEdit* dtFrom;
    ZevText* zevName;

    Form()
    {
        widget.setObjectName(QStringLiteral("frmdcr"));
        auto* layout = new QVBoxLayout(&widget);
        // Names the control, since its value is stored under that name, and returns it with its
        // own type.
        auto make = [&](auto* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            layout->addWidget(w);
            return w;
        };
        // Starts as "0" and not blank, so that a test can tell an untouched default from a
        // restored blank.
        tamt = make(new QLineEdit(QStringLiteral("0"), &widget), "tamt");
        txtFrom = make(new QLineEdit(&widget), "txtFrom");
        TXTTO = make(new QLineEdit(&widget), "TXTTO");
        Combo1 = make(new QComboBox(&widget), "Combo1");
        Combo1->addItems({QStringLiteral("Cash"), QStringLiteral("Credit")});
        cmbWard = make(new QComboBox(&widget), "cmbWard");
        // Takes any text, while Combo1 accepts only its two entries.
        cmbWard->setEditable(true);
        chkSummary = make(new QCheckBox(&widget), "chkSummary");
        Option_0 = make(new QRadioButton(&widget), "Option_0");
        Option_1 = make(new QRadioButton(&widget), "Option_1");
        // Option buttons under one parent exclude each other, so checking Option_1 later clears
        // this one.
        Option_0->setChecked(true);
        dtFrom = make(new QDateEdit(&widget), "dtFrom");
        dtFrom->setMinimumDate(QDate(1899, 12, 30));
        // Shown in place of the minimum date, so a control standing on that date means "no date".
        dtFrom->setSpecialValueText(QStringLiteral(" "));
        dtFrom->setDate(dtFrom->minimumDate());
        zevName = make(new ZevText(&widget), "zevName");
    }
};

class FormMemoryTest : public DbTest {
protected:
    // Sorted by the database without regard to case, which is why cmbWard comes before Combo1 in
    // the expected lists.
    static QStringList storedNames()
    {
        QStringList names;
        Recordset rs = openRecordset(SqlFragment(QStringLiteral("select tagname from TAGMEMO order by tagname")));
        for (; !rs.eof(); rs.moveNext())
            names.append(rs.value(0).toString());
        return names;
    }
    // Puts the setting straight into the cache. Tests that read Error.txt call this before the
    // failing step.
    void loggingOn()
    {
        app().tuningCache.add(syprop{QStringLiteral("syenablelog"), QString(), QStringLiteral("Y")},
                              QStringLiteral("syenablelog"));
    }
    // Gives an empty string when the file does not exist, so counting messages in it yields 0.
    QString errorLog() const
    {
        QFile f(home() + QStringLiteral("/Error.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(FormMemoryTest, ValuesComeBackWhenTheFormIsOpenedAgain)
{
    {
        // The inner block destroys the first form before the next one is built, so values can only
        // come back through the database.
        Form f;
        f.tamt->setText(QStringLiteral("O'Brien"));
        f.txtFrom->setText(QStringLiteral(" 12 "));
        f.Combo1->setCurrentIndex(1);
        f.cmbWard->setCurrentText(QStringLiteral("General"));
        f.chkSummary->setChecked(true);
        f.Option_1->setChecked(true);
        f.dtFrom->setDate(QDate(2024, 3, 5));
        f.zevName->setText(QStringLiteral("not kept"));
        saveTagMemo(&f.widget);
    }
    EXPECT_EQ(storedNames(), (QStringList{"frmdcr_chkSummary", "frmdcr_cmbWard", "frmdcr_Combo1", "frmdcr_dtFrom",
                                          "frmdcr_Option_0", "frmdcr_Option_1", "frmdcr_tamt", "frmdcr_txtFrom",
                                          "frmdcr_TXTTO"}))
        << "one row per control, members of a control array apart; no row for ZevText or inner boxes";
    // Dates are stored as text with a midnight time.
    EXPECT_EQ(readTagValue(QStringLiteral("frmdcr_dtFrom")).value_or(QString()), u"2024-03-05 00:00:00");

    Form f;
    int reads = 0;
    // Counts the statements run during the load. It is taken off again right after, because it
    // refers to a local and later statements must not count.
    dbConnection().setStatementWatcher([&](const SqlFragment&) { ++reads; });
    // The empty prefix means every control; true asks for check boxes and option buttons as well.
    loadTagMemo(&f.widget, {}, true);
    dbConnection().setStatementWatcher({});
    EXPECT_EQ(reads, 1) << "the form's rows are read together, not one control at a time";
    EXPECT_EQ(f.tamt->text(), u"O'Brien");
    EXPECT_EQ(f.txtFrom->text(), u" 12 ") << "restored untrimmed";
    EXPECT_EQ(f.Combo1->currentText(), u"Credit");
    EXPECT_EQ(f.cmbWard->currentText(), u"General");
    EXPECT_TRUE(f.chkSummary->isChecked());
    EXPECT_TRUE(f.Option_1->isChecked());
    EXPECT_FALSE(f.Option_0->isChecked());
    EXPECT_EQ(f.dtFrom->date(), QDate(2024, 3, 5));
    EXPECT_EQ(f.zevName->text(), u"");

    // Names compare as the database compares them, without regard to case.
    rememberTagValue(QStringLiteral("FRMDCR_TAMT"), QStringLiteral("typed elsewhere"));
    Form again;
    loadTagMemo(&again.widget, {}, true);
    EXPECT_EQ(again.tamt->text(), u"typed elsewhere");

    // Saving again keeps one row per control.
    saveTagMemo(&f.widget);
    // Nine and not ten: the upper-case name written above shares the row of frmdcr_tamt.
    EXPECT_EQ(storedNames().size(), 9);
}

TEST_F(FormMemoryTest, BlankValuesAndChoicesLeaveTheFormsOwnValues)
{
    {
        Form f;
        f.tamt->clear();
        f.chkSummary->setTristate(true);
        // The third state is stored as 2, next to 0 for unticked.
        f.chkSummary->setCheckState(Qt::PartiallyChecked);
        f.Option_1->setChecked(true);
        saveTagMemo(&f.widget);
    }
    // The fallback "none" tells a row holding a blank from no row at all.
    EXPECT_EQ(readTagValue(QStringLiteral("frmdcr_tamt")).value_or(QStringLiteral("none")), u"");
    EXPECT_EQ(readTagValue(QStringLiteral("frmdcr_dtFrom")).value_or(QStringLiteral("none")), u"") << "no date";
    EXPECT_EQ(readTagValue(QStringLiteral("frmdcr_chkSummary")).value_or(QString()), u"2");
    EXPECT_EQ(readTagValue(QStringLiteral("frmdcr_Option_1")).value_or(QString()), u"True");

    Form withoutChoices;
    // Without the third argument check boxes and option buttons keep the form's own state, though
    // their rows hold 2 and "True".
    loadTagMemo(&withoutChoices.widget);
    EXPECT_EQ(withoutChoices.tamt->text(), u"0") << "a blank stored value never overwrites";
    EXPECT_EQ(withoutChoices.chkSummary->checkState(), Qt::Unchecked);
    EXPECT_TRUE(withoutChoices.Option_0->isChecked());
    EXPECT_EQ(withoutChoices.dtFrom->text(), u" ") << "still no date";

    Form withChoices;
    loadTagMemo(&withChoices.widget, {}, true);
    EXPECT_EQ(withChoices.chkSummary->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(withChoices.Option_1->isChecked());

    // An unticked box stores 0 and is not touched on load.
    withChoices.chkSummary->setCheckState(Qt::Unchecked);
    saveTagMemo(&withChoices.widget);
    Form ticked;
    // Ticked beforehand, so a load that applied the stored 0 would show.
    ticked.chkSummary->setChecked(true);
    loadTagMemo(&ticked.widget, {}, true);
    EXPECT_TRUE(ticked.chkSummary->isChecked());
}

TEST_F(FormMemoryTest, ANamePrefixRestoresOnlyTheControlsItNames)
{
    {
        Form f;
        f.txtFrom->setText(QStringLiteral("01"));
        f.TXTTO->setText(QStringLiteral("31"));
        f.Combo1->setCurrentIndex(1);
        saveTagMemo(&f.widget);
    }
    Form f;
    // Matched without regard to case, so "txt" covers TXTTO too. Combo1 has "Credit" stored but
    // lies outside the prefix.
    loadTagMemo(&f.widget, QStringLiteral("txt"));
    EXPECT_EQ(f.txtFrom->text(), u"01");
    EXPECT_EQ(f.TXTTO->text(), u"31");
    EXPECT_EQ(f.Combo1->currentText(), u"Cash");
    Form g;
    // txtFrom has "01" stored, so only the failed name match keeps the box blank.
    loadTagMemo(&g.widget, QStringLiteral("txtFromDate"));
    EXPECT_EQ(g.txtFrom->text(), u"") << "a prefix longer than the name never matches";
}

TEST_F(FormMemoryTest, ARefusedValueIsLoggedAndLosesItsRow)
{
    loggingOn();
    {
        Form f;
        // Stores a good value first, so that the refused save has an old row to lose.
        f.tamt->setText(QStringLiteral("12345"));
        saveTagMemo(&f.widget);
    }
    {
        Form f;
        // 31 characters are more than the database takes for a tag value.
        f.tamt->setText(QString(31, u'x'));
        saveTagMemo(&f.widget);
    }
    // One message for the one refused control; the form's other values are saved without error.
    EXPECT_EQ(errorLog().count(QStringLiteral("Error in saving tag ")), 1);
    Form f;
    loadTagMemo(&f.widget);
    EXPECT_EQ(f.tamt->text(), u"0") << "the old row was deleted before the refusal";

    // A list-only combo box refuses a text that is not among its entries.
    deleteTagRows(QStringLiteral("frmdcr_Combo1"));
    // Written directly, as a save could only store one of the combo box's own entries.
    insertTagRow(QStringLiteral("frmdcr_Combo1"), QStringLiteral("T"), QStringLiteral("Cheque"));
    loadTagMemo(&f.widget);
    EXPECT_EQ(f.Combo1->currentText(), u"Cash");
    // The load logs the refusal and leaves the current entry in place.
    EXPECT_EQ(errorLog().count(QStringLiteral("Error in Load tag")), 1);
}

TEST_F(FormMemoryTest, GridColumnWidthsByTag)
{
    QWidget form;
    form.setObjectName(QStringLiteral("frmReport"));
    QStandardItemModel fiveColumns(2, 5);
    QStandardItemModel twoColumns(2, 2);
    auto* tagged = new QTableView(&form);
    tagged->setModel(&fiveColumns);
    // Widths are stored under the tag and the column number, so column 2 of this grid is
    // "OPDREG`2".
    tagged->setProperty("tag", QStringLiteral("OPDREG"));
    auto* untagged = new QTableView(&form);
    untagged->setModel(&twoColumns);
    // A tag of spaces counts as no tag.
    untagged->setProperty("tag", QStringLiteral("  "));
    // Eight stored widths for a grid of five columns: the last three match no column and are
    // passed over. The stored unit is a fifteenth of a pixel, so column 2 holds 1500 + 300 = 1800
    // and loads as 120 pixels.
    for (int c = 0; c < 8; ++c)
        rememberTagValue(QStringLiteral("OPDREG`%1").arg(c), 1500 + 150 * c);

    loadGridColWidths(&form);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(tagged->columnWidth(c), 100 + 10 * c) << c;

    tagged->setColumnWidth(2, 222);
    untagged->setColumnWidth(0, 77);
    saveGridColWidths(&form);
    // 222 pixels times 15.
    EXPECT_EQ(readTagValue(QStringLiteral("OPDREG`2")).value_or(QString()), u"3330");
    // Rows 5 to 7 survive the save although the grid has no such columns.
    EXPECT_EQ(storedNames().size(), 8) << "updated in place; the untagged grid stores nothing";
}

}  // namespace
}  // namespace vitalora::test
