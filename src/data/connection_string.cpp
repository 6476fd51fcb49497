#include "data/connection_string.h"

#include "data/statement_reading.h"


namespace vitalora {

ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString cs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && (text[i] == u';' || text[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        QString value;
        while (i < n && text[i] == u' ')
            ++i;
        if (i < n && text[i] == u'{') {
            ++i;
            while (i < n) {
                if (text[i] == u'}') {
                    if (i + 1 < n && text[i + 1] == u'}') {
                        value += u'}';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            while (i < n && text[i] != u';')
                ++i;
        } else {
            const qsizetype semi = text.indexOf(u';', i);
            const qsizetype end = semi < 0 ? n : semi;
            value = text.mid(i, end - i).trimmed();
            i = end;
        }
        if (!key.isEmpty())
            cs.items_.append({key, value});
    }
    return cs;
}

QString ConnectionString::value(std::initializer_list<const char*> keys) const
{
    for (const char* key : keys)
        for (const auto& item : items_)
            if (item.first.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                return item.second;
    return {};
}

bool ConnectionString::has(const QString& key) const
{
    for (const auto& item : items_)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ConnectionString::set(const QString& key, const QString& value)
{
    for (auto& item : items_)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0) {
            item.second = value;
            return;
        }
    items_.append({key, value});
}

void ConnectionString::remove(const QString& key)
{
    items_.removeIf([&](const auto& item) { return item.first.compare(key, Qt::CaseInsensitive) == 0; });
}

QString ConnectionString::toString() const
{
    QString out;
    for (const auto& item : items_) {
        QString v = item.second;
        if (v.contains(u';') || v.contains(u'{') || v.contains(u'}') || v != v.trimmed())
            v = QLatin1Char('{') + QString(v).replace(QStringLiteral("}"), QStringLiteral("}}")) + QLatin1Char('}');
        out += item.first + QLatin1Char('=') + v + QLatin1Char(';');
    }
    return out;
}

namespace {

bool isKeyCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// A key that names a password: pwd, Password, DbPassword, FirstPassword, db_password, sypwdtarget ...
bool isPasswordKey(QStringView key)
{
    return key.contains(QLatin1String("pwd"), Qt::CaseInsensitive) ||
           key.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

bool opensQuotedValue(const QString& text, qsizetype at)
{
    return at < text.size() && (text[at] == u'{' || text[at] == u'\'' || text[at] == u'"');
}

// Where the value that starts at `from` ends: at the next ";" or the end of the text. A value that
// opens with a brace or a quote runs at least to its closing one ("}}" or a doubled quote inside
// stands for itself), and to the end of the text when it is never closed. The closing one is looked
// for from `searchFrom` on (when later than the value's start).
qsizetype valueEnd(const QString& text, qsizetype from, qsizetype searchFrom)
{
    const qsizetype n = text.size();
    qsizetype i = from;
    if (opensQuotedValue(text, from)) {
        const QChar close = text[from] == u'{' ? QChar(u'}') : text[from];
        for (i = std::max(from + 1, searchFrom);; ++i) {
            if (i >= n)
                return n;
            if (text[i] != close)
                continue;
            if (i + 1 < n && text[i + 1] == close) {
                ++i;
                continue;
            }
            ++i;
            break;
        }
    }
    const qsizetype semi = text.indexOf(u';', i);
    return semi < 0 ? n : semi;
}

// Calls found(keyEnd, equals, from) for each password key followed by "=", in order: the last word
// before each "=" (blanks between them allowed) is its key; keyEnd is where it ends, equals where
// its "=" stands and from where its value begins (past blanks). found answers whether to go on.
template <typename Found> void forEachPasswordKey(const QString& text, Found&& found)
{
    const qsizetype n = text.size();
    qsizetype keyStart = -1;
    qsizetype keyEnd = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (isKeyCharacter(c)) {
            if (keyStart < 0 || keyEnd != i)
                keyStart = i;
            keyEnd = i + 1;
        } else if (c == u'=' && keyStart >= 0 && isPasswordKey(QStringView(text).mid(keyStart, keyEnd - keyStart))) {
            qsizetype from = i + 1;
            while (from < n && text[from].isSpace())
                ++from;
            if (!found(keyEnd, i, from))
                return;
            keyStart = -1;
        } else if (!c.isSpace()) {
            keyStart = -1;
        }
    }
}

}  // namespace

QString maskPasswords(const QString& text)
{
    // Most texts hold no password at all: they come back as they are.
    if (!mayHoldPassword(text))
        return text;
    // One pass over the keys. A password key met inside a value being masked may carry the masking
    // further (a brace it opens), never less far.
    QString out;
    qsizetype copied = 0;
    qsizetype maskFrom = -1;   // text[maskFrom, maskTo) becomes "=***"
    qsizetype maskTo = -1;
    auto closeMask = [&] {
        out += QStringView(text).mid(copied, maskFrom - copied);
        out += QLatin1String("=***");
        copied = maskTo;
        maskFrom = -1;
    };
    forEachPasswordKey(text, [&](qsizetype keyEnd, qsizetype equals, qsizetype from) {
        if (maskFrom >= 0 && equals >= maskTo)
            closeMask();
        if (maskFrom < 0) {
            maskFrom = keyEnd;
            maskTo = valueEnd(text, from, from);
        } else if (opensQuotedValue(text, from)) {
            // A plain value ends at the next ";", never past the masked text's end. A braced or
            // quoted one may go further: its closing one is looked for from the masked text's
            // end, so each character is searched once; a value that in truth closes earlier
            // masks more than it needs, never less.
            maskTo = std::max(maskTo, valueEnd(text, from, maskTo));
        }
        return true;
    });
    if (maskFrom >= 0)
        closeMask();
    out += QStringView(text).mid(copied);
    // Then the literals, in what the keys left: each pass only ever masks more.
    return StatementReading(out, DbKind::Postgres).recorded();
}

bool mayHoldPassword(const QString& text)
{
    const qsizetype n = text.size();
    const QChar* d = text.constData();
    auto lower = [&](qsizetype i) { return char16_t(d[i].unicode() | 0x20); };
    for (qsizetype i = 0; i + 2 < n; ++i) {
        if (lower(i) != u'p')
            continue;
        if (lower(i + 1) == u'w' && lower(i + 2) == u'd')
            return true;
        if (i + 7 < n && QStringView(text).mid(i, 8).compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool holdsPasswordKey(const QString& text)
{
    bool held = false;
    if (mayHoldPassword(text))
        forEachPasswordKey(text, [&](qsizetype, qsizetype, qsizetype) {
            held = true;
            return false;
        });
    return held;
}

}  // namespace vitalora
