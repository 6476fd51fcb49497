#include "data/statement_reading.h"

#include "data/app_state.h"
#include "data/connection_string.h"
#include "data/schema_registry.h"
#include "data/settings_store.h"

#include <algorithm>

namespace vitalora {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c.unicode() >= 0x80;
}

bool isNameCharacter(QChar c, bool dollars)
{
    return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80 || (dollars && c == u'$');
}

bool sameWord(const QString& word, const char* other)
{
    return word.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

// Replaces each place where the words hold `part` whole (no letter or digit runs on into it) by ***.
QString replacedWhole(const QString& words, const QString& part)
{
    QString out;
    qsizetype copied = 0;
    for (qsizetype at = words.indexOf(part); at >= 0; at = words.indexOf(part, at + 1)) {
        const qsizetype end = at + part.size();
        const bool runsIn = (part.front().isLetterOrNumber() && at > 0 && words[at - 1].isLetterOrNumber()) ||
                            (part.back().isLetterOrNumber() && end < words.size() && words[end].isLetterOrNumber());
        if (runsIn || at < copied)
            continue;
        out += QStringView(words).mid(copied, at - copied);
        out += QLatin1String("***");
        copied = end;
    }
    if (copied == 0)
        return words;
    out += QStringView(words).mid(copied);
    return out;
}

thread_local const TypedStatement* g_typed = nullptr;

// Whether the statement may name a password by any rule judge() applies. Each rule needs a word
// that a plain search of the text finds (PASSWORD or a connection string's password key, SYSTUN, a
// secret column, a table holding one) or a bound text holding a password key; the search is
// sound only while each literal and name stands in the text as written, so a backslash (an escape)
// or a character beyond ASCII (a letter that folds to another) takes the whole reading.
bool mayNamePassword(const QString& text, const QVariantList& values)
{
    QString folded(text.size(), Qt::Uninitialized);
    QChar* out = folded.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || u == u'\\')
            return true;
        *out++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u | 0x20) : u);
    }
    if (mayHoldPassword(folded) || folded.contains(QLatin1String("systun")))
        return true;
    for (const QString& name : schema().secretNames())
        if (folded.contains(name))
            return true;
    return std::any_of(values.cbegin(), values.cend(), [](const QVariant& v) {
        return v.typeId() == QMetaType::QString && mayHoldPassword(v.toString());
    });
}

}  // namespace

StatementReading::StatementReading(const QString& statement, DbKind engine, const QVariantList& values)
    : text_(statement)
{
    // Most statements name no password: they are recorded as typed, with no reading of them.
    if (!mayNamePassword(statement, values))
        return;
    read(engine);
    judge(values);
}

void StatementReading::read(DbKind engine)
{
    // Every engine but SQLite is read as a server reads it (PostgreSQL's forms).
    const bool sqlite = engine == DbKind::Sqlite;
    const QString& t = text_;
    const qsizetype n = t.size();
    qsizetype nameEnd = -1;   // where the last name ended, for a prefix that touches a quote (E'...')
    QString lastName;
    // A quoted text from its opening delimiter at `open`: its content ends at the closing one (a
    // doubled one stands for itself; in an E'...' text one after a backslash too), else at the end.
    const auto quoted = [&](qsizetype open, QChar quote, bool backslashes) {
        Literal literal;
        literal.contentStart = open + 1;
        literal.close = QString(quote);
        qsizetype i = open + 1;
        for (; i < n; ++i) {
            if (backslashes && t[i] == u'\\' && i + 1 < n) {
                literal.value += t[++i];
                continue;
            }
            if (t[i] == quote) {
                if (i + 1 < n && t[i + 1] == quote) {
                    literal.value += t[++i];
                    continue;
                }
                break;
            }
            literal.value += t[i];
        }
        literal.contentEnd = std::min(i, n);
        literal.closed = i < n;
        literals_.append(literal);
        return i < n ? i + 1 : n;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t[i];
        const QChar next = i + 1 < n ? t[i + 1] : QChar();
        if (c == u'-' && next == u'-') {
            const qsizetype end = t.indexOf(u'\n', i);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u'/' && next == u'*') {
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (!sqlite && t[i] == u'/' && i + 1 < n && t[i + 1] == u'*') {
                    ++depth;
                    i += 2;
                } else if (t[i] == u'*' && i + 1 < n && t[i + 1] == u'/') {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            continue;
        }
        if (c == u'\'') {
            const bool escapes = !sqlite && nameEnd == i && sameWord(lastName, "e");
            i = quoted(i, c, escapes);
            tokens_.append({Token::Literal, literals_.last().value});
            continue;
        }
        if (c == u'"') {
            // A quoted name; on SQLite a text too when it names no column, so both.
            const qsizetype before = literals_.size();
            i = quoted(i, c, false);
            const QString name = literals_.last().value;
            if (!sqlite)
                literals_.resize(before);
            tokens_.append({Token::Name, name});
            continue;
        }
        if (sqlite && (c == u'[' || c == u'`')) {
            const qsizetype end = t.indexOf(c == u'[' ? u']' : u'`', i + 1);
            tokens_.append({Token::Name, t.mid(i + 1, (end < 0 ? n : end) - i - 1)});
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (!sqlite && c == u'$' && (i == 0 || !isNameCharacter(t[i - 1], true))) {
            qsizetype j = i + 1;
            if (j < n && isNameStart(t[j]))
                while (j < n && isNameCharacter(t[j], false))
                    ++j;
            if (j < n && t[j] == u'$') {
                const QString tag = t.mid(i, j - i + 1);
                Literal literal;
                literal.contentStart = j + 1;
                const qsizetype close = t.indexOf(tag, literal.contentStart);
                literal.contentEnd = close < 0 ? n : close;
                literal.close = tag;
                literal.closed = close >= 0;
                literal.value = t.mid(literal.contentStart, literal.contentEnd - literal.contentStart);
                literals_.append(literal);
                tokens_.append({Token::Literal, literal.value});
                i = close < 0 ? n : close + tag.size();
                continue;
            }
        }
        if (isNameStart(c)) {
            qsizetype j = i;
            while (j < n && isNameCharacter(t[j], !sqlite))
                ++j;
            lastName = t.mid(i, j - i);
            nameEnd = j;
            tokens_.append({Token::Name, lastName});
            i = j;
            continue;
        }
        if (c.isDigit()) {
            while (i < n && (t[i].isLetterOrNumber() || t[i] == u'.'))
                ++i;
            continue;
        }
        if (!c.isSpace())
            tokens_.append({Token::Mark, QString(c)});
        ++i;
    }
}

void StatementReading::judge(const QVariantList& values)
{
    const SchemaRegistry& registry = schema();
    bool settings = false;
    for (const Token& token : std::as_const(tokens_)) {
        if (token.kind != Token::Name)
            continue;
        if (sameWord(token.text, "password") || registry.isSecretColumn(token.text)) {
            namesPassword_ = true;
            return;
        }
        settings = settings || sameWord(token.text, "systun");
    }
    QStringList texts;
    for (const Literal& literal : std::as_const(literals_))
        texts.append(literal.value);
    for (const QVariant& v : values)
        if (v.typeId() == QMetaType::QString)
            texts.append(v.toString());
    for (const QString& text : std::as_const(texts))
        if ((settings && isPasswordSetting(text)) || holdsPasswordKey(text)) {
            namesPassword_ = true;
            return;
        }
    // An INSERT without its column list into a table that holds a secret column.
    const auto name = [&](qsizetype k, const char* word = nullptr) {
        return k < tokens_.size() && tokens_[k].kind == Token::Name && (!word || sameWord(tokens_[k].text, word));
    };
    const auto mark = [&](qsizetype k, QChar c) {
        return k < tokens_.size() && tokens_[k].kind == Token::Mark && tokens_[k].text == c;
    };
    bool inserting = false;
    for (qsizetype k = 0; k < tokens_.size(); ++k) {
        inserting = inserting || name(k, "insert") || name(k, "replace");
        if (!inserting || !name(k, "into") || !name(k + 1))
            continue;
        qsizetype table = k + 1;
        while (mark(table + 1, u'.') && name(table + 2))
            table += 2;
        qsizetype after = table + 1;
        if (name(after, "as"))
            after += 2;
        else if (name(after) && !name(after, "values") && !name(after, "select") && !name(after, "default") &&
                 !name(after, "with"))
            after += 1;
        if (!mark(after, u'(') && registry.holdsSecret(tokens_[table].text)) {
            namesPassword_ = true;
            return;
        }
    }
}

QString StatementReading::recorded() const
{
    if (!namesPassword_ || literals_.isEmpty())
        return text_;
    QString out;
    qsizetype copied = 0;
    for (const Literal& literal : literals_) {
        out += QStringView(text_).mid(copied, literal.contentStart - copied);
        out += QLatin1String("***");
        if (!literal.closed)
            out += literal.close;
        copied = literal.contentEnd;
    }
    out += QStringView(text_).mid(copied);
    return out;
}

QString StatementReading::recordedWords(const QString& words) const
{
    if (!namesPassword_ || literals_.isEmpty())
        return words;
    QStringList parts;
    const auto add = [&](const QString& part) {
        if (!part.isEmpty() && !parts.contains(part))
            parts.append(part);
    };
    for (const Literal& literal : literals_) {
        add(text_.mid(literal.contentStart, literal.contentEnd - literal.contentStart));
        add(literal.value);
    }
    // Texts side by side (one continued over a line break) stand for their values joined.
    QString joined;
    int run = 0;
    for (const Token& token : tokens_) {
        if (token.kind == Token::Literal) {
            joined += token.text;
            ++run;
            continue;
        }
        if (run > 1)
            add(joined);
        joined.clear();
        run = 0;
    }
    if (run > 1)
        add(joined);
    // The longest first, so that a literal inside another is not masked half.
    std::sort(parts.begin(), parts.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString out = words;
    for (const QString& part : std::as_const(parts))
        out = replacedWhole(out, part);
    return out;
}

DbKind recordsEngine()
{
    return dbKindOf(app().databaseType);
}

QString recordedStatement(const QString& statement)
{
    const bool literals = statement.contains(u'\'') || statement.contains(u'"') || statement.contains(u'$');
    return literals ? StatementReading(statement, recordsEngine()).recorded() : statement;
}

TypedStatement::TypedStatement(const QString& statement)
    : reading_(statement, recordsEngine()), outer_(std::exchange(g_typed, this))
{
}

TypedStatement::~TypedStatement()
{
    g_typed = outer_;
}

QString typedStatementWords(const QString& words)
{
    return g_typed ? g_typed->reading().recordedWords(words) : words;
}

}  // namespace vitalora
