#pragma once
// frmTPAPrint, "TPA Form": the report viewer CRViewer1 showing a panel's claim form filled from one
// TPA entry. The opener sets panelid (PANEL.code) and tpano (TPAMAST.Admno) before load(). The
// form file and its filling: tpa_claim_form.h.

#include "panels/tpa_claim_form.h"

#include <QWidget>

namespace vitalora {

class ReportViewer;

class frmTPAPrint : public QWidget {
    Q_OBJECT
public:
    explicit frmTPAPrint(QWidget* parent = nullptr);

    QString panelid;
    QString tpano;
    ReportViewer* CRViewer1;

    // Opens the panel's form for the entry and shows it; says why when there is nothing to show.
    void load();
    const TpaClaimForm& claimForm() const { return claim_; }

private:
    TpaClaimForm claim_;
};

void registerTpaClaimFormWindow();

}  // namespace vitalora
