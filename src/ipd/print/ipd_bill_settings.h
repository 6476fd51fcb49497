#pragma once
// The rules of the Bill Print Settings form (frmBillprintSetting): which setting each control
// holds (its tag), how a check box and a text box store their value, and the one letter that the
// six "Bill Printing style" options store as bill layout (sybilltyp) and header layout
// (sybillhdtyp). No widgets.

#include <QString>
#include <QList>

namespace vitalora {

// One control of the form that edits a setting.
struct BillSettingControl {
    const char* name;      // objectName
    bool checkBox;         // else a text box
    const char* caption;   // caption or label
    const char* tag;       // the setting code
};

// General, header and footer controls, in the order the form holds them.
const QList<BillSettingControl>& billSettingControls();

// The six options of "Bill Printing style Settings": control name, caption and letter.
struct BillTypeOption {
    const char* name;
    const char* caption;
    const char* letter;
};
const QList<BillTypeOption>& billTypeOptions();

// The option chosen on load: the one whose letter the stored bill layout (default "S"; trimmed,
// any case) names; none (empty) for any other value, "1" included.
QString billTypeOptionFor(const QString& storedLayout);

// The letter of the chosen option; "S" when none is chosen.
QString billTypeLetter(const QString& chosenOption);

// Stores the letter as bill layout and as header layout. Header layout "4" is one the text bill
// refuses: with letter 4 the header layout keeps its value, or becomes "5" when it is 4 or blank.
void saveBillTypeLetter(const QString& letter);

// What a control stores: "Y" or "N" for a check box, the text as typed for a text box.
QString billSettingValue(bool checkBox, bool ticked, const QString& text);

}  // namespace vitalora
