// The build's check of the database driver's types (tools/check_driver_types.cmake): src/data names
// them freely; any other file of src/ that names them, or includes the data layer's header of them,
// fails it, named with its file and line. Reading a kept statement through the data layer's cursor
// passes.

#include "harness/check_script.h"

#include <QTemporaryDir>

namespace vitalora::test {
namespace {

CheckScriptRun checkDriverTypes(const QString& sourceDir)
{
    return runCheckScript(QStringLiteral(VITALORA_DRIVER_TYPES_SCRIPT), sourceDir);
}

TEST(DriverTypesCheckTest, TheDataLayerNamesTheDriversTypesAndEveryOtherFileThatNamesThemIsNamed)
{
    QTemporaryDir tree;
    const QString src = tree.path();
    writeCheckedSource(src + QStringLiteral("/data/connection.cpp"),
                       "#include \"data/driver_handle.h\"\n#include <QSqlQuery>\nQSqlQuery query(QSqlDatabase());\n");
    writeCheckedSource(src + QStringLiteral("/billing/money_bounds.cpp"),
                       "#include \"data/connection.h\"\n\nvoid sums(Connection& c)\n{\n"
                       "    KeptRows rs = c.runKept(SqlFragment(kSums));\n    while (rs.next())\n"
                       "        add(rs.value(0));\n    rs.finish();\n}\n");
    const CheckScriptRun clean = checkDriverTypes(src);
    EXPECT_EQ(clean.exitCode, 0) << clean.output.toStdString();

    const struct {
        const char* file;
        const char* text;
        const char* named;
    } cases[] = {
        {"ipd/money/new_payment.cpp", "void save()\n{\n    QSqlQuery& bill = c.runKept(sql);\n}\n",
         "src/ipd/money/new_payment.cpp:3: QSqlQuery& bill = c.runKept(sql)"},
        {"core/login_form.cpp", "// the name\n#include <QSqlDatabase>\n", "src/core/login_form.cpp:2: #include <QSqlDatabase>"},
        {"printing/expression_functions.h", "#include <QtSql>\n", "src/printing/expression_functions.h:1: #include <QtSql>"},
        {"opd/receipts.cpp", "#include \"data/connection.h\"\n#include \"data/driver_handle.h\"\n",
         "src/opd/receipts.cpp:2: #include \"data/driver_handle.h\""},
        {"CMakeLists.txt", "target_precompile_headers(vitalora_lib PRIVATE\n  <QtCore/QString> <QtSql/QSqlQuery>)\n",
         "src/CMakeLists.txt:2: <QtCore/QString> <QtSql/QSqlQuery>)"},
    };
    for (const auto& c : cases) {
        QTemporaryDir planted;
        writeCheckedSource(planted.path() + QLatin1Char('/') + QLatin1String(c.file), c.text);
        const CheckScriptRun run = checkDriverTypes(planted.path());
        EXPECT_NE(run.exitCode, 0) << c.file;
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.named))) << c.file << "\n" << run.output.toStdString();
    }
}

}  // namespace
}  // namespace vitalora::test
