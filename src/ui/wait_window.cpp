#include "ui/wait_window.h"

#include "data/load_pause.h"
#include "ui/form_widgets.h"
#include "ui/wait_texts.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace vitalora {

namespace {

// The caption and, after the first line break, the table name of a port text.
std::pair<QString, QString> captionAndTable(const QString& text)
{
    const qsizetype lineBreak = text.indexOf(u'\n');
    if (lineBreak < 0)
        return {text, QString()};
    return {text.left(lineBreak), text.mid(lineBreak + 1)};
}

}  // namespace

// ---- msgform

msgform::msgform(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("msgform"));
    setWindowTitle(QStringLiteral("Working...."));
    setFixedSize(440, 112);
    Label1 = named(new QLabel(this), "Label1");
    Label1->setGeometry(16, 16, 408, 40);
    Label1->setWordWrap(true);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = named(new QLabel(this), "Label2");
    Label2->setGeometry(16, 4, 408, 10);
    Label3 = named(new QLabel(this), "Label3");
    Label3->setGeometry(16, 58, 408, 6);
    lblftrcap = named(new QLabel(this), "lblftrcap");
    lblftrcap->setGeometry(16, 64, 408, 42);
    lblftrcap->setWordWrap(true);
    lblftrcap->hide();
}

void msgform::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        loaded_ = true;
        Label1->setText(msgformMainLine(tname));
        lblftrcap->setVisible(msgformShowsFooter(ftrcaption));
        lblftrcap->setText(ftrcaption);
    }
    QWidget::showEvent(event);
}

// ---- PRMSG

PRMSG::PRMSG(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("PRMSG"));
    setWindowTitle(QStringLiteral("Performing Task"));
    setFixedSize(440, 64);
    PB1 = named(new QProgressBar(this), "PB1");
    PB1->setGeometry(16, 18, 408, 26);
    PB1->setRange(0, 0);
    PB1->setValue(0);
}

// ---- frmwaitcap

frmwaitcap::frmwaitcap(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmwaitcap"));
    setWindowTitle(QString());
    setFixedSize(420, 96);
    Label1 = named(new QLabel(QStringLiteral("Please Wait while Reporting in Progress......."), this), "Label1");
    Label1->setGeometry(16, 20, 330, 24);
    Label2 = named(new QLabel(QStringLiteral("/"), this), "Label2");
    Label2->setGeometry(356, 12, 48, 40);
    Label2->setAlignment(Qt::AlignCenter);
    QFont big = Label2->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 2);
    Label2->setFont(big);
    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmwaitcap::Timer1_Timer);
    Timer1->start();
}

void frmwaitcap::Timer1_Timer()
{
    Label2->setText(nextSpinnerText(Label2->text()));
}

void frmwaitcap::reject()
{
    QDialog::reject();
    close();   // hidden first, so that the close is not turned into another reject
}

// ---- the wait-window port

WidgetWaitWindow::WidgetWaitWindow(const QString& text, const QString& footer) : window_(new msgform)
{
    const auto [caption, table] = captionAndTable(text);
    window_->tname = table;
    window_->ftrcaption = footer;
    window_->show();
    if (!caption.isEmpty())
        window_->setWindowTitle(caption);
    repaintNow();
}

WidgetWaitWindow::~WidgetWaitWindow()
{
    delete window_.data();
}

void WidgetWaitWindow::setText(const QString& text)
{
    if (!window_)
        return;
    const auto [caption, table] = captionAndTable(text);
    window_->setWindowTitle(caption);
    if (!table.isEmpty()) {
        window_->tname = table;
        window_->Label1->setText(msgformMainLine(table));
    }
    repaintNow();
}

void WidgetWaitWindow::setFooter(const QString& text)
{
    if (!window_)
        return;
    window_->ftrcaption = text;
    window_->lblftrcap->setText(text);
    window_->lblftrcap->setVisible(msgformShowsFooter(text));
    repaintNow();
}

void WidgetWaitWindow::repaintNow()
{
    window_->repaint();
    serveEvents(QEventLoop::ExcludeUserInputEvents);
}

ProgressWaitWindow::ProgressWaitWindow(const QString& caption, qsizetype maximum) : window_(new PRMSG)
{
    window_->PB1->setRange(0, int(std::clamp<qsizetype>(maximum, 0, std::numeric_limits<int>::max())));
    if (!caption.isEmpty())
        window_->setWindowTitle(caption);
    window_->show();
    setProgress(0);
}

ProgressWaitWindow::~ProgressWaitWindow()
{
    delete window_.data();
}

void ProgressWaitWindow::setText(const QString& text)
{
    if (window_)
        window_->setWindowTitle(text);
}

void ProgressWaitWindow::setFooter(const QString&) {}

void ProgressWaitWindow::setProgressMaximum(qsizetype maximum)
{
    if (window_)
        window_->PB1->setMaximum(int(std::clamp<qsizetype>(maximum, 0, std::numeric_limits<int>::max())));
}

void ProgressWaitWindow::setProgress(qsizetype value)
{
    if (!window_)
        return;
    window_->PB1->setValue(int(std::clamp<qsizetype>(value, 0, window_->PB1->maximum())));
    window_->repaint();
    serveEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace vitalora
