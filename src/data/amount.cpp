/*
 * Reads typed amounts, brings computed ones to whole paise and checks both against the same
 * limits. Typed text goes through read, which tries the quick plainPaise and then a pattern that
 * allows grouping commas. Computed numbers go through rounded, and through checked where a value
 * out of bounds must stop the work with SaveRefused. Arithmetic passes through double and is
 * rounded back to paise at once, so that an Amount holds whole paise throughout.
 */
#include "data/amount.h"

#include "data/conversions.h"
#include "data/error.h"
#include "data/formatting.h"

#include <QRegularExpression>

#include <cmath>
#include <mutex>

namespace vitalora {

namespace {

// The leading space lets it follow a caption directly, as in Rate "abc" is not a number.
QString quoted(const QString& typed)
{
    return QStringLiteral(" \"") + typed + QLatin1Char('"');
}

// The paise of plain digits, at most ten of them significant before the point and at most two
// after it ("100", "045.5", ".25", "7."); -1 for any other text, which the full reading takes.
qint64 plainPaise(QStringView text)
{
    // Tests the bound before reading, so it may be asked about the position just past the end.
    const auto digit = [&](qsizetype i) { return i < text.size() && text[i] >= u'0' && text[i] <= u'9'; };
    qsizetype i = 0;
    qint64 whole = 0;
    int significant = 0;
    for (; digit(i); ++i) {
        whole = whole * 10 + (text[i].unicode() - u'0');
        // Leading zeros leave whole at 0 and are not counted: 0045 has two significant digits. The
        // limit of ten keeps the later multiplication by 100 well inside 64 bits.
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
    // Refuses leftover characters, and also an empty text or a lone point, which have no digit at
    // all.
    if (i != text.size() || (wholeDigits == 0 && decimals == 0))
        return -1;
    // A single decimal counts tens of paise: 7.5 gives 700 + 50 = 750, while 7.05 gives 705.
    return whole * 100 + (decimals == 1 ? cents * 10 : cents);
}

// The variant's conversions to a number and a text, for a reader that asks the variant itself
// (toDouble(), toString()) rather than toNumber: the amount, never 0.
void registerConversions()
{
    // A converter for a given pair of types can be registered only once in the process; the flag
    // also holds when several threads arrive together.
    static std::once_flag once;
    std::call_once(once, [] {
        QMetaType::registerConverter<Amount, double>(&Amount::toDouble);
        QMetaType::registerConverter<Amount, QString>([](const Amount& a) { return numberText(a.toDouble()); });
    });
}

} // namespace

Amount Amount::rounded(double value, Places places)
{
    // Whole rupees are reached before the step to paise: 12.60 becomes 13 rupees, then 1300 paise.
    return Amount(amountInPaise(places == Places::WholeRupees ? roundHalfEven(value, 0) : value));
}

Amount Amount::asShown(double value)
{
    return Amount(shownPaise(value));
}

TypedAmount Amount::read(const QString& typed, const QString& caption, bool signedKind)
{
    TypedAmount amount;
    QString text = typed.trimmed();
    if (text.isEmpty())
        return amount;
    // From here on the text counts as typed, even if it is refused below.
    amount.blank = false;
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        if (!signedKind) {
            amount.refusal = negative ? caption + QStringLiteral(" cannot be negative")
                                      : caption + quoted(typed.trimmed()) + QStringLiteral(" cannot carry a sign");
            return amount;
        }
        // The sign is taken off once, with any blanks after it: - 50 reads as minus 5000 paise,
        // while --5 keeps a sign and is refused as not a number.
        text = text.mid(1).trimmed();
    }
    // Plain digits, as nearly every amount is typed.
    if (const qint64 plain = plainPaise(text); plain >= 0) {
        amount.value = Amount(negative ? -plain : plain);
        return amount;
    }
    // Digits, whole groupings of thousands (5,000) or lakhs (1,00,000), then at most a point and
    // its decimals.
    static const QRegularExpression shape(
        QStringLiteral("^(\\d*|\\d{1,3}(?:,\\d{3})+|\\d{1,2}(?:,\\d{2})*,\\d{3})(?:\\.(\\d*))?$"));
    // The pattern lets both parts be empty, so a lone point matches it and is caught by the
    // emptiness test below.
    const QRegularExpressionMatch m = shape.match(text);
    QString whole = m.hasMatch() ? m.captured(1) : QString();
    const QString decimals = m.hasMatch() ? m.captured(2) : QString();
    if (!m.hasMatch() || (whole.isEmpty() && decimals.isEmpty())) {
        // Serves only to choose the message: 1,00 is made of digits and commas and is told about
        // its comma, while 1,x is simply not a number.
        static const QRegularExpression grouped(QStringLiteral("^[\\d,]*\\d(\\.\\d*)?$"));
        amount.refusal = caption + quoted(typed.trimmed()) +
                         (text.contains(u',') && grouped.match(text).hasMatch()
                              ? QStringLiteral(" has a comma that is not a whole thousands grouping")
                              : QStringLiteral(" is not a number"));
        return amount;
    }
    // Extra decimals are refused, not rounded, even when they are zeros, as in 1.000.
    if (decimals.size() > 2) {
        amount.refusal = caption + quoted(typed.trimmed()) + QStringLiteral(" has more than two decimals");
        return amount;
    }
    whole.remove(u',');
    // Commas and leading zeros go before the length is measured, so 0,000,000,001 counts as one
    // digit. A last zero is kept.
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() > 10) {
        amount.refusal = caption + QStringLiteral(" cannot be more than 9,999,999,999.99");
        return amount;
    }
    // At most ten whole digits and two decimals: the paise are exact.
    const qint64 paise =
        whole.toLongLong() * 100 + (decimals.isEmpty() ? 0 : decimals.leftJustified(2, u'0').toLongLong());
    // For 1,250.5 the whole part is 1250 and the decimals are padded to 50, which gives 125050
    // paise.
    amount.value = Amount(negative ? -paise : paise);
    return amount;
}

// An empty text means the amount is acceptable. Size is tested before sign, so a huge negative
// amount gets the size message whichever kind it is.
QString Amount::refusal(const QString& caption, bool signedKind) const
{
    if (paise_ > largest().paise_ || paise_ < -largest().paise_)
        return caption + QStringLiteral(" cannot be more than 9,999,999,999.99");
    if (!signedKind && paise_ < 0)
        return caption + QStringLiteral(" cannot be negative");
    return {};
}

QString Amount::refusalOf(double computed, const QString& caption, bool signedKind)
{
    // Must come before rounding, since infinity and NaN have no amount in paise.
    if (!std::isfinite(computed))
        return caption + QStringLiteral(" is not a number");
    return rounded(computed).refusal(caption, signedKind);
}

Amount Amount::checked(double computed, const QString& caption, bool signedKind)
{
    // The limits are tested on the rounded amount, the same one that is returned.
    if (const QString refusal = refusalOf(computed, caption, signedKind); !refusal.isEmpty())
        throw SaveRefused(refusal);
    return rounded(computed);
}

Amount Amount::of(const QVariant& value)
{
    // A held Amount is taken as it is, without a detour through double.
    if (const Amount* held = in(value))
        return *held;
    return rounded(toNumber(value));
}

const Amount* Amount::in(const QVariant& value)
{
    // The pointer leads into the variant's own storage: it is valid only while that variant lives
    // unchanged, and null for any other type.
    return value.metaType() == QMetaType::fromType<Amount>() ? static_cast<const Amount*>(value.constData()) : nullptr;
}

QString Amount::text() const
{
    return formatAmount(toDouble());
}

Amount Amount::times(double quantity) const
{
    return rounded(toDouble() * quantity);
}

Amount Amount::percent(double percentage, Places places) const
{
    // Rounded once, at the end: 18 percent of 250.00 is 4500 / 100, that is 45.00.
    return rounded(toDouble() * percentage / 100, places);
}

Amount::operator QVariant() const
{
    // Registered before the variant exists, so whoever receives it can already ask it for a number
    // or a text.
    registerConversions();
    return QVariant::fromValue(*this);
}

} // namespace vitalora
