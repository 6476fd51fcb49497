#pragma once
// ZevNum: the program's number input control, a single-line text box whose content is always a
// number. It takes digits, a decimal point while Decimals is above 0 and the content has none, and
// a minus sign in front of a positive number while AllowNegative is set (typed on a zero, the minus
// waits for the first digit, so "-50" reads -50); a digit after the point is refused once all the
// decimal places are used. A refused character is never dropped without a word: the box beeps,
// shows why beside it and raises Refused. An empty or unreadable content falls back to "0". Getting the focus selects the whole number (so the first digit replaces it) and turns the
// background FocusColor. Typed characters go in at the caret.
//
// The box's own properties are QLineEdit's: read-only (the original "Locked"), font and enabled
// state.

#include <QColor>
#include <QLineEdit>
#include <QVariant>

namespace vitalora {

class ZevNum : public QLineEdit {
    Q_OBJECT
public:
    explicit ZevNum(QWidget* parent = nullptr);

    int Decimals() const { return decimals_; }
    void setDecimals(int decimals) { decimals_ = decimals; }
    bool AllowNegative() const { return allowNegative_; }
    void setAllowNegative(bool allow) { allowNegative_ = allow; }
    const QString& code() const { return code_; }   // a free tag for the host
    void setCode(const QString& code) { code_ = code; }

    QColor ForeColor() const { return palette().color(QPalette::Text); }
    void setForeColor(const QColor& colour);
    QColor backcolor() const { return palette().color(QPalette::Base); }
    void setBackcolor(const QColor& colour);
    QColor FocusColor() const { return focusColor_; }
    void setFocusColor(const QColor& colour) { focusColor_ = colour; }

    // The content. setText shows a value as numberBoxText does with Decimals: rounded to the
    // decimal places, a whole number for 0 decimals, "0" for anything that is not a number.
    QString Text() const { return text(); }
    void setText(const QVariant& value);
    // The content's value.
    double value() const;
    // Why the last refused character was refused; empty when none was since the box got the focus.
    const QString& lastRefusal() const { return lastRefusal_; }

Q_SIGNALS:
    // Raised read-only or not.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // A typed character that the control took (the key value is 0: the control has handled it).
    // Not raised while the box is read-only.
    void KeyPress(int keyAscii);
    void Change();
    // A typed character was refused; why, as shown to the user.
    void Refused(const QString& why);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void contentChanged();
    void resetContent();
    void typed(int character);
    void refuse(const QString& why);

    int decimals_ = 0;
    bool allowNegative_ = false;
    QString code_;
    QString lastRefusal_;
    bool minusPending_ = false;
    QColor focusColor_ = QColor(210, 240, 251);
    QColor savedBackground_;
};

}  // namespace vitalora
