#pragma once
// Small helpers for forms built in code: every control carries its given name as objectName.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QString>

namespace vitalora {

template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A control with its given name at its place in its parent (pixels; one text line high unless told).
template <typename W>
W* place(W* widget, const char* name, int x, int y, int w, int h = 22)
{
    named(widget, name)->setGeometry(x, y, w, h);
    return widget;
}

// A text box with its given name at its place.
inline QLineEdit* edit(QWidget* parent, const char* name, int x, int y, int w)
{
    return place(new QLineEdit(parent), name, x, y, w);
}

// A text box with its given name whose text stands at the right (an amount's box or cell editor).
inline QLineEdit* rightAlignedEdit(QWidget* parent, const char* name)
{
    auto* box = named(new QLineEdit(parent), name);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// The check behind a money box: the pattern, anchored to the whole text, compiled once for every
// box of every window (a regular expression validator compiles its own copy in each window). A
// whole match is acceptable; an empty text or the start of an amount is still being typed.
class MoneyBoxValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        static const QRegularExpression money(QRegularExpression::anchoredPattern(QStringLiteral(
            "-?(\\d{0,10}|\\d{1,3}(,\\d{3}){1,2}|\\d(,\\d{3}){3}|\\d{1,2}(,\\d{2}){0,2},\\d{3}|"
            "\\d(,\\d{2}){3},\\d{3})(\\.\\d{0,2})?")));
        const QRegularExpressionMatch match = money.match(input, 0, QRegularExpression::PartialPreferCompleteMatch);
        if (match.hasMatch())
            return Acceptable;
        if (input.isEmpty() || match.hasPartialMatch())
            return Intermediate;
        pos = int(input.size());
        return Invalid;
    }
};

// A money box takes up to 10 digits before the point, plain or in whole groupings of thousands
// (5,000) or lakhs (1,00,000), and at most two decimals. A typed minus stays in the box, so that
// the save refuses the negative amount with its reason (Amount::read) rather than the box
// dropping the sign unseen.
inline void takeMoneyOnly(QLineEdit* box)
{
    box->setValidator(new MoneyBoxValidator(box));
}

// A push button that Enter does not press by default (the form's key helpers press the focused
// one).
inline QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

// Closes a form: its MDI window when it is one, else the form itself (which ends a modal show).
inline void closeFormWindow(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        sub->close();
    else
        form->close();
}

// A caption label placed on the form.
inline QLabel* caption(const char* text, QWidget* parent, int x, int y, int w = 90)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(x, y, w, 22);
    return label;
}

// A check box of a panel of rules, one under another.
inline QCheckBox* ruleBox(QWidget* parent, const char* name, const char* text, int y)
{
    return place(new QCheckBox(QString::fromLatin1(text), parent), name, 12, y, 180);
}

// A size or position given in twips, in pixels (15 twips a pixel).
inline int px(int twips)
{
    return qRound(twips / 15.0);
}

// The same, cut to whole pixels.
constexpr int twips(double value)
{
    return int(value / 15);
}

}  // namespace vitalora
