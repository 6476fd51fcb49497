// The package masters: a package priced by department share with its SERVICE row and item lines,
// the deletes that bills refuse and that take the lines otherwise, a save the database refuses
// half-way, and a room package whose grid is emptied.

#include "master_forms_fixture.h"

#include "core/menu_rules.h"
#include "masters/billable_masters.h"
#include "masters/item_list_masters.h"

#include <QLabel>
#include <QPushButton>

namespace vitalora::test {
namespace {

// Works the package and room package masters through their entry forms and checks what the
// package, service and line tables hold afterwards. SetUp empties those tables and adds the
// departments D01 and D02 that the lines refer to. A test either types a new package or stores one
// with storedPackage, then opens the master, edits or deletes, and reads the lines back from the
// table with lines. Messages are scripted before the click that raises them, and the base fixture
// closes the forms at the end.
class PackageMastersTest : public MasterFormsTest {
protected:
    void SetUp() override
    {
        MasterFormsTest::SetUp();
        // Some tests count whole tables, such as two rows in PACKMAST, so rows left from elsewhere
        // would break them.
        for (const char* table :
             {"DMAST", "SERVICE", "SRTWISE", "PACKMAST", "PACKTR", "BILLTR", "ROOMPACKTR", "RoomPACKMAST"})
            sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        sql(QStringLiteral("INSERT INTO DMAST (code, name, Main, type) VALUES ('D01', 'Labour Room', 'Y', '1')"));
        sql(QStringLiteral("INSERT INTO DMAST (code, name, Main, type) VALUES ('D02', 'Nursery', 'Y', '1')"));
    }
    // A package stored as the master would have saved it, with one line.
    static void storedPackage(const char* code)
    {
        const QString c = QString::fromLatin1(code);
        sql(QStringLiteral("INSERT INTO PACKMAST (code, name, rate, grp) VALUES (?, 'Old', 900, 'D01')"), {c});
        sql(QStringLiteral("INSERT INTO SERVICE (code, name, grp, rate, type) VALUES (?, 'Old', 'D01', 900, '1')"),
            {c});
        // The line carries the whole rate of 900 as an amount with a share of 0. It reads back
        // through lines as "D D02 0 900".
        sql(QStringLiteral("INSERT INTO PACKTR (packcode, typ, dcode, perc, amount) VALUES (?, 'D', 'D02', 0, 900)"),
            {c});
    }
    static QStringList lines(const QString& code)
    {
        QStringList all;
        // Sorted by dcode alone, so two lines on the same department come back in no fixed order.
        // The numbers pass through double, which makes an amount of 50.00 read as "50".
        for (Recordset rs = openRecordset(SqlFragment(
                 QStringLiteral("SELECT typ, dcode, perc, amount FROM PACKTR WHERE packcode = ? ORDER BY dcode"),
                 {code}));
             !rs.eof(); rs.moveNext())
            all << QStringLiteral("%1 %2 %3 %4")
                       .arg(rs.value(0).toString().trimmed(), rs.value(1).toString().trimmed())
                       .arg(rs.value(2).toDouble())
                       .arg(rs.value(3).toDouble());
        return all;
    }
};

TEST_F(PackageMastersTest, APackageShareOfItsRateIsItsAmountAndTheSaveKeepsOneServiceRow)
{
    // This test opens the master through its menu entry, which also proves the entry's target and
    // arguments. The other tests call the opening function directly.
    const MenuEntry* item = findMenuEntry(QStringLiteral("mnuPAck"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(isCommandBuilt(item->command));
    mainProcedures().call(item->command.target, item->command.arguments);
    dbformgrid* form = opened(QStringLiteral("PACKMAST"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Package MAster");
    form->New->click();
    setField(form, "CODE", QStringLiteral("PK1"));
    setField(form, "Name", QStringLiteral("Normal Delivery"));
    setField(form, "rate", QStringLiteral("500"));
    setField(form, "GRP", QStringLiteral("D01"));
    // The rate is already set, because the amount in column 3 is worked out from it once the share
    // is typed: 500 * 10 / 100 = 50. The type is typed in lower case and must come out as "D".
    typeInCell(form, 0, 0, QStringLiteral("d"));
    typeInCell(form, 0, 1, QStringLiteral("D02"));
    typeInCell(form, 0, 2, QStringLiteral("10"));
    EXPECT_EQ(cell(form, 0, 0), u"D");
    EXPECT_EQ(cell(form, 0, 3), u"50") << "10 % of the rate 500";
    // A line with a type but no code, and one with a code but no type, are left out.
    form->MSHFlexGrid1->setRowCount(3);
    form->MSHFlexGrid1->setItem(1, 0, new QTableWidgetItem(QStringLiteral("S")));
    form->MSHFlexGrid1->setItem(2, 1, new QTableWidgetItem(QStringLiteral("D01")));
    form->OK->click();
    EXPECT_EQ(form->STATUSLBL->text(), u"Record Saved");
    EXPECT_EQ(rows("PACKMAST", QStringLiteral("code = 'PK1' AND rate = 500")), 1);
    EXPECT_EQ(rows("SERVICE", QStringLiteral("code = 'PK1'")), 1);
    // The SERVICE row takes the package's code, rate and group. Its perc is 0 although the line
    // has a share of 10, since that share belongs to the line.
    EXPECT_EQ(
        rows("SERVICE", QStringLiteral("code = 'PK1' AND type = '1' AND rate = 500 AND perc = 0 AND grp = 'D01'")), 1);
    EXPECT_EQ(lines(QStringLiteral("PK1")), QStringList{QStringLiteral("D D02 10 50")});

    // Edited, the package keeps one SERVICE row and its lines are the grid's.
    form->Edit->click();
    setField(form, "rate", QStringLiteral("700"));
    // One row replaces the whole grid, so the earlier D02 line must disappear from PACKTR on
    // saving. The amount is left empty and is stored as 0, not worked out from the new rate of
    // 700.
    setGrid(form, {{QStringLiteral("S"), QStringLiteral("D01"), QString(), QString()}});
    form->OK->click();
    EXPECT_EQ(rows("SERVICE", QStringLiteral("code = 'PK1'")), 1);
    EXPECT_EQ(rows("SERVICE", QStringLiteral("code = 'PK1' AND rate = 700")), 1);
    EXPECT_EQ(lines(QStringLiteral("PK1")), QStringList{QStringLiteral("S D01 0 0")}) << "empty shares are 0";
    EXPECT_EQ(box(form, "CODE")->text(), u"PK1") << "the form stays on the saved package";
}

TEST_F(PackageMastersTest, APackageOnABillStaysAndAnUnusedOneTakesItsLines)
{
    storedPackage("PK1");
    storedPackage("PK2");
    // Gives PK2 a row in SRTWISE, so that the delete below has something to remove there too.
    sql(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES ('PK2', 'GEN', 10)"));
    sql(QStringLiteral("INSERT INTO BILLTR (patno, sno, icode, qty, cancel) VALUES ('IP1', '1', 'PK1', 1, 'Y')"));
    openPackageMaster();
    dbformgrid* form = opened(QStringLiteral("PACKMAST"));
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(box(form, "CODE")->text(), u"PK1");

    // PK1 gets two messages, the reason and then the form's general one, and no confirmation is
    // scripted for it.
    ui().expectMessage(QStringLiteral("Cannot delete this entry as this is refered in Transactions"));
    ui().expectMessage(QStringLiteral("Sorry there is some error, Pls try later"));
    form->Delete->click();
    ui().verifyDone();
    EXPECT_EQ(rows("PACKMAST"), 2) << "a cancelled bill line still refers to the package";
    EXPECT_EQ(rows("PACKTR"), 2);

    form->Next->click();
    ASSERT_EQ(box(form, "CODE")->text(), u"PK2");
    // Answering No must leave both packages in place before the same delete is confirmed with Yes.
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::No);
    form->Delete->click();
    EXPECT_EQ(rows("PACKMAST"), 2);
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes);
    form->Delete->click();
    ui().verifyDone();
    EXPECT_EQ(form->STATUSLBL->text(), u"Record Deleted");
    // The package code sits under a different column name in SRTWISE and PACKTR. The first pair is
    // written as std::pair because it fixes the element type for the braces that follow.
    for (const auto& [table, column] :
         {std::pair{"PACKMAST", "code"}, {"SERVICE", "code"}, {"SRTWISE", "icode"}, {"PACKTR", "packcode"}})
        EXPECT_EQ(rows(table, QString::fromLatin1(column) + QStringLiteral(" = 'PK2'")), 0) << table;
    // After the deletion the form moves to the package that remains.
    EXPECT_EQ(box(form, "CODE")->text(), u"PK1");
}

TEST_F(PackageMastersTest, APackagesLinesSavedWhileAnotherDeskChangesThemKeepTheOtherDesksLine)
{
    storedPackage("PK1");
    openPackageMaster();
    dbformgrid* form = opened(QStringLiteral("PACKMAST"));
    ASSERT_NE(form, nullptr);
    // Edit comes before the other desk's insert, so the form is already editing when the new line
    // appears in the table.
    form->Edit->click();
    const auto otherDesk = [this](const char* text) {
        // A second connection makes the statement arrive as another workstation's would, outside
        // the form's own connection.
        openSecondConnection()->execute(SqlFragment(QString::fromLatin1(text)));
    };
    otherDesk("INSERT INTO PACKTR (packcode, typ, dcode, perc, amount) VALUES ('PK1', 'S', 'D01', 0, 100)");
    setGrid(form, {{QStringLiteral("D"), QStringLiteral("D02"), QStringLiteral("0"), QStringLiteral("900")},
                   {QStringLiteral("D"), QStringLiteral("D01"), QString(), QStringLiteral("250")}});
    form->OK->click();
    // "D D01" and "S D01" share a dcode, so the query alone does not settle their order. Sorting
    // the texts makes the comparison stable.
    const auto sorted = [](QStringList all) {
        all.sort();
        return all;
    };
    EXPECT_EQ(sorted(lines(QStringLiteral("PK1"))), (QStringList{"D D01 0 250", "D D02 0 900", "S D01 0 100"}))
        << "the line the other desk added stays";

    form->Edit->click();
    otherDesk("UPDATE PACKTR SET amount = 950 WHERE packcode = 'PK1' AND dcode = 'D02'");
    // Looks for the D02 line by its code, because its row in the grid is not fixed once the lines
    // have been merged.
    int d02 = 0;
    while (d02 < form->MSHFlexGrid1->rowCount() && cell(form, d02, 1).trimmed() != u"D02")
        ++d02;
    typeInCell(form, d02, 3, QStringLiteral("800"));
    // The message names the line by type and code, then gives share and amount on both sides: 0
    // and 950 in the table, 0 and 800 in the grid.
    ui().expectMessage(QStringLiteral("D / D02: saved there 0, 950; on this screen 0, 800"));
    form->OK->click();
    ui().verifyDone();
    // The first OK only reported the difference. Pressed again, with no message expected, it
    // stores 800 over the other desk's 950.
    form->OK->click();
    EXPECT_EQ(sorted(lines(QStringLiteral("PK1"))), (QStringList{"D D01 0 250", "D D02 0 800", "S D01 0 100"}));
}

TEST_F(PackageMastersTest, ASaveRefusedHalfWayLeavesThePackageAndItsLinesAsTheyWere)
{
    storedPackage("PK1");
    // The refusal comes from the database while the lines are being written, not from a check in
    // the form.
    refuseRowsWhere(QStringLiteral("PACKTR"), QStringLiteral("dcode"), QStringLiteral("BAD"));
    openPackageMaster();
    dbformgrid* form = opened(QStringLiteral("PACKMAST"));
    ASSERT_NE(form, nullptr);
    form->Edit->click();
    setField(form, "Name", QStringLiteral("Renamed"));
    setField(form, "rate", QStringLiteral("1200"));
    // A good line stands before the refused one, and name and rate change as well. If the save
    // were not undone as a whole, "Renamed", 1200 or the D01 line could stay behind.
    setGrid(form, {{QStringLiteral("D"), QStringLiteral("D01"), QStringLiteral("5"), QString()},
                   {QStringLiteral("D"), QStringLiteral("BAD"), QString(), QString()}});
    ui().expectMessage(QStringLiteral("Changes are not saved"));
    form->OK->click();
    ui().verifyDone();
    EXPECT_TRUE(form->OK->isVisible()) << "the form stays editing with what was typed";
    EXPECT_EQ(box(form, "Name")->text(), u"Renamed");
    // The header, the SERVICE row and the lines are each compared with what storedPackage wrote.
    EXPECT_EQ(stored("PACKMAST", QStringLiteral("PK1"), "name"), u"Old");
    EXPECT_EQ(rows("SERVICE", QStringLiteral("code = 'PK1' AND rate = 900 AND name = 'Old'")), 1);
    EXPECT_EQ(lines(QStringLiteral("PK1")), QStringList{QStringLiteral("D D02 0 900")});
}

TEST_F(PackageMastersTest, ARoomPackageWithOnlyBlankLinesKeepsNoLines)
{
    sql(QStringLiteral("INSERT INTO RoomPACKMAST (code) VALUES ('R101')"));
    // Room package lines are tied to their room by a column called code, where PACKTR uses
    // packcode.
    sql(QStringLiteral("INSERT INTO ROOMPACKTR (code, typ, dcode, perc, amount) VALUES ('R101', 'D', 'D01', 10, 0)"));
    openRoomPackageMaster();
    dbformgrid* form = opened(QStringLiteral("ROOMPACK"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(cell(form, 0, 1).trimmed(), u"D01") << "the shown room's lines";
    form->Edit->click();
    // The first row has spaces for a type and no code, the second a type but a single space for a
    // code. Spaces count as empty, so neither row is stored, and the old D01 line goes because the
    // grid no longer holds it.
    setGrid(form, {{QStringLiteral("  "), QString()}, {QStringLiteral("D"), QStringLiteral(" ")}});
    form->OK->click();
    EXPECT_EQ(form->STATUSLBL->text(), u"Record Saved");
    // The room's own row stays even though it has no lines left.
    EXPECT_EQ(rows("RoomPACKMAST"), 1);
    EXPECT_EQ(rows("ROOMPACKTR"), 0);
}

} // namespace
} // namespace vitalora::test
