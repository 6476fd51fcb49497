#include "ui/key_helpers.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ui/form_widgets.h"
#include "ui/input_rules.h"
#include "ui/zev_num.h"
#include "ui/zev_text.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>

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

// ---- typing into a date box --------------------------------------------------------------------
// Digits typed into a date or date-time box fill it from its first section to its last, as they are
// typed: "15032025 0930" is 15/03/2025 09:30 whatever section the caret stood on when the box got
// the focus (the window opening with the box focused, a click, Tab or Enter), and a month shown by
// name takes its number. A separator ends the section being typed ("5/3/2025"); Backspace takes the
// last digit back. Arrow keys or another key Qt handles end the typing (Up and Down step the
// section as Qt does); the next digit, or a click in the box, starts it again from the left. A date
// more than a year ahead of today is asked about when the box is left, and put back as it was when
// the user says No. The state lives in dynamic properties of the box.

constexpr const char* kEnterPresses = "vitaloraEnterPresses";
constexpr const char* kDateFresh = "vitaloraDateFresh";
constexpr const char* kDateTyped = "vitaloraDateTyped";
constexpr const char* kDateClick = "vitaloraDateClickFocus";
constexpr const char* kDateBefore = "vitaloraDateAtFocus";
constexpr const char* kDateAsking = "vitaloraDateAsking";

int dateSectionLength(const QDateTimeEdit* edit, QDateTimeEdit::Section section)
{
    switch (section) {
    case QDateTimeEdit::YearSection:
        return edit->displayFormat().contains(QStringLiteral("yyyy")) ? 4 : 2;
    case QDateTimeEdit::MSecSection:
        return 3;
    case QDateTimeEdit::AmPmSection:
    case QDateTimeEdit::NoSection:
        return 0;
    default:
        return 2;
    }
}

// The typed characters (digits, and '|' for a separator) cut into the sections they fill; the last
// entry may be a section still being typed.
QStringList dateSectionTexts(const QDateTimeEdit* edit, const QString& typed)
{
    QStringList texts;
    QString current;
    int section = 0;
    const auto lengthAt = [&](int i) {
        return i < edit->sectionCount() ? dateSectionLength(edit, edit->sectionAt(i)) : 0;
    };
    const auto skipEmpty = [&] {
        while (section < edit->sectionCount() && lengthAt(section) == 0) {
            texts.append(QString());
            ++section;
        }
    };
    skipEmpty();
    for (const QChar c : typed) {
        if (section >= edit->sectionCount())
            break;
        if (c == u'|') {
            if (current.isEmpty())
                continue;
            texts.append(current);
            current.clear();
            ++section;
            skipEmpty();
            continue;
        }
        current += c;
        if (current.size() >= lengthAt(section)) {
            texts.append(current);
            current.clear();
            ++section;
            skipEmpty();
        }
    }
    if (!current.isEmpty())
        texts.append(current);
    return texts;
}

void applyTypedDate(QDateTimeEdit* edit)
{
    const QString typed = edit->property(kDateTyped).toString();
    const QStringList texts = dateSectionTexts(edit, typed);
    const QDateTime start = edit->property(kDateBefore).toDateTime().isValid() ? edit->property(kDateBefore).toDateTime()
                                                                               : edit->dateTime();
    int year = start.date().year(), month = start.date().month(), day = start.date().day();
    int hour = start.time().hour(), minute = start.time().minute(), second = start.time().second();
    for (int i = 0; i < texts.size() && i < edit->sectionCount(); ++i) {
        const QString& t = texts[i];
        if (t.isEmpty())
            continue;
        const QDateTimeEdit::Section section = edit->sectionAt(i);
        const bool complete = t.size() >= dateSectionLength(edit, section);
        const int value = t.toInt();
        switch (section) {
        case QDateTimeEdit::DaySection: day = std::max(1, value); break;
        case QDateTimeEdit::MonthSection: month = std::clamp(value, 1, 12); break;
        case QDateTimeEdit::YearSection:
            if (complete)
                year = t.size() == 2 ? 2000 + value : value;
            break;
        case QDateTimeEdit::HourSection: hour = std::min(value, 23); break;
        case QDateTimeEdit::MinuteSection: minute = std::min(value, 59); break;
        case QDateTimeEdit::SecondSection: second = std::min(value, 59); break;
        default: break;
        }
    }
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    const QDateTime value =
        localDateTime(QDate(year, month, std::min(day, first.daysInMonth())), QTime(hour, minute, second));
    edit->setDateTime(value);
    // The caret on the section the next digit goes to.
    int next = int(texts.size());
    const bool lastComplete = !texts.isEmpty() && !texts.last().isEmpty() &&
                              texts.last().size() >= dateSectionLength(edit, edit->sectionAt(int(texts.size()) - 1));
    if (!texts.isEmpty() && !lastComplete)
        next = int(texts.size()) - 1;
    edit->setCurrentSectionIndex(std::clamp(next, 0, edit->sectionCount() - 1));
}

// The next digit typed goes to the first section.
void startDateTyping(QDateTimeEdit* edit)
{
    edit->setProperty(kDateFresh, true);
    edit->setProperty(kDateTyped, QString());
    edit->setProperty(kDateBefore, edit->dateTime());
}

bool dateBoxEvent(QDateTimeEdit* edit, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        // Back from the box's own calendar, or from the question about a far date: the typing
        // goes on as it was.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || edit->property(kDateAsking).toBool())
            return false;
        startDateTyping(edit);
        edit->setProperty(kDateClick, reason == Qt::MouseFocusReason);
        return false;
    }
    case QEvent::MouseButtonPress:
        // A click on a box that has the focus already starts the typing again from the left.
        if (!edit->property(kDateClick).toBool())
            startDateTyping(edit);
        return false;
    case QEvent::MouseButtonRelease:
        edit->setProperty(kDateClick, false);
        return false;
    case QEvent::KeyPress: {
        if (edit->isReadOnly())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        const QChar c = text.isEmpty() ? QChar() : text.at(0);
        const bool typing = edit->property(kDateFresh).toBool() || !edit->property(kDateTyped).toString().isEmpty();
        if (c.isDigit() && c.unicode() < 128) {
            if (!typing)
                startDateTyping(edit);   // a digit after a key of Qt's own starts again from the left
            if (edit->property(kDateFresh).toBool()) {
                edit->setProperty(kDateFresh, false);
                edit->setProperty(kDateBefore, edit->dateTime());
            }
            edit->setProperty(kDateTyped, edit->property(kDateTyped).toString() + c);
            applyTypedDate(edit);
            return true;
        }
        const QString typed = edit->property(kDateTyped).toString();
        if (!typed.isEmpty() && QStringLiteral("/.-: ").contains(c)) {
            edit->setProperty(kDateTyped, typed + u'|');
            applyTypedDate(edit);
            return true;
        }
        if (!typed.isEmpty() && key->key() == Qt::Key_Backspace) {
            QString shorter = typed;
            while (!shorter.isEmpty() && shorter.endsWith(u'|'))
                shorter.chop(1);
            shorter.chop(1);
            edit->setProperty(kDateTyped, shorter);
            applyTypedDate(edit);
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape:
        case Qt::Key_Shift:
            return false;
        default:
            edit->setProperty(kDateFresh, false);
            edit->setProperty(kDateTyped, QString());
            return false;
        }
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || edit->isReadOnly() ||
            edit->property(kDateAsking).toBool())
            return false;
        edit->setProperty(kDateTyped, QString());
        edit->setProperty(kDateFresh, false);
        const QDate today = QDate::currentDate();
        if (edit->date() <= today.addYears(1) || edit->date() <= edit->property(kDateBefore).toDateTime().date())
            return false;
        edit->setProperty(kDateAsking, true);
        const bool keep = askYesNo(QStringLiteral("The date ") + edit->date().toString(QStringLiteral("dd/MM/yyyy")) +
                                       QStringLiteral(" is more than a year ahead of today. Do you want to keep it?"),
                                   {}, 2);
        edit->setProperty(kDateAsking, false);
        if (!keep) {
            const QDateTime before = edit->property(kDateBefore).toDateTime();
            if (before.isValid())
                edit->setDateTime(before);
            edit->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    default:
        return false;
    }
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
        if (!form_)
            return false;
        const QEvent::Type type = event->type();
        auto* date = qobject_cast<QDateTimeEdit*>(watched);
        if (!date && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) && watched->parent())
            date = qobject_cast<QDateTimeEdit*>(watched->parent());   // the box's own text line
        if (date && (type == QEvent::KeyPress || type == QEvent::FocusIn || type == QEvent::FocusOut ||
                     type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
            form_->isAncestorOf(date) && dateBoxEvent(date, event))
            return true;
        if (type != QEvent::KeyPress)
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
            if (auto* pressed = qobject_cast<QPushButton*>(w->property(kEnterPresses).value<QObject*>())) {
                if (pressed->isEnabled() && pressed->isVisible())
                    pressed->click();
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

// Escape that reaches the form itself.
class EscapeCloses : public QObject {
public:
    EscapeCloses(QWidget* form, std::function<void()> close) : QObject(form), form_(form), close_(std::move(close))
    {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != form_ || event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        if (close_)
            close_();
        else
            closeFormWindow(form_);
        return true;
    }

private:
    QWidget* form_;
    std::function<void()> close_;
};

}  // namespace

void closeOnEscape(QWidget* form, std::function<void()> close)
{
    if (form)
        new EscapeCloses(form, std::move(close));
}

void installFormKeys(QWidget* form)
{
    if (form && !form->findChild<QObject*>(QString::fromLatin1(FormKeys::kName), Qt::FindDirectChildrenOnly))
        new FormKeys(form);
}

void pressOnEnter(QWidget* box, QPushButton* button)
{
    if (box)
        box->setProperty(kEnterPresses, QVariant::fromValue<QObject*>(button));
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
