// The administration windows: Run Command (refused to a user; a manager's query fills the grid and
// another statement runs as typed; every statement on record), Other Hospital Data (one row in one
// transaction, the password masked, stored sealed, never shown back and kept when left blank, over-long values
// refused), and the settings import (a settings table exported and imported back is identical,
// "]]>" and a line break included; a broken file or a refused row changes nothing).

#include "core/refusing_trigger.h"
#include "core/money_acts.h"
#include "support/fixture.h"
#include "support/hospital_rows.h"
#include "support/money_writes_support.h"

#include "admin/admin_tools.h"
#include "admin/admin_tools_forms.h"
#include "admin/date_delete_form.h"
#include "core/connection_file.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/money_writes.h"
#include "data/queries.h"
#include "data/secret_store.h"
#include "data/settings_store.h"
#include "data/xml_export.h"
#include "ui/form_runner.h"
#include "ui/recordset_model.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

class AdminToolsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerAdminForms();
        setLoggedInRole(QStringLiteral("MANAGER"));
        app().currentUser = QStringLiteral("ZEV");
    }
    static void run(const QString& sql, const QVariantList& values = {}) { executeQuery(SqlFragment(sql, values)); }
    static QStringList rowsOf(const QString& sql)
    {
        QStringList rows;
        for (Recordset rs = openRecordset(SqlFragment(sql)); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells.append(nullToText(rs.value(i)));
            rows.append(cells.join(u'|'));
        }
        return rows;
    }
    // PostgreSQL: the SQL window's own login, made as the README says (owns nothing, no superuser,
    // no TRIGGER right, reads every table, writes only what administrators may change by hand),
    // named in the connection file; dropped at the end.
    struct WindowLogin {
        QString name = QStringLiteral("vt_window_%1").arg(QCoreApplication::applicationPid());
        WindowLogin()
        {
            Connection& c = dbConnection();
            // One left by a test that died is dropped first.
            c.executeUtility(QStringLiteral("DO $$ BEGIN IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
                                            "EXECUTE 'DROP OWNED BY %1'; EXECUTE 'DROP ROLE %1'; END IF; END $$")
                                 .arg(name));
            c.executeUtility(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'window-pass' NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT").arg(name));
            c.executeUtility(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(name));
            c.executeUtility(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(name));
            c.executeUtility(QStringLiteral("GRANT INSERT, UPDATE, DELETE ON DMAST TO %1").arg(name));
            ConnectionFile file;
            file.connectionString = app().connectString;
            file.databaseType = app().databaseType;
            file.sqlWindowUser = name;
            file.sqlWindowPassword = QStringLiteral("window-pass");
            writeConnectionFile(connectionFileLine(file));
        }
        ~WindowLogin()
        {
            QFile::remove(connectionFilePath());
            Connection& c = dbConnection();
            try {
                c.executeUtility(QStringLiteral("DROP OWNED BY %1").arg(name));
                c.executeUtility(QStringLiteral("DROP ROLE %1").arg(name));
            } catch (const Error&) {
            }
        }
    };
    // The one link row's password, opened; it must be stored sealed.
    static QString link()
    {
        const QStringList rows = rowsOf(QStringLiteral("select kespwd from keslink"));
        EXPECT_EQ(rows.size(), 1);
        EXPECT_TRUE(isSealedSecret(rows.value(0))) << rows.value(0).toStdString();
        return openSecret(rows.value(0), dbConnection());
    }
    static QStringList settings() { return rowsOf(QStringLiteral("select code, descr, value, type, pos, remarks from SYSTUN order by code")); }
    QString errorLog() const
    {
        QFile f(QDir(home()).filePath(app().errorLogFile));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(AdminToolsTest, RunCommandIsForAdministratorsAndRunsAManagersStatementAsTyped)
{
    setLoggedInRole(QStringLiteral("USER"));
    ui().expectMessage(QStringLiteral("Only an administrator can run commands"));
    forms().open(QStringLiteral("runcmd"), {}, false);
    EXPECT_EQ(errorNumberOf([] { runAdminStatement(QStringLiteral("delete from DMAST")); }), err::InvalidProcedureCall);

    setLoggedInRole(QStringLiteral("MANAGER"));
    run(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('RAD', 'Radiology', 'Y'), ('LAB', 'Lab', 'Y')"));
    // On PostgreSQL the window writes under a login of its own only.
    std::optional<WindowLogin> login;
    if (testingOnPostgres())
        login.emplace();
    runcmd form;
    QTest::keyClicks(form.Text1, QStringLiteral("select code, name from DMAST order by code"));
    form.Command1->setFocus();
    QTest::keyClick(form.Command1, Qt::Key_Return);
    ASSERT_EQ(form.grdResult->model()->rowCount(), 2);
    EXPECT_EQ(form.grdResult->model()->index(0, 0).data().toString(), u"LAB");

    form.Text1->clear();
    QTest::keyClicks(form.Text1, QStringLiteral("update DMAST set name = 'Imaging' where code = 'RAD'"));
    ui().expectMessage(QStringLiteral("Command executed"));
    form.Command1->click();
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("RAD"), QStringLiteral("DMAST"), QStringLiteral("name")),
              u"Imaging");
    EXPECT_EQ(form.grdResult->model()->rowCount(), 0);

    form.Text1->setPlainText(QStringLiteral("select * from no_such_table"));
    ui().expectMessage(QString());   // the database's refusal, and the window goes on
    form.Command1->click();

    const QString log = errorLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Run Command: select code, name from DMAST order by code")));
    EXPECT_TRUE(log.contains(QStringLiteral("Run Command: update DMAST set name = 'Imaging' where code = 'RAD'")));
}

TEST_F(AdminToolsTest, RunCommandWritesNoMoneyTableHoweverTheStatementTriesIt)
{
    registrationRow(QStringLiteral("O1"), QStringLiteral("G"), stamp(2026, 3, 1)).set("amt", 640).write();
    paymentRow(QStringLiteral("R1"), QStringLiteral("O1"), QStringLiteral("PA"), 640, stamp(2026, 3, 1)).write();
    const SupportMoneyWrites::Suspended programOnly;
    const auto amount = [] { return sumField(QStringLiteral("amt"), QStringLiteral("PAYMENT")); };
    const auto outcome = [](const char* sql) {
        try {
            runAdminStatement(QString::fromLatin1(sql));
            return QStringLiteral("taken");
        } catch (const Error& e) {
            return QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
        }
    };
    // Written the usual way and past a text matcher.
    const char* const both[] = {"update PAYMENT set amt = 1 where rectno = 'R1'",
                                "update/**/PAYMENT set amt = 1 where rectno = 'R1'",
                                "update BILLS set (amt, paid) = (1, 1)"};
    if (!testingOnPostgres()) {
        for (const char* sql : both) {
            const QString result = outcome(sql);
            EXPECT_TRUE(result.startsWith(QStringLiteral("%1 ").arg(kMoneyWriteRefused)) && result.contains(u"holds money"))
                << sql << " -> " << result.toStdString();
        }
        EXPECT_EQ(outcome("update DMAST set name = 'X'"), u"taken");
        EXPECT_EQ(amount(), 640);
        return;
    }
    // No login of its own: one statement, read-only, rolled back; each run on a session of its own.
    const char* const tries[] = {
        "update/**/payment set amt = 1 where rectno = 'R1'",
        "do $$ begin execute 'alter table payment disable trigger all'; update payment set amt = 1; end $$",
        "set session_replication_role = replica",
        "update/**/payment set amt = 2",
        "with s as (select set_config('vitalora.money_permit', 'on', true) as p) update/**/payment set amt = 3 from s "
        "where s.p = 'on'",
        "select 1; commit; alter table payment disable trigger all; update payment set amt = 1",
        "commit",
        "set transaction read write",
        "update/**/payment set amt = 4",
        "update DMAST set name = 'X'",
    };
    for (const char* sql : tries) {
        outcome(sql);
        EXPECT_EQ(amount(), 640) << sql;
    }
    for (const char* sql : both)
        EXPECT_NE(outcome(sql), u"taken") << sql;
    // Reads give their rows.
    const AdminStatementResult read = runAdminStatement(QStringLiteral("select rectno, amt from payment"));
    ASSERT_TRUE(read.rows.has_value());
    EXPECT_EQ(read.rows->recordCount(), 1);
    // A login of its own: its writes are taken, of what it is granted only.
    const WindowLogin login;
    EXPECT_EQ(outcome("update DMAST set name = 'X'"), u"taken");
    EXPECT_NE(outcome("update/**/payment set amt = 5"), u"taken");
    EXPECT_NE(outcome("alter table payment disable trigger all"), u"taken");
    EXPECT_EQ(amount(), 640);
}

TEST_F(AdminToolsTest, OtherHospitalDataKeepsOneRowAndNeverShowsItsPassword)
{
    run(QStringLiteral("INSERT INTO keslink (kesdsn, kesusr, kespwd) VALUES ('OLD', 'old', 'oldpw'), ('OLD2', 'x', 'y')"));
    {
        KestromData form;
        EXPECT_EQ(form.Text1->text(), u"OLD");
        EXPECT_TRUE(form.Text3->text().isEmpty()) << "the password is never read back into the window";
        EXPECT_EQ(form.Text3->echoMode(), QLineEdit::Password);
        form.Text1->clear();
        QTest::keyClicks(form.Text1, QStringLiteral("CITYHOSP"));
        form.Text2->clear();
        QTest::keyClicks(form.Text2, QStringLiteral("reader"));
        form.Command1->click();   // the password left blank: kept
    }
    // The password an earlier program stored in the clear is kept, sealed now.
    EXPECT_EQ(rowsOf(QStringLiteral("select kesdsn, kesusr from keslink")), QStringList{"CITYHOSP|reader"});
    EXPECT_EQ(link(), u"oldpw");

    saveOtherHospitalSettings(QStringLiteral("CITYHOSP"), QStringLiteral("reader"), QStringLiteral("s3cret"));
    EXPECT_EQ(link(), u"s3cret");
    const QStringList sealed = rowsOf(QStringLiteral("select kespwd from keslink"));
    EXPECT_EQ(otherHospitalLinkRefusal(QStringLiteral("A23456789012"), {}, {}),
              u"Data source can hold at most 10 characters.");

    // A save the database refuses leaves the row there was.
    refuseRowsWhere(QStringLiteral("keslink"), QStringLiteral("kesusr"), QStringLiteral("BAD"));
    EXPECT_NE(errorNumberOf([] { saveOtherHospitalSettings(QStringLiteral("X"), QStringLiteral("bad"), {}); }), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("select kespwd from keslink")), sealed);
}

TEST_F(AdminToolsTest, ASettingsTableExportedAndImportedBackIsIdentical)
{
    run(QStringLiteral("DELETE FROM SYSTUN"));
    run(QStringLiteral("INSERT INTO SYSTUN (code, descr, value, type, pos, remarks) VALUES "
                       "('syhead1', 'Heading', 'City <Hospital> ]]> & Co', 'T', 1, NULL), "
                       "('syflag', 'A flag', 'Y', 'C', 2, 'two' || char(10) || 'lines'), "
                       "('sysmtppwd', 'Mail password', 'secret', 'T', 3, NULL)")
            .replace(QStringLiteral("char(10)"), testingOnPostgres() ? QStringLiteral("chr(10)") : QStringLiteral("char(10)")));
    const QStringList before = settings();
    const QString path = home() + QStringLiteral("/ExpSetting.xml");
    writeTablesXml(path, {QStringLiteral("SYSTUN")});

    run(QStringLiteral("UPDATE SYSTUN SET value = 'changed', pos = 9"));
    run(QStringLiteral("INSERT INTO SYSTUN (code, value) VALUES ('syextra', 'extra')"));
    frmImportSettings form;
    ui().expectOpenFile(path);
    form.cmdBrowse->click();
    ASSERT_EQ(form.lstTables->count(), 1);
    EXPECT_EQ(form.lstTables->item(0)->text(), u"SYSTUN");
    ui().expectMessage(QStringLiteral("Please select atleast one table to import"));
    form.cmdImport->click();
    form.lstTables->item(0)->setCheckState(Qt::Checked);
    ui().expectMessage(QStringLiteral("Importing data will overwrite all your existing Data for the items you have selected."),
                       MsgResult::Yes)
        .expectMessage(QStringLiteral("Data imported"));
    form.cmdImport->click();
    QStringList expected = before;
    for (QString& row : expected)
        if (row.startsWith(QStringLiteral("sysmtppwd|")))
            row.replace(QStringLiteral("|secret|T|3|"), QStringLiteral("|changed|T|9|"));   // never exported, kept
    EXPECT_EQ(settings(), expected);
}

TEST_F(AdminToolsTest, ABrokenFileOrARefusedRowChangesNothing)
{
    run(QStringLiteral("DELETE FROM SYSTUN"));
    run(QStringLiteral("INSERT INTO SYSTUN (code, value) VALUES ('sya', 'one'), ('syb', 'two')"));
    run(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('RAD', 'Radiology', 'Y')"));
    const QString path = home() + QStringLiteral("/ExpSetting.xml");
    writeTablesXml(path, {QStringLiteral("SYSTUN"), QStringLiteral("DMAST")});
    const QStringList before = settings();

    // Cut off half-way: refused when read, nothing listed.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const QString broken = home() + QStringLiteral("/broken.xml");
    QFile cut(broken);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(whole.left(whole.size() / 2));
    cut.close();
    frmImportSettings form;
    form.txtFile->setText(broken);
    ui().expectMessage(QStringLiteral("is not a settings export file"));
    form.loadFile();
    EXPECT_EQ(form.lstTables->count(), 0);

    // The second table refused half-way: the first is back as it was too.
    run(QStringLiteral("UPDATE SYSTUN SET value = 'edited'"));
    const QStringList edited = settings();
    run(QStringLiteral("DELETE FROM DMAST"));
    refuseRowsWhere(QStringLiteral("DMAST"), QStringLiteral("code"), QStringLiteral("RAD"));
    EXPECT_NE(errorNumberOf([&] {
                  importTables(readTablesXml(path), {QStringLiteral("SYSTUN"), QStringLiteral("DMAST")});
              }),
              0);
    EXPECT_EQ(settings(), edited);
    EXPECT_NE(edited, before);
}

// The program's own export of bills and payments, imported back after more payments on a database
// whose exported days are closed: the unchanged rows of the closed days stand, nothing is removed
// or written again, and every bill keeps the paid amount of its live payments; the file of a
// closed day's receipt changed is refused and changes nothing.
TEST_F(AdminToolsTest, TheBillsExportImportedBackLeavesTheClosedDaysAndThePaidAmountsAsTheyAre)
{
    const QDateTime day(QDate(2026, 3, 1), QTime(10, 0));
    run(QStringLiteral("INSERT INTO BILLS (Patno, typ, bdate, admission, amt, totalamt, paid) "
                       "VALUES ('I1', 'I', ?, ?, 2000, 2000, 1000)"),
        {day, day});
    run(QStringLiteral("INSERT INTO BILLTR (Patno, sno, icode, qty, rate, amt, bdate) "
                       "VALUES ('I1', '1', 'ROOM', 1, 2000, 2000, ?)"),
        {day});
    run(QStringLiteral("INSERT INTO PAYMENT (RECTNO, Patno, sno, paymode, ptype, drcr, amt, bdate) "
                       "VALUES ('R1', 'I1', 1, 'C', 'PA', 'C', 1000, ?)"),
        {day});
    const QString path = home() + QStringLiteral("/bills.xml");
    writeTablesXml(path, {QStringLiteral("BILLS"), QStringLiteral("BILLTR"), QStringLiteral("PAYMENT")});
    run(QStringLiteral("INSERT INTO PAYMENT (RECTNO, Patno, sno, paymode, ptype, drcr, amt, bdate) "
                       "VALUES ('R2', 'I1', 2, 'C', 'PA', 'C', 410, ?)"),
        {day.addDays(20)});
    run(QStringLiteral("UPDATE BILLS SET paid = 1410"));
    run(QStringLiteral("INSERT INTO DayCloseTab (cdate) VALUES (?)"), {QDateTime(QDate(2026, 3, 10), QTime(23, 59))});
    run(QStringLiteral("INSERT INTO SYSTUN (code, value) VALUES ('sydayclose', 'Y')"));
    loadTuningCache();
    const QStringList marked{QStringLiteral("BILLS"), QStringLiteral("BILLTR"), QStringLiteral("PAYMENT")};
    const SupportMoneyWrites::Suspended programOnly;
    importTables(readTablesXml(path), marked);
    EXPECT_EQ(rowsOf(QStringLiteral("select rectno from PAYMENT order by rectno")),
              (QStringList{QStringLiteral("R1")})) << "R2 is not in the file: it goes, an open day's receipt";
    EXPECT_EQ(rowsOf(QStringLiteral("select paid from BILLS")), QStringList{QStringLiteral("1000")})
        << "BILLS.paid follows the live payments, not the file";
    EXPECT_EQ(rowsOf(QStringLiteral("select Remarks from TransferLog order by Remarks")),
              (QStringList{QStringLiteral("BILLS imported (data import): 0 rows removed, 0 written, 1 unchanged"),
                           QStringLiteral("BILLTR imported (data import): 0 rows removed, 0 written, 1 unchanged"),
                           QStringLiteral("PAYMENT imported (data import): 1 rows removed, 0 written, 1 unchanged")}));

    // The closed day's receipt changed in the file: refused, the tables as they were.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    ASSERT_TRUE(text.contains("<Fld Name='amt' Type='5'><![CDATA[1000]]>"));
    text.replace("<Fld Name='amt' Type='5'><![CDATA[1000]]>", "<Fld Name='amt' Type='5'><![CDATA[999]]>");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    const QStringList before = rowsOf(QStringLiteral("select rectno, amt from PAYMENT"));
    const QString refusal = refusalOf([&] { importTables(readTablesXml(path), marked); });
    EXPECT_TRUE(refusal.startsWith(u"Nothing has been imported: registration I1: ")) << refusal.toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("select rectno, amt from PAYMENT")), before);
}

TEST_F(AdminToolsTest, FormExportWritesTheTablesItWasGiven)
{
    run(QStringLiteral("INSERT INTO BILLS (Patno, typ) VALUES ('O1', 'O')"));
    frmexport form({QStringLiteral("bills"), QStringLiteral("billtr")});
    ASSERT_EQ(form.lstTables->count(), 2);
    EXPECT_EQ(form.lstTables->item(1)->checkState(), Qt::Checked);
    const QString path = home() + QStringLiteral("/bills.xml");
    ui().expectSaveFile(path).expectMessage(QStringLiteral("Data exported to "));
    form.cmdExport->click();
    const QList<ImportedTable> tables = readTablesXml(path);
    ASSERT_EQ(tables.size(), 1) << "an empty table writes no element";
    EXPECT_EQ(tables[0].name.toUpper(), u"BILLS");
    EXPECT_EQ(tables[0].rows.size(), 1);

    frmexport unknown({QStringLiteral("nosuch")});
    ui().expectMessage(QStringLiteral("There is no table named \"nosuch\""));
    unknown.cmdExport->click();
}

}  // namespace
}  // namespace vitalora::test
