#include "ui/paper_combos.h"

#include "data/paper_sizes.h"

#include <QComboBox>

namespace vitalora {

void fillPaperSizeCombo(QComboBox& combo)
{
    combo.clear();
    combo.addItems(paperSizeComboItems());
}

void fillOrientationCombo(QComboBox& combo)
{
    combo.clear();
    combo.addItems(orientationComboItems());
}

} // namespace vitalora
