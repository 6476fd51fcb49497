#pragma once
// The code blocks of the tree's README.md, read by the tests that follow what it tells a hospital to
// type, so that the README and the tests cannot drift apart. Header only: it finds the README from
// the test folder of the executable that includes it (VITALORA_TEST_FOLDER).

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora::test {

// The code blocks of the README's section with this heading (its "## " line, without the marks),
// each as its lines, in the order they stand; none when there is no such section.
inline QList<QStringList> readmeBlocks(const QString& heading)
{
    QFile file(QStringLiteral(VITALORA_TEST_FOLDER "/../../README.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QList<QStringList> blocks;
    bool inSection = false;
    bool inBlock = false;
    for (const QString& line : lines) {
        if (!inBlock && line.startsWith(QLatin1String("## "))) {
            if (inSection)
                break;
            inSection = line.mid(3).trimmed() == heading;
            continue;
        }
        if (!inSection)
            continue;
        if (line.startsWith(QLatin1String("```"))) {
            inBlock = !inBlock;
            if (inBlock)
                blocks.append(QStringList());
            continue;
        }
        if (inBlock)
            blocks.last().append(line);
    }
    return blocks;
}

}  // namespace vitalora::test
