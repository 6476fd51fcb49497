/*
 * Keeps the first columns of a table in place while the rest scroll sideways, by laying a second
 * QTableView over the grid's left edge. Both views share one model and one selection model, so
 * rows and selection need no copying; column widths, row heights, spans and the vertical scroll
 * position are carried across by signals or on request. Changes in the grid reach showColumns or
 * layOut, and layOut sets the overlay's place and size. Once grid_ is null these methods do
 * nothing.
 */
#include "ui/frozen_columns.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace vitalora {

// The grid must already have its model, selection model and object name: they are read here once,
// and a model set on the grid later is not followed.
FrozenColumns::FrozenColumns(QTableView* grid, int count)
    : QObject(grid), grid_(grid), view_(new QTableView(grid)), count_(count)
{
    gridObject_ = grid;
    viewportObject_ = grid->viewport();
    setObjectName(QStringLiteral("frozenColumns"));
    view_->setObjectName(grid->objectName() + QStringLiteral("_frozen"));
    view_->setModel(grid->model());
    // Comes after setModel, which gives the view a selection model of its own that this one
    // replaces.
    view_->setSelectionModel(grid->selectionModel());
    view_->setSelectionBehavior(grid->selectionBehavior());
    view_->setSelectionMode(grid->selectionMode());
    // The keyboard stays with the grid, so current-cell moves and editing happen there; a press on
    // the overlay hands the focus over below.
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollMode(grid->verticalScrollMode());
    view_->setFrameShape(QFrame::NoFrame);
    view_->verticalHeader()->setVisible(grid->verticalHeader()->isVisible());
    view_->verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->setStyleSheet(QStringLiteral("QTableView { border: none; border-right: 1px solid palette(mid); }"));
    // The grid scrolls by pixels sideways, so that a column comes out from under the frozen ones
    // whole.
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < count_) {
            view_->setColumnWidth(column, size);
            layOut();
        }
    });
    connect(grid->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { view_->setRowHeight(row, size); });
    // The two bars drive each other without looping, because setValue emits valueChanged only when
    // the value really changes.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, view_->verticalScrollBar(), &QScrollBar::setValue);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(), &QScrollBar::setValue);
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { keepCurrentInSight(current); });
    connect(view_, &QAbstractItemView::pressed, this, [this] {
        if (grid_)
            grid_->setFocus(Qt::MouseFocusReason);
    });
    // Passed on as the grid's own signal, so whoever listens to the grid also hears double clicks
    // on the frozen cells.
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (grid_)
            Q_EMIT grid_->doubleClicked(index);
    });
    QAbstractItemModel* model = grid->model();
    for (auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved,
                        &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, [this] { showColumns(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { showColumns(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { showColumns(); });
    // While the grid is being destroyed its headers go before its model, whose last signals must
    // then find nothing to lay out.
    for (QObject* part : std::initializer_list<QObject*>{grid->horizontalHeader(), grid->verticalHeader(), model})
        connect(part, &QObject::destroyed, this, [this] { grid_ = nullptr; });
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    showColumns();
    view_->show();
}

// Finds the helper by the fixed name the constructor gives it, among the grid's direct children;
// nullptr for a null grid or one without frozen columns.
FrozenColumns* FrozenColumns::of(const QTableView* grid)
{
    return grid ? grid->findChild<FrozenColumns*>(QStringLiteral("frozenColumns"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

// Hidden columns count for nothing: with two frozen columns of 80 and 120 pixels, the second
// hidden, the width is 80. A model with fewer columns than count_ is summed as far as it goes.
int FrozenColumns::frozenWidth() const
{
    int width = 0;
    if (!grid_)
        return width;
    for (int c = 0; c < count_ && c < grid_->model()->columnCount(); ++c)
        if (!grid_->isColumnHidden(c))
            width += grid_->columnWidth(c);
    return width;
}

// To be called after the grid's spans or hidden columns change, since no signal connected here
// copies spans.
void FrozenColumns::followGrid()
{
    if (!grid_)
        return;
    showColumns();
    view_->clearSpans();
    const int rows = grid_->model()->rowCount();
    for (int c = 0; c < count_ && c < grid_->model()->columnCount(); ++c) {
        for (int r = 0; r < rows;) {
            const int height = std::max(1, grid_->rowSpan(r, c));
            // A span reaching past the frozen columns is cut at their edge: with count_ 2, one
            // starting at column 1 and three wide becomes one wide.
            const int width = std::min(std::max(1, grid_->columnSpan(r, c)), count_ - c);
            if (height > 1 || width > 1)
                view_->setSpan(r, c, height, width);
            // Steps over the rows the span covers; the minimum of 1 above keeps the loop moving.
            r += height;
        }
    }
}

void FrozenColumns::showColumns()
{
    if (!grid_)
        return;
    const int columns = grid_->model()->columnCount();
    for (int c = 0; c < columns; ++c) {
        const bool frozen = c < count_;
        // The shared model offers the overlay all its columns, so those beyond count_ must be
        // hidden here.
        view_->setColumnHidden(c, !frozen || grid_->isColumnHidden(c));
        if (frozen)
            view_->setColumnWidth(c, grid_->columnWidth(c));
    }
    for (int r = 0; r < grid_->model()->rowCount(); ++r)
        if (view_->rowHeight(r) != grid_->rowHeight(r))
            view_->setRowHeight(r, grid_->rowHeight(r));
    layOut();
}

void FrozenColumns::layOut()
{
    if (!grid_)
        return;
    const int x = grid_->frameWidth() + (grid_->verticalHeader()->isVisible() ? grid_->verticalHeader()->width() : 0);
    const int header = grid_->horizontalHeader()->isVisible() ? grid_->horizontalHeader()->height() : 0;
    view_->horizontalHeader()->setVisible(grid_->horizontalHeader()->isVisible());
    view_->horizontalHeader()->setFixedHeight(header);
    // The overlay's columns start at x, where the grid's do; a row header of its own pushes its
    // left edge back by that header's width. The extra pixel holds the right border from the style
    // sheet: columns of 200 give 201.
    view_->setGeometry(x - (view_->verticalHeader()->isVisible() ? view_->verticalHeader()->width() : 0),
                       grid_->frameWidth(), frozenWidth() + 1 +
                           (view_->verticalHeader()->isVisible() ? view_->verticalHeader()->width() : 0),
                       grid_->viewport()->height() + header);
    view_->setVisible(frozenWidth() > 0);
    view_->verticalScrollBar()->setValue(grid_->verticalScrollBar()->value());
}

// Scrolls the grid when the new current cell lies partly or wholly under the overlay. With 200
// frozen pixels and a cell starting at 150, 50 are covered, so the bar goes back by 50 and the
// cell starts at 200. This relies on scrolling by pixels.
void FrozenColumns::keepCurrentInSight(const QModelIndex& current)
{
    if (!grid_ || !current.isValid() || current.column() < count_)
        return;
    const QRect cell = grid_->visualRect(current);
    const int covered = frozenWidth() - cell.left();
    if (covered > 0)
        grid_->horizontalScrollBar()->setValue(grid_->horizontalScrollBar()->value() - covered);
}

bool FrozenColumns::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport is laid out after the grid's own resize: its size is the one the view follows.
    if ((watched == gridObject_ || watched == viewportObject_) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) &&
        grid_)
        layOut();
    // The event still goes on to the grid or its viewport; it is only observed here.
    return QObject::eventFilter(watched, event);
}

}  // namespace vitalora
