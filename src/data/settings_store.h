#pragma once
// The settings store around SYSTUN: seeding missing codes from the settings catalogues, the
// in-memory cache that getTuning reads (app().tuningCache), writing single values back, the
// settings grid, and the report page values and currency texts taken from settings.

#include "data/collection.h"
#include "data/sql_fragment.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vitalora {

class Connection;

// A catalogue record: code, description, default, type, position and optionally remarks, joined
// by back-quotes ("sytop` Top margin`0`N`5").
using tuningDefinition = QString;

// Field k (from 1) of a catalogue record; the last field when the record has fewer.
QString tuningField(const tuningDefinition& record, int k);

// Empties the settings cache (the same collection object, never replaced) and refills it from
// SYSTUN, then refreshes the report page values. A code met twice is reported and the first kept.
void loadTuningCache();

// Whether the cache holds the code (without regard to case).
bool hasTuningCode(const QString& code);

// Stores the value in SYSTUN and then in the cached setting. The code must be cached (error 5
// otherwise, before anything is written); a failed write raises error 1122 and leaves the cache
// as it was.
void setTuning(const QString& code, const QVariant& value);

// Inserts a SYSTUN row for every catalogue code not yet present (codes compared without regard to
// case, trimmed); existing rows are never changed. Never raises: a failure is shown and logged and
// ends the seeding.
void seedSettings(const Collection<tuningDefinition>& catalogue, Connection* connection = nullptr);
void seedSettings(const QStringList& catalogue, Connection* connection = nullptr);

// Shows the chosen settings (descr, value) in the settings grid form "systune" for editing, then
// reloads the cache. filter: blank for every setting; with asPattern a LIKE pattern fragment
// ("?" and its value), else a parenthesised list of codes such as sqlInList gives.
void listTunings(const SqlFragment& filter, bool asPattern);

// The most a setting holds, in characters: an ordinary setting's value is cut to it, a password
// setting's typed password is refused beyond it. SYSTUN.value itself is wider, for the sealed form
// of a password (data/secret_store.h).
constexpr int kSettingValueWidth = 100;

// Whether a setting holds a password (sypwdtarget and the like: a code that begins with "sypwd",
// ends with "pwd" or names a password): masked wherever settings are listed, never exported.
bool isPasswordSetting(const QString& code);

// Reloads app().pageTop, pageLeft and headLines from the settings sytop, syleft, syhead1-4.
void refreshPageSettings();

// Setting sycurrsname followed by one blank; three blanks when it is empty.
QString currencyName();
// Setting sycurrsymb, trimmed.
QString currencySymbol();

// A setting read from SYSTUN on the connection rather than from the cache: the default when there
// is no such row, the stored value (empty text for Null) otherwise. A null connection reads the
// cache, as getTuning(code, default) does.
QString getTuning(const QString& code, const QString& defaultValue, Connection* connection);

}  // namespace vitalora
