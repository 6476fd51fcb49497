// The master report designer: print sizes from field widths, a text bound holding a quote, a To
// bound alone, an order field outside the query refused, the grids' selections and moves, and a
// report printed from the print frame to the grid viewer, grouped and ordered. Also the report
// style form saving a ready-made style as the one style row.

#include "printing/master_report_form.h"

#include "data/ado_types.h"
#include "data/queries.h"
#include "data/table_creation.h"
#include "printing/grid_report_form.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "printing/report_style.h"
#include "printing/report_style_form.h"
#include "support/test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Checks the path from a caller's query and field list to a printed report, using a small table of
// four doctors made afresh for each test. The first test calls the query, heading and refusal
// functions directly, without the designer form. The second drives that form through its grids'
// signals and keys, then prints and reads the resulting grid. The last saves a report style and
// reads it back. Expected messages are queued before the step that raises them.
class MasterReportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ensureTable(TableDef::make(QStringLiteral("xdoctor"),
                                   {QStringLiteral("code,code varchar(10) null"), QStringLiteral("name,name varchar(40) null"),
                                    QStringLiteral("dept,dept varchar(20) null"), QStringLiteral("fee,fee float null")}));
        // Two doctors in each department let grouping and ordering be told apart, and the quote in
        // O'Brien would break a query that pasted the text in.
        const QList<QVariantList> rows = {{"D1", "Mehta", "Surgery", 500.0},
                                          {"D2", "O'Brien", "Medicine", 300.0},
                                          {"D3", "Patil", "Medicine", 250.0},
                                          {"D4", "Zaidi", "Surgery", 700.0}};
        for (const QVariantList& r : rows)
            executeQuery(SqlFragment(QStringLiteral("insert into xdoctor (code, name, dept, fee) values (?, ?, ?, ?)"), r));
    }
    static QVariantList mastercoll()
    {
        auto field = [](const char* caption, const char* source, int type, int lenc) {
            return QVariantMap{{"CAPTION", caption}, {"csource", source}, {"datatype", type}, {"lenc", lenc}};
        };
        // Lengths 3, 40 and 0 and the blank caption are the odd cases for designerFields, which
        // turns them into sizes 5, 20 and 10 and the caption dept. The Fee length of 12 stays 12.
        return {field("Code", "code", ado::adVarChar, 3), field("Doctor", "name", ado::adVarChar, 40),
                field(" ", "dept", ado::adVarChar, 0), field("Fee", "fee", ado::adDouble, 12)};
    }
    // Names come back in recordset order, so comparing the lists checks the sorting as well as the
    // filter.
    static QStringList names(Recordset rs)
    {
        QStringList n;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            n.append(rs.value(QStringLiteral("name")).toString());
        return n;
    }
    // Every fee is above 0, so the query alone returns all four doctors. It carries a bound value
    // of its own, which must still apply once a choice adds its bounds.
    const SqlFragment query{QStringLiteral("select code, name, dept, fee from xdoctor where fee > ?"), {0}};
};

TEST_F(MasterReportTest, BoundsAreValuesAndFieldsOutsideTheQueryAreRefused)
{
    const QList<DesignerField> fields = designerFields(mastercoll());
    EXPECT_EQ(fields.at(0).size, QStringLiteral("5"));
    EXPECT_EQ(fields.at(1).size, QStringLiteral("20"));
    EXPECT_EQ(fields.at(2).size, QStringLiteral("10"));
    EXPECT_EQ(fields.at(2).caption, QStringLiteral("dept")) << "a blank caption shows the column name";
    EXPECT_EQ(fields.at(3).type, QStringLiteral("N"));

    // With only From set, the range runs from O'Brien inclusive to the end, so Mehta drops out.
    // The heading puts the bound in capitals.
    MasterReportChoice c;
    c.rangeField = QStringLiteral("name");
    c.rangeCaption = QStringLiteral("Doctor");
    c.rangeType = QStringLiteral("S");
    c.from = QStringLiteral("O'Brien");
    c.orderField = QStringLiteral("name");
    EXPECT_EQ(names(openRecordset(masterReportQuery(query, c))), (QStringList{"O'Brien", "Patil", "Zaidi"}));
    EXPECT_EQ(masterReportRangeHeading(c), QStringLiteral(" Doctor  From O'BRIEN "));

    // A lower case "patil" still takes in Patil, so the upper bound is inclusive and ignores case.
    c.from.clear();
    c.to = QStringLiteral("patil");
    EXPECT_EQ(names(openRecordset(masterReportQuery(query, c))), (QStringList{"Mehta", "O'Brien", "Patil"}));
    EXPECT_EQ(masterReportRangeHeading(c), QStringLiteral(" Doctor   Upto PATIL"));

    // From 300 keeps O'Brien at exactly 300 and drops Patil at 250. Medicine sorts before Surgery,
    // so O'Brien precedes Mehta although the order field is still name.
    c.to.clear();
    c.rangeField = QStringLiteral("fee");
    c.rangeType = QStringLiteral("N");
    c.from = QStringLiteral("300");
    c.groupField = QStringLiteral("dept");
    EXPECT_EQ(names(openRecordset(masterReportQuery(query, c))), (QStringList{"O'Brien", "Mehta", "Zaidi"}));

    // A field name cannot be bound as a value the way From and To are, so it is checked against
    // the query's own fields. printMasterReport shows the refusal, and the table must still be
    // there afterwards.
    c.orderField = QStringLiteral("fee; drop table xdoctor");
    EXPECT_EQ(masterReportRefusal(c, masterQueryFields(query)),
              QStringLiteral("The order field fee; drop table xdoctor is not a field of this list."));
    ui().expectMessage(QStringLiteral("is not a field of this list"));
    printMasterReport(reportKind::Grid, query, QStringLiteral("Doctors"), c);
    EXPECT_TRUE(dbConnection().tableExists(QStringLiteral("xdoctor")));
}

TEST_F(MasterReportTest, DesignerSelectsMovesAndPrintsThroughThePrintFrame)
{
    registerGridReportForm();
    frmdbformPrint form;
    // The query, field list and default order are set before Form_Load, which fills the form from
    // them.
    form.masterQry = query;
    form.mastercoll = mastercoll();
    form.masterdeforder = QStringLiteral("doctor");
    form.mastercaption = QStringLiteral("Doctors");
    form.Form_Load();
    EXPECT_TRUE(form.txtorderselected->text().isEmpty()) << "the default order matches the displayed name exactly";

    // Row 0 of the grid is the heading, so a field's row is its place in mastercoll plus one.
    // Selecting Doctor again adds nothing, leaving the heading and two fields, three rows.
    Q_EMIT form.fgmain->cellDoubleClicked(2, 1);   // Doctor
    Q_EMIT form.fgmain->cellDoubleClicked(4, 1);   // Fee
    ui().expectMessage(QStringLiteral("This Particular Field Has Already Been Selected"));
    Q_EMIT form.fgmain->cellDoubleClicked(2, 1);
    EXPECT_EQ(form.fgmaintr->rowCount(), 3);
    // Doctor is in row 1, so moving up is refused. Moving down swaps it with Fee, which brings
    // Fee's size of 12 to row 1.
    form.fgmaintr->setCurrentCell(1, 1);
    ui().expectMessage(QStringLiteral("First Row : Can't Move UP Further"));
    form.upkey->click();
    form.downkey->click();
    EXPECT_EQ(form.fgmaintr->item(2, 0)->text(), QStringLiteral("name"));
    EXPECT_EQ(form.fgmaintr->item(1, 2)->text(), QStringLiteral("12"));
    form.show();
    form.fgmaintr->setFocus();
    form.fgmaintr->setCurrentCell(1, 2);
    // The first key opens the editor over the size cell and the letter is dropped, so 12 becomes
    // 8.
    QTest::keyClicks(form.fgmaintr, QStringLiteral("8a"));
    auto* editor = form.fgmaintr->findChild<QLineEdit*>(QStringLiteral("kvtxtedit"));
    ASSERT_NE(editor, nullptr);
    form.fgmaintr->setCurrentCell(2, 1);   // leaving the cell writes the size back
    EXPECT_EQ(form.fgmaintr->item(1, 2)->text(), QStringLiteral("8")) << "numbers only";

    QTest::keyClick(&form, Qt::Key_F5);
    EXPECT_FALSE(form.frameGroup->isHidden());
    // The group and order grids list the fields in the same rows as fgmain: 3 is dept and 2 is
    // name.
    Q_EMIT form.fggroup->cellDoubleClicked(3, 1);
    Q_EMIT form.fgorder->cellDoubleClicked(2, 1);
    EXPECT_EQ(form.txtgroup->text(), QStringLiteral("dept"));

    Q_EMIT form.fgmain->cellDoubleClicked(1, 1);   // Code, printed 0 wide: left out
    form.fgmaintr->item(3, 2)->setText(QStringLiteral("0"));
    form.PrintFrame1->setOutputKind(reportKind::Grid);
    form.PrintFrame1->cmdPrint->click();
    frmZevReportingGrid* grid = nullptr;
    // The click hands back no form, so the grid viewer is looked up among the open top-level
    // windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* g = qobject_cast<frmZevReportingGrid*>(w))
            grid = g;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->lblmaincap->text(), QStringLiteral(" Report on Doctors"));
    EXPECT_EQ(grid->COLL->count(), 2) << "a print size of 0 drops the column";
    const GridTotalsProxy& p = *grid->proxy();
    QStringList doctors;
    // Fee was moved ahead of Doctor, so the names are in the second report column. The empty
    // entries are the rows without a name, one after each department and one at the end.
    for (int r = 0; r < p.rowCount(); ++r)
        doctors.append(p.index(r, GridTotalsProxy::kFirstReportColumn + 1).data().toString());
    EXPECT_EQ(doctors, (QStringList{"O'Brien", "Patil", "", "Mehta", "Zaidi", "", ""})) << "grouped, then ordered";
    grid->close();
}

// Saves a ready-made style, reopens the form and restores the defaults, reading the stored style
// back after each save.
TEST_F(MasterReportTest, StyleFormSavesAReadyMadeStyleAsTheOneRow)
{
    auto* form = new frmcustrep;
    form->load();
    EXPECT_EQ(form->Combo1->currentText(), QStringLiteral("Custom"));
    EXPECT_FALSE(form->chkvline->isChecked());
    form->Combo1->setCurrentIndex(3);
    // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the test
    // raises it itself.
    Q_EMIT form->Combo1->activated(3);
    form->cmdOK->click();
    const ReportStyle saved = loadrepsetVars();
    EXPECT_EQ(saved.repstyl, QStringLiteral("Professional"));
    EXPECT_TRUE(saved.repsetVerticalline && saved.repsethorizontalline && saved.repsethighlight);
    EXPECT_FALSE(saved.repsetdifference);
    EXPECT_TRUE(saved.repsetleftline && saved.repsettopline && saved.repsetrightline && saved.repsetbottomline);

    auto* again = new frmcustrep;
    again->load();
    EXPECT_TRUE(again->chkhline->isChecked()) << "reopened under Custom with the stored ticks";
    EXPECT_FALSE(again->Line24->isHidden());
    // The Yes is queued before the click because restoring asks first. The defaults are stored by
    // the cmdOK click that follows.
    ui().expectMessage(QStringLiteral("Are you sure you want to restore default settings"), MsgResult::Yes);
    again->Cmdrestore->click();
    again->cmdOK->click();
    const ReportStyle restored = loadrepsetVars();
    EXPECT_EQ(restored.repstyl, QStringLiteral("Custom"));
    EXPECT_FALSE(restored.repsetVerticalline || restored.repsettopline);
    // Two saves have run by now, so a single row shows that the second replaced the first.
    EXPECT_EQ(openRecordset(SqlFragment(QStringLiteral("select * from testfrm"))).recordCount(), 1);
}

}  // namespace
}  // namespace vitalora::test
