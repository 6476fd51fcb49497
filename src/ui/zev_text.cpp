/*
 * Turns each key press into an edit of a single-line text box and keeps a stored copy of its text
 * in step with what is shown. Keys are handled by the control itself, which then writes the
 * content; the textChanged signal leads back into contentChanged, where the format and the quote
 * rule are applied and text_ is updated. Writes made by the program take the same path, so both
 * rules hold for them too. A read-only box skips those rules, and its keys go straight to
 * QLineEdit. The background follows the focus without altering the stored colour.
 */
#include "ui/zev_text.h"

#include "data/ui_ports.h"
#include "ui/input_rules.h"
#include "ui/key_helpers.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace vitalora {

namespace {
const QString kYes = QStringLiteral("YES");
const QString kNo = QStringLiteral("NO");

// Exact and case-sensitive, so callers upper-case first: "yes" does not pass.
bool isYesNo(const QString& text)
{
    return text == kYes || text == kNo;
}
}  // namespace

ZevText::ZevText(QWidget* parent) : QLineEdit(parent)
{
    setForeColor(foreColor_);
    setBase(backColor_);
    connect(this, &QLineEdit::textChanged, this, &ZevText::contentChanged);
}

void ZevText::setFormat(int format)
{
    format_ = format;
    // Any format but 0 shows YES, while the key and focus rules test for 1.
    writeContent(format != 0 ? kYes : text_);
}

void ZevText::setForeColor(const QColor& colour)
{
    foreColor_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

void ZevText::setBackcolor(const QColor& colour)
{
    backColor_ = colour;
    // With the focus in the box the new colour is just stored; focusOutEvent paints it.
    if (!hasFocus())
        setBase(colour);
}

void ZevText::setText(const QString& text)
{
    // Stored here as well as in contentChanged, which does not run when the content stays the same
    // and returns early on a read-only box.
    text_ = text;
    writeContent(text);
    if (format_ == 1) {
        // "no" is first written as it is, then stored and shown as "NO".
        text_ = text_.toUpper();
        writeContent(isYesNo(text_) ? text_ : kYes);
    }
}

QString ZevText::GetFormattedText(const QString& text)
{
    return titleCase(text);
}

void ZevText::writeContent(const QString& content)
{
    // The qualified call avoids this class's own setText, which would apply the YES/NO rule again.
    // QLineEdit signals textChanged only when the text differs, which ends the recursion through
    // contentChanged.
    QLineEdit::setText(content);
}

// Runs on every change of the content, typed or set; writing a converted content back runs it
// once more, and that second pass finds nothing to convert.
void ZevText::contentChanged()
{
    if (isReadOnly())
        return;
    if (!hasSelectedText()) {
        const QString content = text();
        const QString converted = applyTextFormat(content, textFormat_);
        if (converted != content) {
            // The nested pass raises Change itself, so a converted entry raises it twice.
            writeContent(converted);
            setCursorPosition(text().size());
        }
        text_ = text();
    }
    if (!allowQuotes_ && text().contains(QLatin1Char('\''))) {
        msgBox(QStringLiteral("The Software Does Not Support ' (Single Quote), You Can Use ` (Reverse Quote Instead)"),
               MsgButtons::Ok, MsgIcon::Critical);
        QString cleaned = text();
        cleaned.remove(QLatin1Char('\''));
        writeContent(cleaned);
        setFocus();
    }
    Q_EMIT Change();
}

void ZevText::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The keypad flag is dropped for this comparison; KeyDown still reports it.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F3 && mods == Qt::ShiftModifier && textFormat_ == AsTyped)
        cycleCase();
    Q_EMIT KeyDown(event->key(), event->modifiers());

    const int typed = typedCharacter(event);
    if (typed < 0) {
        QLineEdit::keyPressEvent(event);   // navigation, Delete, clipboard and the like
        return;
    }
    if (typed == 13) {
        // Enter changes nothing; it goes on as usual (returnPressed, the dialog's default button).
        Q_EMIT KeyPress(0);
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();

    if (format_ == 1) {
        // Either case of Y or N is taken. Backspace arrives here as character 8 and gets the
        // message too.
        const QChar c = QChar(typed).toUpper();
        if (c == QLatin1Char('Y')) {
            writeContent(kYes);
        } else if (c == QLatin1Char('N')) {
            writeContent(kNo);
        } else {
            msgBox(QStringLiteral("PLEASE ENTER YES OR NO"), MsgButtons::Ok, MsgIcon::Exclamation);
            setFocus();
            return;
        }
        Q_EMIT KeyPress(0);
        return;
    }

    if (typed == 8) {
        backspace();   // the selection, else the character before the caret
    } else {
        // A typed character replaces the whole content when any text is selected.
        if (hasSelectedText())
            selectAll();
        const int caret = hasSelectedText() ? 0 : cursorPosition();
        insert(QString(QChar(typed)));
        // The insert may have converted the content and sent the caret to the end, so it is put
        // back after the new character: x typed after the A of "ABC" in upper case gives "AXBC"
        // with the caret at 2, not 4. The limit covers a quote that was removed again.
        setCursorPosition(std::min<int>(caret + 1, int(text().size())));
    }
    Q_EMIT KeyPress(0);
}

void ZevText::cycleCase()
{
    const int start = selectionStart();
    const QString selected = selectedText();
    const QString replaced = caseCycle_ == 0 ? selected.toUpper()
        : caseCycle_ == 1                    ? selected.toLower()
                                             : titleCase(selected);
    // Advances even with nothing selected, and a new selection does not restart the cycle.
    caseCycle_ = (caseCycle_ + 1) % 3;
    if (start < 0)
        return;
    insert(replaced);
    // Selected again so the next Shift+F3 works on the same text. The new length is used because
    // upper case can lengthen it, as ß becomes SS.
    setSelection(start, int(replaced.size()));
}

void ZevText::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    setBase(focusColor_);
}

void ZevText::focusOutEvent(QFocusEvent* event)
{
    // A popup menu or a switch to another window is not leaving, so a half-edited content is kept,
    // though the background still changes back.
    const bool leaving = event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
    if (leaving && format_ == 1 && !isReadOnly() && !isYesNo(text().trimmed()))
        writeContent(isYesNo(text_) ? text_ : kYes);
    setBase(backColor_);
    QLineEdit::focusOutEvent(event);
}

void ZevText::setBase(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

}  // namespace vitalora
