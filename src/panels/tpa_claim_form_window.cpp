/*
 * Shows a panel's claim form for one TPA entry in an embedded viewer. The registered factory
 * copies panelid and tpano out of the opener's member map before load runs, and load asks
 * openTpaClaimForm for the filled report and hands it to CRViewer1.
 */
#include "panels/tpa_claim_form_window.h"

#include "core/handler_guard.h"
#include "data/ui_ports.h"
#include "printing/report_layout.h"
#include "printing/report_viewer.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QVBoxLayout>

namespace vitalora {

frmTPAPrint::frmTPAPrint(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTPAPrint"));
    setWindowTitle(QStringLiteral("TPA Form"));
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CRViewer1 = named(new ReportViewer(this), "CRViewer1");
    layout->addWidget(CRViewer1);
}

void frmTPAPrint::load()
{
    claim_ = openTpaClaimForm(panelid, tpano);
    if (!claim_.message.isEmpty())
        msgBox(claim_.message);
    if (!claim_.report)
        return;
    // The viewer gets a bare pointer while claim_ keeps ownership, so claim_ must not be replaced
    // or emptied as long as the viewer may still format the report.
    CRViewer1->ReportSource(claim_.report.get());
    CRViewer1->ViewReport();
}

void registerTpaClaimFormWindow()
{
    registerForm(QStringLiteral("frmTPAPrint"), {[](const QVariantMap& members) -> QWidget* {
                                                     auto* form = new frmTPAPrint;
                                                     form->panelid = members.value(QStringLiteral("panelid")).toString();
                                                     form->tpano = members.value(QStringLiteral("tpano")).toString();
                                                     return form;
                                                 },
                                                 {},
                                                 loadOf(&frmTPAPrint::load)});
}

}  // namespace vitalora
