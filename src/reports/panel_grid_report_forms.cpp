// The grid-first report forms: department services, panel-wise revenue, room-type occupancy.

#include "reports/panel_grid_report_forms.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "printing/grid_report.h"
#include "printing/print_frame.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/panel_grid_reports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"
#include "ui/recordset_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace vitalora {

namespace panel_grid_report_forms {

// What the total rows of a grid say beside their amounts, by report column (-1: nothing).
struct GridTotalLabels {
    // Counted from the first report column, not from the first grid column: the leading columns of
    // GridTotalsProxy are left out of the number.
    int groupColumn = -1;
    QString group;
    int grandColumn = -1;
    QString grand;
};

// The grid proxy's rows with the labels of the form's total rows.
class LabelledTotals : public QIdentityProxyModel {
public:
    // totals serves twice: as the source model and, kept in totals_, as the place to ask what kind
    // of row a line is. An identity proxy keeps row numbers unchanged, so the same number is valid
    // in both.
    LabelledTotals(GridTotalsProxy* totals, GridTotalLabels labels, QObject* parent)
        : QIdentityProxyModel(parent), totals_(totals), labels_(std::move(labels))
    {
        setSourceModel(totals);
    }

    // Only the display text of total rows is replaced; other roles and rows pass through.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid()) {
            // Turns a grid column into a report column: grid column kFirstReportColumn + 2 gives k
            // = 2. A label column of -1 can match no report column, at most the leading one just
            // before them, which the view hides.
            const int k = index.column() - GridTotalsProxy::kFirstReportColumn;
            const GridRow::Kind kind = totals_->row(index.row()).kind;
            if (kind == GridRow::Kind::GroupTotal && k == labels_.groupColumn)
                return labels_.group;
            if (kind == GridRow::Kind::GrandTotal && k == labels_.grandColumn)
                return labels_.grand;
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // Not owned; PanelGridView deletes this proxy before the totals proxy it points to.
    const GridTotalsProxy* totals_;
    GridTotalLabels labels_;
};

}  // namespace panel_grid_report_forms

// The kept rows of the last Show and the grid over them.
class PanelGridView {
public:
    explicit PanelGridView(QTableView* view) : view_(view) {}
    // Runs while the table view still exists: the form's members are destroyed before QWidget
    // deletes its child widgets, so clear() can still detach the models.
    ~PanelGridView() { clear(); }

    // Shows the rows (from a copy: the kept rows stay for the outputs) under the columns given.
    void show(ReportProcedure procedure, ReportDefinition kept, const reportColumnList& columns,
              panel_grid_report_forms::GridTotalLabels labels)
    {
        using namespace panel_grid_report_forms;
        // The old models read rows_ and report_, so they have to go before either is replaced.
        clear();
        // Kept so that forOutput() can ask the same procedure for its columns again later.
        procedure_ = std::move(procedure);
        kept_ = std::move(kept);
        // Copies the data itself instead of sharing the pointer, so the grid's models and the
        // outputs each have their own record set.
        rows_ = Recordset(std::make_shared<Recordset::Data>(*kept_->rows.data()));
        GridReportSpec spec;
        spec.columns = columns;
        // The chain runs from rows_ through model_ (plain rows), totals_ (total rows added) and
        // labelled_ (their texts) to the view. report_ and rows_ are members because the models go
        // on using them after this method returns.
        report_ = std::make_unique<GridReport>(spec, rows_);
        model_ = new RecordsetModel(view_);
        model_->setRecordset(&rows_);
        totals_ = new GridTotalsProxy(*report_, rows_, view_);
        totals_->setSourceModel(model_);
        labelled_ = new LabelledTotals(totals_, std::move(labels), view_);
        view_->setModel(labelled_);
        // The proxy's leading columns are not part of the report, so they are hidden, not removed;
        // the column numbers used elsewhere still count them.
        for (int column = 0; column < GridTotalsProxy::kFirstReportColumn; ++column)
            view_->setColumnHidden(column, true);
        // Columns are looked up by their position written as text, "0" being the first. The width
        // is 120 units per character of Length with a minimum of four, converted by px: Length 10
        // gives 1200 and Length 2 gives 480.
        for (qsizetype k = 0; k < columns.count(); ++k)
            view_->setColumnWidth(GridTotalsProxy::kFirstReportColumn + static_cast<int>(k),
                                  px(std::max<int>(columns.item(QString::number(k))->Length, 4) * 120));
    }

    // Empties the grid; outputs then have no rows.
    void clear()
    {
        // The view lets go first, then the proxies are deleted from the outermost inwards, and
        // only then the report and rows they were built on. Deleting a null pointer does nothing,
        // so clearing twice, or before the first show, is fine.
        view_->setModel(nullptr);
        delete labelled_;
        delete totals_;
        delete model_;
        labelled_ = nullptr;
        totals_ = nullptr;
        model_ = nullptr;
        report_.reset();
        rows_ = Recordset();
        kept_.reset();
    }

    // Looks at the kept rows, not at the grid, so it is false before the first show, after clear()
    // and for a result without records.
    bool hasRows() const { return kept_ && kept_->rows.isOpen() && kept_->rows.recordCount() > 0; }

    // The kept rows with the columns as the request gives them now (the widths of this moment).
    ReportDefinition forOutput(const ReportRequest& now) const
    {
        // Needs kept_ to hold a value, so callers check hasRows() first. Only the columns are
        // worked out again; the rows stay those of the last show, even if dates or picks have
        // changed since.
        ReportDefinition definition = *kept_;
        definition.columns = procedure_.columns(now);
        return definition;
    }

private:
    QTableView* view_;
    ReportProcedure procedure_;
    // Empty until a show succeeds and again after clear(); this is what tells the outputs whether
    // there is anything to print.
    std::optional<ReportDefinition> kept_;
    Recordset rows_;
    std::unique_ptr<GridReport> report_;
    RecordsetModel* model_ = nullptr;
    GridTotalsProxy* totals_ = nullptr;
    panel_grid_report_forms::LabelledTotals* labelled_ = nullptr;
};

namespace panel_grid_report_forms {

// The grid is for reading only: cells cannot be edited and the row numbers are hidden.
QTableView* reportGrid(QWidget* form, int x, int y, int w, int h)
{
    auto* grid = place(new QTableView(form), "fg1", x, y, w, h);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return grid;
}

QListWidget* codeList(QWidget* form, const char* name, int x, int y)
{
    return place(new QListWidget(form), name, x, y, 150, 70);
}

constexpr ReportCodePick::Master kPanelMaster{"code", "panel", "select * from Panel ", "code", "code`name",
                                              "Search form", "All Panel"};
constexpr ReportCodePick::Master kDeptMaster{"code", "dmast", "select * from dmast ", "code", "code`name",
                                             "Search form", "All Dept."};

// The picked codes travel as collections under these two keys, next to the inputs the frame
// gathers itself. The department and panel revenue forms both fill them here, so the keys stay the
// same for both reports.
void addPicks(ReportRequest& r, const ReportCodePick* panels, const ReportCodePick* depts)
{
    r.collections.insert(QStringLiteral("selectedPanels"), panels->codes());
    r.collections.insert(QStringLiteral("selectedDepts"), depts->codes());
}

// " No Panel selected" or " No Dept selected" when a choice is missing; true when the run may go on.
bool choicesMade(const ReportCodePick* panels, const ReportCodePick* depts)
{
    // Panels are checked first and the first gap ends the check, so with both choices missing only
    // the panel message appears.
    if (panels->missing()) {
        msgBox(QStringLiteral(" No Panel selected"));
        return false;
    }
    if (depts->missing()) {
        msgBox(QStringLiteral(" No Dept selected"));
        return false;
    }
    return true;
}

const QString kEmptyGridMessage = QStringLiteral("Report Failed ! make sure that data Grid is Not Blank");

}  // namespace panel_grid_report_forms

// --- frmDeptServiceReport ---

frmDeptServiceReport::frmDeptServiceReport(QWidget* parent) : QWidget(parent)
{
    using namespace panel_grid_report_forms;
    setObjectName(QStringLiteral("frmDeptServiceReport"));
    setWindowTitle(QStringLiteral("Department Wise Service Report"));
    resize(760, 560);
    caption("Type", this, 16, 12, 60);
    Combotype = place(new QComboBox(this), "Combotype", 80, 12, 100);
    Combotype->addItems({QStringLiteral("OPD"), QStringLiteral("IPD"), QStringLiteral("Both")});
    // Index 2 is "Both", so a new form does not restrict the type.
    Combotype->setCurrentIndex(2);
    optactualdt = place(new QRadioButton(QStringLiteral("Actual Date"), this), "optactualdt", 200, 12, 110);
    optrevenuedt = place(new QRadioButton(QStringLiteral("Revenue Date"), this), "optrevenuedt", 310, 12, 120);
    optrevenuedt->setChecked(true);
    caption("From Date", this, 16, 44, 70);
    fromDate = reportFormDateBox(this, "fromDate", 80, 44);
    caption("To Date", this, 230, 44, 60);
    ToDate = reportFormDateBox(this, "ToDate", 290, 44);

    chkpanel = place(new QCheckBox(QStringLiteral("All Panel"), this), "chkpanel", 16, 80, 100);
    cmdpanel = place(button(QStringLiteral("Select Panels"), "cmdpanel", this), "cmdpanel", 120, 78, 110, 26);
    caption("Selected Panel", this, 240, 80, 100);
    ListPanel = codeList(this, "ListPanel", 340, 80);
    chkdept = place(new QCheckBox(QStringLiteral("All Dept."), this), "chkdept", 16, 160, 100);
    Cmddept = place(button(QStringLiteral("Select Dept."), "Cmddept", this), "Cmddept", 120, 158, 110, 26);
    caption("Selected Dept.", this, 240, 160, 100);
    Listdept = codeList(this, "Listdept", 340, 160);
    chkpanel->setChecked(true);
    chkdept->setChecked(true);
    cmdshow = place(button(QStringLiteral("Show"), "cmdshow", this), "cmdshow", 520, 80, 100, 28);
    cmdCancel = place(button(QStringLiteral("Cancel"), "cmdCancel", this), "cmdCancel", 520, 116, 100, 28);
    caption("Press F5 To Adjust Width Of Report Parameters", this, 16, 240, 320);

    // The grid and the print frame stay hidden until the first Show. The width panel below is
    // placed over the same area as the grid.
    fg1 = reportGrid(this, 16, 262, 728, 230);
    fg1->hide();
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 500, 520, 40);
    PrintFrame1->hide();
    framewidthdetail =
        place(new QGroupBox(QStringLiteral("Specify Width For Report"), this), "framewidthdetail", 16, 264, 520, 64);
    reportWidthBoxes(framewidthdetail,
                     {{&kvscodewidth, "kvscodewidth", "Service Code", "10"},
                      {&kvsnamewidth, "kvsnamewidth", "Service Name", "20"},
                      {&kvqtywidth, "kvqtywidth", "Quantity", "5"},
                      {&kvnetamtwidth, "kvnetamtwidth", "Net Amount", "10"},
                      {&kvconsamtwidth, "kvconsamtwidth", "Amt After Cons", "10"}},
                     5, 100, 44);
    framewidthdetail->hide();

    // Each pick object joins a check box, its button and its list, so the three widgets have to
    // exist already, and the boxes are already ticked by now.
    selectedPanels = new ReportCodePick(this, chkpanel, cmdpanel, ListPanel, kPanelMaster);
    selectedDepts = new ReportCodePick(this, chkdept, Cmddept, Listdept, kDeptMaster);
    grid_ = std::make_unique<PanelGridView>(fg1);
    // The print frame follows the grid: if the first run brings no rows, fg1 is still hidden and
    // so is the frame. The inputs are locked in either case, and Cancel opens them again, so the
    // criteria on screen stay those of the run.
    connect(cmdshow, &QPushButton::clicked, this, [this] {
        if (!choicesMade(selectedPanels, selectedDepts))
            return;
        ShowDeptServiceReport();
        PrintFrame1->setVisible(fg1->isVisible());
        setenabledisable(false, false);
    });
    // Opens the inputs, goes back to all panels and departments and drops the rows. The grid
    // itself stays on screen, empty, and a print request then meets the empty-grid message.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        setenabledisable(true, true);
        grid_->clear();
    });

    frame = new ReportFormFrame(this, PrintFrame1, framewidthdetail);
    // The frame calls back with the output kind chosen; the form supplies the rows and hands the
    // definition back to the frame.
    frame->report = [this](int kind) { GenReport(kind); };
    frame->widthPanelAt = QPoint(240, 3960);
    // Opening the width panel puts the cursor in its first box.
    frame->widthPanelToggled = [this](bool shown) {
        if (shown)
            setFocusIfVisible(kvscodewidth);
    };
    // Comes last, when every box exists and has its default, so that the defaults set above do not
    // overwrite what is restored.
    frame->restoreInputs(false);
}

// Defined here and not in the header, because the unique_ptr grid_ needs the full PanelGridView to
// delete it, and that class is known only in this file.
frmDeptServiceReport::~frmDeptServiceReport() = default;

// The single place where the form's state becomes a request, used by the run (kind 0) and by the
// outputs, so both see the picks in the same form.
ReportRequest frmDeptServiceReport::request(int kind) const
{
    ReportRequest r = frame->request(kind);
    panel_grid_report_forms::addPicks(r, selectedPanels, selectedDepts);
    return r;
}

void frmDeptServiceReport::ShowDeptServiceReport()
{
    // Dropped before the run, so that when gather() gives nothing no older rows are left to print.
    grid_->clear();
    std::optional<ReportDefinition> rows = frame->gather(request(0), [](ReportProgress) { return deptServiceReport(); });
    if (!rows)
        return;
    // The screen has its own column set, while printing takes the procedure's columns through
    // forOutput(). Group totals say "Total" in report column 2 and the last line says "GRAND
    // TOTAL" in column 1, so these numbers must follow any change to deptServiceGridColumns().
    grid_->show(deptServiceReport(), std::move(*rows), deptServiceGridColumns(), {2, QStringLiteral("Total"), 1,
                                                                                  QStringLiteral("GRAND TOTAL")});
    fg1->show();
}

// Used in two ways. (false, false) after Show disables everything, both pick buttons included.
// (true, true) on Cancel enables the inputs and ticks both "all" choices.
void frmDeptServiceReport::setenabledisable(bool enable, bool tick)
{
    for (QWidget* w : std::initializer_list<QWidget*>{fromDate, ToDate, Combotype, cmdshow, optrevenuedt, optactualdt})
        w->setEnabled(enable);
    chkpanel->setEnabled(enable);
    chkdept->setEnabled(enable);
    if (tick) {
        selectedPanels->setAll(true);
        selectedDepts->setAll(true);
        // With everything picked there is nothing to select, so the buttons go the opposite way to
        // the inputs: enable = true leaves them disabled until a box is unticked.
        cmdpanel->setEnabled(!enable);
        Cmddept->setEnabled(!enable);
    } else {
        cmdpanel->setEnabled(enable);
        Cmddept->setEnabled(enable);
    }
}

void frmDeptServiceReport::printreport(const QList<qint16>& kinds)
{
    // Only the first kind counts; value(0) gives 0 for an empty list instead of failing.
    GenReport(kinds.value(0));
}

void frmDeptServiceReport::GenReport(int kind)
{
    // Printing does not run the query again. It needs a Show that brought rows, otherwise the user
    // gets the message and nothing is handed on.
    if (!grid_->hasRows()) {
        msgBox(panel_grid_report_forms::kEmptyGridMessage);
        return;
    }
    // The request is built at this moment, so widths changed after Show count for the output
    // although the rows are the earlier ones.
    frame->hand(kind, grid_->forOutput(request(kind)));
}

// --- frmPanelWiseRevenu ---

frmPanelWiseRevenu::frmPanelWiseRevenu(QWidget* parent) : QWidget(parent)
{
    using namespace panel_grid_report_forms;
    setObjectName(QStringLiteral("frmPanelWiseRevenu"));
    setWindowTitle(QStringLiteral("Panel Wise Revenue"));
    resize(760, 560);
    caption("Panel Wise Revenue Report", this, 16, 6, 300);
    caption("From Date", this, 16, 36, 70);
    fromDate = reportFormDateBox(this, "fromDate", 90, 36);
    caption("To Date", this, 240, 36, 60);
    ToDate = reportFormDateBox(this, "ToDate", 300, 36);
    caption("Payment Type", this, 450, 36, 90);
    Combocashcredit = place(new QComboBox(this), "Combocashcredit", 540, 36, 100);
    Combocashcredit->addItems({QStringLiteral("Cash"), QStringLiteral("Credit"), QStringLiteral("Both")});
    Combocashcredit->setCurrentIndex(2);

    chkpanel = place(new QCheckBox(QStringLiteral("All Patient"), this), "chkpanel", 16, 76, 100);
    cmdpanel = place(button(QStringLiteral("Select Panels"), "cmdpanel", this), "cmdpanel", 120, 74, 110, 26);
    caption("Selected Panel", this, 240, 76, 100);
    ListPanel = codeList(this, "ListPanel", 340, 76);
    chkdept = place(new QCheckBox(QStringLiteral("All Dept."), this), "chkdept", 16, 156, 100);
    Cmddept = place(button(QStringLiteral("Select Dept."), "Cmddept", this), "Cmddept", 120, 154, 110, 26);
    caption("Selected Dept.", this, 240, 156, 100);
    Listdept = codeList(this, "Listdept", 340, 156);
    chkpanel->setChecked(true);
    chkdept->setChecked(true);
    cmdshow = place(button(QStringLiteral("Show"), "cmdshow", this), "cmdshow", 520, 76, 100, 28);
    caption("F5 To Adjust", this, 16, 236, 120);

    fg1 = reportGrid(this, 16, 258, 728, 234);
    fg1->hide();
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 500, 520, 40);
    PrintFrame1->hide();
    Frame1 = place(new QGroupBox(QStringLiteral("Reports Parameters"), this), "Frame1", 520, 120, 220, 64);
    reportWidthBoxes(Frame1,
                     {{&txtpanelWidth, "txtpanelWidth", "Panel's Width", "12"},
                      {&txtRevenueWidth, "txtRevenueWidth", "Total Revenue Width", "12"}},
                     2, 100, 44);
    Frame1->hide();

    selectedPanels = new ReportCodePick(this, chkpanel, cmdpanel, ListPanel, kPanelMaster);
    selectedDepts = new ReportCodePick(this, chkdept, Cmddept, Listdept, kDeptMaster);
    // A panel pick empties the grid; a shown grid and print frame stay shown.
    selectedPanels->afterPick = [this] { grid_->clear(); };
    // The pick handler above reads grid_ only when it is called, so assigning it here is early
    // enough: no pick can happen before the constructor goes on.
    grid_ = std::make_unique<PanelGridView>(fg1);
    // Unlike the department form, the inputs stay open after Show, so the user can change them and
    // show again directly.
    connect(cmdshow, &QPushButton::clicked, this, [this] {
        if (choicesMade(selectedPanels, selectedDepts))
            ShowPanleRevenuReport();
    });

    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    frame->report = [this](int kind) { GenReport(kind); };
    frame->restoreInputs(false);
}

frmPanelWiseRevenu::~frmPanelWiseRevenu() = default;

ReportRequest frmPanelWiseRevenu::request(int kind) const
{
    ReportRequest r = frame->request(kind);
    panel_grid_report_forms::addPicks(r, selectedPanels, selectedDepts);
    return r;
}

void frmPanelWiseRevenu::ShowPanleRevenuReport()
{
    // One procedure object serves both the run and the later column requests of the outputs.
    const ReportProcedure procedure = panelRevenueReport();
    std::optional<ReportDefinition> rows = frame->gather(request(0), [procedure](ReportProgress) { return procedure; });
    // A run without a result takes the grid and the print frame off the screen, even if an earlier
    // Show had put them there.
    if (!rows) {
        fg1->hide();
        PrintFrame1->hide();
        return;
    }
    // Copied before the move: show() takes the columns by reference, and a reference into rows
    // would point at a definition that has just been emptied.
    const reportColumnList columns = rows->columns;
    // This report gets no group label, hence -1 and an empty text; the last line says "Total" in
    // its first column.
    grid_->show(procedure, std::move(*rows), columns, {-1, QString(), 0, QStringLiteral("Total")});
    fg1->show();
    PrintFrame1->show();
}

void frmPanelWiseRevenu::printreport(const QList<qint16>& kinds)
{
    GenReport(kinds.value(0));
}

// Works on the rows of the last Show, with the columns worked out for the widths now in the boxes.
void frmPanelWiseRevenu::GenReport(int kind)
{
    if (!grid_->hasRows()) {
        msgBox(panel_grid_report_forms::kEmptyGridMessage);
        return;
    }
    frame->hand(kind, grid_->forOutput(request(kind)));
}

// --- frmroomtypoccu ---

frmroomtypoccu::frmroomtypoccu(QWidget* parent) : QWidget(parent)
{
    using namespace panel_grid_report_forms;
    setObjectName(QStringLiteral("frmroomtypoccu"));
    setWindowTitle(QStringLiteral("Room Type Wise Occupancy"));
    resize(760, 560);
    named(caption("From Date", this, 16, 12, 70), "Label1");
    fromdte = reportFormDateBox(this, "fromdte", 90, 12);
    named(caption("To Date", this, 240, 12, 60), "Label2");
    todte = reportFormDateBox(this, "todte", 300, 12);
    named(caption("Panel", this, 16, 44, 70), "Label3");
    cmbpanel = place(new QComboBox(this), "cmbpanel", 90, 44, 130);
    // Codes can be typed as well as chosen; NoInsert keeps typed text from being added to the list
    // of panels.
    cmbpanel->setEditable(true);
    cmbpanel->setInsertPolicy(QComboBox::NoInsert);
    chkselall = place(new QCheckBox(QStringLiteral(" Select All Panel"), this), "chkselall", 240, 44, 140);
    named(caption("Source", this, 16, 76, 70), "Label4");
    txtsource = edit(this, "txtsource", 90, 76, 130);
    Check1 = place(new QCheckBox(QStringLiteral("Select All"), this), "Check1", 240, 76, 140);
    cmdOK = place(button(QStringLiteral("Show"), "cmdOK", this), "cmdOK", 420, 12, 90, 28);
    cmdCancel = place(button(QStringLiteral("Cancel"), "cmdCancel", this), "cmdCancel", 420, 44, 90, 28);
    cmdExit = place(button(QStringLiteral("Exit"), "cmdExit", this), "cmdExit", 420, 76, 90, 28);

    fg1 = reportGrid(this, 16, 112, 728, 380);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 500, 520, 40);
    PrintFrame1->hide();
    Frame1 = place(new QGroupBox(QStringLiteral("Report Size"), this), "Frame1", 520, 112, 224, 110);
    reportWidthBoxes(Frame1,
                     {{&roomlen, "roomlen", "Room Type", "5"},
                      {&totallen, "totallen", "Total", "5"},
                      {&datelen, "datelen", "Date", "11"}},
                     3, 70, 44);
    cmdsave = place(button(QStringLiteral("Save"), "cmdsave", Frame1), "cmdsave", 8, 70, 80, 28);
    Frame1->hide();

    // The boxes are ticked before their toggled handlers are connected, so the handlers do not run
    // for this and the two fields must be disabled by hand.
    chkselall->setChecked(true);
    Check1->setChecked(true);
    cmbpanel->setEnabled(false);
    txtsource->setEnabled(false);
    // Ticking empties the panel field and locks it, so a code typed earlier cannot narrow a run
    // over all panels. Unticking opens the field, still empty.
    connect(chkselall, &QCheckBox::toggled, this, [this](bool ticked) {
        if (ticked)
            cmbpanel->setEditText(QString());
        cmbpanel->setEnabled(!ticked);
    });
    connect(Check1, &QCheckBox::toggled, this, [this](bool ticked) {
        if (ticked)
            txtsource->clear();
        txtsource->setEnabled(!ticked);
    });
    // The check runs when the field is left or Enter is pressed, not at each key, so a half-typed
    // code is not looked up.
    connect(cmbpanel->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        checkReportCode(this, cmbpanel->lineEdit(), "code", "PANEL", "select code from PANEL", "code", "code`name",
                        "Search form");
    });
    connect(txtsource, &QLineEdit::editingFinished, this, [this] {
        checkReportCode(this, txtsource, "code", "sourcemast", "select code from sourcemast", "code", "code`name",
                        "Search form");
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    // Width texts take effect here. Closing the panel another way leaves the widths taken before
    // in force.
    connect(cmdsave, &QPushButton::clicked, this, [this] {
        takeWidths();
        Frame1->hide();
    });

    grid_ = std::make_unique<PanelGridView>(fg1);
    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    // The constructor ends without restoring inputs; load() does that, because the panel list has
    // to be filled first.
    frame->report = [this](int kind) { report1(kind); };
}

void frmroomtypoccu::load()
{
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from PANEL order by code"))); !rs.eof();
         rs.moveNext())
        cmbpanel->addItem(nullToText(rs.value(QStringLiteral("code"))));
    // Adding the first item to an empty combo box makes it the current one, so the selection and
    // the text are reset; otherwise the first panel would look chosen.
    cmbpanel->setCurrentIndex(-1);
    cmbpanel->setEditText(QString());
    frame->restoreInputs(false); // over the panels listed
    // After the restore, so that restored width texts are the ones taken and not the boxes'
    // defaults.
    takeWidths();
}

frmroomtypoccu::~frmroomtypoccu() = default;

// Turns the three box texts into column widths and keeps them in members. request() reads those
// members, so this must have run before the first request; load() sees to it.
void frmroomtypoccu::takeWidths()
{
    auto width = [](const QLineEdit* box) { return reportColumnWidth(toNumber(box->text())); };
    roomTypeWidth = width(roomlen);
    totalWidth = width(totallen);
    dateWidth = width(datelen);
}

// Typing 8 over 5 in roomlen changes nothing in an output until Save has run takeWidths().
ReportRequest frmroomtypoccu::request(int kind) const
{
    ReportRequest r = frame->request(kind);
    // The widths last taken, not the boxes' texts.
    r.inputs.insert(QStringLiteral("roomlen"), QString::number(roomTypeWidth));
    r.inputs.insert(QStringLiteral("totallen"), QString::number(totalWidth));
    r.inputs.insert(QStringLiteral("datelen"), QString::number(dateWidth));
    return r;
}

// Cancel and Exit are left out, so a locked form can still be opened again or closed.
void frmroomtypoccu::lockInputs(bool locked)
{
    for (QWidget* w : std::initializer_list<QWidget*>{chkselall, Check1, fromdte, todte, cmdOK})
        w->setEnabled(!locked);
    // Unlocking alone does not open the panel and source fields: each also needs its "all" box
    // unticked, the same rule the toggled handlers keep.
    cmbpanel->setEnabled(!locked && !chkselall->isChecked());
    txtsource->setEnabled(!locked && !Check1->isChecked());
}

void frmroomtypoccu::cmdOK_Click()
{
    // Cleared before the run, so a run without a result leaves an empty grid and the inputs open
    // for another try.
    grid_->clear();
    const ReportProcedure procedure = roomTypeOccupancyReport();
    std::optional<ReportDefinition> rows = frame->gather(request(0), [procedure](ReportProgress) { return procedure; });
    if (!rows)
        return;
    // Taken as a copy before rows is moved from, since show() reads the columns by reference.
    const reportColumnList columns = rows->columns;
    grid_->show(procedure, std::move(*rows), columns, {-1, QString(), 0, QStringLiteral("TOTAL")});
    // Only after a successful run: the criteria stay as they were for the rows shown until Cancel.
    lockInputs(true);
    PrintFrame1->show();
}

void frmroomtypoccu::cmdCancel_Click()
{
    // Ticked before unlocking, because lockInputs() reads these boxes. The order leaves the panel
    // and source fields disabled, and a box that was unticked also empties its field through its
    // handler.
    chkselall->setChecked(true);
    Check1->setChecked(true);
    lockInputs(false);
    grid_->clear();
    PrintFrame1->hide();
}

void frmroomtypoccu::printreport(const QList<qint16>& kinds)
{
    report1(kinds.value(0));
}

// With no rows this returns without a message, unlike the GenReport() methods of the other two
// forms.
void frmroomtypoccu::report1(int kind)
{
    if (!grid_->hasRows())
        return;
    frame->hand(kind, grid_->forOutput(request(kind)));
}

void registerPanelGridReportForms()
{
    registerForm(QStringLiteral("frmDeptServiceReport"),
                 {[](const QVariantMap&) -> QWidget* { return new frmDeptServiceReport; }, {}});
    registerForm(QStringLiteral("frmPanelWiseRevenu"),
                 {[](const QVariantMap&) -> QWidget* { return new frmPanelWiseRevenu; }, {}});
    // Only this form is registered with a load step: it lists the panels from the database, while
    // the other two are complete after their constructors.
    registerForm(
        QStringLiteral("frmroomtypoccu"),
        {[](const QVariantMap&) -> QWidget* { return new frmroomtypoccu; }, {}, loadOf(&frmroomtypoccu::load)});
}

}  // namespace vitalora
