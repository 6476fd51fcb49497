#include "ui/zev_num.h"

#include "ui/input_rules.h"
#include "ui/key_helpers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolTip>

#include <utility>

namespace vitalora {

ZevNum::ZevNum(QWidget* parent) : QLineEdit(parent)
{
    setMinimumSize(10, 13);
    setForeColor(Qt::black);
    setBackcolor(Qt::white);
    connect(this, &QLineEdit::textChanged, this, &ZevNum::contentChanged);
    setText(0);
}

void ZevNum::setForeColor(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

void ZevNum::setBackcolor(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

void ZevNum::setText(const QVariant& value)
{
    QLineEdit::setText(numberBoxText(value, decimals_));
}

double ZevNum::value() const
{
    return text().trimmed().toDouble();
}

void ZevNum::resetContent()
{
    QLineEdit::setText(QStringLiteral("0"));
    setCursorPosition(1);
}

// Runs on every change of the content; a reset changes it again, so the host hears of the "0" too.
void ZevNum::contentChanged()
{
    if (isReadOnly())
        return;
    if (text().trimmed().isEmpty() || !isNumberText(text()))
        resetContent();
    Q_EMIT Change();
}

void ZevNum::keyPressEvent(QKeyEvent* event)
{
    Q_EMIT KeyDown(event->key(), event->modifiers());
    const int character = typedCharacter(event);
    if (isReadOnly() || character < 0) {
        QLineEdit::keyPressEvent(event);   // navigation, Delete, clipboard and the like
        return;
    }
    typed(character);
    if (text().trimmed().isEmpty())
        resetContent();
    Q_EMIT KeyPress(0);
    if (character == 13)
        QLineEdit::keyPressEvent(event);   // Enter goes on as usual (returnPressed, default button)
    else
        event->accept();
}

void ZevNum::refuse(const QString& why)
{
    lastRefusal_ = why;
    QApplication::beep();
    QToolTip::showText(mapToGlobal(QPoint(0, height())), why, this);
    Q_EMIT Refused(why);
}

void ZevNum::typed(int character)
{
    const bool minusPending = std::exchange(minusPending_, false);
    const QString content = text();
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    const QChar c(character);

    if (character == 8) {
        backspace();   // the selection, else the digit before the caret
        // Emptied: the "0" stands with the caret after it, so the next digit reads as that digit.
        if (text() != QLatin1String("0") || content.size() != 1)
            return;
        setCursorPosition(1);
        return;
    }
    if (character == 13)
        return;
    if (c.isDigit() && c.unicode() < 128 && minusPending && (hasSelectedText() || content.trimmed() == u"0")) {
        if (c == QLatin1Char('0')) {
            resetContent();
            minusPending_ = true;
        } else {
            QLineEdit::setText(QLatin1Char('-') + c);
            setCursorPosition(2);
        }
        return;
    }
    if (c.isDigit() && c.unicode() < 128) {
        const qsizetype point = content.indexOf(QLatin1Char('.'));
        const bool placesUsed = point >= 0 && caret > point && content.size() - point > decimals_;
        if (placesUsed) {
            refuse(decimals_ == 0 ? QStringLiteral("Only a whole number can be typed here")
                                  : QStringLiteral("Only %1 decimal place(s) can be typed here").arg(decimals_));
            return;
        }
        if (hasSelectedText()) {
            QLineEdit::setText(QString(c));
        } else {
            QLineEdit::setText(content.left(caret) + c + content.mid(caret));
        }
        setCursorPosition(std::min<int>(caret + 1, int(text().size())));
        if (minusPending && value() > 0) {
            const int at = cursorPosition();
            QLineEdit::setText(QLatin1Char('-') + text());
            setCursorPosition(at + 1);
        } else if (minusPending && value() == 0) {
            minusPending_ = true;   // "-0" so far: the minus still waits
        }
        return;
    }
    if (c == QLatin1Char('-')) {
        if (!allowNegative_)
            refuse(QStringLiteral("A negative number cannot be typed here"));
        else if (value() > 0 && !hasSelectedText()) {
            QLineEdit::setText(QLatin1Char('-') + content);
            setCursorPosition(caret + 1);
        } else if (value() == 0 || hasSelectedText()) {
            minusPending_ = true;   // the number typed next is negative
            if (hasSelectedText())
                resetContent();
        }
        return;
    }
    if (c == QLatin1Char('.')) {
        if (decimals_ > 0 && !content.contains(QLatin1Char('.'))) {
            QLineEdit::setText(hasSelectedText() ? QStringLiteral("0.") : content + QLatin1Char('.'));
            setCursorPosition(int(text().size()));
            minusPending_ = minusPending;
        } else {
            refuse(decimals_ > 0 ? QStringLiteral("The number has its decimal point already")
                                 : QStringLiteral("Only a whole number can be typed here"));
        }
        return;
    }
    refuse(QStringLiteral("Only a number can be typed here"));
}

void ZevNum::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    savedBackground_ = backcolor();
    setBackcolor(focusColor_);
    selectAll();
    lastRefusal_.clear();
    minusPending_ = false;
}

void ZevNum::focusOutEvent(QFocusEvent* event)
{
    minusPending_ = false;
    if (savedBackground_.isValid())
        setBackcolor(savedBackground_);
    if (!isReadOnly() && !isNumberText(text()))
        resetContent();
    QLineEdit::focusOutEvent(event);
}

}  // namespace vitalora
