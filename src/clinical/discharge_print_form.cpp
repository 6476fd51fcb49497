// The discharge summary preview.

#include "clinical/discharge_print_form.h"

#include "clinical/discharge_summary_print.h"
#include "core/handler_guard.h"
#include "printing/report_printer.h"
#include "printing/report_viewer.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QPushButton>

namespace vitalora {

PrintDiscSumm::PrintDiscSumm(QWidget* parent) : QWidget(parent)
{
    // The object name is the same text showDischargeSummaryPreview passes to openForm and
    // prntbtn_Click uses in its handler label.
    setObjectName(QStringLiteral("PrintDiscSumm"));
    setWindowTitle(QStringLiteral("Discharge Summary"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    setFont(f);
    resize(px(11880), px(8490));
    prntbtn = place(button(QStringLiteral("&Print"), "prntbtn", this), "prntbtn", px(8040), px(360), px(1095), px(495));
    xitbtn = place(button(QStringLiteral("E&xit"), "xitbtn", this), "xitbtn", px(9240), px(360), px(1095), px(495));
    // The top edge moves down by 700 and the height shrinks by the same 700, so the lower edge
    // stays at 240 + 7005 = 7245 while the buttons get their strip above the viewer.
    CRViewer1 = place(new ReportViewer(this), "CRViewer1", px(315), px(240) + px(700), px(10995), px(7005) - px(700));
    CRViewer1->hidePrintAndExit();   // the form's own Print and Exit stand for the viewer's
    connect(prntbtn, &QPushButton::clicked, this, [this] { prntbtn_Click(); });
    connect(xitbtn, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
    closeOnEscape(this);
}

PrintDiscSumm::~PrintDiscSumm() = default;

void PrintDiscSumm::Form_Load()
{
    // patno must be set by now, since the layout takes it here. The caption is read after build().
    // The viewer gets a plain pointer and report_ keeps ownership, so code that replaces report_
    // must also call ReportSource again.
    DischargeSummaryLayout layout(patno);
    report_ = layout.build();
    setWindowTitle(layout.caption);
    CRViewer1->DisplayGroupTree = false;
    CRViewer1->ReportSource(report_.get());
    CRViewer1->Zoom(65);
    CRViewer1->ViewReport();
}

void PrintDiscSumm::prntbtn_Click()
{
    // report_ is null until Form_Load has built it, and a click before that does nothing.
    if (!report_)
        return;
    runHandler(this, QStringLiteral("PrintDiscSumm.prntbtn"), [this] { PrintOut(*report_, false); });
}

void showDischargeSummaryPreview(const QString& patno)
{
    openForm(QStringLiteral("PrintDiscSumm"), {{QStringLiteral("patno"), patno}}, false);
}

}  // namespace vitalora
