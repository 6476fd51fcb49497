#pragma once
// The "Working...." window: a small frameless window with a main text and an optional footer,
// painted at once and removed when the object is destroyed.

#include "data/ui_ports.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace vitalora {

class WidgetWaitWindow : public WaitWindow {
public:
    WidgetWaitWindow(const QString& text, const QString& footer);
    ~WidgetWaitWindow() override;
    void setText(const QString& text) override;
    void setFooter(const QString& text) override;
    QWidget* widget() const { return window_; }

private:
    void repaintNow();
    QPointer<QWidget> window_;
    QLabel* text_ = nullptr;
    QLabel* footer_ = nullptr;
};

}  // namespace vitalora
