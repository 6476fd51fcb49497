#include "billing/rate_cell.h"

#include "data/conversions.h"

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
    if (!ok || value < 0)
        return kNoOwnRate;
    return roundHalfEven(value, 2);
}

QString cellOfRate(const QVariant& stored, const RateCellStyle& style)
{
    if (!stored.isValid() || stored.isNull())
        return {};
    const double rate = roundHalfEven(toNumber(stored), 2);
    if (!isOwnRate(rate))
        return style.noRate;
    if (rate == 0)
        return style.free;
    return style.twoDecimals ? QString::number(rate, 'f', 2) : numberText(rate);
}

bool sameStoredRate(const QString& before, const QString& after)
{
    return qRound64(rateOfCell(before) * 100) == qRound64(rateOfCell(after) * 100);
}

}  // namespace vitalora
