/*
 * Compares what a test produced with a stored file and says where they first part. Both public
 * comparisons go through readGolden, which in update mode writes the actual bytes before it reads
 * the file back, so the comparison that follows runs on the new content. A file that cannot be
 * written or opened comes back as a failed result with its path, which the caller returns as it
 * is.
 */
#include "support/golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vitalora::test {

namespace {

QString goldenPath(const QString& testFolder, const QString& goldenName)
{
    return QDir(testFolder).filePath(QStringLiteral("golden/") + goldenName);
}

bool updating()
{
    // Only a value that reads as the integer 1 switches it on; unset, or a word such as true,
    // gives 0.
    return qEnvironmentVariableIntValue("VITALORA_UPDATE_GOLDEN") == 1;
}

::testing::AssertionResult readGolden(const QString& testFolder, const QString& goldenName, const QByteArray& actual, QByteArray* expected)
{
    const QString path = goldenPath(testFolder, goldenName);
    if (updating()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(actual) != actual.size())
            return ::testing::AssertionFailure() << "cannot write golden file " << path.toStdString();
    }
    // In update mode out has left its scope by now, which closed and flushed it, so this read sees
    // what was written.
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no golden file " << path.toStdString()
                                             << " (run with VITALORA_UPDATE_GOLDEN=1 to create it)";
    *expected = in.readAll();
    return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult matchesGoldenBytes(const QByteArray& actual, const QString& goldenName, const QString& testFolder)
{
    QByteArray expected;
    if (auto r = readGolden(testFolder, goldenName, actual, &expected); !r)
        return r;
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // Stops at the first unequal byte or at the end of the shorter side: abc against abd gives 2,
    // and so does ab against abc.
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure() << goldenName.toStdString() << ": bytes differ at offset " << at
                                         << " (expected size " << expected.size() << ", actual " << actual.size()
                                         << ")";
}

::testing::AssertionResult matchesGoldenText(const QString& actual, const QString& goldenName, const QString& testFolder)
{
    QString normalised = actual;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QByteArray expectedBytes;
    if (auto r = readGolden(testFolder, goldenName, normalised.toUtf8(), &expectedBytes); !r)
        return r;
    QString expected = QString::fromUtf8(expectedBytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The piece after a last line feed counts as a line, so a text that lacks only the final line
    // feed still differs: its lines run out one before the other's empty last line.
    const QStringList a = normalised.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QString al = i < a.size() ? a[i] : QStringLiteral("<end>");
        const QString el = i < e.size() ? e[i] : QStringLiteral("<end>");
        if (al != el)
            return ::testing::AssertionFailure() << goldenName.toStdString() << " line " << i + 1 << ":\n  expected: "
                                                 << el.toStdString() << "\n  actual:   " << al.toStdString();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace vitalora::test
