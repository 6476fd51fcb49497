/*
 * Keeps the tables that tie the controls of the bill settings form to setting codes, and the
 * conversions between what a control shows and what is stored. The form builds its widgets from
 * the two tables, turns the stored layout into an option name on load, and on save turns the
 * chosen option back into a letter. Saving that letter writes two settings, the bill layout and
 * the header layout, which may differ when the letter is 4.
 */
#include "ipd/print/ipd_bill_settings.h"

#include "data/conversions.h"
#include "data/settings_store.h"

namespace vitalora {

// The table drives the form: the order here is the order down each tab, the name becomes the
// object name, and the beginning of the tag decides the tab. A tag must be unique whatever its
// case, since Form_Load hides the second control that carries it.
const QList<BillSettingControl>& billSettingControls()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<BillSettingControl> controls{
        {"Check1", true, "Show Receipt No's in Bill", "syipshrcno"},
        {"Check2", true, "Show Run Date in Bill", "syipshwrdat"},
        {"Check3", true, "Show User Name in Bill", "syshowuser"},
        {"Check4", true, "Show Qty In Seperate Column", "syShowQty"},
        {"Check5", true, "Show Header in Bill", "syprinhead"},
        {"Check6", true, "Show Concession against each entry in Bill Print", "sydpconsitw"},
        {"Check7", true, "Show Rate In Seperate Column", "syShowRate"},
        {"Check8", true, "Show Date In Seperate Column", "syShowDate"},
        {"Check9", true, "Show Sign in Bottom of Page", "sysignbttm"},
        {"Check10", true, "Show Discharge By User Name in Bill", "SYIPshwdsby"},
        {"Check11", true, "For Panel Bill Show \"Credit Bill Towards\"", "syipprcrbit"},
        {"Check12", true, "Show Double Signatory in Bill Footer", "syipbilauth"},
        {"Check14", true, "Wrap Sevice/departmentName in Bill", "syipblwrpp"},
        {"Check15", true, "Show Concession Remarks in IPD Bill", "syipconrem"},
        {"Check16", true, "Show Net Amount after Concession in IPD BillType(5", "sydamtafcon"},
        {"kvlbillleft", false, "Bill Left Margin", "sybilllft"},
        {"kvTextBox1", false, "Bill Top Margin", "sybilltop"},
        {"kvTextBox2", false, "Bill Page Length", "sybillpgln"},
        {"txthd1", false, "Header Line 1", "sybillh1"},
        {"Text1", false, "Header Line 2", "sybillh2"},
        {"Text2", false, "Header Line 3", "sybillh3"},
        {"Text3", false, "Header Line 4", "sybillh4"},
        {"Text4", false, "Header Line 5", "sybillh5"},
        {"txtHead6", false, "Header Line 6", "sybillh6"},
        {"txtHead7", false, "Header Line 7", "sybillh7"},
        {"txtHead8", false, "Header Line 8", "sybillh8"},
        {"txtHead9", false, "Header Line 9", "sybillh9"},
        {"txtHead10", false, "Header Line 10", "sybillh10"},
        {"Text5", false, "Footer Line 1", "sybillf1"},
        {"Text6", false, "Footer Line 2", "sybillf2"},
        {"Text7", false, "Footer Line 3", "sybillf3"},
        {"Text8", false, "Footer Line 4", "sybillf4"},
        {"Text9", false, "Footer Line 5", "sybillf5"},
    };
    return controls;
}

// Letters must be distinct and in capitals: billTypeOptionFor takes the first match and compares
// with a text it has put in capitals.
const QList<BillTypeOption>& billTypeOptions()
{
    static const QList<BillTypeOption> options{
        {"optbilltypeS", "Standard Draft Format (Recommended) (Bill type 'S')", "S"},
        {"optwindowformat", "Standard Window Format (Recommended) (Bill type 'W')", "W"},
        {"optbilltype5", "Format without optionfor Rate/Qty (Type '5')", "5"},
        {"optbilltype3", "Format with Service Qty in Seprate Columns (Type '3')", "3"},
        {"optbilltype2", "Format with Service Date/Qty in Seprate Columns (Type '2')", "2"},
        {"optbilltype4", "Customized Format for Pre-Printed (please consult your administrator) (Type '4')", "4"},
    };
    return options;
}

// A stored " w " becomes "W" and gives "optwindowformat"; "1" matches no letter and gives the
// empty text.
QString billTypeOptionFor(const QString& storedLayout)
{
    const QString letter = storedLayout.trimmed().toUpper();
    for (const BillTypeOption& option : billTypeOptions())
        if (letter == QLatin1String(option.letter))
            return QString::fromLatin1(option.name);
    // Form_Load then leaves the options unticked, and a save in that state stores "S" through
    // billTypeLetter.
    return {};
}

// The option is known by its object name, compared exactly, so a renamed entry in the table is
// followed as long as the widget takes its name from there.
QString billTypeLetter(const QString& chosenOption)
{
    for (const BillTypeOption& option : billTypeOptions())
        if (chosenOption == QLatin1String(option.name))
            return QString::fromLatin1(option.letter);
    return QStringLiteral("S");
}

// Letter "W" stores W in both settings. Letter "4" with header layout "3" leaves the header at 3,
// while a header layout of "4" or blank becomes 5.
void saveBillTypeLetter(const QString& letter)
{
    setTuning(QStringLiteral("sybilltyp"), letter);
    QString header = letter;
    if (letter == u"4") {
        // The present header layout has to be read before it is written below. Trimming serves the
        // test alone; a value that is kept goes back as it was read.
        header = getTuning(QStringLiteral("sybillhdtyp"));
        if (header.trimmed().isEmpty() || header.trimmed() == u"4")
            header = QStringLiteral("5");
    }
    setTuning(QStringLiteral("sybillhdtyp"), header);
}

// The caller passes both states, and the one that does not belong to the control's kind is
// ignored. Text is not trimmed, so blanks typed to indent a header or footer line survive.
QString billSettingValue(bool checkBox, bool ticked, const QString& text)
{
    if (checkBox)
        return ticked ? QStringLiteral("Y") : QStringLiteral("N");
    return text;
}

}  // namespace vitalora
