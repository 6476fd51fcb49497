#include "ui/wait_window.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace vitalora {

WidgetWaitWindow::WidgetWaitWindow(const QString& text, const QString& footer)
    : window_(new QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint))
{
    window_->setObjectName(QStringLiteral("msgform"));
    window_->setWindowTitle(QStringLiteral("Working...."));
    auto* layout = new QVBoxLayout(window_);
    text_ = new QLabel(text, window_);
    text_->setObjectName(QStringLiteral("Label1"));
    footer_ = new QLabel(footer, window_);
    footer_->setObjectName(QStringLiteral("lblftrcap"));
    footer_->setVisible(!footer.trimmed().isEmpty());
    layout->addWidget(text_);
    layout->addWidget(footer_);
    window_->setMinimumWidth(320);
    window_->show();
    repaintNow();
}

WidgetWaitWindow::~WidgetWaitWindow()
{
    delete window_.data();
}

void WidgetWaitWindow::setText(const QString& text)
{
    text_->setText(text);
    repaintNow();
}

void WidgetWaitWindow::setFooter(const QString& text)
{
    footer_->setText(text);
    footer_->setVisible(!text.trimmed().isEmpty());
    repaintNow();
}

void WidgetWaitWindow::repaintNow()
{
    window_->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace vitalora
