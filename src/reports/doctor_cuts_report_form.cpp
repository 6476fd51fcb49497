/*
 * Lets the user set the terms of a consultant cut report, builds its rows into a grid and hands
 * those same rows to printing. choices() is the bridge: it copies the widgets and the picked code
 * lists into one DoctorCutChoices, which the refusal check, the build and the print each take
 * afresh. load_FLEXGRID locks the inputs through DisableALL before it fills model_, and EnableALL
 * empties model_ and unlocks them, so the rows on screen belong to the locked choices. The
 * constructor must create model_ and the FrozenColumns of fg1 before it calls EnableALL, which
 * uses both.
 */
#include "reports/doctor_cuts_report_form.h"

#include "billing/referral_kinds.h"
#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/consultant_report_forms.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/frozen_columns.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>

namespace vitalora {

namespace doctor_cuts_report_form {

// Integer division drops the remainder, so a positive length shorter than kTwipsPerPixel comes out
// as 0 pixels.
int cutsPixels(int twips)
{
    return twips / kTwipsPerPixel;
}

// A choice grid: "Code" and "Name", emptied.
void resetChoiceGrid(QTableWidget* grid)
{
    // clear() removes the header items along with the cells but keeps the row and column counts,
    // so the rows are dropped separately and the labels are set again once both columns exist.
    grid->clear();
    grid->setColumnCount(2);
    grid->setRowCount(0);
    grid->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Name")});
    grid->setColumnWidth(0, cutsPixels(1000));
    // The name column takes what the code column and a reserve of 400 twips leave of the grid's
    // current width; std::max keeps a very narrow grid from asking for a negative width.
    grid->setColumnWidth(1, std::max(0, grid->width() - cutsPixels(1000) - cutsPixels(400)));
}

// The row mark of highlightrow, kept on the row's first cell.
constexpr int kRowMarked = Qt::UserRole + 1;

// The grid is placed at its 260 by 90 size before resetChoiceGrid runs, because that function
// works out the name column from the grid's own width.
QTableWidget* choiceGrid(QWidget* parent, const char* name, int x, int y)
{
    auto* grid = place(new QTableWidget(parent), name, x, y, 260, 90);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resetChoiceGrid(grid);
    return grid;
}

}  // namespace doctor_cuts_report_form

frmconscutsreport::frmconscutsreport(QWidget* parent) : QWidget(parent)
{
    using namespace doctor_cuts_report_form;
    setObjectName(QStringLiteral("frmconscutsreport"));
    setWindowTitle(QStringLiteral("Doctor Cuts Report"));
    // Qt holds back the resize event of a hidden widget until it is about to be shown, so
    // resizeEvent, which uses PrintFrame1 and fg1, does not run before both are built below.
    resize(980, 700);
    setWindowState(windowState() | Qt::WindowMaximized);
    lblhead = place(new QLabel(QStringLiteral("Referred By Consultant Wise Cut  Report"), this), "lblhead", 16, 6, 700, 28);
    QFont heading(QStringLiteral("Arial"));
    heading.setBold(true);
    heading.setPointSize(14);
    lblhead->setFont(heading);
    place(new QLabel(QStringLiteral("From Date "), this), "lblfrom", 16, 42, 70);
    datefrom = reportDateBox(this, "datefrom", 90, 40);
    place(new QLabel(QStringLiteral("To Date"), this), "lblto", 220, 42, 60);
    dateupto = reportDateBox(this, "dateupto", 280, 40);
    chkall = place(new QCheckBox(QStringLiteral("All Consultants"), this), "chkall", 16, 74, 130);
    cmdselcons = button(QStringLiteral("Select Consultan&ts"), "cmdselcons", this);
    cmdselcons->setGeometry(150, 70, 150, 28);
    fgcons = choiceGrid(this, "fgcons", 16, 100);
    cmdAdvanced = button(QStringLiteral("&Advanced"), "cmdAdvanced", this);
    cmdAdvanced->setGeometry(420, 40, 100, 28);
    // The radio buttons are children of their group box because Qt makes sibling radio buttons
    // exclusive: picking a patient type here must not clear the report type in Frame1.
    frametype = place(new QGroupBox(QStringLiteral("Patient Type"), this), "frametype", 300, 100, 210, 50);
    optopd = place(new QRadioButton(QStringLiteral("OPD"), frametype), "optopd", 8, 22, 60);
    optipd = place(new QRadioButton(QStringLiteral("IPD"), frametype), "optipd", 70, 22, 60);
    optBoth = place(new QRadioButton(QStringLiteral("Both"), frametype), "optBoth", 132, 22, 70);
    chksowzeroamt = place(new QCheckBox(QStringLiteral("Show Zero Amount"), this), "chksowzeroamt", 300, 156, 150);
    Frame1 = place(new QGroupBox(QStringLiteral("Report Type"), this), "Frame1", 520, 100, 360, 50);
    optdetail = place(new QRadioButton(QStringLiteral("Detailed"), Frame1), "optdetail", 8, 22, 90);
    optdept = place(new QRadioButton(QStringLiteral("Department Wise"), Frame1), "optdept", 100, 22, 130);
    optpat = place(new QRadioButton(QStringLiteral("Patient Wise"), Frame1), "optpat", 236, 22, 110);
    optdept->setChecked(true);
    cmdshow = button(QStringLiteral("Show "), "cmdshow", this);
    cmdExit = button(QStringLiteral("Exit"), "cmdExit", this);
    cmdCancel = button(QStringLiteral("Cancel"), "cmdCancel", this);
    int x = 540;
    for (QPushButton* b : {cmdshow, cmdExit, cmdCancel}) {
        b->setGeometry(x, 40, 100, 28);
        x += 106;
    }
    // These moves give the final order Show, Cancel, Exit. The step of 106 leaves 6 pixels between
    // buttons that the loop above made 100 wide: 530, 636, 742.
    cmdshow->move(530, 156);
    cmdCancel->move(636, 156);
    cmdExit->move(742, 156);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(470, 640, 480, 44);
    PrintFrame1->reportForm = this;
    PrintFrame1->printreport = [this](const QList<qint16>& args) { printreport(args); };
    // Hidden until DisableALL shows it at the start of a run; EnableALL hides it again, so
    // printing is offered only while the choices are locked.
    PrintFrame1->hide();

    fg1 = place(new QTableView(this), "fg1", cutsPixels(240), cutsPixels(2880), 940, 430);
    // The model and its grid must both exist before the first EnableALL further down, which sets
    // empty rows and looks up the grid's FrozenColumns.
    model_ = new DoctorCutsModel(fg1);
    fg1->setModel(model_);
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->verticalHeader()->hide();
    fg1->setWordWrap(true);
    // The code and the consultant stay in place when the grid scrolls sideways.
    new FrozenColumns(fg1, cut_grid::Date);

    frameadvanced = place(new QGroupBox(QStringLiteral("Advanced Options"), this), "frameadvanced", cutsPixels(400),
                          cutsPixels(2000), 560, 230);
    auto* frame5 = place(new QGroupBox(QStringLiteral("Departments to Include"), frameadvanced), "Frame5", 8, 22, 250, 84);
    optAllDepartment = place(new QRadioButton(QStringLiteral("All"), frame5), "optAllDepartment", 8, 22, 60);
    optSelectedDepartment = place(new QRadioButton(QStringLiteral("Selected"), frame5), "optSelectedDepartment", 80, 22, 90);
    cmdSelDepartment = button(QStringLiteral("Select Departments"), "cmdSelDepartment", frame5);
    cmdSelDepartment->setGeometry(8, 50, 150, 26);
    auto* frame4 = place(new QGroupBox(QStringLiteral("Include Referral Type"), frameadvanced), "Frame4", 8, 112, 250, 84);
    optAllReferralType = place(new QRadioButton(QStringLiteral("All"), frame4), "optAllReferralType", 8, 22, 60);
    optSelReftype = place(new QRadioButton(QStringLiteral("Selected"), frame4), "optSelReftype", 80, 22, 90);
    cmbReferalType = place(new QComboBox(frame4), "cmbReferalType", 8, 50, 230);
    chkallsource = place(new QCheckBox(QStringLiteral("All Source"), frameadvanced), "chkallsource", 270, 22, 100);
    chkallsource->setChecked(true);
    cmdselsource = button(QStringLiteral("Select So&urce"), "cmdselsource", frameadvanced);
    cmdselsource->setGeometry(380, 18, 150, 26);
    fgsource = choiceGrid(frameadvanced, "fgsource", 270, 50);
    cmdhide = button(QStringLiteral("&Hide"), "cmdhide", frameadvanced);
    cmdhide->setGeometry(270, 196, 80, 26);
    optAllDepartment->setChecked(true);
    optAllReferralType->setChecked(true);
    frameadvanced->hide();

    Frame2 = place(new QGroupBox(QStringLiteral("SaveLength For Report"), this), "Frame2", cutsPixels(400),
                   cutsPixels(250), 900, 120);
    // Ties the address of a form member to its object name and label, so that one loop can create
    // each line edit and store it in its member.
    struct WidthBox {
        QLineEdit** box;
        const char* name;
        const char* label;
    };
    const WidthBox boxes[] = {
        {&patlen, "patlen", "Patno"},          {&namelen, "namelen", "Name"},
        {&bnolen, "bnolen", "Billno"},         {&datelen, "datelen", "Date"},
        {&grouplen, "grouplen", "Service/Dept."}, {&amtlen, "amtlen", "Amount"},
        {&netlen, "netlen", "NettAmt."},       {&grosslen, "grosslen", "Gross Amt"},
        {&discountlen, "discountlen", "Discount"}, {&cutlen, "cutlen", "CutAmt."},
        {&panellen, "panellen", "Panel"},      {&paidlen, "paidlen", "Paid Amt."},
        {&creditlen, "creditlen", "Credit Amt."}, {&refundlen, "refundlen", "Refund"},
        {&balancelen, "balancelen", "Balance"}, {&srclen, "srclen", "Source"},
        {&kvdiff, "kvdiff", "Amount After Cut"},
    };
    int i = 0;
    for (const WidthBox& b : boxes) {
        // Nine boxes go on a row. Box 10, panellen, gets 10 % 9 = 1 and 10 / 9 = 1, which puts it
        // at x 106, y 66.
        const int bx = 8 + (i % 9) * 98;
        const int by = 20 + (i / 9) * 46;
        auto* label = new QLabel(QString::fromLatin1(b.label), Frame2);
        label->setGeometry(bx, by, 96, 16);
        *b.box = place(new QLineEdit(Frame2), b.name, bx, by + 16, 60);
        // A width is a whole number of characters a report column can hold.
        (*b.box)->setValidator(new QIntValidator(0, 999, *b.box));
        ++i;
    }
    Command1 = button(QStringLiteral("Save"), "Command1", Frame2);
    // The seventeen boxes leave the ninth place of the second row free, and the button takes it: x
    // is 8 + 8 * 98 = 792.
    Command1->setGeometry(8 + 8 * 98, 66, 80, 28);
    Frame2->hide();

    // Ticking only greys the list. collCons keeps its codes, and choices() passes them on together
    // with the allConsultants flag.
    connect(chkall, &QCheckBox::toggled, this, [this](bool on) { fgcons->setEnabled(!on); });
    // Ticking forgets the picked source codes, so after unticking the list stays empty until
    // choose() fills it again.
    connect(chkallsource, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            collSource.clear();
    });
    connect(cmdAdvanced, &QPushButton::clicked, this, [this] {
        frameadvanced->move(doctor_cuts_report_form::cutsPixels(400), doctor_cuts_report_form::cutsPixels(2000));
        // The panel is a plain child of the form and not a window of its own, so it has to be
        // raised to lie over the siblings it covers.
        frameadvanced->show();
        frameadvanced->raise();
    });
    connect(cmdhide, &QPushButton::clicked, this, [this] { frameadvanced->hide(); });
    connect(cmdselcons, &QPushButton::clicked, this, [this] {
        choose(collCons, fgcons, "consmast", "select * from consmast", "Code`Name", "Select consultant", "dcdjcbdsbc");
    });
    connect(cmdselsource, &QPushButton::clicked, this, [this] {
        choose(collSource, fgsource, "sourcemast", "select * from sourcemast", "Code`Name", "Select Patient Source",
               "dcdjcbdsbc");
    });
    // Departments have no list on the form; with a null grid, choose() only replaces collDept.
    connect(cmdSelDepartment, &QPushButton::clicked, this, [this] {
        choose(collDept, nullptr, "DMAST", "Select code,Name from DMAST", "code`Name", "Select Departments",
               "djdjnsdjksnjdksnjkdns");
    });
    connect(cmdshow, &QPushButton::clicked, this, [this] { cmdshow_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { EnableALL(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(Command1, &QPushButton::clicked, this, [this] { Frame2->hide(); });
    installFormKeys(this);

    // The load: the choices as last left, with departments and referral types back at "All".
    cmbReferalType->addItems(referralCaptions());
    // Index -1 means that no caption is selected, so currentText() is empty until one is picked or
    // restored.
    cmbReferalType->setCurrentIndex(-1);
    chkall->setChecked(true);
    fgcons->setEnabled(false);
    optipd->setChecked(true);
    // The starting values go in before loadControlsFromTagMemo so that whatever it restores wins
    // over them; in the opposite order InitiaLIZE would overwrite the remembered widths.
    InitiaLIZE();
    EnableALL();
    loadControlsFromTagMemo(this);
    // Worked out again from the tick as it stands after the load, since EnableALL set it from the
    // tick before the load.
    fgcons->setEnabled(!chkall->isChecked());
    // collDept is empty in a new form, so a restored "Selected" would stand there with no codes
    // behind it.
    optAllDepartment->setChecked(true);
    optAllReferralType->setChecked(true);
}

// Puts the starting print widths into the boxes. setText() does not go through a box's validator,
// so a text changed here has to keep to the 0 to 999 range by itself.
void frmconscutsreport::InitiaLIZE()
{
    const std::pair<QLineEdit*, const char*> starts[] = {
        {patlen, "5"},  {namelen, "8"},    {bnolen, "5"},     {datelen, "8"},     {grouplen, "5"},  {amtlen, "5"},
        {netlen, "5"},  {grosslen, ""},    {discountlen, ""}, {cutlen, "5"},      {panellen, "5"},  {paidlen, ""},
        {creditlen, "5"}, {refundlen, "5"}, {balancelen, "5"}, {srclen, "8"},     {kvdiff, ""}};
    for (const auto& [box, text] : starts)
        box->setText(QString::fromLatin1(text));
}

// Takes a snapshot of the form and changes nothing. Disabled widgets still report their state, so
// it gives the same answer after DisableALL. The code lists and the referral caption are copied
// whatever their flags say; whoever reads the result must look at allConsultants, allSources,
// selectedDepartments and selectedReferralType first.
DoctorCutChoices frmconscutsreport::choices() const
{
    DoctorCutChoices c;
    c.from = datefrom->date();
    c.to = dateupto->date();
    c.allConsultants = chkall->isChecked();
    c.consultants = collCons;
    c.allSources = chkallsource->isChecked();
    c.sources = collSource;
    // Both is the fallback: it results when optBoth is chosen and also when no button of the group
    // is. The layout below works the same way and falls back to DepartmentWise.
    c.patients = optopd->isChecked() ? CutPatients::Opd : optipd->isChecked() ? CutPatients::Ipd : CutPatients::Both;
    c.layout = optdetail->isChecked() ? CutLayout::Detailed
               : optpat->isChecked()  ? CutLayout::PatientWise
                                      : CutLayout::DepartmentWise;
    c.showZero = chksowzeroamt->isChecked();
    c.selectedDepartments = optSelectedDepartment->isChecked();
    c.departments = collDept;
    c.selectedReferralType = optSelReftype->isChecked();
    c.referralType = cmbReferalType->currentText();
    c.basedOnBillClearDate = basedonBillClearDate;
    CutWidths& w = c.widths;
    // Widths travel as the text of the boxes, not as numbers, so an empty box arrives as an empty
    // string.
    w.patlen = patlen->text();
    w.namelen = namelen->text();
    w.bnolen = bnolen->text();
    w.datelen = datelen->text();
    w.grouplen = grouplen->text();
    w.amtlen = amtlen->text();
    w.netlen = netlen->text();
    w.grosslen = grosslen->text();
    w.discountlen = discountlen->text();
    w.cutlen = cutlen->text();
    w.panellen = panellen->text();
    w.balancelen = balancelen->text();
    w.srclen = srclen->text();
    w.kvdiff = kvdiff->text();
    return c;
}

// Lets the user mark codes in a picker, stores them in the caller's list and, when a grid is
// given, shows them there with their names. The list is passed by reference and is one of
// collCons, collSource or collDept. The table name goes into the SQL text as it stands, so callers
// pass fixed names.
void frmconscutsreport::choose(QStringList& codes, QTableWidget* grid, const char* table, const char* listQuery,
                               const char* orderChoices, const char* caption, const char* placeholder)
{
    runHandler(this, QStringLiteral("frmconscutsreport choose"), [&] {
        // Emptied first, so the earlier codes do not survive if the picker throws.
        codes.clear();
        codes = pickMarkedCodes(this, QStringLiteral("code"), QString::fromLatin1(table), QString::fromLatin1(listQuery),
                                QStringLiteral("Name"), QString::fromLatin1(orderChoices),
                                QString::fromLatin1(caption), QString::fromLatin1(placeholder));
        if (!grid)
            return;
        // The grid lists the new choice; an empty choice empties it too.
        doctor_cuts_report_form::resetChoiceGrid(grid);
        // Returning here means the query below is built only with at least one code in its list.
        if (codes.isEmpty())
            return;
        // The picker hands back codes only, so the names are read from the same table in a second
        // query.
        Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code,name from %1 where code in ")
                                                     .arg(QString::fromLatin1(table))) +
                                     sqlInList(codes, true, false, {}, true));
        for (; !rs.eof(); rs.moveNext()) {
            // The row count before the insert is the index of the new last row, so the grid keeps
            // the query's order. The row has to exist before setItem can fill it.
            const int row = grid->rowCount();
            grid->insertRow(row);
            grid->setItem(row, 0, new QTableWidgetItem(nullToText(rs.value(0))));
            grid->setItem(row, 1, new QTableWidgetItem(nullToText(rs.value(1))));
        }
    });
}

void frmconscutsreport::cmdshow_Click()
{
    runHandler(this, QStringLiteral("frmconscutsreport cmdshow"), [this] {
        // The check comes before anything is locked or cleared, so after a refusal the user can
        // correct the choices at once and the grid still shows what it did.
        const QString refusal = doctorCutsRefusal(choices());
        if (!refusal.isEmpty()) {
            msgBox(refusal);
            return;
        }
        load_FLEXGRID();
    });
}

// Runs the report and shows it: lock, snapshot, build, fill the model, then fit the columns to the
// layout. The inputs stay locked afterwards until cmdCancel calls EnableALL.
void frmconscutsreport::load_FLEXGRID()
{
    DisableALL();
    const DoctorCutChoices c = choices();
    // The window lives as long as this pointer, that is, to the end of the method. The progress
    // callback borrows it by reference and so must not be kept beyond the buildDoctorCuts call.
    const std::unique_ptr<WaitWindow> wait = dialogs().showWait(QStringLiteral("Working"), QString());
    clsRefBuCuts cuts;   // one run: what the cut tables say now
    DoctorCutRun run = buildDoctorCuts(c, cuts, [&wait](const QString& text) { wait->setText(text); });
    // These outlive the local run because printreport needs the captions later, when the user
    // prints.
    referralTypeCaption = run.referralTypeCaption;
    sourceCaption = run.sourceCaption;
    collSummCut = run.collSummCut;
    model_->setRows(std::move(run.rows), c.layout);
    for (int col = 0; col < cut_grid::Count; ++col) {
        const int twips = DoctorCutsModel::columnTwips(col, c.layout);
        // A width of 0 twips marks a column the layout does not use. Hiding is set for each column
        // in both directions, so one hidden by an earlier run returns when the next layout uses
        // it.
        fg1->setColumnHidden(col, twips == 0);
        if (twips > 0)
            fg1->setColumnWidth(col, doctor_cuts_report_form::cutsPixels(twips));
    }
    using namespace cut_grid;
    // Merging compares cell contents, so it has to follow setRows.
    mergeGridColumns(fg1, {Code, Cons, Date, Billno, Patno, Name, BillAmt, Balance, Source});
    // Comes last, when widths, hidden columns and merged cells are final, so that the frozen
    // columns follow the finished grid.
    FrozenColumns::of(fg1)->followGrid();
}

// Works as a toggle: a cell that was never marked gives an invalid QVariant, which toBool() reads
// as false, so the first call marks the row and the second unmarks it, bringing markedRows back to
// where it was.
void frmconscutsreport::highlightrow()
{
    const int row = fgcons->currentRow();
    if (row < 0 || fgcons->columnCount() == 0)
        return;
    // A cell without an item cannot carry the mark, so an empty one is created, and the grid takes
    // ownership of it.
    QTableWidgetItem* first = fgcons->item(row, 0);
    if (!first)
        fgcons->setItem(row, 0, first = new QTableWidgetItem);
    // The mark is kept with the row, not written over its last cell: that cell is the name.
    const bool marking = !first->data(doctor_cuts_report_form::kRowMarked).toBool();
    first->setData(doctor_cuts_report_form::kRowMarked, marking);
    first->setBackground(marking ? QColor(255, 255, 0) : QColor(255, 255, 255));
    markedRows += marking ? 1 : -1;
}

void frmconscutsreport::highlightrowCOLOR(const QColor& colour)
{
    const QModelIndex current = fg1->currentIndex();
    if (current.isValid())
        model_->setRowColour(current.row(), colour);
}

// Disabling a group box disables its children too, which covers the radio buttons in frametype and
// Frame1. Show, Cancel, Exit, Advanced and the width boxes are left out, so a run can be repeated
// and its print widths changed while the choices are locked.
void frmconscutsreport::DisableALL()
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             datefrom, dateupto, frametype, Frame1, fgcons, chkall, chkallsource, chksowzeroamt, cmdselcons,
             cmdselsource, cmdSelDepartment, optAllReferralType, optSelReftype, cmbReferalType, optAllDepartment,
             optSelectedDepartment})
        w->setEnabled(false);
    PrintFrame1->show();
}

void frmconscutsreport::EnableALL()
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             datefrom, dateupto, frametype, optopd, optipd, optBoth, Frame1, chkall, chkallsource, chksowzeroamt,
             cmdselcons, cmdselsource, cmdSelDepartment, optAllReferralType, optSelReftype, cmbReferalType,
             optAllDepartment, optSelectedDepartment})
        w->setEnabled(true);
    // Kept out of the loop because this list follows chkall: it stays disabled while all
    // consultants are wanted.
    fgcons->setEnabled(!chkall->isChecked());
    PrintFrame1->hide();
    model_->setRows({}, model_->layout());
    // Merged cells belong to the view and not to the model, so emptying the rows is not enough.
    // The frozen columns follow once both are cleared.
    fg1->clearSpans();
    FrozenColumns::of(fg1)->followGrid();
}

void frmconscutsreport::printreport(const QList<qint16>& args)
{
    runHandler(this, QStringLiteral("frmconscutsreport printreport"), [this, &args] {
        // Prints the rows already in the model without building them again, while choices() reads
        // the width boxes as they are now. value(0) gives 0 when the list is empty.
        CutReportPRINT(args.value(0), model_->rows(), choices(), referralTypeCaption, sourceCaption);
    });
}

void frmconscutsreport::showEvent(QShowEvent* event)
{
    // The opener can set basedonBillClearDate only after construction, so the heading is completed
    // here. shown_ keeps a later hide and show from adding the words twice.
    if (!shown_ && basedonBillClearDate)
        lblhead->setText(lblhead->text() + QStringLiteral(" (based on Bill Clearing Date) "));
    shown_ = true;
    QWidget::showEvent(event);
}

void frmconscutsreport::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        Frame2->move(doctor_cuts_report_form::cutsPixels(400), doctor_cuts_report_form::cutsPixels(250));
        // Each F5 flips the panel. The return below keeps the key from the base class.
        Frame2->setVisible(Frame2->isHidden());
        if (Frame2->isVisible())
            Frame2->raise();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmconscutsreport::resizeEvent(QResizeEvent* event)
{
    // The print frame moves at any window size. At the starting height of 700 it lands on 700 - 44
    // - 16 = 640, the y given in the constructor.
    QWidget::resizeEvent(event);
    using doctor_cuts_report_form::cutsPixels;
    // The print frame keeps the form's bottom edge; the grid grows down to it, never over it.
    PrintFrame1->move(PrintFrame1->x(), height() - PrintFrame1->height() - 16);
    // At or below either limit the grid keeps its last size; both must be exceeded before it is
    // fitted to the window.
    if (height() <= cutsPixels(8670) || width() <= cutsPixels(12120))
        return;
    // Leaves the same margin right as left and ends the grid 8 pixels above the print frame, so at
    // y 632 when the frame stands at 640.
    fg1->resize(width() - 2 * fg1->x(), PrintFrame1->y() - fg1->y() - 8);
}

void frmconscutsreport::closeEvent(QCloseEvent* event)
{
    // Counterpart of loadControlsFromTagMemo in the constructor; it runs while the widgets still
    // hold the user's entries.
    saveTagMemo(this);
    QWidget::closeEvent(event);
}

// Makes the form available by name. The factory ignores its parameters and returns a form without
// a parent, with basedonBillClearDate still false.
void registerDoctorCutsReportForm()
{
    registerForm(QStringLiteral("frmconscutsreport"),
                 {[](const QVariantMap&) -> QWidget* { return new frmconscutsreport; }, {}});
}

}  // namespace vitalora
