/*
 * Registers the panel windows under string names, each with up to three functions: one that
 * creates the widget, one that reads a result from it and one that loads its data. Windows that
 * need no input go through registerPlainPanelForm. The others copy named values from the caller's
 * map into the new form, and the chooser FRMdPT also hands its picks back in a map.
 */
#include "panels/panel_forms.h"

#include "panels/panel_adjustment_form.h"
#include "panels/panel_change_form.h"
#include "panels/panel_discount_forms.h"
#include "panels/panel_master_form.h"
#include "panels/panel_room_rates_form.h"
#include "panels/panel_service_rates_form.h"
#include "panels/rate_list_form.h"
#include "panels/service_chooser_form.h"
#include "panels/tpa_claim_form_window.h"
#include "panels/tpa_entry_form.h"
#include "panels/tpa_masters.h"
#include "ui/form_runner.h"

namespace vitalora {

namespace {

// Form needs a constructor callable without arguments and must derive from QWidget. With load left
// out the registration holds an empty function, as for frmmanageservice; the result function is
// empty for each form that goes through this template.
template <typename Form>
void registerPlainPanelForm(const char* name, std::function<void(QWidget*, const QVariantMap&)> load = {})
{
    registerForm(QString::fromLatin1(name),
                 {[](const QVariantMap&) -> QWidget* { return new Form; }, {}, std::move(load)});
}

}  // namespace

void registerPanelForms()
{
    registerPlainPanelForm<frmmanageservice>("frmmanageservice");
    registerPlainPanelForm<Servlist>("Servlist", loadOf(&Servlist::loaddata));
    registerPlainPanelForm<frmpanelrtypservrate>("frmpanelrtypservrate",
                                                 loadOf(&frmpanelrtypservrate::mshflexgridload));
    registerPlainPanelForm<Frmpanelmast>("Frmpanelmast", loadOf(&Frmpanelmast::load));
    registerPlainPanelForm<frmchangepanel>("frmchangepanel");
    // The fields are set before the form is returned, so loaddata finds them filled. A name absent
    // from the map gives an empty text, or 0 for srate.
    registerForm(QStringLiteral("pnlrate"), {[](const QVariantMap& members) -> QWidget* {
                                                 auto* form = new pnlrate;
                                                 form->Scode = members.value(QStringLiteral("Scode")).toString();
                                                 form->sname = members.value(QStringLiteral("sname")).toString();
                                                 form->srate = members.value(QStringLiteral("srate")).toDouble();
                                                 return form;
                                             },
                                             {},
                                             loadOf(&pnlrate::loaddata)});
    registerForm(QStringLiteral("Panelservicerate"), {[](const QVariantMap& members) -> QWidget* {
                                                          auto* form = new Panelservicerate;
                                                          form->panel =
                                                              members.value(QStringLiteral("panel")).toString();
                                                          return form;
                                                      },
                                                      {},
                                                      loadOf(&Panelservicerate::load)});
    registerForm(QStringLiteral("FRMdPT"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new FRMdPT;
                      form->rs2 = members.value(QStringLiteral("rs2")).value<Recordset>();
                      return form;
                  },
                  [](QWidget* shown) -> QVariantMap {
                      QVariantList chosen;
                      // The cast is unchecked: it relies on shown being the widget that the
                      // creating function above returned.
                      auto* form = static_cast<FRMdPT*>(shown);
                      // retcoll counts from 1, so the loop includes count() itself: with three
                      // picks it reads items 1, 2 and 3, and with none the result is an empty
                      // list.
                      for (qsizetype i = 1; i <= form->retcoll->count(); ++i) {
                          const servcls& s = form->retcoll->item(i);
                          chosen.append(QVariantMap{{QStringLiteral("code"), s.code},
                                                    {QStringLiteral("name"), s.name},
                                                    {QStringLiteral("rate"), s.rate}});
                      }
                      return {{QStringLiteral("retcoll"), chosen}};
                  },
                  loadOf(&FRMdPT::load)});
    // These calls add further windows, so a caller needs registerPanelForms alone.
    registerPanelAdjustmentForm();
    registerTpaMastersForm();
    registerTpaEntryForm();
    registerTpaClaimFormWindow();
}

}  // namespace vitalora
