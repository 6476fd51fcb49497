#include "ui/key_helpers.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "ui/input_rules.h"
#include "ui/zev_num.h"
#include "ui/zev_text.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace vitalora {

namespace {

// Reaches QWidget::focusNextPrevChild, which is protected: the form moves the focus along its own
// tab order exactly as Tab does.
struct FocusMover : QWidget {
    using QWidget::focusNextPrevChild;
};

bool moveFocusOn(QWidget* form)
{
    auto move = &FocusMover::focusNextPrevChild;
    return (form->*move)(true);
}

// The control the user works in: the form's focused widget, or the combo box or spin/date box whose
// inner line edit that is.
QWidget* activeControl(QWidget* form)
{
    QWidget* w = QApplication::focusWidget();
    if (!w || (w != form && !form->isAncestorOf(w)))
        w = form->focusWidget();
    if (!w || (w != form && !form->isAncestorOf(w)))
        return nullptr;
    for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) {
            w = p;
            break;
        }
    }
    return w;
}

// A cell editor of a grid or list.
bool insideItemView(QWidget* w, QWidget* form)
{
    for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p))
            return true;
    return false;
}

bool isMultiLine(QWidget* w)
{
    return qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

// A plain single-line text box: not one of the program's input controls.
QLineEdit* plainLineEdit(QWidget* w)
{
    if (qobject_cast<ZevText*>(w) || qobject_cast<ZevNum*>(w))
        return nullptr;
    return qobject_cast<QLineEdit*>(w);
}

bool movesOnEnter(QWidget* w)
{
    if (qobject_cast<QListView*>(w))   // a list box; grids (table and tree views) keep Enter
        return true;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
        || qobject_cast<QRadioButton*>(w);
}

class FormKeys : public QObject {
public:
    explicit FormKeys(QWidget* form) : QObject(form), form_(form)
    {
        setObjectName(QString::fromLatin1(kName));
        qApp->installEventFilter(this);
    }
    static constexpr const char* kName = "vitaloraFormKeys";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !form_)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || (w != form_ && !form_->isAncestorOf(w)))
            return false;
        // A key goes first to the focused widget, then up to its parents: act on the first delivery.
        if (w != QApplication::focusWidget() && w != w->window()->focusWidget())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            if (auto* button = qobject_cast<QPushButton*>(w)) {
                if (button->isEnabled())
                    button->click();
                return true;
            }
            return enterAsTab(form_, -1);
        }
        if (mods & (Qt::ControlModifier | Qt::AltModifier))
            return handleMacroKey(form_, key->key(), mods);
        return false;
    }

private:
    QPointer<QWidget> form_;
};

}  // namespace

void installFormKeys(QWidget* form)
{
    if (form && !form->findChild<QObject*>(QString::fromLatin1(FormKeys::kName), Qt::FindDirectChildrenOnly))
        new FormKeys(form);
}

bool enterAsTab(QWidget* form, int key)
{
    if (!form)
        return false;
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != 13 && key != -1)
        return false;
    try {
        QWidget* w = activeControl(form);
        if (!w || insideItemView(w, form) || isMultiLine(w) || !movesOnEnter(w))
            return false;
        // Leave the text box showing its start; the caret stands before the first character.
        if (QLineEdit* box = plainLineEdit(w))
            box->setCursorPosition(0);
        return moveFocusOn(form);
    } catch (const std::exception&) {
        return false;
    }
}

bool handleMacroKey(QWidget* form, int key, Qt::KeyboardModifiers modifiers)
{
    if (!form)
        return false;
    try {
        QWidget* w = activeControl(form);
        if (!w)
            return false;
        modifiers &= ~Qt::KeypadModifier;

        if (auto* date = qobject_cast<QDateTimeEdit*>(w)) {
            if (modifiers != Qt::AltModifier || key < Qt::Key_1 || key > Qt::Key_6 || date->isReadOnly())
                return false;
            const auto value = dateKeyValue(key - Qt::Key_0, date->dateTime(), QDateTime::currentDateTime());
            if (!value)
                return false;
            date->setDateTime(*value);
            return true;
        }

        QLineEdit* line = plainLineEdit(w);
        auto* text = qobject_cast<QTextEdit*>(w);
        auto* plain = qobject_cast<QPlainTextEdit*>(w);
        if (!line && !text && !plain)
            return false;
        if ((line && line->isReadOnly()) || (text && text->isReadOnly()) || (plain && plain->isReadOnly()))
            return false;
        if (modifiers != Qt::ControlModifier && modifiers != Qt::AltModifier)
            return false;
        const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
        const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
        if (!letter && !digit)
            return false;
        const auto typed = macroText(QChar(key), modifiers == Qt::AltModifier);
        if (!typed)
            return false;
        if (line)
            line->insert(*typed);
        else if (text)
            text->textCursor().insertText(*typed);
        else
            plain->textCursor().insertText(*typed);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool isCheckedLeave(const QFocusEvent* event, const QWidget* exempt)
{
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           (!exempt || QApplication::focusWidget() != exempt);
}

bool setFocusIfVisible(QWidget* control)
{
    if (!control || !control->isVisible() || !control->isEnabled())
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

void trySetFocus(QWidget* control)
{
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

int typedCharacter(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Ctrl or Alt alone make shortcuts; Ctrl with Alt is AltGr on some systems and types.
    const bool shortcut = (mods & (Qt::ControlModifier | Qt::MetaModifier))
        ? !(mods & Qt::AltModifier) : bool(mods & Qt::AltModifier);
    const QString text = event->text();
    if (shortcut || text.isEmpty() || !text.at(0).isPrint())
        return -1;
    return text.at(0).unicode();
}

}  // namespace vitalora

namespace vitalora {

std::optional<QString> macroText(QChar key, bool altOnly)
{
    try {
        if (!dbConnection().isOpen())
            return std::nullopt;
        const SqlFragment sql = altOnly
            ? SqlFragment(QStringLiteral("SELECT descr FROM macrotable WHERE cntrl = ? AND mkey = ?"),
                          {QStringLiteral("ALT"), QString(key.toUpper())})
            : SqlFragment(QStringLiteral("SELECT descr FROM macrotable WHERE cntrl IN (?, ?) AND mkey = ?"),
                          {QStringLiteral("CTRL"), QStringLiteral("ALT"), QString(key.toUpper())});
        const Recordset rs = openRecordset(sql, adOpenStatic, adLockReadOnly);
        if (rs.eof())
            return std::nullopt;
        return nullToText(rs.value(QStringLiteral("descr")));
    } catch (const std::exception&) {
        return std::nullopt;   // a failed lookup types nothing
    }
}

}  // namespace vitalora
