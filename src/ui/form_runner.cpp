#include "ui/form_runner.h"

#include "data/error.h"
#include "ui/form_widgets.h"
#include "ui/window_load.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace vitalora {

namespace {

ModalDriver* g_driver = nullptr;
QPointer<QMdiArea> g_mdiArea;

RegisteredForms& formRegistry()
{
    static RegisteredForms registry;
    return registry;
}

// Ends the local event loop when the watched form closes or hides.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QWidget* form, QEventLoop* loop) : form_(form), loop_(loop) { form->installEventFilter(this); }
    ~CloseWatcher() override
    {
        if (form_)
            form_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == form_ && event->type() == QEvent::Hide)
            loop_->quit();
        return false;
    }

private:
    QPointer<QWidget> form_;
    QEventLoop* loop_;
};

// A window of its own without a parent is kept above the main window (its transient parent) while
// both are open.
void ownByMainWindow(QWidget* window)
{
    QWidget* owner = mainWindow();
    if (window->parentWidget() || !owner || owner == window)
        return;
    window->setParent(owner, window->windowFlags() | Qt::Window);
}

// A shown window of its own, moved and fitted into the available part of its screen.
void fitOntoScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen || window->isMaximized() || window->isFullScreen())
        return;
    const QRect room = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size() - window->size();
    const QSize fitted = window->size().boundedTo(room.size() - frame);
    if (fitted != window->size())
        window->resize(fitted);
    QRect outer(window->frameGeometry().topLeft(), fitted + frame);
    if (outer.right() > room.right())
        outer.moveRight(room.right());
    if (outer.bottom() > room.bottom())
        outer.moveBottom(room.bottom());
    if (outer.left() < room.left())
        outer.moveLeft(room.left());
    if (outer.top() < room.top())
        outer.moveTop(room.top());
    if (outer.topLeft() != window->frameGeometry().topLeft())
        window->move(outer.topLeft());
}

// Raises a window of its own and gives it the focus; once more when the event that opened it is
// over, since closing the form that opened it hands the focus back to the main window.
void raiseWindow(QWidget* window)
{
    window->raise();
    window->activateWindow();
    QTimer::singleShot(0, window, [w = QPointer<QWidget>(window)] {
        if (w && w->isVisible()) {
            w->raise();
            w->activateWindow();
        }
    });
}

// The child window last put in front. While another window of its own has the focus (a modal form
// just closed, the main window not yet active again) the area takes no child window to the front,
// and once the main window is active it brings back the one that was in front before: this one is
// put in front again then.
QPointer<QMdiSubWindow> g_wanted;

class FrontKeeper : public QObject {
public:
    static constexpr const char* kName = "vitaloraFrontKeeper";
    explicit FrontKeeper(QMdiArea* area) : QObject(area), area_(area)
    {
        setObjectName(QString::fromLatin1(kName));
        area->window()->installEventFilter(this);
        connect(area, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* w) {
            if (w && w == g_wanted)
                g_wanted = nullptr;
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && g_wanted)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (g_wanted && g_wanted->isVisible() && area_ && g_wanted->mdiArea() == area_)
                        area_->setActiveSubWindow(g_wanted);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QMdiArea> area_;
};

void putInFront(QMdiSubWindow* window)
{
    QMdiArea* area = window->mdiArea();
    if (!area)
        return;
    if (!area->findChild<QObject*>(QString::fromLatin1(FrontKeeper::kName), Qt::FindDirectChildrenOnly))
        new FrontKeeper(area);
    g_wanted = window;
    area->setActiveSubWindow(window);
}

QPointer<QWidget> g_modalOpener;   // set by ModalOpener
int g_modalDepth = 0;               // modal forms open now

// The window a modal form opens from: the menu command's, else the child window or window of its
// own that holds the focus, else the active window.
QWidget* openingWindow()
{
    if (g_modalOpener && g_modalDepth == 0)
        return g_modalOpener;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w) || w->isWindow())
            return w;
    return QApplication::activeWindow();
}

// The window's rectangle on the screen, with its frame.
QRect screenFrame(const QWidget* window)
{
    if (window->isWindow())
        return window->frameGeometry();
    return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
}

// A window of its own, its frame's centre put on the centre of the rectangle.
void centreOn(QWidget* window, const QRect& over)
{
    if (over.isEmpty() || window->isMaximized() || window->isFullScreen())
        return;
    QRect outer = window->frameGeometry();
    outer.moveCenter(over.center());
    if (outer.topLeft() != window->frameGeometry().topLeft())
        window->move(outer.topLeft());
}

// What was in front when a modal form opened, put in front again when it closes; and the
// rectangle of the window it opened from.
struct Opener {
    QPointer<QMdiSubWindow> child;
    QPointer<QWidget> window;
    QRect from;

    Opener() : child(g_mdiArea ? g_mdiArea->activeSubWindow() : nullptr), window(QApplication::activeWindow())
    {
        if (const QWidget* opening = openingWindow(); opening && opening->isVisible())
            from = screenFrame(opening);
    }
    void restore() const
    {
        if (window && window->isVisible() && window != QApplication::activeWindow())
            window->activateWindow();
        if (child && child->isVisible())
            putInFront(child);
    }
};

int resultOf(QWidget* form)
{
    if (auto* dialog = qobject_cast<QDialog*>(form))
        return dialog->result();
    return form->property("modalResult").toInt();
}

}  // namespace

void installModalDriver(ModalDriver* driver)
{
    g_driver = driver;
}

ModalOpener::ModalOpener(QWidget* window) : previous_(g_modalOpener)
{
    g_modalOpener = window;
}

ModalOpener::~ModalOpener()
{
    g_modalOpener = previous_;
}

const QString& notOpenedWholeText()
{
    static const QString text =
        QStringLiteral("This window did not open whole while the server was away: open it again when it is back.");
    return text;
}

namespace {
constexpr char kUnwhole[] = "vitalora_openedUnwhole";
constexpr char kNothing[] = "vitalora_showsNothing";
} // namespace

void showNothing(QWidget* form)
{
    form->setProperty(kNothing, true);
}

void closeUnopened(QWidget* form)
{
    form->setProperty(kUnwhole, true);
    if (form->isVisible())
        QMetaObject::invokeMethod(
            form, [f = QPointer<QWidget>(form)] {
                if (f)
                    closeFormWindow(f);
            },
            Qt::QueuedConnection);
}

bool openedUnwhole(const QWidget* form)
{
    return form->property(kUnwhole).toBool();
}

int runModal(QWidget* form)
{
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    if (openedUnwhole(form))
        return 0;
    const Opener opener;
    ownByMainWindow(form);
    // Centred before it shows (Qt then leaves a dialog where it was put), and once more when it
    // is up and its frame is known.
    if (form->isWindow()) {
        form->ensurePolished();
        if (!form->testAttribute(Qt::WA_Resized))
            form->adjustSize();
        centreOn(form, opener.from);
    }
    const QRect from = opener.from;
    const auto place = [form, from] {
        if (form->isVisible() && form->isWindow()) {
            centreOn(form, from);
            fitOntoScreen(form);
        }
    };
    ++g_modalDepth;
    const auto leave = qScopeGuard([] { --g_modalDepth; });
    const WindowLoadPause clerksTurn;
    if (g_driver) {
        form->show();
        if (openedUnwhole(form)) { // its load, on showing, could not be made whole
            form->hide();
            opener.restore();
            return 0;
        }
        place();
        g_driver->drive(form);
        if (form->isVisible())
            form->hide();
        opener.restore();
        return resultOf(form);
    }
    QTimer::singleShot(0, form, place);
    int result = 0;
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        result = dialog->exec();
    } else {
        form->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        CloseWatcher watcher(form, &loop);
        form->show();
        if (form->isVisible() && !openedUnwhole(form))
            loop.exec();
        else if (openedUnwhole(form))
            form->hide();
        result = resultOf(form);
    }
    opener.restore();
    return result;
}

void setMdiArea(QMdiArea* area)
{
    g_mdiArea = area;
}

QMdiArea* mdiArea()
{
    return g_mdiArea;
}

QWidget* mainWindow()
{
    QWidget* window = g_mdiArea ? g_mdiArea->window() : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

void showModeless(QWidget* form)
{
    form->setAttribute(Qt::WA_DeleteOnClose, true);
    if (openedUnwhole(form)) {
        form->deleteLater();
        return;
    }
    if (g_mdiArea && !qobject_cast<QDialog*>(form)) {
        // A form laid out by hand has no size hint of its own: the window takes the size the form
        // was given, within the area, not the few pixels of an empty hint.
        const bool sized = form->testAttribute(Qt::WA_Resized);
        const QSize wanted = form->size();
        QMdiSubWindow* sub = g_mdiArea->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose, true);
        // A form that closes itself (an Exit calling close()) takes its window with it: the frame
        // would otherwise stay, empty, in the Windows List. Looked at once the deletion is over, so
        // that a window closing with its form is left alone.
        QObject::connect(form, &QObject::destroyed, g_mdiArea, [window = QPointer<QMdiSubWindow>(sub)] {
            QMetaObject::invokeMethod(
                g_mdiArea,
                [window] {
                    if (window && !window->widget())
                        window->close();
                },
                Qt::QueuedConnection);
        });
        // A form that opens maximized fills the area.
        if (form->windowState() & Qt::WindowMaximized) {
            sub->showMaximized();
            return;
        }
        sub->show();
        if (sized) {
            const QSize frame = sub->size() - sub->widget()->size();
            const QSize room = g_mdiArea->viewport()->size();
            const QSize target = (wanted + frame).boundedTo(room.isValid() && !room.isEmpty() ? room : wanted + frame);
            if (sub->width() < target.width() || sub->height() < target.height())
                sub->resize(target.expandedTo(sub->size()));
        }
        fitIntoArea(sub);
        putInFront(sub);
        return;
    }
    form->show();
    fitOntoScreen(form);
}

void fitIntoArea(QMdiSubWindow* window)
{
    QMdiArea* area = window->mdiArea();
    // The area's size is known once the main window is up.
    if (!area || !area->isVisible() || window->isMaximized() || window->isMinimized())
        return;
    const QRect room(QPoint(0, 0), area->viewport()->size());
    if (room.isEmpty())
        return;
    QRect g = window->geometry();
    g.setSize(g.size().boundedTo(room.size()));
    if (g.right() > room.right())
        g.moveRight(room.right());
    if (g.bottom() > room.bottom())
        g.moveBottom(room.bottom());
    g.moveTopLeft(QPoint(std::max(g.left(), 0), std::max(g.top(), 0)));
    if (g != window->geometry())
        window->setGeometry(g);
}

void bringToFront(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        sub->show();
        fitIntoArea(sub);
        putInFront(sub);
        return;
    }
    form->show();
    fitOntoScreen(form);
    raiseWindow(form);
}

void showInFront(QWidget* window)
{
    ownByMainWindow(window);
    window->show();
    fitOntoScreen(window);
    raiseWindow(window);
}

void registerForm(const QString& formName, FormFactory factory)
{
    formRegistry().insert(formName.toCaseFolded(), std::move(factory));
}

bool isFormRegistered(const QString& formName)
{
    return formRegistry().contains(formName.toCaseFolded());
}

void unregisterForm(const QString& formName)
{
    formRegistry().remove(formName.toCaseFolded());
}

RegisteredForms registeredForms()
{
    return formRegistry();
}

void restoreRegisteredForms(RegisteredForms forms)
{
    formRegistry() = std::move(forms);
}

namespace {

const FormFactory& registeredFactory(const QString& formName)
{
    auto it = formRegistry().constFind(formName.toCaseFolded());
    if (it == formRegistry().cend())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The form %1 is not available").arg(formName));
    return *it;
}

// The form made and its load run; nullptr when there is nothing to show.
QWidget* madeAndLoaded(const QString& formName, const FormFactory& factory, const QVariantMap& members)
{
    QWidget* form = factory.create(members);
    if (!form)   // the form refused to open (and said why): nothing is shown
        return nullptr;
    if (factory.load)
        runLoad(form, formName + QStringLiteral(" load"), [&] { factory.load(form, members); });
    if (openedUnwhole(form) || form->property(kNothing).toBool()) {
        delete form;
        return nullptr;
    }
    return form;
}

} // namespace

QWidget* makeLoadedForm(const QString& formName, const QVariantMap& members)
{
    // A copy: a load may open other forms, and a registration made meanwhile moves the registry.
    const FormFactory factory = registeredFactory(formName);
    return madeAndLoaded(formName, factory, members);
}

bool showMadeForm(QWidget* form, const QString& context, const std::function<void()>& load)
{
    bool loaded = false;
    runLoad(form, context, [&] {
        load();
        loaded = true;
    });
    if (!loaded || openedUnwhole(form) || form->property(kNothing).toBool()) {
        delete form;
        return false;
    }
    showModeless(form);
    return true;
}

int runMadeForm(QWidget* form, const QString& context, const std::function<void()>& load)
{
    bool loaded = false;
    runLoad(form, context, [&] {
        load();
        loaded = true;
    });
    if (!loaded || openedUnwhole(form) || form->property(kNothing).toBool())
        return 0;
    return runModal(form);
}

QVariantMap openForm(const QString& formName, const QVariantMap& members, bool modal)
{
    const FormFactory factory = registeredFactory(formName);
    QWidget* form = madeAndLoaded(formName, factory, members);
    if (!form)
        return {};
    if (!modal) {
        showModeless(form);
        return {};
    }
    QVariantMap result;
    const int code = runModal(form);
    if (factory.readBack)
        result = factory.readBack(form);
    result.insert(QStringLiteral("modalResult"), code);
    delete form;
    return result;
}

}  // namespace vitalora
