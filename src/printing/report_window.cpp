// The report window: one window over the pages of a report's page model.

#include "printing/report_window.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/private_files.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "printing/page_painter.h"
#include "printing/report_printer.h"
#include "printing/text_printer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace vitalora {

namespace {

// Shows a finished report book one page at a time and sends the same book to a printer, a PDF
// file, a mail form or a draft text target. Tool bar buttons and window keys end in the same
// handlers, and showPage is the one place that moves page_, which PageView reads when it paints.
// install has to run before a report ends, because the page engine reaches this window only
// through the hooks set there. The window holds a share of the book, so the pages stay alive as
// long as it does.
constexpr int kTwipsMove = 1000;
constexpr int kTwipsNudge = 100;

// Rounds to the nearest pixel at 15 twips each: 1000 twips give 67, 615 give 41 and 100 give 7.
int pixels(int twips) { return static_cast<int>(std::lround(twips / double(kTwipsPerPixel))); }

const QString kNoPrinter = QStringLiteral("No printer is added. Please use Control Panel->Add Printer option to Add Printer ");

}  // namespace

// A replaceable function rather than a direct call; convertToPDF tests it first, so it may also be
// set empty to open nothing.
std::function<void(const QString&)> ReportWindow::openDocument = [](const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
};

// The page on screen at 100 per cent, white, drawn by the painter routine.
class ReportWindow::PageView : public QWidget {
public:
    // Reads the paper size through the window, so book_ must already be set when the view is made;
    // the window's initialiser list sees to that.
    explicit PageView(ReportWindow* window) : QWidget(window), window_(window)
    {
        const QSize paper = window->book_->model.paper;
        // The fixed size makes the scroll area scroll the page instead of squeezing it. Paper of
        // 11520 by 15840 twips becomes 768 by 1056 pixels.
        setFixedSize(pixels(paper.width()), pixels(paper.height()));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const auto& pages = window_->book_->model.pages;
        // page_ counts from 1 and the list from 0. With an empty book page_ is still 1, so this
        // test leaves the sheet blank instead of reading past the end.
        if (window_->page_ >= 1 && window_->page_ <= pages.size())
            paintPage(painter, pages.at(window_->page_ - 1), 1.0 / kTwipsPerPixel);
    }

private:
    ReportWindow* window_;
};

ReportWindow::ReportWindow(std::shared_ptr<ReportBook> book, QWidget* parent)
    : QWidget(parent), book_(std::move(book)), printer_(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("repwin"));
    // close() therefore also destroys the window, which is why the code that makes one with new
    // keeps no pointer for deleting it later.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setAutoFillBackground(true);
    QPalette tip = Frame1->palette();
    tip.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
    Frame1->setPalette(tip);
    auto* bar = new QHBoxLayout(Frame1);
    bar->setContentsMargins(pixels(240), 0, 0, 0);
    bar->setSpacing(0);
    QFont face = font();
    face.setBold(true);
    face.setPointSizeF(8.25);
    // The given width is a minimum: 1095 twips are 73 pixels, and a caption that needs more in the
    // bold face widens its button.
    auto button = [&](const QString& caption, int widthTwips, std::function<void()> handler) {
        auto* b = new QPushButton(caption, Frame1);
        b->setFont(face);
        b->setFixedSize(std::max(pixels(widthTwips), b->sizeHint().width()), pixels(615));
        // Buttons never take the focus, so it stays in the copies box while the user clicks, and
        // the event filter on that box keeps the window's keys working.
        b->setFocusPolicy(Qt::NoFocus);
        // The handler is captured by value because the connection outlives this constructor, while
        // the enclosing lambda holds only references to its locals.
        connect(b, &QPushButton::clicked, this, [handler] { handler(); });
        bar->addWidget(b);
        return b;
    };
    Command4 = button(QStringLiteral("&Back"), 1095, [this] { Command4_Click(); });
    Command2 = button(QStringLiteral("&Next"), 1095, [this] { Command2_Click(); });
    Command1 = button(QStringLiteral("&Print Page"), 1095, [this] { Command1_Click(); });
    prntall = button(QStringLiteral("F2:Print &All"), 1095, [this] { prntall_Click(); });
    cmdPDF = button(QStringLiteral("F9: PDF"), 1095, [this] { convertToPDF(false); });
    cmdemail = button(QStringLiteral("F11:Email"), 1095, [this] { convertToPDF(true); });
    Command3 = button(QStringLiteral("&Exit"), 1095, [this] { Command3_Click(); });
    auto* copies = new QVBoxLayout;
    copies->setSpacing(0);
    Label1 = new QLabel(QStringLiteral("No. of Copies"), Frame1);
    Label1->setFont(face);
    // Starts from the count that endrepo stored in the book; printing reads the box again, so a
    // later edit here does not change the book.
    txtnumcopies = new QLineEdit(QString::number(book_->numcopies), Frame1);
    txtnumcopies->setAlignment(Qt::AlignRight);
    txtnumcopies->setFixedWidth(pixels(615));
    copies->addWidget(Label1);
    copies->addWidget(txtnumcopies, 0, Qt::AlignHCenter);
    bar->addSpacing(pixels(225));
    bar->addLayout(copies);
    bar->addSpacing(pixels(225));
    cmdDraft = button(QStringLiteral("&Draft Printing"), 855, [this] { cmdDraft_Click(); });
    cmdDraftPrev = button(QStringLiteral("Draft Previe&w"), 855, [this] { cmdDraftPrev_Click(); });
    Command6 = button(QString(), 495, [this] { Command6_Click(); });
    Command6->setFixedHeight(pixels(375));
    Command6->setToolTip(QStringLiteral("Show Printers"));
    Command6->setStyleSheet(QStringLiteral("background-color: lightblue"));
    bar->addStretch();
    Frame1->setFixedHeight(pixels(650));

    // The page scrolls inside the window, which never grows past the screen it is on.
    view_ = new PageView(this);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setFocusPolicy(Qt::NoFocus);
    // The scroll area takes ownership of the view; view_ stays as a plain pointer for repainting.
    scroll->setWidget(view_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Frame1);
    layout->addWidget(scroll, 1);
    // One scroll bar's thickness is added to each side, so that a bar needed in one direction does
    // not cover part of the page and force a second one.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize wanted(std::max(view_->width() + scrollBar, Frame1->sizeHint().width()),
                       Frame1->height() + view_->height() + scrollBar);
    // Without a screen to measure against, the wanted size is taken as it is.
    resize(screen() ? reportWindowSize(wanted, screen()->availableGeometry()) : wanted);
    // The window answers its keys whichever control holds the focus.
    txtnumcopies->installEventFilter(this);
    move(pixels(10), pixels(100));
    // Comes last because it enables Back and Next, sets the title and repaints the view, all of
    // which must exist by now.
    showPage(1);
}

// Cuts each side on its own and never enlarges. On a free area of 1920 by 1040 pixels the limit is
// 1910 by 940, so a wanted 785 by 1116 becomes 785 by 940.
QSize reportWindowSize(const QSize& wanted, const QRect& screen)
{
    // Room for the title bar, the frame and the window's place 100 twips down.
    return wanted.boundedTo(QSize(screen.width() - pixels(150), screen.height() - pixels(1500)));
}

QString reportWindowTitle(const QString& caption)
{
    // A report's caption may carry the printer's control codes (bold, condensed): not for a title.
    QString title;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        // An ESC at the very end has no letter to skip; it falls through to the print test below,
        // which drops it as a control character.
        if (c == QChar(27) && i + 1 < caption.size()) {
            ++i;   // ESC and the letter of its command
            continue;
        }
        // Tabs and line breaks are not printable either, so they vanish without leaving a blank
        // between the words around them.
        if (c.isPrint())
            title += c;
    }
    return title.simplified();
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::install()
{
    // Connects the page engine to this window. endrepo tests each hook before calling it, so until
    // this has run a finished report is laid out but neither shown nor printed.
    repwin::showWindow = [](repwin& first) {
        auto* window = new ReportWindow(first.sharedBook());
        // Replaces the title that the constructor's showPage(1) has just made up; refreshCaption
        // later keeps this text and changes its page number only.
        window->setWindowTitle(reportWindowTitle(first.caption));
        window->show();
    };
    repwin::draftPreview = [](repwin& page) {
        forms().open(QStringLiteral("frmDosEDit"), {{QStringLiteral("COLL"), page.book().collline}}, true);
    };
    repwin::printAll = [](repwin& first) {
        // This window is never shown; it serves only to run Print All with the same checks and
        // messages. The guarded pointer turns null if the window is destroyed meanwhile, and
        // asking twice for a deferred deletion is harmless in Qt.
        QPointer<ReportWindow> window = new ReportWindow(first.sharedBook());
        window->prntall_Click();
        if (window)   // not printed: the hidden window goes too
            window->deleteLater();
    };
}

void ReportWindow::refreshCaption()
{
    Command2->setEnabled(page_ < pageCount());
    Command4->setEnabled(page_ > 1);
    // A title without "Pageno (" was set by someone else and is left alone. Otherwise just the end
    // is rewritten: on page 3, "Report for Sales Pageno (1)" becomes "Report for Sales Pageno
    // (3)". The last match is used, so the same words inside a report's name survive.
    if (windowTitle().isEmpty() || windowTitle().contains(QStringLiteral("Pageno (")))
        setWindowTitle(windowTitle().isEmpty() ? QStringLiteral("Report..........  Pageno (%1)").arg(page_)
                                               : windowTitle().left(windowTitle().lastIndexOf(QStringLiteral("Pageno ("))) +
                                                     QStringLiteral("Pageno (%1)").arg(page_));
}

void ReportWindow::showPage(int number)
{
    // In a book of 5 pages, 0 gives 1 and 99 gives 5. The inner maximum keeps the upper bound at 1
    // for an empty book, since std::clamp is undefined when the bounds are crossed.
    page_ = std::clamp(number, 1, std::max(1, pageCount()));
    refreshCaption();
    view_->update();
}

void ReportWindow::Command2_Click()
{
    if (page_ < pageCount())
        showPage(page_ + 1);
}

void ReportWindow::Command4_Click()
{
    if (page_ > 1)
        showPage(page_ - 1);
}

void ReportWindow::Command3_Click() { close(); }

void ReportWindow::Command6_Click()
{
    const QString name = dialogs().choosePrinter(chosenPrinter_);
    // An empty answer keeps the printer chosen before.
    if (!name.isEmpty()) {
        // printPage prefers an output file name over a chosen printer, so the name must be cleared
        // or pages would go on into the file.
        printer_.setOutputFileName(QString());
        chosenPrinter_ = name;
    }
}

void ReportWindow::keyPressEvent(QKeyEvent* event)
{
    // An exact comparison: Alt together with Shift or Ctrl does not count, and such arrows go on
    // to the base class.
    const bool altOnly = event->modifiers() == Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_F2:
        prntall_Click();
        return;
    case Qt::Key_F5:
        Frame1->setVisible(!Frame1->isVisible());
        return;
    case Qt::Key_F9:
        convertToPDF(false);
        return;
    case Qt::Key_F11:
        convertToPDF(true);
        return;
    case Qt::Key_Escape:
        Command3_Click();
        return;
    case Qt::Key_PageDown:
        // The window moves against the key, as if the user's view moved over it: Page Down lifts
        // it 67 pixels, which brings its lower part on to the screen. The arrows below follow the
        // same rule with 7 pixels.
        move(x(), y() - pixels(kTwipsMove));
        return;
    case Qt::Key_PageUp:
        move(x(), y() + pixels(kTwipsMove));
        return;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (altOnly) {
            const int step = pixels(kTwipsNudge);
            const int key = event->key();
            move(x() + (key == Qt::Key_Left ? step : key == Qt::Key_Right ? -step : 0),
                 y() + (key == Qt::Key_Up ? step : key == Qt::Key_Down ? -step : 0));
            return;
        }
        break;
    default:
        break;
    }
    // Unhandled keys must reach the base class, which ignores them so that Qt can offer them to a
    // parent.
    QWidget::keyPressEvent(event);
}

bool ReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the copies box. It takes the window's keys before the line edit can use them
    // itself and returns true so that they are not handled twice; digits and plain arrows still
    // edit the number. The keys listed here mirror the cases in keyPressEvent.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        static const QList<int> windowKeys = {Qt::Key_F2,     Qt::Key_F5,       Qt::Key_F9,     Qt::Key_F11,
                                              Qt::Key_Escape, Qt::Key_PageDown, Qt::Key_PageUp};
        const bool altArrow = key->modifiers() == Qt::AltModifier &&
                              QList<int>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}.contains(key->key());
        if (windowKeys.contains(key->key()) || altArrow) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- printing ----------------------------------------------------------------------------------

bool ReportWindow::printerReady()
{
    // Output to a file needs no installed printer, so a file name alone is enough.
    if (!printer_.outputFileName().isEmpty() || !QPrinterInfo::availablePrinters().isEmpty())
        return true;
    msgBox(kNoPrinter, MsgButtons::Ok);
    return false;
}

int ReportWindow::copiesToPrint()
{
    // Fractions are cut down: 2.9 gives 2, while 0.5 gives 0 and brings up the message. Callers
    // take 0 as the sign to stop.
    const int copies = static_cast<int>(std::floor(toNumber(txtnumcopies->text())));
    if (copies >= 1)
        return copies;
    msgBox(QStringLiteral("Type the number of copies (1 or more) in No. of Copies."), MsgButtons::Ok,
           MsgIcon::Exclamation);
    txtnumcopies->setFocus();
    return 0;
}

bool ReportWindow::printPage(int number, int copies)
{
    // A page object used only to call the before and after hooks. The after hook reads the
    // object's own key and type, not the book's, so both must be copied in.
    repwin hooks;
    hooks.REPORTKEY = book_->REPORTKEY;
    hooks.REPORTTYPE = book_->REPORTTYPE;
    PageModel one;
    one.paper = book_->model.paper;
    // The page number counts from 1 and must exist in the book. The one-page model keeps the paper
    // size, so the page prints as it would within the whole report.
    one.pages.append(book_->model.pages.at(number - 1));
    for (;;) {
        try {
            // Copies are made by this loop and not by the printer, which gets a count of 1, so the
            // hooks run around each one.
            for (int copy = 1; copy <= copies; ++copy) {
                if (!hooks.CallBeforePrintDocument()) {
                    msgBox(QStringLiteral("Report Cannot be printed"), MsgButtons::Ok);
                    continue;
                }
                if (printer_.outputFileName().isEmpty())
                    printPageModel(one, chosenPrinter_, 1);
                else
                    printPageModel(printer_, one, 1);
                hooks.CallAfterPrintDocument();
            }
            return true;
        } catch (const Error& e) {
            const MsgResult again = msgBox(QStringLiteral("Error in communicating with Printer. Try Again ") + e.description(),
                                           MsgButtons::YesNo, MsgIcon::Critical, QStringLiteral("Printer Error"));
            if (again != MsgResult::Yes)
                return false;
        }
    }
}

void ReportWindow::Command1_Click()
{
    if (!printerReady())
        return;
    const int copies = copiesToPrint();
    if (copies < 1)
        return;
    // Hidden only after both checks have passed, since the copies message puts the focus into a
    // box on this bar.
    Frame1->hide();
    printPage(page_, copies);
    Frame1->show();
}

void ReportWindow::prntall_Click()
{
    if (!printerReady())
        return;
    const int copies = copiesToPrint();
    if (copies < 1)
        return;
    // Copies come out page by page, not as sets: 2 copies of 3 pages print as 1, 1, 2, 2, 3, 3.
    for (int n = 1; n <= pageCount(); ++n)
        printPage(n, copies);
    close();
}

// ---- draft output -------------------------------------------------------------------------------

void ReportWindow::cmdDraft_Click()
{
    try {
        const PrinterReadyAnswer answer = printerReadyAnswer(
            forms().open(QStringLiteral("fileName"), {{QStringLiteral("filname"), QStringLiteral("lpt1")}}, true));
        const QString draft = programFile(QStringLiteral("report.txt"));
        const QString device = answer.alternatefile ? QString() : portDevicePath(answer.filname);
        // Three targets: the program folder's report.txt when the alternate file is chosen, a
        // device path when the name is a known port, and otherwise the name as typed. Only the
        // first goes on to the print queue below.
        const QString target = answer.alternatefile ? draft : device.isEmpty() ? answer.filname : device;
        QFile file(target);
        // A blank name is refused before any open. Ordinary files are truncated and opened for the
        // owner only; a device is opened plainly, as it has no old content to cut.
        if (target.trimmed().isEmpty() ||
            !(device.isEmpty() ? openOwnerOnly(file, QIODevice::WriteOnly | QIODevice::Truncate)
                               : file.open(QIODevice::WriteOnly)))
            throw Error(75, QStringLiteral("Path/File access error: %1 (%2)").arg(target, file.errorString()));
        const QByteArray codePage = printerCodePage();
        for (const QString& line : book_->collline)
            file.write(printerLineBytes(line, codePage));
        // Writes are buffered, so a full disk or a lost device may show up only here, before the
        // user is told that the report was saved.
        if (!file.flush())
            throw Error(75, file.errorString());
        // Must be closed before the queue step, which hands over the file by its path.
        file.close();
        if (answer.savedtofile)
            tellReportSaved(target);
        if (!answer.alternatefile)
            return;
        // The configured queue wins over the printer picked with Show Printers. If both are blank
        // the user gets a message and the draft file stays on disk.
        QString queue = getTuning(QStringLiteral("syprnqueue")).trimmed();
        if (queue.isEmpty())
            queue = chosenPrinter_.trimmed();
        if (queue.isEmpty()) {
            msgBox(noPrintQueueText(), MsgButtons::Ok);
            return;
        }
        // The count comes from the form's answer, not from the copies box; 0 or less is raised to
        // 1.
        const int copies = std::max(1, static_cast<int>(toNumber(answer.Combo1)));
        // Every copy is a job of its own; a refusal of the queue is reported, never taken as printed.
        for (int n = 0; n < copies; ++n)
            sendToPrintQueue(queue, draft, 1);
    } catch (const Error& e) {
        setCurrentError(e);
        writeLog(nullptr, 1, QString(), false);
        msgBox(QStringLiteral("NO FILE NAME") + e.description(), MsgButtons::Ok);
        showErrorDetail(e.description(), QString(), this);
    }
}

void ReportWindow::cmdDraftPrev_Click()
{
    forms().open(QStringLiteral("frmDosEDit"), {{QStringLiteral("COLL"), book_->collline}}, true);
}

// ---- PDF and e-mail ------------------------------------------------------------------------------

void ReportWindow::convertToPDF(bool isforMail)
{
    // The mail takes the program folder's Report.pdf as its attachment; a PDF to keep goes where
    // the user chooses (the save dialog asks before it replaces a file) and the user is told where.
    QString path = programFile(QStringLiteral("Report.pdf"));
    if (!isforMail) {
        path = chooseReportFile(QStringLiteral("Save the report as PDF"), QStringLiteral("Report.pdf"),
                                QStringLiteral("PDF files (*.pdf)"));
        // The user cancelled the dialog, so nothing is written.
        if (path.isEmpty())
            return;
    }
    try {
        // Written before the mail form opens, because the form takes its attachment from this
        // path.
        writePdf(book_->model, path);
        if (isforMail) {
            forms().open(QStringLiteral("frmEmailCommonReport"), {}, true);
            return;
        }
        tellReportSaved(path);
        // Calling an empty std::function would throw std::bad_function_call, which the handler
        // below does not catch.
        if (openDocument)
            openDocument(path);
    } catch (const Error& e) {
        msgBox(e.description(), MsgButtons::Ok, MsgIcon::Critical);
    }
}

}  // namespace vitalora
