#pragma once
// The tag-bound pass of the settings windows: every text box, check box and (on the regional
// settings) combo box whose "tag" property holds a setting code edits that SYSTUN row.
//
// load() walks the window's controls in order: a control whose code was already bound on this
// window (letter case counts) is refused with the messages "<control> err" (unless the window asks
// for the second message only) and "Following value <code> is duplicated", and hidden; a code the
// settings cache lacks hides its control; every other control is cleared and filled from the
// setting (ticked when the value means yes; the text unchanged). The pass keeps its own list of
// the controls it bound: the save writes exactly those, whether or not their page is showing.

#include "core/tuning_pages.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace vitalora {

class SettingsBinding {
public:
    // controls: the window's controls in window order (a raised tab page changes the order of
    // children, so the window keeps its own list).
    explicit SettingsBinding(QList<QWidget*> controls, bool nameTheDuplicate = true)
        : controls_(std::move(controls)), nameTheDuplicate_(nameTheDuplicate)
    {
    }

    // The load pass (updtcheckbox for each bound control).
    void load();
    // The value of every bound control, in window order (updtvars for each).
    TunedValues values() const;
    // Writes values() in one transaction and rebuilds the cache.
    void save() const;

    bool isBound(const QWidget* control) const;
    QList<QWidget*> boundControls() const;

    // The control's setting code: its trimmed tag; empty when it is no bindable control.
    static QString codeOf(const QWidget* control);
    // Loads one control from its setting (cleared first), and the stored value of one control.
    static void updtcheckbox(QWidget* control, const QString& code);
    static QString controlValue(const QWidget* control);

private:
    QList<QWidget*> controls_;
    bool nameTheDuplicate_;
    QList<QPointer<QWidget>> bound_;
};

// The form's controls in the order they were made, for a form whose children were never raised.
QList<QWidget*> controlsInOrder(QWidget* form);

// Gives the control its setting code as tag.
template <typename W> W* tagged(W* control, const QString& code)
{
    control->setProperty("tag", code);
    return control;
}

}  // namespace vitalora
