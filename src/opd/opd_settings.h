#pragma once
// The rules of the three OPD billing settings windows (opd/opd_settings_form.h) without widgets:
// the two receipt options kept in BILLSETVELA, the receipt-with-card format and the saves. The
// tag-bound pass that loads and stores their settings is core/settings_binding.h.

#include "core/tuning_pages.h"

#include <QString>

namespace vitalora {

// The two receipt options as BILLSETVELA holds them: a row of chkcode 2 ticks "Hide Patient ID",
// one of chkcode 1 "Hide Registration Number in Bill" (whatever its chkYN).
struct ReceiptHideOptions {
    bool hidePatientId = false;
    bool hideRegistrationNo = false;
};
ReceiptHideOptions loadReceiptHideOptions();

// frmOPDsett's OK: the tagged settings and BILLSETVELA rewritten from the two options (2 first,
// then 1, only the ticked ones), in one transaction; the settings cache is rebuilt from what is
// stored. A failure rolls back and raises.
void saveOpdReceiptSettings(const TunedValues& values, const ReceiptHideOptions& options);

// frmOPDBillSetting: "Windows" is chosen when syopcdrcfmt (default W) is W in any case, trimmed.
bool receiptWithCardInWindows();
// Its OK: the tagged settings and syopcdrcfmt ("W" or "D") in one transaction.
void saveOpdBillingSettings(TunedValues values, bool windows);

}  // namespace vitalora
