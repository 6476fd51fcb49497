#pragma once
// What the windows of the IPD bill corrections share: their buttons, headings and number boxes
// placed in pixels, and the leave check of their code boxes.

#include "ui/form_widgets.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>

namespace vitalora::correction_widgets {

inline QPushButton* placedButton(QWidget* parent, const char* name, const char* caption, int x, int y, int w)
{
    auto* b = button(QString::fromLatin1(caption), name, parent);
    b->setGeometry(x, y, w, 28);
    return b;
}

inline QLabel* headingLabel(QWidget* parent, const char* name, const char* text, int x, int y, int w)
{
    auto* label = place(new QLabel(QString::fromLatin1(text), parent), name, x, y, w, 28);
    QFont big = label->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    label->setFont(big);
    return label;
}

inline ZevNum* numberBox(QWidget* parent, const char* name, int decimals, int x, int y, int w)
{
    auto* box = place(new ZevNum(parent), name, x, y, w);
    box->setDecimals(decimals);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// Runs check(watched) when a box of the visible form loses the focus to another of its controls
// (not to exempt, the form's way out), once at a time.
template <typename Check>
void onCheckedLeave(const QWidget* form, QObject* watched, QEvent* event, const QWidget* exempt, bool& checking,
                    Check&& check)
{
    if (event->type() != QEvent::FocusOut || !form->isVisible() || checking ||
        !isCheckedLeave(static_cast<QFocusEvent*>(event), exempt))
        return;
    checking = true;
    check(watched);
    checking = false;
}

}  // namespace vitalora::correction_widgets
