// The connection file lines the README shows are lines the program takes as they stand: each is
// read as the connection file is read, names a database, and on PostgreSQL passes only the keys the
// program passes to the server.

#include "support/fixture.h"

#include "core/connection_file.h"
#include "data/connection.h"
#include "data/connection_string.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace vitalora::test {
namespace {

// The lines inside the README's fenced blocks that hold a connection file's "||type||" part.
QStringList connectionLinesOfTheReadme()
{
    QFile readme(QStringLiteral(VITALORA_TEST_FOLDER "/../../README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    bool inBlock = false;
    static const QRegularExpression typePart(QStringLiteral("\\|\\|(POSTGRES|SQLITE)\\|\\|"));
    for (const QString& line : QString::fromUtf8(readme.readAll()).split(u'\n')) {
        if (line.trimmed().startsWith(QStringLiteral("```")))
            inBlock = !inBlock;
        else if (inBlock && typePart.match(line).hasMatch())
            lines.append(line.trimmed());
    }
    return lines;
}

TEST(ReadmeLinesTest, EveryConnectionLineOfTheReadmeIsOneTheProgramTakes)
{
    const QStringList lines = connectionLinesOfTheReadme();
    ASSERT_FALSE(lines.isEmpty()) << "the README shows no connection file line";
    bool standby = false;
    for (const QString& line : lines) {
        const ConnectionFile file = parseConnectionFile(line);
        const ConnectionString cs = ConnectionString::parse(file.connectionString);
        EXPECT_FALSE(cs.value({"Database", "dbname"}).trimmed().isEmpty()) << line.toStdString();
        if (file.databaseType == QStringLiteral("POSTGRES")) {
            const PostgresOptions options = postgresOptions(cs, sessionDefaults());
            EXPECT_TRUE(options.refusal.isEmpty()) << line.toStdString() << ": " << options.refusal.toStdString();
            EXPECT_FALSE(options.hosts.isEmpty()) << line.toStdString();
            standby = standby || options.hosts.contains(u',');
        } else {
            EXPECT_EQ(file.databaseType, QStringLiteral("SQLITE")) << line.toStdString();
        }
    }
    EXPECT_TRUE(standby) << "the standby's line, with its host list, is among them";
}

}  // namespace
}  // namespace vitalora::test
