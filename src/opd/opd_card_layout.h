#pragma once
// The drawn OPD card of one registration on the layout engine: the "OPC" page set's rich-text
// heading (heights and left margin in twips, width and logo in inches) and logo, the particulars in
// two columns of caption and value, the receipt sentence, and a rule under it all. A registration
// that is not an OPD one (kinds O and G) gives an empty card.

#include "printing/report_layout.h"

#include <QString>
#include <memory>

namespace vitalora {

// The card's column geometry (twips) for a page width: caption width A, left value width B, right
// value width C, right column start D.
struct CardColumns {
    int captionWidth = 1400;
    int leftWidth = 4000;
    int rightWidth = 2000;
    int rightStart = 6000;
};
CardColumns cardColumns(int pageWidth, bool customWidth);

// Builds the card. A custom width outside 5000 to 14400 twips is said and the standard 11000 used.
std::unique_ptr<Report> buildOpdCardLayout(const QString& patno);

}  // namespace vitalora
