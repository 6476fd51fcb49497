// The build's role check (tools/check_roles.cmake): the logged-in role read, or a role tested,
// outside the table of acts fails it, named with its file and line; the table itself, the files
// that store a role's text and the role's words in comments pass.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace vitalora::test {
namespace {

// Runs the role script in a separate CMake process over a temporary source tree. The test first
// shows that a tree of permitted uses passes, then plants one forbidden use at a time and looks
// for its file, line and message in the output. Each planted file is taken away again before the
// next, so the cases do not mix.
struct RolesCheckRun {
    int exitCode = -1;
    QString output;
};

RolesCheckRun checkRoles(const QString& sourceDir)
{
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(VITALORA_CMAKE_COMMAND),
                {QStringLiteral("-DSOURCE_DIR=") + sourceDir, QStringLiteral("-P"), QStringLiteral(VITALORA_ROLES_SCRIPT)});
    // Waits for the process to end before the exit code and output are read.
    cmake.waitForFinished(60000);
    return {cmake.exitCode(), QString::fromUtf8(cmake.readAll())};
}

void writeRolesSource(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed open leaves this helper only, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A window that asks the table, as every window does.
const QByteArray kAskingWindow = "#include \"core/money_acts.h\"\n"
                           "void load()\n"
                           "{\n"
                           "    // only a MANAGER: the table's row says so\n"
                           "    tdate->setEnabled(moneyActFree(MoneyAct::OpdBillDate));\n"
                           "    addReportColumn(columns, QStringLiteral(\"USER\"), QStringLiteral(\"USERNAME\"), 10);\n"
                           "}\n";

TEST(RolesCheckTest, ARoleReadOrTestedOutsideTheTableIsNamedWithItsFileAndLine)
{
    QTemporaryDir tree;
    const QString src = tree.path();
    // This window holds MANAGER in a comment and "USER" as a report column, and neither may be
    // taken for a role test.
    writeRolesSource(src + QStringLiteral("/opd/window.cpp"), kAskingWindow);
    // The same comparison with "MANAGER" would be reported elsewhere; it passes here because this
    // file is the table of acts.
    writeRolesSource(src + QStringLiteral("/core/money_acts.cpp"),
                "bool passes(const QString& r) { return r.trimmed().toUpper() == u\"MANAGER\"; }\n");
    writeRolesSource(src + QStringLiteral("/core/money_acts.h"), "void setLoggedInRole(const QString& role);\n");
    writeRolesSource(src + QStringLiteral("/core/user_roles.cpp"),
                "QString roleForIndex(int i) { return i == 1 ? QStringLiteral(\"MANAGER\") : QStringLiteral(\"USER\"); }\n");
    RolesCheckRun run = checkRoles(src);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();

    const struct {
        const char* file;
        QByteArray text;
        const char* named;
    } planted[] = {
        {"/ipd/gate.cpp", kAskingWindow + "bool gate()\n{\n    return app().currentRole.isEmpty();\n}\n",
         "src/ipd/gate.cpp:10: a role read or tested outside the table of acts"},
        {"/ipd/gate.cpp", kAskingWindow + "bool gate(const QString& role)\n{\n    return role.trimmed() !=\n        u\"user\";\n}\n",
         "src/ipd/gate.cpp:10: a role read or tested outside the table of acts"},
        {"/lab/gate.cpp", "bool gate(const QString& r) { return QString::compare(r, \"Admin\", Qt::CaseInsensitive) == 0; }\n",
         "src/lab/gate.cpp:1: a role read or tested outside the table of acts"},
        {"/lab/gate.cpp", "const QString kBoss = QStringLiteral(\"MANAGER\");\n",
         "src/lab/gate.cpp:1: a role's text outside the table of acts"},
        {"/core/money_acts.h", "void setLoggedInRole(const QString& role);\nconst QString& loggedInRole();\n",
         "src/core/money_acts.h:2: the role handed out as text"},
    };
    for (const auto& p : planted) {
        // Adds the expected text to any failure, since all cases share the same assertions.
        SCOPED_TRACE(p.named);
        const QString path = src + QString::fromLatin1(p.file);
        QFile::remove(path);
        writeRolesSource(path, p.text);
        run = checkRoles(src);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(p.named))) << run.output.toStdString();
        // Without this the violation would stay in the tree and the later runs would fail on it as
        // well.
        QFile::remove(path);
        // The header belongs to the permitted tree, so it is put back with its setter alone rather
        // than left deleted.
        if (QString::fromLatin1(p.file) == u"/core/money_acts.h")
            writeRolesSource(path, "void setLoggedInRole(const QString& role);\n");
    }
    // The tree passes once more, which shows that the failures came from the planted files and
    // that nothing of them was left behind.
    EXPECT_EQ(checkRoles(src).exitCode, 0);
}

}  // namespace
}  // namespace vitalora::test
