// The build's money door check (tools/check_money_door.cmake): a write of a money table outside the
// door, or a table or view made or renamed under a money table's name, fails it, named with its
// file and line; reads, other tables, the edit marks and the door's own files pass. A list of a
// money table's column names outside the schema registry, and a BILLS label written outside the
// billing module where the check does not list it, fail it too.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace vitalora::test {
namespace {

struct DoorCheckRun {
    int exitCode = -1;
    QString output;
};

DoorCheckRun checkDoor(const QString& sourceDir, const QStringList& pending = {})
{
    QStringList args{QStringLiteral("-DSOURCE_DIR=") + sourceDir};
    if (!pending.isEmpty())
        args.append(QStringLiteral("-DPENDING=") + pending.join(u';'));
    args += {QStringLiteral("-P"), QStringLiteral(VITALORA_MONEY_DOOR_SCRIPT)};
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(VITALORA_CMAKE_COMMAND), args);
    cmake.waitForFinished(60000);
    return {cmake.exitCode(), QString::fromUtf8(cmake.readAll())};
}

void writeSource(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A form's file as the forms write theirs: reads of the money tables, writes of other tables and
// a caption that names a table.
const QByteArray kForm =
    "#include \"billing/money_door.h\"\n"
    "void save()\n"
    "{\n"
    "    // insert into PAYMENT is the door's\n"
    "    openRecordset(SqlFragment(QStringLiteral(\"select amt from PAYMENT where rectno = ?\"), {r}));\n"
    "    executeQuery(SqlFragment(QStringLiteral(\"insert into BILLSOPD (patno) values (?)\"), {p}));\n"
    "    executeQuery(SqlFragment(QStringLiteral(\"update BILLSOPD set typ = 'I' where patno = ?\"), {p}));\n"
    "    addMenu(QStringLiteral(\"Delete Bills\"));\n"
    "}\n";
// The edit marks of BILLS, labels, as the billing module writes them.
const QByteArray kEditMark =
    "void hold()\n"
    "{\n"
    "    executeQuery(SqlFragment(QStringLiteral(\"update BILLS set locked = 'Y', lockedat = ? where patno = ?\"), {t, p}));\n"
    "}\n";

TEST(MoneyDoorCheckTest, AWriteOutsideTheDoorIsNamedWithItsFileAndLine)
{
    QTemporaryDir tree;
    const QString src = tree.path();
    writeSource(src + QStringLiteral("/opd/receipt_form.cpp"), kForm);
    writeSource(src + QStringLiteral("/billing/bill_edit_mark.cpp"), kEditMark);
    writeSource(src + QStringLiteral("/billing/money_apply.cpp"),
          "void f() { executeQuery(SqlFragment(QStringLiteral(\"INSERT INTO PAYMENT (rectno) VALUES (?)\"), {r})); }\n");
    DoorCheckRun run = checkDoor(src);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();

    // A door operation writes through the apply step only.
    writeSource(src + QStringLiteral("/billing/money_door_payments.cpp"),
          "void f() { executeQuery(SqlFragment(QStringLiteral(\"INSERT INTO PAYMENT (rectno) VALUES (?)\"), {r})); }\n");
    run = checkDoor(src);
    EXPECT_TRUE(run.output.contains(QStringLiteral("src/billing/money_door_payments.cpp:1: insert into payment")))
        << run.output.toStdString();
    QFile::remove(src + QStringLiteral("/billing/money_door_payments.cpp"));

    writeSource(src + QStringLiteral("/opd/receipt_form.cpp"),
          kForm + "void sneak()\n{\n    executeQuery(SqlFragment(QStringLiteral(\"Insert Into \"\n"
                  "                                            \"Payment (rectno, amt) values (?, ?)\"), {r, a}));\n"
                  "    updatedatatable(QStringLiteral(\"BILLS\"), QStringLiteral(\"U\"), buffer, condition);\n"
                  "    executeQuery(SqlFragment(QStringLiteral(\"update BILLS set locked = 'N', Paid = 0 where patno = ?\"), {p}));\n"
                  "}\n");
    run = checkDoor(src);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(QStringLiteral("src/opd/receipt_form.cpp:12: insert into payment")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("src/opd/receipt_form.cpp:14: updatedatatable")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("src/opd/receipt_form.cpp:15: update bills set locked = 'n', paid")))
        << run.output.toStdString();
    EXPECT_EQ(run.output.count(QStringLiteral("receipt_form.cpp:")), 3) << run.output.toStdString();

    // A file still being moved is passed over.
    run = checkDoor(src, {QStringLiteral("opd/receipt_form.cpp")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

TEST(MoneyDoorCheckTest, ForgedSpellingsAndTheNamedPermitAreCaught)
{
    // Each statement as a form's source would hold it, and what the check names.
    const struct {
        const char* source;
        const char* named;
    } cases[] = {
        {"QStringLiteral(\"update/**/PAYMENT set amt = ?\")", "update payment set"},
        {"QStringLiteral(\"update PAYMENT/**/set amt = ?\")", "update payment set"},
        {"QStringLiteral(\"update PAYMENT -- a note\\n set amt = ?\")", "update payment set"},
        {"QStringLiteral(\"update \\\"PAYMENT\\\" set amt = ?\")", "update payment set"},
        {"QStringLiteral(\"update \\\"main\\\".\\\"PAYMENT\\\" set amt = ?\")", "update payment set"},
        {"QStringLiteral(\"update \\\"public\\\".\\\"payment\\\" set amt = ?\")", "update payment set"},
        {"QStringLiteral(\"insert into main.PAYMENT (rectno) values (?)\")", "insert into payment"},
        {"QStringLiteral(\"update or replace PAYMENT set amt = ?\")", "update or replace payment set"},
        {"QStringLiteral(\"update only BILLTR set amt = ?\")", "update only billtr set"},
        {"QStringLiteral(\"merge into payment p using x on true when matched then delete\")", "merge into payment"},
        {"QStringLiteral(\"truncate table CONSDETL\")", "truncate table consdetl"},
        {"QStringLiteral(\"alter table PAYADJUST rename to x\")", "alter table payadjust"},
        {"QStringLiteral(\"create temp table PAYMENT (rectno text)\")", "create temp table payment"},
        {"QStringLiteral(\"create table temp.Payment (rectno text)\")", "create table payment"},
        {"QStringLiteral(\"create temporary view temp.BILLTR as select 1\")", "create temporary view billtr"},
        {"QStringLiteral(\"create virtual table temp.PAYMENT using fts5(rectno)\")", "create virtual table payment"},
        {"QStringLiteral(\"alter table temp.spare rename to PAYMENT\")", "rename to payment"},
        {"QStringLiteral(\"update BILLS set (amt, paid) = (?, ?)\")", "update bills set (amt, paid)"},
        {"QStringLiteral(\"update BILLS set Panel = ? where patno = ?\")", "update bills set panel"},
        {"QStringLiteral(\"select set_config('vitalora.money_permit', 'on', true)\")", "names the money permit's setting"},
    };
    for (const auto& c : cases) {
        QTemporaryDir tree;
        writeSource(tree.path() + QStringLiteral("/billing/receipts.cpp"),
                    QByteArray("void f()\n{\n    executeQuery(SqlFragment(") + c.source + "));\n}\n");
        const DoorCheckRun run = checkDoor(tree.path());
        EXPECT_NE(run.exitCode, 0) << c.source;
        EXPECT_TRUE(run.output.contains(QStringLiteral("src/billing/receipts.cpp:3: ") + QString::fromLatin1(c.named)))
            << c.source << "\n" << run.output.toStdString();
    }
}

// A list of two or more of a money table's column names decides a rule wherever it stands in the
// billing module or the data layer: only the schema registry's declaration keeps one. SQL text, one
// name, a key given as pairs and lists of other names pass.
TEST(MoneyDoorCheckTest, AListOfAMoneyTablesColumnsOutsideTheRegistryIsNamed)
{
    const struct {
        const char* path;
        const char* source;
        const char* named;   // empty: the check passes
    } cases[] = {
        {"billing/bill_rules.cpp", "const QStringList kAmounts{QStringLiteral(\"AMT\"), QStringLiteral(\"PAID\")};",
         "a list of BILLS columns (amt, paid)"},
        {"data/dates.cpp", "const char* const kDates[] = {\"bdate\", \"disdate\", \"admission\"};",
         "a list of BILLS columns (bdate, disdate, admission)"},
        {"billing/receipts.cpp", "for (const char* c : {\"paymode\", \"chqno\"}) f(c);",
         "a list of PAYMENT columns (paymode, chqno)"},
        {"billing/receipts.cpp", "QStringList l = QStringList() << \"agnstrect\" << \"ptype\";",
         "a list of PAYMENT columns (agnstrect, ptype)"},
        {"billing/receipts.cpp", "key(QStringList{QStringLiteral(\"PATNO\")});", ""},
        {"billing/receipts.cpp", "remove(QStringLiteral(\"BILLTR\"), {{\"PATNO\", p}, {\"LABNO\", l}});", ""},
        {"billing/receipts.cpp", "read(QStringLiteral(\"select amt, paid, bdate from BILLS\"));", ""},
        {"billing/receipts.cpp", "const QStringList kNames{QStringLiteral(\"code\"), QStringLiteral(\"grp\")};", ""},
        {"opd/receipt_form.cpp", "const QStringList kShown{QStringLiteral(\"amt\"), QStringLiteral(\"paid\")};", ""},
        {"data/schema/tables_more.cpp", "const QStringList kRoles{QStringLiteral(\"amt\"), QStringLiteral(\"paid\")};",
         ""},
    };
    for (const auto& c : cases) {
        QTemporaryDir tree;
        writeSource(tree.path() + QLatin1Char('/') + QString::fromLatin1(c.path),
                    QByteArray("void f()\n{\n    ") + c.source + "\n}\n");
        const DoorCheckRun run = checkDoor(tree.path());
        if (*c.named)
            EXPECT_TRUE(run.exitCode != 0 &&
                        run.output.contains(QStringLiteral("src/%1:3: %2").arg(QString::fromLatin1(c.path),
                                                                               QString::fromLatin1(c.named))))
                << c.source << "\n" << run.output.toStdString();
        else
            EXPECT_EQ(run.exitCode, 0) << c.source << "\n" << run.output.toStdString();
    }
}

// Outside the billing module a BILLS write is a label's, made only where the check lists it.
TEST(MoneyDoorCheckTest, ABillsWriteOutsideBillingIsALabelTheCheckLists)
{
    const struct {
        const char* path;
        const char* sql;
        bool passes;
    } cases[] = {
        {"ipd/bill/bill_finalize.cpp", "update BILLS set finalize = ? where patno = ?", true},
        {"core/maintenance_commands.cpp", "update bills set cardexp = (select max(l.bdate) from billtr l where l.patno = bills.patno)", true},
        {"clinical/discharge_summary.cpp", "update BILLS set summary = ? where patno = ?", false},
        {"ipd/bill/bill_finalize.cpp", "update BILLS set finalize = ?, linktoPATNO = ? where patno = ?", false},
        {"billing/bill_edit_mark.cpp", "update BILLS set locktoken = ? where patno = ?", true},
    };
    for (const auto& c : cases) {
        QTemporaryDir tree;
        writeSource(tree.path() + QLatin1Char('/') + QString::fromLatin1(c.path),
                    QByteArray("void f()\n{\n    executeQuery(SqlFragment(QStringLiteral(\"") + c.sql + "\")));\n}\n");
        const DoorCheckRun run = checkDoor(tree.path());
        EXPECT_EQ(run.exitCode == 0, c.passes) << c.path << ": " << c.sql << "\n" << run.output.toStdString();
        if (!c.passes)
            EXPECT_TRUE(run.output.contains(QStringLiteral("src/%1:3: update bills set").arg(QString::fromLatin1(c.path))))
                << run.output.toStdString();
    }
}

}  // namespace
}  // namespace vitalora::test
