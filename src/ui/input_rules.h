#pragma once
// The input rules of the text and number controls and of the date keys, kept apart from the
// widgets so that they can be reached without them.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace vitalora {

// Text formats of the text control.
enum TextFormatCode {
    AsTyped = 0,
    LowerCase = 1,
    UpperCase = 2,
    TitleCase = 3,
    CodeForm = 4,   // upper case, trimmed, without " /\.-_,"
};

// Title case: the first non-blank character of the text and of each word (a word starts after a
// blank) upper-cased, every other character lower-cased. Runs of blanks pass unchanged.
QString titleCase(const QString& text);

// The text in the given format (TextFormatCode); an unknown format leaves it as typed.
QString applyTextFormat(const QString& text, int format);

// Whether the text reads as a number: blanks around it, an optional sign, digits with at most one
// decimal point ("12.", ".5" and "-0" count; "-", "." and "" do not).
bool isNumberText(const QString& text);

// What the number control shows for a value set from code:
// - decimals > 0: a value written with a decimal point is rounded half away from zero and shown
//   with that many places; a value without one is shown as a whole number;
// - decimals == 0: rounded to a whole number, a half going to the even neighbour (2.5 -> 2);
// - decimals < 0: the value unchanged.
// Anything that is not a number (as isNumberText reads texts) shows "0".
QString numberBoxText(const QVariant& value, int decimals);

// The number's plain decimal text: no exponent, no grouping, no trailing zeros ("12.5", "-3").
QString plainNumberText(double value);

// The date keys of date controls, Alt with a digit of the main keyboard:
// 1 today (no time), 2 now, 3 the next day, 4 the day before, 5 the first day of the month,
// 6 the last day of the month at 23:59. Other digits give nothing.
std::optional<QDateTime> dateKeyValue(int digit, const QDateTime& current, const QDateTime& now);

}  // namespace vitalora
