#pragma once
// The form event hook and mouse-wheel paging of grids.
//
// A form that wants its grids to page with the wheel, whichever of its controls has the focus,
// offers a public invokable MouseWheel(int keys, int rotation, int x, int y) and calls
// attachFormEvents(this) when it loads, keeping the returned hook while it is open. The hook
// watches the form and its line edits, combo boxes and date controls (and the grids, where Qt
// delivers a wheel turn made over them):
// - a turn over the form reaches the form's MouseWheel, with the screen point;
// - a turn that reaches one of those controls while the pointer is outside it but inside the form
//   goes to the form's MouseWheel instead of the control, unless the control is a combo box with
//   its list open (the list keeps the wheel);
// - a turn over a grid goes to the form's MouseWheel and not to the grid's own scrolling.
// rotation is in eighths of a degree (120 a notch, positive away from the user), summed until a
// whole notch turned; keys holds the mouse buttons and keyboard modifiers. The hook comes off when
// the form unloads (unloadEvent) or the hook is destroyed.

#include "ui/widget_declarations.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;

namespace vitalora {

class clsHandleFormEvents : public QObject {
    Q_OBJECT
public:
    explicit clsHandleFormEvents(QObject* parent = nullptr);
    ~clsHandleFormEvents() override;

    QPointer<QWidget> frm;

    // Hooks the form and its controls (the form's load).
    void loadEvent();
    // Unhooks them (the form's unload).
    void unloadEvent();

private:
    QList<QPointer<QWidget>> hooked_;
};

// A hook for the form, already loaded.
std::unique_ptr<clsHandleFormEvents> attachFormEvents(QWidget* form);

// Routes the wheel turns that reach the widget as described above; a widget is hooked at most once.
void hookMouseWheel(QWidget* window);
void unhookMouseWheel(QWidget* window);

// True when the screen point lies inside the widget's rectangle, its edges included.
bool isPointInWindow(const QWidget* window, int x, int y);

// Scrolls the grid one page: up (towards the first row) for a rotation above 0, else down. A page
// is the number of rows of the first row's height that fit into the grid, cut down until the row a
// page away from the top row is visible; nothing happens when every row fits. The top row stays
// within the rows. keys, x and y are not used.
void scrollGridByWheel(QTableView* grid, int keys, int rotation, int x, int y);

// The grid's first visible row (from 0; -1 for an empty grid), and making a row the first visible.
int gridTopRow(const QTableView* grid);
void setGridTopRow(QTableView* grid, int row);

}  // namespace vitalora
