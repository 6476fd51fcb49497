/*
 * Runs the find box. showGridSearch hands it the grid and the calling window, the first show fills
 * the column list, and a search goes from the chosen list entry to a grid column, then to
 * findGridRow, then to the grid's current cell. The place reached is kept only as that current
 * cell, so Find Next carries on from wherever the user has moved in the grid. The grid and the
 * calling window are guarded pointers that turn null when their widget is destroyed, so they are
 * tested before use.
 */
#include "ui/grid_search_form.h"

#include "data/error.h"
#include "data/ui_ports.h"
#include "ui/form_runner.h"
#include "ui/grid_search.h"
#include "ui/key_helpers.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace vitalora {

frmSearchonGrid::frmSearchonGrid(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearchonGrid"));
    setWindowTitle(QStringLiteral("Search Data"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    framesearch_ = new QGroupBox(QStringLiteral("Search For"), this);
    framesearch_->setObjectName(QStringLiteral("framesearch"));
    cmbcolumns_ = new QComboBox(framesearch_);
    cmbcolumns_->setObjectName(QStringLiteral("cmbcolumns"));
    cmbcolumns_->setMinimumWidth(180);
    txtfind_ = new QLineEdit(framesearch_);
    txtfind_->setObjectName(QStringLiteral("txtfind"));
    cmdFind_ = new QPushButton(QStringLiteral("Fi&nd(F4)"), framesearch_);
    cmdFind_->setObjectName(QStringLiteral("cmdFind"));
    cmdFindNext_ = new QPushButton(QStringLiteral("Find Next(F3)"), framesearch_);
    cmdFindNext_->setObjectName(QStringLiteral("cmdFindNext"));
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel(Esc)"), framesearch_);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    // Push buttons in a dialog are auto-default unless told otherwise, which lets Enter in another
    // control press one. Here Enter moves the focus along, as installFormKeys arranges.
    for (QPushButton* button : {cmdFind_, cmdFindNext_, cmdCancel_})
        button->setAutoDefault(false);

    auto* frameLayout = new QGridLayout(framesearch_);
    frameLayout->addWidget(cmbcolumns_, 0, 0);
    frameLayout->addWidget(txtfind_, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdFind_);
    buttons->addWidget(cmdFindNext_);
    buttons->addWidget(cmdCancel_);
    frameLayout->addLayout(buttons, 1, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(framesearch_);

    connect(cmdFind_, &QPushButton::clicked, this, [this] { searchforValue(true); });
    connect(cmdFindNext_, &QPushButton::clicked, this, [this] { searchforValue(false); });
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::close);
    // The F4 and F3 in the captions are only text; the keys need shortcuts of their own.
    auto* findKey = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(findKey, &QShortcut::activated, this, [this] { searchforValue(true); });
    auto* nextKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(nextKey, &QShortcut::activated, this, [this] { searchforValue(false); });

    installFormKeys(this);
}

void frmSearchonGrid::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can get several show events. A later one must not move the box back, refill the
    // list and lose the chosen column, or connect to the calling window again.
    if (loaded_)
        return;
    loaded_ = true;

    // At the top of the screen, a little in from the left edge.
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + 33, area.top());
    }
    if (parentForm) {
        QPalette p = palette();
        p.setColor(QPalette::Window, parentForm->palette().color(QPalette::Window));
        setPalette(p);
        framesearch_->setPalette(p);
        // The filter notices the calling window being hidden, the signal its being deleted.
        parentForm->installEventFilter(this);
        connect(parentForm, &QObject::destroyed, this, &QDialog::close);
    }
    loadColumns();
}

void frmSearchonGrid::loadColumns()
{
    columns_.clear();
    cmbcolumns_->clear();
    if (!fg || !fg->model())
        return;
    const QAbstractItemModel* model = fg->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (fg->isColumnHidden(c) || fg->columnWidth(c) <= 0)
            continue;
        const QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
        if (caption.isEmpty())
            continue;
        // Skipped columns make list positions and grid columns differ: of columns 0 to 3 with 1
        // hidden, positions 0, 1, 2 stand for columns 0, 2, 3. Both lists must grow together.
        columns_.append(c);
        cmbcolumns_->addItem(caption);
    }
    // Adding to an empty combo box selects its first entry. Undoing that makes the user choose; a
    // search before then passes -1 to getsrchcol, whose error searchforValue shows.
    cmbcolumns_->setCurrentIndex(-1);
}

// A spontaneous hide comes from the window system, as minimizing can cause, and leaves the box
// open.
bool frmSearchonGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The calling window going away takes the box with it.
    if (watched == parentForm && event->type() == QEvent::Hide && !event->spontaneous())
        close();
    return QDialog::eventFilter(watched, event);
}

int frmSearchonGrid::getsrchcol(int position) const
{
    if (position < 0 || position >= columns_.size())
        throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"),
                    QStringLiteral("frmSearchonGrid"));
    return columns_.at(position);
}

void frmSearchonGrid::SETTOPROWCOLUMN(int row, int column)
{
    if (!fg || !fg->model())
        return;
    const QModelIndex index = fg->model()->index(row, column);
    fg->setCurrentIndex(index);
    // Row 0 has nothing above it, so bringing it into view is enough.
    fg->scrollTo(index, row > 0 ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
    QPalette p = fg->palette();
    // Set without a colour group, the grey holds for an inactive window too, so the found cell
    // stays marked while the find box is the active one.
    p.setColor(QPalette::Highlight, QColor(200, 200, 200));
    p.setColor(QPalette::HighlightedText, Qt::black);
    fg->setPalette(p);
}

void frmSearchonGrid::searchforValue(bool fromStart)
{
    if (!fg || !fg->model()) {
        close();
        return;
    }
    try {
        const int column = getsrchcol(cmbcolumns_->currentIndex());
        const QAbstractItemModel& model = *fg->model();
        int start = 0;
        if (!fromStart) {
            // A grid without a current cell gives row -1 and is searched from row 0; with row 4
            // current the search starts at row 5.
            const int current = fg->currentIndex().row();
            const int last = model.rowCount() - 1;
            start = current < 0 ? 0 : (current >= last ? last : current + 1);
        }
        const int row = findGridRow(model, column, txtfind_->text(), start);
        if (row < 0) {
            msgBox(QStringLiteral("Sorry! The Entered Value Does not exist. Please Change and Retry"), MsgButtons::Ok,
                   MsgIcon::Information);
            return;
        }
        SETTOPROWCOLUMN(row, column);
    } catch (const Error& e) {
        msgBox(e.description());
    }
}

frmSearchonGrid* showGridSearch(QTableView* grid, QWidget* parentForm, bool modal)
{
    auto* box = new frmSearchonGrid;
    // Both pointers must be set before the box is shown: the first show reads them, and later
    // shows skip that step.
    box->fg = grid;
    box->parentForm = parentForm;
    if (modal) {
        runModal(box);
        delete box;
        return nullptr;
    }
    showModeless(box);
    return box;
}

}  // namespace vitalora
