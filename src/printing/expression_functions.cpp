/*
 * Holds the text functions that print expressions call by name, and the variables those functions
 * share. A call enters through DYNFUNC::call, which looks the name up in one program-wide registry
 * and passes on the DYNFUNC object and five argument texts; the function turns texts into numbers
 * or dates as it needs and returns text. Most functions work from their arguments, while r_addvar,
 * r_getval and r_showvars use the object's variables, so a value must be set before a later
 * expression reads it. The registry fills itself on first use and needs no set-up call;
 * registerExpressionFunctions empties and refills that same registry.
 */
#include "printing/expression_functions.h"

#include "data/transaction.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/formatting.h"
#include "data/private_files.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace vitalora {

namespace {

constexpr int kDivisionByZero = 11;
// The blanks of a date that is no date ("dd/MMM/yyyy" is 11 characters wide).
constexpr int kNoDateWidth = 11;

// Leading and trailing blanks removed (blanks only: tabs and line breaks stay).
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    // Stopping at first keeps a text of blanks only from running past its start; it comes out
    // empty.
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

// A whole-number parameter (width, line, field, kind): rounded half to even, within -32768..32767.
int wholeNumber(const QString& text)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double value = std::nearbyint(toNumber(text));
    // Written as a negated range so that NaN, which fails both comparisons, raises the error too;
    // converting it to int would be undefined. The range applies after rounding: 32767.4 passes,
    // 32767.5 becomes 32768 and fails.
    if (!(value >= -32768 && value <= 32767))
        throw Error(err::Overflow, QStringLiteral("Overflow"));
    return int(value);
}

// The text of a calculated number. A double that grows too large becomes infinity without any
// exception, so the arithmetic functions return through here to turn that into an error.
QString numberResult(double value)
{
    if (!std::isfinite(value))
        throw Error(err::Overflow, QStringLiteral("Overflow"));
    return nullToText(QVariant(value));
}

// A date pattern written with d, M/m, y, H/h and s (m after an hour or before seconds means minutes)
// as a Qt pattern; any other letter is printed as it stands.
QString qtDatePattern(const QString& pattern)
{
    QString out;
    // Set by an hour and cleared by the next run of m, so only the first m after an hour is
    // minutes on that ground. "dd/mm/yyyy hh:mm" becomes "dd/MM/yyyy HH:mm".
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        qsizetype run = 1;
        // A run ignores letter case, so "Mm" counts as one run of two.
        while (i + run < pattern.size() && pattern[i + run].toLower() == lower)
            ++run;
        switch (lower.unicode()) {
        case u'd':
            out += QString(std::min<qsizetype>(run, 4), u'd');
            break;
        case u'y':
            out += run >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
            break;
        case u'h':
            out += run >= 2 ? QStringLiteral("HH") : QStringLiteral("H");
            afterHour = true;
            break;
        case u's':
            out += run >= 2 ? QStringLiteral("ss") : QStringLiteral("s");
            break;
        case u'm': {
            // Looks past separators to the next letter: in "mm:ss" it finds s, which makes this
            // run minutes even with no hour before it.
            qsizetype next = i + run;
            while (next < pattern.size() && !pattern[next].isLetter())
                ++next;
            const bool minutes = afterHour || (next < pattern.size() && pattern[next].toLower() == u's');
            out += minutes ? QString(std::min<qsizetype>(run, 2), u'm') : QString(std::min<qsizetype>(run, 4), u'M');
            afterHour = false;
            break;
        }
        default:
            if (c.isLetter() || c == u'\'')
                for (qsizetype k = 0; k < run; ++k)
                    out += c == u'\'' ? QStringLiteral("''") : QStringLiteral("'") + c + QStringLiteral("'");
            else
                out += QString(run, c);
        }
        i += run;
    }
    return out;
}

// The C locale keeps month and day names English whatever the language of the computer.
QString englishDate(const QDateTime& value, const QString& qtPattern)
{
    return QLocale::c().toString(value, qtPattern);
}

// r_iif and r_iifn: position 3 when value (0) stands in the relation (1) to the comparison (2),
// position 4 when not, an empty text for any other operator.
QString choose(const ExpressionArgs& a, int order)
{
    // order is the sign of a comparison the caller has already made. With "5", "<" and "10",
    // r_iifn passes -1 and gets position 3; r_iif compares them as texts, passes a positive order
    // and gets position 4. The operator must match exactly, without blanks.
    const QString& op = a[1];
    bool holds;
    if (op == u"=")
        holds = order == 0;
    else if (op == u"<")
        holds = order < 0;
    else if (op == u"<=")
        holds = order <= 0;
    else if (op == u">")
        holds = order > 0;
    else if (op == u">=")
        holds = order >= 0;
    else
        return {};
    return holds ? a[3] : a[4];
}

// One SELECT statement: the first word SELECT and no ";" outside quotes but at the end.
bool isOneSelect(QString& sql)
{
    // Shortens the caller's own string, so r_query runs the statement without its closing
    // semicolons and blanks.
    while (sql.endsWith(u';') || sql.endsWith(u' '))
        sql.chop(1);
    // The character after the word must be white space, so "selection" is refused, and so is
    // "select*".
    if (!sql.startsWith(QStringLiteral("select"), Qt::CaseInsensitive) || (sql.size() > 6 && !sql[6].isSpace()))
        return false;
    // Holds the quote that is open, null outside quotes. A doubled quote inside a literal closes
    // and reopens it at once, so it needs no case of its own.
    QChar quote;
    for (QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            return false;
        }
    }
    return true;
}

QString r_query(const ExpressionArgs& a)
{
    // Double quotes become single ones, so a template may write a text literal with either; a
    // double-quoted column name turns into a literal as well.
    QString sql = a[0].trimmed().replace(u'"', u'\'');
    if (!isOneSelect(sql))
        throw Error(err::StatementFailed, QStringLiteral("Only one Select command is allowed in r_query"));
    try {
        // The first word says little (SELECT ... INTO makes a table on PostgreSQL, a function can
        // write): the database itself is told to refuse every write while the statement runs.
        const ReadOnlyScope readOnly(dbConnection());
        // Declared after readOnly and therefore destroyed before it: the recordset is gone by the
        // time the scope ends.
        const Recordset rs = openRecordset(SqlFragment(sql), adOpenStatic, adLockReadOnly, &dbConnection());
        // Only the first column of the first row is used; no row gives an empty text.
        return rs.eof() || rs.fieldCount() == 0 ? QString() : nullToText(rs.value(0));
    } catch (const Error& e) {
        // The failure is recorded and logged with its statement, then passed on unchanged to the
        // caller. The refusal above is raised outside this try and is not logged here.
        setCurrentError(e);
        writeLog(nullptr, 1, QStringLiteral("Query is ") + sql, false);
        throw;
    }
}

// Lists the names given to addvarcoll, so a variable set only through r_addvar does not appear,
// and a name added twice appears twice with its present value.
QString r_showvars(DYNFUNC& library)
{
    QString text;
    for (const QString& name : library.varcollkeys)
        text += QStringLiteral(" Key [") + name + QStringLiteral("] Value [") + library.variable(name) +
                QStringLiteral("] \r\n");
    msgBox(text);
    QFile file(programFile(QStringLiteral("key.txt")));
    // The write is tried only once the file is open. Either failure is shown as a message, not
    // raised, so the expression still ends normally with an empty text.
    if (!openOwnerOnly(file, QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write((text + QStringLiteral("\r\n")).toUtf8()) < 0)
        msgBox(file.errorString());
    return {};
}

QString r_mydateformat(const ExpressionArgs& a)
{
    const QDateTime date = toDateValue(a[0]);
    // Blanks of full date width keep the following columns in line. This test precedes the one for
    // plain numbers, so a number whose date falls under the limit gives blanks too.
    if (zeroDate().daysTo(date) < 3)
        return spaces(kNoDateWidth);
    // A text that is just a number is returned as it came, not as the date toDateValue made of it.
    bool plainNumber = false;
    a[0].trimmed().toDouble(&plainNumber);
    if (plainNumber)
        return a[0];
    return englishDate(date, qtDatePattern(a[1]));
}

QString r_myformat(const ExpressionArgs& a)
{
    // A blank kind means Decimals and a blank width means 0. Position 2 is a switch tested only
    // for being blank, so even "N" turns it on.
    const int kind = trimBlanks(a[1]).isEmpty() ? amount::Decimals : wholeNumber(a[1]);
    const int width = trimBlanks(a[3]).isEmpty() ? 0 : wholeNumber(a[3]);
    return formatAmount(toNumber(a[0]), kind, false, true, width, !trimBlanks(a[2]).isEmpty(), true, -1, false,
                        false);
}

QString r_database()
{
    QString name = dbConnection().driverDatabaseName();
    if (dbConnection().kind() == DbKind::Sqlite) {
        // The SQLite name is a file path: "/data/shop.v2.db" gives "/data/shop.v2", losing only
        // the last suffix.
        const QFileInfo file(name);
        name = file.path() + QLatin1Char('/') + file.completeBaseName();
    }
    return trimBlanks(name);
}

void addExpressionFunctions(ExpressionFunctions& f)
{
    using A = const ExpressionArgs&;
    f.add(QStringLiteral("r_ntoa"), [](DYNFUNC&, A a) { return amountInWords(toNumber(QString(a[0]).remove(u','))); });
    // Widths pass through wholeNumber here and below, so 40000 raises Overflow before any padding
    // starts.
    f.add(QStringLiteral("r_padl"), [](DYNFUNC&, A a) { return padLeft(a[0], wholeNumber(a[1])); });
    f.add(QStringLiteral("r_padr"), [](DYNFUNC&, A a) { return padRight(a[0], wholeNumber(a[1])); });
    f.add(QStringLiteral("r_padc"), [](DYNFUNC&, A a) { return padCentre(a[0], wholeNumber(a[1])); });
    f.add(QStringLiteral("r_trim"), [](DYNFUNC&, A a) { return trimBlanks(a[0]); });
    f.add(QStringLiteral("r_ucase"), [](DYNFUNC&, A a) { return a[0].toUpper(); });
    f.add(QStringLiteral("r_concat"), [](DYNFUNC&, A a) { return a[0] + a[1] + a[2] + a[3] + a[4]; });
    f.add(QStringLiteral("r_mycdbl"), [](DYNFUNC&, A a) { return numberResult(toNumber(a[0])); });
    f.add(QStringLiteral("r_iif"), [](DYNFUNC&, A a) { return choose(a, a[0].compare(a[2], Qt::CaseSensitive)); });
    f.add(QStringLiteral("r_iifn"), [](DYNFUNC&, A a) {
        const double value = toNumber(a[0]);
        const double comparison = toNumber(a[2]);
        return choose(a, value < comparison ? -1 : value > comparison ? 1 : 0);
    });
    f.add(QStringLiteral("r_date"),
          [](DYNFUNC&, A) { return englishDate(QDateTime::currentDateTime(), QStringLiteral("dd/MMM/yyyy")); });
    f.add(QStringLiteral("r_time"),
          [](DYNFUNC&, A) { return englishDate(QDateTime::currentDateTime(), QStringLiteral("dd/MMM/yyyy H:mm")); });
    f.add(QStringLiteral("r_user"), [](DYNFUNC&, A) { return app().currentUser; });
    // Adds all five positions, the running value included, whereas r_mul, r_sub and r_div read
    // just the first two.
    f.add(QStringLiteral("r_add"), [](DYNFUNC&, A a) {
        double sum = 0;
        for (const QString& text : a)
            sum += toNumber(text);
        return numberResult(sum);
    });
    f.add(QStringLiteral("r_mul"), [](DYNFUNC&, A a) { return numberResult(toNumber(a[0]) * toNumber(a[1])); });
    f.add(QStringLiteral("r_sub"), [](DYNFUNC&, A a) { return numberResult(toNumber(a[0]) - toNumber(a[1])); });
    f.add(QStringLiteral("r_div"), [](DYNFUNC&, A a) {
        const double divisor = toNumber(a[1]);
        // Without this test the quotient would be infinite or NaN, and numberResult would report
        // Overflow instead.
        if (divisor == 0)
            throw Error(kDivisionByZero, QStringLiteral("Division by zero"));
        return numberResult(toNumber(a[0]) / divisor);
    });
    // Rounds downwards, not towards zero: -2.5 gives -3.
    f.add(QStringLiteral("r_int"), [](DYNFUNC&, A a) { return numberResult(std::floor(toNumber(a[0]))); });
    f.add(QStringLiteral("r_myformat"), [](DYNFUNC&, A a) { return r_myformat(a); });
    f.add(QStringLiteral("r_mydateformat"), [](DYNFUNC&, A a) { return r_mydateformat(a); });
    f.add(QStringLiteral("r_strbreak"),
          [](DYNFUNC&, A a) { return wrapLine(a[0], wholeNumber(a[1]), wholeNumber(a[2]), true); });
    f.add(QStringLiteral("r_strtok"), [](DYNFUNC&, A a) { return nthToken(wholeNumber(a[1]), a[0], a[2]); });
    // Stores the running value under the name in position 1 and returns an empty text, so the
    // assignment itself prints nothing.
    f.add(QStringLiteral("r_addvar"), [](DYNFUNC& d, A a) {
        d.setVariable(a[1], a[0]);
        return QString();
    });
    f.add(QStringLiteral("r_getval"), [](DYNFUNC& d, A a) { return d.variable(a[0]); });
    f.add(QStringLiteral("r_gettunval"), [](DYNFUNC&, A a) {
        return isSecretSetting(a[0]) ? QString() : trimBlanks(getTuning(a[0]));
    });
    f.add(QStringLiteral("r_database"), [](DYNFUNC&, A) { return r_database(); });
    f.add(QStringLiteral("r_print"), [](DYNFUNC&, A a) { return a[0]; });
    f.add(QStringLiteral("r_len"), [](DYNFUNC&, A a) { return QString::number(trimBlanks(a[0]).size()); });
    f.add(QStringLiteral("r_query"), [](DYNFUNC&, A a) { return r_query(a); });
    f.add(QStringLiteral("r_showvars"), [](DYNFUNC& d, A) { return r_showvars(d); });
}

}  // namespace

ExpressionFunctions& expressionFunctions()
{
    // Built once, on the first call, and shared by every caller; a function added through the
    // reference stays until the registry is refilled.
    static ExpressionFunctions functions = [] {
        ExpressionFunctions f(QStringLiteral("DYNFUNC"));
        addExpressionFunctions(f);
        return f;
    }();
    return functions;
}

void registerExpressionFunctions()
{
    ExpressionFunctions& f = expressionFunctions();
    // Clearing first drops additions and replacements made since. The object stays the same, so
    // references already held remain valid.
    f.clear();
    addExpressionFunctions(f);
}

bool isSecretSetting(const QString& code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.compare(u"sypwdtarget", Qt::CaseInsensitive) == 0 ||
        trimmed.compare(u"SYCHKRUNRULE", Qt::CaseInsensitive) == 0)
        return true;
    // A setting in the cache also counts as secret by its caption, whatever its code.
    const syprop* setting = app().tuningCache.find(trimmed);
    return setting && setting->varcap.contains(QStringLiteral("password"), Qt::CaseInsensitive);
}

// Copies of the object share this collection, but each has its own varcollkeys.
DYNFUNC::DYNFUNC() : varcoll(std::make_shared<Collection<QString>>()) {}

QString DYNFUNC::getval(const QString& STR1) const
{
    const qsizetype caret = STR1.indexOf(u'^');
    if (caret < 0)
        return STR1;
    // "Total ^amt^ due" yields the value of amt alone; the words around the carets are dropped.
    return variable(STR1.mid(caret + 1).section(u'^', 0, 0).trimmed());
}

void DYNFUNC::setVariable(const QString& name, const QString& value)
{
    if (name.isEmpty())   // a variable needs a name; nothing could read it back
        return;
    if (varcoll->contains(name))
        varcoll->remove(name);
    varcoll->add(value, name);
}

void DYNFUNC::addvarcoll(const QString& colcode, const QVariant& colval)
{
    setVariable(colcode, nullToText(colval));
    varcollkeys.append(colcode);
}

QString DYNFUNC::variable(const QString& name) const
{
    const QString* value = varcoll->find(name);
    // A caller cannot tell an absent variable from one that holds an empty text.
    return value ? *value : QString();
}

QString DYNFUNC::call(const QString& name, const ExpressionArgs& args)
{
    return expressionFunctions().call(name, *this, args);
}

}  // namespace vitalora
