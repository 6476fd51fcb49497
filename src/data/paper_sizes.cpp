/*
 * Translates paper and orientation codes to their texts and back. Papers 1 to 41 come from one
 * table, found by position, while the user-defined code stands outside it and is handled
 * separately in each lookup. Names are compared through trimmedUpper(), so the trimmed items of
 * paperSizeComboItems() still lead back to their codes through paperSizeCode(). Nothing here
 * changes after start-up.
 */
#include "data/text_utils.h"
#include "data/paper_sizes.h"

#include <array>

namespace vitalora {

namespace {

constexpr int kUserDefined = 256;

// Codes 1 to 41, in code order: the name exactly as stored, and the text of the printer
// properties form's list (as that form has always shown it, trailing blanks and all).
struct PaperName {
    const char* stored;
    const char* listed;
};
// The position is the code: code 9 is the entry at index 8, A4. Inserting, removing or moving an
// entry changes the meaning of the codes after it.
const std::array<PaperName, 41> kPaperNames = {{
    {"Letter, 8 1/2 x 11 in.", "Letter, 8 1/2 x 11 in. "},
    {"Letter Small, 8 1/2 x 11 in.", "Letter Small, 8 1/2 x 11 in.  "},
    {" Tabloid, 11 x 17 in.", "Tabloid, 11 x 17 in."},
    {" Ledger, 17 x 11 in.", "Ledger, 17 x 11 in. "},
    {" Legal, 8 1/2 x 14 in.", "Legal, 8 1/2 x 14 in. "},
    {" Statement, 5 1/2 x 8 1/2 in.", "Statement, 5 1/2 x 8 1/2 in. "},
    {" Executive, 7 1/2 x 10 1/2 in.", "Executive, 7 1/2 x 10 1/2 in. "},
    {"A3, 297 x 420 mm", "A3, 297 x 420 mm "},
    {" A4, 210 x 297 mm", "A4, 210 x 297 mm "},
    {" A4 Small, 210 x 297 mm", "A4 Small, 210 x 297 mm "},
    {" A5, 148 x 210 mm", "A5, 148 x 210 mm "},
    {" B4, 250 x 354 mm", "B4, 250 x 354 mm "},
    {" B5, 182 x 257 mm", "B5, 182 x 257 mm "},
    {" Folio, 8 1/2 x 13 in.", "Folio, 8 1/2 x 13 in. "},
    {" Quarto, 215 x 275 mm", "Quarto, 215 x 275 mm "},
    {" 10 x 14 in.", "10 x 14 in. "},
    {" 11 x 17 in.", "11 x 17 in. "},
    {" Note, 8 1/2 x 11 in.", "Note, 8 1/2 x 11 in."},
    {"Envelope #9, 3 7/8 x 8 7/8 in.", "Envelope #9, 3 7/8 x 8 7/8 in."},
    {"Envelope #10, 4 1/8 x 9 1/2 in.", "Envelope #10, 4 1/8 x 9 1/2 in."},
    {"Envelope #11, 4 1/2 x 10 3/8 in.", "Envelope #11, 4 1/2 x 10 3/8 in."},
    {"Envelope #12, 4 1/2 x 11 in.", "Envelope #12, 4 1/2 x 11 in. "},
    {"Envelope #14, 5 x 11 1/2 in.", "Envelope #14, 5 x 11 1/2 in. "},
    {"C size sheet", "C size sheet "},
    {"D size sheet", "D size sheet"},
    {"E size sheet", "E size sheet "},
    {"Envelope DL, 110 x 220 mm", "Envelope DL, 110 x 220 mm"},
    {"Envelope C5, 162 x 229 mm", "Envelope C5, 162 x 229 mm"},
    {"Envelope C3, 324 x 458 mm", "Envelope C3, 324 x 458 mm "},
    {"Envelope C4, 229 x 324 mm", "Envelope C4, 229 x 324 mm  "},
    {"Envelope C6, 114 x 162 mm", "Envelope C6, 114 x 162 mm"},
    {"Envelope C65, 114 x 229 mm", "Envelope C65, 114 x 229 mm"},
    {"Envelope B4, 250 x 353 mm", "Envelope B4, 250 x 353 mm"},
    {"Envelope B5, 176 x 250 mm", "Envelope B5, 176 x 250 mm"},
    {"Envelope B6, 176 x 125 mm", "Envelope B6, 176 x 125 mm"},
    {"Envelope, 110 x 230 mm", "Envelope, 110 x 230 mm"},
    {"Envelope Monarch, 3 7/8 x 7 1/2 in.", "Envelope Monarch, 3 7/8 x 7 1/2 in."},
    {"Envelope, 3 5/8 x 6 1/2 in.", "Envelope, 3 5/8 x 6 1/2 in."},
    {"U.S. Standard Fanfold, 14 7/8 x 11 in.", "U.S. Standard Fanfold, 14 7/8 x 11 in."},
    {"German Standard Fanfold, 8 1/2 x 12 in.", "German Standard Fanfold, 8 1/2 x 12 in."},
    {"German Legal Fanfold, 8 1/2 x 13 in.", "German Legal Fanfold, 8 1/2 x 13 in."},
}};

const QString kPortrait = QStringLiteral("Portrait");
const QString kLandscapeItem = QStringLiteral("LandScape");

} // namespace

QString paperSizeName(int code)
{
    // The lower bound keeps 0 and the "no choice" -1 from becoming an index before the table.
    if (code >= 1 && code <= static_cast<int>(kPaperNames.size()))
        return QString::fromLatin1(kPaperNames[static_cast<size_t>(code - 1)].stored);
    if (code == kUserDefined)
        return QStringLiteral("User-defined");
    return {};
}

// " a4, 210 x 297 MM " gives 9, although the stored name begins with a blank. An empty name
// matches no paper and gives -1, which is what the drop-down list's empty first item comes to.
int paperSizeCode(const QString& name)
{
    const QString wanted = trimmedUpper(name);
    for (int code = 1; code <= static_cast<int>(kPaperNames.size()); ++code)
        if (trimmedUpper(paperSizeName(code)) == wanted)
            return code;
    return trimmedUpper(paperSizeName(kUserDefined)) == wanted ? kUserDefined : -1;
}

// The three runs give 27 + 3 + 11 = 41 codes, each once. paperSizeComboItems() builds on this
// list, so a code left out here and not among its first five would be missing there too.
QList<int> printerPaperOrder()
{
    QList<int> order;
    for (int code = 1; code <= 27; ++code)
        order.append(code);
    order << 29 << 30 << 28;   // the envelopes C3, C4, C5
    for (int code = 31; code <= 41; ++code)
        order.append(code);
    return order;
}

QString printerPaperText(int code)
{
    // Same bounds as paperSizeName(), but the other column of the table; the texts keep their
    // trailing blanks, so compare them trimmed.
    if (code >= 1 && code <= static_cast<int>(kPaperNames.size()))
        return QString::fromLatin1(kPaperNames[static_cast<size_t>(code - 1)].listed);
    return code == kUserDefined ? paperSizeName(kUserDefined) : QString();
}

QStringList paperSizeComboItems()
{
    // A4, A5, Legal, Letter and Letter Small first, then the printers' order.
    QList<int> order{9, 11, 5, 1, 2};
    // The five codes placed first are skipped when they come up again, so the list holds 41 papers
    // after its empty item. An item's position is not its code: A4 (9) stands at 1, Letter (1) at
    // 4, and Tabloid (3) is the first of the rest, at 6. Callers go from item to code by name.
    for (int code : printerPaperOrder())
        if (!order.contains(code))
            order.append(code);
    QStringList items{QString()};
    for (int code : order)
        items.append(paperSizeName(code).trimmed());
    return items;
}

// The text for 2 differs in letter case from the drop-down item "LandScape", so an exact
// comparison of the two fails; orientationCode() takes both as 2.
QString orientationName(int code)
{
    if (code == 1)
        return kPortrait;
    if (code == 2)
        return QStringLiteral("Landscape");
    return {};
}

int orientationCode(const QString& name)
{
    const QString wanted = trimmedUpper(name);
    if (wanted == trimmedUpper(kPortrait))
        return 1;
    if (wanted == trimmedUpper(kLandscapeItem))
        return 2;
    // An empty name, as from the list's first item, ends here.
    return -1;
}

QStringList orientationComboItems()
{
    // The order matches the codes, with portrait at 1 and landscape at 2, but the empty item
    // stands at 0 while its code is -1.
    return {QString(), kPortrait, kLandscapeItem};
}

} // namespace vitalora
