// The build's layering check (tools/check_layering.cmake): a tree whose folders include only those
// below them passes; an include that runs back up, or a folder left out of the order, fails it
// and is named with its file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace vitalora::test {
namespace {

// Runs the layering script in a separate CMake process over small source trees written to a
// temporary folder, and judges it by exit code and printed text. Each test writes its files first,
// then calls checkLayers with the folder order, lowest first.
struct CheckRun {
    int exitCode = -1;
    QString output;
};

CheckRun checkLayers(const QString& sourceDir, const QString& layers)
{
    QProcess cmake;
    // CMake prints its errors to stderr; merging the channels lets readAll return them with the
    // rest.
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    // The definitions must come before -P for the script to see them. No shell is involved, so the
    // semicolons in LAYERS arrive intact.
    cmake.start(QStringLiteral(VITALORA_CMAKE_COMMAND),
                {QStringLiteral("-DSOURCE_DIR=") + sourceDir, QStringLiteral("-DLAYERS=") + layers, QStringLiteral("-P"),
                 QStringLiteral(VITALORA_LAYERING_SCRIPT)});
    cmake.waitForFinished(30000);
    return {cmake.exitCode(), QString::fromUtf8(cmake.readAll())};
}

void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // ASSERT_TRUE returns from this helper only, which is why it must be void; the calling test
    // carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(LayeringCheckTest, IncludesDownwardPassAndOneBackUpIsNamed)
{
    QTemporaryDir tree;
    const QString src = tree.path();
    write(src + QStringLiteral("/data/queries.h"), "#pragma once\n");
    // billing/other.h is never written: an include is judged by its path, and one within the same
    // folder is allowed.
    write(src + QStringLiteral("/billing/rates.h"), "#include \"data/queries.h\"\n#include \"billing/other.h\"\n");
    write(src + QStringLiteral("/ipd/bill/bill.cpp"), "#include \"billing/rates.h\"\n#include <QString>\n");
    const QString layers = QStringLiteral("data;billing;ipd");
    CheckRun run = checkLayers(src, layers);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();

    // ipd comes after billing in the list, so this include runs upward. It is indented to show
    // that leading spaces do not hide it.
    write(src + QStringLiteral("/billing/rooms.cpp"), "#include \"data/queries.h\"\n  #include \"ipd/bill/bill.h\"\n");
    run = checkLayers(src, layers);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(QStringLiteral("src/billing/rooms.cpp: #include \"ipd/bill/bill.h\" (ipd sits above billing)")))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("rates.h"))) << "only the include that runs back up is named";
}

TEST(LayeringCheckTest, AFolderOutsideTheOrderIsRefused)
{
    QTemporaryDir tree;
    write(tree.path() + QStringLiteral("/data/queries.h"), "#pragma once\n");
    // The include itself points downward, so only the folder's absence from the list can fail this
    // run.
    write(tree.path() + QStringLiteral("/newarea/thing.cpp"), "#include \"data/queries.h\"\n");
    const CheckRun run = checkLayers(tree.path(), QStringLiteral("data"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(QStringLiteral("src/newarea/ is not in the layer list"))) << run.output.toStdString();
}

}  // namespace
}  // namespace vitalora::test
