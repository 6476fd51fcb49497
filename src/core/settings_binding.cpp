#include "core/settings_binding.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSet>

namespace vitalora {

QString SettingsBinding::codeOf(const QWidget* control)
{
    if (!qobject_cast<const QLineEdit*>(control) && !qobject_cast<const QCheckBox*>(control) &&
        !qobject_cast<const QComboBox*>(control))
        return {};
    // A combo box's own line edit is part of the combo, not a control of its own.
    if (qobject_cast<const QLineEdit*>(control) && qobject_cast<const QComboBox*>(control->parentWidget()))
        return {};
    return control->property("tag").toString().trimmed();
}

void SettingsBinding::load()
{
    bound_.clear();
    QSet<QString> codes;   // exact: letter case counts
    for (QWidget* control : controls_) {
        const QString code = codeOf(control);
        if (code.isEmpty())
            continue;
        if (codes.contains(code)) {
            if (nameTheDuplicate_)
                msgBox(control->objectName() + QStringLiteral(" err"));
            msgBox(QStringLiteral("Following value ") + code + QStringLiteral(" is duplicated"));
            control->hide();
            continue;
        }
        codes.insert(code);
        if (!keyExists(app().tuningCache, code)) {
            control->hide();
            continue;
        }
        updtcheckbox(control, code);
        bound_.append(control);
    }
}

void SettingsBinding::updtcheckbox(QWidget* control, const QString& code)
{
    const QString value = getTuning(code, QString());
    if (auto* box = qobject_cast<QCheckBox*>(control))
        box->setCheckState(isYes(value) ? Qt::Checked : Qt::Unchecked);
    else if (auto* text = qobject_cast<QLineEdit*>(control)) {
        if (!isPasswordSetting(code)) {
            text->setText(value);
            return;
        }
        // A stored password is never shown: left blank, the save keeps it.
        text->clear();
        text->setEchoMode(QLineEdit::Password);
        text->setPlaceholderText(value.trimmed().isEmpty() ? QString() : QStringLiteral("(stored)"));
    } else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setEditText(value);
}

QString SettingsBinding::controlValue(const QWidget* control)
{
    if (auto* box = qobject_cast<const QCheckBox*>(control))
        return checkValue(box->checkState() == Qt::Checked);
    if (auto* text = qobject_cast<const QLineEdit*>(control))
        return text->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    return {};
}

TunedValues SettingsBinding::values() const
{
    TunedValues values;
    for (const QWidget* control : bound_)
        if (control)
            values.append({codeOf(control), controlValue(control)});
    return values;
}

void SettingsBinding::save() const
{
    saveTunedValues(values());
}

QList<QWidget*> controlsInOrder(QWidget* form)
{
    return form->findChildren<QWidget*>();
}

bool SettingsBinding::isBound(const QWidget* control) const
{
    for (const QWidget* w : bound_)
        if (w == control)
            return true;
    return false;
}

QList<QWidget*> SettingsBinding::boundControls() const
{
    QList<QWidget*> controls;
    for (QWidget* w : bound_)
        if (w)
            controls.append(w);
    return controls;
}

}  // namespace vitalora
