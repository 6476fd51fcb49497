#include "ui/form_events.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

namespace vitalora {

namespace {

constexpr int kNotch = 120;
const char* const kRemainder = "wheelRemainder";

bool hasMouseWheel(const QObject* object)
{
    return object && object->metaObject()->indexOfMethod("MouseWheel(int,int,int,int)") >= 0;
}

// The form a hooked widget belongs to: the nearest widget, itself included, that takes MouseWheel.
QWidget* formOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (hasMouseWheel(w))
            return w;
    return nullptr;
}

// The grid whose viewport the widget is.
QAbstractItemView* gridOfViewport(QWidget* widget)
{
    auto* view = widget ? qobject_cast<QAbstractItemView*>(widget->parentWidget()) : nullptr;
    return view && view->viewport() == widget ? view : nullptr;
}

bool listOpen(const QComboBox* box)
{
    return box && box->view() && box->view()->isVisible();
}

bool anyListOpen(const QWidget* form)
{
    for (const QComboBox* box : form->findChildren<QComboBox*>())
        if (listOpen(box))
            return true;
    return false;
}

// Hands the turn to the form's MouseWheel, one call a whole notch; a part of a notch waits for the
// next turn in the same direction.
void deliver(QWidget* form, const QWheelEvent* wheel)
{
    int turned = form->property(kRemainder).toInt() + wheel->angleDelta().y();
    const int keys = static_cast<int>(wheel->buttons().toInt()) | static_cast<int>(wheel->modifiers().toInt());
    const QPoint at = wheel->globalPosition().toPoint();
    QPointer<QWidget> alive(form);
    while (alive && std::abs(turned) >= kNotch) {
        const int notch = turned > 0 ? kNotch : -kNotch;
        turned -= notch;
        QMetaObject::invokeMethod(form, "MouseWheel", Qt::DirectConnection, Q_ARG(int, keys), Q_ARG(int, notch),
                                  Q_ARG(int, at.x()), Q_ARG(int, at.y()));
    }
    if (alive)
        form->setProperty(kRemainder, turned);
}

class WheelRouter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!widget || wheel->angleDelta().y() == 0)
            return false;
        const QPoint at = wheel->globalPosition().toPoint();

        // A turn over a grid: the form pages it.
        if (QAbstractItemView* grid = gridOfViewport(widget)) {
            QWidget* form = formOf(grid);
            if (!form || anyListOpen(form))
                return false;
            deliver(form, wheel);
            return true;
        }
        // The form itself.
        if (hasMouseWheel(widget)) {
            if (isPointInWindow(widget, at.x(), at.y()))
                deliver(widget, wheel);
            return false;
        }
        // A control: a turn made elsewhere on the form goes to the form, unless its list is open.
        QWidget* form = formOf(widget);
        if (!form || isPointInWindow(widget, at.x(), at.y()) || !isPointInWindow(form, at.x(), at.y()) ||
            listOpen(qobject_cast<QComboBox*>(widget)))
            return false;
        deliver(form, wheel);
        return true;
    }
};

WheelRouter* router()
{
    static QPointer<WheelRouter> instance;
    if (!instance)
        instance = new WheelRouter(QCoreApplication::instance());
    return instance;
}

// The controls of the form that the hook watches.
bool isHookedControl(const QWidget* w)
{
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QDateTimeEdit*>(w))
        return true;
    if (qobject_cast<const QLineEdit*>(w)) {
        // Not the line edit inside a combo box or spin box.
        const QWidget* parent = w->parentWidget();
        return !qobject_cast<const QComboBox*>(parent) && !qobject_cast<const QAbstractSpinBox*>(parent);
    }
    return false;
}

bool rowIsVisible(const QTableView* grid, int row)
{
    return row >= 0 && row < grid->model()->rowCount() && grid->rowViewportPosition(row) < grid->viewport()->height();
}

}  // namespace

clsHandleFormEvents::clsHandleFormEvents(QObject* parent) : QObject(parent) {}

clsHandleFormEvents::~clsHandleFormEvents()
{
    unloadEvent();
}

void clsHandleFormEvents::loadEvent()
{
    if (!frm)
        return;
    unloadEvent();
    auto hook = [this](QWidget* w) {
        hookMouseWheel(w);
        hooked_.append(w);
    };
    hook(frm);
    for (QWidget* child : frm->findChildren<QWidget*>()) {
        if (isHookedControl(child))
            hook(child);
        else if (auto* grid = qobject_cast<QTableView*>(child))
            hook(grid->viewport());
    }
}

void clsHandleFormEvents::unloadEvent()
{
    for (const QPointer<QWidget>& w : std::as_const(hooked_))
        if (w)
            unhookMouseWheel(w);
    hooked_.clear();
}

std::unique_ptr<clsHandleFormEvents> attachFormEvents(QWidget* form)
{
    auto hook = std::make_unique<clsHandleFormEvents>();
    hook->frm = form;
    hook->loadEvent();
    return hook;
}

void hookMouseWheel(QWidget* window)
{
    if (window)
        window->installEventFilter(router());
}

void unhookMouseWheel(QWidget* window)
{
    if (window)
        window->removeEventFilter(router());
}

bool isPointInWindow(const QWidget* window, int x, int y)
{
    if (!window)
        return false;
    const QRect r = window->isWindow() ? window->frameGeometry() : QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    return x >= r.left() && x <= r.left() + r.width() && y >= r.top() && y <= r.top() + r.height();
}

int gridTopRow(const QTableView* grid)
{
    if (!grid || !grid->model() || grid->model()->rowCount() == 0)
        return -1;
    // Scrolled by rows, the scroll bar counts the rows above; on the last page the row above the
    // first whole row may show in part.
    if (grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        return grid->verticalScrollBar()->value();
    return std::max(grid->rowAt(0), 0);
}

void setGridTopRow(QTableView* grid, int row)
{
    if (!grid || !grid->model())
        return;
    row = std::clamp(row, 0, std::max(grid->model()->rowCount() - 1, 0));
    if (grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        grid->verticalScrollBar()->setValue(row);
    else
        grid->verticalScrollBar()->setValue(grid->verticalHeader()->sectionPosition(row));
}

void scrollGridByWheel(QTableView* grid, int, int rotation, int, int)
{
    if (!grid || !grid->model())
        return;
    const int rows = grid->model()->rowCount();
    const int rowHeight = rows > 0 ? grid->rowHeight(0) : 0;
    if (rowHeight <= 0)
        return;
    // The heading row counts as a row, as it takes the height of one.
    int page = grid->height() / rowHeight;
    if (page > rows + 1)
        return;
    const int top = gridTopRow(grid);
    while (page > 0 && !rowIsVisible(grid, top + page))
        --page;
    setGridTopRow(grid, rotation > 0 ? std::max(top - page, 0) : std::min(top + page, rows - 1));
}

}  // namespace vitalora
