/*
 * Holds a fixed list of setting records as back-quoted text and hands it to the settings store for
 * seeding. The list is built once and shared, while each seeding run copies it, in list order,
 * into a fresh collection that lasts only for that call. The records are not split or checked
 * here, so a malformed one passes through unnoticed.
 */
#include "data/common_settings.h"

#include "data/collection.h"
#include "data/settings_store.h"

namespace vitalora {

// The number of parts tells the two record forms apart: "sytop` Top margin`0`N`5" has five, so N
// is its type and 5 its position, while "sydylimit`Apply day Limit`N`10" has four, so N is its
// default and 10 its position. A back-quote inside a description would shift every part after it.
// A default written as one blank, as for sybakdir, is a space and not an empty text.
const QStringList& commonSettingsCatalogue()
{
    // Descriptions and defaults stand exactly as the settings screens have always shown them,
    // blanks and spellings included.
    static const QStringList records{
        QStringLiteral("sydefftrep`Default Font for Report`Arial`C`9"),
        QStringLiteral("sydefftszrp`Default Font Size for Report`9`C`9"),
        QStringLiteral("syreprtchr`Extra spaces in right align in reports`1`C`9"),
        QStringLiteral("syrepltnum`Left allign numerics`N`C`9"),
        QStringLiteral("syrepltfnt`Font of numeric in leftallign`Courier New`C`9"),
        QStringLiteral("syrepltsz`Size of numeric in left allign`9`C`9"),
        QStringLiteral("sytop` Top margin`0`N`5"),
        QStringLiteral("syleft` Left Margin`1`N`6"),
        QStringLiteral("synolpp` No of lines in Page` 72`N`7"),
        QStringLiteral("synolnpd` No of lines in Next Page Detail` 72`N`7"),
        QStringLiteral("syinseprn`Ask for printer Type indvidually`N`C`9"),
        QStringLiteral("sygnrquser`Require user/password to logon`N`C`9"),
        QStringLiteral("sybakdir`BAckup Directory` `C`20"),
        QStringLiteral("sypg12inch`Enable Page Length to 12 inches`N`C`0"),
        QStringLiteral("syrepwdlndo`Report width in No of Character`75`C`20"),
        QStringLiteral("syreprundat`Require Run Date in Every Report`N`C`20"),
        QStringLiteral("sylogdirec`Log directory` `C`20"),
        QStringLiteral("syenablelog`Enable Logs`Y`C`20"),
        QStringLiteral("syFDate`Date Format`B`C`0"),
        QStringLiteral("sycurrcomm`Comma Style in Lakhs`Y`10"),
        QStringLiteral("sysweekoff`Week Off`Sunday`10"),
        QStringLiteral("sycurrsymb`Enter Currency symbol to be used`Rs.`10"),
        QStringLiteral("sycurrcent`Enter Currency Cent symbol`Paise`C`11"),
        QStringLiteral("sycurrsname`Enter Currency Name to be used`Rupees`10"),
        QStringLiteral("syhdcommxl`Hide Commas in Excel Export`N`10"),
        QStringLiteral("cncAthMnd`Is Concession Authority Mandatory In deduction`N`10"),
        QStringLiteral("sydylimit`Apply day Limit`N`10"),
        QStringLiteral("SysRndsvch`Make Service Charge Round off`N`10"),
        QStringLiteral("SysModVw`For New View Of Rooms`N`10"),
        QStringLiteral("SysTmBil`For Time With Bill Date`N`10"),
        QStringLiteral("sysRMvct`For Room Vacant Date`N`10"),
        QStringLiteral("syfontname`Font Name`Arial`C`8"),
        QStringLiteral("syfontsize`Font Size`10`C`19"),
        QStringLiteral("sysrqSur`For Surgery Type`Y`10"),
        QStringLiteral("updtPathfr`Update Path for Software` `C`10"),
        QStringLiteral("syrmvdecam`Hide Decimals from Printing`N`C`10"),
        QStringLiteral("reqdisreff`Req Disable Reffer By Field`N`C`10"),
        QStringLiteral("reqhmcoll`Req Disable Reffer By Field`N`C`10"),
        QStringLiteral("reqzoneinbp`Req Require Zone in balance payment`N`C`10"),
        QStringLiteral("Shuptodate`Show only Web Report After Date`N`C`50"),
        QStringLiteral("uptodate`Up to Date`01/01/1900`C`50"),
        QStringLiteral("reqadhdr`Require Additional Header`N`N`5"),
        QStringLiteral("alwpsddbp`Allow user To print Customized Bill`N`N`5"),
        QStringLiteral("srcgsrgrytyp`Search Surgery On Behallf of Type`N`N`5"),
    };
    // The static list is filled on the first call and lives until the program ends, so the
    // returned reference stays valid for callers.
    return records;
}

void defineCommonSettings()
{
    // Records are added without a key, so the collection neither refuses a repeated code nor
    // builds its hash, although the list is longer than its linear limit. Codes must be kept
    // unique by hand in the list.
    Collection<tuningDefinition> catalogue;
    for (const QString& record : commonSettingsCatalogue())
        catalogue.add(record);
    // No exception is caught here: the header's promise never to raise rests on this call dealing
    // with its own database failures.
    seedSettings(catalogue, nullptr);
}

}  // namespace vitalora
