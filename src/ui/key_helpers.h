#pragma once
// Keyboard and focus helpers shared by the forms.
//
// A form calls installFormKeys(this) once; one event filter then gives it:
// - Enter as Tab: Enter in a single-line text box, combo box, date or spin box, list box, option
//   button, ZevText or ZevNum moves the focus to the next control, as Tab does. A multi-line text
//   box keeps Enter for its new line; check boxes and grids (and the cell editors inside a grid)
//   keep Enter's own meaning.
// - Enter on a push button presses it (Qt does that only inside a dialog, and only for some).
// - Enter in a box marked with pressOnEnter presses its button instead of moving on (the last box
//   of a small dialog, whose Ok the user expects Enter to press).
// - Macro keys: Ctrl or Alt with a letter or digit in a text box types the stored text of that key;
//   Alt with 1 to 6 in a date control sets today, now, the next day, the day before, the first or
//   the last day of the month.
// Forms that filter keys themselves may call enterAsTab and handleMacroKey directly. A form that
// Escape closes calls closeOnEscape(this) once.

#include "ui/widget_declarations.h"

#include <QString>
#include <Qt>
#include <functional>
#include <optional>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace vitalora {

void installFormKeys(QWidget* form);

// Escape closes the form (its MDI window, or the form itself), or runs `close` when one is given:
// an Escape that no control of the form has taken, as the form's own keyPressEvent would see it
// (a grid's cell editor, an open list or a dialog keeps its own Escape).
void closeOnEscape(QWidget* form, std::function<void()> close = {});

// Enter in the box presses the button (when it is enabled) rather than moving the focus on.
void pressOnEnter(QWidget* box, QPushButton* button);

// Enter as Tab for the form's focused control. key: Qt::Key_Return, Qt::Key_Enter, 13 or -1 (the
// caller has seen Enter itself); other keys do nothing. True when the focus was moved. Never throws.
bool enterAsTab(QWidget* form, int key);

// The macro and date keys for the form's focused control; key is a Qt::Key, modifiers the key's
// modifiers. True when the key typed a text or changed a date. Never throws.
bool handleMacroKey(QWidget* form, int key, Qt::KeyboardModifiers modifiers);

// The macro text typed by a key: the descr of the first macrotable row whose mkey is the key (an
// upper-case letter or digit) and whose cntrl is ALT, or, unless altOnly, CTRL or ALT. Nothing when
// there is no such row or the lookup fails.
std::optional<QString> macroText(QChar key, bool altOnly);

// Whether a box's leave check runs for this loss of focus: not when the focus goes to another
// window or a popup (a message box, a list), nor when it goes to the exempt control (the form's
// "Exit" or "Cancel", which gives the entry up).
bool isCheckedLeave(const QFocusEvent* event, const QWidget* exempt = nullptr);

// Moves the focus to the control when it is visible and enabled; false otherwise (nothing raised).
bool setFocusIfVisible(QWidget* control);
// Moves the focus to the control; a null or unfocusable control is ignored.
void trySetFocus(QWidget* control);

// A number the form drew into a box as it got the focus is selected, so that what the clerk types
// replaces it: at once, and again as the click that gave the focus ends (the click puts the caret
// where it was pressed). A key typed or the focus leaving first ends it.
void selectDrawnNumber(QLineEdit* box);

// The character that a key press types, as the input controls take it: the typed text's
// character code for printable text, 8 for Backspace and 13 for Enter; -1 for every other key
// (navigation, function keys, Escape, Tab and Ctrl or Alt shortcuts such as copy and paste, which
// keep their ordinary course).
int typedCharacter(const QKeyEvent* event);

}  // namespace vitalora
