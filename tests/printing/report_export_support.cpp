// Helpers of the export tests.

#include "report_export_support.h"

namespace vitalora::test {

// The text of every row of the document's first table, one entry a cell (a cell spanning columns
// once).
QList<QStringList> htmlTableRows(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QTextDocument doc;
    doc.setHtml(QString::fromLatin1(f.readAll()));
    QTextTable* table = nullptr;
    for (QTextBlock b = doc.begin(); b.isValid() && !table; b = b.next())
        table = QTextCursor(b).currentTable();
    QList<QStringList> rows;
    if (!table) {
        ADD_FAILURE() << "no table in " << path.toStdString();
        return rows;
    }
    for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.column() != c)
                continue;
            QStringList parts;
            for (auto it = cell.begin(); !it.atEnd(); ++it)
                parts.append(it.currentBlock().text());
            QString text = parts.join(u'|');
            cells.append(text.replace(QChar::LineSeparator, u'|').trimmed());
        }
        rows.append(cells);
    }
    return rows;
}

// One file of a zip archive (unzip -p).
QByteArray unzipped(const QString& archive, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "unzip failed on " << archive.toStdString() << " " << member.toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

} // namespace vitalora::test
