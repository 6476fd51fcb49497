// The administration windows: Run Command (refused to a user; a manager's query fills the grid and
// another statement runs as typed; every statement on record), Other Hospital Data (one row in one
// transaction, the password masked, stored sealed, never shown back and kept when left blank, over-long values
// refused), and the settings import (a settings table exported and imported back is identical,
// "]]>" and a line break included; a broken file or a refused row changes nothing).

#include "core/refusing_trigger.h"
#include "support/fixture.h"
#include "support/money_writes_support.h"

#include "admin/admin_tools.h"
#include "admin/admin_tools_forms.h"
#include "admin/date_delete_form.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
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
        app().currentRole = QStringLiteral("MANAGER");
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
    app().currentRole = QStringLiteral("USER");
    ui().expectMessage(QStringLiteral("Only an administrator can run commands"));
    forms().open(QStringLiteral("runcmd"), {}, false);
    EXPECT_EQ(errorNumberOf([] { runAdminStatement(QStringLiteral("delete from DMAST")); }), err::InvalidProcedureCall);

    app().currentRole = QStringLiteral("MANAGER");
    run(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('RAD', 'Radiology', 'Y'), ('LAB', 'Lab', 'Y')"));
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
