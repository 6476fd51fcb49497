#pragma once
// A statement read as its engine reads it, for every record of it (the error and query logs, the
// failed statements' rows, the recent statements, the SQL window's log line): its literals and
// comments, and whether it names a password. A statement that names one is recorded with every
// literal's content replaced by ***, its shape kept; any other is recorded as typed, so that the
// log still says which row a hand edit touched.
//
// What the reading knows of each engine: quoted texts ('...', a doubled quote standing for itself)
// on all; comments "-- ..." to the line's end and "/* ... */"; PostgreSQL's E'...' (backslash
// escapes), U&'...', dollar-quoted texts ($tag$...$tag$) and nested comments; SQLite's
// double-quoted texts (a "..." that names no column is a text there) and its [...] and `...`
// names. A text cut short runs to the statement's end. Texts side by side over a line break (one
// continued text) are literals each.

#include "data/dialect.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace vitalora {

class StatementReading {
public:
    // values: the statement's bound values, which name a password as its literals do.
    StatementReading(const QString& statement, DbKind engine, const QVariantList& values = {});

    // Whether the statement names a password: the word PASSWORD outside a literal or comment, a
    // column the schema registry marks secret, an INSERT without its column list into a table that
    // holds one, SYSTUN beside a password setting's code (a literal or a value), or a
    // connection-string password key (pwd=, password=) in a literal or a value.
    bool namesPassword() const { return namesPassword_; }
    // The statement as its records hold it: when it names a password, each literal as its quotes
    // and prefix with *** between ('x' gives '***', E'x' E'***', $q$x$q$ $q$***$q$, on SQLite "x"
    // "***"); else as typed.
    QString recorded() const;
    // The engine's words about the statement as the records hold them: when it names a password,
    // every literal of it that they repeat (as written or as the value it stands for) is ***.
    QString recordedWords(const QString& words) const;

private:
    struct Literal {
        qsizetype contentStart = 0;
        qsizetype contentEnd = 0;   // the closing delimiter follows (or the text ended)
        QString close;              // the closing delimiter, added where the text ended without it
        bool closed = true;
        QString value;              // what the literal stands for
    };
    void read(DbKind engine);
    void judge(const QVariantList& values);

    QString text_;
    QList<Literal> literals_;
    // The names outside literals and comments (words and quoted names), in order, with the
    // punctuation the INSERT rule reads.
    struct Token {
        enum Kind { Name, Literal, Mark } kind = Name;
        QString text;
    };
    QList<Token> tokens_;
    bool namesPassword_ = false;
};

// The engine a record of a statement is read for: the program's database.
DbKind recordsEngine();
// A statement as its records hold it (StatementReading::recorded), read for recordsEngine(); at
// once, when it holds no literal at all.
QString recordedStatement(const QString& statement);

// A statement typed by a person (the SQL window's), for as long as it runs: while it lives, the
// words of every error the database raises pass through its recordedWords, so that a literal the
// engine repeats in its refusal (a failing row, a trigger's message) is kept out of the records
// and messages as its statement's literals are.
class TypedStatement {
public:
    explicit TypedStatement(const QString& statement);
    ~TypedStatement();
    TypedStatement(const TypedStatement&) = delete;
    TypedStatement& operator=(const TypedStatement&) = delete;
    const StatementReading& reading() const { return reading_; }

private:
    StatementReading reading_;
    const TypedStatement* outer_;
};
// The database's words of an error, as the typed statement running now lets them stand.
QString typedStatementWords(const QString& words);

}  // namespace vitalora
