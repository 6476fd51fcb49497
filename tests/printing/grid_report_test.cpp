// The grid report viewer: total rows after each sub-group and group run with a grand total, the
// record count in the footer, formatted cells, F3 opening the grid search; the chart's top items
// with "Others" and figures in thousands; a screenshot; kind 100 refusing an empty report.

#include "printing/grid_report_form.h"

#include "data/app_state.h"
#include "printing/report_runs.h"
#include "support/screenshot.h"
#include "support/test_database.h"
#include "ui/grid_search_form.h"
#include "ui/memory_recordset.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

class GridReportTest : public DbTest {
protected:
    // An entry already cached under the code is removed before the new one is added, so a test can
    // set the same code more than once and the last value stands.
    static void setting(const QString& code, const QString& value)
    {
        if (app().tuningCache.contains(code))
            app().tuningCache.remove(code);
        app().tuningCache.add(syprop{code, QString(), value}, code);
    }
    static Recordset collections()
    {
        // The rows are chosen for their edge cases. "medicine " differs from "Medicine" in case
        // and by a trailing space yet belongs to the same run, "n/a" in a Double column counts as
        // 0.00 in the totals, and Medicine returns after Surgery to start a third run.
        return memoryRecordset({{"dept"}, {"ward"}, {"pname"}, {"amount", ColType::Double}, {"visits", ColType::Integer}},
                               {{"Medicine", "W1", "Arun", 100.0, 1},
                                {"medicine ", "W1", "Bina", 50.5, 2},
                                {"Medicine", "W2", "Chetan", 20.0, 1},
                                {"Surgery", "W2", "Dev", "n/a", 3},
                                {"Medicine", "W2", "Esha", 4.0, 1}});
    }
    static reportColumnList columns()
    {
        reportColumnList c;
        ReportColumnOptions sum;
        sum.totalled = true;
        addReportColumn(c, QStringLiteral("S.No"), QStringLiteral("(SNO)"), 4);
        addReportColumn(c, QStringLiteral("Patient"), QStringLiteral("pname"), 15);
        ReportColumnOptions visits;
        // Two decimals are asked for on an Integer field, which the grid must still show as "1"
        // and not as "1.00".
        visits.DECIMALPLACES = 2;
        addReportColumn(c, QStringLiteral("Visits"), QStringLiteral("visits"), 6, visits);
        // The main group is set through the totalled column: dept is the group field here, while
        // ward becomes the sub-group through the run options.
        sum.grpfl = QStringLiteral("dept");
        addReportColumn(c, QStringLiteral("Amount"), QStringLiteral("amount"), 10, sum);
        return c;
    }
    // Reads a column as the grid displays it, total rows included, so an expected list needs one
    // entry for each proxy row and not for each record.
    static QStringList column(const GridTotalsProxy& proxy, int col)
    {
        QStringList t;
        for (int r = 0; r < proxy.rowCount(); ++r)
            t.append(proxy.index(r, col).data().toString());
        return t;
    }
};

TEST_F(GridReportTest, TotalRowsFollowEveryRunAndTheGrandTotalEndsTheGrid)
{
    // The grid run finds its form by a registered name, so this has to come before runReport.
    registerGridReportForm();
    setting(QStringLiteral("syreprundat"), QStringLiteral("Y"));
    ReportRunOptions o;
    o.headings[0] = QStringLiteral("Collections");
    o.headings[3] = QStringLiteral("March 2024");
    o.footers[1] = QStringLiteral("  Cashier  ");
    o.group = QStringLiteral("ward");
    o.GRPCAP = QStringLiteral("Dept [dept]");
    Recordset rs = collections();
    reportColumnList c = columns();
    runReport(reportKind::Grid, c, rs, o);
    frmZevReportingGrid* form = nullptr;
    // runReport returns no form, so the window is looked up among the application's top-level
    // widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmZevReportingGrid*>(w))
            form = f;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblmaincap->text(), QStringLiteral("Collections"));
    EXPECT_EQ(form->lblcap2->text(), QStringLiteral("March 2024")) << "blank headings close up";

    // Five records, four ward totals, three dept totals and the grand total make 13 rows, numbered
    // 0 to 12. A ward total has "Total" in column 3 and keeps the dept caption in column 1; a dept
    // total has "Total" in column 1 and leaves column 3 blank.
    const GridTotalsProxy& p = *form->proxy();
    // Medicine (two wards), Surgery, Medicine again: a key that comes back starts a new run.
    EXPECT_EQ(column(p, 3), (QStringList{"W1", "W1", "Total", "W2", "Total", "", "W2", "Total", "", "W2", "Total", "", ""}));
    EXPECT_EQ(column(p, 1), (QStringList{"Dept 'Medicine'", "Dept 'Medicine'", "Dept 'Medicine'", "Dept 'Medicine'",
                                         "Dept 'Medicine'", "Total", "Dept 'Surgery'", "Dept 'Surgery'", "Total",
                                         "Dept 'Medicine'", "Dept 'Medicine'", "Total", "Grand Total"}));
    // The first dept run adds 100.00 + 50.50 = 150.50 for W1 and 20.00 for W2, giving 170.50.
    // Surgery adds 0.00 and the second Medicine run 4.00, so the grand total is 174.50.
    EXPECT_EQ(column(p, 8), (QStringList{"100.00", "50.50", "150.50", "20.00", "20.00", "170.50", "0.00", "0.00",
                                         "0.00", "4.00", "4.00", "4.00", "174.50"}));
    EXPECT_EQ(column(p, 5).first(), QStringLiteral("1"));
    EXPECT_EQ(column(p, 7).first(), QStringLiteral("1")) << "a whole-number field shows no decimals";
    EXPECT_EQ(column(p, 4).at(2), QStringLiteral("Y"));
    // Row 12 is the grand total, in green; row 2 is the first ward total, in yellow.
    EXPECT_EQ(p.index(12, 8).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
    EXPECT_EQ(p.index(2, 8).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_TRUE(form->txtfoot->toPlainText().startsWith(QStringLiteral("  Cashier  \nRun Date : ")));
    // The footer counts the 5 records, not the 13 grid rows that include the totals.
    EXPECT_TRUE(form->txtfoot->toPlainText().endsWith(QStringLiteral("Total Patient : 5")));
    EXPECT_TRUE(form->fg1->isColumnHidden(0) && !form->fg1->isColumnHidden(1));
    // One totalled column and three dept runs give three chart points, in the order of the runs.
    ASSERT_EQ(form->report()->graphcoll().size(), 3);
    EXPECT_EQ(form->report()->graphcoll().at(1).grpname, QStringLiteral("Dept 'Surgery'"));

    form->cmbcolumns->setCurrentIndex(1);   // Patient
    // The text is trimmed and matched without regard to case inside the name, so " esh " finds
    // Esha. She is the fifth record but sits on row 9, since four total rows and four other
    // records come before her.
    form->searchnext(QStringLiteral(" esh "), 0);
    EXPECT_EQ(form->fg1->currentIndex().row(), 9);
    form->searchnext(QStringLiteral("bina"), -1);
    EXPECT_EQ(form->fg1->currentIndex().row(), 1) << "the search wraps round to the top";
    form->searchnext(QStringLiteral("nobody"), -1);
    EXPECT_EQ(form->fg1->currentIndex().row(), 1) << "a failed search changes nothing";

    form->show();
    QTest::keyClick(form, Qt::Key_F3);
    frmSearchonGrid* search = nullptr;
    // The list of top-level widgets can hold hidden windows too, so only a visible search form
    // proves that F3 opened it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frmSearchonGrid*>(w); s && s->isVisible())
            search = s;
    ASSERT_NE(search, nullptr) << "F3 opens the shared grid search";
    search->close();
    saveScreenshot(*form, QStringLiteral("grid_report"));
    form->cmdGraph->click();
    frmzevShowGraph* chart = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* g = qobject_cast<frmzevShowGraph*>(w))
            chart = g;
    ASSERT_NE(chart, nullptr) << "the graph button opens the chart of the group totals";
    EXPECT_EQ(chart->lblrepcaption->text(), QStringLiteral("Collections"));
    EXPECT_EQ(chart->items().items.size(), 3) << "two items named Medicine, never merged, and Surgery";
    chart->close();
    form->close();
}

TEST_F(GridReportTest, AGroupValueHoldingBracesOrAPlaceholderIsShownAsItStands)
{
    struct Case {
        const char* dept;
        const char* expected;
    };
    for (const Case& c : {Case{"{'x'|r_nosuch}", "Dept '{'x'|r_nosuch}' by 'Rao'"},
                          // Brackets are template marks and are not printed; the value is not filled again.
                          Case{"[doctor] ward", "Dept 'doctor ward' by 'Rao'"}}) {
        Recordset rs = memoryRecordset({{"dept"}, {"doctor"}, {"amount", ColType::Double}},
                                       {{QString::fromUtf8(c.dept), "Rao", 5.0}});
        // The report is built straight from its spec, with no form or runReport, so the check sees
        // the caption as GridReport itself filled it in.
        GridReportSpec spec;
        ReportColumnOptions sum;
        sum.totalled = true;
        sum.grpfl = QStringLiteral("dept");
        addReportColumn(spec.columns, QStringLiteral("Amount"), QStringLiteral("amount"), 10, sum);
        spec.GRPCAP = QStringLiteral("Dept [dept] by [doctor]");
        GridReport report(spec, rs);
        EXPECT_EQ(report.rows().first().groupCaption, QString::fromUtf8(c.expected)) << c.dept;
    }
}

TEST_F(GridReportTest, ChartShowsTheTopGroupsAndOthersInThousands)
{
    QList<clsZevGraphData> points;
    for (int i = 1; i <= 8; ++i)
        points.append({QStringLiteral("Dept %1").arg(i), QStringLiteral("Amount"), 400000.0 * i});
    // The column name is compared trimmed and without regard to case, so this point counts under
    // "Amount". It stays a ninth item of its own although Dept 1 already has one.
    points.append({QStringLiteral("Dept 1"), QStringLiteral(" amount "), 10.0});
    points.append({QStringLiteral("Dept 1"), QStringLiteral("Visits"), 3.0});
    EXPECT_EQ(graphColumns(points), (QStringList{"Amount", "Visits"}));

    // Of the nine Amount points the five largest, Dept 8 down to Dept 4, stay as they are. The
    // other four, 1,200,000, 800,000, 400,000 and 10, make up Others: 2,400,010, shown as 2400.01
    // in thousands.
    const GraphItems top5 = graphItems(points, QStringLiteral("AMOUNT"), 5);
    ASSERT_EQ(top5.items.size(), 6);
    EXPECT_EQ(top5.items.first().dcode, QStringLiteral("Dept 8"));
    EXPECT_DOUBLE_EQ(top5.items.first().qty, 3200);
    EXPECT_EQ(top5.items.last().dcode, QStringLiteral("Others"));
    EXPECT_DOUBLE_EQ(top5.items.last().qty, (1200000 + 800000 + 400000 + 10) / 1000.0);
    EXPECT_TRUE(top5.thousands);
    const GraphItems visits = graphItems(points, QStringLiteral("Visits"), 5);
    EXPECT_EQ(visits.items.size(), 1) << "no Others when nothing is left over";
    EXPECT_FALSE(visits.thousands);
    EXPECT_EQ(graphItems(points, QStringLiteral("Visits"), 0).items.size(), 1) << "all in Others";

    frmzevShowGraph chart;
    chart.coldata = points;
    chart.repohd = QStringLiteral("Collections");
    // Form_Load fills the column list from coldata, so the points must be set before it is called.
    chart.Form_Load();
    EXPECT_EQ(chart.cmbcolumns->currentText(), QStringLiteral("Visits")) << "the last column first";
    chart.cmbcolumns->setCurrentIndex(0);
    chart.cmbCharttype->setCurrentIndex(2);
    chart.cmdrefresh->click();
    // The chart window has not been shown, so isVisible would be false for its labels whatever
    // their state; isHidden tells whether the label itself was hidden.
    EXPECT_FALSE(chart.lblthousand->isHidden());
    EXPECT_EQ(chart.items().items.size(), 6);
    saveScreenshot(chart, QStringLiteral("grid_report_chart"));
}

TEST_F(GridReportTest, AnEmptyReportOpensNoGridAndAGroupWithoutSumsHasNoChart)
{
    registerGridReportForm();
    ReportRunOptions o;
    Recordset empty = memoryRecordset({{"pname"}}, {});
    reportColumnList c = columns();
    ui().expectMessage(QStringLiteral("Sorry No data found"));
    runReport(reportKind::Grid, c, empty, o);
    EXPECT_EQ(ui().messageIcons().last(), MsgIcon::Information);

    // The column names a group field but is not totalled, so the groups have no sums to draw. The
    // graph button still shows, and a click on it gives the message instead of a chart.
    reportColumnList plain;
    ReportColumnOptions grouped;
    grouped.grpfl = QStringLiteral("dept");
    addReportColumn(plain, QStringLiteral("Patient"), QStringLiteral("pname"), 15, grouped);
    Recordset rs = collections();
    runReport(reportKind::Grid, plain, rs, o);
    frmZevReportingGrid* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmZevReportingGrid*>(w))
            form = f;
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->cmdGraph->isHidden());
    ui().expectMessage(QStringLiteral("No Graph can be generated, since there is no numeric data involved"));
    form->cmdGraph->click();
    form->close();
}

}  // namespace
}  // namespace vitalora::test
