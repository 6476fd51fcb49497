#pragma once
// A sum of numbers kept exactly as terms come and go: each term is held as a whole number of
// 2^-64 (what a double holds below that is dropped, far below a paisa), so that taking a term off
// leaves the sum it found, and a sum of the same terms made in any order, or from zero again, is
// the same sum to the last bit. A total kept as lines change (the running bill's) equals a walk of
// its lines without one.

#include <QtGlobal>

namespace vitalora {

class ExactSum {
public:
    // A term beyond 2^62 either way (or infinite) counts as 2^62 with its sign; a NaN counts 0.
    void add(double term);
    void subtract(double term) { add(-term); }
    // The sum as the nearest double to it (within an ulp).
    double value() const;
    bool operator==(const ExactSum&) const = default;

private:
    // The sum in units of 2^-64, two's complement over the 128 bits.
    quint64 low_ = 0;
    quint64 high_ = 0;
};

} // namespace vitalora
