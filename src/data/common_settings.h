#pragma once
// The common settings catalogue: the settings of the shared services (report fonts, margins and
// page length, logging, date and currency formats, and a group of billing and room switches),
// seeded after the main catalogue at every start.

#include <QStringList>

namespace vitalora {

// The catalogue records, in seeding order: code, description, default, type and position joined
// by back-quotes; twelve records carry no type letter (code, description, default, position).
const QStringList& commonSettingsCatalogue();

// Seeds the common catalogue into SYSTUN on the shared connection: codes not yet present are
// inserted, existing rows (and so the values users chose) are left as they are. Never raises.
void defineCommonSettings();

}  // namespace vitalora
