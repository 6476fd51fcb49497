// The export dialog headless (proposed names, the Save File dialog, a blank name, Word and Mail
// codes, Enter in the name box) and the View Report window (its own file each, Back and Esc, the
// layout of a large window), with pictures of both.

#include "printing/export_form.h"

#include "report_export_support.h"
#include "support/screenshot.h"

#include <QLabel>
#include <QTest>
#include <QTextBrowser>

namespace vitalora::test {
namespace {

class ExportFormTest : public ReportExportTest {};

TEST_F(ExportFormTest, OptionsProposeTheirFilesAndOkAnswersTheKind)
{
    const QString folder = programFile(QStringLiteral("reports"));   // every export is proposed there
    struct Case {
        QRadioButton* frmhtmlfile::*option;
        const char* proposed;
        int kind;
    };
    for (const Case& c : {Case{&frmhtmlfile::opthtml, "report.html", 0}, Case{&frmhtmlfile::optWord, "report.doc", 1},
                          Case{&frmhtmlfile::optexcel, "report.xlsx", 2}, Case{&frmhtmlfile::optpdf, "report.pdf", 3},
                          Case{&frmhtmlfile::OPtmail, "report.pdf", 4}}) {
        modal().expectForm(QStringLiteral("frmhtmlfile"), [&](QWidget* w) {
            auto* form = static_cast<frmhtmlfile*>(w);
            EXPECT_EQ(form->windowTitle(), "Export Report");
            EXPECT_TRUE(form->opthtml->isChecked());
            EXPECT_EQ(form->Text1->text(), "Report.rtf");
            EXPECT_EQ(form->Label2->text(), "Current Path " + QDir::toNativeSeparators(folder));
            (form->*c.option)->click();
            EXPECT_EQ(form->Text1->text(), QDir(folder).filePath(QString::fromLatin1(c.proposed)));
            form->Text1->setText(QStringLiteral("  out.file "));
            form->Command1->click();
        });
        const ExportChoice choice = askExport(QStringLiteral("Report.rtf"));
        EXPECT_EQ(choice.kind, c.kind) << c.proposed;
        EXPECT_EQ(choice.fileName, "  out.file "); // as typed, blanks kept
    }
}

TEST_F(ExportFormTest, ABlankNameACancelledChoiceAndEnterKeepTheDialogOpen)
{
    ui().expectMessage("Please specify file name")
        .expectSaveFile(QString())
        .expectMessage("Cancelled")
        .expectSaveFile(file("chosen.html"));
    modal().expectForm(QStringLiteral("frmhtmlfile"), [&](QWidget* w) {
        auto* form = static_cast<frmhtmlfile*>(w);
        form->Text1->setText(QStringLiteral("   "));
        form->Command1->click();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->Text1->text(), "report.html");
        form->cmdselect->click(); // cancelled: the name stays
        EXPECT_EQ(form->Text1->text(), "report.html");
        form->Text1->setFocus();
        QTest::keyClick(form->Text1, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->Text1->hasFocus());
        form->cmdselect->click();
        EXPECT_EQ(form->Text1->text(), file("chosen.html"));
        saveScreenshot(*form, QStringLiteral("export_report_dialog"));
        form->Command1->click();
    });
    const ExportChoice choice = askExport(QStringLiteral("x.html"));
    EXPECT_EQ(choice.kind, exportKind::Html);
    EXPECT_EQ(choice.fileName, file("chosen.html"));
}

TEST_F(ExportFormTest, ViewWindowsShowTheirOwnFilesAndClose)
{
    for (const char* name : {"one", "two"}) {
        htmlprint doc;
        doc.openDocument(file(QString::fromLatin1(name) + ".html"));
        doc.Tablestart();
        doc.Tablerowstart();
        doc.Tablecolprint(QStringLiteral("Report <%1>").arg(QString::fromLatin1(name)), -1, 0, {}, false, {}, -1, -1,
                          true);
        doc.Tablerowend();
        doc.Tableend();
        doc.endhtml();
        forms().open(QStringLiteral("frmViewHTML"),
                     {{QStringLiteral("LABCAP"), QStringLiteral("Census ") + name},
                      {QStringLiteral("filen"), file(QString::fromLatin1(name) + ".html")}},
                     false);
    }
    QList<frmViewHTML*> views;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmViewHTML*>(w))
            views.append(v);
    ASSERT_EQ(views.size(), 2);
    std::sort(views.begin(), views.end(), [](frmViewHTML* a, frmViewHTML* b) { return a->LABCAP < b->LABCAP; });
    EXPECT_EQ(views[0]->Label1->text(), "Census one");
    EXPECT_TRUE(views[0]->WebBrowser1->toPlainText().contains("Report <one>"));
    EXPECT_TRUE(views[1]->WebBrowser1->toPlainText().contains("Report <two>"));

    // A small window keeps its layout; a large one moves the button down and widens the browser.
    EXPECT_TRUE(views[0]->windowState() & Qt::WindowMaximized);
    views[0]->setWindowState(Qt::WindowNoState);
    views[0]->resize(700, 500);
    const QRect button = views[0]->Command1->geometry();
    views[0]->resize(1000, 700);
    EXPECT_EQ(views[0]->Command1->y(), 700 - button.height() - 400 / 15);
    EXPECT_EQ(views[0]->WebBrowser1->width(), 1000 - 2 * 8);
    saveScreenshot(*views[0], QStringLiteral("view_report_window"));

    QPointer<frmViewHTML> first = views[0], second = views[1];
    first->Command1->click();
    QTest::keyClick(second, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

} // namespace
} // namespace vitalora::test
