// The build's money door check (tools/check_money_door.cmake): a write of a money table outside the
// door, or a table or view made or renamed under a money table's name, fails it, named with its
// file and line; reads, other tables, the edit marks and the door's own files pass.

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
    "    executeQuery(SqlFragment(QStringLiteral(\"update BILLS set locked = 'Y', lockedat = ? where patno = ?\"), {t, p}));\n"
    "    addMenu(QStringLiteral(\"Delete Bills\"));\n"
    "}\n";

TEST(MoneyDoorCheckTest, AWriteOutsideTheDoorIsNamedWithItsFileAndLine)
{
    QTemporaryDir tree;
    const QString src = tree.path();
    writeSource(src + QStringLiteral("/opd/receipt_form.cpp"), kForm);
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

}  // namespace
}  // namespace vitalora::test
