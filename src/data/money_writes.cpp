#include "data/money_writes.h"

#include "data/connection.h"
#include "data/error.h"

#include <QHash>
#include <QRegularExpression>

namespace vitalora {

namespace {

int g_everywhere = 0;   // permits open for every connection (the tests' fixtures)

// A table's name as a statement writes it: a schema before it and quotes around it are passed.
constexpr auto kTableName = R"((?:\w+\.)?["`\[]?(\w+)["`\]]?)";

const QRegularExpression& insertPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\b(?:insert(?:\s+or\s+\w+)?|replace)\s+into\s+)") + QLatin1StringView(kTableName),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& deletePattern()
{
    static const QRegularExpression re(QStringLiteral(R"(\bdelete\s+(?:\*\s+)?from\s+)") +
                                           QLatin1StringView(kTableName),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& updatePattern()
{
    static const QRegularExpression re(QStringLiteral(R"(\bupdate\s+)") + QLatin1StringView(kTableName) +
                                           QStringLiteral(R"((?:\s+(?:as\s+)?(?!set\b)\w+)?\s+set\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The columns an UPDATE's set list (the text after SET) assigns, in lower case: the first name
// of each item at the top level, up to WHERE, FROM, RETURNING or the statement's end.
QStringList assignedColumns(QStringView setList)
{
    static const QRegularExpression leading(QStringLiteral(R"(^\s*(?:\w+\.)?["`\[]?(\w+))"));
    static const QRegularExpression stopWord(QStringLiteral(R"(^(where|from|returning)\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList columns;
    int depth = 0;
    QChar quote;
    qsizetype itemStart = 0;
    auto takeItem = [&](qsizetype end) {
        const auto m = leading.match(setList.mid(itemStart, end - itemStart));
        if (m.hasMatch())
            columns.append(m.captured(1).toLower());
    };
    for (qsizetype i = 0; i < setList.size(); ++i) {
        const QChar c = setList[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && c == u',') {
            takeItem(i);
            itemStart = i + 1;
        } else if (depth == 0 && c == u';') {
            takeItem(i);
            return columns;
        } else if (depth == 0 && c.isLetter() && (i == 0 || !(setList[i - 1].isLetterOrNumber() || setList[i - 1] == u'_')) &&
                   stopWord.match(setList.mid(i)).hasMatch()) {
            takeItem(i);
            return columns;
        }
    }
    takeItem(setList.size());
    return columns;
}

QString matchStatement(const QString& sql)
{
    QString found;
    auto consider = [&](const QRegularExpression& re, bool isUpdate) {
        auto it = re.globalMatch(sql);
        while (found.isEmpty() && it.hasNext()) {
            const auto m = it.next();
            const QString table = m.captured(1).toUpper();
            if (!isMoneyTable(table))
                continue;
            if (isUpdate && table == u"BILLS") {
                const QStringList columns = assignedColumns(QStringView(sql).mid(m.capturedEnd()));
                bool money = false;
                for (const QString& column : columns)
                    money = money || billsMoneyColumns().contains(column);
                if (!money)
                    continue;
            }
            found = table;
        }
    };
    consider(insertPattern(), false);
    if (found.isEmpty())
        consider(deletePattern(), false);
    if (found.isEmpty())
        consider(updatePattern(), true);
    return found;
}

bool mayWrite(QStringView sql)
{
    return sql.contains(u"insert", Qt::CaseInsensitive) || sql.contains(u"delete", Qt::CaseInsensitive) ||
           sql.contains(u"update", Qt::CaseInsensitive) || sql.contains(u"replace", Qt::CaseInsensitive);
}

}  // namespace

const QStringList& moneyTables()
{
    static const QStringList tables{QStringLiteral("PAYMENT"), QStringLiteral("BILLTR"), QStringLiteral("CONSDETL"),
                                    QStringLiteral("PAYADJUST"), QStringLiteral("BILLS")};
    return tables;
}

const QStringList& billsMoneyColumns()
{
    static const QStringList columns{
        QStringLiteral("amt"),       QStringLiteral("totalamt"),      QStringLiteral("paid"),
        QStringLiteral("consp"),     QStringLiteral("consa"),         QStringLiteral("dptcons"),
        QStringLiteral("orgbillamt"), QStringLiteral("taxablep"),     QStringLiteral("servicetaxamt"),
        QStringLiteral("taxableamt"), QStringLiteral("typ"),          QStringLiteral("status"),
        QStringLiteral("cancel"),    QStringLiteral("discharge"),     QStringLiteral("disdate")};
    return columns;
}

bool isMoneyTable(const QString& table)
{
    return moneyTables().contains(table.trimmed(), Qt::CaseInsensitive);
}

QString moneyTableWritten(const QString& sql)
{
    if (!mayWrite(sql))
        return {};
    // Statements repeat: each text is matched once a thread.
    thread_local QHash<QString, QString> seen;
    const auto it = seen.constFind(sql);
    if (it != seen.constEnd())
        return *it;
    if (seen.size() > 4096)
        seen.clear();
    const QString table = matchStatement(sql);
    seen.insert(sql, table);
    return table;
}

void refuseMoneyWriteWithoutPermit(const Connection& connection, const QString& sql, const QString& recordWriterTable)
{
    if (connection.moneyWritesOpen() || g_everywhere > 0)
        return;
    QString table = isMoneyTable(recordWriterTable) ? recordWriterTable.trimmed().toUpper() : QString();
    if (table.isEmpty())
        table = moneyTableWritten(sql);
    if (table.isEmpty())
        return;
    throw Error(kMoneyWriteRefused,
                QStringLiteral("%1 holds money and is written only through the money door of billing; this "
                               "write was refused: %2")
                    .arg(table, sql.simplified().left(200)));
}

MoneyWritePermit::MoneyWritePermit(Connection& connection) : connection_(connection)
{
    ++connection_.moneyPermits_;
}

MoneyWritePermit::~MoneyWritePermit()
{
    --connection_.moneyPermits_;
}

void MoneyWritePermit::openEverywhere(int change)
{
    g_everywhere += change;
}

}  // namespace vitalora
