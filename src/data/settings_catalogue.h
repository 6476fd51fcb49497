#pragma once
// The main settings catalogue: every setting the schema brings with it, with its description,
// default, type (C or N) and position, as catalogue records for the settings store.

#include <QStringList>

namespace vitalora {

class Connection;

// The catalogue records ("code`description`default`type`position"), in the order they are seeded.
const QStringList& mainSettingsCatalogue();

// Seeds the catalogue into SYSTUN on the connection (the shared one when null): every code without
// a row gets one with its description and default; existing rows keep their values. Never raises
// (the settings store reports a failure itself).
void defineSettings(Connection* connection = nullptr);

}  // namespace vitalora
