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

// The text with every password value replaced by "***", for anything shown or logged. A password
// key is any key holding "pwd" or "password" in any letter case (pwd, Password, DbPassword,
// FirstPassword, db_password); its value runs to the next ";", or past it to the closing brace or
// quote it opens with, or to the end of the text when that is never closed: "pwd={a;b}" and
// "pwd={a;secret" both give "pwd=***". What is left is then read as a server reads a statement
// (data/statement_reading.h): when it names a password, each of its literals ('...', E'...',
// U&'...', $tag$...$tag$) is masked: "password 'x'" gives "password '***'".
QString maskPasswords(const QString& text);
// Whether the text holds a password key followed by "=" (a connection string's password).
bool holdsPasswordKey(const QString& text);
// Whether "pwd" or "password" occurs in the text in any letter case: a quick scan that every
// text these read passes first.
bool mayHoldPassword(const QString& text);

}  // namespace vitalora
