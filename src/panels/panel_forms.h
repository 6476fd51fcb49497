#pragma once
// Registers the panel forms by name: the service rate list, the service list and its panel-wise
// discount grid, a panel's service rates, the panel room-type rate grid, the service chooser, the
// panel master and the panel change.

namespace vitalora {

void registerPanelForms();

}  // namespace vitalora
