#include "data/connection_string.h"

#include <QRegularExpression>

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
// True when "pwd" or "password" (any case) occurs: a quick scan, since every logged statement
// passes here.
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
        if (i + 7 < n && text.mid(i, 8).compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
}  // namespace

QString maskPasswords(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\b(pwd|password)\s*=\s*(\{(?:[^}]|\}\})*\}|[^;]*))"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Most texts hold no password at all: spare them the pattern.
    if (!mayHoldPassword(text))
        return text;
    QString out = text;
    out.replace(pattern, QStringLiteral("\\1=***"));
    return out;
}

}  // namespace vitalora
