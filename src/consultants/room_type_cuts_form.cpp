/*
 * Opens, for a department picked from a list, a grid holding a cut per consultant and room type.
 * load() lets gridload() read the room types and lay out the columns, then Report() fills the
 * rows. roomTypes_ ties the steps together: its order sets the columns and the choices in cboPerc,
 * and the same list goes to loading, saving and comparing. Filling, blanking and saving come from
 * the base class CutGridForm, which reaches this form's data through the overrides.
 */
#include "consultants/room_type_cuts_form.h"

#include "core/handler_guard.h"
#include "data/queries.h"
#include "data/db_error.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

namespace vitalora {

// ---- the department list -----------------------------------------------------------------

frmdeptwisecutRoomTypewise::frmdeptwisecutRoomTypewise(QWidget* parent)
    : CutDepartmentList(QStringLiteral("frmdeptwisecutRoomTypewise"), parent)
{
    // Its own title: the department-wise list beside it is "Department wise Cuts".
    setWindowTitle(QStringLiteral("Department and Room Type wise Cuts"));
}

void frmdeptwisecutRoomTypewise::openDepartment(const QString& code)
{
    openForm(QStringLiteral("frmdefineroomwisecut"),
             {{QStringLiteral("DEPCODE"), code}, {QStringLiteral("refbycut"), refbycut}}, false);
}

// ---- the cut grid --------------------------------------------------------------------------

frmdefineroomwisecut::frmdefineroomwisecut(QWidget* parent) : CutGridForm(parent)
{
    setObjectName(QStringLiteral("frmdefineroomwisecut"));
    setWindowTitle(QStringLiteral("Define Room Type wise Cuts"));
    resize(px(12120), px(8670));
    lblheading = place(new QLabel(QStringLiteral("Consultant Share"), this), "lblheading", 16, 8, 500, 24);
    Label2 = place(new QLabel(QStringLiteral("Department Code"), this), "Label2", 16, 36, 110);
    lbldepcode = place(new QLabel(this), "lbldepcode", 130, 36, 100);
    Label4 = place(new QLabel(QStringLiteral("Name"), this), "Label4", 240, 36, 50);
    lbldepname = place(new QLabel(this), "lbldepname", 290, 36, 400);
    fg1 = place(new QTableWidget(this), "fg1", 16, 64, px(12120) - 32, px(8670) - 200);
    // The grid starts at 64 and is px(8670) - 200 high, so it ends 136 above the form's bottom
    // edge; starting at 124 leaves a gap of 12.
    const int y = px(8670) - 124;
    const FillBar bar = buildFillBar(y, "kvTextBox1", QStringLiteral("&Enter"), "cmdentervalue", {});
    Label3 = bar.hint;
    cboPerc = bar.choice;
    kvTextBox1 = bar.value;
    kvTextBox1->setText(QStringLiteral("0"));
    cmdentervalue = bar.fill;
    cmdblankdata = button(QStringLiteral("&Blank Selected"), "cmdblankdata", this);
    cmdblankdata->setGeometry(505, y - 4, 120, 30);
    cmsSave = button(QStringLiteral("&Save"), "cmsSave", this);
    cmsSave->setGeometry(190, y + 32, 100, 30);
    cmdExit = button(QStringLiteral("E&xit"), "cmdExit", this);
    cmdExit->setGeometry(295, y + 32, 100, 30);

    connect(cmdentervalue, &QPushButton::clicked, this, [this] { fill(); });
    connect(cmdblankdata, &QPushButton::clicked, this, [this] { blankSelected(); });
    connect(cmsSave, &QPushButton::clicked, this, [this] { savedate(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    // A click on a room type's heading chooses it for the fill and blank buttons.
    connect(fg1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The inverse of choiceColumn(): heading 3 selects choice 1. Clicks on code and name (0
        // and 1) are ignored.
        if (column >= 2 && column - 2 < cboPerc->count())
            cboPerc->setCurrentIndex(column - 2);
    });
    installFormKeys(this);
}

// DEPCODE and refbycut must be set before this runs. gridload() has to come before Report(), which
// loads the cuts by the room types found there.
void frmdefineroomwisecut::load()
{
    if (refbycut)
        lblheading->setText(QStringLiteral("Consultant Referred by Share"));
    lbldepcode->setText(DEPCODE);
    lbldepname->setText(lookupByCode(DEPCODE, QStringLiteral("DMast"), nullptr, nullptr, QStringLiteral("Name")));
    gridcolno();
    gridload();
    Report();
}

// Three room types give five columns: code and name at 0 and 1, the room types at 2 to 4.
void frmdefineroomwisecut::gridload()
{
    roomTypes_ = roomTypeCodes();
    fg1->setColumnCount(2 + int(roomTypes_.size()));
    fg1->setHorizontalHeaderLabels(QStringList{QStringLiteral("Code"), QStringLiteral("Name")} + roomTypes_);
    fg1->setColumnWidth(0, px(1200));
    fg1->setColumnWidth(1, px(2000));
    for (int c = 0; c < roomTypes_.size(); ++c)
        fg1->setColumnWidth(2 + c, px(1200));
    cboPerc->clear();
    cboPerc->addItems(roomTypes_);
    // Without room types the box is empty, so -1 leaves nothing chosen.
    cboPerc->setCurrentIndex(roomTypes_.isEmpty() ? -1 : 0);
    // Frees the editor of an earlier call before the pointer is overwritten, so that a second
    // gridload() does not leave two editors on fg1.
    delete editing_;
    editing_ = makeCutGrid(fg1, QStringLiteral("txt"), 2, int(roomTypes_.size()), false);
    setCutParts(fg1, cboPerc, kvTextBox1, nullptr, 2, int(roomTypes_.size()), false);
}

void frmdefineroomwisecut::Report()
{
    showLoadedRows(loadRoomTypeCuts(DEPCODE, refbycut, roomTypes_));
}

// The progress callback stays unused here, matching the null progress label given to
// setCutParts().
void frmdefineroomwisecut::saveRows(GridRowValues& loaded, const QList<CutRow>& rows, const CutSaveProgress&)
{
    saveRoomTypeCuts(DEPCODE, refbycut, roomTypes_, loaded, rows);
}

// Uses the same roomTypes_ as the load, so values are matched to the right room type.
GridRowValues frmdefineroomwisecut::cutValues(const QList<CutRow>& rows) const
{
    return roomTypeCutValues(roomTypes_, rows);
}

QString frmdefineroomwisecut::failureText(const Error& e) const
{
    // A full disk has its own message, which replaces the general one; an empty line means the
    // error was something else.
    if (const QString full = diskFullLine(e); !full.isEmpty())
        return full;
    return QStringLiteral("Error inside saving Data ") + e.description() + QLatin1Char(' ') +
           QString::number(e.number());
}

} // namespace vitalora
