// The report forms that show their rows in a grid first, driven as a clerk drives them:
// - the department-wise service summary: Revenue Date against Actual Date, a null concession kept
//   whole, the last minute of the last day inside, picked departments in the order picked, a missing
//   choice that leaves the inputs open, Show locking them until Cancel, printing with the widths;
// - the panel-wise revenue of March for two panels and "General": equal OPD and IPD groups of one
//   day and panel both counted, grid and print alike (golden), a panel pick emptying the grid;
// - the room-type-wise occupancy of a week with a transfer and a transfer at midnight (a patient
//   counted once a day), through the viewer to PDF (golden), and the refused periods.

#include "../printing/pdf_text.h"
#include "reports/standard_report_runs.h"
#include "support/golden.h"
#include "support/hospital_rows.h"
#include "support/scripted_ui.h"

#include "data/queries.h"
#include "printing/grid_report.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "printing/report_viewer_form.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/panel_grid_report_forms.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QUrl>

namespace vitalora::test {
namespace panel_grid_report_forms_test {

QString g1(const char* text)
{
    return QString::fromLatin1(text);
}

void gridSql(const char* text, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(text), std::move(values)));
}

QDateTime marchAt(int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

void bill(const char* patno, const char* typ, const char* panel, const char* cashcredit, const QDateTime& when)
{
    gridSql("insert into BILLS (Patno, typ, Pcode, Panel, CASHCREDIT, bdate, admission, discharge, amt) "
            "values (?, ?, 'P1', ?, ?, ?, ?, 'N', 0)",
            {g1(patno), g1(typ), g1(panel), g1(cashcredit), when, when});
}

void billLine(const char* patno, int sno, const char* icode, double qty, double amt, const QVariant& consp,
              const QDateTime& when)
{
    gridSql("insert into BILLTR (Patno, sno, icode, power, fromdate, bdate, qty, rate, amt, consp, adate) "
            "values (?, ?, ?, '', ?, ?, ?, ?, ?, ?, 'Y')",
            {g1(patno), sno, g1(icode), when, when, qty, amt, amt, consp});
}

void dischargedAt(const char* patno, const QDateTime& when)
{
    gridSql("update BILLS set discharge = 'Y', disdate = ? where Patno = ?", {when, g1(patno)});
}

// A room line; open ("N") when no end is given.
void roomLine(const char* patno, int sno, const char* room, const QDateTime& from, const QDateTime& to = {})
{
    gridSql("insert into BILLTR (Patno, sno, icode, power, fromdate, todate, bdate, qty, rate, amt, consp, adate) "
            "values (?, ?, ?, ?, ?, ?, ?, 1, 1000, 1000, 0, ?)",
            {g1(patno), sno, g1(room), g1(room), from, to.isValid() ? QVariant(to) : QVariant(QMetaType(QMetaType::QDateTime)),
             from, to.isValid() ? g1("Y") : g1("N")});
}

const QVariant kNoConcession = QVariant(QMetaType(QMetaType::Double));

// March's bills: O1 (CGHS) and the admission I1 (CGHS, discharged on the 3rd) of 450 each on the
// 3rd; O2 without a panel, its concession null; O3 and O4 of ECHS on credit, O4 at 23:59:30 on the
// 31st; O5 on 1 April; I2 not discharged; C1 a cancelled admission.
void marchBills()
{
    gridSql("insert into PANEL (code, Name) values ('CGHS', 'Central Govt'), ('ECHS', 'Ex-servicemen')");
    gridSql("insert into DMAST (code, Name, Main) values ('LAB', 'Laboratory', 'N'), ('RAD', 'Radiology', 'N'), ('O''K', 'Odd Kind', 'N')");
    gridSql("insert into SERVICE (code, Name, grp) values ('CBC', 'Blood count', 'LAB'), ('XRAY', 'Chest X-ray', 'RAD'), "
            "('ECG', 'Electrocardiogram', 'O''K')");
    bill("O1", "O", "CGHS", "CASH", marchAt(3));
    billLine("O1", 1, "CBC", 1, 500, 10, marchAt(3));
    bill("O2", "G", "", "CASH", marchAt(3, 12));
    billLine("O2", 1, "XRAY", 1, 800, kNoConcession, marchAt(3, 12));
    bill("I1", "I", "CGHS", "CASH", marchAt(1, 9));
    billLine("I1", 1, "CBC", 1, 500, 10, marchAt(1, 11));
    dischargedAt("I1", marchAt(3, 15));
    bill("O3", "O", "ECHS", "CREDIT", marchAt(10));
    billLine("O3", 1, "XRAY", 2, 1200, 0, marchAt(10));
    billLine("O3", 2, "ECG", 1, 300, 0, marchAt(10));
    bill("O4", "O", "ECHS", "CREDIT", marchAt(31, 23, 59, 30));
    billLine("O4", 1, "CBC", 1, 100, 0, marchAt(31, 23, 59, 30));
    bill("O5", "O", "ECHS", "CREDIT", QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    billLine("O5", 1, "CBC", 1, 999, 0, QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    bill("I2", "I", "CGHS", "CASH", marchAt(5));
    billLine("I2", 1, "CBC", 1, 700, 0, marchAt(5));
    bill("C1", "C", "CGHS", "CASH", marchAt(6));
    billLine("C1", 1, "CBC", 1, 600, 0, marchAt(6));
}

// Catches the PDF file the viewer hands the desktop.
class OpenedGridPdf : public QObject {
    Q_OBJECT
public:
    OpenedGridPdf() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedGridPdf() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

class PanelGridReportFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        registerPanelGridReportForms();
        registerReportViewerForm();
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    }
    void TearDown() override
    {
        installMultiSelectPicker(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<testform*>(w))
                delete w;
        StandardReportRunTest::TearDown();
    }

    template <typename Form>
    static std::unique_ptr<Form> openForm()
    {
        auto form = std::make_unique<Form>();
        if constexpr (requires { form->load(); })
            form->load(); // as its opener loads it
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // The grid's shown rows, each its visible cells joined by "|".
    static QStringList gridRows(const QTableView* grid)
    {
        QStringList rows;
        const QAbstractItemModel* m = grid->model();
        if (!m)
            return rows;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    cells.append(m->index(r, c).data().toString());
            rows.append(cells.join(u'|'));
        }
        return rows;
    }
    static QString gridHeadings(const QTableView* grid)
    {
        QStringList cells;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                cells.append(grid->model()->headerData(c, Qt::Horizontal).toString());
        return cells.join(u'|');
    }

    // The print frame's output through the text writer, to a file.
    QString printedText(ZevPrintFrame* frame)
    {
        initPrinterCodes();
        registerTextPrintForms();
        const QString out = QDir(home()).filePath(QStringLiteral("grid.txt"));
        QFile::remove(out);
        modal().expectForm(QStringLiteral("fileName"),
                           [](QWidget* shown) { static_cast<fileName*>(shown)->cmdSave->click(); });
        ui().expectSaveFile(out).expectMessage(QStringLiteral("The report was saved in "));
        frame->setOutputKind(reportKind::TextPrint);
        QTest::mouseClick(frame->cmdPrint, Qt::LeftButton);
        modal().verifyDone();
        QFile f(out);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll());
    }

    static QString withoutRunDate(QString text)
    {
        const QDate today = QDate::currentDate();
        for (const QString& format : {g1("dd/MMM/yyyy"), g1("dd/MM/yyyy"), g1("dd-MM-yyyy"), g1("dd/MM/yy")}) {
            const QString day = QLocale(QLocale::English).toString(today, format);
            text.replace(QRegularExpression(QRegularExpression::escape(day) + g1("( +\\d+:\\d\\d(:\\d\\d)?( [AP]M)?)?")),
                         g1("<today>"));
        }
        return text;
    }
};

// ---- Department-wise service summary ----

TEST_F(PanelGridReportFormsTest, DepartmentServicesByRevenueOrActualDateWithTheirTotalRows)
{
    marchBills();
    auto form = openForm<frmDeptServiceReport>();
    EXPECT_TRUE(form->optrevenuedt->isChecked());
    EXPECT_FALSE(form->cmdpanel->isEnabled());
    EXPECT_FALSE(form->fg1->isVisible());
    EXPECT_FALSE(form->PrintFrame1->isVisible());
    typeReportDate(form->fromDate, QDate(2026, 3, 2));
    typeReportDate(form->ToDate, QDate(2026, 3, 31));
    QTest::mouseClick(form->cmdshow, Qt::LeftButton);
    ASSERT_TRUE(form->fg1->isVisible());
    EXPECT_TRUE(form->PrintFrame1->isVisible());
    EXPECT_EQ(gridHeadings(form->fg1), g1("Dept Code|Dept Name|Service Code|Service Name|Qty|Amount|Net Amount"));
    // I1's line of the 1st counts on its discharge day; O4 at 23:59:30 on the 31st is inside; a null
    // concession leaves the line whole; O5 (April), I2 (not discharged) and C1 (cancelled) nowhere.
    EXPECT_EQ(gridRows(form->fg1),
              (QStringList{"LAB|Laboratory|CBC|Blood count|3.00|1,100.00|1,000.00", "||Total||3.00|1,100.00|1,000.00",
                           "O'K|Odd Kind|ECG|Electrocardiogram|1.00|300.00|300.00", "||Total||1.00|300.00|300.00",
                           "RAD|Radiology|XRAY|Chest X-ray|3.00|2,000.00|2,000.00", "||Total||3.00|2,000.00|2,000.00",
                           "|GRAND TOTAL|||7.00|3,400.00|3,300.00"}));
    EXPECT_FALSE(form->fromDate->isEnabled()) << "Show locks the inputs";
    EXPECT_FALSE(form->chkpanel->isEnabled());

    // Cancel: the inputs open, both boxes ticked, the grid empty; Actual Date counts I1's line on
    // its own date (the 1st: outside) and, with "Both", C1's line too.
    QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(form->fromDate->isEnabled());
    EXPECT_TRUE(form->chkpanel->isChecked());
    EXPECT_FALSE(form->cmdpanel->isEnabled());
    QTest::mouseClick(form->optactualdt, Qt::LeftButton);
    QTest::mouseClick(form->cmdshow, Qt::LeftButton);
    EXPECT_EQ(gridRows(form->fg1).first(), g1("LAB|Laboratory|CBC|Blood count|4.00|1,900.00|1,850.00"))
        << "O1, O4, I2 and C1 by their own dates";
}

// Days of a hospital as its forms store them: on the 4th an OPD card, an OPD bill, the discharge of
// I1 and a line of I2, which is discharged on the 6th with a 10 % concession given on the bill
// (BILLS.consa), not on its lines. Revenue Date counts an admission's lines on its discharge day
// only: the 5th has none, and its empty grid prints nothing.
TEST_F(PanelGridReportFormsTest, DaysOfOpdAndIpdBillsByRevenueOrActualDate)
{
    gridSql("insert into DMAST (code, Name, Main) values ('LAB', 'Laboratory', 'Y')");
    gridSql("insert into SERVICE (code, Name, grp, rate, type) values ('CBC', 'Blood count', 'LAB', 100, '1')");
    registrationRow(g1("O1"), g1("O"), marchAt(4, 9)).set("billno", "B1").set("amt", 300.0).write();
    billLineRow(g1("O1"), g1("1"), g1("CBC"), 300, marchAt(4, 9)).write();
    registrationRow(g1("G1"), g1("G"), marchAt(4, 11)).set("billno", "B2").set("amt", 500.0).write();
    billLineRow(g1("G1"), g1("1"), g1("CBC"), 500, marchAt(4, 11)).write();
    dischargedRow(g1("I1"), g1("I"), marchAt(1, 8), marchAt(4, 10), g1("B3")).set("amt", 2000.0).write();
    billLineRow(g1("I1"), g1("1"), g1("CBC"), 2000, marchAt(2, 9)).write();
    dischargedRow(g1("I2"), g1("I"), marchAt(3, 8), marchAt(6, 10), g1("B4")).set("amt", 900.0).set("consa", 100.0).write();
    billLineRow(g1("I2"), g1("1"), g1("CBC"), 1000, marchAt(4, 12)).write();
    auto form = openForm<frmDeptServiceReport>();
    ASSERT_TRUE(form->optrevenuedt->isChecked());
    const auto show = [&](int from, int to) {
        typeReportDate(form->fromDate, QDate(2026, 3, from));
        typeReportDate(form->ToDate, QDate(2026, 3, to));
        QTest::mouseClick(form->cmdshow, Qt::LeftButton);
        const QStringList rows = gridRows(form->fg1);
        QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
        return rows.value(0);
    };
    EXPECT_EQ(show(4, 4), g1("LAB|Laboratory|CBC|Blood count|3.00|2,800.00|2,800.00")) << "O1, G1 and I1 discharged";
    EXPECT_EQ(show(6, 6), g1("LAB|Laboratory|CBC|Blood count|1.00|1,000.00|1,000.00")) << "I2 on its discharge day";
    ui().expectMessage(QStringLiteral("No Data Found"));
    typeReportDate(form->fromDate, QDate(2026, 3, 5));
    typeReportDate(form->ToDate, QDate(2026, 3, 5));
    QTest::mouseClick(form->cmdshow, Qt::LeftButton);
    ui().verifyDone();
    ui().expectMessage(QStringLiteral("Report Failed ! make sure that data Grid is Not Blank"));
    form->PrintFrame1->setOutputKind(reportKind::TextPrint);
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    ui().verifyDone();
    QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    // Actual Date: every line on its own day; the bill's concession is not a line's, so Net Amount
    // is the amount less the lines' own concessions only.
    QTest::mouseClick(form->optactualdt, Qt::LeftButton);
    EXPECT_EQ(show(4, 4), g1("LAB|Laboratory|CBC|Blood count|3.00|1,800.00|1,800.00")) << "O1, G1 and I2's line";
}

TEST_F(PanelGridReportFormsTest, AMissingChoiceLeavesTheInputsOpenAndPicksKeepTheirOrder)
{
    marchBills();
    auto form = openForm<frmDeptServiceReport>();
    typeReportDate(form->fromDate, QDate(2026, 3, 1));
    typeReportDate(form->ToDate, QDate(2026, 3, 31));
    QTest::mouseClick(form->chkdept, Qt::LeftButton);
    EXPECT_TRUE(form->Cmddept->isEnabled());
    ui().expectMessage(QStringLiteral(" No Dept selected"));
    QTest::mouseClick(form->cmdshow, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_TRUE(form->Cmddept->isEnabled()) << "the clerk can still pick";
    EXPECT_TRUE(form->fromDate->isEnabled());

    pickCodes(form->Cmddept, {g1("RAD"), g1("O'K")});
    EXPECT_EQ(form->selectedDepts->codes(), (QStringList{"RAD", "O'K"}));
    ASSERT_EQ(form->Listdept->count(), 2);
    EXPECT_EQ(form->Listdept->item(0)->text(), g1("RAD")) << "the order picked";
    pickCodes(form->Cmddept, {});
    EXPECT_EQ(form->Listdept->item(0)->text(), g1("All Dept.")) << "nothing picked";
    ui().expectMessage(QStringLiteral(" No Dept selected"));
    QTest::mouseClick(form->cmdshow, Qt::LeftButton);
    ui().verifyDone();

    pickCodes(form->Cmddept, {g1("RAD"), g1("O'K")});
    QTest::mouseClick(form->cmdshow, Qt::LeftButton);
    EXPECT_EQ(gridRows(form->fg1).value(0), g1("O'K|Odd Kind|ECG|Electrocardiogram|1.00|300.00|300.00"))
        << "a code with an apostrophe";
    EXPECT_EQ(gridRows(form->fg1).size(), 5);

    // The print: grouped by department, the widths of the F5 panel (0 drops the gross amount).
    QTest::keyClick(form->fg1, Qt::Key_F5);
    ASSERT_TRUE(form->framewidthdetail->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->kvscodewidth);
    typeReportText(form->kvnetamtwidth, QString());
    const QString text = printedText(form->PrintFrame1);
    EXPECT_TRUE(text.contains(g1("Department Wise Service report From date 01/03/2026 To Date 31/03/2026")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(g1("Departments : RAD,O'K")));
    EXPECT_TRUE(text.contains(g1("(All Panels)")));
    EXPECT_TRUE(text.contains(g1("Odd Kind(O'K)")));
    EXPECT_TRUE(text.contains(g1("Net Amount")));
    EXPECT_EQ(text.count(g1("Amount")), 1) << "the gross column is left out";

    QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    ui().expectMessage(QStringLiteral("Report Failed ! make sure that data Grid is Not Blank"));
    form->PrintFrame1->setOutputKind(reportKind::TextPrint);
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    ui().verifyDone();
}

// ---- Panel-wise revenue ----

TEST_F(PanelGridReportFormsTest, MarchRevenueByPanelCountsEqualOpdAndIpdGroupsAndPrintsAsTheGridShows)
{
    marchBills();
    auto form = openForm<frmPanelWiseRevenu>();
    typeReportDate(form->fromDate, QDate(2026, 3, 1));
    typeReportDate(form->ToDate, QDate(2026, 3, 31));
    QTest::mouseClick(form->cmdshow, Qt::LeftButton);
    ASSERT_TRUE(form->fg1->isVisible());
    ASSERT_TRUE(form->PrintFrame1->isVisible());
    // The 3rd: O1 and I1 of CGHS, 450 each, both count; O2 of no panel under "General".
    const QString grid = gridHeadings(form->fg1) + u'\n' + gridRows(form->fg1).join(u'\n') + u'\n';
    EXPECT_TRUE(matchesGoldenText(grid, QStringLiteral("panel_revenue_march_grid.txt")));
    const QString text = withoutRunDate(printedText(form->PrintFrame1));
    EXPECT_TRUE(matchesGoldenText(text, QStringLiteral("panel_revenue_march_print.txt")));
    for (const char* amount : {"900.00", "800.00", "1,700.00", "1,500.00", "100.00", "3,300.00"}) {
        EXPECT_TRUE(grid.contains(g1(amount))) << amount;
        EXPECT_TRUE(text.contains(g1(amount))) << amount;
    }

    // Credit bills alone: ECHS only. A panel pick empties the grid; printing then says so.
    form->Combocashcredit->setFocus();
    form->Combocashcredit->setCurrentIndex(1);
    QTest::mouseClick(form->cmdshow, Qt::LeftButton);
    EXPECT_EQ(gridHeadings(form->fg1), g1("Date|Revenue|ECHS"));
    QTest::mouseClick(form->chkpanel, Qt::LeftButton);
    pickCodes(form->cmdpanel, {g1("ECHS")});
    EXPECT_TRUE(gridRows(form->fg1).isEmpty());
    ui().expectMessage(QStringLiteral("Report Failed ! make sure that data Grid is Not Blank"));
    form->PrintFrame1->setOutputKind(reportKind::TextPrint);
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    ui().verifyDone();
    QTest::mouseClick(form->cmdshow, Qt::LeftButton);
    EXPECT_EQ(gridRows(form->fg1),
              (QStringList{"10/Mar/26|1,500.00|1,500.00", "31/Mar/26|100.00|100.00", "Total|1,600.00|1,600.00"}));

    // Nothing in the range: the message, grid and print frame hidden.
    typeReportDate(form->fromDate, QDate(2026, 2, 1));
    typeReportDate(form->ToDate, QDate(2026, 2, 28));
    ui().expectMessage(QStringLiteral("No data Found"));
    QTest::mouseClick(form->cmdshow, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_FALSE(form->fg1->isVisible());
    EXPECT_FALSE(form->PrintFrame1->isVisible());
}

// ---- Room-type-wise occupancy ----

// The first week of March: A1 moves from the general ward to a suite at 11:00 on the 4th; A2 moves
// at midnight into the 5th (both lines cover that day's start); A3 leaves at 09:00 on the 2nd; A4
// comes at 23:59:30 on the 7th; A5 is of another panel, its room missing from the rooms.
void weekOfRooms()
{
    gridSql("insert into PANEL (code, Name) values ('CGHS', 'Central Govt'), ('ECHS', 'Ex-servicemen')");
    gridSql("insert into RTYPE (code, name, orderno) values ('PVT', 'Private', 2), ('GEN', 'General ward', 1)");
    gridSql("insert into ROOMMAST (code, name, rtype) values ('R101', 'Bed 101', 'GEN'), ('R201', 'Suite 1', 'PVT')");
    bill("A1", "I", "CGHS", "CASH", marchAt(2, 10, 30));
    roomLine("A1", 1, "R101", marchAt(2, 10, 30), marchAt(4, 11));
    roomLine("A1", 2, "R201", marchAt(4, 11));
    bill("A2", "I", "ECHS", "CASH", QDateTime(QDate(2026, 2, 27), QTime(8, 0)));
    roomLine("A2", 1, "R101", QDateTime(QDate(2026, 2, 27), QTime(8, 0)), marchAt(5, 0));
    roomLine("A2", 2, "R201", marchAt(5, 0));
    bill("A3", "I", "CGHS", "CASH", QDateTime(QDate(2026, 2, 28), QTime(8, 0)));
    roomLine("A3", 1, "R101", QDateTime(QDate(2026, 2, 28), QTime(8, 0)), marchAt(2, 9));
    dischargedAt("A3", marchAt(2, 9));
    bill("A4", "I", "CGHS", "CASH", marchAt(7, 23, 59, 30));
    roomLine("A4", 1, "R101", marchAt(7, 23, 59, 30));
    bill("A5", "I", "ECHS", "CASH", marchAt(1));
    roomLine("A5", 1, "R999", marchAt(1));
}

TEST_F(PanelGridReportFormsTest, AWeekOfRoomTypesCountsEachPatientOnceADayThroughTheViewerToPdf)
{
    weekOfRooms();
    auto form = openForm<frmroomtypoccu>();
    EXPECT_TRUE(form->chkselall->isChecked());
    EXPECT_FALSE(form->cmbpanel->isEnabled());
    typeReportDate(form->fromdte, QDate(2026, 3, 1));
    typeReportDate(form->todte, QDate(2026, 3, 7));
    QTest::mouseClick(form->cmdOK, Qt::LeftButton);
    EXPECT_EQ(gridHeadings(form->fg1), g1("DATE|TOTAL|GEN|PVT"));
    EXPECT_EQ(gridRows(form->fg1),
              (QStringList{"01/Mar/26|2|2|0", "02/Mar/26|2|2|0", "03/Mar/26|2|2|0", "04/Mar/26|2|2|0",
                           "05/Mar/26|2|0|2", "06/Mar/26|2|0|2", "07/Mar/26|2|0|2", "TOTAL|14|8|6"}));
    EXPECT_FALSE(form->fromdte->isEnabled()) << "a Show that counted locks the inputs";
    ASSERT_TRUE(form->PrintFrame1->isVisible());

    form->PrintFrame1->setOutputKind(reportKind::Viewer);
    form->PrintFrame1->cmdPrint->click();
    testform* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<testform*>(w); shown && shown->isVisible())
            viewer = shown;
    ASSERT_TRUE(viewer) << "the viewer shows the census";
    OpenedGridPdf opened;
    expectReportSaved(QStringLiteral("report.pdf"));
    viewer->Command9->click();
    ASSERT_EQ(opened.paths.size(), 1);
    const QStringList pages = pdfPages(opened.paths[0]);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(matchesGoldenText(withoutRunDate(pages[0]), QStringLiteral("room_type_occupancy_week.txt")));

    // One panel: Cancel opens the inputs; the panel typed into its box.
    QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(form->PrintFrame1->isVisible());
    QTest::mouseClick(form->chkselall, Qt::LeftButton);
    ASSERT_TRUE(form->cmbpanel->isEnabled());
    typeReportText(form->cmbpanel->lineEdit(), g1("ECHS"));
    QTest::mouseClick(form->cmdOK, Qt::LeftButton);
    EXPECT_EQ(gridRows(form->fg1).last(), g1("TOTAL|7|4|3")) << "A2 alone, once on the 5th";
}

TEST_F(PanelGridReportFormsTest, APeriodAfterTheServerDayOrRunningBackwardsIsRefused)
{
    weekOfRooms();
    auto form = openForm<frmroomtypoccu>();
    struct Case {
        QDate from, to;
        const char* message;
    };
    const QDate today = serverDate().date();
    const Case cases[] = {{today.addDays(-2), today.addDays(1), "To Date cannot be greater than Server Date"},
                          {QDate(2026, 3, 7), QDate(2026, 3, 1), "From Date cannot be greater than To Date"}};
    for (const Case& c : cases) {
        typeReportDate(form->fromdte, c.from);
        typeReportDate(form->todte, c.to);
        ui().expectMessage(QString::fromLatin1(c.message));
        QTest::mouseClick(form->cmdOK, Qt::LeftButton);
        ui().verifyDone();
        EXPECT_TRUE(gridRows(form->fg1).isEmpty()) << c.message;
        EXPECT_TRUE(form->cmdOK->isEnabled()) << c.message;
        EXPECT_FALSE(form->PrintFrame1->isVisible()) << c.message;
    }
    typeReportDate(form->fromdte, today);
    typeReportDate(form->todte, today);
    QTest::mouseClick(form->cmdOK, Qt::LeftButton);
    EXPECT_EQ(gridRows(form->fg1).size(), 2) << "the server's own day is accepted";
}

// ---- The frame's three buttons ----

TEST_F(PanelGridReportFormsTest, TheThreeButtonsOfAFormWithoutPrintFrameRunTheViewerTheTextPrinterAndClose)
{
    auto form = std::make_unique<QWidget>();
    form->setObjectName(QStringLiteral("frmbuttons"));
    auto* preview = new QPushButton(QStringLiteral("Pre&view"), form.get());
    auto* print = new QPushButton(QStringLiteral("&Print"), form.get());
    auto* exit = new QPushButton(QStringLiteral("E&xit"), form.get());
    auto* frame = new ReportFormFrame(form.get(), nullptr);
    frame->remember = false;
    QList<int> kinds;
    frame->report = [&kinds](int kind) { kinds.append(kind); };
    frame->bindButtons(preview, print, exit);
    form->show();
    QTest::mouseClick(preview, Qt::LeftButton);
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_EQ(kinds, (QList<int>{reportKind::Viewer, reportKind::TextPrint}));
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

}  // namespace panel_grid_report_forms_test
}  // namespace vitalora::test

#include "panel_grid_report_forms_test.moc"
