// The billable-item masters as the billing office works them: a consultant with rates by room
// type, a referrer, a general service's new rate, refused codes and deletes, a new patient for a
// waiting form, and saves the database refuses part-way.

#include "master_forms_fixture.h"

#include "data/connection.h"
#include "data/password_hash.h"
#include "masters/billable_masters.h"
#include "support/screenshot.h"

#include "ui/form_runner.h"

#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

namespace vitalora::test {
namespace {

class BillableMastersTest : public MasterFormsTest {
protected:
    void SetUp() override
    {
        MasterFormsTest::SetUp();
        for (const char* table :
             {"DMAST", "RTYPE", "SERVICE", "SRTWISE", "CONSMAST", "GSMAST", "MEDIMAST", "BILLS", "BILLTR"})
            sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        sql(QStringLiteral("INSERT INTO DMAST (code, name, Main, type) VALUES ('D01', 'Cardiology', 'Y', '3')"));
        sql(QStringLiteral("INSERT INTO RTYPE (code, name, orderno) VALUES ('GEN', 'General', 1)"));
        sql(QStringLiteral("INSERT INTO RTYPE (code, name, orderno) VALUES ('PVT', 'Private', 2)"));
    }
    static dbformgrid* opened(const char* tag) { return MasterFormsTest::opened(QString::fromLatin1(tag)); }
    QString shot_;
    // The database refuses every such statement on the table from here on (a trigger of that name).
    static void refuseWrites(const char* name, const char* statement, const char* table)
    {
        const QString n = QString::fromLatin1(name);
        const QString on = QString::fromLatin1(statement) + QStringLiteral(" ON ") + QString::fromLatin1(table);
        Connection& c = dbConnection();
        if (testingOnPostgres()) {
            c.executeUtility(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN "
                                            "RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql")
                                 .arg(n));
            c.executeUtility(
                QStringLiteral("CREATE TRIGGER %1 BEFORE %2 FOR EACH ROW EXECUTE FUNCTION %1()").arg(n, on));
        } else {
            c.executeUtility(
                QStringLiteral("CREATE TRIGGER %1 BEFORE %2 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(n, on));
        }
    }
    // A new consultant typed into the consultant master, with rates by room type.
    static dbformgrid* newConsultant(const QString& code, const QString& referrer, const QList<QStringList>& rates)
    {
        dbformgrid* form = opened("CONSMAST");
        if (!form) {
            openConsultantMaster();
            form = opened("CONSMAST");
        }
        form->New->click();
        box(form, "CODE")->setText(code);
        box(form, "NAME")->setText(QStringLiteral("Dr Rao"));
        box(form, "GRP")->setText(QStringLiteral("D01"));
        box(form, "passwd")->setText(QStringLiteral("secret"));
        box(form, "Refference")->setText(referrer);
        setGrid(form, rates);
        form->OK->click();
        return form;
    }
};

TEST_F(BillableMastersTest, AConsultantWithRatesKeepsOneServiceRowAndARateForEachRoomType)
{
    dbformgrid* form = newConsultant(QStringLiteral("C01"), QString(),
                                     {{QStringLiteral("GEN"), QStringLiteral("300")},
                                      {QStringLiteral("PVT"), QStringLiteral("500")},
                                      {QStringLiteral("  "), QStringLiteral("900")}});
    EXPECT_EQ(form->STATUSLBL->text(), u"Record Saved");
    EXPECT_EQ(rows("CONSMAST", QStringLiteral("code = 'C01'")), 1);
    EXPECT_EQ(rows("SERVICE", QStringLiteral("code = 'C01' AND type = '3' AND grp = 'D01'")), 1);
    EXPECT_EQ(rows("SRTWISE", QStringLiteral("icode = 'C01'")), 2) << "a line without a room type is skipped";
    EXPECT_EQ(rows("SRTWISE", QStringLiteral("icode = 'C01' AND rcode = 'PVT' AND rate = 500")), 1);
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("C01"), QStringLiteral("CONSMAST"),
                          QStringLiteral("refference")),
              u"N");
    const QString stored = lookupField(QStringLiteral("code"), QStringLiteral("C01"), QStringLiteral("CONSMAST"),
                                       QStringLiteral("passwd"));
    EXPECT_TRUE(isPasswordHash(stored)) << "the password is kept hashed, not " << stored.toStdString();
    EXPECT_EQ(box(form, "passwd")->echoMode(), QLineEdit::Password);

    // Showing it again loads its two rates into the side grid.
    form->showRecord(QStringLiteral("C01"));
    EXPECT_EQ(form->MSHFlexGrid1->item(0, 2) ? form->MSHFlexGrid1->item(0, 2)->text() : QString(), u"General");

    // A referrer keeps no billable item.
    newConsultant(QStringLiteral("C02"), QStringLiteral("Y"), {{QStringLiteral("GEN"), QStringLiteral("100")}});
    EXPECT_EQ(rows("CONSMAST", QStringLiteral("code = 'C02'")), 1);
    EXPECT_EQ(rows("SERVICE", QStringLiteral("code = 'C02'")), 0);
    EXPECT_EQ(rows("SRTWISE", QStringLiteral("icode = 'C02'")), 0);
    form->showRecord(QStringLiteral("C01"));
    shot_ = saveScreenshot(*form, QStringLiteral("consultant_master"));
}

TEST_F(BillableMastersTest, AGeneralServicesNewRateRebuildsItsServiceRowAndRates)
{
    sql(QStringLiteral("INSERT INTO GSMAST (code, name, grp, rate) VALUES ('G01', 'ECG', 'D01', 100)"));
    sql(QStringLiteral("INSERT INTO SERVICE (code, name, grp, rate, type) VALUES ('G01', 'ECG', 'D01', 100, '9')"));
    sql(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES ('G01', 'GEN', 110)"));
    openGeneralServiceMaster();
    dbformgrid* form = opened("GSMAST");
    ASSERT_TRUE(form);
    ASSERT_EQ(form->MSHFlexGrid1->item(0, 1) ? form->MSHFlexGrid1->item(0, 1)->text() : QString(), u"110");
    form->Edit->click();
    form->kvTextBox0(1)->setProperty("text", QStringLiteral("150"));
    setGrid(form, {{QStringLiteral("PVT"), QStringLiteral("175")}, {QStringLiteral("GEN"), QString()}});
    form->OK->click();
    EXPECT_EQ(rows("SERVICE", QStringLiteral("code = 'G01' AND rate = 150 AND type = '1'")), 1);
    EXPECT_EQ(rows("SRTWISE", QStringLiteral("icode = 'G01'")), 2);
    EXPECT_EQ(rows("SRTWISE", QStringLiteral("icode = 'G01' AND rcode = 'GEN' AND rate = 0")), 1)
        << "a blank rate is 0";
}

TEST_F(BillableMastersTest, RefusedCodesAndDepartmentsWriteNothing)
{
    sql(QStringLiteral("INSERT INTO CONSMAST (code, name, grp) VALUES ('C05', 'Dr Sen', 'D01')"));
    openMedicineMaster();
    dbformgrid* form = opened("MEDIMAST");
    ASSERT_TRUE(form);
    struct Case {
        const char* code;
        const char* grp;
        const char* message;
    };
    for (const Case& c :
         {Case{"C05", "D01", "This value C05 already exists In Consultant Table"},
          Case{"M'1", "D01", "Does Not Allow using '"}, Case{"   ", "D01", "Cannot enter blank value in Code "},
          Case{"M01", " ", "Cannot enter blank department"},
          Case{"M01", "ZZ", "Please Specify the Department for this service"}}) {
        form->New->click();
        box(form, "CODE")->setText(QString::fromLatin1(c.code));
        box(form, "GRP")->setText(QString::fromLatin1(c.grp));
        ui().expectMessage(QString::fromLatin1(c.message));
        form->OK->click();
        ui().verifyDone();
        EXPECT_TRUE(form->addnew) << c.code << ": the form stays adding";
        form->cancel_Click();
    }
    EXPECT_EQ(rows("MEDIMAST"), 0);
    EXPECT_EQ(rows("SERVICE"), 0);
}

TEST_F(BillableMastersTest, ARefusedRateLeavesAllThreeTablesAsTheyWereAndTheTypedValues)
{
    refuseWrites("refuse_rate", "INSERT", "SRTWISE");
    ui().expectMessage(QStringLiteral("Changes are not saved"));
    dbformgrid* form =
        newConsultant(QStringLiteral("C03"), QString(), {{QStringLiteral("GEN"), QStringLiteral("300")}});
    ui().verifyDone();
    EXPECT_EQ(rows("CONSMAST"), 0);
    EXPECT_EQ(rows("SERVICE"), 0);
    EXPECT_EQ(rows("SRTWISE"), 0);
    EXPECT_TRUE(form->addnew);
    EXPECT_EQ(box(form, "CODE")->text(), u"C03");
    EXPECT_EQ(box(form, "NAME")->text(), u"Dr Rao");
}

TEST_F(BillableMastersTest, AnEditedConsultantIsCheckedByItsDepartmentOnlyAndARefusedUpdateWritesNothing)
{
    sql(QStringLiteral("INSERT INTO CONSMAST (code, name, grp) VALUES ('C04', 'Dr Sen', 'D01')"));
    sql(QStringLiteral("INSERT INTO SERVICE (code, name, grp, type) VALUES ('C04', 'Dr Sen', 'D01', '3')"));
    sql(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES ('C04', 'GEN', 10)"));
    openConsultantMaster();
    dbformgrid* form = opened("CONSMAST");
    ASSERT_TRUE(form);
    ASSERT_EQ(box(form, "CODE")->text(), u"C04");
    form->Edit->click();
    box(form, "NAME")->setText(QStringLiteral("Dr Sen Gupta"));
    box(form, "GRP")->setText(QStringLiteral("ZZ"));
    ui().expectMessage(QStringLiteral("Please Specify the Department for this service"));
    form->OK->click();
    ui().verifyDone();

    refuseWrites("refuse_edit", "UPDATE", "CONSMAST");
    box(form, "GRP")->setText(QStringLiteral("D01"));
    setGrid(form, {{QStringLiteral("GEN"), QStringLiteral("20")}});
    ui().expectMessage(QStringLiteral("Changes are not saved"));
    form->OK->click();
    ui().verifyDone();
    EXPECT_EQ(rows("CONSMAST", QStringLiteral("code = 'C04' AND name = 'Dr Sen'")), 1);
    EXPECT_EQ(rows("SERVICE", QStringLiteral("code = 'C04'")), 1);
    EXPECT_EQ(rows("SRTWISE", QStringLiteral("icode = 'C04' AND rate = 10")), 1);
    EXPECT_EQ(box(form, "NAME")->text(), u"Dr Sen Gupta") << "what was typed stays";
}

TEST_F(BillableMastersTest, DeletesAreRefusedWhileReferredAndTakeTheItemsRowsOtherwise)
{
    sql(QStringLiteral("INSERT INTO CONSMAST (code, name, grp) VALUES ('C07', 'Dr Bill', 'D01')"));
    sql(QStringLiteral("INSERT INTO CONSMAST (code, name, grp) VALUES ('C08', 'Dr Free', 'D01')"));
    for (const char* code : {"C07", "C08"}) {
        sql(QStringLiteral("INSERT INTO SERVICE (code, name, grp, type) VALUES (?, 'x', 'D01', '3')"),
            {QString::fromLatin1(code)});
        sql(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES (?, 'GEN', 10)"),
            {QString::fromLatin1(code)});
    }
    sql(QStringLiteral("INSERT INTO BILLS (Patno, Surgeon) VALUES ('IP1', 'C07')"));
    openConsultantMaster();
    dbformgrid* form = opened("CONSMAST");
    ASSERT_TRUE(form);
    ASSERT_EQ(box(form, "CODE")->text(), u"C07");

    ui().expectMessage(QStringLiteral("Cannot delete this entry as this is refered in Transactions"));
    ui().expectMessage(QStringLiteral("Sorry there is some error"));
    form->Delete->click();
    ui().verifyDone();
    EXPECT_EQ(rows("CONSMAST"), 2);
    EXPECT_EQ(rows("SERVICE"), 2);

    form->Next->click();
    ASSERT_EQ(box(form, "CODE")->text(), u"C08");
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::No);
    form->Delete->click();
    EXPECT_NE(form->STATUSLBL->text(), u"Record Deleted") << "a declined delete is not reported done";
    EXPECT_EQ(rows("CONSMAST"), 2);

    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes);
    form->Delete->click();
    ui().verifyDone();
    EXPECT_EQ(form->STATUSLBL->text(), u"Record Deleted");
    EXPECT_EQ(rows("CONSMAST", QStringLiteral("code = 'C08'")), 0);
    EXPECT_EQ(rows("SERVICE", QStringLiteral("code = 'C08'")), 0);
    EXPECT_EQ(rows("SRTWISE", QStringLiteral("icode = 'C08'")), 0);
    EXPECT_EQ(box(form, "CODE")->text(), u"C07") << "the form moves to the remaining consultant";

    // A department with services stays.
    openDepartmentMaster();
    dbformgrid* departments = opened("DMAST");
    ASSERT_TRUE(departments);
    ui().expectMessage(QStringLiteral("Cannot delete this entry as this is refered in Services"));
    ui().expectMessage(QStringLiteral("Sorry there is some error"));
    departments->Delete->click();
    ui().verifyDone();
    EXPECT_EQ(rows("DMAST"), 1);
}

TEST_F(BillableMastersTest, APanelOnABillStaysAndADeletedPanelTakesItsOwnRatesWithIt)
{
    for (const char* table : {"PANEL", "PANELTR", "PANELSERVRATE"})
        sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    for (const char* code : {"P1", "P2"}) {
        const QString panel = QString::fromLatin1(code);
        sql(QStringLiteral("INSERT INTO PANEL (code, name) VALUES (?, 'Insurer')"), {panel});
        sql(QStringLiteral("INSERT INTO PANELTR (pcode, icode, rate) VALUES (?, 'S1', 100)"), {panel});
        sql(QStringLiteral(
                "INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES (?, 'S1', 'X1', 450, '')"),
            {panel});
        sql(QStringLiteral(
                "INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES (?, 'S1', 'X1', 700, 'GEN')"),
            {panel});
    }
    sql(QStringLiteral("INSERT INTO BILLS (Patno, Panel) VALUES ('IP1', 'P1')"));
    openPanelMaster();
    dbformgrid* form = opened("PANEL");
    ASSERT_TRUE(form);
    ASSERT_EQ(box(form, "CODE")->text(), u"P1");
    ui().expectMessage(QStringLiteral("Are You Sure You Want to Delete Panel"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("The Panel Exist in The Bills"));
    form->Delete->click();
    ui().verifyDone();
    EXPECT_EQ(rows("PANEL"), 2);
    EXPECT_EQ(rows("PANELSERVRATE", QStringLiteral("panel = 'P1'")), 2) << "a panel on a bill keeps its rates";

    form->Next->click();
    ASSERT_EQ(box(form, "CODE")->text(), u"P2");
    ui().expectMessage(QStringLiteral("Are You Sure You Want to Delete Panel"), MsgResult::Yes);
    form->Delete->click();
    ui().verifyDone();
    EXPECT_EQ(rows("PANEL", QStringLiteral("code = 'P2'")), 0);
    EXPECT_EQ(rows("PANELTR", QStringLiteral("pcode = 'P2'")), 0);
    EXPECT_EQ(rows("PANELSERVRATE", QStringLiteral("panel = 'P2'")), 0);
    EXPECT_EQ(rows("PANELSERVRATE"), 2) << "the other panel's rates stay";
}

// Enter on a master's delete question answers its default, No: the record stays.
TEST_F(BillableMastersTest, EnterOnADeleteQuestionKeepsTheRecord)
{
    struct Case {
        void (*open)();
        const char* table;
    };
    for (const Case& c : {Case{openDepartmentMaster, "DMAST"}, Case{openRoomTypeMaster, "RTYPE"}}) {
        SCOPED_TRACE(c.table);
        const int before = rows(c.table);
        c.open();
        dbformgrid* form = opened(c.table);
        ASSERT_TRUE(form);
        ui().expectEnter(QStringLiteral("Are you sure you want to delete this record"));
        form->Delete->setFocus();
        QTest::keyClick(form->Delete, Qt::Key_Space);
        ui().verifyDone();
        EXPECT_EQ(rows(c.table), before);
        EXPECT_NE(form->STATUSLBL->text(), u"Record Deleted");
    }
}

TEST_F(BillableMastersTest, ANewPatientForAWaitingFormHandsItsNumberToTheBox)
{
    sql(QStringLiteral("DELETE FROM COUNTER WHERE NAME = 'PAT'"));
    sql(QStringLiteral("INSERT INTO COUNTER (NAME, VALUE) VALUES ('PAT', 'P00041')"));
    QLineEdit receiver;
    openPatientMaster(true, &receiver);
    dbformgrid* form = opened("PATIENT");
    ASSERT_TRUE(form);
    const QString number = box(form, "CODE")->text();
    EXPECT_EQ(number, u"P00042") << "Add draws the next PAT number";
    box(form, "NAME")->setText(QStringLiteral("Asha"));
    form->OK->click();
    EXPECT_EQ(receiver.text(), number);
    EXPECT_EQ(rows("PATIENT", QStringLiteral("name = 'Asha'")), 1);
}

// A master opened in the main window comes up at its own size, a saved row joins the list and its
// count at once, and the consultant list shows the name beside the code (not the prefix).
TEST_F(BillableMastersTest, AMasterOpensAtItsSizeASavedRowJoinsTheListAndTheListShowsTheName)
{
    QMdiArea area;
    area.resize(1280, 800);
    area.show();
    setMdiArea(&area);
    const auto noArea = qScopeGuard([] { setMdiArea(nullptr); });
    openRoomTypeMaster();
    ASSERT_EQ(area.subWindowList().size(), 1);
    QMdiSubWindow* sub = area.subWindowList().first();
    auto* form = qobject_cast<dbformgrid*>(sub->widget());
    ASSERT_NE(form, nullptr);
    EXPECT_GE(form->width(), 790) << "the first master is not a collapsed window";
    EXPECT_GE(form->height(), 560);
    EXPECT_EQ(form->lblrccount->text(), u"Total Entries: 2");

    form->New->click();
    box(form, "CODE")->setText(QStringLiteral("ICU"));
    box(form, "NAME")->setText(QStringLiteral("Intensive care"));
    setField(form, "orderno", QStringLiteral("3"));
    form->OK->click();
    EXPECT_EQ(stored("RTYPE", QStringLiteral("ICU"), "name"), u"Intensive care");
    EXPECT_EQ(form->lblrccount->text(), u"Total Entries: 3");
    EXPECT_EQ(form->DataGrid1->model()->rowCount(), 3);
    EXPECT_EQ(box(form, "CODE")->text(), u"ICU") << "the form shows the row it saved";
    saveScreenshot(area, QStringLiteral("vitalora-master-form-in-main-window"));
    sub->close();
    setMdiArea(nullptr);

    sql(QStringLiteral("INSERT INTO CONSMAST (code, pre, name) VALUES ('C01', 'Dr.', 'Asha Menon')"));
    openConsultantMaster();
    dbformgrid* consultants = opened("CONSMAST");
    ASSERT_TRUE(consultants);
    QTableView* list = consultants->DataGrid1;
    ASSERT_TRUE(list->isVisible());
    const auto shownAt = [&](int visual) {
        const int logical = list->horizontalHeader()->logicalIndex(visual);
        return list->model()->index(0, logical).data().toString().trimmed();
    };
    EXPECT_EQ(shownAt(0), u"C01");
    EXPECT_EQ(shownAt(1), u"Asha Menon");
}

TEST_F(BillableMastersTest, MastersOpenWhollyInsideTheirWindowWithNoLabelOverABoxAndTheListShowsNames)
{
    sql(QStringLiteral("INSERT INTO CONSMAST (code, pre, name, city, state) VALUES "
                       "('C01', 'Dr.', 'Asha Menon', 'Bangalore', 'Karnataka')"));
    QMdiArea area;
    area.resize(1280, 760); // a 1280x800 screen less the menu bar
    area.show();
    setMdiArea(&area);
    const auto noArea = qScopeGuard([] { setMdiArea(nullptr); });

    openConsultantMaster();
    QMdiSubWindow* sub = area.subWindowList().last();
    auto* form = qobject_cast<dbformgrid*>(sub->widget());
    ASSERT_NE(form, nullptr);
    EXPECT_LE(sub->geometry().right(), area.viewport()->width()) << "the window fits the screen";
    EXPECT_LE(form->fraList->geometry().right(), form->width()) << "the record list is not cut off";
    QLabel* state = nullptr;
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->text() == u"State")
            state = label;
    ASSERT_NE(state, nullptr);
    EXPECT_GT(state->x(), box(form, "CITY")->geometry().right()) << "the State label stands beside the City box";
    for (qsizetype i = 0; i < form->contcol.count(); ++i)
        if (auto* control = qobject_cast<QWidget*>(form->contcol.item(QString::number(i)).cont.data())) {
            EXPECT_LT(control->geometry().right(), form->fraList->x()) << "no box runs under the list";
        }
    saveScreenshot(area, QStringLiteral("consultant-master"));
    sub->close();

    openRoomTypeMaster();
    sub = area.subWindowList().last();
    form = qobject_cast<dbformgrid*>(sub->widget());
    ASSERT_NE(form, nullptr);
    EXPECT_LE(form->fraList->geometry().right(), form->width());
    const QHeaderView* header = form->DataGrid1->horizontalHeader();
    const auto shown = [&](int visual) {
        return form->DataGrid1->model()->headerData(header->logicalIndex(visual), Qt::Horizontal).toString();
    };
    EXPECT_EQ(shown(0).toLower(), u"code");
    EXPECT_EQ(shown(1).toLower(), u"name") << "the room types are listed by name, not a blank order number";
    saveScreenshot(area, QStringLiteral("room-type-master"));
}

TEST_F(BillableMastersTest, TheDepartmentFormHasNoTargetCodeUnlessLinked)
{
    openDepartmentMaster();
    dbformgrid* form = opened("DMAST");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->contcol.count(), 14);
    EXPECT_EQ(form->contcol.item(QStringLiteral("12")).CAPTION, u"Req. Cons Name in Bill");
    EXPECT_EQ(form->contcol.item(QStringLiteral("13")).CAPTION, u"Not in Use");
}

TEST_F(BillableMastersTest, ARoomKeepsItsServiceRowAndAutomaticServicesAndTakesThemWhenDeleted)
{
    sql(QStringLiteral("DELETE FROM ROOMMAST"));
    sql(QStringLiteral("DELETE FROM ROOMTR"));
    sql(QStringLiteral("INSERT INTO SERVICE (code, name, grp, type) VALUES ('NURS', 'Nursing', 'D01', '1')"));
    openRoomMaster();
    dbformgrid* form = opened("ROOMMAST");
    ASSERT_TRUE(form);
    form->New->click();
    box(form, "CODE")->setText(QStringLiteral("R101"));
    box(form, "NAME")->setText(QStringLiteral("Bed 101"));
    box(form, "GRP")->setText(QStringLiteral("D01"));
    box(form, "RTYPE")->setText(QStringLiteral("GEN"));
    setGrid(form, {{QStringLiteral("NURS"), QStringLiteral("250")}});
    form->OK->click();
    EXPECT_EQ(rows("ROOMMAST", QStringLiteral("code = 'R101'")), 1);
    EXPECT_EQ(rows("SERVICE", QStringLiteral("code = 'R101' AND type = '4'")), 1);
    EXPECT_EQ(rows("ROOMTR", QStringLiteral("rcode = 'R101' AND icode = 'NURS' AND rate = 250")), 1);
    EXPECT_EQ(rows("SRTWISE"), 0) << "a room keeps no room-type rates";

    sql(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES ('R101', 'GEN', 5)"));
    ASSERT_EQ(box(form, "CODE")->text(), u"R101");
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes);
    form->Delete->click();
    ui().verifyDone();
    EXPECT_EQ(rows("ROOMMAST"), 0);
    EXPECT_EQ(rows("SERVICE", QStringLiteral("code = 'R101'")), 0);
    EXPECT_EQ(rows("ROOMTR"), 0);
    EXPECT_EQ(rows("SRTWISE"), 1) << "a room's delete leaves rates alone";
}

} // namespace
} // namespace vitalora::test
