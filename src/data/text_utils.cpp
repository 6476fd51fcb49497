/*
 * Text helpers for fields, trimming, case, wrapping and codes. The field functions share
 * delimitedField and differ in what they return when field n is not closed by a delimiter; the
 * wrapping functions share wordWrapped, so counting lines and fetching them agree on the breaks.
 * Functions taking a QVariant turn it into text with nullToText first. They keep no state between
 * calls.
 */
#include "data/text_utils.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"

#include <algorithm>

namespace vitalora {

namespace {

// Field n of the text; `closedOnly`: the text after the last delimiter is never a field.
QString delimitedField(int n, const QString& text, const QString& delimiter, bool closedOnly)
{
    // An empty delimiter would match at each position without moving forward, so it is turned away
    // first.
    if (delimiter.isEmpty())
        return {};
    QString field;
    int count = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (QStringView(text).mid(i, delimiter.size()) == delimiter) {
            // Fields count from 1: in "a;b;c" field 2 is "b", returned at the second delimiter.
            if (++count == n)
                return field;
            field.clear();
            i += delimiter.size();
        } else {
            field += text.at(i);
            ++i;
        }
    }
    // Reached when n is below 1 or no delimiter closes field n. Field 9 of "a;b;c" is then "c",
    // the text after the last delimiter, or empty with closedOnly.
    return closedOnly ? QString() : field;
}

}  // namespace

QString blankTrimmed(const QString& text)
{
    // Strips the blank character alone; tabs and line breaks stay, unlike with trimmed().
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString caseFolded(const QString& text)
{
    // Only a to z change, so the length stays the same and accented letters are untouched, unlike
    // with toUpper().
    const auto small = [](QChar c) { return c >= u'a' && c <= u'z'; };
    const auto first = std::find_if(text.cbegin(), text.cend(), small);
    if (first == text.cend())
        return text;
    // The copy is made only once a small letter is found; changing starts at that letter.
    QString folded = text;
    for (auto c = folded.begin() + (first - text.cbegin()); c != folded.end(); ++c)
        if (small(*c))
            *c = QChar(c->unicode() - 32);
    return folded;
}

namespace {

bool onlyBlanks(QStringView piece)
{
    // An empty piece counts as blank too, which is what ends the loop in wordWrapped at the end of
    // the text.
    for (QChar c : piece)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

bool isBreak(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char(';');
}

// The word-wrapped lines of the text, up to line `stop` (all of them when stop <= 0).
QStringList wordWrapped(const QString& text, int width, int stop)
{
    QStringList lines;
    if (width <= 0)
        return lines;
    qsizetype p = 0;
    QStringView piece = QStringView(text).mid(p, width);
    // The first empty or all-blank piece ends the wrapping, whatever comes after it. "one two
    // three" at width 6 gives "one ", "two " and "three".
    while (!onlyBlanks(piece)) {
        // The rest of the text fits in one line, so it is taken whole without looking for a break.
        if (piece.size() < width || p + width >= text.size()) {
            lines << piece.toString();
            break;
        }
        qsizetype k = width;   // no break character: the whole piece
        for (qsizetype j = width - 1; j >= 0; --j) {
            if (isBreak(piece.at(j))) {
                // The break character stays at the end of its line. k is at least 1, so p moves
                // forward on each round.
                k = j + 1;
                break;
            }
        }
        lines << piece.left(k).toString();
        if (stop > 0 && lines.size() >= stop)
            break;
        p += k;
        piece = QStringView(text).mid(p, width);
    }
    return lines;
}

}  // namespace

QString rightTrimmed(const QString& text)
{
    // Takes off any white space at the end, tabs and line breaks included, where blankTrimmed
    // takes blanks only.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString nthToken(int n, const QString& text, const QString& delimiter)
{
    // A delimiter that is not exactly one character gives back the whole text; splitPart takes
    // longer ones.
    if (delimiter.size() != 1)
        return text;
    return delimitedField(n, text, delimiter, false);
}

QString splitPart(int n, const QString& text, const QString& delimiter)
{
    return delimitedField(n, text, delimiter, false);
}

QString nthDelimitedPart(int n, const QString& text, const QString& delimiter)
{
    return delimitedField(n, text, delimiter, true);
}

QString nthLine(const QVariant& value, int n)
{
    return nthDelimitedPart(n, nullToText(value) + QStringLiteral("\r\n"), QStringLiteral("\r\n"));
}

void checkSearchText(const QString& text)
{
    // The size counts UTF-16 units, so a character made of a surrogate pair uses two of the
    // allowed width.
    if (text.size() > kSearchTextWidth)
        throw Error(
            err::InvalidProcedureCall,
            QStringLiteral("The search text is longer than %1 characters. Type a shorter text.").arg(kSearchTextWidth),
            QStringLiteral("search"));
    // Read by code points: a surrogate stands only as one half of a pair, and a line or paragraph
    // separator breaks the text as a control character does. Format characters (joiners,
    // direction marks) are part of what is typed.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        bool refused = c.category() == QChar::Other_Control || c.unicode() == 0x2028 || c.unicode() == 0x2029;
        // A complete pair is stepped over as one character; a half left alone falls to the next
        // test and is refused.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            refused = true;
        if (refused)
            throw Error(err::InvalidProcedureCall,
                        QStringLiteral("The search text holds a character that cannot be searched for (a control "
                                       "character). Type the text again."),
                        QStringLiteral("search"));
    }
}

QString repeatText(const QString& text, int n)
{
    return n > 0 ? text.repeated(n) : QString();
}

QString upperText(const QString& text)
{
    // Qt grows the text by one move of everything after it for each character that becomes two,
    // so short pieces are upper-cased one by one (no piece ends between the halves of a surrogate
    // pair; upper-casing looks at no neighbours).
    constexpr qsizetype piece = 64;
    if (text.size() <= piece)
        return text.toUpper();
    QString upper;
    // Only a starting size: the result can grow past it, as when one letter becomes two.
    upper.reserve(text.size());
    for (qsizetype from = 0; from < text.size();) {
        qsizetype length = std::min(piece, text.size() - from);
        // The piece takes one unit more, 65 in all, when it would end on the first half of a pair.
        if (text[from + length - 1].isHighSurrogate() && from + length < text.size())
            ++length;
        upper += text.mid(from, length).toUpper();
        from += length;
    }
    return upper;
}

QString incrementCode(const QString& code)
{
    // Finds the run of digits at the end. "A099" becomes "A100", "A999" becomes "A000", and "12B"
    // comes back unchanged because it ends in no digit.
    qsizetype start = code.size();
    while (start > 0 && code.at(start - 1) >= QLatin1Char('0') && code.at(start - 1) <= QLatin1Char('9'))
        --start;
    if (start == code.size())
        return code;
    QString result = code;
    // Add one to the digit run, carrying; a carry out of the run is dropped (the series wraps).
    for (qsizetype i = result.size() - 1; i >= start; --i) {
        if (result.at(i) == QLatin1Char('9')) {
            result[i] = QLatin1Char('0');
        } else {
            result[i] = QChar(result.at(i).unicode() + 1);
            break;
        }
    }
    return result;
}

int wrapLineCount(int length, int width, const QString& text, bool wordWrap)
{
    // Without word wrap only the length counts, rounded up: 21 characters at width 10 make 3
    // lines. With it the length is ignored and the text itself is wrapped, so a blank text has 0
    // lines.
    if (!wordWrap) {
        if (width <= 0)
            return 1;
        if (length <= 0)
            return 0;
        return (length + width - 1) / width;
    }
    return int(wordWrapped(text, width, 0).size());
}

QString wrapLine(const QString& text, int lineNo, int width, bool wordWrap)
{
    if (lineNo < 1 || width <= 0)
        return padLeft(QString(), width);
    // Widened before multiplying, so that a high line number times the width does not overflow an
    // int.
    if (!wordWrap)
        return padLeft(text.mid(qsizetype(lineNo - 1) * width, width), width);
    // Wrapping starts from the top of the text on each call and stops at the wanted line. To get
    // all lines, wrappedLines does it in one pass.
    const QStringList lines = wordWrapped(text, width, lineNo);
    return padLeft(lines.size() >= lineNo ? lines.at(lineNo - 1) : QString(), width);
}

QStringList wrappedLines(const QString& text, int width)
{
    QStringList lines = wordWrapped(text, width, 0);
    for (QString& line : lines)
        line = padLeft(line, width);
    return lines;
}

int lineCount(const QVariant& value)
{
    // Counts carriage returns, so a lone line feed starts no new line and an empty text has 1
    // line.
    return 1 + int(nullToText(value).count(QLatin1Char('\r')));
}

qsizetype trimmedLength(const QVariant& value)
{
    return blankTrimmed(nullToText(value)).size();
}

QString stripCrLf(const QString& text)
{
    QString s = text;
    // Removes the pair only; a carriage return or line feed standing alone stays.
    return s.remove(QStringLiteral("\r\n"));
}

QString stripPunctuation(const QString& text)
{
    // Blanks inside the text go as well: "AB-12 / 3." becomes "AB123".
    static const QString removed = QStringLiteral(" -/'\"\\.");
    QString result;
    for (QChar c : blankTrimmed(text))
        if (!removed.contains(c))
            result += c;
    return result;
}

int countBoldCodes(const QString& text)
{
    const QString code = QString::fromLatin1(app().billBoldOn);
    // An empty code would be counted at every position of the text, so it gives 0 here.
    if (code.isEmpty())
        return 0;
    return int(text.count(code));
}

bool blank(const QString& text)
{
    // Tabs and line breaks count as blank here, not only the blank character.
    return text.trimmed().isEmpty();
}

QString trimmedUpper(const QString& text)
{
    return text.trimmed().toUpper();
}

}  // namespace vitalora
