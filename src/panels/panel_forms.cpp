#include "panels/panel_forms.h"

#include "panels/panel_adjustment_form.h"
#include "panels/tpa_claim_form_window.h"
#include "panels/tpa_entry_form.h"
#include "panels/tpa_masters.h"

namespace vitalora {

void registerPanelForms()
{
    registerPanelAdjustmentForm();
    registerTpaMastersForm();
    registerTpaEntryForm();
    registerTpaClaimFormWindow();
}

}  // namespace vitalora
