#pragma once
// Small helpers for forms built in code: every control carries its given name as objectName.

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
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

}  // namespace vitalora
