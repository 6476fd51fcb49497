#include "ui/form_runner.h"

#include "data/error.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace vitalora {

namespace {

ModalDriver* g_driver = nullptr;
QPointer<QMdiArea> g_mdiArea;

QHash<QString, FormFactory>& formRegistry()
{
    static QHash<QString, FormFactory> registry;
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

int runModal(QWidget* form)
{
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    if (g_driver) {
        form->show();
        g_driver->drive(form);
        if (form->isVisible())
            form->hide();
        return resultOf(form);
    }
    if (auto* dialog = qobject_cast<QDialog*>(form))
        return dialog->exec();
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    CloseWatcher watcher(form, &loop);
    form->show();
    if (form->isVisible())
        loop.exec();
    return resultOf(form);
}

void setMdiArea(QMdiArea* area)
{
    g_mdiArea = area;
}

QMdiArea* mdiArea()
{
    return g_mdiArea;
}

void showModeless(QWidget* form)
{
    form->setAttribute(Qt::WA_DeleteOnClose, true);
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
        return;
    }
    form->show();
}

void registerForm(const QString& formName, FormFactory factory)
{
    formRegistry().insert(formName.toCaseFolded(), std::move(factory));
}

bool isFormRegistered(const QString& formName)
{
    return formRegistry().contains(formName.toCaseFolded());
}

QVariantMap openForm(const QString& formName, const QVariantMap& members, bool modal)
{
    auto it = formRegistry().constFind(formName.toCaseFolded());
    if (it == formRegistry().cend())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The form %1 is not available").arg(formName));
    QWidget* form = it->create(members);
    if (!form)   // the form refused to open (and said why): nothing is shown
        return {};
    if (!modal) {
        showModeless(form);
        return {};
    }
    QVariantMap result;
    const int code = runModal(form);
    if (it->readBack)
        result = it->readBack(form);
    result.insert(QStringLiteral("modalResult"), code);
    delete form;
    return result;
}

}  // namespace vitalora
