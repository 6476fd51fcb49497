/*
 * Reads a SELECT with regular expressions to find the table behind each result column. The text is
 * first masked down to its top level at unchanged length, so an offset found by one pattern serves
 * the next. The FROM clause then becomes a list of tables and a map of aliases, and the select
 * list is walked item by item against both and the connection's schema. The finished list is held
 * against the caller's result names before it is given out.
 */
#include "data/select_columns.h"

#include "data/connection.h"

#include <QRegularExpression>

namespace vitalora {

namespace {

// Lies outside the letters, digits and underscore of a name, so the patterns below cannot take a
// masked stretch for a table or column.
constexpr QChar kMasked = u'#';

// The statement with every quoted text and everything inside parentheses (the parentheses too)
// replaced by '#', positions kept: what is left is the statement's top level.
QString topLevel(const QString& sql)
{
    QString out = sql;
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out[i] = kMasked;
            // A doubled quote inside a text, as in 'it''s', closes here and opens again at the
            // next character, so both are masked and the text stays covered.
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            out[i] = kMasked;
        } else if (c == u'(') {
            ++depth;
            out[i] = kMasked;
        } else if (c == u')') {
            // Held at zero for a stray ")": at -1 the next "(" would only bring the depth back to
            // 0 and leave its contents showing.
            depth = std::max(0, depth - 1);
            out[i] = kMasked;
        } else if (depth > 0) {
            out[i] = kMasked;
        }
    }
    return out;
}

// Words that may follow a table without being its alias: in "BILLS left join BILLTR", "left" must
// not be entered as a name for BILLS.
bool isJoinWord(const QString& word)
{
    static const QStringList words{QStringLiteral("join"),  QStringLiteral("inner"), QStringLiteral("left"),
                                   QStringLiteral("right"), QStringLiteral("full"),  QStringLiteral("outer"),
                                   QStringLiteral("cross"), QStringLiteral("natural"), QStringLiteral("on"),
                                   QStringLiteral("using"), QStringLiteral("lateral")};
    return words.contains(word, Qt::CaseInsensitive);
}

struct FromClause {
    QStringList tables;              // in the order written
    QHash<QString, QString> byName;  // upper-cased table name or alias -> table
    // When false the other two fields may be half filled, and the caller gives up the whole
    // statement.
    bool readable = true;
};

FromClause readFrom(const QString& clause)
{
    // A dotted name comes out as one token and a masked stretch as another; any other character
    // stands alone, so the operators of an ON condition pass through singly.
    static const QRegularExpression token(QStringLiteral(R"([A-Za-z_][A-Za-z0-9_.$]*|,|#+|\S)"));
    FromClause from;
    bool expectTable = true;
    QString lastTable;
    bool aliasAllowed = false;
    bool afterAs = false;
    auto it = token.globalMatch(clause);
    while (it.hasNext()) {
        const QString t = it.next().captured(0);
        const bool word = t[0].isLetter() || t[0] == u'_';
        if (expectTable) {
            if (t.startsWith(kMasked)) {   // a subquery or a parenthesised join
                from.readable = false;
                return from;
            }
            if (!word || isJoinWord(t))
                continue;
            // A schema prefix is dropped: "main.BILLS" is kept as "BILLS".
            lastTable = t.section(u'.', -1);
            from.tables.append(lastTable);
            from.byName.insert(lastTable.toUpper(), lastTable);
            expectTable = false;
            aliasAllowed = true;
            continue;
        }
        if (t == u"," || t.compare(u"join", Qt::CaseInsensitive) == 0) {
            expectTable = true;
            aliasAllowed = afterAs = false;
            continue;
        }
        if (aliasAllowed && word && t.compare(u"as", Qt::CaseInsensitive) == 0) {
            afterAs = true;
            continue;
        }
        // In "BILLS b join BILLTR as t", B leads to BILLS and T to BILLTR. After "as" even a join
        // word counts as an alias. Whatever the token was, the next line closes the alias place,
        // so the words of an ON condition are not entered.
        if (aliasAllowed && word && (afterAs || !isJoinWord(t)))
            from.byName.insert(t.toUpper(), lastTable);
        aliasAllowed = afterAs = false;
    }
    return from;
}

}  // namespace

// Failure comes in two sizes: an item that cannot be traced leaves one empty name, while anything
// that puts the positions in doubt empties the whole list.
QStringList columnBaseTables(const QString& sql, const QStringList& resultNames, Connection& connection)
{
    const QStringList none(resultNames.size());
    const QString top = topLevel(sql);

    static const QRegularExpression selectWords(
        QStringLiteral(R"(^\s*select\s+(?:(?:distinct|all)\s+)?(?:top\s+\d+\s+)?)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fromWord(QStringLiteral(R"(\bfrom\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fromEnd(
        QStringLiteral(R"(\b(?:where|group|order|having|union|except|intersect|limit|offset|fetch|for|window)\b|;)"),
        QRegularExpression::CaseInsensitiveOption);

    const auto start = selectWords.match(top);
    if (!start.hasMatch())
        return none;
    // The "from" in "extract(year from d)" is already masked, so the first one found here belongs
    // to the statement itself.
    const auto from = fromWord.match(top, start.capturedEnd());
    if (!from.hasMatch())
        return none;
    const auto end = fromEnd.match(top, from.capturedEnd());
    const qsizetype fromStop = end.hasMatch() ? end.capturedStart() : top.size();
    const FromClause tables = readFrom(top.mid(from.capturedEnd(), fromStop - from.capturedEnd()));
    if (!tables.readable || tables.tables.isEmpty())
        return none;
    if (tables.tables.size() == 1) {
        const TableDef* def = connection.findTable(tables.tables.first());
        // The select list is not looked at here, so an expression also gets the table.
        return QStringList(resultNames.size(), def ? def->name : tables.tables.first());
    }

    auto registered = [&connection](const QString& table) {
        const TableDef* def = connection.findTable(table);
        return def ? def->name : table;
    };
    // An unknown name gives an empty text, which voids the whole result for "x.*" but only the one
    // column for "x.amt".
    auto tableOf = [&](const QString& nameOrAlias) { return tables.byName.value(nameOrAlias.toUpper()); };

    static const QRegularExpression star(QStringLiteral(R"(^(?:([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*)?\*$)"));
    static const QRegularExpression column(
        QStringLiteral(R"(^(?:([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*)?([A-Za-z_][A-Za-z0-9_]*)(?:\s+(?:as\s+)?[A-Za-z_][A-Za-z0-9_]*)?$)"),
        QRegularExpression::CaseInsensitiveOption);

    QStringList bases;
    QList<QPair<qsizetype, QString>> expandedNames;   // result position, catalogue name
    const QStringList items = top.mid(start.capturedEnd(), from.capturedStart() - start.capturedEnd()).split(u',');
    for (const QString& raw : items) {
        const QString item = raw.trimmed();
        if (const auto m = star.match(item); m.hasMatch()) {
            const QStringList starTables = m.captured(1).isEmpty() ? tables.tables : QStringList{tableOf(m.captured(1))};
            for (const QString& table : starTables) {
                if (table.isEmpty())
                    return none;
                // Without the table's column list the width of the star is unknown, and no later
                // item could be given its position.
                const QStringList names = connection.columnNames(table);
                if (names.isEmpty())
                    return none;
                for (const QString& name : names) {
                    // Taken before the append, while the size of bases is still this column's own
                    // position.
                    expandedNames.append({bases.size(), name});
                    bases.append(registered(table));
                }
            }
        } else if (const auto c = column.match(item); c.hasMatch()) {
            QString table;
            if (!c.captured(1).isEmpty()) {
                table = tableOf(c.captured(1));
            } else if (tables.tables.size() == 1) {
                table = tables.tables.first();
            } else {
                QStringList having;
                // Two tables with the column, or one table joined to itself, leave the choice
                // open, and the name stays empty.
                for (const QString& t : tables.tables)
                    if (const TableDef* def = connection.findTable(t); def && def->column(c.captured(2)))
                        having.append(t);
                if (having.size() == 1)
                    table = having.first();
            }
            bases.append(table.isEmpty() ? QString() : registered(table));
        } else {
            bases.append(QString());
        }
    }
    // Must come before the loop below, which uses the positions in bases as indexes into
    // resultNames.
    if (bases.size() != resultNames.size())
        return none;
    // Equal counts do not prove equal order: a star expanded as "no, amt" against a result of
    // "amt, no" has two columns either way, and only the names show the difference.
    for (const auto& [position, name] : expandedNames)
        if (resultNames[position].compare(name, Qt::CaseInsensitive) != 0)
            return none;
    return bases;
}

}  // namespace vitalora
