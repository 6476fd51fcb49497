#pragma once
// A money box of an OPD window as its rules see it: the amount the box holds, and whether a rule has
// put that amount there since the window last showed it. A box the clerk types is read by its
// window (the amount, blank, or why the text cannot be taken) and keeps the clerk's text; a rule
// that works a box out puts its amount, which the window then shows in the box's style. A box no
// rule has put an amount into keeps its text: the clerk's typing, or a blank bill's start.

#include "data/amount.h"

#include <utility>

namespace vitalora {

struct AmountBox {
    TypedAmount reading;
    bool fresh = false; // a rule put reading.value here: the window shows it afresh

    Amount value() const { return reading.value; }
    // A rule's amount for the box, shown afresh.
    void set(Amount amount)
    {
        reading = TypedAmount{amount, false, {}};
        fresh = true;
    }
    // The box as the window read the clerk's text: it stays in the box as typed.
    void typed(TypedAmount read)
    {
        reading = std::move(read);
        fresh = false;
    }
    // Whether the window is to show the amount afresh; it shows it once.
    bool takeFresh() { return std::exchange(fresh, false); }
};

// A box whose rule keeps its figure unrounded until an amount is made of it (the registration's
// concession: typed with up to four decimals, or worked out as a percentage of the charge), with the
// same showing as an amount box.
struct FigureBox {
    double value = 0;
    bool fresh = false;

    void set(double figure)
    {
        value = figure;
        fresh = true;
    }
    void typed(double figure)
    {
        value = figure;
        fresh = false;
    }
    bool takeFresh() { return std::exchange(fresh, false); }
};

// An amount paid as typed into an OPD payment box or cell, read as every payment box reads it
// (billing/bill_checks.h: readPaidAmount), its refusal in their words (paymentAmountRefusal); a text
// refused still holds the amount it shows as a number, in the amount style, which the totals are
// worked out with until the save refuses it.
TypedAmount readPaidBox(const QString& typed);

} // namespace vitalora
