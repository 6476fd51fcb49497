#pragma once
// A panel's general rate of a service: its PANELSERVRATE row with a blank (or null) room type, the
// rate the billing lookup charges a patient of the panel when no room-type or IPD rate of the panel
// applies. Every form where a panel's rate of a service is typed (the panel master, the panel-wise
// rate of a service, the service-wise rates of a panel, the rate lists) keeps it here, so that the
// number typed is the number the bill charges. The rate follows the rate-cell rule
// (billing/rate_cell.h): -1 no rate of its own, 0 free.

#include "data/sql_fragment.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace vitalora {

// The condition on PANELSERVRATE for one key; a blank room type matches blank and null.
SqlFragment panelRateKey(const QString& panel, const QString& service, const QString& roomType);

// The stored general rates, the highest of duplicate rows (null where the rows hold none): of one
// panel by service code, or of one service by panel code (ofService); the keys in capitals.
QHash<QString, QVariant> storedGeneralRates(const QString& code, bool ofService = false);

// The panel's own general rates (above -1), by service code in capitals; the highest of duplicate rows.
QHash<QString, double> panelGeneralRates(const QString& panel);

// Sets the panel's general rate of the service, keeping the panel's own code for it: the rows of the
// key are updated, else one row is inserted (with the code the service's other rows of the panel
// carry). A rate that is no rate of its own writes nothing where the panel has no general row.
void setPanelGeneralRate(const QString& panel, const QString& service, double rate);

} // namespace vitalora
