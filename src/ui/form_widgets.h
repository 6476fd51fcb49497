#pragma once
// Small helpers for forms built in code: every control carries its given name as objectName.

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
