// The TPA entry window driven by keys: the number proposed and accepted, code boxes checked with
// their names, the tabs by F2, the claim type's fields, the Y/N check and the moves of the line
// grids, SAVE writing the entry and opening the form again empty, an entry found by F3, reloaded
// and changed, and the checks before a save.

#include "support/screenshot.h"
#include "support/test_database.h"

#include "data/queries.h"
#include "panels/tpa_entry_form.h"
#include "ui/grid_cell_editor.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Drives the entry window with key presses and clicks, then compares its widgets and the stored
// rows with what was typed. SetUp stores the master records before the window is built and opened,
// because the line grids and the prefix list show them. Every test starts on an empty entry with
// the focus in the number box. fillRequired accepts the number and types what a save insists on;
// SAVE then writes the entry and leaves the window empty for the next one.
class TpaEntryFormTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Two diseases, one treatment and one expense make up the four lines that a saved entry is
        // later expected to have.
        const char* rows[] = {"insert into PANEL (code, Name) values ('P1', 'Star Health')",
                              "insert into CONSMAST (code, Name) values ('C1', 'Dr Mehta')",
                              "insert into DISEASE (code, name) values ('D1', 'Asthma')",
                              "insert into DISEASE (code, name) values ('D2', 'Diabetes')",
                              "insert into PropTreatM (code, name) values ('T1', 'Nebulisation')",
                              "insert into PropExpM (code, name) values ('E1', 'Room rent')",
                              "insert into PrefixMas (code) values ('Mr.')",
                              "insert into PrefixMas (code) values ('Mrs.')"};
        for (const char* sql : rows)
            executeQuery(SqlFragment(QString::fromLatin1(sql)));
        form_ = std::make_unique<frmTPA>();
        form_->openEmpty();
        form_->show();
        form_->activateWindow();
        // Focus moves and hasFocus() work only in an active window, so the test stops here if the
        // window does not become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        // Entering the empty number box is what makes the window propose a number.
        form_->tadmno->setFocus();
    }
    void TearDown() override
    {
        // The window goes before the database is taken down, so it does not outlive the data it
        // works on.
        form_.reset();
        DbTest::TearDown();
    }
    static void typeInto(QWidget* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
        // Leaving the box by Tab sets off its check, such as the look-up of a code's name.
        QTest::keyClick(box, Qt::Key_Tab);
    }
    static QString at(const QTableWidget* grid, int row, int column)
    {
        // A cell that was never filled has no item and reads as an empty text.
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }
    // Null while no cell is being edited, which the tests use to see whether a key opened an
    // editor.
    static QWidget* editorOf(QTableWidget* grid) { return GridCellEditor::of(grid)->editor(); }
    static QString stored(const char* table, const char* keyColumn, const QString& key, const char* column)
    {
        return lookupField(QString::fromLatin1(keyColumn), key, QString::fromLatin1(table), QString::fromLatin1(column)).trimmed();
    }
    // The number accepted, the required fields typed.
    void fillRequired(frmTPA& f)
    {
        // The number comes first: Tab accepts it and locks its box. The panel is then typed in
        // small letters to show that the box turns p1 into P1.
        QTest::keyClick(f.tadmno, Qt::Key_Tab);
        typeInto(f.tpanel, QStringLiteral("p1"));
        typeInto(f.tpanelid, QStringLiteral("STAR-778"));
        typeInto(f.TempName, QStringLiteral("Ravi Kumar"));
        typeInto(f.Tpatcode, QStringLiteral("P00042"));
        typeInto(f.tpname, QStringLiteral("Ravi Kumar"));
    }

    std::unique_ptr<frmTPA> form_;
};

TEST_F(TpaEntryFormTest, TheClerkFillsAnEntryWithItsLinesAndSavesIt)
{
    frmTPA& f = *form_;
    EXPECT_EQ(f.tadmno->text(), u"AD-0000001") << "proposed on entering the empty number";
    ASSERT_NO_FATAL_FAILURE(fillRequired(f));
    EXPECT_FALSE(f.tadmno->isEnabled()) << "the number is accepted on leaving it";
    EXPECT_EQ(f.tpanel->text(), u"P1");
    EXPECT_EQ(f.panelname->text(), u"Star Health");
    EXPECT_EQ(f.PreComboemp->currentText(), u"Mr.");
    // Merely entering the empty nationality box fills in Indian; the save below is expected to
    // store it with the patient.
    f.tnation->setFocus();
    EXPECT_EQ(f.tnation->text(), u"Indian");
    saveScreenshot(f, QStringLiteral("frmTPA"));

    QTest::keyClick(f.tnation, Qt::Key_F2);
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);
    EXPECT_TRUE(f.TNInscomp->hasFocus());
    f.TClaimType->setFocus();
    // Each Down key moves the claim type on by one, first to Maternity and then to Accident, and
    // the fields shown follow the choice. Accident is stored as A.
    QTest::keyClick(f.TClaimType, Qt::Key_Down);
    EXPECT_TRUE(f.Matfrm->isVisibleTo(&f)) << "Maternity shows its frame";
    QTest::keyClick(f.TClaimType, Qt::Key_Down);
    EXPECT_FALSE(f.Matfrm->isVisibleTo(&f));
    EXPECT_TRUE(f.tMLCNo->isVisibleTo(&f)) << "Accident shows the MLC number";
    typeInto(f.tMLCNo, QStringLiteral("MLC/19"));

    // Two F2 presses take the tab index from 1 to 3, where the disease grid gets the focus.
    QTest::keyClick(f.tMLCNo, Qt::Key_F2);
    QTest::keyClick(f.TNInscomp, Qt::Key_F2);
    ASSERT_EQ(f.SSTab1->currentIndex(), 3);
    ASSERT_TRUE(f.fg1->hasFocus());
    ASSERT_EQ(f.fg1->rowCount(), 3) << "every disease and one empty row";
    EXPECT_EQ(at(f.fg1, 0, 1), u"Asthma");
    EXPECT_EQ(at(f.fg1, 0, 2), u"N");
    f.fg1->setCurrentCell(0, 1);
    QTest::keyClick(f.fg1, Qt::Key_Y);
    EXPECT_EQ(editorOf(f.fg1), nullptr) << "a name cell opens no editor";
    f.fg1->setCurrentCell(0, 2);
    // The first key opens the editor behind the text already in the cell, so y typed on N gives
    // Ny, which is neither of the two answers.
    QTest::keyClick(f.fg1, Qt::Key_Y);
    auto* answer = qobject_cast<QLineEdit*>(editorOf(f.fg1));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->text(), u"Ny");
    // Announced before Return, since the message appears while that key is being handled.
    ui().expectMessage(QStringLiteral("VALUE CAN EITHER BE Y/N"));
    QTest::keyClick(answer, Qt::Key_Return);
    ui().verifyDone();
    ASSERT_EQ(editorOf(f.fg1), answer) << "the editor stays open";
    EXPECT_EQ(answer->text(), u"N");
    // The refusal has put the old N back. Backspace removes it, and the small y then typed ends up
    // in the cell as Y.
    QTest::keyClick(answer, Qt::Key_Backspace);
    QTest::keyClick(answer, Qt::Key_Y);
    QTest::keyClick(answer, Qt::Key_Return);
    EXPECT_EQ(at(f.fg1, 0, 2), u"Y");
    EXPECT_EQ(f.fg1->currentColumn(), 3) << "from the answer on to Since";
    // Since is empty, so the key that opens the editor becomes its first character: 2 and then "
    // years" give "2 years".
    QTest::keyClick(f.fg1, Qt::Key_2);
    ASSERT_NE(editorOf(f.fg1), nullptr);
    QTest::keyClicks(editorOf(f.fg1), QStringLiteral(" years"));
    QTest::keyClick(editorOf(f.fg1), Qt::Key_Return);
    EXPECT_EQ(at(f.fg1, 0, 3), u"2 years");
    EXPECT_EQ(f.fg1->currentRow(), 1);
    EXPECT_EQ(f.fg1->currentColumn(), 2) << "from Since to the next row's answer";

    QTest::keyClick(f.fg1, Qt::Key_F2);
    ASSERT_TRUE(f.FG3->hasFocus());
    // No cell is chosen first: the expense grid already stands on the amount of its first row. The
    // opening 1 and the typed 500 make 1500.
    QTest::keyClick(f.FG3, Qt::Key_1);
    ASSERT_NE(editorOf(f.FG3), nullptr);
    QTest::keyClicks(editorOf(f.FG3), QStringLiteral("500"));
    QTest::keyClick(editorOf(f.FG3), Qt::Key_Return);
    EXPECT_EQ(at(f.FG3, 0, 2), u"1500");

    QTest::mouseClick(f.savebtn, Qt::LeftButton);
    EXPECT_EQ(stored("TPAMAST", "Admno", QStringLiteral("AD-0000001"), "Panel"), u"P1");
    EXPECT_EQ(stored("TPAMAST", "Admno", QStringLiteral("AD-0000001"), "ClaimType"), u"A");
    EXPECT_EQ(stored("TPAMAST", "Admno", QStringLiteral("AD-0000001"), "MLCNo"), u"MLC/19");
    EXPECT_EQ(stored("PATIENT", "code", QStringLiteral("P00042"), "Name"), u"Ravi Kumar");
    EXPECT_EQ(stored("PATIENT", "code", QStringLiteral("P00042"), "Nation"), u"Indian");
    // Rows the clerk did not touch are stored as well: D2 with its N and the treatment count here
    // although only D1 and E1 were filled in.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("TPATR")), 4) << "two diseases, a treatment, an expense";
    EXPECT_EQ(lookupField(QStringLiteral("Icode"), QStringLiteral("D1"), QStringLiteral("TPATR"), QStringLiteral("Val")), u"Y");
    EXPECT_EQ(lookupField(QStringLiteral("Icode"), QStringLiteral("E1"), QStringLiteral("TPATR"), QStringLiteral("Descr")),
              u"1500");

    EXPECT_TRUE(f.tadmno->isEnabled()) << "opened again empty";
    // The save used up number 1, so the emptied window proposes the next one, and the answer of D1
    // is back at N.
    EXPECT_EQ(f.tadmno->text(), u"AD-0000002");
    EXPECT_TRUE(f.TempName->text().isEmpty());
    EXPECT_EQ(at(f.fg1, 0, 2), u"N");
}

TEST_F(TpaEntryFormTest, AnEntryFoundByF3IsShownAndItsChangesUpdateIt)
{
    frmTPA& f = *form_;
    ASSERT_NO_FATAL_FAILURE(fillRequired(f));
    QTest::mouseClick(f.savebtn, Qt::LeftButton);
    ASSERT_EQ(countRows(QStringLiteral("*"), QStringLiteral("TPAMAST")), 1);

    f.tadmno->setFocus();
    // The choice is prepared before F3, because the list is modal and the key press does not
    // return until it is closed.
    modal().expectSearchList(QStringLiteral("AD-0000001"));
    QTest::keyClick(f.tadmno, Qt::Key_F3);
    modal().verifyDone();
    EXPECT_EQ(f.tadmno->text(), u"AD-0000001");
    // A number found in the list counts as accepted, so its box is locked just as after Tab.
    EXPECT_FALSE(f.tadmno->isEnabled());
    EXPECT_EQ(f.TempName->text(), u"Ravi Kumar");
    EXPECT_EQ(f.panelname->text(), u"Star Health");
    EXPECT_EQ(f.tpname->text(), u"Ravi Kumar") << "the patient's details come with it";

    typeInto(f.Trelation, QStringLiteral("Self"));
    QTest::mouseClick(f.savebtn, Qt::LeftButton);
    // Still one row: the window remembers that the entry was loaded and updates it instead of
    // adding another.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("TPAMAST")), 1);
    EXPECT_EQ(stored("TPAMAST", "Admno", QStringLiteral("AD-0000001"), "Relation"), u"Self");
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("TPATR")), 4) << "lines updated in place";
}

TEST_F(TpaEntryFormTest, ChecksAndCodeBoxesRefuseWithTheirMessages)
{
    frmTPA& f = *form_;
    f.tadmno->selectAll();
    QTest::keyClick(f.tadmno, Qt::Key_Backspace);
    // A blank rather than an empty text, since an empty box is where a number gets proposed. The
    // blank is refused and the box stays open for typing.
    f.tadmno->setText(QStringLiteral(" "));
    ui().expectMessage(QStringLiteral("Admission No. Can't Be Blank"));
    QTest::keyClick(f.tadmno, Qt::Key_Tab);
    ui().verifyDone();
    EXPECT_TRUE(f.tadmno->isEnabled());

    // A number typed by the user is accepted in place of the proposed one.
    f.tadmno->setText(QStringLiteral("AD-0000007"));
    QTest::keyClick(f.tadmno, Qt::Key_Tab);
    modal().expectSearchList(QString());   // an unknown panel: the list, left with Escape
    typeInto(f.tpanel, QStringLiteral("NOPE"));
    modal().verifyDone();
    EXPECT_TRUE(f.tpanel->text().isEmpty());
    // The unknown code is cleared and the name label falls back to its dots, so no name of an
    // earlier panel remains beside an empty box.
    EXPECT_EQ(f.panelname->text(), u"...");

    // The panel is empty too at this point, but the employee's name is checked first and only its
    // message appears.
    ui().expectMessage(QStringLiteral("Employee Name Can't  Be Blank"));
    QTest::mouseClick(f.savebtn, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("TPAMAST")), 0);
    EXPECT_EQ(f.tadmno->text(), u"AD-0000007") << "a refused save leaves the form as it is";
}

}  // namespace
}  // namespace vitalora::test
