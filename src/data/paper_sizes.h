#pragma once
// Paper sizes and orientations by name and by code. Paper codes are the printer paper-size numbers
// reports keep (1 Letter ... 9 A4 ... 41 German Legal Fanfold, 256 user-defined; QPageSize maps
// them through QPageSize::id(windowsId)); orientations are 1 portrait and 2 landscape. -1 stands
// for "no choice" wherever a code is expected.

#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

// The name of a paper code (several begin with a blank, as stored); empty for any other code.
QString paperSizeName(int code);
// The code whose name matches, blanks around and letter case ignored; -1 when none.
int paperSizeCode(const QString& name);
// The paper codes in the order the printers list them: 1 to 41, the envelopes C3 and C4 (29, 30)
// before C5 (28). User-defined is not among them.
QList<int> printerPaperOrder();
// A paper's text in the printer properties form's list (its own spelling, not the stored name);
// "User-defined" for 256; empty for any other code.
QString printerPaperText(int code);
// The items of the paper drop-down list: an empty first item, then the names without their blanks,
// A4, A5, Legal, Letter and Letter Small first. User-defined is not offered.
QStringList paperSizeComboItems();

// "Portrait" for 1, "Landscape" for 2, empty otherwise.
QString orientationName(int code);
// 1 for Portrait, 2 for LandScape (blanks and letter case ignored), -1 otherwise.
int orientationCode(const QString& name);
// The items of the orientation drop-down list: empty, "Portrait", "LandScape".
QStringList orientationComboItems();

} // namespace vitalora
