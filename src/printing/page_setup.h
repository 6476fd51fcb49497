#pragma once
// The page items of print code "001" in PAGESET that the page set-up form edits: eight header
// lines (HEAD1 to HEAD8), eight footer lines (FOOT1 to FOOT8) and the specific items whose name
// begins with "SY" (by default the receipt title and the "referred by" caption).

#include <QList>
#include <QString>
#include <array>

namespace vitalora {

struct PageSetItem {
    QString fld1;  // the item's name
    QString descp; // its caption
    QString tval;  // its value
};

struct PageSetup {
    std::array<QString, 8> headers; // HEAD1 .. HEAD8
    std::array<QString, 8> footers; // FOOT1 .. FOOT8
    QList<PageSetItem> specific;    // the SY items, in the order they were made
};

// The print code the form works on.
inline const QString kPageSetupCode = QStringLiteral("001");

// Makes the items of code "001" when it has none, then reads them.
PageSetup loadPageSetup();
// Writes the header and footer values and the specific items' values and captions, on the rows of
// code "001" only, in one transaction.
void savePageSetup(const PageSetup& setup);

} // namespace vitalora
