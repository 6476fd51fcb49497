#pragma once
// A piece of SQL that carries values: text with "?" placeholders and the values bound to them, in
// order. Values never go into SQL text; identifiers come from code, never from what a user typed.

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace vitalora {

struct SqlFragment {
    QString text;
    QVariantList values;

    SqlFragment() = default;
    SqlFragment(const char* sql) : text(QString::fromUtf8(sql)) {}
    SqlFragment(QString sql) : text(std::move(sql)) {}
    SqlFragment(QString sql, QVariantList bound) : text(std::move(sql)), values(std::move(bound)) {}

    // "?" bound to the value.
    static SqlFragment value(const QVariant& v) { return SqlFragment(QStringLiteral("?"), {v}); }

    bool isBlank() const { return text.trimmed().isEmpty(); }
    // The text with its values after it, for logs and the recent statements.
    QString display() const;

    SqlFragment& operator+=(const SqlFragment& other)
    {
        text += other.text;
        values += other.values;
        return *this;
    }
    SqlFragment& operator+=(const QString& sql)
    {
        text += sql;
        return *this;
    }
    SqlFragment& operator+=(const char* sql)
    {
        text += QString::fromUtf8(sql);
        return *this;
    }
};

inline SqlFragment operator+(SqlFragment a, const SqlFragment& b)
{
    a += b;
    return a;
}
inline SqlFragment operator+(SqlFragment a, const QString& b)
{
    a += b;
    return a;
}
inline SqlFragment operator+(SqlFragment a, const char* b)
{
    a += b;
    return a;
}

// Joins fragments with a separator (" and ", ",").
SqlFragment joinFragments(const QList<SqlFragment>& parts, const QString& separator);

}  // namespace vitalora
