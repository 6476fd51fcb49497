#pragma once
// The paper-size and orientation drop-down lists of report parameters (names and codes in
// data/paper_sizes.h).

#include "ui/widget_declarations.h"

namespace vitalora {

// Clears the list and fills it with paperSizeComboItems().
void fillPaperSizeCombo(QComboBox& combo);
// Clears the list and fills it with orientationComboItems().
void fillOrientationCombo(QComboBox& combo);

} // namespace vitalora
