// The masters with item lists: a PRO's consultants and its own row, a unit's members (Add refused,
// Delete taking only the members; saved while another desk changes them), a panel's rates refused while one is not a
// number or saved beside another desk (behind its rate lock, its change a clash), the treatment and expense lists
// carrying a new entry's code, and a save the database refuses half-way.

#include "master_forms_fixture.h"

#include "data/number_series.h"
#include "data/transaction.h"
#include "masters/billable_masters.h"
#include "masters/item_list_masters.h"

#include <QPushButton>

namespace vitalora::test {
namespace {

// Starts each test with empty master tables and two consultants, C1 and C2. The tests fill a form
// and click its buttons, then read the tables back through items() to see what the save wrote.
// Forms come from the masters' own open functions or, where a test needs only a plain code, name
// and grid form, from departmentsMaster().
class ItemListMastersTest : public MasterFormsTest {
protected:
    void SetUp() override
    {
        MasterFormsTest::SetUp();
        // PANELSERVRATE and the treatment and expense tables are not in this list, so a test that
        // needs one of them empty has to clear it itself.
        for (const char* table : {"CONSMAST", "CONSTR", "promast", "PROTR", "PANEL", "PANELTR", "DMAST"})
            sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        for (const char* code : {"C1", "C2"})
            sql(QStringLiteral("INSERT INTO CONSMAST (code, pre, name, constyp) VALUES (?, 'Dr', ?, 'I')"),
                {QString::fromLatin1(code), QStringLiteral("Consultant ") + QString::fromLatin1(code)});
    }
    // Returns one string per row, with the cells trimmed and joined by a bar: code C1 with share
    // 60 becomes "C1|60". The query must have exactly one placeholder, for the code, and needs an
    // ORDER BY wherever the rows differ, because the lists are compared in order.
    static QStringList items(const QString& sql, const QString& code)
    {
        QStringList all;
        for (Recordset rs = openRecordset(SqlFragment(sql, {code})); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << rs.value(c).toString().trimmed();
            all << cells.join(QLatin1Char('|'));
        }
        return all;
    }
    // A fresh entry form over a master with a one-column department grid, as the TPA masters set it.
    static dbformgrid* departmentsMaster(const char* table, const char* tag)
    {
        // The form has no parent and is returned as a bare pointer. The treatment and expense test
        // deletes its form before it builds the next.
        auto* form = new dbformgrid;
        FldProps code;
        code.CAPTION = QStringLiteral("Code");
        code.fldname = QStringLiteral("CODE");
        code.key = true;
        addFieldDef(form->fldcoll, code);
        FldProps name;
        name.CAPTION = QStringLiteral("Name");
        name.fldname = QStringLiteral("NAME");
        addFieldDef(form->fldcoll, name);
        addSelectColumn(form->rsFields, QStringLiteral("*"));
        addGridColumn(form->gridProps, QStringLiteral("Dept"), true, {}, 0, 0, {}, {});
        addGridColumn(form->gridProps, QStringLiteral("Description"), false, {}, 0, 0, {}, {});
        form->hasGrid = true;
        form->tabname = QString::fromLatin1(table);
        form->deforder = QStringLiteral("code");
        // The tag is passed apart from the table because the two can differ, as with PropTreatM
        // and TREAT.
        form->setTag(QString::fromLatin1(tag));
        // Shown last, when fields, grid, table and tag are all set, because the tests expect the
        // first record on the form as soon as this function returns.
        form->show();
        return form;
    }
};

TEST_F(ItemListMastersTest, AProsOwnRowAndItsConsultantsAreSavedTogether)
{
    openProMaster();
    dbformgrid* form = opened(QStringLiteral("PRO"));
    ASSERT_NE(form, nullptr);
    form->New->click();
    setField(form, "CODE", QStringLiteral("PRO1"));
    setField(form, "NAME", QStringLiteral("Ravi"));
    // Four lines go in and three rows must come out: C1 and both C2 lines.
    setGrid(form, {{QStringLiteral("C1")}, {QStringLiteral("  ")}, {QStringLiteral("C2")}, {QStringLiteral("C2")}});
    form->OK->click();
    EXPECT_EQ(form->STATUSLBL->text(), u"Record Saved");
    EXPECT_EQ(stored("promast", QStringLiteral("PRO1"), "NAME"), u"Ravi");
    EXPECT_EQ(items(QStringLiteral("SELECT cons FROM PROTR WHERE code = ? ORDER BY cons"), QStringLiteral("PRO1")),
              (QStringList{"C1", "C2", "C2"}))
        << "a blank line is dropped, a repeated one kept";
    EXPECT_EQ(cell(form, 0, 1), u"Consultant C1") << "the saved PRO shows its consultants";

    form->Edit->click();
    setField(form, "NAME", QStringLiteral("Ravi K"));
    // Stored now are C1, C2 and C2, while the grid holds a single C2. The save must remove the
    // code that is gone without cutting the repeated one down to the number of lines shown.
    setGrid(form, {{QStringLiteral("C2")}});
    form->OK->click();
    EXPECT_EQ(stored("promast", QStringLiteral("PRO1"), "NAME"), u"Ravi K");
    EXPECT_EQ(items(QStringLiteral("SELECT cons FROM PROTR WHERE code = ?"), QStringLiteral("PRO1")),
              (QStringList{"C2", "C2"}))
        << "C1 taken off; C2, shown once and left as it was, keeps its stored rows";
}

TEST_F(ItemListMastersTest, AUnitsMembersSavedWhileAnotherDeskChangesThemKeepTheOtherDesksAndShowAClash)
{
    sql(QStringLiteral("INSERT INTO CONSMAST (code, name, constyp) VALUES ('U1', 'Surgery Unit', 'U'), "
                       "('C3', 'Consultant C3', 'I')"));
    sql(QStringLiteral("INSERT INTO CONSTR (code, ccode, percentage) VALUES ('U1', 'C1', 50), ('U1', 'C2', 50)"));
    // The form opens while C1 and C2 both stand at 50. The other desk's changes come after this,
    // so the save meets rows that differ from those first loaded.
    openUnitMaster();
    dbformgrid* form = opened(QStringLiteral("UNIT"));
    ASSERT_NE(form, nullptr);
    // Each call runs one statement on a connection of its own, so the form's connection sees it as
    // another user's finished work.
    const auto otherDesk = [this](const char* text) {
        openSecondConnection()->execute(SqlFragment(QString::fromLatin1(text)));
    };
    otherDesk("INSERT INTO CONSTR (code, ccode, percentage) VALUES ('U1', 'C3', 10)");
    otherDesk("UPDATE CONSTR SET percentage = 40 WHERE ccode = 'C2'");
    form->Edit->click();
    // Only the share of C1 is changed here. The save must write that 60 and leave alone the other
    // desk's 40 for C2 and its new member C3.
    typeInCell(form, 0, 2, QStringLiteral("60"));
    form->OK->click();
    const QString members = QStringLiteral("SELECT ccode, percentage FROM CONSTR WHERE code = ? ORDER BY ccode");
    EXPECT_EQ(items(members, QStringLiteral("U1")), (QStringList{"C1|60", "C2|40", "C3|10"}));

    form->Edit->click();
    // The row of C3 is searched for, so the test does not depend on the order in which the grid
    // lists the members.
    int c3 = 0;
    while (c3 < form->MSHFlexGrid1->rowCount() && cell(form, c3, 0).trimmed() != u"C3")
        ++c3;
    // Shows that the form has taken up the other desk's member with its share of 10, the value the
    // next clash is measured against.
    ASSERT_EQ(cell(form, c3, 2), u"10");
    // Both desks now move away from 10, this one to 15 and the other to 20. That makes it a clash,
    // whereas the earlier changes touched different members.
    otherDesk("UPDATE CONSTR SET percentage = 20 WHERE ccode = 'C3'");
    typeInCell(form, c3, 2, QStringLiteral("15"));
    ui().expectMessage(QStringLiteral("C3: saved there 20; on this screen 15"));
    form->OK->click();
    ui().verifyDone();
    EXPECT_EQ(items(members, QStringLiteral("U1")), (QStringList{"C1|60", "C2|40", "C3|20"}));
    // The first Ok only reported the clash and left 20 stored. A second Ok, after the message has
    // been shown, writes this screen's 15 over it.
    form->OK->click();
    EXPECT_EQ(items(members, QStringLiteral("U1")), (QStringList{"C1|60", "C2|40", "C3|15"}));
}

TEST_F(ItemListMastersTest, AUnitsMembersAreRewrittenButTheUnitIsNeitherAddedNorDeleted)
{
    sql(QStringLiteral("INSERT INTO CONSMAST (code, name, constyp) VALUES ('U1', 'Surgery Unit', 'U')"));
    sql(QStringLiteral("INSERT INTO CONSTR (code, ccode, percentage) VALUES ('U1', 'C1', 100)"));
    openUnitMaster();
    dbformgrid* form = opened(QStringLiteral("UNIT"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->rs1.recordCount(), 1) << "only units are listed";
    EXPECT_TRUE(form->New->isHidden());
    EXPECT_EQ(cell(form, 0, 1), u"Consultant C1");

    // Both messages are queued before the click, in the order they appear. The button is hidden,
    // but click() still triggers it, so the refusal itself can be tested.
    ui().expectMessage(QStringLiteral("YOU CAN'T ADD THE UNIT FROM HERE"));
    ui().expectMessage(QStringLiteral("Sorry there is some error, Pls try later"));
    form->New->click();
    ui().verifyDone();

    form->Edit->click();
    EXPECT_FALSE(box(form, "NAME")->isEnabled()) << "code and name are the unit's key";
    // C1 has spaces around its code and goes from 100 to 60; C2 is a new member with no share
    // typed.
    setGrid(form,
            {{QStringLiteral(" C1 "), QString(), QStringLiteral("60")}, {QStringLiteral("C2"), QString(), QString()}});
    form->OK->click();
    EXPECT_EQ(items(QStringLiteral("SELECT ccode, percentage FROM CONSTR WHERE code = ? ORDER BY ccode"),
                    QStringLiteral("U1")),
              (QStringList{"C1|60", "C2|0"}))
        << "codes trimmed, an empty share 0";

    // The refusal concerns the unit only. The question after it is about its members: No leaves
    // both rows, and Yes further down removes them.
    ui().expectMessage(QStringLiteral("YOU CAN'T DELETE THE UNIT FROM HERE"));
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::No);
    form->Delete->click();
    EXPECT_EQ(rows("CONSTR"), 2);
    ui().expectMessage(QStringLiteral("YOU CAN'T DELETE THE UNIT FROM HERE"));
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes);
    form->Delete->click();
    ui().verifyDone();
    EXPECT_EQ(rows("CONSTR"), 0);
    // The unit's own row is still in CONSMAST after its members have been deleted.
    EXPECT_EQ(rows("CONSMAST", QStringLiteral("code = 'U1'")), 1);
}

TEST_F(ItemListMastersTest, APanelRateThatIsNotANumberIsRefusedAndNothingWritten)
{
    sql(QStringLiteral("INSERT INTO PANEL (code, name) VALUES ('P1', 'Apex')"));
    // X1 is stored for the panel but is missing from the grids set below, which shows what a save
    // does with a rate it was not given.
    sql(QStringLiteral("INSERT INTO PANELTR (pcode, icode, rate) VALUES ('P1', 'X1', 10)"));
    dbformgrid* form = departmentsMaster("PANEL", "PANEL");
    form->Edit->click();
    setField(form, "NAME", QStringLiteral("Apex Health"));
    // For a panel the second column holds the rate. S1 is valid but S2 has none, and that one line
    // refuses the whole save; an empty share in a unit is stored as 0 instead.
    setGrid(form, {{QStringLiteral(" S1 "), QStringLiteral("250")}, {QStringLiteral("S2"), QString()}});
    ui().expectMessage(QStringLiteral("Please enter a valid numeric value in Rate"));
    form->OK->click();
    ui().verifyDone();
    // The new name was typed in the same edit and must not be saved either, so the rates are
    // checked before anything is kept.
    EXPECT_EQ(stored("PANEL", QStringLiteral("P1"), "name"), u"Apex");
    EXPECT_EQ(rows("PANELTR"), 1);

    setGrid(form, {{QStringLiteral(" S1 "), QStringLiteral("-5")}});
    ui().expectMessage(QStringLiteral("This is not a rate"));
    form->OK->click();
    ui().verifyDone();
    EXPECT_EQ(rows("PANELTR"), 1) << "a rate below 0 is no rate";

    // The form is still in edit with the name typed before the two refusals, so this save must
    // store "Apex Health" without it being set again.
    setGrid(form, {{QStringLiteral(" S1 "), QStringLiteral("250")}});
    form->OK->click();
    EXPECT_EQ(stored("PANEL", QStringLiteral("P1"), "name"), u"Apex Health");
    EXPECT_EQ(
        items(QStringLiteral("SELECT icode, rate FROM PANELTR WHERE pcode = ? ORDER BY icode"), QStringLiteral("P1")),
        (QStringList{"S1|250", "X1|10"}))
        << "X1, which the grid did not show, stays";
    // The same save also writes the rate to PANELSERVRATE, in the row whose rtype is blank.
    EXPECT_EQ(items(QStringLiteral("SELECT icode, rate FROM PANELSERVRATE WHERE panel = ? AND trim(rtype) = ''"),
                    QStringLiteral("P1")),
              QStringList{"S1|250"})
        << "the rate the bill charges";
}

TEST_F(ItemListMastersTest, APanelsRatesSavedBesideAnotherDeskQueueBehindItsRateLockAndShowItsChange)
{
    sql(QStringLiteral("DELETE FROM PANELSERVRATE"));
    sql(QStringLiteral("DELETE FROM SERVICE WHERE code = 'S1'"));
    sql(QStringLiteral("INSERT INTO SERVICE (code, name, rate) VALUES ('S1', 'X-ray', 500)"));
    sql(QStringLiteral("INSERT INTO PANEL (code, name) VALUES ('P1', 'Apex')"));
    sql(QStringLiteral("INSERT INTO PANELTR (pcode, icode, rate) VALUES ('P1', 'S1', 250)"));
    // The panel's 250 is stored in both tables, so they agree when the form loads and the only
    // differences are those made below.
    sql(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, rtype, rate) VALUES ('P1', 'S1', '', 250)"));
    openPanelMaster();
    dbformgrid* form = opened(QStringLiteral("PANEL"));
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(cell(form, 0, 0).trimmed(), u"S1");
    form->Edit->click();
    typeInCell(form, 0, 1, QStringLiteral("300"));
    const std::unique_ptr<Connection> other = openSecondConnection();
    const QString rates = QStringLiteral("SELECT icode, rate FROM PANELSERVRATE WHERE panel = ? ORDER BY icode");
    // This part relies on PostgreSQL's lock_timeout setting, so it is run on that database only.
    if (testingOnPostgres()) {
        // The other desk is saving the panel's service-wise rates (under the panel's rate lock) and
        // has not committed: this save waits for it, here until a short lock timeout, writing nothing.
        Transaction holding(*other);
        // The name is the table followed by the panel's code. It has to match the name the save
        // locks, or the save would not wait at all.
        lockSeriesName(*other, QStringLiteral("PANELSERVRATE P1"));
        // The lock is held by this same thread, which cannot release it while the Ok click is
        // waiting. The short limit ends that wait after 300 ms.
        dbConnection().executeUtility(QStringLiteral("SET lock_timeout = '300ms'"));
        ui().expectMessage({});
        form->OK->click();
        ui().verifyDone();
        // The longer limit is put back so that the saves below do not run under the short one.
        dbConnection().executeUtility(QStringLiteral("SET lock_timeout = '30s'"));
        EXPECT_EQ(items(rates, QStringLiteral("P1")), QStringList{"S1|250"});
        // Ends the other desk's transaction and with it the lock, so the next save can go through.
        holding.rollback();
    }
    // The other desk's rate saved after this window loaded is a clash, shown with both values.
    other->execute(SqlFragment(QStringLiteral("UPDATE PANELSERVRATE SET rate = 275 WHERE panel = 'P1'")));
    ui().expectMessage(QStringLiteral("saved there 275"));
    form->OK->click();
    ui().verifyDone();
    // The clash leaves the other desk's 275 in place. Only the second Ok, given after the message,
    // stores the 300 typed here.
    EXPECT_EQ(items(rates, QStringLiteral("P1")), QStringList{"S1|275"}) << "nothing saved";
    form->OK->click();
    EXPECT_EQ(items(rates, QStringLiteral("P1")), QStringList{"S1|300"});
}

TEST_F(ItemListMastersTest, ANewTreatmentOrExpenseListCarriesTheNewCode)
{
    struct Case {
        const char* table;
        const char* tag;
        const char* items;
    } const cases[] = {{"PropTreatM", "TREAT", "SELECT dcode FROM PropTreatTr WHERE pcode = ? ORDER BY dcode"},
                       {"PropExpM", "EXPENSE", "SELECT dcode FROM PropexpTr WHERE ecode = ? ORDER BY dcode"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        sql(QStringLiteral("INSERT INTO ") + QString::fromLatin1(c.table) +
            QStringLiteral(" (code, name) VALUES ('OLD', 'Shown')"));
        dbformgrid* form = departmentsMaster(c.table, c.tag);
        // A stored record is on the form when New is clicked. If the save took the code from that
        // record, the items would land under OLD, which the last check of the loop rules out.
        ASSERT_EQ(box(form, "CODE")->text(), u"OLD");
        form->New->click();
        setField(form, "CODE", QStringLiteral("NEW"));
        setField(form, "NAME", QStringLiteral("Knee replacement"));
        // The lines are entered as D2, D1 and read back sorted, so the expected list is D1, D2.
        setGrid(form, {{QStringLiteral("D2")}, {QStringLiteral("D1")}});
        form->OK->click();
        EXPECT_EQ(stored(c.table, QStringLiteral("NEW"), "name"), u"Knee replacement");
        EXPECT_EQ(items(QString::fromLatin1(c.items), QStringLiteral("NEW")), (QStringList{"D1", "D2"}));
        EXPECT_TRUE(items(QString::fromLatin1(c.items), QStringLiteral("OLD")).isEmpty());
        // The form is removed so that the next round works with a new one over the other table.
        delete form;
    }
}

TEST_F(ItemListMastersTest, ASaveRefusedHalfWayLeavesTheProAndItsConsultantsAsTheyWere)
{
    sql(QStringLiteral("INSERT INTO promast (code, name) VALUES ('PRO1', 'Ravi')"));
    sql(QStringLiteral("INSERT INTO PROTR (code, cons) VALUES ('PRO1', 'C1')"));
    // Makes the database refuse any PROTR row whose cons is BAD, so the failure comes from the
    // database during the save and not from a check on the form.
    refuseRowsWhere(QStringLiteral("PROTR"), QStringLiteral("cons"), QStringLiteral("BAD"));
    openProMaster();
    dbformgrid* form = opened(QStringLiteral("PRO"));
    ASSERT_NE(form, nullptr);
    form->Edit->click();
    setField(form, "NAME", QStringLiteral("Renamed"));
    // The good line C2 stands before the refused one, and C1 is no longer in the grid. The save
    // therefore has a changed name, a removed line and an added line to undo.
    setGrid(form, {{QStringLiteral("C2")}, {QStringLiteral("BAD")}});
    ui().expectMessage(QStringLiteral("Changes are not saved"));
    form->OK->click();
    ui().verifyDone();
    EXPECT_EQ(box(form, "NAME")->text(), u"Renamed") << "what was typed stays on the form";
    // Name and consultants must both be as before: Ravi with C1 alone, and no trace of C2.
    EXPECT_EQ(stored("promast", QStringLiteral("PRO1"), "NAME"), u"Ravi");
    EXPECT_EQ(items(QStringLiteral("SELECT cons FROM PROTR WHERE code = ?"), QStringLiteral("PRO1")),
              QStringList{"C1"});
}

} // namespace
} // namespace vitalora::test
