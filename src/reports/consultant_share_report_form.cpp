/*
 * Runs a report window that lists consultants' shares for a date range, from picking the filters
 * to previewing or printing. The controls are gathered into one choices record, which drives the
 * building of the rows, their order and the printed output. Show checks the choices, builds the
 * rows, fills the grid and then locks the filters; Cancel unlocks them and drops the rows. There
 * are two ways to print: one works from the stored rows, the other from the lines held by the
 * grid's model, so both depend on a Show having run first.
 */
#include "reports/consultant_share_report_form.h"

#include "reportkit/report_form_widgets.h"
#include "reports/consultant_report_forms.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "printing/report_window_pages.h"
#include "printing/text_printer.h"
#include "ui/code_validation.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace vitalora {

namespace consultant_share_report_form {

// Codes no consultant or panel carries, so that the pickers always open.
constexpr char kShareConsPickerOpens[] = "xx";
constexpr char kSharePanelPickerOpens[] = "nnnmsdsdsdn";

// Turns a twips measure into whole pixels. The division is between integers, so any remainder is
// cut off and a length under one pixel becomes 0.
int pixelsOf(int twips)
{
    return twips / kTwipsPerPixel;
}

}  // namespace consultant_share_report_form

// Works in a fixed order: the controls are made with their design defaults, the signals are wired,
// the remembered choices are loaded, and last a few options are forced to fixed values. A default
// that must survive the remembered choices belongs after the load, not beside the control's
// creation.
frmrepo1::frmrepo1(QWidget* parent) : QWidget(parent)
{
    using namespace consultant_share_report_form;
    setObjectName(QStringLiteral("frmrepo1"));
    setWindowTitle(QStringLiteral("Consultant Share Report"));
    resize(900, 620);

    Label1 = place(new QLabel(QStringLiteral("Consultant Share Report"), this), "Label1", 16, 8, 600, 28);
    // The label hands out a copy of its font, so the changes take effect once setFont gives it
    // back. The size is relative to the current one: 10 points become 14.
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    Label1->setFont(big);
    place(new QLabel(QStringLiteral("Date From"), this), "Label2_1", 16, 46, 70);
    tdatefrom = reportDateBox(this, "tdatefrom", 90, 44);
    place(new QLabel(QStringLiteral("To"), this), "Label2_2", 220, 46, 30);
    tdateto = reportDateBox(this, "tdateto", 250, 44);
    place(new QLabel(QStringLiteral("Type"), this), "Label2_0", 390, 46, 40);
    Combo1 = place(new QComboBox(this), "Combo1", 430, 44, 90);
    cmdselcons = button(QStringLiteral("&Select Consultants"), "cmdselcons", this);
    cmdselcons->setGeometry(540, 42, 160, 28);
    cmdAdvanced = button(QStringLiteral("Advanced"), "cmdAdvanced", this);
    cmdAdvanced->setGeometry(710, 42, 100, 28);
    ttshowzero = place(new QCheckBox(QStringLiteral("Show entries with Zero Share "), this), "ttshowzero", 16, 78, 220);
    chkzeroservice =
        place(new QCheckBox(QStringLiteral("Show Zero Service Amount"), this), "chkzeroservice", 240, 78, 200);
    Check1 = place(new QCheckBox(QStringLiteral("&Require Details"), this), "Check1", 450, 78, 140);
    Check1->setChecked(true);
    chkPageBreak = place(new QCheckBox(QStringLiteral("&Page Break"), this), "chkPageBreak", 600, 78, 120);
    chkPageBreak->setChecked(true);
    // This box has no size and stays hidden, so the user can't change it. It still counts:
    // cmdselcons_Click reads it to decide whether the picked consultants are widened by units.
    chkincludeunit = place(new QCheckBox(QStringLiteral("Include Unit of Consultants"), this), "chkincludeunit", 0, 0, 0);
    chkincludeunit->hide();
    cmdshow = button(QStringLiteral("&Show"), "cmdshow", this);
    cmdcncel = button(QStringLiteral("Cancel"), "cmdcncel", this);
    cmdExit = button(QStringLiteral("E&xit"), "cmdExit", this);
    // Lays the three buttons in a row, 100 wide with a gap of 10, at x = 16, 126 and 236.
    int x = 16;
    for (QPushButton* b : {cmdshow, cmdcncel, cmdExit}) {
        b->setGeometry(x, 108, 100, 28);
        x += 110;
    }

    fg1 = place(new QTableView(this), "fg1", 16, 146, 868, 380);
    // The view is the model's parent, so the model is destroyed with the grid and needs no delete.
    model_ = new ShareGridModel(fg1);
    fg1->setModel(model_);
    fg1->setWordWrap(true);
    fg1->verticalHeader()->hide();
    fg1->horizontalHeader()->setMinimumHeight(pixelsOf(750));
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    Frame1 = place(new QFrame(this), "Frame1", 16, 536, 868, 60);
    Command1 = button(QStringLiteral("Pre&view"), "Command1", Frame1);
    Command1->setGeometry(8, 14, 90, 28);
    prncomm = button(QStringLiteral("&Print"), "prncomm", Frame1);
    prncomm->setGeometry(104, 14, 90, 28);
    // Two separate conditions hold these buttons back: F3 makes them visible, and a finished Show
    // enables them through EnableDisable. Until both have happened they can't be clicked.
    for (QPushButton* b : {Command1, prncomm}) {
        b->hide();
        b->setEnabled(false);
    }
    PrintFrame1 = named(new ZevPrintFrame(Frame1), "PrintFrame1");
    PrintFrame1->setGeometry(210, 8, 480, 44);
    PrintFrame1->reportForm = this;
    // The print frame calls back into this form, which builds its report at that moment from the
    // lines then in the grid.
    PrintFrame1->printreport = [this](const QList<qint16>& args) { printreport(args); };
    PrintFrame1->hide();

    frameadvanced = place(new QGroupBox(QStringLiteral("Advanced Options"), this), "frameadvanced", 300, 140, 560, 170);
    // Radio buttons exclude one another among siblings of the same parent. The ordering, payment
    // and patient choices therefore need a group box apiece; under one parent, picking "Cash"
    // would clear the ordering.
    auto* frame5 = place(new QGroupBox(QStringLiteral("Report ordering on"), frameadvanced), "Frame5", 8, 22, 170, 110);
    optReportOrderBillno = place(new QRadioButton(QStringLiteral("Billno"), frame5), "optReportOrderBillno", 8, 22, 150);
    optReportOrderPatientName =
        place(new QRadioButton(QStringLiteral("Patient Name"), frame5), "optReportOrderPatientName", 8, 50, 150);
    optReportOrderEffectiveRegistrationNo = place(new QRadioButton(QStringLiteral("OPD/IPD No."), frame5),
                                                  "optReportOrderEffectiveRegistrationNo", 8, 78, 150);
    auto* frame2 = place(new QGroupBox(QStringLiteral("Type"), frameadvanced), "Frame2", 186, 22, 150, 110);
    optcashcreditall = place(new QRadioButton(QStringLiteral("All"), frame2), "optcashcreditall", 8, 22, 130);
    optCash = place(new QRadioButton(QStringLiteral("Cash"), frame2), "optCash", 8, 50, 130);
    optCredit = place(new QRadioButton(QStringLiteral("Credit"), frame2), "optCredit", 8, 78, 130);
    auto* frame3 = place(new QGroupBox(QStringLiteral("Patient Selection"), frameadvanced), "Frame3", 344, 22, 200, 140);
    optAllpatient = place(new QRadioButton(QStringLiteral("All"), frame3), "optAllpatient", 8, 22, 180);
    optregular = place(new QRadioButton(QStringLiteral("Regular"), frame3), "optregular", 8, 50, 180);
    optselPAnel = place(new QRadioButton(QStringLiteral("Selected Panels"), frame3), "optselPAnel", 8, 78, 180);
    cmdSelPAnel = button(QStringLiteral("Select Panel"), "cmdSelPAnel", frame3);
    cmdSelPAnel->setGeometry(8, 104, 120, 28);
    cmdhide = button(QStringLiteral("Hide"), "cmdhide", frameadvanced);
    cmdhide->setGeometry(8, 136, 80, 28);
    optReportOrderBillno->setChecked(true);
    optcashcreditall->setChecked(true);
    optAllpatient->setChecked(true);
    frameadvanced->hide();

    frameAdjustWidth = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "frameAdjustWidth", 16, 320, 868, 110);
    // Ties a member pointer to its object name, caption and starting width. The loop below creates
    // the edit box and stores it through that pointer, so a new width needs a row here and a line
    // in choices().
    struct WidthBox {
        QLineEdit** box;
        const char* name;
        const char* label;
        const char* design;
    };
    const WidthBox boxes[] = {
        {&kvlendate, "kvlendate", "Date", "12"},
        {&kvlenbillno, "kvlenbillno", "Bill No", "10"},
        {&kvlenRegno, "kvlenRegno", "Regn No.", "10"},
        {&kvlenPatname, "kvlenPatname", "Patient Name", "15"},
        {&kvlenServname, "kvlenServname", "Service Name", "20"},
        {&kvlenChargeType, "kvlenChargeType", "Charge Type", "15"},
        {&kvlengross, "kvlengross", "Gross Service Amt", "11"},
        {&kvlencons, "kvlencons", "Concession Amt", "9"},
        {&kvlennet, "kvlennet", "Net Amt after concession", "11"},
        {&kvlenshare, "kvlenshare", "Share Amount", "11"},
        {&kvlensource, "kvlensource", "Source", "8"},
        {&kvlenPAnelCode, "kvlenPAnelCode", "Panel Code", "0"},
        {&kvreferBy, "kvreferBy", "Refer By", "0"},
        {&kvlenBalance, "kvlenBalance", "Balance", "0"},
        {&kvlenconsinch, "kvlenconsinch", "Consultant Incharge", "0"},
        {&kvpagelen, "kvpagelen", "Page Length", "0"},
    };
    int i = 0;
    for (const WidthBox& b : boxes) {
        // Eight boxes fit in a row, 106 pixels apart, with rows 44 apart. For i = 9 the column is
        // 1 and the row is 1, which gives bx = 114 and by = 64; the edit box then sits 16 lower,
        // at y = 80, under its caption.
        const int bx = 8 + (i % 8) * 106;
        const int by = 20 + (i / 8) * 44;
        auto* label = new QLabel(QString::fromLatin1(b.label), frameAdjustWidth);
        label->setGeometry(bx, by, 104, 16);
        *b.box = place(new QLineEdit(QString::fromLatin1(b.design), frameAdjustWidth), b.name, bx, by + 16, 60);
        (*b.box)->setValidator(new QIntValidator(0, 999, *b.box));
        ++i;
    }
    frameAdjustWidth->hide();

    connect(cmdselcons, &QPushButton::clicked, this, [this] { cmdselcons_Click(); });
    connect(cmdSelPAnel, &QPushButton::clicked, this, [this] { cmdSelPAnel_Click(); });
    connect(cmdshow, &QPushButton::clicked, this, [this] { cmdshow_Click(); });
    connect(cmdcncel, &QPushButton::clicked, this, [this] { cmdcncel_Click(); });
    // isHidden() looks at the panel's own hidden flag, not at whether its window is on screen, so
    // the toggle works from the panel's own state.
    connect(cmdAdvanced, &QPushButton::clicked, this, [this] { frameadvanced->setVisible(frameadvanced->isHidden()); });
    connect(cmdhide, &QPushButton::clicked, this, [this] { frameadvanced->hide(); });
    connect(Command1, &QPushButton::clicked, this, [this] { PrintShareStatement(true); });
    connect(prncomm, &QPushButton::clicked, this, [this] { PrintShareStatement(false); });
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        saveTagMemo(this);
        closeFormWindow(this);
    });
    installFormKeys(this);

    // The load: the choices as last left, then the option groups back at "All", "All" and "Billno".
    Combo1->addItems({QStringLiteral("BOTH"), QStringLiteral("IPD"), QStringLiteral("OPD")});
    Combo1->setCurrentIndex(0);
    // The setting is read once, when the form is made. A change to it reaches the report when the
    // form is opened anew.
    cutType = getTuning(QStringLiteral("syipfixcut")).trimmed().toUpper();
    loadControlsFromTagMemo(this);
    // These come after the load because they must win over whatever was remembered. Moving them up
    // would let a stored "Credit" or "Regular" narrow the next report.
    optAllpatient->setChecked(true);
    optcashcreditall->setChecked(true);
    optReportOrderBillno->setChecked(true);
    chkincludeunit->setChecked(true);
}

// Takes a fresh snapshot of the controls at every call. Show, the sorting and both print paths
// call it separately, so they agree as long as the controls don't change in between; that is why
// EnableDisable locks the main filters after a Show. The width boxes stay open, so a width edited
// after Show still reaches the next print.
ShareReportChoices frmrepo1::choices() const
{
    ShareReportChoices c;
    c.from = tdatefrom->date();
    c.to = tdateto->date();
    c.billKinds = Combo1->currentText();
    c.consultants = selectedConsultants;
    c.panels = selectedPanels;
    // The chain falls back to All when neither of the other two buttons is checked. The picked
    // panels are handed over in any case, so this value has to tell whether they are meant to
    // apply.
    c.patients = optregular->isChecked()    ? SharePatients::Regular
                 : optselPAnel->isChecked() ? SharePatients::SelectedPanels
                                            : SharePatients::All;
    c.payment = optCash->isChecked() ? SharePayment::Cash : optCredit->isChecked() ? SharePayment::Credit : SharePayment::All;
    c.showZeroShare = ttshowzero->isChecked();
    c.showZeroService = chkzeroservice->isChecked();
    c.cutType = cutType;
    c.order = optReportOrderPatientName->isChecked()               ? ShareOrder::PatientName
              : optReportOrderEffectiveRegistrationNo->isChecked() ? ShareOrder::EffectiveRegistrationNo
                                                                   : ShareOrder::Billno;
    c.details = Check1->isChecked();
    c.pageBreak = chkPageBreak->isChecked();
    c.dateBasedOnClearing = dateBasedonlastrcpdate;
    ShareWidths& w = c.widths;
    w.date = kvlendate->text();
    w.billno = kvlenbillno->text();
    w.regno = kvlenRegno->text();
    w.patname = kvlenPatname->text();
    w.servname = kvlenServname->text();
    w.chargeType = kvlenChargeType->text();
    w.gross = kvlengross->text();
    w.concession = kvlencons->text();
    w.net = kvlennet->text();
    w.share = kvlenshare->text();
    w.source = kvlensource->text();
    w.panelCode = kvlenPAnelCode->text();
    w.referBy = kvreferBy->text();
    w.balance = kvlenBalance->text();
    w.consinch = kvlenconsinch->text();
    w.pageLength = kvpagelen->text();
    return c;
}

void frmrepo1::cmdselcons_Click()
{
    runHandler(this, QStringLiteral("frmrepo1 cmdselcons"), [this] {
        // The old selection is dropped before the picker opens, and the new result replaces it
        // rather than adding to it. If the picker throws, the list stays empty instead of keeping
        // the former codes.
        selectedConsultants.clear();
        selectedConsultants = pickMarkedCodes(
            this, QStringLiteral("CODE"), QStringLiteral("consmast"), QStringLiteral("select code,Name from consmast "),
            QStringLiteral("Code"), QStringLiteral("Code`NAme"), QStringLiteral("Search form"),
            QString::fromLatin1(consultant_share_report_form::kShareConsPickerOpens));
        if (chkincludeunit->isChecked())
            AddUnitToCollection();
    });
}

// Replaces the selection with its widened form. It must follow the picking, since it works on the
// codes already stored.
void frmrepo1::AddUnitToCollection()
{
    selectedConsultants = widenByUnits(selectedConsultants);
}

void frmrepo1::cmdSelPAnel_Click()
{
    runHandler(this, QStringLiteral("frmrepo1 cmdSelPAnel"), [this] {
        selectedPanels.clear();
        selectedPanels = pickMarkedCodes(this, QStringLiteral("Code"), QStringLiteral("Panel"),
                                         QStringLiteral("Select * from panel "), QStringLiteral("Name"),
                                         QStringLiteral("Code`Name"), QStringLiteral("Search panel"),
                                         QString::fromLatin1(consultant_share_report_form::kSharePanelPickerOpens));
    });
}

void frmrepo1::cmdshow_Click()
{
    runHandler(this, QStringLiteral("frmrepo1 cmdshow"), [this] {
        // The check comes before anything is cleared, so a refused Show leaves the rows and the
        // grid as they were.
        const QString refusal = shareReportRefusal(choices());
        if (!refusal.isEmpty()) {
            msgBox(refusal);
            return;
        }
        ntab();
        loadresultgrid();
        // Locking comes last, once the rows exist, because the same call enables the print buttons
        // that use them.
        EnableDisable(false);
    });
}

// Builds the rows and collections for the current choices and keeps them in the members. It
// doesn't fill the grid; loadresultgrid does that from shareRows.
void frmrepo1::ntab()
{
    // The last Show's lines, rows and collections go first: a year's would otherwise be held
    // beside the new ones while these are built.
    LoadFg(true);
    shareRows.clear();
    collections = ShareCollections();
    // The wait window lives until this function returns, also when the build throws, because the
    // unique_ptr closes over its lifetime. The callback below borrows it and the last number by
    // reference, which is sound while both outlast the buildShareRows call.
    const std::unique_ptr<WaitWindow> wait = dialogs().showWait(QStringLiteral("Checking for "), QString());
    ConsultantCutCache cuts;   // one run: what the cut tables say now
    QString last;
    ShareBuild build = buildShareRows(choices(), cuts, [&wait, &last](const QString& patno) {
        // The caption changes when the number differs from the one before. For the sequence 7, 7,
        // 8 it is set twice, not three times.
        if (patno != last) {
            last = patno;
            wait->setText(QStringLiteral("Checking for ") + patno);
        }
    });
    shareRows = std::move(build.rows);
    collections = std::move(build.collections);
}

void frmrepo1::loadresultgrid()
{
    fg1->setUpdatesEnabled(false);
    fg1->hide();
    if (shareRows.isEmpty()) {
        msgBox(QString::fromLatin1(kShareNothingExists), MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // Sorts the member itself, so the later print from shareRows has the same order as the grid.
    // It must precede shareGridLines, which makes the lines from the rows in their present order.
    sortShareRows(shareRows, choices().order);
    LoadFg(true);
    model_->setLines(shareGridLines(shareRows));
    // Widths and merging come after the lines are set, since merging compares the text of
    // neighbouring cells.
    LoadFg(false);
    fg1->show();
    fg1->setUpdatesEnabled(true);
}

// Does one of two jobs: with true it empties the grid, removing merged spans before the lines;
// with false it sizes the columns and merges cells for lines already in the model.
void frmrepo1::LoadFg(bool WITHCLEAROPTION)
{
    if (WITHCLEAROPTION) {
        fg1->clearSpans();
        model_->setLines({});
        return;
    }
    for (int c = 0; c < share_grid::Count; ++c) {
        const int twips = ShareGridModel::columnTwips(c);
        // A width of 0 marks a column that isn't shown. The flag is set both ways, so a column
        // with a width is made visible again.
        fg1->setColumnHidden(c, twips == 0);
        if (twips > 0)
            fg1->setColumnWidth(c, consultant_share_report_form::pixelsOf(twips));
    }
    // Equal neighbouring names merge, and the OPD/IPD cells within them: a consultant's name once
    // for his lines, "OPD" or "IPD" once per block.
    mergeGridColumns(fg1, {share_grid::Code, share_grid::Name, share_grid::OpdIpd});
}

void frmrepo1::EnableDisable(bool bolstate)
{
    // The list's type is spelled out because the controls are of different classes, and the
    // compiler can't deduce a common element type from a bare brace list.
    for (QWidget* w : std::initializer_list<QWidget*>{
             tdatefrom, tdateto, Combo1, cmdselcons, Check1, chkPageBreak, ttshowzero, chkzeroservice, cmdshow,
             chkincludeunit, optAllpatient, optCash, optcashcreditall, optCredit, optregular, optselPAnel,
             optReportOrderBillno, optReportOrderEffectiveRegistrationNo, optReportOrderPatientName})
        w->setEnabled(bolstate);
    prncomm->setEnabled(!bolstate);
    Command1->setEnabled(!bolstate);
    PrintFrame1->setVisible(!bolstate);
    // Going back to the choices also throws away the rows and the grid lines, so a result can't
    // stay on screen beside filters that no longer match it.
    if (bolstate) {
        shareRows.clear();
        LoadFg(true);
    }
}

void frmrepo1::cmdcncel_Click()
{
    EnableDisable(true);
}

void frmrepo1::PrintShareStatement(bool preview)
{
    runHandler(this, QStringLiteral("frmrepo1 PrintShareStatement"), [this, preview] {
        // The two targets share a base class, so the printing code is the same for preview and
        // paper. The target is destroyed when this handler ends, after the print call has
        // returned.
        std::unique_ptr<printTarget> target;
        if (preview)
            target = std::make_unique<repwin>();
        else
            target = std::make_unique<printclass>();
        // The namespace must be named here: inside the class, the member of the same name hides
        // the free function.
        vitalora::PrintShareStatement(*target, preview, shareRows, choices());
    });
}

void frmrepo1::printreport(const QList<qint16>& args)
{
    runHandler(this, QStringLiteral("frmrepo1 printreport"), [this, &args] {
        // Works from the grid model's lines, not from shareRows, so this listing follows what the
        // grid was given.
        ConsultantReport report = shareListingReport(model_->lines(), choices());
        // value(0) gives 0 when the list is empty, where indexing would be out of range.
        runReport(args.value(0), report.columns, report.rows, report.options);
    });
}

void frmrepo1::showEvent(QShowEvent* event)
{
    // A window can get several show events, so the flag keeps the suffix from being added twice.
    // dateBasedonlastrcpdate must be set before the first showing to affect the title, while
    // choices() reads it afresh at each call.
    if (!shown_ && dateBasedonlastrcpdate)
        Label1->setText(Label1->text() + QStringLiteral("(Based on Bill Clearing Date)"));
    shown_ = true;
    QWidget::showEvent(event);
}

// F5 toggles the width panel, whereas F3 shows the two buttons and doesn't hide them again.
// Handled keys return without reaching the base class; other keys are passed on to it.
void frmrepo1::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        frameAdjustWidth->setVisible(frameAdjustWidth->isHidden());
        return;
    case Qt::Key_Escape:
        closeFormWindow(this);
        return;
    case Qt::Key_F3:
        Command1->show();
        prncomm->show();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void frmrepo1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    using consultant_share_report_form::pixelsOf;
    // Only a window larger than its design moves the grid and the bottom strip.
    if (height() <= pixelsOf(8670) || width() <= pixelsOf(12120))
        return;
    // The strip moves first because the grid's height is worked out from its new top. With the
    // strip at y = 700 and the grid at y = 146, the height is 554 less the margin.
    Frame1->move(Frame1->x(), height() - Frame1->height() - pixelsOf(400));
    fg1->resize(width() - fg1->x() - pixelsOf(300), Frame1->y() - fg1->y() - pixelsOf(300));
}

void registerShareReportForms()
{
    // The factory ignores its arguments and makes a new form without a parent at each call, so the
    // receiver has to take charge of its lifetime.
    registerForm(QStringLiteral("frmrepo1"), {[](const QVariantMap&) -> QWidget* { return new frmrepo1; }, {}});
}

}  // namespace vitalora
