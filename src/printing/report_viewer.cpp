// The report viewer.

#include "printing/report_viewer.h"

#include "core/handler_guard.h"
#include "printing/page_painter.h"
#include "printing/report_layout.h"
#include "printing/report_printer.h"
#include "ui/form_widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vitalora {

namespace {

// Shows a PageModel one page at a time at a chosen zoom, with buttons to move through it and print
// it. Pages come in by formatting the report source or straight through setPages, which keeps its
// own copy. A change of page or zoom sets page_ or zoom_ and then calls refresh, which brings the
// label, the buttons and the page widget into line. The page widget holds no page state: it reads
// the viewer's fields whenever it paints.
constexpr int kZooms[] = {65, 75, 100};
constexpr int kPageGap = 12;   // pixels of grey round the page

}  // namespace

// The page at the viewer's zoom, on a grey ground.
class ReportViewer::PageView : public QWidget {
public:
    explicit PageView(ReportViewer* viewer) : QWidget(viewer), viewer_(viewer) {}

    // Pixels per twip. At 75 per cent and 15 twips to the pixel this is 0.05, so paper 12240 twips
    // wide is drawn 612 pixels wide.
    double scale() const { return viewer_->zoom_ / 100.0 / kTwipsPerPixel; }
    QSize sizeHint() const override
    {
        const QSize paper = viewer_->model_.paper;
        return QSize(qRound(paper.width() * scale()) + 2 * kPageGap, qRound(paper.height() * scale()) + 2 * kPageGap);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        const QSize paper = viewer_->model_.paper;
        const QRect sheet(kPageGap, kPageGap, qRound(paper.width() * scale()), qRound(paper.height() * scale()));
        painter.fillRect(sheet.translated(3, 3), QColor(64, 64, 64));
        painter.fillRect(sheet, Qt::white);
        // page_ is 0 while the model is empty; the sheet then stays blank and at() is not reached
        // with -1.
        if (viewer_->page_ < 1 || viewer_->page_ > viewer_->pageCount())
            return;
        // The origin moves before the clip is set, because the clip rectangle is given from the
        // sheet's corner; text that runs past the paper is cut off there.
        painter.translate(sheet.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), sheet.size()));
        paintPage(painter, viewer_->model_.pages.at(viewer_->page_ - 1), scale());
    }

private:
    ReportViewer* viewer_;
};

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CRViewer1"));
    cboZoom = named(new QComboBox(this), "cboZoom");
    for (int z : kZooms)
        cboZoom->addItem(QStringLiteral("%1%").arg(z), z);
    cmdFirst = button(QStringLiteral("|<"), "cmdFirst", this);
    cmdBack = button(QStringLiteral("<"), "cmdBack", this);
    cmdNext = button(QStringLiteral(">"), "cmdNext", this);
    cmdLast = button(QStringLiteral(">|"), "cmdLast", this);
    lblPage = named(new QLabel(this), "lblPage");
    cmdPrint = button(QStringLiteral("&Print"), "cmdPrint", this);
    cmdExit = button(QStringLiteral("E&xit"), "cmdExit", this);
    for (QPushButton* b : {cmdFirst, cmdBack, cmdNext, cmdLast})
        b->setFixedWidth(36);

    auto* bar = new QHBoxLayout;
    bar->addWidget(cboZoom);
    bar->addSpacing(12);
    bar->addWidget(cmdFirst);
    bar->addWidget(cmdBack);
    bar->addWidget(lblPage);
    bar->addWidget(cmdNext);
    bar->addWidget(cmdLast);
    bar->addStretch();
    bar->addWidget(cmdPrint);
    bar->addWidget(cmdExit);

    view_ = new PageView(this);
    scroll_ = named(new QScrollArea(this), "scrPage");
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    // activated comes from the user's choice and not from setCurrentIndex, so Zoom can set the box
    // without being called again.
    connect(cboZoom, &QComboBox::activated, this, [this](int index) { Zoom(cboZoom->itemData(index).toInt()); });
    connect(cmdFirst, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { showPage(pageCount()); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { print(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeForm(); });
    // Last, because refresh uses the label, the buttons and view_, which must exist by then.
    Zoom(100);
}

void ReportViewer::ReportSource(Report* report)
{
    report_ = report;
}

void ReportViewer::ViewReport()
{
    if (report_)
        setPages(report_->format());
}

void ReportViewer::setPages(const PageModel& model)
{
    model_ = model;
    page_ = model_.pages.isEmpty() ? 0 : 1;
    refresh();
}

void ReportViewer::Zoom(int percent)
{
    // The smaller zoom wins a tie, as the comparison is strict: 70 is 5 away from both 65 and 75
    // and becomes 65, while 90 becomes 100.
    int nearest = kZooms[0];
    for (int z : kZooms)
        if (std::abs(z - percent) < std::abs(nearest - percent))
            nearest = z;
    zoom_ = nearest;
    cboZoom->setCurrentIndex(cboZoom->findData(zoom_));
    refresh();
}

void ReportViewer::showPage(int number)
{
    // std::clamp needs its lower bound not above its upper one, so an empty model has to leave
    // here.
    if (pageCount() == 0)
        return;
    page_ = std::clamp(number, 1, pageCount());
    refresh();
}

void ReportViewer::refresh()
{
    lblPage->setText(QStringLiteral("Page %1 of %2").arg(page_).arg(pageCount()));
    cmdFirst->setEnabled(page_ > 1);
    cmdBack->setEnabled(page_ > 1);
    cmdNext->setEnabled(page_ < pageCount());
    cmdLast->setEnabled(page_ < pageCount());
    cmdPrint->setEnabled(pageCount() > 0);
    // The scroll area does not size its widget by itself here. The update is needed as well, since
    // a resize to the same size repaints nothing.
    view_->resize(view_->sizeHint());
    view_->update();
}

void ReportViewer::hidePrintAndExit()
{
    cmdPrint->hide();
    cmdExit->hide();
}

void ReportViewer::closeForm()
{
    // The form that holds the viewer: a window of its own, or a window of the main window's MDI area.
    for (QWidget* w = this; w; w = w->parentWidget()) {
        // Tested before isWindow: a form in the MDI area is no window itself, so without this the
        // loop would climb on to the main window and close that.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            sub->close();
            return;
        }
        if (w->isWindow()) {
            w->close();
            return;
        }
    }
}

void ReportViewer::print()
{
    runHandler(this, QStringLiteral("ReportViewer.Print"), [this] {
        const QString printer = dialogs().choosePrinter(report_ ? report_->selectedPrinter() : QString());
        if (!printer.isEmpty())
            printPageModel(model_, printer, 1);
    });
}

}  // namespace vitalora
