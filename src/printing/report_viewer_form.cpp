// The paged report viewer.

#include "printing/report_viewer_form.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/ui_ports.h"
#include "printing/report_form_runs.h"
#include "printing/page_painter.h"
#include "printing/pdf_report_writer.h"
#include "printing/report_printer.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/small_dialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vitalora {

namespace {

// Pages through one report on screen, marks and searches it, prints it and hands its rows to the
// other report writers. The opener fills definition and the option fields, then start lays out the
// first page into pages_; the paging, printing, font and search handlers use pages_ unchecked, so
// start has to run before them. page_ is the number of the page shown, counted from 1, and changes
// through showPage. Colours, fonts and borders are written into the page items themselves, so they
// show on paper as well as on screen. Exit, Esc, Print All, Dos Printing and Setting end in
// closeReport.
constexpr int kLetterWidth = 11520;    // the page without a printer: 8 by 11 inches
constexpr int kLetterHeight = 15840;
const QColor kFoundColour(255, 0, 0);
const QColor kClickedColour(0, 0, 255);

const QString kNoPrinter =
    QStringLiteral("No printer is added. Please use Control Panel->Add Printer option to Add Printer ");

QString keyHelp()
{
    return QStringLiteral("Press Alt-{UP} for moving up \r\nPress Alt-{Down} for moving down \r\n"
                          "Press Alt-{Left} for moving left \r\nPress Alt-{Right} for moving right \r\n"
                          "Press PgUp for moving up \r\nPress PgDn for moving down \r\nPress Esc to Close ");
}

}  // namespace

// The current page at the printed size (twips / 15 = pixels).
class testform::PageView : public QWidget {
public:
    explicit PageView(testform* form) : QWidget(form), form_(form) {}
    QSize sizeHint() const override
    {
        // The scroll area asks for a size in the constructor, before start has made the pages. The
        // stand-by size is 11520 / 15 by 15840 / 15, that is 768 by 1056 pixels.
        if (!form_->pages_)
            return QSize(kLetterWidth / kTwipsPerPixel, kLetterHeight / kTwipsPerPixel);
        const QSize paper = form_->pages_->pages().paper;
        return QSize(paper.width() / kTwipsPerPixel, paper.height() / kTwipsPerPixel);
    }

protected:
    // A click marks a label blue, a double click draws a border round it.
    void mousePressEvent(QMouseEvent* event) override { mark(event->position(), false); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mark(event->position(), true); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (form_->pages_ && form_->page_ >= 1)
            paintPage(painter, form_->pages_->pages().pages.at(form_->page_ - 1), 1.0 / kTwipsPerPixel);
    }

private:
    // Finds the first text item under the mouse, in the order of the page's items, and changes
    // that one alone. Qt sends a plain press before the double click, so a double-clicked label
    // ends up both blue and bordered.
    void mark(const QPointF& at, bool border)
    {
        if (!form_->pages_ || form_->page_ < 1)
            return;
        PrintedPage& page = form_->pages_->pages().pages[form_->page_ - 1];
        // Items are placed in twips, so the mouse position is scaled up: with 15 twips to the
        // pixel, a click at (100, 40) looks for an item at (1500, 600).
        const QPoint twips = (at * kTwipsPerPixel).toPoint();
        for (qsizetype i = 0; i < page.items.size(); ++i) {
            PageItem& item = page.items[i];
            if (item.kind != PageItem::Kind::Text || !item.rect.contains(twips))
                continue;
            if (!border) {
                item.colour = kClickedColour;
            } else {
                PageItem box;
                box.kind = PageItem::Kind::Box;
                box.rect = item.rect;
                // Appending may move the list's storage and leave item dangling. The rectangle is
                // copied beforehand and the method returns straight after, so the loop does not go
                // on over the changed list.
                page.items.append(box);
            }
            update();
            return;
        }
    }

    testform* form_;
};

testform::testform(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("testform"));
    setWindowTitle(QStringLiteral("Report"));
    // Closing the window also deletes it, so a pointer to the form must not be kept past the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* frame = named(new QWidget(this), "Frame1");
    frame->setFixedHeight(735 / kTwipsPerPixel);
    // Positions and widths are in twips and become pixels here: 1095 is 73 pixels. Each button's
    // left is the left of the one before plus its width (5475 + 1335 = 6810), so widening one
    // means moving those after it.
    auto make = [frame](const QString& caption, const char* name, int left, int width) {
        QPushButton* b = button(caption, name, frame);
        b->setGeometry(left / kTwipsPerPixel, 0, width / kTwipsPerPixel, 615 / kTwipsPerPixel);
        b->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 255)"));
        return b;
    };
    Command4 = make(QStringLiteral("&Back"), "Command4", 0, 1095);
    Command2 = make(QStringLiteral("&Next"), "Command2", 1095, 1095);
    Command1 = make(QStringLiteral("&Print Page"), "Command1", 2190, 1095);
    Command5 = make(QStringLiteral("Print &All"), "Command5", 3285, 1095);
    Command3 = make(QStringLiteral("E&xit          "), "Command3", 4380, 1095);
    Command6 = make(QStringLiteral("&Show Printer"), "Command6", 5475, 1335);
    Command7 = make(QStringLiteral("&Fonts"), "Command7", 6810, 1095);
    SRCH = make(QStringLiteral("&Search"), "SRCH", 7905, 975);
    cmdDraft = make(QStringLiteral("&Dos Printing"), "cmdDraft", 8880, 975);
    Command9 = make(QStringLiteral("PDF"), "Command9", 9855, 855);
    Command10 = make(QStringLiteral("&Crystal"), "Command10", 10710, 735);
    cmdcustrep = make(QStringLiteral("Setting"), "cmdcustrep", 11445, 735);
    // An empty style sheet takes away the background colour that make gave, so these two look like
    // ordinary buttons.
    Command10->setStyleSheet(QString());
    cmdcustrep->setStyleSheet(QString());
    // The page number is drawn on the page itself; Lab keeps it for the code that reads it.
    Lab = place(new QLabel(frame), "Lab", 12240 / kTwipsPerPixel, 4, 60);
    Lab->hide();
    place(new QLabel(QStringLiteral("F1: Help"), frame), "Labelhlp", 12300 / kTwipsPerPixel, 4, 90);
    place(new QLabel(QStringLiteral("Esc: Quit"), frame), "Labelquit", 12300 / kTwipsPerPixel, 24, 90);

    view_ = new PageView(this);
    scroll_ = named(new QScrollArea(this), "scrPage");
    scroll_->setWidget(view_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    layout->addWidget(scroll_, 1);

    // Turns a member function into a click slot that runs inside runHandler under the given
    // context name. The slot keeps the bare pointer to that name, so it must be a string that
    // outlives the form, as the literals below do.
    auto handler = [this](const char* context, void (testform::*step)()) {
        return [this, context, step] { runHandler(this, QString::fromLatin1(context), [this, step] { (this->*step)(); }); };
    };
    connect(Command2, &QPushButton::clicked, this, handler("testform.Command2_Click", &testform::Command2_Click));
    connect(Command4, &QPushButton::clicked, this, handler("testform.Command4_Click", &testform::Command4_Click));
    connect(Command1, &QPushButton::clicked, this, handler("testform.Command1_Click", &testform::Command1_Click));
    connect(Command5, &QPushButton::clicked, this, handler("testform.PrintAllPages", &testform::PrintAllPages));
    connect(Command3, &QPushButton::clicked, this, handler("testform.Command3_Click", &testform::Command3_Click));
    connect(Command6, &QPushButton::clicked, this, [this] { dialogs().choosePrinter(printer_.printerName()); });
    connect(Command7, &QPushButton::clicked, this, handler("testform.Command7_Click", &testform::Command7_Click));
    connect(SRCH, &QPushButton::clicked, this, handler("testform.SRCH_Click", &testform::SRCH_Click));
    connect(cmdDraft, &QPushButton::clicked, this, handler("testform.cmdDraft_Click", &testform::cmdDraft_Click));
    connect(Command9, &QPushButton::clicked, this, handler("testform.Command9_Click", &testform::Command9_Click));
    connect(Command10, &QPushButton::clicked, this, handler("testform.Command10_Click", &testform::Command10_Click));
    connect(cmdcustrep, &QPushButton::clicked, this, handler("testform.cmdcustrep_Click", &testform::cmdcustrep_Click));
    resize(900, 700);
}

testform::~testform() = default;

bool testform::printerMissing()
{
    // A printer that writes to a file counts as present, so a report can be printed to a file on a
    // machine with no printer installed.
    return printer_.outputFileName().isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty();
}

// The page the report is laid out for: the report's printer with the program printer's paper and
// orientation (as the printer properties form set them), then the report's own; 8 by 11 inches
// when no printer is installed and the form set nothing.
QSize testform::paperTwips()
{
    // Kept for the fallback at the end: a layout chosen in the program is honoured even when no
    // printer is installed.
    const bool chosen = chosenPageLayout().has_value();
    takeChosenPrinterProperties(printer_);
    // The value 2 asks for landscape and anything else but -1 for portrait. A refusal is reported
    // and the method goes on, so the pages are then laid out for the orientation the printer still
    // has.
    if (chagePrinterOrientation != -1 &&
        !printer_.setPageOrientation(chagePrinterOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait)) {
        const QString name = chagePrinterOrientation == 1   ? QStringLiteral("Portrait")
                             : chagePrinterOrientation == 2 ? QStringLiteral("Land Scape")
                                                            : QString();
        msgBox(QStringLiteral("Unable to change printer orientation to ") + name);
        showErrorDetail(QStringLiteral("The printer refused the orientation."), QString(), this);
    }
    if (chagePrinterPaperSize != -1) {
        // The code is looked up as a Windows paper number, where 9 is A4. A number Qt does not
        // know gives an invalid size, and the printer then keeps its paper.
        const QPageSize size(QPageSize::id(chagePrinterPaperSize));
        if (size.isValid())
            printer_.setPageSize(size);
    }
    if (printerMissing() && !chosen)
        return QSize(kLetterWidth, kLetterHeight);
    // The full rectangle is the whole sheet with the orientation applied, margins included.
    // Portrait Letter is 612 by 792 points, which at 20 twips to the point is 12240 by 15840.
    const QRectF points = printer_.pageLayout().fullRectPoints();
    return QSize(qRound(points.width() * kTwipsPerPoint), qRound(points.height() * kTwipsPerPoint));
}

void testform::start()
{
    // paperTwips also puts the orientation and paper on printer_, so the pages laid out here and
    // the sheets printed later have the same size. The paper is measured this once; a later change
    // on the printer does not lay the pages out again.
    pages_ = std::make_unique<ViewerPages>(definition, paperTwips());
    // One page has to exist before the loop below, which asks for the info of the last page laid
    // out, and before showPage(1).
    pages_->layoutNext();
    // Every page that holds rows at once; pages that only continue the footer wait for Next.
    while (calculateonpreview && !pages_->info(static_cast<int>(pages_->pages().pages.size())).rowsEnded)
        pages_->layoutNext();
    showPage(1);
}

void testform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Queued, so that the close runs from the event loop after Qt has finished showing the window,
    // not in the middle of it.
    if (closeWhenShown_)
        QMetaObject::invokeMethod(this, [this] { closeFormWindow(this); }, Qt::QueuedConnection);
}

// The number is not checked: callers must pass 1 up to the count of pages laid out so far, since
// the info lookup here and the next paint both use it as it is.
void testform::showPage(int page)
{
    page_ = page;
    // page_ counts the laid-out pages, while Lab takes the page number that the layout recorded
    // for that page.
    Lab->setText(QString::number(pages_->info(page).pageno));
    view_->resize(view_->sizeHint());
    view_->update();
}

void testform::Command2_Click()
{
    // Pages already laid out are shown again without new work. With three pages built, Next on
    // page 2 shows page 3; Next on page 3 builds a fourth, unless the report is completed.
    if (page_ < pages_->pages().pages.size()) {
        showPage(page_ + 1);
        return;
    }
    if (pages_->isReportCompleted()) {
        msgBox(QStringLiteral("This is the last page"));
        return;
    }
    pages_->layoutNext();
    // Relies on layoutNext having added a page, because the report was not yet completed.
    showPage(page_ + 1);
}

void testform::Command4_Click()
{
    if (page_ <= 1) {
        msgBox(QStringLiteral("This is the first page"));
        return;
    }
    showPage(page_ - 1);
}

// Closes the rows if asked, clears the work table and then closes the window. When printing runs
// from the opening hook the window is not visible yet; the flag set here makes showEvent do the
// closing.
void testform::closeReport()
{
    // The recordset is shared with whoever opened the form, so it is closed only when CLOSERS
    // hands that duty over.
    if (CLOSERS && definition.rs && definition.rs->isOpen())
        definition.rs->close();
    // Runs whether or not CLOSERS is set, and also with an empty DELTABNAME.
    dropReportWorkTable(DELTABNAME);
    // A report printed whole as it opens closes once its window is up.
    if (isVisible())
        closeFormWindow(this);
    else
        closeWhenShown_ = true;
}

void testform::Command3_Click()
{
    closeReport();
}

void testform::printDocument(int from, int to)
{
    // The printer's state is read after painting, so that a failure which appears as the document
    // ends is caught too. The Error thrown is what makes printPages offer a retry; an override has
    // to throw the same type to get that.
    paintPages(printer_, pages_->pages(), from, to);
    if (printer_.printerState() == QPrinter::Error || printer_.printerState() == QPrinter::Aborted)
        throw Error(482, QStringLiteral("The printer could not finish the document."));
}

// Pages from..to as one document through the report's printer; a failure asks whether to try
// again, and No abandons this document only.
void testform::printPages(int from, int to)
{
    // Leaves on success or on any answer but Yes. A retry starts again at from; both callers pass
    // a single page, so no finished page is printed twice. Exceptions of other types are not
    // caught here and reach the caller.
    for (;;) {
        try {
            printDocument(from, to);
            return;
        } catch (const Error& e) {
            const QString question = e.description() + u' ' + e.source() +
                                     QStringLiteral(" Error in communicating with Printer. Do you want to retry ") +
                                     e.description();
            if (msgBox(question, MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
                return;
        }
    }
}

void testform::Command1_Click()
{
    if (printerMissing()) {
        msgBox(kNoPrinter);
        return;
    }
    printPages(page_, page_);
}

void testform::PrintAllPages()
{
    if (printerMissing()) {
        msgBox(kNoPrinter);
        return;
    }
    // Every page, the pages that carry only the rest of the footer included, each a document of its
    // own: a page that fails is tried again or abandoned alone, and the pages after it still print.
    pages_->layoutAll();
    // Counted after layoutAll, since pages that were not viewed yet would be missed before it: a
    // report of five pages opened without calculateonpreview may have just one laid out.
    const int count = static_cast<int>(pages_->pages().pages.size());
    for (int page = 1; page <= count; ++page)
        printPages(page, page);
    // The report closes even if some pages were abandoned, because printPages returns normally
    // after a No.
    closeReport();
}

void testform::Command7_Click()
{
    // The dialog starts from the report's font name; a cancelled dialog gives no value and leaves
    // the pages as they are.
    const auto chosen = dialogs().chooseFont(QFont(definition.FNTNAME));
    if (!chosen)
        return;
    // The font is written into items that exist, so the remaining pages must be laid out first; a
    // page built afterwards would come with the report's own font.
    pages_->layoutAll();
    for (PrintedPage& page : pages_->pages().pages)
        for (PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text) {
                item.font.name = chosen->family();
                // Sizes are kept in whole points, so 10.5 becomes 11. The item's rectangle is left
                // alone: the text is not laid out anew for the chosen font.
                item.font.size = qRound(chosen->pointSizeF());
                item.font.bold = chosen->bold();
                item.font.italic = chosen->italic();
                item.font.underline = chosen->underline();
            }
    // Ends on the last page, whichever page was on screen before.
    showPage(static_cast<int>(pages_->pages().pages.size()));
}

void testform::SRCH_Click()
{
    frmsrchstr prompt;
    runModal(&prompt);
    // Both sides are put in capitals, so "inv" finds "Invoice".
    const QString wanted = prompt.Text1->text().toUpper();
    // Lays out the rest first, so that matches on pages not yet viewed are marked as well.
    pages_->layoutAll();
    for (PrintedPage& page : pages_->pages().pages)
        for (PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text && !item.text.isEmpty() && item.text.toUpper().contains(wanted))
                item.colour = kFoundColour;
    // The page shown stays the same; matches elsewhere appear once the user pages to them.
    view_->update();
}

// Options for the DOS and PDF writers. Whatever is not copied here keeps the default of
// ReportRunOptions, so a new field of the definition needs its own line to reach them.
ReportRunOptions testform::handOverOptions() const
{
    ReportRunOptions o;
    o.headings = definition.headings;
    o.footers = definition.footers;
    o.WRAPREPORT = definition.WRAPREPORT;
    // Set regardless of the form's own CLOSERS.
    o.CLOSERS = true;
    o.showgt = definition.showgt;
    o.extralinespace = definition.extralinespace;
    o.group = definition.group;
    o.GRPCAP = definition.GRPCAP;
    o.SUBGRPCAP = definition.SUBGRPCAP;
    o.dynamicPrint = definition.SETDYNAMICPRINtest;
    o.reportID = definition.reportID;
    o.AdditionalHeader = definition.AdditionalHeader;
    o.Additionalfooter = definition.Additionalfooter;
    return o;
}

void testform::cmdDraft_Click()
{
    // Without open rows the command does nothing and shows no message.
    if (!definition.rs || !definition.rs->isOpen())
        return;
    // Laying out pages has moved through the same recordset, so it is put back to the first row
    // for the writer.
    definition.rs->moveFirst();
    printDosReport(*definition.COLL, *definition.rs, handOverOptions(), false);
    closeReport();
}

void testform::Command9_Click()
{
    if (!definition.rs || !definition.rs->isOpen())
        return;
    definition.rs->moveFirst();
    printPdfReport(*definition.COLL, *definition.rs, handOverOptions(), false);
    // The report stays open: its rows are read again for the next print or export.
    definition.rs->moveFirst();
}

void testform::Command10_Click()
{
    if (!definition.rs || !definition.rs->isOpen())
        return;
    // The Crystal form reads a copy of the rows; the viewer keeps its place.
    Recordset copy(std::make_shared<Recordset::Data>(*definition.rs->data()));
    // Built afresh instead of through handOverOptions: headings, footers and WRAPREPORT go over
    // and the other options keep their defaults.
    ReportRunOptions o;
    o.headings = definition.headings;
    o.footers = definition.footers;
    // Indexes 8 to 11 are headings and footers 9 to 12, so the first eight of each are passed on.
    // They are cleared in the copy; the definition keeps them for the other writers.
    for (int n = 8; n < 12; ++n)
        o.headings[n].clear(), o.footers[n].clear();
    o.WRAPREPORT = definition.WRAPREPORT;
    printCrystalReport(*definition.COLL, copy, o);
}

void testform::cmdcustrep_Click()
{
    closeReport();
    forms().open(QStringLiteral("frmcustrep"), {}, false);
}

void testform::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* bar = scroll_->verticalScrollBar();
    // Tested before the general Alt branch. The modifiers must be exactly Alt, so Ctrl+Alt+F9 does
    // not count.
    if (event->key() == Qt::Key_F9 && event->modifiers() == Qt::AltModifier) {
        // The fields of the report's rows.
        QString fields = QStringLiteral("\r\n");
        if (definition.rs && definition.rs->isOpen())
            for (int i = 0; i < definition.rs->fieldCount(); ++i)
                fields += QStringLiteral(" [") + definition.rs->field(i).name.trimmed() + QStringLiteral("] ");
        msgBox(fields);
        return;
    }
    if (event->modifiers() == Qt::AltModifier) {
        // Alt and the arrows move the window 100 twips, as the keys always have.
        QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : static_cast<QWidget*>(this);
        // Whole-number division: 100 / 15 gives 6 pixels a step. In the MDI area it is the
        // surrounding subwindow that moves, since the form is fixed inside it.
        const int step = 100 / kTwipsPerPixel;
        // moves and keys are paired by index, so a change of order in one has to be made in the
        // other.
        const QPoint moves[] = {{0, -step}, {0, step}, {step, 0}, {-step, 0}};
        const int keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right};
        for (int i = 0; i < 4; ++i)
            if (event->key() == keys[i]) {
                frame->move(frame->pos() + moves[i]);
                return;
            }
    }
    // Alt with a key not handled above also gets here, so Alt with PgDn acts like PgDn alone.
    switch (event->key()) {
    case Qt::Key_Escape:
        // Goes through runHandler as the button clicks do, because closing the rows and dropping
        // the table work on the data.
        runHandler(this, QStringLiteral("testform.Form_KeyDown"), [this] { closeReport(); });
        return;
    case Qt::Key_F1:
        msgBox(keyHelp());
        return;
    case Qt::Key_PageDown:
        // Jumps to the bottom of the current page, not one screenful down, and does not go to the
        // next page; PgUp likewise jumps to the top.
        bar->setValue(bar->maximum());
        return;
    case Qt::Key_PageUp:
        bar->setValue(0);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Registers two functions: the first creates the form and copies the parameters into it, the
// second lays out the pages. start reads the definition, so the fields must be filled before it.
void registerReportViewerForm()
{
    registerForm(QStringLiteral("testform"), {[](const QVariantMap& m) -> QWidget* {
                                                  auto* form = new testform;
                                                  ViewerReport& d = form->definition;
                                                  // Parameters are found by exact name, case included.
                                                  // A missing one gives empty text, false, 0 or a null
                                                  // pointer, except where a default is written out
                                                  // below.
                                                  auto text = [&m](const QString& name) { return m.value(name).toString(); };
                                                  // The map carries shared pointers, so the form works
                                                  // on the caller's columns and rows and not on copies
                                                  // of them.
                                                  d.COLL = m.value(QStringLiteral("COLL")).value<std::shared_ptr<reportColumnList>>();
                                                  d.labelcoll =
                                                      m.value(QStringLiteral("labelcoll")).value<std::shared_ptr<labelTotalList>>();
                                                  d.rs = m.value(QStringLiteral("rs")).value<std::shared_ptr<Recordset>>();
                                                  // The heading names differ in their capitals and
                                                  // have to be listed; the footer names are regular
                                                  // and are built from the index, repfoot1 for 0 up to
                                                  // repfoot12 for 11.
                                                  const char* headingNames[] = {"repohd",   "REPOHD2",  "repohd3",  "repohd4",
                                                                                "repohd5",  "repohd6",  "repohd7",  "repohd8",
                                                                                "repohd9",  "repohd10", "repohd11", "repohd12"};
                                                  for (int n = 0; n < 12; ++n) {
                                                      d.headings[n] = text(QString::fromLatin1(headingNames[n]));
                                                      d.footers[n] = text(QStringLiteral("repfoot%1").arg(n + 1));
                                                  }
                                                  d.AdditionalHeader = m.value(QStringLiteral("AdditionalHeader"))
                                                                           .value<std::shared_ptr<Collection<QString>>>();
                                                  d.Additionalfooter = m.value(QStringLiteral("Additionalfooter"))
                                                                           .value<std::shared_ptr<Collection<QString>>>();
                                                  d.GRPCAP = text(QStringLiteral("GRPCAP"));
                                                  d.SUBGRPCAP = text(QStringLiteral("SUBGRPCAP"));
                                                  d.group = text(QStringLiteral("group"));
                                                  d.extralinespace = m.value(QStringLiteral("extralinespace")).toBool();
                                                  d.extraspaceingrp = m.value(QStringLiteral("extraspaceingrp")).toBool();
                                                  d.WRAPREPORT = m.value(QStringLiteral("WRAPREPORT"), true).toBool();
                                                  d.showgt = m.value(QStringLiteral("showgt")).toBool();
                                                  d.countnum = text(QStringLiteral("countnum"));
                                                  d.reportID = text(QStringLiteral("reportID"));
                                                  d.hideRunDate = m.value(QStringLiteral("hideRunDate")).toBool();
                                                  d.SETDYNAMICPRINtest = m.value(QStringLiteral("SETDYNAMICPRINtest")).toBool();
                                                  d.isHideStandardHeader = m.value(QStringLiteral("isHideStandardHeader")).toBool();
                                                  d.AdditionalTopMargin = m.value(QStringLiteral("AdditionalTopMargin")).toDouble();
                                                  d.pageno = m.value(QStringLiteral("pageno"), 1).toInt();
                                                  // The default must be -1. A missing value would
                                                  // otherwise become 0, which paperTwips would take as
                                                  // a request for portrait instead of leaving the
                                                  // printer alone.
                                                  form->chagePrinterOrientation =
                                                      m.value(QStringLiteral("chagePrinterOrientation"), -1).toInt();
                                                  form->chagePrinterPaperSize =
                                                      m.value(QStringLiteral("chagePrinterPaperSize"), -1).toInt();
                                                  form->calculateonpreview = m.value(QStringLiteral("calculateonpreview")).toBool();
                                                  form->CLOSERS = m.value(QStringLiteral("CLOSERS")).toBool();
                                                  form->DELTABNAME = text(QStringLiteral("DELTABNAME"));
                                                  return form;
                                              },
                                              {},
                                              // The pages laid out as the window opens.
                                              [](QWidget* w, const QVariantMap& m) {
                                                  // The cast holds because the function above creates
                                                  // nothing but a testform.
                                                  auto* form = static_cast<testform*>(w);
                                                  form->start();
                                                  // Has to follow start, since PrintAllPages uses the
                                                  // pages that start creates.
                                                  if (m.value(QStringLiteral("PrintAllPages")).toBool())
                                                      form->PrintAllPages();
                                              }});
}

}  // namespace vitalora
