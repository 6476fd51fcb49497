#pragma once
// The code boxes of the panel forms: a department or panel code checked against its master, an
// unknown code replaced by the choice from the pick list (nothing when the list is left), and the
// name shown beside the box.

#include "ui/widget_declarations.h"

#include <QString>
#include <functional>

class QEvent;

namespace vitalora {

// The department code as DMAST holds it, or the pick list's choice ("Select Department").
QString chooseDepartment(const QString& code);
// The panel code as PANEL holds it, or the pick list's choice ("Search form"); inUseOnly offers and
// accepts only panels whose notinuse is null or 0.
QString choosePanel(const QString& code, bool inUseOnly = false);

// Checks the box's code with choose and shows the code's name from the table in the label (the
// code itself when no row has it); a blank box empties the label.
void checkCodeBox(QLineEdit* box, QLabel* name, const QString& table, QString (*choose)(const QString&));

struct GridColumnEditor;
struct RateCellStyle;

// The editor of a rate cell of a grid in the style (a text box named editorName): a text that is
// no rate (isRateCellText) is refused with a message and the cell keeps its rate; the marks are
// written as the style spells them, a number as typed.
GridColumnEditor rateCellEditor(const RateCellStyle& style, const char* editorName = "txt");

// The keys of a list with type-ahead, for its grid's event filter: Enter runs onEnter, a printable
// character or Backspace (8) goes to onType. True when the event was one of them.
bool typeAheadKey(QEvent* event, const std::function<void()>& onEnter, const std::function<void(int)>& onType);

}  // namespace vitalora
