// The code-and-name and other reference masters: each opened by its procedure (and its Master menu
// item), a new code saved and read back, a duplicate stopped, the delete refused; the concession
// authority's password kept hashed and out of the list; the panel chooser opening a panel's rates.

#include "master_forms_fixture.h"

#include "core/menu_rules.h"
#include "data/password_hash.h"
#include "masters/code_masters.h"
#include "masters/multi_update_form.h"
#include "ui/form_runner.h"
#include "ui/search_list_form.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace vitalora::test {
namespace {

// Drives the reference master forms through their real buttons and keys, then reads the tables
// back to see what was stored. Each test empties its table first, so row counts and the current
// record follow from the rows it adds itself. Forms are reached by procedure name or opening
// function and looked up by tag, while message boxes and modal forms are answered by expectations
// that have to be queued before the action that raises them. The panel chooser test puts a plain
// widget in place of the rates form and records which panel it was opened for.
class CodeMastersTest : public MasterFormsTest {};

TEST_F(CodeMastersTest, EachCodeMasterSavesANewCodeStopsADuplicateAndRefusesDelete)
{
    // One row per master. Table and tag are separate because they can differ, as in SPLMAST opened
    // under the tag Speciality.
    struct Case {
        const char* procedure;
        const char* menu;      // the Master menu item; empty when none opens it
        const char* table;
        const char* tag;
        const char* caption;
    } const cases[] = {
        {"openDoctorTypeMaster", "mnudoc", "doctyp", "doctyp", "Doctor Type  Master"},
        {"openSpecialityMaster", "mnuSplMast", "SPLMAST", "Speciality", "Speciality  Master"},
        {"openSourceTypeMaster", "mnusource", "sourcemast", "source", "Source Type  Master"},
        {"openNationalityMaster", "mnunation", "nationalitymast", "nationalitymast", "Nationality  Master"},
        {"openReligionMaster", "mnureligion", "religionmast", "religionmast", "Religion  Master"},
        {"openSurgeryTypeMaster", "mnusurg", "surgerytyp", "surgerytyp", "Surgery Type  Master"},
        {"openAnesthesiaTypeMaster", "mnuane", "anesthesiatyp", "anesthesia", "Anesthesia Type  Master"},
        {"openClinicRecordTypeMaster", "", "clinicm", "Clinic", "Clinic Record Type  Master"},
        {"openPatientStatusMaster", "mnupatstatus", "patstatus", "patstatus", "Patient Status Master"},
        {"openMedicineTypeMaster", "", "meditype", "Medicine", "Medicine Type  Master"},
    };
    for (const Case& c : cases) {
        // Names the procedure in any failure of this pass. A failed ASSERT returns from the whole
        // test, so the masters after it are not tried.
        SCOPED_TRACE(c.procedure);
        const QString table = QString::fromLatin1(c.table);
        sql(QStringLiteral("DELETE FROM ") + table);
        // The seed row gives the form a record to stand on and makes the final count meaningful:
        // A0 plus T1 is 2.
        sql(QStringLiteral("INSERT INTO %1 (code, name) VALUES ('A0', 'Seed')").arg(table));
        if (*c.menu) {
            const MenuEntry* item = findMenuEntry(QString::fromLatin1(c.menu));
            ASSERT_NE(item, nullptr);
            // Ties the menu to the procedure called below, so the call by name stands for choosing
            // the item.
            EXPECT_EQ(item->command.target, QString::fromLatin1(c.procedure));
            EXPECT_TRUE(isCommandBuilt(item->command));
        }
        mainProcedures().call(QString::fromLatin1(c.procedure), {});
        dbformgrid* form = opened(QString::fromLatin1(c.tag));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(c.caption));
        form->activateWindow();
        // The focus checks further down need an active window, since QApplication::focusWidget()
        // reports focus in the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));

        form->New->click();
        form->Text0(1)->setText(QStringLiteral("T1"));
        form->Text0(2)->setText(QStringLiteral("First"));
        form->OK->click();
        EXPECT_EQ(stored(c.table, QStringLiteral("T1"), "name"), u"First");

        form->New->click();
        form->Text0(1)->setFocus();
        // Typed as keys and ended with Enter, because it is leaving the box by the keyboard that
        // runs the duplicate check.
        QTest::keyClicks(form->Text0(1), QStringLiteral("T1"));
        ui().expectMessage(QStringLiteral("This value T1 already exists"), MsgResult::No);
        QTest::keyClick(form->Text0(1), Qt::Key_Return);
        ui().verifyDone();
        EXPECT_EQ(QApplication::focusWidget(), form->Text0(1)) << "the duplicate keeps the focus";
        // Gives up the unfinished record, so the delete below acts on a saved one.
        form->cancel_Click();

        ASSERT_EQ(form->Text0(1)->text(), u"T1") << "the saved code stays the current record";
        // Two boxes in this order: the question is answered Yes, and the refusal still follows, so
        // confirming is not enough to delete.
        ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes);
        ui().expectMessage(QStringLiteral("Sorry this entry cannot be deleted from here, Please contact vendor. "));
        form->Delete->click();
        ui().verifyDone();
        // A0 and T1 both remain: the duplicate added no row and the delete removed none.
        EXPECT_EQ(rows(c.table), 2);
        form->close();
    }
}

TEST_F(CodeMastersTest, AConcessionAuthoritysPasswordIsStoredHashedAndShownInNoList)
{
    sql(QStringLiteral("DELETE FROM Concauth"));
    openConcessionAuthorityMaster();
    dbformgrid* form = opened(QStringLiteral("Concession"));
    ASSERT_NE(form, nullptr);
    form->New->click();
    setField(form, "CODE", QStringLiteral("CA1"));
    setField(form, "NAME", QStringLiteral("Dr Mehta"));
    setField(form, "Passw", QStringLiteral("let-me-in"));
    form->OK->click();
    // Read from the table, not from the box, so it is what was really written.
    const QString hash = stored("Concauth", QStringLiteral("CA1"), "PASSW");
    EXPECT_TRUE(isPasswordHash(hash)) << hash.toStdString();
    // Being in hash form is not enough; the hash must also accept the password that was typed.
    EXPECT_TRUE(verifyPassword(QStringLiteral("let-me-in"), hash));
    EXPECT_EQ(box(form, "Passw")->echoMode(), QLineEdit::Password);
    // The record set's field number doubles as the grid's column number here and in the search
    // list below, so it must be found (0 or more) before it is used.
    const int column = form->rs1.fieldIndex(QStringLiteral("PASSW"));
    ASSERT_GE(column, 0);
    EXPECT_TRUE(form->DataGrid1->isColumnHidden(column)) << "the record list leaves the password out";

    // Opened again and only the name changed, the stored hash is written back as it was.
    form->close();
    openConcessionAuthorityMaster();
    form = opened(QStringLiteral("Concession"));
    ASSERT_NE(form, nullptr);
    // Queued before List is clicked, as the search list opens modally and the click does not
    // return until it closes. The table holds one row, so Enter takes CA1.
    modal().expectForm(QStringLiteral("lISTfORM"), [column](QWidget* w) {
        auto* list = static_cast<lISTfORM*>(w);
        EXPECT_TRUE(list->grid()->isColumnHidden(column)) << "and so does the search list";
        QTest::keyClick(list->grid(), Qt::Key_Return);
    });
    form->List->click();
    modal().verifyDone();
    form->Edit->click();
    setField(form, "NAME", QStringLiteral("Dr R Mehta"));
    form->OK->click();
    EXPECT_EQ(stored("Concauth", QStringLiteral("CA1"), "NAME"), u"Dr R Mehta");
    // Compares the whole string with the one read after the first save. Hashing the loaded hash
    // again would give a different string and lock the authority out.
    EXPECT_EQ(stored("Concauth", QStringLiteral("CA1"), "PASSW"), hash);
}

TEST_F(CodeMastersTest, ThePanelChooserTakesARowByEnterOrDoubleClickAnywhereAndEscapeLeaves)
{
    sql(QStringLiteral("DELETE FROM PANEL"));
    sql(QStringLiteral("INSERT INTO PANEL (code, name) VALUES ('P2', 'Zenith Insurance')"));
    sql(QStringLiteral("INSERT INTO PANEL (code, name) VALUES ('P1', 'Apex Health')"));
    // Inside this test the name hides the fixture's opened() function.
    QStringList opened;
    // Stands in for the rates form: it notes the panel member it was given and carries the object
    // name by which the expectations below recognise it.
    registerForm(QStringLiteral("Panelservicerate"), {[&](const QVariantMap& members) -> QWidget* {
                                                          opened << members.value(QStringLiteral("panel")).toString();
                                                          auto* form = new QWidget;
                                                          form->setObjectName(QStringLiteral("Panelservicerate"));
                                                          return form;
                                                      },
                                                      {}});
    const MenuEntry* item = findMenuEntry(QStringLiteral("mnupanelservicewiserate"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(isCommandBuilt(item->command));
    // Set inside the callback while the chooser still exists, and read once the call has returned.
    bool left = false;
    modal().expectForm(QStringLiteral("frmMultiupdate"), [&left](QWidget* w) {
        auto* chooser = static_cast<frmMultiupdate*>(w);
        EXPECT_FALSE(chooser->cmdOk->isVisible()) << "no Ok to stay greyed";
        QTableWidget* grid = chooser->MSHFlexGrid1;
        ASSERT_EQ(grid->rowCount(), 2);
        // P2 was inserted first, so P1 on row 0 shows that the grid sorts its rows.
        EXPECT_EQ(grid->item(0, 0)->text().trimmed(), u"P1") << "sorted by name";
        EXPECT_EQ(grid->currentRow(), 0) << "a row is current from the start";
        // visualRect() is in viewport coordinates, which is why the clicks go to the viewport and
        // not to the grid.
        const auto centre = [grid](int row, int column) {
            return grid->visualRect(grid->model()->index(row, column)).center();
        };
        // A click on the code chooses the row (all of it); Enter takes it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(1, 0));
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, {}));
        QTest::keyClick(grid, Qt::Key_Return);
        // A double-click on either cell takes its row.
        for (const QPoint at : {centre(0, 0), centre(1, 1)}) {
            // The single click must open nothing by itself: each pair adds one entry to the list,
            // not two.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        }
        QTest::keyClick(grid, Qt::Key_Escape);
        left = !chooser->isVisible();
    });
    for (int i = 0; i < 3; ++i)
        modal().expectForm(QStringLiteral("Panelservicerate"), [](QWidget* w) { w->close(); });
    mainProcedures().call(QStringLiteral("openPanelServiceRateChooser"), {});
    modal().verifyDone();
    // Enter on row 1 gives P2, the double-click at (0, 0) gives P1 and the one at (1, 1) gives P2.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("P2"), QStringLiteral("P1"), QStringLiteral("P2")}));
    EXPECT_TRUE(left) << "Escape leaves the chooser";
}

}  // namespace
}  // namespace vitalora::test
