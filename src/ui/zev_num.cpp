#include "ui/zev_num.h"

#include "ui/input_rules.h"
#include "ui/key_helpers.h"

#include <QFocusEvent>
#include <QKeyEvent>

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

void ZevNum::typed(int character)
{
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
    if (c.isDigit() && c.unicode() < 128) {
        const qsizetype point = content.indexOf(QLatin1Char('.'));
        const bool placesUsed = point >= 0 && caret > point && content.size() - point > decimals_;
        if (placesUsed)
            return;
        if (hasSelectedText()) {
            QLineEdit::setText(QString(c));
        } else {
            QLineEdit::setText(content.left(caret) + c + content.mid(caret));
        }
        setCursorPosition(std::min<int>(caret + 1, int(text().size())));
        return;
    }
    if (c == QLatin1Char('-')) {
        if (allowNegative_ && value() > 0) {
            QLineEdit::setText(QLatin1Char('-') + content);
            setCursorPosition(caret + 1);
        }
        return;
    }
    if (c == QLatin1Char('.')) {
        if (decimals_ > 0 && !content.contains(QLatin1Char('.'))) {
            QLineEdit::setText(hasSelectedText() ? QStringLiteral("0.") : content + QLatin1Char('.'));
            setCursorPosition(int(text().size()));
        }
        return;
    }
    // Any other key is refused.
}

void ZevNum::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    savedBackground_ = backcolor();
    setBackcolor(focusColor_);
    selectAll();
}

void ZevNum::focusOutEvent(QFocusEvent* event)
{
    if (savedBackground_.isValid())
        setBackcolor(savedBackground_);
    if (!isReadOnly() && !isNumberText(text()))
        resetContent();
    QLineEdit::focusOutEvent(event);
}

}  // namespace vitalora
