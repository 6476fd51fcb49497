#pragma once
// ZevText: the program's text input control, a single-line text box with its own input rules:
// - a text format applied to the whole content at each change (TextFormatCode: as typed, lower,
//   upper, title case, or the code form);
// - the single quote refused when AllowQuotes is false (a message, then the quote is removed);
// - a YES/NO mode (Format 1) that accepts only the letters Y and N;
// - Shift+F3 cycles the selected text through upper, lower and title case (text format 0 only);
// - the background turns FocusColor while the box has the focus.
// Typed characters are edited in by the control itself and go in at the caret.
//
// The box's own properties are QLineEdit's: read-only (the original "Locked"), echo mode
// (a password character), alignment, maximum length, font and enabled state.

#include <QColor>
#include <QLineEdit>

namespace vitalora {

class ZevText : public QLineEdit {
    Q_OBJECT
public:
    explicit ZevText(QWidget* parent = nullptr);

    bool AllowQuotes() const { return allowQuotes_; }
    void setAllowQuotes(bool allow) { allowQuotes_ = allow; }

    // 1: YES/NO mode; the box then shows "YES". 0: the box shows the stored text.
    int Format() const { return format_; }
    void setFormat(int format);

    int TextFormat() const { return textFormat_; }
    void setTextFormat(int format) { textFormat_ = format; }   // applies from the next change

    const QString& code() const { return code_; }   // a free tag for the host
    void setCode(const QString& code) { code_ = code; }

    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor& colour);
    QColor backcolor() const { return backColor_; }
    void setBackcolor(const QColor& colour);
    QColor FocusColor() const { return focusColor_; }
    void setFocusColor(const QColor& colour) { focusColor_ = colour; }

    // The stored text: the content as the control last took it (after the format). In YES/NO mode
    // setText stores the value upper-cased and shows it when it is YES or NO, else YES. (Setting
    // the text through a QLineEdit pointer runs the change rules but not the YES/NO rule.)
    const QString& Text() const { return text_; }
    void setText(const QString& text);

    // Title case, as the TitleCase format writes it.
    static QString GetFormattedText(const QString& text);

Q_SIGNALS:
    // Not raised while the box is read-only.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // A typed character that the control took (the key value is 0: the control has handled it).
    void KeyPress(int keyAscii);
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void contentChanged();
    void writeContent(const QString& content);
    void cycleCase();
    void setBase(const QColor& colour);

    bool allowQuotes_ = true;
    int format_ = 0;
    int textFormat_ = 0;
    QString code_;
    QColor foreColor_ = Qt::black;
    QColor backColor_ = Qt::white;
    QColor focusColor_ = QColor(210, 240, 251);
    QString text_;
    int caseCycle_ = 0;
};

}  // namespace vitalora
