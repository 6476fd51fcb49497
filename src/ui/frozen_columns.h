#pragma once
// Columns of a grid that stay in place when the grid scrolls sideways (the code and name of a rate
// list): a second view over the grid's own model and selection, laid over the grid's left edge and
// showing only its first columns. Their widths, hidden state and row heights follow the grid's, the
// two scroll up and down together, and a cell made current under the frozen columns is scrolled
// out from beneath them. The frozen view takes no focus and edits nothing: a click on it makes the
// cell current in the grid, which keeps the focus; a double-click is the grid's double-click.

#include "ui/widget_declarations.h"

#include <QObject>
#include <QPointer>

class QModelIndex;

namespace vitalora {

class FrozenColumns : public QObject {
    Q_OBJECT
public:
    // Freezes the grid's first count columns; the helper belongs to the grid.
    FrozenColumns(QTableView* grid, int count);

    // The grid's helper, or nullptr.
    static FrozenColumns* of(const QTableView* grid);

    int count() const { return count_; }
    QTableView* view() const { return view_; }
    // The width the frozen columns cover, in pixels.
    int frozenWidth() const;
    // Takes the grid's hidden columns, widths and merged cells of the frozen columns over again,
    // after the grid was laid out anew (hiding a column or merging cells tells no one).
    void followGrid();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showColumns();
    void layOut();
    void keepCurrentInSight(const QModelIndex& current);

    QPointer<QTableView> grid_;
    // The grid and its viewport as the objects their events come from, compared without touching
    // a grid being destroyed.
    const QObject* gridObject_ = nullptr;
    const QObject* viewportObject_ = nullptr;
    QTableView* view_;
    int count_;
};

}  // namespace vitalora
