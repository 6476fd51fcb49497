// The build's check of the tables saves replace (tools/check_whole_tables.cmake): the tables are
// those the schema registry's sources declare replaced; a deletion of their rows anywhere but
// replaceTableRows fails it, named with its file and line, whatever its spelling; reads, other
// tables and the routine's own deletions pass.

#include "harness/check_script.h"

#include <QDirIterator>
#include <QTemporaryDir>

namespace vitalora::test {
namespace {

CheckScriptRun checkWholeTables(const QString& sourceDir)
{
    return runCheckScript(QStringLiteral(VITALORA_WHOLE_TABLES_SCRIPT), sourceDir);
}

// A tree of the program's own registry sources, so that the check reads the tables as the program
// declares them.
void copyRegistry(const QString& tree)
{
    const QString schema = QStringLiteral(VITALORA_SOURCE_DIR "/data/schema");
    QDir().mkpath(tree + QStringLiteral("/data/schema"));
    for (QDirIterator it(schema, {QStringLiteral("*.cpp")}, QDir::Files); it.hasNext();) {
        const QString file = it.next();
        ASSERT_TRUE(QFile::copy(file, tree + QStringLiteral("/data/schema/") + QFileInfo(file).fileName()));
    }
}

TEST(WholeTablesCheckTest, TheProgramPassesAndADeletionOfATableItsSavesReplaceIsNamed)
{
    const CheckScriptRun program = checkWholeTables(QStringLiteral(VITALORA_SOURCE_DIR));
    EXPECT_EQ(program.exitCode, 0) << program.output.toStdString();

    QTemporaryDir tree;
    copyRegistry(tree.path());
    writeCheckedSource(tree.path() + QStringLiteral("/data/whole_tables.cpp"),
                       "void f() { executeQuery(SqlFragment(QStringLiteral(\"delete from \") + table.name)); }\n"
                       "void g() { c.execute(SqlFragment(QStringLiteral(\"delete from MailSend\"))); }\n");
    writeCheckedSource(tree.path() + QStringLiteral("/printing/mail_settings.cpp"),
                       "MailSettingsRow loadMailSettings()\n{\n"
                       "    // delete from MailSend is replaceTableRows's\n"
                       "    Recordset rs = openRecordset(SqlFragment(QStringLiteral(\"select * from MailSend\")));\n"
                       "    executeQuery(SqlFragment(QStringLiteral(\"delete from zqmsg where isread = 'Y'\")));\n"
                       "    executeQuery(SqlFragment(QStringLiteral(\"delete from MailSendLog\")));\n}\n");
    const CheckScriptRun clean = checkWholeTables(tree.path());
    EXPECT_EQ(clean.exitCode, 0) << clean.output.toStdString();

    const struct {
        const char* statement;
        const char* named;
    } cases[] = {
        {"QStringLiteral(\"delete from MailSend\")", "src/printing/sneak.cpp:3: delete from mailsend"},
        {"QStringLiteral(\"DELETE FROM \"\n                   \"\\\"menuitem\\\" where code = ?\"), {code}",
         "src/printing/sneak.cpp:3: delete from menuitem"},
        {"QStringLiteral(\"delete from public.BILLSETVELA\")", "src/printing/sneak.cpp:3: delete from billsetvela"},
        {"QStringLiteral(\"truncate table tmpheadings\")", "src/printing/sneak.cpp:3: truncate table tmpheadings"},
        {"QStringLiteral(\"delete from testfrm\")", "src/printing/sneak.cpp:3: delete from testfrm"},
    };
    for (const auto& c : cases) {
        writeCheckedSource(tree.path() + QStringLiteral("/printing/sneak.cpp"),
                           QByteArray("void sneak()\n{\n    executeQuery(SqlFragment(") + c.statement + "));\n}\n");
        const CheckScriptRun run = checkWholeTables(tree.path());
        EXPECT_NE(run.exitCode, 0) << c.statement;
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.named))) << c.statement << "\n" << run.output.toStdString();
    }
}

}  // namespace
}  // namespace vitalora::test
