// The service-wise cut forms driven from the keyboard: the department typed and checked, Show,
// the list's type-ahead by name, Enter opening the modal cut grid in the list's mode; a cut typed
// and saved with the hidden percentages and fixed shares written back unchanged; Enter All; a
// fixed OPD share for both consultant and hospital refused with nothing written; Show without a
// department.

#include "cuts_fixture.h"

#include "consultants/consultant_forms.h"
#include "consultants/service_cuts_form.h"
#include "ui/frozen_columns.h"
#include "ui/form_runner.h"
#include "ui/zev_num.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora::test {
namespace {

// Drives the service-wise consultant cut forms by keystrokes and clicks, then compares what the
// grids show and what the cut table holds. The fixture gives one department, three services and
// two consultants, with a cut row for only one of them. The first test goes from the service list
// into the modal cut grid and back to the stored rows. The others open the cut form directly, or
// the list with no department typed. Expected messages and modal forms are queued before the click
// or key that raises them.
class ServiceCutsFormTest : public CutsTest {
protected:
    void SetUp() override
    {
        CutsTest::SetUp();
        registerConsultantCutForms();
        department(QStringLiteral("D1"), QStringLiteral("Radiology"));
        service(QStringLiteral("S1"), QStringLiteral("X-ray chest"), QStringLiteral("D1"), 250);
        service(QStringLiteral("S2"), QStringLiteral("CT abdomen"), QStringLiteral("D1"), 2400);
        service(QStringLiteral("S3"), QStringLiteral("Cardiac MRI"), QStringLiteral("D1"), 6000);
        consultant(QStringLiteral("C1"), QStringLiteral("Dr Rao"));
        // Dr Alva comes first by name but second by code, so grid row 0 is C2 while stored() lists
        // C1 first.
        consultant(QStringLiteral("C2"), QStringLiteral("Dr Alva"));
        // Hidden cuts and fixed shares of Dr Alva on the X-ray.
        run(QStringLiteral("INSERT INTO CONSSERV (ccode, scode, perc, PackagePerc, opdconsfix, ipdhosfix, "
                           "additionalConsPerc) VALUES ('C2', 'S1', 10, 4, 50, 75.5, 1.25)"));
    }
    // A null cut and a cut of 0 read the same here, so comparisons on these lines can't tell an
    // unset column from a zero.
    static QStringList stored(const QString& table = QStringLiteral("CONSSERV"))
    {
        return lines(QStringLiteral("select ccode, scode, coalesce(perc, 0), coalesce(CashOPDPerc, 0), "
                                    "coalesce(PackagePerc, 0), coalesce(opdconsfix, 0), coalesce(opdhosfix, 0), "
                                    "coalesce(ipdhosfix, 0), coalesce(additionalConsPerc, 0) from %1 order by ccode")
                         .arg(table));
    }
    // The list shown for department D1, opened as the menu opens it.
    void openList(consultantserlist& list)
    {
        show(list);
        typeAndLeave(list.txtdept, QStringLiteral("d1"));
        list.Command1->click();
    }
    // The first key goes to the grid, which opens the cell editor; the remaining keys go to that
    // editor and Return commits them. For "7" the editor gets nothing but Return. A failed ASSERT
    // leaves this helper only, and the calling test runs on.
    static void enter(consultantcut& form, int row, int column, const QString& keys)
    {
        form.MSHFlexGrid1->setFocus();
        form.MSHFlexGrid1->setCurrentCell(row, column);
        QTest::keyClicks(form.MSHFlexGrid1, keys.left(1));
        ASSERT_NE(form.kvText1(), nullptr);
        QTest::keyClicks(form.kvText1(), keys.mid(1));
        QTest::keyClick(form.kvText1(), Qt::Key_Return);
    }
};

TEST_F(ServiceCutsFormTest, TheListOpensTheGridWhoseSaveKeepsTheHiddenColumns)
{
    consultantserlist list;
    openList(list);
    EXPECT_EQ(list.windowTitle(), u"Define Consultant Cuts Service Wise");
    EXPECT_EQ(list.txtdept->text().trimmed(), u"D1");
    EXPECT_EQ(list.lblName->text(), u"Radiology");
    EXPECT_FALSE(list.Command1->isEnabled());
    ASSERT_EQ(list.MSHFlexGrid1->rowCount(), 3);
    EXPECT_EQ(list.MSHFlexGrid1->item(0, 2)->text(), u"250.00");

    // The current cell white on black while the list has the focus, and it follows the keys.
    const auto back = [&list](int row, int column) {
        // Samples the painted viewport 3 pixels in from the cell's right edge, at mid height, to
        // read background and not the text at the left.
        const QRect cell = list.MSHFlexGrid1->visualRect(list.MSHFlexGrid1->model()->index(row, column));
        return list.MSHFlexGrid1->viewport()->grab().toImage().pixelColor(cell.right() - 3, cell.center().y());
    };
    ASSERT_TRUE(list.MSHFlexGrid1->hasFocus());
    EXPECT_EQ(back(0, 0), QColor(Qt::black)) << "the current cell";
    EXPECT_NE(back(1, 0), QColor(Qt::black));
    QTest::keyClick(list.MSHFlexGrid1, Qt::Key_Down);
    EXPECT_EQ(back(1, 0), QColor(Qt::black)) << "moved with the Down key";
    EXPECT_NE(back(0, 0), QColor(Qt::black));
    // Qt gives no focus to a disabled widget, so the field is enabled first to make sure the list
    // really loses it.
    list.txtdept->setEnabled(true);
    list.txtdept->setFocus();
    EXPECT_NE(back(1, 0), QColor(Qt::black)) << "plain while the list has not the focus";
    list.MSHFlexGrid1->setFocus();

    list.Option2->click();   // by name
    // "c" and "ca" lead to Cardiac MRI; "x" would make "cax", which matches nothing, so it is
    // dropped and the row stays on S3. "CT abdomen" also begins with c, so the second letter
    // decides.
    QTest::keyClicks(list.MSHFlexGrid1, QStringLiteral("cax"));
    EXPECT_EQ(list.searchText(), u"ca") << "no name begins with cax";
    EXPECT_EQ(list.MSHFlexGrid1->item(list.MSHFlexGrid1->currentRow(), 0)->text().trimmed(), u"S3");

    list.MSHFlexGrid1->setCurrentCell(2, 0);   // the X-ray, last by name
    // Queued before the Return below, since that key press opens the form modally and these checks
    // run while it is up.
    modal().expectForm(QStringLiteral("consultantcut"), [this](QWidget* shown) {
        auto& form = *static_cast<consultantcut*>(shown);
        EXPECT_EQ(form.lblCode->text().trimmed(), u"S1");
        EXPECT_EQ(form.lblName->text(), u"X-ray chest");
        EXPECT_EQ(form.Label4->text(), u"Service Wise Cuts Of Consultants");
        ASSERT_EQ(form.MSHFlexGrid1->rowCount(), 2);
        EXPECT_EQ(form.MSHFlexGrid1->item(0, 1)->text(), u"Dr Alva") << "by name";
        EXPECT_TRUE(form.MSHFlexGrid1->isColumnHidden(11));
        const FrozenColumns* frozen = FrozenColumns::of(form.MSHFlexGrid1);
        ASSERT_NE(frozen, nullptr);
        EXPECT_EQ(frozen->frozenWidth(), form.MSHFlexGrid1->columnWidth(0) + form.MSHFlexGrid1->columnWidth(1))
            << "code and name stay in place";
        // Column 3 is CashOPDPerc, the fourth field of stored(); row 0 is Dr Alva.
        enter(form, 0, 3, QStringLiteral("7"));
        // Enter All: 12 into the empty or zero General cells.
        form.perc->setFocus();
        // Selecting the old text makes 12 replace it, whatever the box held.
        form.perc->selectAll();
        QTest::keyClicks(form.perc, QStringLiteral("12"));
        form.Command1->click();
        // Dr Alva's 10 is kept because it isn't zero; Dr Rao's blank cell takes the 12.
        EXPECT_EQ(form.MSHFlexGrid1->item(0, 2)->text(), u"10.00");
        EXPECT_EQ(form.MSHFlexGrid1->item(1, 2)->text(), u"12");
        ui().expectMessage(QStringLiteral("Data saved successfully."));
        form.savebt->click();
        QTest::keyClick(form.MSHFlexGrid1, Qt::Key_Escape);
    });
    QTest::keyClick(list.MSHFlexGrid1, Qt::Key_Return);
    // Dr Rao had no row before, so the save inserted one. Dr Alva's 4, 50, 75.5 and 1.25 are the
    // values from SetUp.
    EXPECT_EQ(stored(), (QStringList{"C1|S1|12|0|0|0|0|0|0", "C2|S1|10|7|4|50|0|75.5|1.25"}));
}

TEST_F(ServiceCutsFormTest, AFixedShareForBothTheConsultantAndTheHospitalIsRefusedAndNothingWritten)
{
    // With the opdconsfix of 50 from SetUp, Dr Alva now has both OPD shares fixed.
    run(QStringLiteral("UPDATE CONSSERV SET opdhosfix = 20 WHERE ccode = 'C2'"));
    consultantcut form;
    form.Scode = QStringLiteral("S1");
    form.referbyCut = true;
    form.loaddata();
    show(form);
    EXPECT_EQ(form.Label4->text(), u"Referred By Consultant Service Cuts");
    EXPECT_EQ(form.MSHFlexGrid1->item(0, 12)->text(), u"") << "the referred-by table has no row";
    // Both shares are fixed here too, but for Dr Rao in the referred-by table. The message below
    // names Dr Alva, so the own-cuts form checks its own table.
    run(QStringLiteral("INSERT INTO refbyCONSSERV (ccode, scode, opdconsfix, opdhosfix) VALUES ('C1', 'S1', 5, 6)"));
    form.hide();
    consultantcut own;
    own.Scode = QStringLiteral("S1");
    own.loaddata();
    show(own);
    // A valid edit on Dr Rao's row: the conflict on the other row must stop this one from being
    // written as well.
    enter(own, 1, 2, QStringLiteral("3"));
    ui().expectMessage(QStringLiteral("You cannot define both the Hospiital Share as well as consultant Share "
                                      "against Dr Alva"));
    own.savebt->click();
    // No C1 row appears, so the 3 typed for Dr Rao was not saved.
    EXPECT_EQ(stored(), QStringList{"C2|S1|10|0|4|50|20|75.5|1.25"});
    EXPECT_TRUE(own.isVisible());
}

TEST_F(ServiceCutsFormTest, ShowWithoutADepartmentAsksForOne)
{
    consultantserlist list;
    list.refbycuts = true;
    show(list);
    EXPECT_EQ(list.windowTitle(), u"Define Referred by Consultant Cuts Service Wise");
    ui().expectMessage(QStringLiteral("Please enter Department"));
    list.Command1->click();
    // Show stays enabled for another try, unlike after a successful Show, which disables it.
    EXPECT_TRUE(list.Command1->isEnabled());
    EXPECT_FALSE(list.MSHFlexGrid1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), list.txtdept);
    QTest::keyClick(list.txtdept, Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
}

}  // namespace
}  // namespace vitalora::test
