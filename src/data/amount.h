#pragma once
// An amount of money as a value of its own: whole paise. It is made from a computed double by one
// of two named roundings (rounded(): the shared rule, halves to the even paisa, as money is stored
// and compared; asShown(): the amount style's, halves away from zero on the 15-digit value, where a
// rule takes the amount as its box or line shows it), or read from typed text by the money rule
// (two decimals at most, no sign unless the kind is signed, at most 9,999,999,999.99, commas only
// as whole thousands or lakh groupings), and it is written in the amount style. A variant holding
// one is known to the conversions and the record writer: it reads and binds as paise / 100, the
// same double the shared rounding gives, so the stored column stays a double.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <compare>

namespace vitalora {

struct TypedAmount;

class Amount {
public:
    // The places a rounding keeps: paise, or whole rupees (the OPD service tax, and its concession
    // with syrndcons).
    enum class Places { Paise, WholeRupees };

    constexpr Amount() = default;
    static constexpr Amount fromPaise(qint64 paise) { return Amount(paise); }
    // The largest amount any box or save takes: 9,999,999,999.99.
    static constexpr Amount largest() { return Amount(999999999999); }

    // A computed amount by the shared rule: halves to the even neighbour (a half that the binary
    // value misses by less than a billionth still counts as a half: 10.005 gives 10.00, 10.015
    // 10.02). Beyond 10^16 rupees (or infinite) it is held at +-10^18 paise; NaN gives 0.
    static Amount rounded(double value, Places places = Places::Paise);
    // A computed amount as the amount style shows it (formatAmount, whose text it equals): halves
    // away from zero on its 15-digit decimal value (10.005 gives 10.01, 12.49875 12.50). Held as
    // rounded() holds what is out of range.
    static Amount asShown(double value);

    // Typed text read by the money rule; the caption names the box in a refusal ("The amount
    // paid"). signedKind: a sign may be typed (the kind is signed by definition).
    static TypedAmount read(const QString& typed, const QString& caption, bool signedKind = false);

    // Why the amount cannot be stored: above the largest either way or, unless signedKind, below
    // zero. Empty when it may. caption: "The amount".
    QString refusal(const QString& caption, bool signedKind = false) const;
    // The same for a computed double, which may also be no finite number; the amount is rounded().
    static QString refusalOf(double computed, const QString& caption, bool signedKind = false);
    // The computed double rounded() when refusalOf passes it; raises SaveRefused otherwise.
    static Amount checked(double computed, const QString& caption, bool signedKind = false);

    // The amount a variant holds: its own when it holds one, else the number it holds or writes
    // (toNumber) by rounded(): a stored column, a cell's text.
    static Amount of(const QVariant& value);
    // The amount the variant holds, or null when it holds none (a number, a text, Null).
    static const Amount* in(const QVariant& value);

    constexpr qint64 paise() const { return paise_; }
    // paise / 100: the double the shared rounding gives for it, as it is stored.
    double toDouble() const { return double(paise_) / 100; }
    constexpr bool isZero() const { return paise_ == 0; }
    constexpr bool isNegative() const { return paise_ < 0; }

    // The amount in the amount style: two decimals, grouped in lakhs or in thousands as the
    // settings say, a minus sign before a negative amount, "0.00" for zero (formatAmount's common
    // call).
    QString text() const;

    // Times a quantity, rounded() to paise: toDouble() * quantity, rounded once.
    Amount times(double quantity) const;
    // A percentage of it, rounded() to the places its rule keeps: toDouble() * percentage / 100,
    // rounded once (10 % of 100.05 is 10.00; 10 % of 25.00 in whole rupees 2.00, of 35.00 4.00).
    Amount percent(double percentage, Places places = Places::Paise) const;

    constexpr Amount operator-() const { return Amount(-paise_); }
    constexpr Amount& operator+=(Amount other)
    {
        paise_ += other.paise_;
        return *this;
    }
    constexpr Amount& operator-=(Amount other)
    {
        paise_ -= other.paise_;
        return *this;
    }
    friend constexpr Amount operator+(Amount a, Amount b) { return a += b; }
    friend constexpr Amount operator-(Amount a, Amount b) { return a -= b; }
    friend constexpr bool operator==(Amount, Amount) = default;
    friend constexpr std::strong_ordering operator<=>(Amount, Amount) = default;

    // As a variant (a record buffer's value, a bound value): the type itself, which the
    // conversions read as toDouble().
    operator QVariant() const;

private:
    constexpr explicit Amount(qint64 paise) : paise_(paise) {}
    qint64 paise_ = 0;
};

// An amount as typed, read by the money rule. blank: nothing but spaces was typed (value 0, no
// refusal). A form keeps its box's reading until the save, which tells its refusal at Ok in its
// order.
struct TypedAmount {
    Amount value;
    bool blank = true;
    QString refusal; // why it cannot be taken, told with the caption; empty when it may be
};

} // namespace vitalora

Q_DECLARE_METATYPE(vitalora::Amount)
