// The receipt settings windows' rules.

#include "opd/receipt_settings.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/settings_store.h"
#include "data/transaction.h"

#include <array>

namespace vitalora {

namespace {

// Short names for the kinds keep each row of the table below readable.
constexpr auto C = TunedKind::Check;
constexpr auto T = TunedKind::Text;
constexpr auto N = TunedKind::Number;

constexpr std::array kControls = std::to_array<TunedControl>({
    {"OPD Receipt Header", "syorech1", "Heading line 1", T}, {"OPD Receipt Header", "syorech2", "Heading line 2", T},
    {"OPD Receipt Header", "syorech3", "Heading line 3", T}, {"OPD Receipt Header", "syorech4", "Heading line 4", T},
    {"OPD Receipt Header", "syorech5", "Heading line 5", T}, {"OPD Receipt Header", "syorech6", "Heading line 6", T},
    {"OPD Receipt Header", "syorech7", "Heading line 7", T}, {"OPD Receipt Header", "syorech8", "Heading line 8", T},
    {"OPD Receipt Footer", "syorecf1", "Footer line 1", T}, {"OPD Receipt Footer", "syorecf2", "Footer line 2", T},
    {"OPD Receipt Footer", "syorecf3", "Footer line 3", T}, {"OPD Receipt Footer", "syorecf4", "Footer line 4", T},
    {"OPD Receipt Footer", "syorecf5", "Footer line 5", T},
    {"OPD Receipt Footer", "syoplbrsit1", "In case of online Lab Reporting show", T},
    {"OPD Receipt Footer", "syoplbrsit2", "", T},
    {"OPD Receipt Settings", "syoprcleft", "Left Margin", N}, {"OPD Receipt Settings", "syoprctop", "Top Margin", N},
    {"OPD Receipt Settings", "syoprcplen", "Page Height", N},
    {"OPD Receipt Settings", "syopdcardno", "Show OPD Card No as", T},
    {"OPD Receipt Settings", "syoprcpas", "Show Receipt No as", T},
    {"OPD Receipt Settings", "syoppidas", "Show Patient ID as", T},
    {"OPD Receipt Settings", "syoppatas", "Show OPD Regn. No. as", T},
    {"OPD Receipt Settings", "syoprephd", "Show Receipt Heading as", T},
    {"OPD Receipt Settings", "sycompblrc", "Printing Style (N - Normal/ C- Compress / H - Little compress)", T},
    {"OPD Receipt Settings", "syoprctyp",
     "Receipt Style (2 - Customized/ 3 - Standard/4 - Standard without services/ C:-Windows Printing)", T},
    {"OPD Receipt Settings", "syshsexas", "Show Patient Sex as", T},
    {"OPD Receipt Settings", "SYRQADD", "Require Patient Address", C},
    {"OPD Receipt Settings", "syopdepinrec", "Require Department Name", C},
    {"OPD Receipt Settings", "sydisheadrec", "Disable standard Header", C},
    {"OPD Receipt Settings", "syoprcbrun", "Require Run Date", C},
    {"OPD Receipt Settings", "syopshowlbr", "Show Credit Bill Towards", C},
    {"OPD Receipt Settings", "reqtimeOPD", "Show Time in Receipt", C},
    {"OPD Receipt Settings", "syoprprchty", "Require consultant charge type on Receipt", C},
    {"IPD Receipt Header", "syreceipth1", "Heading line 1", T}, {"IPD Receipt Header", "syreceipth2", "Heading line 2", T},
    {"IPD Receipt Header", "syreceipth3", "Heading line 3", T}, {"IPD Receipt Header", "syreceipth4", "Heading line 4", T},
    {"IPD Receipt Header", "syreceipth5", "Heading line 5", T},
    {"IPD Receipt footer", "syreceiptf1", "Footer line 1", T}, {"IPD Receipt footer", "syreceiptf2", "Footer line 2", T},
    {"IPD Receipt footer", "syreceiptf3", "Footer line 3", T}, {"IPD Receipt footer", "syreceiptf4", "Footer line 4", T},
    {"IPD Receipt footer", "syreceiptf5", "Footer line 5", T},
    {"IPD Receipt Settings", "syrcpleft", "Left Margin", N}, {"IPD Receipt Settings", "syrcptop", "Top Margin", N},
    {"IPD Receipt Settings", "syrcpplen", "Page Height", N},
    {"IPD Receipt Settings", "syrcpttyp", "Receipt Style (1- Box Style / 2 - Customized/ 3 - Standard)", T},
    {"IPD Receipt Settings", "syiprcprnfo", "Printing Style (N - Normal/ C- Compress / H - Little compress)", T},
    {"IPD Receipt Settings", "syiprcrdate", "Require Run Date", C},
    {"Refund Header", "syrefundh1", "Heading line 1", T}, {"Refund Header", "syrefundh2", "Heading line 2", T},
    {"Refund Header", "syrefundh3", "Heading line 3", T}, {"Refund Header", "syrefundh4", "Heading line 4", T},
    {"Refund Header", "syrefundh5", "Heading line 5", T},
    {"Refund Footer", "syrefundf1", "Footer line 1", T}, {"Refund Footer", "syrefundf2", "Footer line 2", T},
    {"Refund Footer", "syrefundf3", "Footer line 3", T}, {"Refund Footer", "syrefundf4", "Footer line 4", T},
    {"Refund Footer", "syrefundf5", "Footer line 5", T},
    {"Refund Settings", "syrfdleft", "Left Margin", N}, {"Refund Settings", "syrfdtop", "Top Margin", N},
    {"Refund Settings", "syrfdplen", "Page Height", N},
    {"Refund Settings", "syrfdtyp", "Print Style (1- Box Style / 2 - Customized/ 3 - Standard)", T},
});

}  // namespace

// The span points into a constant table that lives as long as the program, so callers may keep it
// but can't change the rows through it.
std::span<const TunedControl> receiptSettingsControls() { return kControls; }

// Returns the message to show, or an empty text when the value may be used. The value itself isn't
// changed: " c " passes because a trimmed capital copy is compared, and the caller still holds it
// with its spaces.
QString receiptPrintStyleRefusal(const QString& value)
{
    const QString v = value.trimmed().toUpper();
    // An empty style and G pass as well as the three letters that the message names.
    if (v.isEmpty() || v == u"G" || v == u"C" || v == u"H" || v == u"N")
        return {};
    return QStringLiteral("OPD Printsyle can only be C-compress or H-Little Compress or N- Normal");
}

// Works like receiptPrintStyleRefusal, except that an empty value is refused: a receipt style has
// to be chosen. "c" passes as C, while "1", a style of the IPD receipt, does not.
QString receiptStyleRefusal(const QString& value)
{
    const QString v = value.trimmed().toUpper();
    if (v == u"2" || v == u"3" || v == u"4" || v == u"C")
        return {};
    return QStringLiteral(
        "OPD Receipt format could only be 2- Customzed / 3- Standard / 4- Standard / C- Standard  without details");
}

// The answer has three states: no value when pageset has no row for the OPD receipt, otherwise
// whether its reqimg is 1. Callers must test for a value before they read it, or a missing row
// would be taken for a logo switched off.
std::optional<bool> opdReceiptLogo()
{
    const Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select reqimg from pageset where code = ?"), {QStringLiteral("OR")}));
    if (rs.eof())
        return std::nullopt;
    // Column 0 is reqimg, the one column selected. Any number other than 1 counts as no logo.
    return toNumber(rs.value(0)) == 1;
}

// Writes the same row and the same 1 or 0 that opdReceiptLogo reads, so the two must change
// together. It opens no transaction of its own; saveReceiptSettings puts it in one with the other
// settings.
void saveOpdReceiptLogo(bool required)
{
    RecordBuffer buffer;
    addUpdateField(buffer, QStringLiteral("reqimg"), required ? 1 : 0);
    updatedatatable(QStringLiteral("pageset"), QStringLiteral("U"), buffer,
                    SqlFragment(QStringLiteral("code = ?"), {QStringLiteral("OR")}));
}

void saveReceiptSettings(const TunedValues& values, std::optional<bool> logoRequired)
{
    // The try block encloses the transaction, so on a failure the transaction is destroyed before
    // the handler runs. Declared outside the block, it would still be open while the cache is
    // reloaded, and the reload could read values that are about to be undone.
    try {
        Transaction transaction;
        saveTunedValues(values);
        // No value means that the logo isn't part of this save, and its row stays untouched. A
        // value of false is different: it writes 0.
        if (logoRequired)
            saveOpdReceiptLogo(*logoRequired);
        // The settings and the logo are committed together, so a failure in the second doesn't
        // leave the first saved alone.
        transaction.commit();
    } catch (...) {
        loadTuningCache();   // the cache had taken the values that were rolled back
        // The same exception goes on to the caller, who would otherwise take the settings for
        // saved. If the reload itself throws, that exception replaces this one.
        throw;
    }
}

}  // namespace vitalora
