/*
 * Enters the consultants' cut and list forms into the form registry, each under a fixed name with
 * a factory and, for all but one, a load routine. A factory makes the widget and copies the
 * caller's values into its public fields; it neither shows nor loads the form. The values arrive
 * in a QVariantMap keyed by field name, so callers must use the keys exactly as spelled here, case
 * included.
 */
#include "consultants/consultant_forms.h"

#include "consultants/department_cuts_form.h"
#include "consultants/referral_cuts_form.h"
#include "consultants/room_type_cuts_form.h"
#include "consultants/service_cuts_form.h"
#include "ui/form_runner.h"

namespace vitalora {

namespace {

// An absent key gives an invalid QVariant, and toBool turns that into false, so a caller that
// leaves the flag out gets the form with the flag off. A misspelled key ends the same way, without
// an error.
bool memberFlag(const QVariantMap& members, const char* name)
{
    return members.value(QString::fromLatin1(name)).toBool();
}

}  // namespace

// The registered lambdas run later, when a form is opened, so they must not hold references to
// anything local to this function.
void registerConsultantCutForms()
{
    registerForm(QStringLiteral("frmdeptwisecuts"), {[](const QVariantMap& members) -> QWidget* {
                                                         auto* form = new frmdeptwisecuts;
                                                         form->refbycut = memberFlag(members, "refbycut");
                                                         return form;
                                                     },
                                                     {},
                                                     loadOf(&frmdeptwisecuts::loaddata)});
    // When the caller passes no Scode, the field is set to an empty string, not left as the
    // constructor made it.
    registerForm(QStringLiteral("frmdefcut"), {[](const QVariantMap& members) -> QWidget* {
                                                   auto* form = new frmdefcut;
                                                   form->refbycut = memberFlag(members, "refbycut");
                                                   form->Scode = members.value(QStringLiteral("Scode")).toString();
                                                   return form;
                                               },
                                               {},
                                               loadOf(&frmdefcut::loaddata)});
    // The key is refbycuts here, with an s, against refbycut for the forms above. No third entry
    // is given, so no load routine is registered for this form.
    registerForm(QStringLiteral("consultantserlist"), {[](const QVariantMap& members) -> QWidget* {
                                                           auto* form = new consultantserlist;
                                                           form->refbycuts = memberFlag(members, "refbycuts");
                                                           return form;
                                                       },
                                                       {}});
    // The flag has a third spelling, referbyCut. QVariantMap keys are case-sensitive, so passing
    // refbycut to this form would leave its flag false.
    registerForm(QStringLiteral("consultantcut"), {[](const QVariantMap& members) -> QWidget* {
                                                       auto* form = new consultantcut;
                                                       form->referbyCut = memberFlag(members, "referbyCut");
                                                       form->Scode = members.value(QStringLiteral("Scode")).toString();
                                                       return form;
                                                   },
                                                   {},
                                                   loadOf(&consultantcut::loaddata)});
    registerForm(QStringLiteral("frmdeptwisecutRoomTypewise"), {[](const QVariantMap& members) -> QWidget* {
                                                                    auto* form = new frmdeptwisecutRoomTypewise;
                                                                    form->refbycut = memberFlag(members, "refbycut");
                                                                    return form;
                                                                },
                                                                {},
                                                                loadOf(&frmdeptwisecutRoomTypewise::loaddata)});
    registerForm(QStringLiteral("frmdefineroomwisecut"), {[](const QVariantMap& members) -> QWidget* {
                                                              auto* form = new frmdefineroomwisecut;
                                                              form->refbycut = memberFlag(members, "refbycut");
                                                              form->DEPCODE =
                                                                  members.value(QStringLiteral("DEPCODE")).toString();
                                                              return form;
                                                          },
                                                          {},
                                                          loadOf(&frmdefineroomwisecut::load)});
    // ctype and heading come from the caller, so one class can serve several lists; an absent one
    // becomes an empty string.
    registerForm(QStringLiteral("frmconslist"), {[](const QVariantMap& members) -> QWidget* {
                                                     auto* form = new frmconslist;
                                                     form->ctype = members.value(QStringLiteral("ctype")).toString();
                                                     form->heading = members.value(QStringLiteral("heading")).toString();
                                                     return form;
                                                 },
                                                 {},
                                                 loadOf(&frmconslist::load)});
    // Shared by the two forms below, which both convert to ReferralCutEditor. Taking that pointer
    // type lets one body set the two consultant fields for either class.
    auto editor = [](ReferralCutEditor* form, const QVariantMap& members) -> QWidget* {
        form->ConsCode = members.value(QStringLiteral("ConsCode")).toString();
        form->Consname = members.value(QStringLiteral("Consname")).toString();
        return form;
    };
    // The editor lambda is captured by value because this factory outlives the function that
    // defines it. It captures nothing itself, so the copy holds no dangling reference.
    registerForm(QStringLiteral("frmconslistservice"),
                 {[editor](const QVariantMap& members) { return editor(new frmconslistservice, members); },
                  {},
                  loadOf(&frmconslistservice::load)});
    registerForm(QStringLiteral("frmconslistgroup"),
                 {[editor](const QVariantMap& members) { return editor(new frmconslistgroup, members); },
                  {},
                  loadOf(&frmconslistgroup::load)});
    // The members are ignored: this form takes no values from its caller.
    registerForm(QStringLiteral("FRMCONSDIR"),
                 {[](const QVariantMap&) -> QWidget* { return new FRMCONSDIR; }, {}, loadOf(&FRMCONSDIR::load)});
}

}  // namespace vitalora
