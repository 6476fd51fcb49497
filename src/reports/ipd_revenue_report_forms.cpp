/*
 * Builds two report windows, one for the bill register and one for the IPD revenue summary, and
 * hands their runs to a shared report frame. Each constructor lays out date boxes, a pair of
 * options, a hidden group of width boxes and three buttons, then creates the frame and restores
 * the remembered inputs. A click on the first or second button goes through printpending, which
 * asks the frame for a run and supplies a function that builds the report definition. The
 * registration function at the end makes both windows available by name.
 */
#include "reports/ipd_revenue_report_forms.h"

#include "printing/report_runs.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/ipd_reports.h"
#include "reports/register_reports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vitalora {

namespace ipd_revenue_report_forms {

// "Pre&view", "&Print" and "E&xit" in a row at y.
void revenueFormButtons(QWidget* form, QPushButton*& preview, QPushButton*& print, QPushButton*& exit, int y)
{
    // The pointers come in by reference because the form's own button fields are filled here, so a
    // constructor must call this before it connects their clicks.
    preview = button(QStringLiteral("Pre&view"), "Command1", form);
    print = button(QStringLiteral("&Print"), "Command2", form);
    exit = button(QStringLiteral("E&xit"), "Command3", form);
    int x = 16;
    // Each button is 100 wide and x advances by 110, which leaves a gap of 10: the buttons start
    // at 16, 126 and 236.
    for (QPushButton* b : {preview, print, exit}) {
        b->setGeometry(x, y, 100, 28);
        x += 110;
    }
}

}  // namespace ipd_revenue_report_forms

// --- frmBillReg ---

frmBillReg::frmBillReg(QWidget* parent) : QWidget(parent)
{
    using namespace ipd_revenue_report_forms;
    setObjectName(QStringLiteral("frmBillReg"));
    setWindowTitle(QStringLiteral("Bill Register"));
    resize(px(7200), 320);
    caption("Bill Register", this, 16, 8, 300);
    caption("From Date", this, 16, 44, 70);
    Text1 = reportFormDateBox(this, "Text1", 90, 44);
    caption("To Date", this, 240, 44, 60);
    Text2 = reportFormDateBox(this, "Text2", 300, 44);
    Frame2 = place(new QGroupBox(QStringLiteral("Select"), this), "Frame2", 16, 80, 440, 56);
    // Both radio buttons have Frame2 as parent, so Qt keeps them exclusive: checking one unchecks
    // the other.
    Option1 = place(new QRadioButton(QStringLiteral("&Regular Bills"), Frame2), "Option1", 12, 24, 150);
    Option2 = place(new QRadioButton(QStringLiteral("&With Canceled Bills"), Frame2), "Option2", 200, 24, 200);
    Option2->setChecked(true);

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 146, 440, 100);
    reportWidthBoxes(Frame1, {
        {&tdate, "tdate", "Date", "10"},     {&tbillno, "tbillno", "Bill No", "10"}, {&tpatno, "tpatno", "Regn No.", "10"},
        {&tpname, "tpname", "Name", "15"},   {&tconc, "tconc", "Conc.", "8"},        {&tpanel, "tpanel", "Panel", "6"},
        {&tcamt, "tcamt", "Credit Note", "8"}}, 4, 100, 40);
    Frame1->hide();
    revenueFormButtons(this, Command1, Command2, Command3, 262);

    // One connection covers both choices. Picking Option2 unchecks Option1, which fires
    // toggled(false) and sets "B"; picking Option1 fires toggled(true) and sets "A".
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) { registerKind = on ? QStringLiteral("A") : QStringLiteral("B"); });
    connect(Command1, &QPushButton::clicked, this, [this] { printpending(true); });
    connect(Command2, &QPushButton::clicked, this, [this] { printpending(false); });
    connect(Command3, &QPushButton::clicked, this, [this] { closeFormWindow(this); });

    // Created after the inputs and Frame1 exist, because restoreInputs puts the remembered widths
    // and dates back into them.
    frame = new ReportFormFrame(this, nullptr, Frame1);
    // The widths and dates come back; the kind always opens on "&With Canceled Bills".
    frame->restoreInputs(false);
    // Set after the restore, so the stored kind starts as "B" whatever the toggled handler did in
    // the meantime.
    registerKind = QStringLiteral("B");
}

void frmBillReg::printpending(bool preview)
{
    // The lambda captures nothing from the form; it passes on just the progress callback and the
    // layout that selects this form's version of the register.
    frame->run(frame->request(preview ? reportKind::Viewer : reportKind::TextPrint),
               [](ReportProgress progress) {
                   return billRegisterReport(BillRegisterLayout::RegisterForm, std::move(progress));
               },
               QStringLiteral("Working...."));
}

// --- frmipdrev ---

frmipdrev::frmipdrev(QWidget* parent) : QWidget(parent)
{
    using namespace ipd_revenue_report_forms;
    setObjectName(QStringLiteral("frmipdrev"));
    setWindowTitle(QStringLiteral("I.P.D. Revenue Summary"));
    resize(px(7200), 300);
    caption("I.P.D. Revenue Summary", this, 16, 8, 300);
    caption("From Date", this, 16, 44, 70);
    Text1 = reportFormDateBox(this, "Text1", 90, 44);
    caption("To Date", this, 240, 44, 60);
    Text2 = reportFormDateBox(this, "Text2", 300, 44);
    Frame2 = place(new QGroupBox(this), "Frame2", 16, 80, 440, 44);
    Option1 = place(new QRadioButton(QStringLiteral("&Individual"), Frame2), "Option1", 12, 14, 150);
    Option2 = place(new QRadioButton(QStringLiteral("&Group"), Frame2), "Option2", 200, 14, 150);
    // No handler follows this choice, unlike in frmBillReg: the radio buttons themselves hold it,
    // with no copy in a field.
    Option2->setChecked(true);

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 134, 440, 70);
    reportWidthBoxes(Frame1, {
        {&tsno, "tsno", "Sno.", "4"}, {&tdept, "tdept", "Deptt.", "25"}, {&tamt, "tamt", "Amt", "10"},
        {&tconc, "tconc", "Conc", "10"}, {&TNamt, "TNamt", "Net Amt", "10"}}, 5, 84, 40);
    Frame1->hide();
    revenueFormButtons(this, Command1, Command2, Command3, 240);

    connect(Command1, &QPushButton::clicked, this, [this] { printpending(true); });
    connect(Command2, &QPushButton::clicked, this, [this] { printpending(false); });
    connect(Command3, &QPushButton::clicked, this, [this] { closeFormWindow(this); });

    frame = new ReportFormFrame(this, nullptr, Frame1);
    // The widths and dates come back; the choice always opens on "&Group".
    frame->restoreInputs(false);
}

void frmipdrev::printpending(bool preview)
{
    // Preview and print differ only in the kind requested here; both build the same definition, so
    // their rows and layout come from one place.
    frame->run(frame->request(preview ? reportKind::Viewer : reportKind::TextPrint),
               [](ReportProgress progress) {
                   return ipdRevenueSummaryReport(IpdRevenueLayout::RevenueForm, std::move(progress));
               },
               QStringLiteral("Working...."));
}

void registerIpdRevenueReportForms()
{
    // The factory ignores its arguments and returns a new form without a parent on each call, so
    // ownership passes to whoever calls it.
    registerForm(QStringLiteral("frmBillReg"), {[](const QVariantMap&) -> QWidget* { return new frmBillReg; }, {}});
    registerForm(QStringLiteral("frmipdrev"), {[](const QVariantMap&) -> QWidget* { return new frmipdrev; }, {}});
}

}  // namespace vitalora
