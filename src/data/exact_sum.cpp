/*
 * Adds doubles into a 128-bit two's complement count of 2^-64 units and turns that count back into
 * a double. add() splits a term into mantissa and exponent, shifts it into two 64-bit halves and
 * adds them with a carry; value() undoes the sign, then scales.
 */
#include "data/exact_sum.h"

#include <cmath>

namespace vitalora {

namespace {

constexpr double kLargest = 4611686018427387904.0; // 2^62

} // namespace

void ExactSum::add(double term)
{
    if (std::isnan(term) || term == 0)
        return;
    const bool negative = term < 0;
    const double magnitude = std::fmin(std::fabs(term), kLargest);
    // magnitude = mantissa * 2^(exponent - 53), a whole mantissa below 2^53; in units of 2^-64 it
    // is the mantissa shifted by exponent + 11 (at most 74 places: below 2^127).
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const auto mantissa = quint64(std::ldexp(fraction, 53));
    const int shift = exponent + 11;
    quint64 low = 0;
    quint64 high = 0;
    if (shift >= 64) {
        high = mantissa << (shift - 64);
    } else if (shift > 0) {
        // A term of 1.0 has mantissa 2^52 and shift 12: low overflows to 0 and high gets 1, which
        // is 2^64 units.
        low = mantissa << shift;
        high = mantissa >> (64 - shift);
    } else if (shift > -64) {
        low = mantissa >> -shift;
    }
    // Negating after the shift has cut the low bits makes a term and its opposite cancel exactly.
    if (negative) {
        low = ~low + 1;
        high = ~high + (low == 0 ? 1 : 0);
    }
    const quint64 sum = low_ + low;
    high_ += high + (sum < low ? 1 : 0);
    low_ = sum;
}

double ExactSum::value() const
{
    quint64 low = low_;
    quint64 high = high_;
    const bool negative = (high >> 63) != 0;
    if (negative) {
        low = ~low + 1;
        high = ~high + (low == 0 ? 1 : 0);
    }
    const double magnitude = double(high) * 18446744073709551616.0 + double(low); // high * 2^64 + low
    const double sum = std::ldexp(magnitude, -64);
    return negative ? -sum : sum;
}

} // namespace vitalora
