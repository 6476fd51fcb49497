#include "data/formatting.h"

#include "data/app_state.h"
#include "data/conversions.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>

namespace vitalora {

namespace {

// The amount in whole paise when it is one (the nearest double to a count of paise below 10^15,
// whose 15-digit decimal value is therefore that count exactly): most amounts of a bill.
bool wholePaise(double amount, qint64& paise)
{
    const double a = std::fabs(amount);
    if (!(a < 1e13))
        return false;
    const double p = std::nearbyint(a * 100);
    if (p / 100 != a)
        return false;
    paise = qint64(p);
    return true;
}

// |value| rounded to `places` decimals, halves away from zero, on its 15-digit decimal value:
// "2.68" for 2.675 and 2 places.
QString fixedText(double value, int places)
{
    // Whole paise need no rounding: their digits are written out directly.
    if (qint64 paise = 0; places >= 0 && wholePaise(value, paise) && (places >= 2 || paise % 100 == 0)) {
        QString text = QString::number(paise / 100);
        if (places > 0) {
            const int cents = int(paise % 100);
            text += QLatin1Char('.');
            text += QChar(u'0' + cents / 10);
            if (places > 1)
                text += QChar(u'0' + cents % 10);
            if (places > 2)
                text += QString(places - 2, QLatin1Char('0'));
        }
        return text;
    }
    const DecimalDigitBytes d = decimalDigitBytes(value);
    bool carry = d.fraction.size() > size_t(places) && d.fraction[size_t(places)] >= '5';
    std::string digits = d.whole;
    digits.append(d.fraction, 0, size_t(places));
    if (d.fraction.size() < size_t(places))
        digits.append(size_t(places) - d.fraction.size(), '0');
    for (size_t i = digits.size(); carry && i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            carry = false;
        }
    }
    if (carry)
        digits.insert(digits.begin(), '1');
    size_t wholeEnd = digits.size() - size_t(places);
    size_t first = 0;
    while (first + 1 < wholeEnd && digits[first] == '0')
        ++first;
    std::string text = digits.substr(first, wholeEnd - first);
    if (places > 0)
        text.append(1, '.').append(digits, wholeEnd, std::string::npos);
    return QString::fromLatin1(text);
}

double roundPlaces(double value, int places)
{
    // A whole number of up to 8 digits is its own rounding at any places (its digits and the
    // places fit the 15 digits); zero comes back without its sign.
    if (places >= 0 && places <= 7 && std::fabs(value) < 1e8 && value == std::trunc(value))
        return value == 0 ? 0.0 : value;
    // Whole paise are their own rounding at two places or more, for the same reason.
    if (qint64 paise = 0; places >= 2 && places <= 7 && wholePaise(value, paise))
        return value == 0 ? 0.0 : value;
    const QByteArray digits = fixedText(value, places).toLatin1();
    double rounded = 0;
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), rounded);
    if (error != std::errc())
        return value;
    // Near the largest double the 15-digit rounding can pass it; such a value has no decimals to
    // round anyway.
    if (!std::isfinite(rounded))
        return value;
    return value < 0 ? -rounded : rounded;
}

bool allZero(const QString& text)
{
    for (QChar c : text)
        if (c != QLatin1Char('0') && c != QLatin1Char('.'))
            return false;
    return true;
}

// Commas in the integer digits: the last three, then every two (lakhs) or three (thousands).
QString grouped(const QString& whole, bool thousands)
{
    if (whole.size() <= 3)
        return whole;
    QString result = whole.right(3);
    qsizetype end = whole.size() - 3;
    const int step = thousands ? 3 : 2;
    while (end > 0) {
        const qsizetype start = std::max<qsizetype>(0, end - step);
        result.prepend(whole.mid(start, end - start) + QLatin1Char(','));
        end = start;
    }
    return result;
}

// Whole paise as the common call prints them: the grouped rupees (lakhs or thousands, as grouped()
// groups them), the point and the two paise digits, a minus sign before a negative amount.
QString paiseText(qint64 paise, bool negative, bool thousands)
{
    char digits[24];
    int count = 0;
    for (qint64 whole = paise / 100; count == 0 || whole > 0; whole /= 10)
        digits[count++] = char('0' + whole % 10);
    char text[48];
    int at = 0;
    if (negative)
        text[at++] = '-';
    for (int left = count - 1; left >= 0; --left) {
        text[at++] = digits[left];
        if (left == 3 || (left > 3 && (thousands ? left % 3 == 0 : (left - 3) % 2 == 0)))
            text[at++] = ',';
    }
    const int cents = int(paise % 100);
    text[at++] = '.';
    text[at++] = char('0' + cents / 10);
    text[at++] = char('0' + cents % 10);
    return QString::fromLatin1(text, at);
}

QString stars(int width)
{
    return QString(width, QLatin1Char('*'));
}

QString numberWord(int number)
{
    return wordFromTable(numberWordTable(), QLatin1Char('*') + QString::number(number));
}

// 1 to 99 in words; nothing for 0.
QString twoDigitWords(int p)
{
    if (p <= 0)
        return {};
    if (p <= 20)
        return numberWord(p);
    QString words = numberWord(p / 10 * 10);
    if (p % 10 != 0)
        words += QLatin1Char(' ') + numberWord(p % 10);
    return words;
}

// A group of three digits in words (million/billion mode).
QString threeDigitWords(int g)
{
    if (g <= 20)
        return numberWord(g);
    if (g % 100 == 0)
        return g == 100 ? numberWord(100) : numberWord(g / 100) + QStringLiteral(" Hundred ");
    QString words;
    if (g / 100 != 0)
        words = numberWord(g / 100) + QStringLiteral(" Hundred ");
    return words + twoDigitWords(g % 100);
}

// Whole rupees in words, from their decimal digits: the count of the largest unit (Arab, or
// Billion), then the smaller units, the hundreds and the last two digits. A count of the largest
// unit longer than its two (three) digits is written out in words the same way ("One Hundred
// Arab"), so no digit is lost.
QString wholeWords(const QString& whole, bool lakhMode)
{
    const int size = lakhMode ? 11 : 12;
    const int top = lakhMode ? 2 : 3;   // digits of the largest unit
    const QString padded = whole.rightJustified(size, QLatin1Char('0'));
    const qsizetype extra = padded.size() - size;
    const QString digits = padded.mid(extra);
    auto part = [&](int from, int count) { return digits.mid(from - 1, count).toInt(); };

    QString words;
    const QString largest = padded.left(extra + top);
    if (!allZero(largest)) {
        if (extra > 0)
            words = wholeWords(largest, lakhMode).trimmed();
        else
            words = lakhMode ? twoDigitWords(largest.toInt()) : threeDigitWords(largest.toInt());
        words += lakhMode ? QStringLiteral(" Arab ") : QStringLiteral(" Billion ");
    }
    if (lakhMode) {
        const char* const names[] = {" Crore ", " Lakh ", " Thousand "};
        for (int i = 0; i < 3; ++i)
            if (const int p = part(3 + 2 * i, 2); p != 0)
                words += twoDigitWords(p) + QLatin1String(names[i]);
    } else {
        const char* const names[] = {" Million ", " Thousand "};
        for (int i = 0; i < 2; ++i)
            if (const int g = part(4 + 3 * i, 3); g != 0)
                words += threeDigitWords(g) + QLatin1String(names[i]);
    }
    if (const int h = part(size - 2, 1); h != 0)
        words += numberWord(h) + QStringLiteral(" Hundred ");
    return words + twoDigitWords(part(size - 1, 2));
}

}  // namespace

const QString& numberWordTable()
{
    static const QString table = QStringLiteral(
        "*1  One*2  Two*3  Three*4  Four*5  Five*6  Six*7  Seven*8  Eight*9  Nine*10 Ten*11 Eleven"
        "*12 Twelve*13 Thirteen*14 Forteen*15 Fifteen*16 Sixteen*17 Seventeen*18 Eighteen*19 Nineteen"
        "*20 Twenty*30 Thirty*40 Forty*50 Fifty*60 Sixty*70 Seventy*80 Eighty*90 Ninety*100Hundred*");
    return table;
}

QString formatAmount(const QVariant& value, AmountFormat& f)
{
    const double number = toNumber(value);
    // The call of nearly every line (two decimals, grouped, no width, no suffix) on whole paise,
    // which need no rounding: written out directly, as the steps below would write them.
    if (qint64 paise = 0; f.style == amount::Decimals && f.decimals == -1 && !f.threeDecimals && !f.drCr &&
                          f.width <= 0 && !f.noGrouping && wholePaise(number, paise)) {
        f.decimals = 2;
        if (paise == 0)
            return f.showZero ? QStringLiteral("0.00") : QString();
        return paiseText(paise, number < 0, app().thousandsGrouping);
    }
    const double v = roundPlaces(number, 7);

    // Default decimals.
    if (f.decimals < -1)
        f.decimals = -1;
    if (f.decimals == 0) {
        f.threeDecimals = false;
        if (!f.keepStyle)
            f.style = amount::WholeNumber;
    } else if (f.decimals == -1) {
        if (f.style == amount::Decimals)
            f.decimals = f.threeDecimals ? 3 : 2;
        else if (f.style == amount::WholeNumber)
            f.decimals = 0;
    }

    // Width estimate. The commas are counted whatever the style; without grouping they stay in
    // the estimate but cannot be dropped.
    const double absV = std::fabs(v);
    int counted = 0;
    for (double threshold : {1e3, 1e5, 1e7, 1e9})
        if (absV >= threshold)
            ++counted;
    bool grouping = !f.noGrouping;
    int commas = grouping ? counted : 0;
    int n = (f.decimals > 0 ? f.decimals + 1 : 0) + (f.drCr ? 3 : 0) + counted;
    int intLen = 0;
    if (f.width > 0) {
        const QString wholeText = fixedText(v, 0);
        intLen = wholeText == QLatin1String("0") ? 0 : int(wholeText.size()) + (v < 0 ? 1 : 0);
    }

    // Fitting: drop the suffix, then the commas, then the decimals; else fill with stars.
    if (f.width > 0) {
        int step = 0;
        while (n + intLen > f.width) {
            switch (step++) {
            case 0:
                if (f.drCr) {
                    f.drCr = false;
                    n -= 3;
                }
                break;
            case 1:
                n -= commas;
                commas = 0;
                grouping = false;
                break;
            case 2:
                if (f.decimals > 0) {
                    n -= f.decimals + 1;
                    f.decimals = 0;
                    f.style = amount::WholeNumber;
                }
                break;
            default:
                return stars(f.width);
            }
        }
    }

    bool negative = v < 0;
    const double a = absV;
    const bool zero = a == 0;
    QString text;

    if (f.style == amount::Months) {
        const double months = std::fmod(std::nearbyint(a), 12.0);
        const QString m = QString::number(qint64(months));
        text = fixedText(std::trunc(a / 12), 0) + QLatin1Char('.') + m + (months < 10 ? QStringLiteral(" ") : QString());
        if (negative && !allZero(text.trimmed()))
            text.prepend(QLatin1Char('-'));
        if (f.width > 0)
            return text.trimmed().size() > f.width ? stars(f.width) : padRight(text, f.width);
        return text;
    }

    if (f.style == amount::Decimals) {
        const QString digits = fixedText(a, std::max(f.decimals, 1));
        if (grouping) {
            const qsizetype point = digits.indexOf(QLatin1Char('.'));
            text = grouped(digits.left(point), app().thousandsGrouping) + digits.mid(point);
        } else {
            text = digits;
        }
    } else {
        text = fixedText(a, 0);
    }
    // An amount that prints as zero carries no minus sign and counts as a debit.
    if (allZero(text))
        negative = false;

    if (zero) {
        text = f.showZero ? text : QString();
    } else if (f.drCr) {
        text += negative ? QStringLiteral(" Cr") : QStringLiteral(" Dr");
    } else if (negative) {
        text.prepend(QLatin1Char('-'));
    }

    if (f.width > 0)
        return text.size() > f.width ? stars(f.width) : padRight(text, f.width);
    return text;
}

QString formatAmount(const QVariant& value, int style, bool drCr, bool showZero, int width, bool threeDecimals,
                     bool ignored, int decimals, bool noGrouping, bool keepStyle)
{
    AmountFormat f;
    f.style = style;
    f.drCr = drCr;
    f.showZero = showZero;
    f.width = width;
    f.threeDecimals = threeDecimals;
    f.decimals = decimals;
    f.noGrouping = noGrouping;
    f.keepStyle = keepStyle;
    return formatAmount(value, f);
}

qint64 shownPaise(double amount)
{
    if (qint64 paise = 0; wholePaise(amount, paise))
        return amount < 0 ? -paise : paise;
    constexpr qint64 kLimit = 1000000000000000000;
    if (!(std::fabs(amount) < 1e16))
        return std::isnan(amount) ? 0 : amount < 0 ? -kLimit : kLimit;
    const double v = roundPlaces(amount, 7);
    const QString digits = fixedText(std::fabs(v), 2);
    qint64 paise = 0;
    for (QChar c : digits)
        if (c != QLatin1Char('.'))
            paise = paise * 10 + (c.unicode() - u'0');
    return v < 0 ? -paise : paise;
}

int numberStyleFromShowDecimal(bool showDecimals)
{
    return showDecimals ? amount::Decimals : amount::WholeNumber;
}

int numberStyleFromAmtType(qint32 amountType)
{
    switch (amountType) {
    case 1:
        return amount::WholeNumber;
    case 3:
        return amount::Months;
    default:
        return amount::Decimals;
    }
}

QString amountInWords(double& amount, QString& fractionWord, bool& lakhMode, bool useGivenWord)
{
    lakhMode = isYes(getTuning(QStringLiteral("sycurrcomm"), QStringLiteral("Y")));

    QString prefix;
    if (amount < 0) {
        prefix = QStringLiteral("Neg. ");
        amount = -amount;
    }
    if (amount == 0)
        return QStringLiteral(" Zero ");

    const DecimalDigits d = decimalDigits(amount);
    const QString fraction = d.fraction.left(2).leftJustified(2, QLatin1Char('0'));
    // Less than one paisa (0.001) reads as zero.
    if (d.whole == QLatin1String("0") && fraction == QLatin1String("00"))
        return QStringLiteral(" Zero ");
    QString words = wholeWords(d.whole, lakhMode);

    if (fraction != QLatin1String("00")) {
        if (useGivenWord) {
            fractionWord = fractionWord.trimmed();
            if (fractionWord.isEmpty())
                fractionWord = QStringLiteral("in Decimal");
        } else {
            const QString cent = getTuning(QStringLiteral("sycurrcent"), QString());
            if (!cent.trimmed().isEmpty())
                fractionWord = cent;
        }
        words += QStringLiteral(" and ") + twoDigitWords(fraction.toInt()) + QLatin1Char(' ') + fractionWord +
                 QLatin1Char(' ');
    }
    return prefix + words;
}

QString amountInWords(double amount, const QString& fractionWord, bool useGivenWord)
{
    QString word = fractionWord;
    bool lakhMode = false;
    return amountInWords(amount, word, lakhMode, useGivenWord);
}

QString wordFromTable(const QString& table, const QString& key)
{
    const qsizetype at = table.indexOf(key);
    const qsizetype start = at < 0 ? 3 : at + 4;
    if (start >= table.size())
        return {};
    const qsizetype end = table.indexOf(QLatin1Char('*'), start);
    return end < 0 ? table.mid(start) : table.mid(start, end - start);
}

QString dateFormatForWidth(bool withTime, int width)
{
    if (withTime)
        return QStringLiteral("dd/MMM/yyyy HH:mm");
    if (width >= 11)
        return QStringLiteral("dd/MMM/yyyy");
    if (width >= 8)
        return QStringLiteral("dd/MMM/yy");
    if (width >= 5)
        return QStringLiteral("dd/MM");
    return QStringLiteral("XXXX");
}

QString dayMonthYearText(const QDateTime& value, bool withMinutes)
{
    const QDate d = value.date();
    if (!value.isValid() || d.year() < 1 || d.year() > 9999)
        return QLocale::c().toString(value, withMinutes ? QStringLiteral("dd/MMM/yyyy HH:mm") : QStringLiteral("dd/MMM/yyyy"));
    return dayMonthYearText(d, value.time(), withMinutes);
}

QString dayMonthYearText(const QDate& d, const QTime& t, bool withMinutes)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);   // one calendar reckoning for the three
    if (!d.isValid() || year < 1 || year > 9999)
        return dayMonthYearText(QDateTime(d, t), withMinutes);
    char text[17];
    const auto two = [&](int at, int n) {
        text[at] = char('0' + n / 10);
        text[at + 1] = char('0' + n % 10);
    };
    two(0, day);
    text[2] = '/';
    std::memcpy(text + 3, months[month - 1], 3);
    text[6] = '/';
    two(7, year / 100);
    two(9, year % 100);
    if (!withMinutes)
        return QString::fromLatin1(text, 11);
    text[11] = ' ';
    two(12, t.hour());
    text[14] = ':';
    two(15, t.minute());
    return QString::fromLatin1(text, 17);
}

QString formatDateTimeAmPm(const QDateTime& date, const QString& middle)
{
    const QTime t = date.time();
    const int hour = t.hour() > 12 ? t.hour() - 12 : t.hour();
    return QLocale::c().toString(date, QStringLiteral("dd/MMM/yyyy ")) + middle +
           QStringLiteral("%1:%2 %3")
               .arg(hour, 2, 10, QLatin1Char('0'))
               .arg(t.minute(), 2, 10, QLatin1Char('0'))
               .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString generalDateText(const QDateTime& value)
{
    const QLocale locale = QLocale::system();
    QString text = locale.toString(value.date(), QLocale::ShortFormat);
    if (value.time() != QTime(0, 0))
        text += QLatin1Char(' ') + locale.toString(value.time(), QStringLiteral("h:mm:ss AP"));
    return text;
}

}  // namespace vitalora
