#pragma once
// Form-state memory: a form stores the values of its input controls in TAGMEMO when it closes
// and puts them back when it is next opened; grids with a tag remember their column widths.
//
// A control's row is named after the form and the control: the form's objectName, "_", the
// control's objectName (a member of a control array is named "<name>_<index>", so its row ends in
// "_<index>"). The controls that take part, tested in this order:
//   QLineEdit, QPlainTextEdit (not ZevText or ZevNum)   "T", the text
//   QDateTimeEdit, QDateEdit                           "D", the date and time as
//                                                      "yyyy-MM-dd HH:mm:ss"; empty when the control
//                                                      shows its special "no date" text
//   QComboBox                                          "T", the current text
//   QCheckBox                                          "T", 0 unticked, 1 ticked, 2 grey
//   QRadioButton                                       "T", "True" or "False"
// Controls inside other controls (a spin box's or combo box's own line edit, a grid's cell editor)
// and controls without an objectName take no part.

#include <QString>

class QWidget;

namespace vitalora {

// Stores every storable control: the old rows of its name are deleted, then one row is inserted.
// Never raises: a failing step is written to the error log ("Error in saving tag ") and the next
// step goes on.
void saveTagMemo(QWidget* form);
// Restores the controls from their rows. With a name prefix that is not blank, only controls whose
// names begin with it (letter case ignored) take part; check boxes and option buttons take part
// only with restoreChoices. A blank stored value leaves the control as the form set it; a check
// box comes back only when ticked or grey. Never raises (log text "Error in Load tag").
void loadTagMemo(QWidget* form, const QString& namePrefix = {}, bool restoreChoices = false);

// Restores every storable control, check boxes and option buttons included, from the rows of the
// form read in one query. Unlike loadTagMemo a stored unticked box comes back unticked; a blank
// stored value still leaves the control as the form set it. Never raises (log "Error in Load tag").
void loadControlsFromTagMemo(QWidget* form, const QString& namePrefix = {});

// The row name of a control of the form.
QString tagMemoName(const QWidget* form, const QWidget* control);

// Stores the column widths (twips) of every grid (QTableView) of the form whose "tag" property is
// not blank, one row per column named tag + "`" + column (from 0). Errors reach the caller.
void saveGridColWidths(QWidget* form);
// Puts those widths back; rows for columns a grid does not have are passed over.
void loadGridColWidths(QWidget* form);

}  // namespace vitalora
