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
#include <QTimer>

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
// What is typed into a date or date-time box fills it from its first section to its last, as it is
// typed: "15032025 0930" is 15/03/2025 09:30 whatever section the caret stood on when the box got
// the focus (the window opening with the box focused, a click, Tab or Enter). A day, a month as
// digits or by name (its first three letters or the whole name, in any case, in the box's language),
// a year of two digits (2000 and on) or four, and in a date-time box the time after the date; a
// separator (/ . - : or a space) ends the section being typed, and a month's name needs none
// ("15Dec2026"). Backspace takes the last character back. While the clerk types, the box shows the
// nearest date to the text. The text is judged when the typing ends: the box left (Enter, a click
// elsewhere, Tab, which after typing leaves the box rather than step to its next section), a click
// on the box, a key of Qt's own (Up and Down then step the section as Qt does), a button pressed by
// a click, by Enter or by its shortcut, a menu's shortcut, Escape.
// A text that is not a date is said and the box goes back to the date it held before the typing,
// keeping the focus, and the step that ended the typing does not happen. A date more than a year
// ahead of today is asked about when the box is left, and put back as it was when the user says
// No. The state lives in dynamic properties of the box.

constexpr const char* kEnterPresses = "vitaloraEnterPresses";
constexpr const char* kDateFresh = "vitaloraDateFresh";
constexpr const char* kDateTyped = "vitaloraDateTyped";
constexpr const char* kDateClick = "vitaloraDateClickFocus";
constexpr const char* kDateBefore = "vitaloraDateAtFocus";
constexpr const char* kDateAsking = "vitaloraDateAsking";
constexpr const char* kDateShown = "vitaloraDateShown";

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

bool isDateSeparator(QChar c)
{
    return QStringView(u"/.-: ").contains(c);
}

bool isAsciiDigit(QChar c)
{
    return c.isDigit() && c.unicode() < 128;
}

// One section of the box as typed: its digits, or the letters of a month's name; ended when a
// separator, a full count of digits or the next section's first character closed it.
struct TypedSection {
    QString text;
    bool letters = false;
    bool ended = false;
};

// The typed text cut into the box's sections, in the box's order. notDate: a character that has no
// place in a date (a letter outside the month, the month's digits and letters mixed); the sections
// stop before it.
struct TypedDate {
    QList<TypedSection> sections;
    bool notDate = false;
};

TypedDate readTypedDate(const QDateTimeEdit* edit, const QString& typed)
{
    TypedDate out;
    const int count = edit->sectionCount();
    int section = 0;
    TypedSection current;
    const auto lengthAt = [&](int i) { return i < count ? dateSectionLength(edit, edit->sectionAt(i)) : 0; };
    const auto isMonth = [&](int i) { return i < count && edit->sectionAt(i) == QDateTimeEdit::MonthSection; };
    const auto skipEmpty = [&] {
        while (section < count && lengthAt(section) == 0) {
            out.sections.append(TypedSection{});
            ++section;
        }
    };
    const auto endSection = [&] {
        current.ended = true;
        out.sections.append(current);
        current = TypedSection{};
        ++section;
        skipEmpty();
    };
    skipEmpty();
    for (const QChar c : typed) {
        if (isDateSeparator(c)) {
            if (!current.text.isEmpty())
                endSection();
            continue;
        }
        if (c.isLetter()) {
            if (!isMonth(section) && !current.text.isEmpty() && isMonth(section + 1))
                endSection();   // "5Dec": the day ends where the month's name starts
            if (!isMonth(section) || (!current.text.isEmpty() && !current.letters)) {
                out.notDate = true;
                break;
            }
            current.letters = true;
            current.text += c;
            continue;
        }
        if (!isAsciiDigit(c)) {
            out.notDate = true;
            break;
        }
        if (current.letters)
            endSection();   // "Dec2026": the name ends where the year starts
        if (section >= count)
            break;   // digits past the last section are not taken
        current.text += c;
        if (current.text.size() >= lengthAt(section))
            endSection();
    }
    if (!current.text.isEmpty())
        out.sections.append(current);
    return out;
}

// The month whose name the letters are: exactly its first three letters or its whole name (or the
// locale's own short name) when exact, else the first month whose name they begin.
std::optional<int> monthNamed(const QLocale& locale, const QString& letters, bool exact)
{
    const QString typed = letters.toCaseFolded();
    for (int month = 1; month <= 12; ++month) {
        const QString names[] = {locale.monthName(month, QLocale::LongFormat),
                                 locale.standaloneMonthName(month, QLocale::LongFormat),
                                 locale.monthName(month, QLocale::ShortFormat),
                                 locale.standaloneMonthName(month, QLocale::ShortFormat)};
        for (QString name : names) {
            while (name.endsWith(u'.'))
                name.chop(1);
            name = name.toCaseFolded();
            if (name.isEmpty())
                continue;
            if (exact ? (typed == name || (typed.size() == 3 && name.startsWith(typed))) : name.startsWith(typed))
                return month;
        }
    }
    return std::nullopt;
}

// The date and time the typed sections give over the date the box held before the typing: exactly
// (nothing when the text is not a date), or, while the clerk types, the nearest date (a month over
// 12 shown as 12, a day past its month's end as the last day, a name not yet whole as the first
// month it begins).
std::optional<QDateTime> typedDateTime(const QDateTimeEdit* edit, const TypedDate& typed, const QDateTime& start,
                                       bool exact)
{
    if (exact && typed.notDate)
        return std::nullopt;
    int year = start.date().year(), month = start.date().month(), day = start.date().day();
    int hour = start.time().hour(), minute = start.time().minute(), second = start.time().second();
    const auto fits = [exact](int& field, int value, int low, int high) {
        if (exact && (value < low || value > high))
            return false;
        field = std::clamp(value, low, high);
        return true;
    };
    for (int i = 0; i < typed.sections.size() && i < edit->sectionCount(); ++i) {
        const TypedSection& t = typed.sections[i];
        if (t.text.isEmpty())
            continue;
        const int value = t.text.toInt();
        bool ok = true;
        switch (edit->sectionAt(i)) {
        case QDateTimeEdit::DaySection: ok = fits(day, value, 1, 31); break;
        case QDateTimeEdit::MonthSection:
            if (!t.letters) {
                ok = fits(month, value, 1, 12);
            } else if (const auto named = monthNamed(edit->locale(), t.text, exact)) {
                month = *named;
            } else {
                ok = !exact;
            }
            break;
        case QDateTimeEdit::YearSection:
            if (t.text.size() == 4)
                year = value;
            else if (t.text.size() == 2)
                year = 2000 + value;
            else
                ok = !exact;
            break;
        case QDateTimeEdit::HourSection: ok = fits(hour, value, 0, 23); break;
        case QDateTimeEdit::MinuteSection: ok = fits(minute, value, 0, 59); break;
        case QDateTimeEdit::SecondSection: ok = fits(second, value, 0, 59); break;
        default: break;
        }
        if (!ok)
            return std::nullopt;
    }
    const QDate first(year, month, 1);
    if (!first.isValid())
        return std::nullopt;
    if (exact && day > first.daysInMonth())
        return std::nullopt;
    return localDateTime(QDate(year, month, std::min(day, first.daysInMonth())), QTime(hour, minute, second));
}

QDateTime dateBeforeTyping(const QDateTimeEdit* edit)
{
    const QDateTime before = edit->property(kDateBefore).toDateTime();
    return before.isValid() ? before : edit->dateTime();
}

// Shows the nearest date to what is typed so far, the caret on the section the next key goes to.
void showTypedDate(QDateTimeEdit* edit)
{
    const TypedDate typed = readTypedDate(edit, edit->property(kDateTyped).toString());
    const auto value = typedDateTime(edit, typed, dateBeforeTyping(edit), false);
    if (value)
        edit->setDateTime(*value);
    edit->setProperty(kDateShown, edit->dateTime());
    int next = int(typed.sections.size());
    if (!typed.sections.isEmpty() && !typed.sections.last().ended)
        next -= 1;
    edit->setCurrentSectionIndex(std::clamp(next, 0, edit->sectionCount() - 1));
}

// The next key typed goes to the first section.
void startDateTyping(QDateTimeEdit* edit)
{
    edit->setProperty(kDateFresh, true);
    edit->setProperty(kDateTyped, QString());
    edit->setProperty(kDateBefore, edit->dateTime());
}

// What was typed, unless the form has put another date into the box since: that ends the typing.
QString typedText(const QDateTimeEdit* edit)
{
    const QString text = edit->property(kDateTyped).toString();
    return !text.isEmpty() && edit->property(kDateShown).toDateTime() == edit->dateTime() ? text : QString();
}

void endDateTyping(QDateTimeEdit* edit)
{
    edit->setProperty(kDateFresh, false);
    edit->setProperty(kDateTyped, QString());
}

// Judges the text typed into the box, once its typing ends. A date: the box holds it, true. Not a
// date: said, the box back at the date it held before the typing, the focus on it, false.
bool judgeDateTyping(QDateTimeEdit* edit)
{
    const QString text = typedText(edit);
    endDateTyping(edit);
    if (text.isEmpty() || edit->isReadOnly())
        return true;
    const QDateTime before = dateBeforeTyping(edit);
    if (const auto value = typedDateTime(edit, readTypedDate(edit, text), before, true)) {
        edit->setDateTime(*value);
        return true;
    }
    const QString example =
        edit->locale().toString(QDateTime(QDate(2026, 12, 15), QTime(10, 30)), edit->displayFormat());
    edit->setProperty(kDateAsking, true);
    msgBox(text + QStringLiteral(" is not a date; type it as the box shows it, for example ") + example +
               QStringLiteral("."),
           MsgButtons::Ok, MsgIcon::Exclamation);
    edit->setProperty(kDateAsking, false);
    edit->setDateTime(before);
    edit->setFocus(Qt::OtherFocusReason);
    startDateTyping(edit);
    return false;
}

// A click that takes the focus from a date box does so before the click reaches the clicked
// widget: when the box refused its text, the click is dropped (the button is not pressed).
bool g_dropPress = false;

void dropThePressUnderway()
{
    g_dropPress = true;
    QTimer::singleShot(0, [] { g_dropPress = false; });
}

// The date box that has the focus, or null.
QDateTimeEdit* focusedDateBox()
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return nullptr;
    if (auto* date = qobject_cast<QDateTimeEdit*>(w))
        return date;
    return qobject_cast<QDateTimeEdit*>(w->parentWidget());
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

bool dateBoxEvent(QDateTimeEdit* edit, QEvent* event, QWidget* form)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        // Back from the box's own calendar, or from a question or message about its date: the
        // typing goes on as it was.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || edit->property(kDateAsking).toBool())
            return false;
        startDateTyping(edit);
        edit->setProperty(kDateClick, reason == Qt::MouseFocusReason);
        return false;
    }
    case QEvent::MouseButtonPress:
        // A click on a box that has the focus already ends the typing and starts it again from the
        // left.
        if (!edit->property(kDateClick).toBool()) {
            if (!judgeDateTyping(edit))
                return true;
            startDateTyping(edit);
        }
        return false;
    case QEvent::MouseButtonRelease:
        edit->setProperty(kDateClick, false);
        return false;
    case QEvent::KeyPress: {
        if (edit->isReadOnly())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (isModifierKey(key->key()))
            return false;
        const QString typed = typedText(edit);
        const bool typing = edit->property(kDateFresh).toBool() || !typed.isEmpty();
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            // A shortcut or a date key: what was typed is judged first.
            return !judgeDateTyping(edit);
        }
        const QString text = key->text();
        const QChar c = text.isEmpty() ? QChar() : text.at(0);
        if (isAsciiDigit(c) || c.isLetter() || (!typed.isEmpty() && isDateSeparator(c))) {
            if (!typing)
                startDateTyping(edit);   // after a key of Qt's own the typing starts again from the left
            if (edit->property(kDateFresh).toBool()) {
                edit->setProperty(kDateFresh, false);
                edit->setProperty(kDateBefore, edit->dateTime());
            }
            edit->setProperty(kDateTyped, typedText(edit) + c);
            showTypedDate(edit);
            return true;
        }
        if (!typed.isEmpty() && key->key() == Qt::Key_Backspace) {
            edit->setProperty(kDateTyped, typed.chopped(1));
            showTypedDate(edit);
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Tab: case Qt::Key_Backtab:
            // Qt's own (the caret to the next section), or a grid's (the next cell, the box left).
            if (typed.isEmpty() || insideItemView(edit, form))
                return false;
            // After typing, Tab leaves the box, the text judged first.
            if (judgeDateTyping(edit)) {
                auto move = &FocusMover::focusNextPrevChild;
                (form->*move)(key->key() == Qt::Key_Tab);
            }
            return true;
        case Qt::Key_Return: case Qt::Key_Enter:
            return false;   // judged as the box is left, or as Enter presses a button
        default:
            // Escape, or a key of Qt's own: the typing ends here.
            return !judgeDateTyping(edit);
        }
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || edit->isReadOnly() ||
            edit->property(kDateAsking).toBool())
            return false;
        // Not a date: the box keeps the focus, and its own leave step does not run.
        if (!judgeDateTyping(edit)) {
            if (reason == Qt::MouseFocusReason)
                dropThePressUnderway();
            return true;
        }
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

// The text typed into the focused date box of the form, judged before a step that ends its typing
// without the box's own events (a button pressed by a click, Enter or a shortcut; a menu). True when
// the step may go on.
bool judgeFocusedDateBox(QWidget* form)
{
    QDateTimeEdit* date = focusedDateBox();
    if (!date || !form->isAncestorOf(date) || typedText(date).isEmpty())
        return true;
    return judgeDateTyping(date);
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
        // A shortcut (a button's, a menu's) or a click anywhere but on the box itself ends the
        // typing in the form's focused date box: a text that is not a date stops it.
        if (type == QEvent::MouseButtonPress && g_dropPress) {
            g_dropPress = false;
            return true;
        }
        if (type == QEvent::Shortcut || (type == QEvent::MouseButtonPress && watched->isWidgetType())) {
            QDateTimeEdit* focused = focusedDateBox();
            auto* pressed = static_cast<QWidget*>(watched);   // read only for a press
            if (focused && (type == QEvent::Shortcut || (pressed != focused && !focused->isAncestorOf(pressed))) &&
                !judgeFocusedDateBox(form_))
                return true;
        }
        auto* date = qobject_cast<QDateTimeEdit*>(watched);
        if (!date && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) && watched->parent())
            date = qobject_cast<QDateTimeEdit*>(watched->parent());   // the box's own text line
        if (date && (type == QEvent::KeyPress || type == QEvent::FocusIn || type == QEvent::FocusOut ||
                     type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
            form_->isAncestorOf(date) && dateBoxEvent(date, event, form_))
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
                if (!judgeFocusedDateBox(form_))
                    return true;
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

// Selects the box's text when the click that gave it the focus ends; gone after that, a key or the
// focus leaving.
class SelectOnRelease : public QObject {
public:
    explicit SelectOnRelease(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_)
            return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonRelease && type != QEvent::KeyPress && type != QEvent::FocusOut)
            return false;
        if (type == QEvent::MouseButtonRelease)
            box_->selectAll();
        box_->removeEventFilter(this);
        setObjectName(QString());
        deleteLater();
        return false;
    }

private:
    QLineEdit* box_;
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

void selectDrawnNumber(QLineEdit* box)
{
    if (!box || box->text().isEmpty())
        return;
    box->selectAll();
    constexpr const char* kName = "vitaloraSelectOnRelease";
    if (!box->findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly))
        (new SelectOnRelease(box))->setObjectName(QString::fromLatin1(kName));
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
