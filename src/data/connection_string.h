#pragma once
// Connection strings: "key=value;" lists. SQLite "Database=<path>;", PostgreSQL
// "Host=..;Port=..;Database=..;" with "uid"/"pwd" (or User/Password) for the login; ODBC kinds
// pass through. A value holding ";" stands in braces, "}" doubled, as ODBC writes it.

#include <QList>
#include <QPair>
#include <QString>

namespace vitalora {

class ConnectionString {
public:
    static ConnectionString parse(const QString& text);

    // The value of the first key given that is present (keys compared without regard to case).
    QString value(std::initializer_list<const char*> keys) const;
    bool has(const QString& key) const;
    void set(const QString& key, const QString& value);   // replaces or appends
    void remove(const QString& key);
    QString toString() const;
    const QList<QPair<QString, QString>>& items() const { return items_; }

private:
    QList<QPair<QString, QString>> items_;
};

// The text with every password value replaced by "***" (pwd=, password=), for anything shown or
// logged.
QString maskPasswords(const QString& text);

}  // namespace vitalora
