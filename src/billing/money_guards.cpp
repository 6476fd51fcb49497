#include "billing/money_guards.h"

#include "billing/bill_checks.h"
#include "data/conversions.h"
#include "data/error.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace vitalora {

namespace {

const QDate kLastEntryDay(2099, 12, 31);

QString quoted(const QString& typed)
{
    return QStringLiteral(" \"") + typed + QLatin1Char('"');
}

// The paise of plain digits, at most ten of them significant before the point and at most two
// after it ("100", "045.5", ".25", "7."); -1 for any other text, which the full reading takes.
qint64 plainPaise(QStringView text)
{
    const auto digit = [&](qsizetype i) { return i < text.size() && text[i] >= u'0' && text[i] <= u'9'; };
    qsizetype i = 0;
    qint64 whole = 0;
    int significant = 0;
    for (; digit(i); ++i) {
        whole = whole * 10 + (text[i].unicode() - u'0');
        if (whole > 0 && ++significant > 10)
            return -1;
    }
    const qsizetype wholeDigits = i;
    qint64 cents = 0;
    int decimals = 0;
    if (i < text.size() && text[i] == u'.')
        for (++i; digit(i); ++i) {
            if (++decimals > 2)
                return -1;
            cents = cents * 10 + (text[i].unicode() - u'0');
        }
    if (i != text.size() || (wholeDigits == 0 && decimals == 0))
        return -1;
    return whole * 100 + (decimals == 1 ? cents * 10 : cents);
}

} // namespace

TypedAmount readTypedAmount(const QString& typed, const QString& caption, bool signedKind)
{
    TypedAmount amount;
    QString text = typed.trimmed();
    if (text.isEmpty())
        return amount;
    amount.blank = false;
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        if (!signedKind) {
            amount.refusal = negative ? caption + QStringLiteral(" cannot be negative")
                                      : caption + quoted(typed.trimmed()) + QStringLiteral(" cannot carry a sign");
            return amount;
        }
        text = text.mid(1).trimmed();
    }
    // Plain digits, as nearly every amount is typed: the paise over 100 is the double the reading
    // below gives (both the same number rounded once).
    if (const qint64 plain = plainPaise(text); plain >= 0) {
        const double value = double(plain) / 100;
        amount.value = paise(negative ? -value : value);
        return amount;
    }
    // Digits, whole groupings of thousands (5,000) or lakhs (1,00,000), then at most a point and
    // its decimals.
    static const QRegularExpression shape(
        QStringLiteral("^(\\d*|\\d{1,3}(?:,\\d{3})+|\\d{1,2}(?:,\\d{2})*,\\d{3})(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = shape.match(text);
    QString whole = m.hasMatch() ? m.captured(1) : QString();
    const QString decimals = m.hasMatch() ? m.captured(2) : QString();
    if (!m.hasMatch() || (whole.isEmpty() && decimals.isEmpty())) {
        static const QRegularExpression grouped(QStringLiteral("^[\\d,]*\\d(\\.\\d*)?$"));
        amount.refusal = caption + quoted(typed.trimmed()) +
                         (text.contains(u',') && grouped.match(text).hasMatch()
                              ? QStringLiteral(" has a comma that is not a whole thousands grouping")
                              : QStringLiteral(" is not a number"));
        return amount;
    }
    if (decimals.size() > 2) {
        amount.refusal = caption + quoted(typed.trimmed()) + QStringLiteral(" has more than two decimals");
        return amount;
    }
    whole.remove(u',');
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() > 10) {
        amount.refusal = caption + QStringLiteral(" cannot be more than 9,999,999,999.99");
        return amount;
    }
    const double value = QLocale::c().toDouble((whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.') +
                                               (decimals.isEmpty() ? QStringLiteral("0") : decimals));
    amount.value = paise(negative ? -value : value);
    return amount;
}

QString amountRefusal(double amount, const QString& caption, bool signedKind)
{
    if (!std::isfinite(amount))
        return caption + QStringLiteral(" is not a number");
    const double rounded = paise(amount);
    if (std::fabs(rounded) > kLargestAmount)
        return caption + QStringLiteral(" cannot be more than 9,999,999,999.99");
    if (!signedKind && rounded < 0)
        return caption + QStringLiteral(" cannot be negative");
    return {};
}

double checkedAmount(double amount, const QString& caption, bool signedKind)
{
    if (const QString refusal = amountRefusal(amount, caption, signedKind); !refusal.isEmpty())
        throw SaveRefused(refusal);
    return paise(amount);
}

// Made once, as the zero date is: building a local date-time asks the C library for the zone
// every time, and a save asks at every line.
QDateTime lastStorableMoment()
{
    static const QDateTime last = localDateTime(kLastEntryDay, QTime(23, 59, 59));
    return last;
}

QDateTime moneySumsEnd()
{
    static const QDateTime end = lastStorableMoment().addSecs(1);
    return end;
}

QDateTime lastPlaceholderDate()
{
    static const QDateTime placeholder = localDateTime(QDate(1900, 1, 1), QTime(0, 0));
    return placeholder;
}

bool isPlaceholderDate(const QDateTime& date)
{
    return !date.isValid() || date == lastPlaceholderDate() || date == zeroDate();
}

QString entryDateRefusal(const QDateTime& date, const QString& caption)
{
    if (!date.isValid())
        return caption + QStringLiteral(" is not a date");
    // The first minute after the last placeholder: 1 January 1900 00:00 is no entry's moment.
    static const QDateTime first = lastPlaceholderDate().addSecs(60);
    if (date < first || date >= moneySumsEnd())
        return caption + QStringLiteral(" (") + QLocale::c().toString(date, QStringLiteral("dd/MM/yyyy HH:mm")) +
               QStringLiteral(") must lie between 01/01/1900 00:01 and 31/12/2099 23:59");
    return {};
}

void checkEntryDate(const QDateTime& date, Connection& connection, const QString& caption)
{
    if (const QString refusal = entryDateRefusal(date, caption); !refusal.isEmpty())
        throw SaveRefused(refusal);
    checkStoredDate(date, connection);
}

void checkStoredDate(const QDateTime& date, Connection& connection)
{
    if (const QString closed = closedDayRefusal(date, connection); !closed.isEmpty())
        throw SaveRefused(closed);
}

} // namespace vitalora
