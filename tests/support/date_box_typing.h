#pragma once
// A date box typed as a clerk types it, after the focus came to it one of the ways a clerk gives it:
// the window opening with the box focused, a click on it, Tab from the control before it, or a
// click on the box that has the focus already. The digits go as key events to the widget that has
// the focus.

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace vitalora::test {

enum class FocusRoute { Opening, Click, Tab, ClickOnFocused };

inline const char* routeName(FocusRoute route)
{
    switch (route) {
    case FocusRoute::Opening:
        return "the window opening with it focused";
    case FocusRoute::Click:
        return "a click";
    case FocusRoute::Tab:
        return "Tab";
    case FocusRoute::ClickOnFocused:
        return "a click on the box focused already";
    }
    return "";
}

inline const FocusRoute kFocusRoutes[] = {FocusRoute::Opening, FocusRoute::Click, FocusRoute::Tab,
                                          FocusRoute::ClickOnFocused};

// The control Tab leaves for the box: the last one before it in the focus chain that takes Tab.
inline QWidget* controlBefore(QWidget* box)
{
    for (QWidget* w = box->previousInFocusChain(); w && w != box; w = w->previousInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && w->window() == box->window() &&
            !box->isAncestorOf(w))
            return w;
    return nullptr;
}

inline void clickOn(QDateTimeEdit* box)
{
    QLineEdit* line = box->findChild<QLineEdit*>();
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() / 2, line->height() / 2));
}

// Gives the box of a shown, active window the focus by route (Opening: it has it already, as the
// window opened), then types the digits on the focused widget.
inline void typeIntoDateBox(QDateTimeEdit* box, FocusRoute route, const QString& digits)
{
    switch (route) {
    case FocusRoute::Opening:
        break;
    case FocusRoute::Click:
        if (QWidget* before = controlBefore(box))
            before->setFocus(Qt::OtherFocusReason);
        ASSERT_FALSE(box->hasFocus());
        clickOn(box);
        break;
    case FocusRoute::Tab: {
        // Tab from the control before it, or (where the window's own order sends that Tab
        // elsewhere) Shift+Tab from the control Tab leaves it for.
        QWidget* before = controlBefore(box);
        ASSERT_NE(before, nullptr);
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() != box && QApplication::focusWidget()) {
            box->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(box, Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        }
        break;
    }
    case FocusRoute::ClickOnFocused:
        box->setFocus(Qt::TabFocusReason);
        // A key of the box's own first (Right moves to the next section), then the click.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        clickOn(box);
        break;
    }
    ASSERT_EQ(QApplication::focusWidget(), box) << routeName(route);
    for (const QChar c : digits)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// Texts a clerk types into a date box (without a time) as the box shows it, each with the day the
// box holds after (none: not a date, refused), the box holding 1 December 2026 or 1 January 2024
// before.
struct TypedDateCase {
    const char* typed;
    QDate day;
};
inline const TypedDateCase kTypedDates[] = {
    {"15122026", QDate(2026, 12, 15)},
    {"15/Dec/2026", QDate(2026, 12, 15)},
    {"15/dec/26", QDate(2026, 12, 15)},
    {"15 December 2026", QDate(2026, 12, 15)},
    {"15Dec2026", QDate(2026, 12, 15)},
    {"28/Dec/2026 10:30", QDate(2026, 12, 28)},
    {"15/Dec/26", QDate(2026, 12, 15)},
    {"15/Mar/2025", QDate(2025, 3, 15)},
    {"31/Feb/2026", {}},
    {"31022026", {}},
    {"15/Xyz/2026", {}},
};

// What the box says of a text that is not a date; example: the box's own form of 15 December 2026.
inline QString notADate(const QString& typed, const QString& example)
{
    return typed + QStringLiteral(" is not a date; type it as the box shows it, for example ") + example + u'.';
}

} // namespace vitalora::test
