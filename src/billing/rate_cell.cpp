/*
 * Converts rates between cell text and stored number, with kNoOwnRate standing for a cell without
 * its own rate. A grid is expected to pass typed text through isRateCellText first, because
 * rateOfCell refuses nothing and turns unreadable text into kNoOwnRate.
 */
#include "billing/rate_cell.h"

#include "data/amount.h"
#include "data/conversions.h"

#include <cmath>

namespace vitalora {

bool isOwnRate(double stored)
{
    return stored > kNoOwnRate;
}

double rateOfCell(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t == u"FREE")
        return 0;
    bool ok = false;
    const double value = t.toDouble(&ok);
    // "F" and blank have no branch of their own: they fail to parse and end here, as "-5" does for
    // its sign.
    if (!ok || value < 0)
        return kNoOwnRate;
    return roundHalfEven(value, 2);
}

QString cellOfRate(const QVariant& stored, const RateCellStyle& style)
{
    if (!stored.isValid() || stored.isNull())
        return {};
    const double rate = Amount::of(stored).toDouble();
    // Tested before zero, so -1 gives the style's mark and 0 goes on to the free text.
    if (!isOwnRate(rate))
        return style.noRate;
    if (rate == 0)
        return style.free;
    return style.twoDecimals ? QString::number(rate, 'f', 2) : numberText(rate);
}

bool isRateCellText(const QString& text, const RateCellStyle& style)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    for (const QString& mark : {style.noRate, style.free})
        if (!mark.isEmpty() && t.compare(mark, Qt::CaseInsensitive) == 0)
            return true;
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok && std::isfinite(value) && (value >= 0 || value == kNoOwnRate);
}

QString rateCellRefusal(const RateCellStyle& style)
{
    QString text = QStringLiteral("This is not a rate. Type a rate of 0 or more");
    if (!style.free.isEmpty() && style.free != u"0")
        text += QStringLiteral(", ") + style.free + QStringLiteral(" for free");
    else
        text += QStringLiteral(" (0 for free)");
    text += QStringLiteral(", or leave the cell blank");
    if (!style.noRate.isEmpty())
        text += QStringLiteral(" or type ") + style.noRate;
    return text + QStringLiteral(" for no rate of its own. The rate stays as it was.");
}

bool sameStoredRate(const QString& before, const QString& after)
{
    // Whole paise are compared, so "150" and "150.00" both give 15000, while blank and "F" both
    // give -100.
    return qRound64(rateOfCell(before) * 100) == qRound64(rateOfCell(after) * 100);
}

}  // namespace vitalora
