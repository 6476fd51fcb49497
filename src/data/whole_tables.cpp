#include "data/whole_tables.h"

#include "data/connection.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"

namespace vitalora {

namespace {

struct ReplacedTable {
    const char* name;
    const char* key;   // the column a list table holds one row for; null for a one-row table
};

// The tables the saves replace whole (replaceTableRows), as the program reads them: a one-row
// table by its first row, a list table by the first row of a key.
const ReplacedTable kReplacedTables[] = {
    {"MailSend", nullptr},   {"keslink", nullptr},    {"testfrm", nullptr},    {"MANDATORYOPDFLDS", nullptr},
    {"mandatoryIPDflds", nullptr}, {"OPDCONSMAP", "ipdcode"}, {"maptarget", "dcode"},
};

}  // namespace

void replaceTableRows(const QString& table, const std::function<QList<RecordBuffer>()>& rows)
{
    Transaction transaction;
    lockSeriesName(dbConnection(), table);
    QList<RecordBuffer> replacing = rows();
    executeQuery(SqlFragment(QStringLiteral("delete from ") + table));
    if (!replacing.isEmpty())
        insertRecords(table, replacing);
    transaction.commit();
}

void replaceTableRows(const QString& table, const QList<RecordBuffer>& rows)
{
    replaceTableRows(table, std::function<QList<RecordBuffer>()>([&] { return rows; }));
}

void foldReplacedTables(Connection& c)
{
    for (const ReplacedTable& table : kReplacedTables) {
        const QString name = QString::fromLatin1(table.name);
        // A table the database lacks, or made before its rows had a key of their own, is left as it is.
        if (!c.tableExists(name) ||
            !c.columnNames(name).contains(QString::fromLatin1(kSurrogateKey), Qt::CaseInsensitive))
            continue;
        // Read as the program reads it: no order but the engine's own, the first row the one it takes.
        Recordset rs = c.select(SqlFragment(QStringLiteral("select * from ") + name));
        QSet<QString> seen;
        QVariantList dropped;
        for (; !rs.eof(); rs.moveNext()) {
            const QString key = table.key ? rs.text(QString::fromLatin1(table.key)).trimmed().toUpper() : QString();
            if (seen.contains(key))
                dropped.append(rs.value(QString::fromLatin1(kSurrogateKey)));
            else
                seen.insert(key);
        }
        if (dropped.isEmpty())
            continue;
        const SqlFragment in = sqlInList(dropped, false, true, QString::fromLatin1(kSurrogateKey));
        c.execute(SqlFragment(QStringLiteral("delete from ") + name + QStringLiteral(" where ") + in.text, in.values));
        setCurrentError(0,
                        QStringLiteral("%1: %2 rows dropped, keeping %3")
                            .arg(name)
                            .arg(dropped.size())
                            .arg(table.key ? QStringLiteral("one row per %1").arg(QString::fromLatin1(table.key))
                                           : QStringLiteral("the row the program reads")),
                        QStringLiteral("Database"));
        writeLog(nullptr, 0, QStringLiteral("schema upgrade"), true);
    }
}

}  // namespace vitalora
