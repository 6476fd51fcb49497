/*
 * Two forms for editing the percentage cuts of one department: a department list, and the grid
 * form it opens with the chosen code and the mode. The grid form builds its widgets, then hands
 * them to CutGridForm, which runs the fill, blank and save actions and calls back here for the
 * column, the comparison values and the write. Scode and refbycut must be set before loaddata,
 * because they select the rows both loaded and saved. Each load also sets the state that the next
 * save compares with.
 */
#include "consultants/department_cuts_form.h"

#include "core/handler_guard.h"
#include "data/queries.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace vitalora {

namespace {

struct DepartmentCutHeading {
    const char* caption;
    int twips;
};

// Indexed by grid column, so the entries must keep the order of frmdefcut::Columns and number
// ColCount (12). A width of 0 hides the column: "Package(%)" is column 5 and hidden, "IPD(%)" is
// column 6 and shown.
const DepartmentCutHeading kDepartmentCutHeadings[] = {
    {"Code", 1500},
    {"Name", 3000},
    {"General(%)", 1300},
    {"OPD(%)", 1300},
    {"Credit OPD(%)", 0},
    {"Package(%)", 0},
    {"IPD(%)", 1300},
    {"IPD (for Refer to Hospital)(%)", 0},
    {"IPD (for Refer to Consultant)(%)", 0},
    {"IPD (for self referred by consultant incharge)(%)", 0},
    {"Other Doctor working in Self Refernce Case (%)", 0},
    {"Share to Additional Consultant(%)", 0},
};

// The grid columns of the choices of cboPerc.
const int kDepartmentCutChoiceColumns[] = {2, 3, 6};

} // namespace

// ---- the department list -----------------------------------------------------------------

frmdeptwisecuts::frmdeptwisecuts(QWidget* parent) : CutDepartmentList(QStringLiteral("frmdeptwisecuts"), parent)
{
    setWindowTitle(QStringLiteral("Department wise Cuts"));
}

void frmdeptwisecuts::openDepartment(const QString& code)
{
    // The parameter names are those of the frmdefcut members that receive the mode and the code.
    openForm(QStringLiteral("frmdefcut"), {{QStringLiteral("refbycut"), refbycut}, {QStringLiteral("Scode"), code}},
             false);
}

// ---- the cut grid --------------------------------------------------------------------------

frmdefcut::frmdefcut(QWidget* parent) : CutGridForm(parent)
{
    setObjectName(QStringLiteral("frmdefcut"));
    setWindowTitle(QStringLiteral("Define Cuts"));
    // The child widgets do not exist yet; at exactly this size ResizeForm returns before touching
    // them.
    resize(px(12120), px(8670));
    Label1 = place(new QLabel(QStringLiteral("Dept. Wise Cuts Of Consultants"), this), "Label1", 16, 8, 500, 24);
    Label2 = place(new QLabel(QStringLiteral("Department Code"), this), "Label2", 16, 36, 110);
    lblCode = place(new QLabel(this), "lblCode", 130, 36, 100);
    Label4 = place(new QLabel(QStringLiteral("Name"), this), "Label4", 240, 36, 50);
    lblName = place(new QLabel(this), "lblName", 290, 36, 400);
    fg2 = place(new QTableWidget(this), "fg2", 16, 64, px(12120) - 32, px(8670) - 200);
    // Ten editable cells from column 2 (12 - 2), hidden ones included; setCutParts below must be
    // given the same range.
    editing_ = makeCutGrid(fg2, QStringLiteral("txt"), ColFirstCut, ColCount - ColFirstCut, true);

    const int y = px(8670) - 124;
    // The entries must stay in the order of kDepartmentCutChoiceColumns: index 0 is column 2, 1 is
    // column 3, 2 is column 6.
    const FillBar bar =
        buildFillBar(y, "kvTextBox1", QStringLiteral("&Enter"), "Command1",
                     {QStringLiteral("General(%)"), QStringLiteral("OPD(%)"), QStringLiteral("IPD(%)")});
    Label3 = bar.hint;
    cboPerc = bar.choice;
    kvTextBox1 = bar.value;
    kvTextBox1->setText(QStringLiteral("0"));
    Command1 = bar.fill;
    Command6 = button(QStringLiteral("&Blank Selected"), "Command6", this);
    Command6->setGeometry(505, y - 4, 120, 30);
    const int y2 = y + 36;
    Command3 = button(QStringLiteral("&Save"), "Command3", this);
    Command3->setGeometry(190, y2, 100, 30);
    Command4 = button(QStringLiteral("&Previous Data"), "Command4", this);
    Command4->setGeometry(295, y2, 120, 30);
    Command5 = button(QStringLiteral("&Consultants"), "Command5", this);
    Command5->setGeometry(420, y2, 110, 30);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    Command2->setGeometry(535, y2, 100, 30);
    lblProcess = place(new QLabel(this), "lblProcess", 650, y2, 150);

    connect(Command1, &QPushButton::clicked, this, [this] { fill(); });
    connect(Command6, &QPushButton::clicked, this, [this] { blankSelected(); });
    connect(Command3, &QPushButton::clicked, this, [this] { save(); });
    connect(Command4, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("frmdefcut Previous Data"), [this] { fillfg(); }); });
    connect(Command5, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmdefcut Consultants"), [this] {
            // The edit is ended before the cells are cleared, so that no editor is left open over
            // a cell that is gone.
            editing_->commit();
            fg2->clearContents();
            fillfg();
        });
    });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    // A click on a heading chooses that column for the fill and blank actions.
    connect(fg2->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A click on "IPD(%)", column 6, selects index 2; a heading outside the table, such as
        // "Name", leaves the choice as it was.
        for (int i = 0; i < 3; ++i)
            if (kDepartmentCutChoiceColumns[i] == column)
                cboPerc->setCurrentIndex(i);
    });
    setCutParts(fg2, cboPerc, kvTextBox1, lblProcess, ColFirstCut, ColCount - ColFirstCut, true);
    installFormKeys(this);
}

// The index is clamped to 0..2, so -1, a combo box without a selection, gives column 2,
// General(%).
int frmdefcut::choiceColumn(int index) const
{
    return kDepartmentCutChoiceColumns[qBound(0, index, 2)];
}

void frmdefcut::saveRows(GridRowValues& loaded, const QList<CutRow>& rows, const CutSaveProgress& progress)
{
    saveDepartmentCuts(Scode, refbycut, loaded, rows, progress);
}

GridRowValues frmdefcut::cutValues(const QList<CutRow>& rows) const
{
    return cutRowValues(departmentCutColumns(), rows);
}

// The columns are laid out before fillfg puts the rows in.
void frmdefcut::loaddata()
{
    if (refbycut)
        Label1->setText(QStringLiteral("Define Department wise Referred by Cuts"));
    lblCode->setText(Scode);
    lblName->setText(lookupByCode(Scode, QStringLiteral("DMast"), nullptr, nullptr, QStringLiteral("Name")));
    cboPerc->setCurrentIndex(0);
    SetColIndex();
    mshflexgridload();
    fillfg();
}

void frmdefcut::mshflexgridload()
{
    // The count comes first because labels and widths apply only to columns that exist.
    fg2->setColumnCount(ColCount);
    QStringList headings;
    for (const DepartmentCutHeading& h : kDepartmentCutHeadings)
        headings.append(QString::fromLatin1(h.caption));
    fg2->setHorizontalHeaderLabels(headings);
    fg2->horizontalHeader()->setFixedHeight(px(800));
    for (int c = 0; c < ColCount; ++c) {
        const int twips = kDepartmentCutHeadings[c].twips;
        // A column of width 0 is not shown, but loaded and saved like the others.
        fg2->setColumnHidden(c, twips == 0);
        if (twips > 0)
            fg2->setColumnWidth(c, px(twips));
    }
}

// Ends any open edit before the rows are replaced, so that its text cannot land in a freshly
// loaded row. Changes not yet saved are dropped.
void frmdefcut::fillfg()
{
    editing_->commit();
    showLoadedRows(loadDepartmentCuts(Scode, refbycut));
}

// Moves the layout only when the window exceeds the design size in both directions. The offsets
// repeat the constructor's: at a height of 900, y is 776, the grid spans 64 to 768 and the lower
// buttons sit at 812.
void frmdefcut::ResizeForm()
{
    if (height() <= px(8670) || width() <= px(12120))
        return;
    const int y = height() - 124;
    fg2->setGeometry(16, 64, width() - 32, y - 64 - 8);
    for (QWidget* w :
         {static_cast<QWidget*>(Label3), static_cast<QWidget*>(cboPerc), static_cast<QWidget*>(kvTextBox1)})
        w->move(w->x(), y);
    Command1->move(Command1->x(), y - 4);
    Command6->move(Command6->x(), y - 4);
    for (QWidget* w :
         {static_cast<QWidget*>(Command3), static_cast<QWidget*>(Command4), static_cast<QWidget*>(Command5),
          static_cast<QWidget*>(Command2), static_cast<QWidget*>(lblProcess)})
        w->move(w->x(), y + 36);
}

void frmdefcut::resizeEvent(QResizeEvent* event)
{
    CutGridForm::resizeEvent(event);
    ResizeForm();
}

} // namespace vitalora
