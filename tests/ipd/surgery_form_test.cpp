// The surgery window driven as a nurse drives it: opened with the next number on the surgery tab,
// a surgery typed through its boxes and grids (codes, doctors, charges, medicines picked three at
// once, the theatre amounts from their percentages) and saved, then reopened by its number and by
// F3; F2 around the tabs; F6 on the grids; the rate cell a user may not change, and the rate cells
// of a stored surgery open exactly when the save takes the charge typed; a group not defined;
// the time boxes; the delete; and the managers' groups panel.

#include "support/screenshot.h"
#include "core/money_acts.h"
#include "surgery_test_data.h"

#include "app/program_forms.h"
#include "core/menu_rules.h"
#include "core/menu_tree.h"

#include "billing/bill_edit_mark.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "ipd/bill/surgery_form.h"
#include "ui/code_validation.h"
#include "ui/grid_cell_editor.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QApplication>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

class SurgeryFormTest : public IpdTest {
protected:
    void SetUp() override
    {
        IpdTest::SetUp();
        prepareSurgeryMasters();
        IpdAdmission a = newAdmission(QStringLiteral("Asha Rao"), QStringLiteral("R101"));
        ASSERT_TRUE(saveipd(a).saved);
        patno = a.tpatno.trimmed();
    }

    static void show(frmsurgery& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Types into a box and leaves it with Enter.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Types on the grid's current cell, which opens its editor, and ends the edit with Enter.
    static void typeCell(QTableWidget* grid, int row, int column, const QString& keys)
    {
        grid->setFocus();
        grid->setCurrentCell(row, column);
        QTest::keyClicks(grid, keys.left(1));
        QWidget* editor = GridCellEditor::of(grid)->editor();
        ASSERT_NE(editor, nullptr) << row << "," << column;
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    static QString cell(const QTableWidget* grid, int row, int column)
    {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }
    static QStringList row(const QTableWidget* grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << cell(grid, r, c);
        return cells;
    }
    static int lineCount(const QString& number)
    {
        return int(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                             SqlFragment(QStringLiteral("surgerycode = ?"), {number})));
    }

    QString patno;
};

TEST_F(SurgeryFormTest, ANurseTypesASurgeryWithItsChargesSavesItAndFindsItAgain)
{
    executeQuery(SqlFragment(QStringLiteral("insert into SURGERY (surgerycode, patno) values ('S0009', ?)"), {patno}));
    frmsurgery form;
    form.formLoad();
    show(form);
    EXPECT_EQ(form.windowTitle(), u"Surgery Details");
    EXPECT_EQ(form.TEXT3->text(), u"S0010");
    EXPECT_EQ(form.SSTab1->currentIndex(), 0);
    EXPECT_FALSE(form.Frame1->isVisible());
    ASSERT_EQ(form.SSTab1->count(), 5);
    EXPECT_EQ(form.SSTab1->tabText(4), u"&Other &Informations");

    // The number is new: leaving it loads nothing and locks it.
    type(form.Text1, patno);
    EXPECT_FALSE(form.TEXT3->isEnabled());
    EXPECT_FALSE(form.Text1->isEnabled());
    EXPECT_TRUE(form.patinfo->text().startsWith(u"ASHA RAO")) << form.patinfo->text().toStdString();
    form.kvdate1->setDate(QDate(2026, 3, 4));
    type(form.Text2, QStringLiteral("21:30"));
    EXPECT_EQ(form.Text2->text(), u"09:30 PM");
    type(form.Text4, QStringLiteral("abc"));
    EXPECT_EQ(form.Text4->text(), u"abc") << "kept for the save to refuse";
    type(form.Text4, QStringLiteral("10:45 pm"));
    type(form.Text10, QStringLiteral("maj"));
    EXPECT_EQ(form.Label14->text(), u"Major");
    EXPECT_EQ(form.Text10->text(), u"MAJ");

    // The surgery grid: service, doctor type, surgeon, then a charge typed over the rate.
    typeCell(form.fg1, 0, 0, QStringLiteral("APP"));
    EXPECT_EQ(row(form.fg1, 0), (QStringList{"APP", "Appendectomy", "", "", "", "25,000.00"}));
    EXPECT_EQ(form.fg1->currentColumn(), 2);
    EXPECT_EQ(form.fg1->rowCount(), 2) << "a row appended under the last";
    typeCell(form.fg1, 0, 2, QStringLiteral("s"));
    EXPECT_EQ(form.fg1->currentColumn(), 3);
    typeCell(form.fg1, 0, 3, QStringLiteral("C1"));
    EXPECT_EQ(cell(form.fg1, 0, 4), u"Dr One");
    EXPECT_EQ(form.fg1->currentColumn(), 5);
    typeCell(form.fg1, 0, 5, QStringLiteral("24000"));
    EXPECT_EQ(cell(form.fg1, 0, 5), u"24,000.00");
    EXPECT_EQ(form.fg1->currentRow(), 1);
    EXPECT_EQ(form.fg1->currentColumn(), 0);
    EXPECT_EQ(form.stot->text(), u"24,000.00");
    // A consultant as the surgery itself is also its surgeon; typed on rows 2 and 3, then row 2
    // blanked with F6.
    typeCell(form.fg1, 1, 0, QStringLiteral("C2"));
    typeCell(form.fg1, 2, 0, QStringLiteral("C2"));
    EXPECT_EQ(cell(form.fg1, 2, 3), u"C2");
    EXPECT_EQ(cell(form.fg1, 2, 4), u"Dr Two");
    form.fg1->setCurrentCell(1, 0);
    ui().expectMessage(QStringLiteral("Want to delete this Row"), MsgResult::Yes);
    QTest::keyClick(form.fg1, Qt::Key_F6);
    EXPECT_EQ(row(form.fg1, 1), QStringList(6, QString()));
    EXPECT_EQ(form.stot->text(), u"25,500.00");

    // F2 to the anaesthesia tab: a consultant service there does not become the anaesthetist.
    QTest::keyClick(form.fg1, Qt::Key_F2);
    EXPECT_EQ(form.SSTab1->currentIndex(), 1);
    typeCell(form.FG3, 0, 0, QStringLiteral("C1"));
    EXPECT_EQ(cell(form.FG3, 0, 3), u"");
    typeCell(form.FG3, 0, 0, QStringLiteral("GA"));
    typeCell(form.FG3, 0, 3, QStringLiteral("C2"));
    EXPECT_EQ(form.atot->text(), u"6,000.00");

    // Medicines: a quantity makes the row's amount.
    QTest::keyClick(form.FG3, Qt::Key_F2);
    EXPECT_EQ(form.SSTab1->currentIndex(), 2);
    typeCell(form.fg2, 0, 0, QStringLiteral("SUT"));
    EXPECT_EQ(row(form.fg2, 0), (QStringList{"SUT", "Sutures", "1", "120.00", "120.00"}));
    typeCell(form.fg2, 0, 2, QStringLiteral("3"));
    EXPECT_EQ(cell(form.fg2, 0, 4), u"360.00");
    EXPECT_EQ(form.fg2->currentColumn(), 3);
    typeCell(form.fg2, 0, 3, QStringLiteral("100.5"));
    EXPECT_EQ(cell(form.fg2, 0, 4), u"301.50");
    EXPECT_EQ(form.fg2->currentRow(), 1);
    EXPECT_EQ(form.fg2->currentColumn(), 0);
    EXPECT_EQ(form.mtot->text(), u"301.50");

    // The theatre tab: 10 % and 2 % of the surgery total (24,000 + 1,500).
    QTest::keyClick(form.fg2, Qt::Key_F2);
    EXPECT_EQ(form.SSTab1->currentIndex(), 3);
    EXPECT_EQ(form.TOTCHARGE->text(), u"OTF");
    EXPECT_EQ(form.Label8->text(), u"Theatre charge");
    EXPECT_EQ(form.totamt->text(), u"2,550.00");
    EXPECT_EQ(form.tgasamt->text(), u"510.00");
    EXPECT_EQ(form.ottot->text(), u"3,060.00");

    // Other charges; then F2 comes round to the surgery tab.
    QTest::keyClick(form.SSTab1, Qt::Key_F2);
    EXPECT_EQ(form.SSTab1->currentIndex(), 4);
    typeCell(form.FG4, 0, 0, QStringLiteral("DRS"));
    EXPECT_EQ(form.othtot->text(), u"350.50");
    QTest::keyClick(form.FG4, Qt::Key_F2);
    EXPECT_EQ(form.SSTab1->currentIndex(), 0);
    EXPECT_EQ(form.txtTotal->text(), u"35,212.00");

    form.Command1->click();
    EXPECT_EQ(form.TEXT3->text(), u"S0011") << "the form starts afresh";
    EXPECT_TRUE(form.TEXT3->isEnabled());
    EXPECT_EQ(form.fg1->rowCount(), 1);
    EXPECT_EQ(lineCount(QStringLiteral("S0010")), 7);
    EXPECT_EQ(lookupField(QStringLiteral("surgerycode"), QStringLiteral("S0010"), QStringLiteral("BILLTR"),
                          QStringLiteral("sno"), QStringLiteral("icode"), QStringLiteral("C2"))
                  .trimmed(),
              u"3");
    EXPECT_EQ(toDateValue(lookupField(QStringLiteral("surgerycode"), QStringLiteral("S0010"),
                                      QStringLiteral("SURGERY"), QStringLiteral("outtime"))),
              QDateTime(QDate(2026, 3, 4), QTime(22, 45)));
    EXPECT_EQ(toNumber(lookupField(QStringLiteral("surgerycode"), QStringLiteral("S0010"), QStringLiteral("SURGERY"),
                                   QStringLiteral("total"))),
              35212);

    // Reopened by its number.
    form.TEXT3->setFocus();
    form.TEXT3->setText(QStringLiteral("S0010"));
    QTest::keyClick(form.TEXT3, Qt::Key_Tab);
    EXPECT_FALSE(form.TEXT3->isEnabled());
    EXPECT_EQ(form.Text1->text(), patno);
    EXPECT_EQ(form.Text2->text(), u"21:30 ");
    EXPECT_EQ(form.txtTotal->text(), u"35212");
    EXPECT_EQ(form.fg1->rowCount(), 3) << "two lines and an empty row";
    EXPECT_EQ(row(form.fg1, 1), (QStringList{"C2", "Dr Two", "", "C2", "Dr Two", "1,500.00"}));
    EXPECT_EQ(form.ottot->text(), u"3,060.00");
    EXPECT_EQ(form.othtot->text(), u"350.50");

    // F3 opens another stored surgery after emptying the form: S0009 has no lines.
    modal().expectSearchList(QStringLiteral("S0009"), nullptr, nullptr, QStringLiteral("surgerycode"));
    QTest::keyClick(form.fg1, Qt::Key_F3);
    EXPECT_EQ(form.TEXT3->text(), u"S0009");
    EXPECT_EQ(form.fg1->rowCount(), 1);
    EXPECT_EQ(cell(form.fg1, 0, 0), u"");
    EXPECT_EQ(form.totamt->text(), u"");
    // F3 left with Escape: no number, nothing loaded, and the empty box still takes a number.
    modal().expectSearchList(QString());
    QTest::keyClick(form.fg1, Qt::Key_F3);
    EXPECT_EQ(form.TEXT3->text(), u"");
    EXPECT_TRUE(form.TEXT3->isEnabled());
}

TEST_F(SurgeryFormTest, RefusedSavesKeepTheFormAndPutTheFocusOnTheBox)
{
    frmsurgery form;
    form.formLoad();
    show(form);
    // An OPD registration is no open admission: the list of admissions opens; Escape empties it.
    QString listCaption;
    modal().expectSearchList(QString(), &listCaption);
    type(form.Text1, QStringLiteral("OP404"));
    EXPECT_EQ(listCaption, u"Search Regd no ");
    EXPECT_EQ(form.Text1->text(), u"");
    EXPECT_TRUE(form.Text1->isEnabled());
    type(form.Text1, patno);
    typeCell(form.fg1, 0, 0, QStringLiteral("APP"));
    // The refusal comes before the notices of a missing theatre charge and gas.
    ui().expectMessage(QStringLiteral("The Service Appendectomy Requires a Consultant, First Enter Consultant Code"));
    form.Command1->click();
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("SURGERY")), 0);
    EXPECT_EQ(cell(form.fg1, 0, 0), u"APP");
    EXPECT_EQ(QApplication::focusWidget(), form.fg1);
}

TEST_F(SurgeryFormTest, AnEmptyNumberBoxStaysTypeableAndARefusedSaveSaysWhichStateRefusedIt)
{
    frmsurgery form;
    form.formLoad();
    show(form);
    ASSERT_TRUE(form.TEXT3->text().isEmpty()) << "no surgery stored yet: no number proposed";
    EXPECT_EQ(QApplication::focusWidget(), form.TEXT3);
    type(form.Text1, patno);   // the focus leaves the empty number box
    EXPECT_TRUE(form.TEXT3->isEnabled()) << "an empty number box is not locked";
    ui().expectMessage(QStringLiteral("Plese Enter the SURGERY No."));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_TRUE(form.TEXT3->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form.TEXT3);
    type(form.TEXT3, QStringLiteral("S0001"));
    EXPECT_FALSE(form.TEXT3->isEnabled()) << "a typed number stays the surgery's";

    // The same user's IPD window holds the bill: the refusal says so.
    ASSERT_TRUE(takeEditMark(patno, app().currentUser).taken);
    ui().expectMessage(QStringLiteral("SORRY YOU CAN'T SAVE THE RECORD AS PATIENT IS ALREADY DISCHARGED OR THE IPD FORM "
                                      "IS OPEN\n\nThe IPD form of this patient is open: This bill is currently edited "
                                      "by DESK1 since "));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_TRUE(ui().messages().last().contains(QStringLiteral("your own IPD window"))) << ui().messages().last().toStdString();
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("SURGERY")), 0);

    executeQuery(SqlFragment(QStringLiteral("update BILLS set locked = '', discharge = 'Y' where patno = ?"), {patno}));
    ui().expectMessage(QStringLiteral("OR THE IPD FORM IS OPEN\n\nThe patient is discharged."));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("SURGERY")), 0);
}

TEST_F(SurgeryFormTest, F6BlanksARowAfterAskingExceptOnOtherCharges)
{
    frmsurgery form;
    form.formLoad();
    show(form);
    type(form.Text1, patno);
    typeCell(form.fg1, 0, 0, QStringLiteral("APP"));
    form.fg1->setCurrentCell(0, 1);
    ui().expectMessage(QStringLiteral("Want to delete this Row"), MsgResult::No);
    QTest::keyClick(form.fg1, Qt::Key_F6);
    ui().expectMessage(QStringLiteral("Want to delete this Row"), MsgResult::Yes);
    QTest::keyClick(form.fg1, Qt::Key_F6);
    EXPECT_EQ(row(form.fg1, 0), QStringList(6, QString()));
    EXPECT_EQ(form.fg1->currentColumn(), 1);
    EXPECT_EQ(form.stot->text(), u"0.00");

    form.SSTab1->setCurrentIndex(4);
    typeCell(form.FG4, 0, 0, QStringLiteral("DRS"));
    EXPECT_EQ(form.othtot->text(), u"350.50");
    form.FG4->setCurrentCell(0, 0);
    QTest::keyClick(form.FG4, Qt::Key_F6);
    EXPECT_EQ(cell(form.FG4, 0, 1), u"");
    EXPECT_EQ(form.othtot->text(), u"0.00");
}

TEST_F(SurgeryFormTest, AUserWhoMayNotChangeRatesOpensOnlyAZeroCharge)
{
    setLoggedInRole(QStringLiteral("USER"));
    setting(QStringLiteral("SYCHIRATE"), QStringLiteral("N"));
    setting(QStringLiteral("SYCHZRATE"), QStringLiteral("Y"));
    frmsurgery form;
    form.formLoad();
    show(form);
    type(form.Text1, patno);
    typeCell(form.fg1, 0, 0, QStringLiteral("APP"));
    form.fg1->setCurrentCell(0, 5);
    QTest::keyClicks(form.fg1, QStringLiteral("1"));
    EXPECT_EQ(GridCellEditor::of(form.fg1)->editor(), nullptr);
    EXPECT_EQ(cell(form.fg1, 0, 5), u"25,000.00");
    typeCell(form.fg1, 1, 5, QStringLiteral("700"));   // an empty charge opens
    EXPECT_EQ(cell(form.fg1, 1, 5), u"700.00");

    // F5 is for managers.
    ui().expectMessage(QStringLiteral("You need Manager password to access this option"));
    QTest::keyClick(form.fg1, Qt::Key_F5);
    EXPECT_FALSE(form.Frame1->isVisible());
}

// The rate cells of a stored surgery open exactly for whom the save takes a charge typed over the
// line's: the nurse reopens the surgery by its number and types a digit on the cell; where it
// opens, the charge typed is saved; where it stays shut, the same charge put into the grid behind
// the cell (as a script would) is refused by the save with the rate row's message, and the stored
// rate stays.
TEST_F(SurgeryFormTest, TheRateCellsOpenExactlyWhenTheSaveTakesTheChargeTyped)
{
    executeQuery(SqlFragment(
        QStringLiteral("insert into SERVICE (code, name, grp, rate, type) values ('ZRO', 'Free kit', 'MED', 0, '2')")));
    SurgerySheet stored;
    stored.TEXT3 = QStringLiteral("S0001");
    stored.Text1 = patno;
    stored.kvdate1 = QDate(2026, 3, 4);
    stored.fg1 = {{"APP", "Appendectomy", "S", "C1", "Dr One", "25,000.00"}};
    stored.fg2 = {{"SUT", "Sutures", "2", "120.00", "240.00"}, {"ZRO", "Free kit", "1", "0.00", "0.00"}};
    stored.TOTCHARGE = QStringLiteral("OTF");
    stored.totamt = QStringLiteral("2,500.00");
    stored.TGASCHARGE = QStringLiteral("O2G");
    stored.tgasamt = QStringLiteral("500.00");
    ASSERT_TRUE(saveSurgery(stored).done);
    stored.stored = true;
    const auto rateOf = [](const char* code) {
        const QString rate = lookupField(QStringLiteral("surgerycode"), QStringLiteral("S0001"),
                                         QStringLiteral("BILLTR"), QStringLiteral("rate"), QStringLiteral("icode"),
                                         QString::fromLatin1(code));
        return numberText(toNumber(rate));
    };

    const struct Case {
        RateClerk clerk;
        const char* code;   // APP the surgery's charge, SUT and ZRO medicines
        bool opens;
    } cases[] = {
        {{"USER", "N", "N"}, "APP", false},    {{"USER", "N", "N"}, "SUT", false},
        {{" manager ", "N", "N"}, "SUT", false}, {{"MANAGER", "N", "N"}, "APP", true},
        {{"MANAGER", "N", "N"}, "SUT", true},  {{"USER", "Y", "N"}, "APP", true},
        {{"USER", "N", "Y"}, "ZRO", true},     {{"USER", "N", "Y"}, "SUT", false},
        {{"USER", "N", "N"}, "ZRO", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clerk.logIn() + " " + c.code);
        const QString code = QString::fromLatin1(c.code);
        const QString before = rateOf(c.code);
        frmsurgery form;
        form.formLoad();
        show(form);
        form.TEXT3->setFocus();
        form.TEXT3->setText(QStringLiteral("S0001"));
        QTest::keyClick(form.TEXT3, Qt::Key_Tab);
        ASSERT_EQ(form.Text1->text(), patno) << "the stored surgery is loaded";
        const bool surgery = code == u"APP";
        QTableWidget* grid = surgery ? form.fg1 : form.fg2;
        form.SSTab1->setCurrentIndex(surgery ? 0 : 2);
        const int row = code == u"ZRO" ? 1 : 0;
        const int column = surgery ? int(doctor_col::Charges) : int(item_col::Rate);
        ASSERT_EQ(cell(grid, row, 0), code);
        grid->setFocus();
        grid->setCurrentCell(row, column);
        QTest::keyClicks(grid, QStringLiteral("4"));
        QWidget* editor = GridCellEditor::of(grid)->editor();
        EXPECT_EQ(editor != nullptr, c.opens);
        if (editor) {
            QTest::keyClicks(editor, QStringLiteral("0"));
            QTest::keyClick(editor, Qt::Key_Return);
        } else {
            grid->item(row, column)->setText(QStringLiteral("40.00"));
            ui().expectMessage(code + QStringLiteral(": You may not change the rate "));
        }
        ASSERT_EQ(cell(grid, row, column), u"40.00");
        form.Command1->click();
        ui().verifyDone();
        EXPECT_EQ(rateOf(c.code), c.opens ? QStringLiteral("40") : before);
        EXPECT_EQ(form.TEXT3->isEnabled(), c.opens) << "a saved surgery starts the form afresh; a refused one stays";
        form.close();

        // The stored surgery as it was, for the next nurse.
        setLoggedInRole(QStringLiteral("MANAGER"));
        ASSERT_TRUE(saveSurgery(stored).done);
    }
}

TEST_F(SurgeryFormTest, AGroupNotDefinedIsSaidAndLeavesTheCellEmpty)
{
    replaceStoreGroup(kSurgeryFormName, QStringLiteral("Surgery"), {});
    replaceStoreGroup(kSurgeryFormName, QStringLiteral("GAS"), {});
    frmsurgery form;
    form.formLoad();
    show(form);
    type(form.Text1, patno);
    ui().expectMessage(QStringLiteral("IT IS NOT POSSIBLE TO DO ENTRIES IN THIS FORM AS GROUPS ARE NOT DEFINED"));
    typeCell(form.fg1, 0, 0, QStringLiteral("APP"));
    EXPECT_EQ(cell(form.fg1, 0, 0), u"");
    EXPECT_TRUE(form.isVisible());
    // The theatre tab fills the charge and says the gas group is missing.
    ui().expectMessage(QStringLiteral("GROUPS ARE NOT DEFINED"));
    form.SSTab1->setCurrentIndex(3);
    EXPECT_EQ(form.TOTCHARGE->text(), u"OTF");
    EXPECT_EQ(form.totamt->text(), u"0.00");
    EXPECT_EQ(form.TGASCHARGE->text(), u"");
}

TEST_F(SurgeryFormTest, MedicinesPickedTogetherFillTheRowAndTheFreeRowsBelow)
{
    frmsurgery form;
    form.formLoad();
    show(form);
    type(form.Text1, patno);
    form.SSTab1->setCurrentIndex(2);
    typeCell(form.fg2, 0, 0, QStringLiteral("SUT"));
    form.fg2->setRowCount(4);
    form.fg2->setItem(2, 0, new QTableWidgetItem(QStringLiteral("X")));
    form.fg2->setItem(2, 1, new QTableWidgetItem(QStringLiteral("Held")));
    form.fg2->setItem(3, 1, new QTableWidgetItem(QStringLiteral("Held too")));
    installMultiSelectPicker([](MultiSelectRequest& request) {
        for (const char* code : {"DRS", "SUT", "GLV"})
            request.retcoll->add(QString::fromLatin1(code), QString::fromLatin1(code));
    });
    modal().expectSearchList(QStringLiteral("MED"));   // the department of the medicines
    typeCell(form.fg2, 1, 0, QStringLiteral("zz"));
    EXPECT_EQ(row(form.fg2, 1), (QStringList{"DRS", "Dressing kit", "1", "350.50", "350.50"}));
    EXPECT_EQ(cell(form.fg2, 2, 1), u"Held");
    EXPECT_EQ(cell(form.fg2, 4, 0), u"SUT");
    EXPECT_EQ(cell(form.fg2, 5, 0), u"GLV");
    EXPECT_EQ(row(form.fg2, 5), (QStringList{"GLV", "Gloves", "1", "50.00", "50.00"}));
    EXPECT_EQ(form.fg2->rowCount(), 6) << "grown as needed";
}

TEST_F(SurgeryFormTest, TheDeleteAsksThenRemovesTheSurgeryAndStartsAfresh)
{
    SurgerySheet s;
    s.TEXT3 = QStringLiteral("S0001");
    s.Text1 = patno;
    s.kvdate1 = QDate(2026, 3, 4);
    s.fg2 = {{"SUT", "Sutures", "2", "120.00", "240.00"}};
    s.TOTCHARGE = QStringLiteral("OTF");
    s.totamt = QStringLiteral("100");
    s.TGASCHARGE = QStringLiteral("O2G");
    ASSERT_TRUE(saveSurgery(s).done);
    frmsurgery form;
    form.formLoad();
    show(form);
    EXPECT_EQ(form.TEXT3->text(), u"S0002");
    form.TEXT3->setFocus();
    form.TEXT3->setText(QStringLiteral("S0001"));
    QTest::keyClick(form.TEXT3, Qt::Key_Return);
    EXPECT_EQ(row(form.fg2, 0), (QStringList{"SUT", "Sutures", "2", "120.00", "240.00"}));
    ui().expectMessage(QStringLiteral("ARE YOU SURE YOU WANT TO DELETE THE RECORD"), MsgResult::No);
    form.Command3->click();
    EXPECT_EQ(lineCount(QStringLiteral("S0001")), 3);
    ui().expectMessage(QStringLiteral("ARE YOU SURE YOU WANT TO DELETE THE RECORD"), MsgResult::Yes);
    form.Command3->click();
    EXPECT_EQ(lineCount(QStringLiteral("S0001")), 0);
    EXPECT_EQ(form.TEXT3->text(), u"") << "no surgery stored: the user types the first number";
    // Nothing stored under the number: not yet saved.
    form.TEXT3->setFocus();
    form.TEXT3->setText(QStringLiteral("S0001"));
    QTest::keyClick(form.TEXT3, Qt::Key_Tab);
    type(form.Text1, patno);
    ui().expectMessage(QStringLiteral("THIS RECORD IS NOT YET SAVED"));
    form.Command3->click();
}

TEST_F(SurgeryFormTest, ManagersDefineTheGroupsInThePanel)
{
    frmsurgery form;
    form.formLoad();
    show(form);
    QTest::keyClick(form.TEXT3, Qt::Key_F5);
    ASSERT_TRUE(form.Frame1->isVisible());
    EXPECT_EQ(form.Combo1->currentText(), u"Surgery");
    EXPECT_FALSE(form.Combo2->isVisible()) << "hidden until a group is chosen";
    MultiSelectRequest seen;
    installMultiSelectPicker([&](MultiSelectRequest& request) {
        seen = request;
        for (const char* code : {"SUR", "ANS", "OTC"})
            request.retcoll->add(QString::fromLatin1(code), QString::fromLatin1(code));
    });
    form.Command6->click();
    EXPECT_EQ(storeGroupCodes(kSurgeryFormName, QStringLiteral("Surgery")), (QStringList{"SUR", "ANS", "OTC"}));
    EXPECT_EQ(seen.caption, u"Search form");
    form.Command7->click();
    EXPECT_EQ(form.Combo2->count(), 0);
    form.Combo1->setFocus();
    QTest::keyClick(form.Combo1, Qt::Key_Down);
    EXPECT_EQ(form.Combo1->currentText(), u"Anesthisia");
    EXPECT_EQ(form.Combo2->itemText(0), u"ANS");
    form.Command4->click();
    EXPECT_FALSE(form.Frame1->isVisible());
}

TEST_F(SurgeryFormTest, TheTheatreAmountsComeFromTheirPercentagesOnceAndOnlyTheChargeIsRewritten)
{
    frmsurgery form;
    form.formLoad();
    show(form);
    type(form.Text1, patno);
    typeCell(form.fg1, 0, 0, QStringLiteral("APP"));   // 25,000.00
    form.SSTab1->setCurrentIndex(3);
    EXPECT_EQ(form.totamt->text(), u"2,500.00");
    EXPECT_EQ(form.tgasamt->text(), u"500.00");
    // A changed surgery total leaves amounts already filled alone.
    form.SSTab1->setCurrentIndex(0);
    typeCell(form.fg1, 0, 5, QStringLiteral("30000"));
    form.SSTab1->setCurrentIndex(3);
    EXPECT_EQ(form.totamt->text(), u"2,500.00");
    EXPECT_EQ(form.txtTotal->text(), u"33,000.00");
    // Typed amounts: the charge is rewritten as an amount on leaving, the gas is kept as typed.
    type(form.totamt, QStringLiteral("1500"));
    EXPECT_EQ(form.totamt->text(), u"1,500.00");
    type(form.tgasamt, QStringLiteral("1500"));
    EXPECT_EQ(form.tgasamt->text(), u"1500");
}

TEST_F(SurgeryFormTest, TheTransactionsMenuItemIsBuiltAndTheWindowShowsASurgery)
{
    const MenuEntry* item = findMenuEntry(QStringLiteral("mnusurgery"));
    ASSERT_NE(item, nullptr);
    registerProgramForms();
    EXPECT_TRUE(isCommandBuilt(item->command));
    frmsurgery form;
    form.formLoad();
    show(form);
    type(form.Text1, patno);
    typeCell(form.fg1, 0, 0, QStringLiteral("APP"));
    typeCell(form.fg1, 0, 3, QStringLiteral("C1"));
    saveScreenshot(form, QStringLiteral("surgery"));
}

}  // namespace
}  // namespace vitalora::test
