#pragma once
// Small text routines: fields of delimited texts, lines of multi-line fields, cutting text into
// printed lines of a fixed width, the next code of a series, and a few cleaners. Positions count
// from 1; characters compare exactly. A stored line break is CR LF.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vitalora {

// Field n of the text split at a one-character delimiter (a delimiter of another length never
// matches). Fewer than n delimiters (or n <= 0): the last field.
QString nthToken(int n, const QString& text, const QString& delimiter);
// As nthToken with a delimiter of any length; an empty delimiter gives an empty text.
QString splitPart(int n, const QString& text, const QString& delimiter);
// Field n, counting only fields that a delimiter closes: an empty text when there are fewer than n
// delimiters ("a|b|c", n = 3 gives "").
QString nthDelimitedPart(int n, const QString& text, const QString& delimiter);
// Line n of the value's text (CR LF lines); an empty text past the last line.
QString nthLine(const QVariant& value, int n);

// True when the text is empty or holds only blanks.
bool blank(const QString& text);
// The text trimmed and in upper case: how names and words of a setting are compared.
QString trimmedUpper(const QString& text);
// The text without its leading and trailing blanks (spaces only), as SQL trim() takes them.
QString blankTrimmed(const QString& text);
// A text as a text column compares it: plain letters in capitals, every other character as it
// stands (SQLite's NOCASE; PostgreSQL's citext under the C character type the databases are made
// with). Codes and numbers are mostly held in capitals: such a text is returned as it is.
QString caseFolded(const QString& text);

// The most a search box takes, in characters (UTF-16 units, as a box counts them): wider than any
// searched column, and within what the engines take as a LIKE pattern.
constexpr int kSearchTextWidth = 100;

// Refuses a search text that holds a control character (a NUL, a tab, a line break...), a line or
// paragraph separator or half of a surrogate pair, or is longer than kSearchTextWidth, with a
// message, before anything is searched: such a text would match rows it does not name (a NUL
// ends the pattern on SQLite, which then matches every row) or fail in the engine's words.
void checkSearchText(const QString& text);

// The text repeated n times; empty when n <= 0.
QString repeatText(const QString& text, int n);

// The text in upper case as QString::toUpper gives it ("ß" becomes "SS"), in time that grows
// linearly with the text's length, however long it is.
QString upperText(const QString& text);

// The next code of a series: the trailing digits increased by one, prefix and width kept, wrapping
// to zeros (OP00001 -> OP00002, P9999 -> P0000). A code without trailing digits comes back as is.
QString incrementCode(const QString& code);

// Cutting text into lines of `width` characters: fixed slices, or with wordWrap cut behind the last
// blank, comma or semicolon of each piece (a word longer than the width is cut at the width). A
// piece of blanks only ends the text.
int wrapLineCount(int length, int width, const QString& text, bool wordWrap);
// Line lineNo of the cut text, brought to the width with padLeft (blanks when there is no such line).
QString wrapLine(const QString& text, int lineNo, int width, bool wordWrap);
// Every line of the text cut with wordWrap, each brought to the width with padLeft: wrapLine's
// lines 1 to wrapLineCount's count, cut once.
QStringList wrappedLines(const QString& text, int width);

// 1 plus the number of CR characters in the value's text.
int lineCount(const QVariant& value);
// The length of the value's text without leading and trailing blanks.
qsizetype trimmedLength(const QVariant& value);
// The text without its trailing blanks: a key as it is bound for a comparison, and a value written
// to a char(n) column (a key padded to its width for printing still finds its row).
QString rightTrimmed(const QString& text);
// The text without its CR LF pairs (a lone CR or LF stays).
QString stripCrLf(const QString& text);
// The text trimmed of blanks, without any blank, "-", "/", "'", '"', "\" or "." inside it: a name
// turned into a column name.
QString stripPunctuation(const QString& text);
// The number of places where the bill bold code (app().billBoldOn, ESC G) starts in the text.
int countBoldCodes(const QString& text);

}  // namespace vitalora
