#pragma once
// The change of panel on a patient's registrations (frmchangepanel, panel_change_form.h) without
// widgets: the patient's registrations with their current panel, the registrations that need a
// word before they change (finalised or cancelled ones), and the change of the chosen BILLS rows and
// the patient's own panel in one transaction.

#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

struct PanelRegistration {
    QString patno;
    QString panelName;   // empty when it has no panel or the code is unknown
    bool finalised = false;
    bool cancelled = false;
};

// Every BILLS row of the patient, whatever its kind, in registration-number order.
QList<PanelRegistration> patientRegistrations(const QString& patient);

// The question to ask before changing the chosen registrations when some are finalised or
// cancelled (naming them); empty when none is.
QString panelChangeWarning(const QList<PanelRegistration>& chosen);

// Sets the panel (blank: none) on the registrations and on the patient, all or nothing.
void changePanel(const QString& patient, const QStringList& patnos, const QString& panel);

}  // namespace vitalora
