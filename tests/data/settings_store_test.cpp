// The settings store on the test's engine: seeding from catalogues, the cache, writing values
// back, the settings grid, and the values read from settings.

#include "support/child_process.h"
#include "core/money_acts.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"
#include "ui/form_runner.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace vitalora::test {
namespace {

// Checks the settings table SYSTUN and the cache held over it: seeding, loading, single writes,
// the editing grid and values derived from settings. Rows go in directly through addRow and come
// back through row(), while getTuning without a connection and app().tuningCache show the cache,
// so the two can be compared. A row added directly reaches the cache only at the next
// loadTuningCache. Expected messages and form scripts are queued before the call that triggers
// them.
class SettingsStoreTest : public DbTest {
protected:
    // Leaves type, pos and remarks out, and row() then gives them as empty text. A null QVariant
    // stores NULL.
    void addRow(const QString& code, const QVariant& value, const QString& descr = QStringLiteral("d"))
    {
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code, descr, value) VALUES (?, ?, ?)"),
                                 {code, descr, value}));
    }

    // The stored row of a code: code, descr, value, type, pos, remarks; empty when there is none.
    QStringList row(const QString& code)
    {
        // The code is matched whatever its case, but the text returned keeps the stored spelling:
        // row("sytop") gives "SYTOP" first.
        const Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select code, descr, value, type, pos, remarks from systun where code = ?"), {code}));
        // An empty list has no elements, so a test that indexes the result, as in row(code)[2],
        // relies on the row being there.
        if (rs.eof())
            return {};
        QStringList out;
        for (int i = 0; i < 6; ++i)
            out.append(nullToText(rs.value(i)));
        return out;
    }

    int rowCount() { return static_cast<int>(countRows(QStringLiteral("*"), QStringLiteral("SYSTUN"))); }

    // Makes the database refuse any SYSTUN row whose value is "refused", as a failing write.
    void refuseValueRefused()
    {
        Connection& c = dbConnection();
        if (testingOnPostgres()) {
            // IS DISTINCT FROM is true for NULL as well, so rows without a value still pass.
            // Adding the constraint also checks existing rows, so none may hold 'refused' yet.
            c.executeUtility(QStringLiteral(
                "ALTER TABLE systun ADD CONSTRAINT refuse_value CHECK (value IS DISTINCT FROM 'refused')"));
            return;
        }
        // A trigger here covers one event, so there are two, refuse_INSERT and refuse_UPDATE.
        // Being TEMP, they act only on changes made through this connection and go when it closes.
        // ABORT undoes the failing statement alone.
        for (const char* event : {"INSERT", "UPDATE"})
            c.executeUtility(QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON main.systun "
                                            "WHEN new.value = 'refused' BEGIN SELECT RAISE(ABORT, 'value refused'); END")
                                 .arg(QString::fromLatin1(event)));
    }
};

TEST_F(SettingsStoreTest, SeedingInsertsOnlyMissingCodesByTheCatalogueFieldRule)
{
    // Stored in capitals while the catalogue writes sytop: the match must ignore case, or the
    // value 9 would be joined by a second row with 0.
    addRow(QStringLiteral("SYTOP"), QStringLiteral("9"));   // a value a user chose
    const QStringList catalogue{
        QStringLiteral("sytop` Top margin`0`N`5"),
        QStringLiteral("synolpp` No of lines in Page` 72`N`7"),
        QStringLiteral("sycurrcomm`Comma Style in Lakhs`Y`10"),        // four fields: no type letter
        QStringLiteral("sydefftrep`Default Font for Report`Arial`C`9`shown"),
        QStringLiteral("sybakdir`BAckup Directory` `C`20"),
        QStringLiteral("  SYNOLPP `again, in capitals`1`N`1"),          // present by then: skipped
    };
    seedSettings(catalogue);

    // The row already there plus four new ones; the sytop line and the second SYNOLPP line add
    // nothing.
    EXPECT_EQ(rowCount(), 5);
    EXPECT_EQ(row(QStringLiteral("sytop")), (QStringList{"SYTOP", "d", "9", "", "", ""}));
    EXPECT_EQ(row(QStringLiteral("synolpp")), (QStringList{"synolpp", " No of lines in Page", " 72", "N", "7", "7"}));
    // With only four fields, the last one, 10, serves as both position and remarks, and its first
    // character, 1, lands in the type. With five, as for synolpp, the fifth fills position and
    // remarks.
    EXPECT_EQ(row(QStringLiteral("sycurrcomm")), (QStringList{"sycurrcomm", "Comma Style in Lakhs", "Y", "1", "10", "10"}));
    EXPECT_EQ(row(QStringLiteral("sydefftrep")), (QStringList{"sydefftrep", "Default Font for Report", "Arial", "C", "9", "shown"}));
    EXPECT_EQ(row(QStringLiteral("sybakdir"))[2], QStringLiteral(" "));

    // getTuning without a connection reads the cache, so it is filled first. The stored " 72"
    // keeps its leading blank and still converts to 72.
    loadTuningCache();
    EXPECT_EQ(toNumber(getTuning(QStringLiteral("SYNOLPP"))), 72.0);

    // A second start changes nothing.
    executeQuery(SqlFragment(QStringLiteral("update systun set value = 'N' where code = ?"), {QStringLiteral("sycurrcomm")}));
    seedSettings(catalogue);
    EXPECT_EQ(rowCount(), 5);
    EXPECT_EQ(row(QStringLiteral("sycurrcomm"))[2], QStringLiteral("N"));
}

TEST_F(SettingsStoreTest, AnOverLongCodeIsShownAndStoredCutToTheColumn)
{
    // Both codes have 13 characters and share the first 12, so each brings its own message and
    // both are cut to "syfourteench".
    ui().expectMessage(QStringLiteral("Length for Code in systun [syfourteenchr] is greater than its length [12]"))
        .expectMessage(QStringLiteral("Length for Code in systun [syfourteenchX] is greater than its length [12]"));
    seedSettings(QStringList{QStringLiteral("syfourteenchr`long`v`C`1"), QStringLiteral("syfourteenchX`cut alike`w`C`1")},
                 &dbConnection());
    // The second code would be stored as the first one: that row is kept as it is.
    EXPECT_EQ(row(QStringLiteral("syfourteench")), (QStringList{"syfourteench", "long", "v", "C", "1", "1"}));
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(SettingsStoreTest, AFailingInsertStopsTheSeedingThereWithOneMessage)
{
    refuseValueRefused();
    ui().expectMessage(QStringLiteral("Error in Setting tunning variables syb`second`refused`C`2\n\r"));
    // The failure is reported by the message and not thrown. The row sya written before it stays,
    // so the catalogue is not seeded as one all-or-nothing step, and syc is never inserted.
    EXPECT_NO_THROW(seedSettings(QStringList{QStringLiteral("sya`first`1`C`1"), QStringLiteral("syb`second`refused`C`2"),
                                             QStringLiteral("syc`third`3`C`3")}));
    EXPECT_FALSE(row(QStringLiteral("sya")).isEmpty());
    EXPECT_TRUE(row(QStringLiteral("syb")).isEmpty());
    EXPECT_TRUE(row(QStringLiteral("syc")).isEmpty());
}

VITALORA_CHILD(seedCodeAndHold)
{
    openParentTestDatabase();
    // Keeps the inserted row uncommitted until the commit below, so the parent meets it while it
    // is still pending.
    Transaction t;
    dbConnection().execute(SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code, descr) VALUES (?, 'other workstation')"),
                                       {args.value(0)}));
    // The file is created only after the insert has run; created earlier, it could let the parent
    // seed first and there would be no collision.
    QFile signal(args.value(1));
    signal.open(QIODevice::WriteOnly);
    signal.close();
    QThread::msleep(800);   // the other workstation tries the same code meanwhile
    t.commit();
    return 0;
}

TEST_F(SettingsStoreTest, ACodeSeededMeanwhileByAnotherWorkstationIsTakenAsPresent)
{
    const QString signal = home() + QStringLiteral("/inserted");
    Child other(QStringLiteral("seedCodeAndHold"), {QStringLiteral("syRace"), signal});
    QElapsedTimer waited;
    waited.start();
    // Waits at most 30 seconds, so a child that fails before its insert ends in a failed assertion
    // and not in a hang.
    while (!QFile::exists(signal) && waited.elapsed() < 30000)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(signal));

    // The row pending in the child is met only when this insert collides with it. Unlike a refused
    // value, that does not stop the seeding: syAfter must still be stored, and the description
    // shows the child's row was kept.
    seedSettings(QStringList{QStringLiteral("syRace`this workstation`1`C`1"), QStringLiteral("syAfter`next`2`C`2")});
    const ChildResult result = other.wait();
    EXPECT_EQ(result.exitCode, 0) << result.output.constData();
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("ZEV_ERROR_REPORT")), 1.0);   // the insert did meet it
    EXPECT_EQ(row(QStringLiteral("syRace"))[1], QStringLiteral("other workstation"));
    EXPECT_FALSE(row(QStringLiteral("syAfter")).isEmpty());
}

TEST_F(SettingsStoreTest, LoadingRefillsTheSameCacheAndThePageValues)
{
    addRow(QStringLiteral("sytop"), QStringLiteral("3"));
    addRow(QStringLiteral("syleft"), QStringLiteral(" 7"));
    addRow(QStringLiteral("syhead1"), QStringLiteral("  City Hospital "));
    addRow(QStringLiteral("syNull"), QVariant(QMetaType::fromType<QString>()), QStringLiteral("no value"));
    // Taken before the first load, to show below that a reload refills the same collection and
    // does not replace it, so a pointer to it stays valid.
    const Collection<syprop>* cache = &app().tuningCache;
    loadTuningCache();

    EXPECT_EQ(app().tuningCache.count(), 4);
    EXPECT_TRUE(hasTuningCode(QStringLiteral("SYNULL")));
    EXPECT_FALSE(hasTuningCode(QStringLiteral("syNone")));
    // Found by a lower-case key, while varname keeps the spelling of the table. The NULL value is
    // cached as empty text and its code still counts as present.
    const syprop& none = app().tuningCache.item(QStringLiteral("synull"));
    EXPECT_EQ(none.varname, QStringLiteral("syNull"));
    EXPECT_EQ(none.varcap, QStringLiteral("no value"));
    EXPECT_TRUE(none.varval.isEmpty());
    EXPECT_EQ(app().pageTop, 3);
    EXPECT_EQ(app().pageLeft, 7);
    // There are four heading lines whatever is stored; syhead1 is trimmed and the three without a
    // setting are empty.
    EXPECT_EQ(app().headLines, (QStringList{"City Hospital", "", "", ""}));

    executeQuery(SqlFragment(QStringLiteral("delete from systun where code = ?"), {QStringLiteral("sytop")}));
    loadTuningCache();
    EXPECT_EQ(&app().tuningCache, cache);
    EXPECT_EQ(app().tuningCache.count(), 3);
    EXPECT_EQ(app().pageTop, 0);   // a missing setting reads as 0

    // A margin no page can have reads as a missing one.
    executeQuery(SqlFragment(QStringLiteral("update systun set value = ? where code = ?"),
                             {QStringLiteral("1e308"), QStringLiteral("syleft")}));
    // 1e308 is a valid double but far beyond an int, where a plain cast would be undefined.
    loadTuningCache();
    EXPECT_EQ(app().pageLeft, 0);
}

TEST_F(SettingsStoreTest, SetTuningWritesTheRowAndTheCacheOrNothing)
{
    addRow(QStringLiteral("syFlag"), QStringLiteral("N"));
    addRow(QStringLiteral("syOther"), QStringLiteral("N"));
    loadTuningCache();

    // The code is given in another case than stored, and syOther is checked to show that only the
    // matching row changes.
    setTuning(QStringLiteral("SYFLAG"), QStringLiteral("Y"));
    EXPECT_EQ(getTuning(QStringLiteral("syflag")), QStringLiteral("Y"));
    EXPECT_EQ(row(QStringLiteral("syFlag"))[2], QStringLiteral("Y"));
    EXPECT_EQ(row(QStringLiteral("syOther"))[2], QStringLiteral("N"));

    setTuning(QStringLiteral("syFlag"), QString(120, u'x'));   // cut to the column, in the cache too
    EXPECT_EQ(getTuning(QStringLiteral("syFlag")), QString(100, u'x'));

    // A code absent from the cache raises an error and adds no row, hence the count of 2 below.
    try {
        setTuning(QStringLiteral("syNeverLoaded"), QStringLiteral("Y"));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::InvalidProcedureCall);
    }
    EXPECT_EQ(rowCount(), 2);

    refuseValueRefused();
    // A permitted write first shows that the refusal hits only 'refused' and leaves Y as the known
    // value. After the failed write the cache must still say Y, so it may not run ahead of the
    // table.
    setTuning(QStringLiteral("syOther"), QStringLiteral("Y"));
    EXPECT_THROW(setTuning(QStringLiteral("syOther"), QStringLiteral("refused")), Error);
    EXPECT_EQ(getTuning(QStringLiteral("syOther")), QStringLiteral("Y"));   // the cache keeps what is stored
}

TEST_F(SettingsStoreTest, GetTuningWithAConnectionReadsTheTable)
{
    addRow(QStringLiteral("syNull"), QVariant(QMetaType::fromType<QString>()));
    addRow(QStringLiteral("syVal"), QStringLiteral(" 5 "));
    // The cache is never loaded in this test, so " 5 " can only come from the table. The default
    // stands in for a missing row, not for a NULL value, which reads as empty text.
    const auto second = openSecondConnection();
    EXPECT_EQ(getTuning(QStringLiteral("SYVAL"), QStringLiteral("d"), second.get()), QStringLiteral(" 5 "));
    EXPECT_EQ(getTuning(QStringLiteral("syNull"), QStringLiteral("d"), &dbConnection()), QString());
    EXPECT_EQ(getTuning(QStringLiteral("syMissing"), QStringLiteral("d"), &dbConnection()), QStringLiteral("d"));
    EXPECT_EQ(getTuning(QStringLiteral("syVal"), QStringLiteral("d"), nullptr), QStringLiteral("d"));   // not loaded
}

// Stands in for the settings grid form: lists what it was given and lets a script edit it.
class SettingsGridStub {
public:
    SettingsGridStub()
    {
        // The registered function holds this stub's address, so the stub must outlive every
        // opening of the form.
        registerForm(QStringLiteral("systune"), {[this](const QVariantMap& members) {
                                                     shown = members.value(QStringLiteral("rsx")).value<Recordset>();
                                                     // Cleared at each opening, so a second listTunings
                                                     // call shows only its own rows.
                                                     listed.clear();
                                                     for (shown.moveFirst(); !shown.eof(); shown.moveNext())
                                                         listed.append(shown.value(QStringLiteral("descr")).toString());
                                                     auto* form = new QDialog;
                                                     form->setObjectName(QStringLiteral("systune"));
                                                     return form;
                                                 },
                                                 {}});
    }
    QStringList listed;
    Recordset shown;
};

void closeGrid(QWidget* form)
{
    // The cast holds because the stub builds a QDialog. Accepting it closes the form, after which
    // listTunings can reload.
    static_cast<QDialog*>(form)->accept();
}

TEST_F(SettingsStoreTest, ListTuningsShowsTheSettingsForEditingThenReloads)
{
    addRow(QStringLiteral("syB"), QStringLiteral("1"), QStringLiteral("Bravo"));
    addRow(QStringLiteral("syA"), QStringLiteral("2"), QStringLiteral("alpha"));
    addRow(QStringLiteral("syC"), QStringLiteral("3"), QStringLiteral("Charlie"));
    loadTuningCache();

    SettingsGridStub grid;
    // Runs while the grid is open. update() has to write the edit to the table before the form
    // closes, since the reload reads it from there.
    modal().expectForm(QStringLiteral("systune"), [&](QWidget* form) {
        ASSERT_TRUE(grid.shown.find(QStringLiteral("descr"), QStringLiteral("charlie")));
        grid.shown.setValue(QStringLiteral("value"), QStringLiteral("edited"));
        grid.shown.update();
        closeGrid(form);
    });
    // A filter of blanks alone selects every setting. The rows come sorted by description without
    // regard to case; a plain character order would put alpha last.
    listTunings(SqlFragment(QStringLiteral("  ")), false);
    EXPECT_EQ(grid.listed, (QStringList{"alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(grid.shown.fieldCount(), 2);
    EXPECT_EQ(getTuning(QStringLiteral("syC")), QStringLiteral("edited"));   // the cache was reloaded
}

TEST_F(SettingsStoreTest, ListTuningsFiltersByACodeListOrAPattern)
{
    addRow(QStringLiteral("syB"), QStringLiteral("1"), QStringLiteral("Bravo"));
    addRow(QStringLiteral("syA"), QStringLiteral("2"), QStringLiteral("alpha"));
    addRow(QStringLiteral("syC"), QStringLiteral("3"), QStringLiteral("Charlie"));

    SettingsGridStub grid;
    // One script for each of the two listTunings calls below.
    modal().expectForm(QStringLiteral("systune"), closeGrid).expectForm(QStringLiteral("systune"), closeGrid);
    // The second argument tells how the filter is read: false for a list of codes, true for a
    // pattern such as syb%. Both ignore case, so SYA finds syA.
    listTunings(sqlInList(QStringList{"SYA", "syC"}, true, false, QString(), true), false);
    EXPECT_EQ(grid.listed, (QStringList{"alpha", "Charlie"}));
    listTunings(SqlFragment::value(QStringLiteral("syb%")), true);
    EXPECT_EQ(grid.listed, (QStringList{"Bravo"}));
}

TEST_F(SettingsStoreTest, CurrencyTextsAndTheManagerTest)
{
    // Put straight into the cache, with no row in the table, as the currency texts are read from
    // there.
    app().tuningCache.add(syprop{QStringLiteral("sycurrsname"), QString(), QStringLiteral("Rupees")},
                          QStringLiteral("sycurrsname"));
    app().tuningCache.add(syprop{QStringLiteral("sycurrsymb"), QString(), QStringLiteral("  Rs. ")},
                          QStringLiteral("sycurrsymb"));
    EXPECT_EQ(currencyName(), QStringLiteral("Rupees "));
    EXPECT_EQ(currencySymbol(), QStringLiteral("Rs."));
    // item() gives access to the cached entry itself, so the change is seen at once. The name is
    // not trimmed: two blanks plus the one appended make three.
    app().tuningCache.item(QStringLiteral("sycurrsname")).varval = QStringLiteral("  ");
    EXPECT_EQ(currencyName(), QStringLiteral("   "));

    for (const char* role : {"MANAGER", " admin ", "Manager"}) {
        setLoggedInRole(QString::fromLatin1(role));
        EXPECT_TRUE(isManager(true)) << role;
    }
    setLoggedInRole(QStringLiteral("USER"));
    // With false the refusal is silent; only the call with true below brings the message.
    EXPECT_FALSE(isManager(false));
    ui().expectMessage(QStringLiteral("You need Manager password to access this option"));
    EXPECT_FALSE(isManager(true));
}

}  // namespace
}  // namespace vitalora::test
