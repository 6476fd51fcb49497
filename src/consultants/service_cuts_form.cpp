/*
 * Lists the services of a department and opens for the chosen one a grid of consultants against
 * kinds of cut. In the list, the department field is checked on leaving, Show loads the rows, and
 * the order options reload them; orderColumn_ and rs_ are shared by the loading and the
 * type-ahead. Opening a row hands the service code and the referred-by flag to consultantcut,
 * whose loaddata() sets up the columns before it loads the rows. Its overrides supply the
 * validation, saving and comparing steps to the base class CutGridForm.
 */
#include "consultants/service_cuts_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/frozen_columns.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora {

namespace {

// A heading of the cut grid with its width in twips; a width of 0 marks a column that exists but
// is hidden.
struct ServiceCutHeading {
    const char* caption;
    int twips;
};

// The position in this table is the grid's column number, so the order must agree with the column
// enum and there must be an entry for each column below ColCount. Five of the entries have a width
// and are visible: code, name, General, OPD and IPD.
const ServiceCutHeading kServiceCutHeadings[] = {
    {"Code", 1500},
    {"Name", 3000},
    {"General(%)", 1300},
    {"OPD(%)", 1300},
    {"Credit OPD(%)", 0},
    {"Package(%)", 0},
    {"IPD(%)", 1300},
    {"IPD (for Refer By Hospital)(%)", 0},
    {"IPD (for self referred by consultant)(%)", 0},
    {"IPD (for self refered by consultant incharge)(%)", 0},
    {"Other Consultant working on Self referrance case(%)", 0},
    {"OPD Fix Share in Amt for Consultant", 0},
    {"OPD Fix Share in Amt for Hospital", 0},
    {"IPD Fix Share in Amt for Consultant", 0},
    {"IPD Fix Share in Amt for Hospital", 0},
    {"Share to Additional Consultant(%)", 0},
};

// Grid columns behind the choices of cboPerc, in the order of the texts given to buildFillBar():
// General is 2, OPD is 3, and IPD is 6 because the hidden columns 4 and 5 are counted too.
const int kServiceCutChoiceColumns[] = {2, 3, 6};

} // namespace

// ---- the service list ------------------------------------------------------------------------

consultantserlist::consultantserlist(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("consultantserlist"));
    resize(px(9300), px(8200));
    Label2 = place(new QLabel(QStringLiteral("Department"), this), "Label2", 16, 12, 80);
    txtdept = place(new QLineEdit(this), "txtdept", 100, 12, 100);
    lblName = place(new QLabel(this), "lblName", 210, 12, 250);
    Command1 = button(QStringLiteral("&Show"), "Command1", this);
    Command1->setGeometry(470, 8, 90, 30);
    MSHFlexGrid1 = place(new QTableWidget(this), "MSHFlexGrid1", 16, 46, px(8400), px(5800));
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSHFlexGrid1->setColumnCount(3);
    MSHFlexGrid1->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Rate")});
    MSHFlexGrid1->setColumnWidth(0, px(2000));
    MSHFlexGrid1->setColumnWidth(1, px(4000));
    MSHFlexGrid1->setColumnWidth(2, px(2000));
    // Stays disabled until show_() has run; the key handling in eventFilter() tests the same
    // state.
    MSHFlexGrid1->setEnabled(false);
    // The current cell white on black while the list has the focus.
    paintCurrentCellWhileFocused(MSHFlexGrid1, Qt::black, Qt::white);
    const int y = 46 + px(5800) + 8;
    Frame1 = place(new QGroupBox(QStringLiteral("Search By"), this), "Frame1", 16, y, 240, 50);
    Option1 = place(new QRadioButton(QStringLiteral("Code"), Frame1), "Option1", 10, 20, 100);
    Option2 = place(new QRadioButton(QStringLiteral("Name"), Frame1), "Option2", 120, 20, 100);
    Option1->setChecked(true);
    Label1 = place(new QLabel(this), "Label1", 270, y + 16, 200);
    okbt = button(QStringLiteral("&Ok"), "okbt", this);
    okbt->setGeometry(480, y + 12, 100, 30);

    connect(Command1, &QPushButton::clicked, this, [this] { show_(); });
    connect(Option1, &QRadioButton::clicked, this, [this] { order(QStringLiteral("code")); });
    connect(Option2, &QRadioButton::clicked, this, [this] { order(QStringLiteral("Name")); });
    connect(okbt, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(MSHFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this] { openCurrent(); });
    txtdept->installEventFilter(this);
    MSHFlexGrid1->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

// The title is chosen here rather than in the constructor, so a refbycuts value set after
// construction still counts.
void consultantserlist::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setWindowTitle(refbycuts ? QStringLiteral("Define Referred by Consultant Cuts Service Wise")
                             : QStringLiteral("Define Consultant Cuts Service Wise"));
}

// Called when the focus leaves the department field. An empty field is let through without a
// message, since show_() asks for the department itself. The code returned by the check is written
// back before the name is looked up, so both labels and query work with that code.
void consultantserlist::validateDepartment()
{
    if (txtdept->text().trimmed().isEmpty())
        return;
    runHandler(this, QStringLiteral("consultantserlist txtdept"), [this] {
        const QString code =
            validateMasterCode(this, txtdept->text(), QStringLiteral("Code"), QStringLiteral("DMAST"),
                               QStringLiteral("Select code,Name from DMAST"), QStringLiteral("Name"),
                               QStringLiteral("Code`Name"), {}, QStringLiteral("Search for Department"));
        txtdept->setText(code);
        lblName->setText(lookupByCode(code, QStringLiteral("DMast"), nullptr, nullptr, QStringLiteral("Name")));
    });
}

void consultantserlist::show_()
{
    if (txtdept->text().trimmed().isEmpty()) {
        msgBox(QStringLiteral("Please enter Department"), MsgButtons::Ok, MsgIcon::Information);
        setFocusIfVisible(txtdept);
        return;
    }
    Command1->setEnabled(false);
    runHandler(this, QStringLiteral("consultantserlist Show"), [this] { loaddata(); });
    // Enabling must come before setFocus(), because a disabled widget cannot take the focus.
    MSHFlexGrid1->setEnabled(true);
    MSHFlexGrid1->setFocus();
}

// Serves both show_() and order(). The department goes in as a bound parameter with its trailing
// spaces removed, while the sort column, which cannot be bound, is picked from two fixed words.
void consultantserlist::loaddata()
{
    // The order column is one of the two the options name.
    const SqlFragment sql = SqlFragment(QStringLiteral("select code, name, ")) +
                            sqlFormatNumber(SqlFragment(QStringLiteral("rate")), 2, QStringLiteral("rate"), 12) +
                            SqlFragment(QStringLiteral(" from service where grp = ? order by ") +
                                            (orderColumn_ == u"Name" ? QStringLiteral("name") : QStringLiteral("code")),
                                        {rightTrimmed(txtdept->text())});
    Recordset rs = openRecordset(sql);
    if (rs.recordCount() == 0)
        return;
    // Kept as a member because the type-ahead searches this recordset; it is replaced together
    // with the rows on display, so the two stay in step.
    rs_ = rs;
    showListRows(MSHFlexGrid1, rs_);
    for (int r = 0; r < MSHFlexGrid1->rowCount(); ++r)
        if (QTableWidgetItem* rate = MSHFlexGrid1->item(r, 2)) {
            // The text is turned into a number and back to get two decimals, so a rate of 150
            // reads 150.00. Cells without an item are skipped by the test above.
            rate->setText(QString::number(toNumber(rate->text()), 'f', 2));
            rate->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    MSHFlexGrid1->setFocus();
}

// The column is stored before loading because loaddata() sorts by it, and the type-ahead later
// searches by it too. The spelling matters: loaddata() compares with "Name" exactly, and any other
// text sorts by code.
void consultantserlist::order(const QString& column)
{
    orderColumn_ = column;
    runHandler(this, QStringLiteral("consultantserlist order"), [this] { loaddata(); });
    MSHFlexGrid1->setFocus();
}

void consultantserlist::openCurrent()
{
    const int row = MSHFlexGrid1->currentRow();
    // The current row is -1 when no cell is current, and a row with a blank code has no service to
    // open.
    if (row < 0 || cellText(MSHFlexGrid1, row, 0).trimmed().isEmpty())
        return;
    // The keys must be the member names of consultantcut, where the flag is spelled referbyCut,
    // unlike refbycuts here.
    const QVariantMap members{{QStringLiteral("Scode"), cellText(MSHFlexGrid1, row, 0)},
                              {QStringLiteral("referbyCut"), refbycuts}};
    runHandler(this, QStringLiteral("consultantserlist open"),
               [&] { openForm(QStringLiteral("consultantcut"), members, true); });
}

bool consultantserlist::eventFilter(QObject* watched, QEvent* event)
{
    // The result is not returned as handled, so the line edit still receives its own focus-out
    // event after the check.
    if (watched == txtdept && event->type() == QEvent::FocusOut &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), okbt))
        validateDepartment();
    // A key that listGridKey() reports as handled is swallowed here; otherwise the table would act
    // on it as well. Other keys go on to the table's normal navigation.
    if (watched == MSHFlexGrid1 && event->type() == QEvent::KeyPress && MSHFlexGrid1->isEnabled() &&
        listGridKey(
            this, static_cast<QKeyEvent*>(event), [this] { openCurrent(); },
            [this](int typed) { listTypeAhead(MSHFlexGrid1, rs_, orderColumn_, search_, typed, Label1, true); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

// ---- the cut grid --------------------------------------------------------------------------

consultantcut::consultantcut(QWidget* parent) : CutGridForm(parent)
{
    setObjectName(QStringLiteral("consultantcut"));
    setWindowTitle(QStringLiteral("Define consultant Cuts"));
    resize(px(12120), px(8670));
    Label4 = place(new QLabel(QStringLiteral("Service Wise Cuts Of Consultants"), this), "Label4", 16, 8, 500, 24);
    Label5 = place(new QLabel(QStringLiteral("Code"), this), "Label5", 16, 36, 50);
    lblCode = place(new QLabel(this), "lblCode", 70, 36, 100);
    Label6 = place(new QLabel(QStringLiteral("Name"), this), "Label6", 180, 36, 50);
    lblName = place(new QLabel(this), "lblName", 230, 36, 400);
    MSHFlexGrid1 = place(new QTableWidget(this), "MSHFlexGrid1", 16, 64, px(12120) - 32, px(8670) - 200);
    // The edited range starts at ColFirstCut and runs to the last column, hidden ones included;
    // setCutParts() below must be given the same range.
    editing_ = makeCutGrid(MSHFlexGrid1, QStringLiteral("kvText1"), ColFirstCut, ColCount - ColFirstCut, true);
    // Code and name stay in place when the grid scrolls sideways.
    new FrozenColumns(MSHFlexGrid1, ColFirstCut);
    const int y = px(8670) - 124;
    // The order of these texts is tied to kServiceCutChoiceColumns; a choice added or moved here
    // needs the same change there and in the bound of choiceColumn().
    const FillBar bar =
        buildFillBar(y, "perc", QStringLiteral("&Enter All"), "Command1",
                     {QStringLiteral("General(%)"), QStringLiteral("OPD(%)"), QStringLiteral("IPD(%)")});
    Label3 = bar.hint;
    cboPerc = bar.choice;
    perc = bar.value;
    Command1 = bar.fill;
    savebt = button(QStringLiteral("&Save"), "savebt", this);
    // width() already gives the form's new width because resize() was called above; both buttons
    // are measured from the right edge.
    savebt->setGeometry(width() - px(3240), y - 4, 100, 30);
    cancbt = button(QStringLiteral("&Cancel"), "cancbt", this);
    cancbt->setGeometry(width() - px(1560), y - 4, 100, 30);
    lblProcess = place(new QLabel(this), "lblProcess", 16, y + 36, 200);

    connect(Command1, &QPushButton::clicked, this, [this] { fill(); });
    connect(savebt, &QPushButton::clicked, this, [this] { save(); });
    connect(cancbt, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    // Has to follow the creation of the fill bar and of lblProcess, as it is handed their
    // pointers.
    setCutParts(MSHFlexGrid1, cboPerc, perc, lblProcess, ColFirstCut, ColCount - ColFirstCut, true);
    installFormKeys(this);
}

// Runs before the rows are loaded. The column count is set first because header labels are applied
// just to columns that exist.
void consultantcut::mshflexgridload()
{
    MSHFlexGrid1->setColumnCount(ColCount);
    QStringList headings;
    for (const ServiceCutHeading& h : kServiceCutHeadings)
        headings.append(QString::fromLatin1(h.caption));
    MSHFlexGrid1->setHorizontalHeaderLabels(headings);
    MSHFlexGrid1->horizontalHeader()->setFixedHeight(px(1000));
    for (int c = 0; c < ColCount; ++c) {
        const int twips = kServiceCutHeadings[c].twips;
        // Hiding keeps the column numbers fixed, so IPD remains column 6 whichever columns before
        // it are shown. To show a hidden column, give it a width in the heading table.
        MSHFlexGrid1->setColumnHidden(c, twips == 0);
        if (twips > 0)
            MSHFlexGrid1->setColumnWidth(c, px(twips));
    }
}

// Scode and referbyCut must be set beforehand, as they select the service and the kind of cuts
// that are loaded and later saved.
void consultantcut::loaddata()
{
    if (referbyCut)
        Label4->setText(QStringLiteral("Referred By Consultant Service Cuts"));
    lblCode->setText(Scode);
    lblName->setText(lookupByCode(Scode, QStringLiteral("SERVICE"), nullptr, nullptr, QStringLiteral("Name")));
    SetColIndex();
    cboPerc->setCurrentIndex(0);
    mshflexgridload();
    showLoadedRows(loadServiceCuts(Scode, referbyCut));
}

// The index is clamped to the three choices: -1, when nothing is chosen, gives column 2 (General),
// and anything above 2 gives column 6 (IPD).
int consultantcut::choiceColumn(int index) const
{
    return kServiceCutChoiceColumns[qBound(0, index, 2)];
}

QString consultantcut::saveRefusal(const QList<CutRow>& rows) const
{
    return serviceCutRefusal(rows);
}

// Applies the same rule as saveRefusal() but shows the text itself; an empty text means the rows
// are accepted. GRIDFOCUS() comes first, so the rows are read after whatever it does to the grid.
bool consultantcut::isvaliddata()
{
    GRIDFOCUS();
    const QString refusal = serviceCutRefusal(rows());
    if (!refusal.isEmpty())
        msgBox(refusal);
    return refusal.isEmpty();
}

// Passes the progress callback on to the save, along with the loaded values that the new rows are
// compared with.
void consultantcut::saveRows(GridRowValues& loaded, const QList<CutRow>& rows, const CutSaveProgress& progress)
{
    saveServiceCuts(Scode, referbyCut, loaded, rows, progress);
}

// Reduces the rows to the values of serviceCutColumns(), the form in which loaded and current cuts
// can be compared.
GridRowValues consultantcut::cutValues(const QList<CutRow>& rows) const
{
    return cutRowValues(serviceCutColumns(), rows);
}

} // namespace vitalora
