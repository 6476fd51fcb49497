/*
 * Builds the counter-reset window with every control but its caption hidden, then takes the user
 * from two confirmations to a stored new value. Form_Load reveals the grid only after two Yes
 * answers; mshflexgridload must set up columns and headings before FILLFG2 writes the counters
 * into the rows below. Option1 and series_list_ grow together in addOption, so a button's index
 * also finds its series, and chooseSeries copies that code to series_, which ok() and the
 * patient-number check read. After a reset, ok() calls FILLFG2 again, which can add options and
 * refits the window through layOut.
 */
#include "core/counter_reset_form.h"

#include "core/counter_reset.h"
#include "core/handler_guard.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

namespace vitalora {

namespace {

// Integer division makes this 166 pixels. The VALUES column keeps that width, while FILLFG2 may
// widen the COUNTERS column but never makes it narrower.
constexpr int kSeriesColumnWidth = 2500 / 15;
constexpr int kLongestPatientNumber = 8;
// The option buttons stand in columns of ten: the main series, then the others.
constexpr int kOptionsPerColumn = 10;
constexpr int kOptionColumnWidth = 240;
constexpr int kChoiceLeft = 370;

}  // namespace

resetcounters::resetcounters(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("resetcounters"));
    setWindowTitle(QStringLiteral("Reset Counters"));
    setFixedSize(640, 420);

    Label1 = named(new QLabel(QStringLiteral("Running Counters"), this), "Label1");
    Label1->setGeometry(16, 10, 200, 22);
    fg = named(new QTableWidget(this), "fg");
    fg->setGeometry(16, 36, 2 * kSeriesColumnWidth + 4, 300);
    fg->verticalHeader()->hide();
    fg->horizontalHeader()->hide();
    fg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdchange = button(QStringLiteral("&Change"), "cmdchange", this);
    cmdchange->setGeometry(16, 350, 100, 30);
    cmdexit = button(QStringLiteral("E&xit"), "cmdexit", this);
    cmdexit->setGeometry(130, 350, 100, 30);

    Frame1 = named(new QGroupBox(QStringLiteral("SELECT"), this), "Frame1");
    Frame1->setGeometry(kChoiceLeft, 10, 250, 280);
    lblentry = named(new QLabel(QStringLiteral("BILL NO."), this), "lblentry");
    lblentry->setGeometry(370, 300, 120, 22);
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setGeometry(490, 300, 130, 22);
    Text1->installEventFilter(this);
    cmdok = button(QStringLiteral("&OK"), "cmdok", this);
    cmdok->setGeometry(520, 350, 100, 30);
    // addOption ends in layOut, which moves the grid, the frame, the label, the text box and the
    // OK button, so all of them must exist before this loop. Checking the first option needs at
    // least one series; setChecked emits no clicked signal, so chooseSeries does not run and
    // series_ keeps its initial BIL.
    for (const CounterSeries& s : resetSeries())
        addOption(s);
    Option1.first()->setChecked(true);

    for (QWidget* w : {static_cast<QWidget*>(fg), static_cast<QWidget*>(cmdchange), static_cast<QWidget*>(cmdexit),
                       static_cast<QWidget*>(Frame1), static_cast<QWidget*>(lblentry), static_cast<QWidget*>(Text1),
                       static_cast<QWidget*>(cmdok)})
        w->hide();

    connect(cmdchange, &QPushButton::clicked, this, [this] { change(); });
    connect(cmdexit, &QPushButton::clicked, this, [this] { closeForm(); });
    connect(cmdok, &QPushButton::clicked, this, [this] { ok(); });
    installFormKeys(this);
    closeOnEscape(this, [this] { closeForm(); });
}

void resetcounters::Form_Load()
{
    const QString question = QStringLiteral("ARE YOU AUTHORIZED TO USE THIS SOFTWARE,\n"
                                            "THIS FORM CAN CHANGE THE SETTINGS OF THE SOFTWARE,\n"
                                            "DO YOU STILL WANT TO OPEN IT");
    // The second question is asked only after a Yes to the first, because || stops at the first
    // true test. Either refusal returns before any counter is read.
    if (msgBox(question, MsgButtons::YesNo, MsgIcon::Critical, {}, 2) != MsgResult::Yes ||
        msgBox(QStringLiteral("ARE YOU SURE "), MsgButtons::YesNo, MsgIcon::Critical, {}, 2) != MsgResult::Yes) {
        xx = QStringLiteral("N");
        showNothing(this);
        return;
    }
    xx.clear();
    fg->show();
    cmdchange->show();
    cmdexit->show();
    mshflexgridload();
    FILLFG2();
}

// The index is taken before the button is appended, so it equals the button's place in Option1 and
// the series' place in series_list_; the two lists must stay in step. Option 12 goes to column 1,
// row 2: x = 10 + 240 = 250 and y = 22 + 2 * 25 = 72.
void resetcounters::addOption(const CounterSeries& s)
{
    const int i = int(Option1.size());
    auto* option = new QRadioButton(s.option, Frame1);
    option->setObjectName(QStringLiteral("Option1_%1").arg(i));
    option->setGeometry(10 + (i / kOptionsPerColumn) * kOptionColumnWidth, 22 + (i % kOptionsPerColumn) * 25, 230, 22);
    connect(option, &QRadioButton::clicked, this, [this, i] { chooseSeries(i); });
    // Qt does not show a child that is added to an already visible parent, so an option that
    // arrives while the choice is open must be shown here.
    if (Frame1->isVisible())
        option->show();
    Option1.append(option);
    series_list_.append(s);
    layOut();
}

// Must run after each change to the options or to the column widths, since the window has a fixed
// size. While the grid has no columns yet, their widths count as 0 and the two standard widths
// (332) hold. With a scroll bar 17 pixels wide the grid is then 353 wide and the choice starts at
// 16 + 353 + 16 = 385.
void resetcounters::layOut()
{
    // The choice stands right of the grid, and widens by a column of options at a time; the
    // window holds both.
    const int grid = std::max(2 * kSeriesColumnWidth, fg->columnWidth(0) + fg->columnWidth(1)) + 4 +
                     fg->verticalScrollBar()->sizeHint().width();
    fg->resize(grid, fg->height());
    const int left = std::max(kChoiceLeft, fg->x() + grid + 16);
    // Rounds up: 10 options give 19 / 10 = 1 column, 11 give 20 / 10 = 2, and the frame grows from
    // 250 to 490 pixels.
    const int columns = std::max<int>(1, int((Option1.size() + kOptionsPerColumn - 1) / kOptionsPerColumn));
    Frame1->setGeometry(left, 10, 250 + (columns - 1) * kOptionColumnWidth, 280);
    lblentry->move(left, 300);
    Text1->move(left + 120, 300);
    cmdok->move(left + 150, 350);
    setFixedSize(left + Frame1->width() + 20, 420);
}

void resetcounters::mshflexgridload()
{
    fg->setRowCount(1 + int(resetSeries().size()));
    fg->setColumnCount(2);
    fg->setItem(0, 0, new QTableWidgetItem(QStringLiteral("COUNTERS")));
    fg->setItem(0, 1, new QTableWidgetItem(QStringLiteral("VALUES")));
    fg->setColumnWidth(0, kSeriesColumnWidth);
    fg->setColumnWidth(1, kSeriesColumnWidth);
}

void resetcounters::FILLFG2()
{
    const QList<RunningCounter> counters = runningCounters();
    fg->setRowCount(1 + int(counters.size()));
    int widest = kSeriesColumnWidth;
    for (int i = 0; i < int(counters.size()); ++i) {
        const CounterSeries& s = counters[i].series;
        fg->setItem(i + 1, 0, new QTableWidgetItem(s.gridLabel));
        fg->setItem(i + 1, 1, new QTableWidgetItem(counters[i].value));
        widest = std::max(widest, fg->fontMetrics().horizontalAdvance(s.gridLabel) + 12);
        // A series another desk added since the window opened gets its option too.
        bool offered = false;
        // Codes are compared without regard to case, so a series whose code differs only in case
        // does not get a second option.
        for (const CounterSeries& o : series_list_)
            offered = offered || o.code.compare(s.code, Qt::CaseInsensitive) == 0;
        if (!offered)
            addOption(s);
    }
    // A document's name that is longer than the column widens it, and the grid with it.
    fg->setColumnWidth(0, widest);
    // Comes after the column is widened, because layOut reads the column widths back from the
    // grid.
    layOut();
}

void resetcounters::change()
{
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(lblentry), static_cast<QWidget*>(Text1),
                       static_cast<QWidget*>(cmdok)})
        w->show();
    series_ = QStringLiteral("BIL");
}

void resetcounters::chooseSeries(int index)
{
    const CounterSeries& s = series_list_[index];
    series_ = s.code;
    lblentry->setText(s.entry);
    // A number typed for the series chosen before must not be applied to the new one.
    Text1->clear();
}

void resetcounters::ok()
{
    const QString typed = Text1->text();
    if (typed.trimmed().isEmpty()) {
        msgBox(QStringLiteral("Please Enter Some Changed Nos"), MsgButtons::Ok, MsgIcon::Exclamation);
        trySetFocus(Text1);
        return;
    }
    if (msgBox(QStringLiteral("ARE YOU SURE YOU WANT TO CHANGE THE COUNTER"), MsgButtons::YesNo, MsgIcon::Question, {},
               2) != MsgResult::Yes) {
        Text1->clear();
        return;
    }
    // The lambda holds typed by reference, so it may run only while ok() is still on the stack. A
    // refusal to re-issue returns before the counter is touched, and release turns true only after
    // a Yes to that question.
    runHandler(this, QStringLiteral("resetcounters"), [this, &typed] {
        bool release = false;
        if (successorIssued(series_, typed)) {
            const QString question =
                QStringLiteral("The new no ") + counterSuccessor(typed) +
                QStringLiteral(" which will be generated has already been issued. So you want to re-issue this no ? "
                               "This no. can only be sed if this has not been saved");
            if (msgBox(question, MsgButtons::YesNo, MsgIcon::None, {}, 2) != MsgResult::Yes) {
                msgBox(QStringLiteral("Counter not changed. "));
                return;
            }
            release = true;
        }
        resetCounterValue(series_, typed, release);
        // Reads the counters again, so the grid shows the value that is now stored and not the
        // text as typed.
        FILLFG2();
    });
}

void resetcounters::closeForm()
{
    closeFormWindow(this);
}

bool resetcounters::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested before the cast to QFocusEvent, which is valid only for focus
    // events. A ninth character triggers the message, and only for PAT. checking_ keeps focus
    // changes caused by the message box or by setFocus from starting the check again.
    if (watched == Text1 && event->type() == QEvent::FocusOut && !checking_ && isVisible() && series_ == u"PAT" &&
        Text1->text().size() > kLongestPatientNumber && isCheckedLeave(static_cast<QFocusEvent*>(event), cmdexit)) {
        checking_ = true;
        msgBox(QStringLiteral("Sorry Patient Number length cannot be greater than 8 "));
        Text1->setFocus();
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vitalora
