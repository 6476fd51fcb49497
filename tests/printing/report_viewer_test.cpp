// The report viewer: the pages of a report at 65, 75 and 100 per cent, page buttons, Print asking
// for the printer, Exit closing its window; a screenshot of a receipt page.

#include "printing/report_layout.h"
#include "printing/report_viewer.h"

#include "support/fixture.h"
#include "support/screenshot.h"
#include "ui/memory_recordset.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace vitalora::test {
namespace {

// Builds a receipt report in code, hands it to the viewer, and works the page buttons, zoom box,
// Print and Exit by their object names as a user would. The receipt helper fills three areas of an
// empty report, and its line count decides how far the report runs. Each test sets ReportSource
// before calling ViewReport, and only then turns pages or takes a picture. The viewer is given the
// report's address, so the Report is declared first in each test and is destroyed last.
class ReportViewerTest : public VitaloraTest {
protected:
    // An OPD receipt with so many service lines that it runs to several pages.
    static void receipt(Report& r, int lines)
    {
        QList<QVariantList> rows;
        // Row i costs 150 times i, so three lines give 150, 300 and 450, and the sum field in the
        // last area covers 900.
        for (int i = 1; i <= lines; ++i)
            rows.append({QStringLiteral("Service %1").arg(i), 150.0 * i});
        // The name given here is the prefix in the field references below, such as
        // {crystRect_ttx.amount}; change one and the others must follow.
        r.setDataSource(memoryRecordset({{"service"}, {"amount", ColType::Double}}, rows), "crystRect_ttx");
        Section& ph = r.Areas("PH").Sections(1);
        ReportObject& title = ph.AddTextObject("City Hospital", 0, 50);
        title.Width = 10000;
        title.HorAlignment = crystal::CentreAlign;
        title.Font.size = 16;
        title.Font.bold = true;
        ph.AddTextObject("OPD Receipt", 0, 450).Width = 10000;
        // The collection counts from 1 in the order of adding: the title is 1, so 2 is the "OPD
        // Receipt" text of the line above.
        ph.ReportObjects(2).HorAlignment = crystal::CentreAlign;
        ph.AddTextObject("Receipt No.", 100, 900).Width = 1200;
        ph.AddTextObject("R/24/000123", 1700, 900).Font.bold = true;
        ph.AddTextObject("Date", 6500, 900).Width = 1200;
        ph.AddTextObject("06/May/2024", 7800, 900).Font.bold = true;
        ph.AddLineObject(50, 1300, 10000, 1300);
        Section& d = r.Areas("D").Sections(1);
        d.AddRecordNumberObject(100, 0).Width = 500;
        d.AddFieldObject("{crystRect_ttx.service}", 800, 0).Width = 5000;
        d.AddFieldObject("{crystRect_ttx.amount}", 8000, 0).Width = 1800;
        Section& rf = r.Areas("RF").Sections(1);
        rf.AddLineObject(50, 0, 10000, 0);
        rf.AddTextObject("Total Amount (Rs.)", 800, 100).Width = 3000;
        ReportObject& total = rf.AddSummaryFieldObject("{crystRect_ttx.amount}", crystal::SummarySum, 8000, 100);
        total.Width = 1800;
        total.Font.bold = true;
    }

    template <typename W> static W* child(QWidget& w, const char* name)
    {
        // An ASSERT cannot be used in a function that returns a value, so a wrong object name is
        // reported here and the caller still receives the null pointer.
        W* found = w.findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(ReportViewerTest, PagesAreTurnedAndZoomedAndExitClosesTheWindow)
{
    Report r;
    receipt(r, 150);
    QWidget window;
    auto* viewer = new ReportViewer(&window);
    (new QVBoxLayout(&window))->addWidget(viewer);
    window.resize(900, 700);
    viewer->ReportSource(&r);
    viewer->DisplayGroupTree = false;
    viewer->Zoom(65);
    viewer->ViewReport();
    window.show();

    // With three pages or more, page 2 is neither first nor last, so Next and Last below lead to
    // different pages.
    ASSERT_GE(viewer->pageCount(), 3);
    auto* label = child<QLabel>(*viewer, "lblPage");
    EXPECT_EQ(label->text(), QString("Page 1 of %1").arg(viewer->pageCount()));
    EXPECT_FALSE(child<QPushButton>(*viewer, "cmdBack")->isEnabled());
    QTest::mouseClick(child<QPushButton>(*viewer, "cmdNext"), Qt::LeftButton);
    EXPECT_EQ(viewer->currentPage(), 2);
    QTest::mouseClick(child<QPushButton>(*viewer, "cmdLast"), Qt::LeftButton);
    EXPECT_EQ(viewer->currentPage(), viewer->pageCount());
    EXPECT_FALSE(child<QPushButton>(*viewer, "cmdNext")->isEnabled());
    QTest::mouseClick(child<QPushButton>(*viewer, "cmdFirst"), Qt::LeftButton);
    EXPECT_EQ(label->text(), QString("Page 1 of %1").arg(viewer->pageCount()));

    // The page is 11906 twips wide: 794 pixels at 100 per cent, 516 at 65.
    auto* page = child<QScrollArea>(*viewer, "scrPage")->widget();
    // The width is copied as a number because the same page widget is resized by the zoom changes
    // that follow.
    const int at65 = page->width();
    auto* zoom = child<QComboBox>(*viewer, "cboZoom");
    EXPECT_EQ(zoom->currentText(), "65%");
    for (const auto& [percent, text] : {std::pair{75, "75%"}, std::pair{100, "100%"}}) {
        zoom->setCurrentIndex(zoom->findData(percent));
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the test emits it.
        Q_EMIT zoom->activated(zoom->currentIndex());
        EXPECT_EQ(viewer->zoom(), percent);
        EXPECT_EQ(zoom->currentText(), text);
    }
    // The loop ends at 100 per cent, so the page should have grown by 278 pixels; 2 are allowed
    // for rounding.
    EXPECT_NEAR(page->width() - at65, 794 - 516, 2);
    // 70 lies midway between 65 and 75, and the viewer is expected to settle on 65 rather than
    // stay at 100.
    viewer->Zoom(70);
    EXPECT_EQ(viewer->zoom(), 65);

    ui().expectPrinter(QString());   // Print asks for the printer; cancelled, nothing happens
    QTest::mouseClick(child<QPushButton>(*viewer, "cmdPrint"), Qt::LeftButton);

    QTest::mouseClick(child<QPushButton>(*viewer, "cmdExit"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ReportViewerTest, ExitInAnMdiWindowClosesThatWindowOnly)
{
    Report r;
    receipt(r, 3);
    QMdiArea area;
    // The form has no parent at first; addSubWindow makes the area's sub-window its owner, so
    // nothing here deletes it.
    auto* form = new QWidget;
    auto* viewer = new ReportViewer(form);
    (new QVBoxLayout(form))->addWidget(viewer);
    QMdiSubWindow* sub = area.addSubWindow(form);
    area.show();
    sub->show();
    viewer->ReportSource(&r);
    viewer->ViewReport();
    QTest::mouseClick(child<QPushButton>(*viewer, "cmdExit"), Qt::LeftButton);
    EXPECT_FALSE(sub->isVisible());
    // The sub-window sits inside the area, so closing the top-level window instead would hide the
    // area too and fail here.
    EXPECT_TRUE(area.isVisible());
}

TEST_F(ReportViewerTest, Screenshot)
{
    Report r;
    receipt(r, 8);
    ReportViewer viewer;
    viewer.resize(860, 760);
    viewer.ReportSource(&r);
    viewer.Zoom(100);
    viewer.ViewReport();
    saveScreenshot(viewer, "report_viewer");
}

}  // namespace
}  // namespace vitalora::test
