#pragma once
// The one rule for a rate cell of the panel and room-type rate grids, and for the billing rate
// lookup that reads what they store. A stored rate of -1 means "no rate of its own here" (the
// general rate applies), 0 means free of charge, any other value is the rate. In a grid:
//   typed text        stored
//   ""  "F"           -1        (blank or F: no rate of its own)
//   "FREE"            0
//   a number >= 0     the number, rounded to paise
//   a negative number -1
//   anything else     -1
// and back: no stored row shows blank, -1 (or below) shows the style's "no rate" text, 0 shows the
// style's "free" text, a rate shows as a number.

#include <QString>
#include <QVariant>

namespace vitalora {

constexpr double kNoOwnRate = -1;

// True for a stored rate that the billing lookup takes: above -1 (0, free, included).
bool isOwnRate(double stored);

// The stored value of a cell's text.
double rateOfCell(const QString& text);

struct RateCellStyle {
    QString noRate = QStringLiteral("F");       // what -1 shows as
    QString free = QStringLiteral("FREE");      // what 0 shows as
    bool twoDecimals = true;                    // "150.00" rather than "150"
};

// The cell text of a stored rate; an invalid or null value (no row) gives a blank cell.
QString cellOfRate(const QVariant& stored, const RateCellStyle& style = {});

// Whether a typed text is a rate in a grid of the style: blank, the style's marks ("F", "FREE"; a
// mark left empty is not offered), -1, or a number of 0 or more. Any other text (a negative number,
// a letter) is refused by the grids, which keep the stored rate.
bool isRateCellText(const QString& text, const RateCellStyle& style = {});
// What a grid of the style tells the user who typed a text that is no rate.
QString rateCellRefusal(const RateCellStyle& style = {});

// Whether two cell texts store the same value (compared in paise): a blank cell and "F" are alike,
// so a cell that had no row and is left blank or set to "F" needs no write.
bool sameStoredRate(const QString& before, const QString& after);

}  // namespace vitalora
