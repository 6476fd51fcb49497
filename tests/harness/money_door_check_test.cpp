// The build's money door check (tools/check_money_door.cmake): a write of a money table outside the
// door fails it, named with its file and line; reads, other tables, the edit marks and the door's
// own files pass.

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

}  // namespace
}  // namespace vitalora::test
