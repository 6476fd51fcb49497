/*
 * Fills the form registry so that the small master editors can be opened by name. Each entry pairs
 * a name with a factory that makes the form, and two of them also hand over the form's load
 * function. The factories of chdpt and frmchnscode copy values from the opener's members into the
 * new form; the others ignore the map.
 */
#include "masters/master_editor_forms.h"

#include "masters/add_account_record_form.h"
#include "masters/add_service_form.h"
#include "masters/change_master_list_form.h"
#include "masters/code_change_form.h"
#include "masters/department_room_type_rates_form.h"
#include "masters/room_type_rates_form.h"
#include "ui/form_runner.h"

namespace vitalora {

void registerMasterEditorForms()
{
    registerAddAccountRecordForms();
    registerForm(QStringLiteral("chdpt"), {[](const QVariantMap& members) -> QWidget* {
                                               auto* form = new chdpt;
                                               // Without an "rs1" member this yields a
                                               // default-constructed Recordset, not an error.
                                               form->rs1 = members.value(QStringLiteral("rs1")).value<Recordset>();
                                               return form;
                                           },
                                           {},
                                           loadOf(&chdpt::load)});
    registerForm(QStringLiteral("frmaddservice"),
                 {[](const QVariantMap&) -> QWidget* { return new frmaddservice; }, {}});
    registerForm(QStringLiteral("frmaddrtyperate"),
                 {[](const QVariantMap&) -> QWidget* { return new frmaddrtyperate; }, {}});
    registerForm(QStringLiteral("frmchnscode"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new frmchnscode;
                      // typform is touched only when the opener passed it, so the form's own
                      // initial value survives otherwise. orgservcode has no such test and becomes
                      // an empty string when absent.
                      if (members.contains(QStringLiteral("typform")))
                          form->typform = members.value(QStringLiteral("typform")).toString();
                      form->orgservcode = members.value(QStringLiteral("orgservcode")).toString();
                      return form;
                  },
                  {}});
    registerForm(QStringLiteral("frmdptrtyp"),
                 {[](const QVariantMap&) -> QWidget* { return new frmdptrtyp; }, {}, loadOf(&frmdptrtyp::load)});
}

}  // namespace vitalora
