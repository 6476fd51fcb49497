/*
 * Turns the rate sets a save will write into lock names, then takes them one by one on the shared
 * connection. The fixed order of the names is what keeps two saves from waiting on each other.
 */
#include "billing/rate_locks.h"

#include "data/connection.h"
#include "data/number_series.h"

#include <algorithm>

namespace vitalora {

QStringList rateLockNames(const RateLocks& locks)
{
    QStringList panels;
    bool roomTypes = locks.roomTypes;
    for (const QString& panel : locks.panels) {
        // Folded before the duplicate test, so " ab" and "AB" give one name; a blank code asks for
        // SRTWISE instead.
        const QString code = panel.trimmed().toUpper();
        if (code.isEmpty())
            roomTypes = true;
        else if (!panels.contains(code))
            panels.append(code);
    }
    std::sort(panels.begin(), panels.end());
    QStringList names;
    if (locks.discounts)
        names.append(QStringLiteral("PANELTR"));
    for (const QString& panel : panels)
        names.append(QStringLiteral("PANELSERVRATE ") + panel);
    if (roomTypes)
        names.append(QStringLiteral("SRTWISE"));
    return names;
}

void lockRates(const RateLocks& locks)
{
    for (const QString& name : rateLockNames(locks))
        lockSeriesName(dbConnection(), name);
}

} // namespace vitalora
