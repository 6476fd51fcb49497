#pragma once
// The receipt settings windows' rules without widgets: the tagged controls of "Receipt Settings"
// page by page, the two field checks, and the logo switch of the OPD receipt page set ("OR").

#include "core/tuning_pages.h"

#include <QString>
#include <optional>

namespace vitalora {

std::span<const TunedControl> receiptSettingsControls();

// The refusal of a typed value, empty when it is accepted: the printing style (sycompblrc) takes
// blank, G, C, H or N; the receipt style (syoprctyp) 2, 3, 4 or C. Any case, trimmed.
QString receiptPrintStyleRefusal(const QString& value);
QString receiptStyleRefusal(const QString& value);

// reqimg of the "OR" page set; none when the row is missing. The save updates the row only.
std::optional<bool> opdReceiptLogo();
void saveOpdReceiptLogo(bool required);
// The window's settings and, when given, the logo switch in one transaction: both are saved or
// neither (the settings cache is reloaded after a failure).
void saveReceiptSettings(const TunedValues& values, std::optional<bool> logoRequired);

}  // namespace vitalora
