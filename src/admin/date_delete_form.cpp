/*
 * Builds the date dialog and makes it, along with the other administration forms and procedures,
 * available for opening by name. The dialog keeps its result in kvdate1 and ok, and the
 * registration's second function copies both into the map of answers.
 */
#include "admin/date_delete_form.h"

#include "admin/admin_procedures.h"
#include "admin/admin_tools_forms.h"
#include "admin/extra_options_form.h"
#include "admin/setup_wizard_form.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QDateEdit>

namespace vitalora {

frmDateDelete::frmDateDelete(const QString& cap, const QString& formcap, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDateDelete"));
    setWindowTitle(formcap);
    setFixedSize(380, 120);
    Label1 = place(new QLabel(cap.isEmpty() ? QStringLiteral("Date Before") : cap, this), "Label1", 12, 14, 356);
    Label1->setWordWrap(true);
    kvdate1 = place(new QDateEdit(QDate::currentDate(), this), "kvdate1", 12, 44, 140);
    kvdate1->setCalendarPopup(true);
    kvdate1->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    Command1 = place(button(QStringLiteral("&OK"), "Command1", this), "Command1", 180, 80, 90, 28);
    Command2 = place(button(QStringLiteral("&Cancel"), "Command2", this), "Command2", 278, 80, 90, 28);
    // ok starts out false and is set only here, so Cancel leaves it false. Hiding a QDialog also
    // ends its exec loop, so the flag has to be set before.
    connect(Command1, &QPushButton::clicked, this, [this] {
        ok = true;
        hide();
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    installFormKeys(this);
    kvdate1->setFocus();
}

void registerAdminForms()
{
    registerForm(QStringLiteral("frmDateDelete"),
                 {[](const QVariantMap& members) -> QWidget* {
                      // A member that was not given reads as an empty text, which makes the
                      // constructor fall back to "Date Before".
                      return new frmDateDelete(members.value(QStringLiteral("cap")).toString(),
                                               members.value(QStringLiteral("formcap")).toString());
                  },
                  [](QWidget* form) {
                      auto* dialog = static_cast<frmDateDelete*>(form);
                      // The date is filled in after Cancel as well, so ok has to be looked at
                      // first.
                      return QVariantMap{{QStringLiteral("kvdate1"), dialog->kvdate1->date()},
                                         {QStringLiteral("ok"), dialog->ok}};
                  }});
    registerAdminProcedures();
    registerAdminToolForms();
    registerExtraOptionsForm();
    registerSetupWizardForm();
}

}  // namespace vitalora
