/*
 * Turns texts, numbers and dates into what the input controls show, with no state kept between
 * calls. On the number side numberBoxText leads: it checks texts with isNumberText, writes numbers
 * with plainNumberText and rounds to decimal places with roundHalfAwayText. Numbers are written
 * and read by the C locale's rules, so the decimal sign is a point whatever the user's settings.
 */
#include "ui/input_rules.h"

#include "data/conversions.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace vitalora {

QString titleCase(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const QChar c : text) {
        // Only a blank starts a word: "left-hand SIDE" gives "Left-hand Side".
        if (c == QLatin1Char(' ')) {
            result += c;
            wordStart = true;
        } else {
            result += wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        }
    }
    return result;
}

QString applyTextFormat(const QString& text, int format)
{
    switch (format) {
    case LowerCase:
        return text.toLower();
    case UpperCase:
        return text.toUpper();
    case TitleCase:
        return titleCase(text);
    case CodeForm: {
        QString code = text.toUpper();
        // Blanks only, as the code form trims: tabs and other white space stay.
        qsizetype first = 0;
        qsizetype last = code.size();
        while (first < last && code.at(first) == QLatin1Char(' '))
            ++first;
        while (last > first && code.at(last - 1) == QLatin1Char(' '))
            --last;
        code = code.mid(first, last - first);
        // The set holds the blank as well, so blanks inside the text go too: " ab 12/c " becomes
        // "AB12C".
        static const QString removed = QStringLiteral(" /\\.-_,");
        code.removeIf([](QChar c) { return removed.contains(c); });
        return code;
    }
    default:
        return text;
    }
}

bool isNumberText(const QString& text)
{
    // The anchors make the whole text count, so "1e5" and "1,000" are refused.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)\s*$)"));
    return number.match(text).hasMatch();
}

QString plainNumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");   // no "-0"
    // The shortest form has just the digits needed to read the same double back, so 0.1 gives
    // "0.1" and not its long binary expansion.
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
}

namespace {

// The value rounded half away from zero to the places, written with exactly that many places. The
// rounding works on the decimal digits, so that 1.005 rounds up as it reads.
QString roundHalfAwayText(double value, int places)
{
    const bool negative = value < 0;
    // Six spare places hide the binary error: 1.005 is stored slightly low, but to 8 places it is
    // "1.00500000", so the digit after the two kept ones is 5 and the result is "1.01". They also
    // ensure a decimal point to split at when places is 0.
    QString digits = QLocale::c().toString(std::fabs(value), 'f', places + 6);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = digits.left(point);
    QString fraction = digits.mid(point + 1);
    const bool up = fraction.at(places) >= QLatin1Char('5');
    QString kept = whole + fraction.left(places);
    if (up) {
        qsizetype i = kept.size() - 1;
        // The carry runs left through the nines: 9.996 to 2 places keeps "999", which turns to
        // "000", gets a 1 in front and ends as "10.00".
        while (i >= 0 && kept.at(i) == QLatin1Char('9')) {
            kept[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0)
            kept.prepend(QLatin1Char('1'));
        else
            kept[i] = QChar(kept.at(i).unicode() + 1);
    }
    QString result = places > 0 ? kept.left(kept.size() - places) + QLatin1Char('.') + kept.right(places) : kept;
    // A negative value that rounds away to nothing loses its sign: -0.001 to 2 places is "0.00".
    const bool zero = std::none_of(result.cbegin(), result.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return (negative && !zero) ? QLatin1Char('-') + result : result;
}

}  // namespace

QString numberBoxText(const QVariant& value, int decimals)
{
    double number = 0;
    QString written;   // the value as written, to see whether it has a decimal point
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        number = value.toDouble();
        // Infinity and NaN have no decimal digits to round or show.
        if (!std::isfinite(number))
            return QStringLiteral("0");
        written = plainNumberText(number);
        break;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        written = value.toString().trimmed();
        if (!isNumberText(written))
            return QStringLiteral("0");
        number = written.toDouble();
        break;
    default:
        return QStringLiteral("0");
    }

    if (decimals > 0) {
        // The written form decides, not the type: with 2 decimals the text "12.0" shows "12.00",
        // but the double 12.0 is written "12" and shows "12".
        if (written.contains(QLatin1Char('.')))
            return roundHalfAwayText(number, decimals);
        return roundHalfAwayText(number, 0);
    }
    if (decimals == 0)
        return plainNumberText(std::nearbyint(number));   // the default rounding mode: half to even
    // A text comes back with the blanks around it, since only the copy in written was trimmed; a
    // byte array comes back trimmed.
    return value.typeId() == QMetaType::QString ? value.toString() : written;
}

std::optional<QDateTime> dateKeyValue(int digit, const QDateTime& current, const QDateTime& now)
{
    const QDate day = current.date();
    switch (digit) {
    case 1:
        return localDateTime(now.date(), QTime(0, 0));
    case 2:
        return now;
    case 3:
        // Keys 3 and 4 step from the date in the box, not from today, and keep its time: 31/01
        // 09:30 becomes 01/02 09:30.
        return current.addDays(1);
    case 4:
        return current.addDays(-1);
    case 5:
        return localDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0));
    case 6:
        // The month's own length is used, leap years included: 10/02/2024 gives 29/02/2024 23:59.
        return localDateTime(QDate(day.year(), day.month(), day.daysInMonth()), QTime(23, 59));
    default:
        return std::nullopt;
    }
}

}  // namespace vitalora
