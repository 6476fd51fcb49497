/*
 * Expands a print template: plain text is copied, printer words between backquotes become printer
 * codes, and each expression between braces is replaced by its value. The template is read once, a
 * character at a time, while fields, literals and function results fill the slots of the current
 * expression. Field names are looked up in the current record of the data or in the heading
 * records, which are searched from the first one each time. An error thrown by a field becomes
 * text in the output, so the rest of the template still prints.
 */
#include "printing/template_expansion.h"

#include "data/conversions.h"
#include "data/formatting.h"
#include "data/printer_codes.h"
#include "data/recordset.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"

#include <QLocale>
#include <algorithm>

namespace vitalora {

namespace {

bool isBlank(const QString& text)
{
    // Only the space counts, not a tab; empty text is blank too.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

[[noreturn]] void noRecordset(const QString& name)
{
    throw Error(err::ObjectNotSet, QStringLiteral("No record to read %1 from").arg(name), QStringLiteral("templateFieldValue"));
}

QString headingValue(const QString& field, bool percentage, Recordset* headings, const QString& name)
{
    if (!headings || !headings->isOpen())
        noRecordset(name);
    // The search moves the heading recordset and leaves it on the matching row, or at its end. A
    // code that is not found gives empty text, not an error.
    for (headings->moveFirst(); !headings->eof(); headings->moveNext()) {
        if (nullToText(headings->value(QStringLiteral("hcode"))).trimmed().toUpper() != field)
            continue;
        if (percentage)
            return nullToText(QVariant(toNumber(headings->value(QStringLiteral("amtp")))));
        const QVariant value = headings->value(QStringLiteral("value"));
        if (isNull(value) || isEmpty(value))
            return {};
        // A number is formatted as an amount only when the row's amtval is not 0 either; a value
        // of 0 is returned as its own text.
        if (toNumber(value) != 0 && toNumber(headings->value(QStringLiteral("amtval"))) != 0)
            return formatAmount(value, amount::Decimals, false, true, 0);
        return nullToText(value);
    }
    return {};
}

// The state of one expression between its braces.
struct Expression {
    // Slot 0 holds the value so far, slots 1 to 4 the arguments chosen by @, #, $ and %. A
    // function's result goes into slot 0, so a second function after another "|" works on it.
    ExpressionArgs slots;
    int slot = 0;
    QString text;       // everything typed since the "{" (but braces)
    QString caption;    // the text before a field reference that holds "&&"
    QString failure;    // what to print instead, once a function or field failed

    void clearCallArguments()
    {
        for (int i = 1; i < 5; ++i)
            slots[i].clear();
        slot = 0;
    }
    QString value() const
    {
        if (!failure.isEmpty())
            return failure;
        QString v = slots[0];
        if (caption.isEmpty() || isBlank(v))
            return v;
        // The caption takes the place of as many characters of the padded value, so that both
        // together keep its width: blanks at the end first, then blanks at the start (a value
        // aligned right keeps its digits), then the value's own end.
        const QString shown = QString(caption).remove(QStringLiteral("&&"));
        // Example: the caption "Qty: &&" on the value "     12.00" takes 5 characters, all from
        // the blanks at the start, and prints "Qty: 12.00", again 10 wide. A caption longer than
        // the value leaves only the caption.
        qsizetype give = shown.size();
        for (; give > 0 && v.endsWith(u' '); --give)
            v.chop(1);
        for (; give > 0 && v.startsWith(u' '); --give)
            v.remove(0, 1);
        v.chop(give);
        return shown + v;
    }
};

enum class Reading { Plain, Literal, Field, FunctionName };

}  // namespace

QString expressionFailureText(const QString& what, const QString& description)
{
    return QStringLiteral("#ERROR %1: %2#").arg(what, description);
}

QString expandTemplate(const QString& templateText, const Recordset* data, DYNFUNC& library, Recordset* headings)
{
    // Without a brace, a field's bracket, a printer word's quote or the escape there is nothing to
    // expand: the text stands as it is (a page heading's lines, every page).
    if (std::none_of(templateText.cbegin(), templateText.cend(), [](QChar c) {
            return c == u'{' || c == u'}' || c == u'[' || c == u']' || c == u'`' || c == u'~';
        }))
        return templateText;
    QString out;
    bool inExpression = false;
    bool inWord = false;
    bool escaped = false;
    Reading reading = Reading::Plain;
    QString collected;   // a literal, field name or function name being read
    QString word;        // a printer word being read
    Expression e;

    auto callFunction = [&] {
        const QString name = collected;
        collected.clear();
        reading = Reading::Plain;
        // After a failure nothing more is called until "}" starts a fresh expression, so the first
        // error is the one printed.
        if (e.failure.isEmpty()) {
            try {
                e.slots[0] = library.call(name, e.slots);
            } catch (const Error& error) {
                // A name that no function has brings up a message, and slot 0 keeps its value,
                // which is then printed. The same error under a known name is printed as failure
                // text like any other.
                if (error.number() == err::MethodMissing && !expressionFunctions().has(name))
                    msgBox(QStringLiteral("Function not found ") + error.description() + QLatin1Char(' ') + name,
                           MsgButtons::Ok, MsgIcon::Critical);
                else
                    e.failure = expressionFailureText(name, error.description());
            }
        }
        e.clearCallArguments();
    };
    auto readField = [&] {
        const QString name = collected;
        collected.clear();
        reading = Reading::Plain;
        if (!e.failure.isEmpty())
            return;
        try {
            e.slots[e.slot] = templateFieldValue(name, data, headings);
        } catch (const Error& error) {
            e.failure = expressionFailureText(QLatin1Char('[') + name + QLatin1Char(']'), error.description());
        }
    };

    // The order of the tests matters. A literal comes first, so "}", "~" and "`" inside quotes are
    // plain characters; then the escape; then the end of a function name, before the character
    // that ended it gets its own meaning.
    auto step = [&](QChar c) {
        if (reading == Reading::Literal) {
            if (c == u'\'') {
                e.slots[e.slot] = library.getval(collected);
                collected.clear();
                reading = Reading::Plain;
            } else if (c != u'{') {
                collected += c;
            }
            return;
        }
        // "~{" prints "{"; before a character other than a brace the "~" just vanishes.
        if (escaped) {
            escaped = false;
            if (c == u'{' || c == u'}') {
                out += c;
                return;
            }
        }
        if (c == u'~') {
            escaped = true;
            return;
        }
        // Arguments stand before the name: "{[QTY]@'2'|F}" fills slots 0 and 1, and the "}" calls
        // F with them. In "|F|G" the second "|" first calls F and then, further down, starts the
        // name G.
        if (reading == Reading::FunctionName &&
            (c == u'|' || c == u'}' || c == u'{' || c == u' ' || c == u'\'' || c == u'@' || c == u'#' || c == u'$' ||
             c == u'[' || c == u'`'))
            callFunction();
        if (c == u'`') {
            if (inWord)
                out += printerCodeForWord(word);
            word.clear();
            inWord = !inWord;
            return;
        }
        if (c == u'{') {
            inExpression = true;
            e.text.clear();
            e.caption.clear();
            if (reading == Reading::Field)
                collected.clear();
            reading = Reading::Plain;
            return;
        }
        if (c == u'}') {
            if (inExpression)
                out += e.value();
            inExpression = false;
            e = Expression();
            collected.clear();
            reading = Reading::Plain;
            return;
        }
        if (inWord) {
            if (c != u'[' && c != u']')
                word += c;
            return;
        }
        if (!inExpression) {
            if (c != u'[' && c != u']')
                out += c;
            return;
        }
        switch (reading) {
        case Reading::Field:
            if (c == u']')
                readField();
            else if (c != u'[')
                collected += c;
            return;
        case Reading::FunctionName:
            collected += c;
            return;
        default:
            break;
        }
        switch (c.unicode()) {
        case u'\'':
            reading = Reading::Literal;
            collected.clear();
            break;
        case u'[':
            // The loop adds a character to e.text after step(), so the "[" is not in it yet and
            // the caption is exactly what stands before the field.
            if (!isBlank(e.text) && e.text.contains(QStringLiteral("&&")))
                e.caption = e.text;
            reading = Reading::Field;
            collected.clear();
            break;
        case u'@': e.slot = 1; break;
        case u'#': e.slot = 2; break;
        case u'$': e.slot = 3; break;
        case u'%': e.slot = 4; break;
        case u'|':
            reading = Reading::FunctionName;
            collected.clear();
            break;
        default:
            break;   // blanks and anything else between the braces are not printed
        }
    };

    for (const QChar c : templateText) {
        const bool wasInExpression = inExpression;
        step(c);
        // Testing before and after step() leaves out both braces of the expression but keeps a "}"
        // inside a literal.
        if (wasInExpression && inExpression && c != u'{')
            e.text += c;
    }
    // An expression never closed is printed as it was typed.
    if (inExpression)
        out += QLatin1Char('{') + e.text;
    return out;
}

QString templateFieldValue(const QVariant& name, const Recordset* data, Recordset* headings)
{
    const QString text = nullToText(name);
    const bool hasTable = text.contains(u'.');
    const QString table = hasTable ? nthToken(1, text, QStringLiteral(".")).trimmed().toUpper() : QString();
    const QString field = nthToken(hasTable ? 2 : 1, text, QStringLiteral(".")).trimmed().toUpper();

    if (table == u"BILLHD" || table == u"BILLHDP")
        return headingValue(field, table == u"BILLHDP", headings, text);

    if (!data || !data->isOpen())
        noRecordset(text);
    for (int i = 0; i < data->fieldCount(); ++i) {
        const Field& f = data->field(i);
        if (f.name.trimmed().toUpper() != field)
            continue;
        const QString base = f.baseTable.trimmed().toUpper();
        // The table narrows the search only when both sides name one: a column without a base
        // table matches by its name alone, and the first match wins.
        if (!table.isEmpty() && !base.isEmpty() && base != table)
            continue;
        const QVariant value = data->value(i);
        if (isNumericType(f.type))
            return formatAmount(value, amount::Decimals, false, true);
        // An empty date prints as nothing. The C locale keeps month names in English whatever the
        // system language.
        if (isDateType(f.type))
            return isNull(value) || isEmpty(value)
                       ? QString()
                       : QLocale::c().toString(toDateValue(value), QStringLiteral("dd/MMM/yyyy H:mm"));
        return nullToText(value);
    }
    return {};
}

QString groupHeadingText(const Recordset& rs, const QString& field)
{
    const int index = rs.fieldIndex(field.trimmed());
    const QVariant value = index < 0 ? QVariant() : rs.value(index);
    // The index is tested first, so field() is not asked for a column that was not found.
    if (index < 0 || !isDateType(rs.field(index).type) || nullToText(value).trimmed().isEmpty())
        return nullToText(value).trimmed();
    const QDateTime date = toDateValue(value, zeroDate());
    // A time of midnight is taken as no time and left out of the heading.
    return QLocale::c().toString(date, date.time() == QTime(0, 0) ? QStringLiteral("dd/MMM/yyyy")
                                                                   : QStringLiteral("dd/MMM/yyyy h:mm"));
}

}  // namespace vitalora
