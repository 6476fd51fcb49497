#pragma once
// The settings windows' rules without widgets: which setting each control of the three tag-bound
// windows edits (page, code, caption, kind), how a control's state becomes a stored value, and the
// save of a window's values, which stands or falls as a whole and rebuilds the settings cache.
// The forms are in tuning_forms.h; the binding pass over their controls in settings_binding.h.

#include <QList>
#include <QPair>
#include <QString>
#include <span>

namespace vitalora {

// Check box ("Y"/"N"), text box, and the number-like text box used for margins, lengths and hours
// (stored as typed, like a text box).
enum class TunedKind { Check, Text, Number };

struct TunedControl {
    const char* page;    // the tab page's caption
    const char* code;    // the SYSTUN code, carried as the control's tag
    const char* caption;   // the check box's caption or the label beside the box (may be empty)
    TunedKind kind;
};

// The controls of "System Tunning", "Tunning Continues" and "OPD Tunning Settings", page by page in
// the order they stand.
std::span<const TunedControl> systunZqControls();
std::span<const TunedControl> sysTunControls();
std::span<const TunedControl> opdTunControls();

// The stored value of a check box: "Y" ticked, "N" otherwise (a grey box included).
QString checkValue(bool ticked);

// (code, value) pairs in the order a window writes them.
using TunedValues = QList<QPair<QString, QString>>;

// Writes every value with setTuning in one transaction, then rebuilds the settings cache. A password
// setting (isPasswordSetting) is stored sealed (data/secret_store.h); left blank it keeps the stored
// one. A failed write leaves SYSTUN as it was, rebuilds the cache from it and raises the error.
void saveTunedValues(const TunedValues& values);

}  // namespace vitalora
