/*
 * Builds the dashboard window, keeps its information lines current and lists the admitted patients
 * in a sortable grid. Form_Load brings in the data: information lines first, then the list unless
 * the user's role hides it, then the backup line. Afterwards Timer1 repeats the information part,
 * activation of the subwindow compares the list with the database, and clicks and keys arrive
 * through signals and eventFilter. The refreshes run under runGuarded with logFailure, so one that
 * fails leaves the window usable. The fills share order_, which holds the sort, and fills_, by
 * which a newer fill stops an older one still serving events.
 */
#include "core/welcome_form.h"

#include "core/goodbye_form.h"
#include "core/handler_guard.h"
#include "core/info_pages.h"
#include "core/money_acts.h"
#include "core/startup.h"
#include "data/app_state.h"
#include "data/backup.h"
#include "data/connection.h"
#include "data/error_log.h"
#include "data/load_pause.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/statement_records.h"
#include "data/ui_ports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vitalora {

namespace {

constexpr int kColumns = 5;
// The grid's columns: heading, width in twips (0: the grid's default) and whether the cell text
// stands at the top left.
struct GridColumn {
    const char* heading;
    int twips;
    bool topLeft;
};
// The order is relied on elsewhere: column 0 is read back as the patient number, column 1 is
// compared for similar names, and the index goes to admissionSortColumn. A new column also needs
// its cell in appendLine.
constexpr GridColumn kGridColumns[kColumns] = {
    {"Regno", 1200, true}, {"Name", 2500, true}, {"Admission time", 1500, false},
    {"Consultant", 1500, true}, {"Room no.", 0, true},
};
const QColor kSimilarName(255, 255, 0);   // yellow
// These two property names mark a wizard or inbox window that is already being watched, so that
// opening it again while it is still there does not connect its destroyed signal twice.
constexpr const char* kWatchedWizard = "vitaloraWelcomeWatches";
constexpr const char* kWatchedInbox = "vitaloraWelcomeWatchesInbox";

QLabel* welcomeLabel(const QString& text, const char* name, QWidget* parent)
{
    return named(new QLabel(text, parent), name);
}

void setBold(QLabel* l, qreal scale = 1.0)
{
    QFont font = l->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * scale);
    l->setFont(font);
}

// The refresh and the fill stop at their first error, which is logged; the screen goes on.
void logFailure(const Error& e)
{
    passServerAwayToLoad(e); // opening, the window goes whole or not at all
    // While the server does not answer, the outage's own two lines in the error log stand for every
    // tick of the clock.
    if (failsForOutage(e))
        return;
    // writeLog is not handed the error, so it is made the current one first.
    setCurrentError(e);
    writeLog(nullptr, 1, QStringLiteral("welcome"), false);
}

}  // namespace

welcome::welcome(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("welcome"));
    setWindowTitle(QStringLiteral("Welcome to Vitalora"));
    resize(700, 620);
    // A backup taken while the screen is open is the line's at once.
    whenBackupRecorded(this, [this] { showLastBackup(); });

    Label11 = welcomeLabel(QStringLiteral("VITALORA"), "Label11", this);
    setBold(Label11, 2.2);
    Label7 = welcomeLabel(QStringLiteral("(Hospital Billing Software)"), "Label7", this);
    Label6 = welcomeLabel(QString(), "Label6", this);
    setBold(Label6, 1.3);
    VERCAP = welcomeLabel(QString(), "VERCAP", this);
    for (QLabel* l : {Label11, Label7, Label6, VERCAP})
        l->setAlignment(Qt::AlignCenter);

    Label3 = welcomeLabel(QStringLiteral("Login Name:"), "Label3", this);
    Label2 = welcomeLabel(QStringLiteral("Current Date :"), "Label2", this);
    Label4 = welcomeLabel(QString(), "Label4", this);
    Label10 = welcomeLabel(QStringLiteral("Executable Path"), "Label10", this);
    Label9 = welcomeLabel(QString(), "Label9", this);
    Label5 = welcomeLabel(QStringLiteral("Database Path"), "Label5", this);
    lbldbpath = welcomeLabel(QString(), "lbldbpath", this);
    lblmsgno = welcomeLabel(QStringLiteral("No. of Messages"), "lblmsgno", this);
    Label1 = welcomeLabel(QStringLiteral("Last Backup"), "Label1", this);
    lblLastBackup = welcomeLabel(QString(), "lblLastBackup", this);
    for (QLabel* l : {Label2, Label10, Label5, Label1})
        setBold(l);
    setBold(Label3);
    setBold(lblmsgno);
    for (QLabel* l : {Label9, lbldbpath, lblLastBackup})
        l->setWordWrap(true);

    cmdwizard = button(QStringLiteral("Start Wizard"), "cmdwizard", this);
    Command1 = button(QStringLiteral("Re&fresh"), "Command1", this);

    // The grid is a child of this frame, and the one-pixel margins below keep the frame's box
    // visible around it.
    Shape1 = named(new QFrame(this), "Shape1");
    Shape1->setFrameShape(QFrame::Box);
    fg1 = named(new QTableWidget(Shape1), "fg1");
    // Cells are read back as data, the patient number above all, so the user must not be able to
    // type over them.
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    fg1->setSelectionBehavior(QAbstractItemView::SelectItems);
    fg1->verticalHeader()->hide();
    fg1->horizontalHeader()->setHighlightSections(false);
    fg1->horizontalHeader()->setStretchLastSection(true);
    auto* frameLayout = new QVBoxLayout(Shape1);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->addWidget(fg1);
    lblpatno = welcomeLabel(QString(), "lblpatno", this);
    setBold(lblpatno);
    Label13 = welcomeLabel(QStringLiteral(" * Patient's Name Shown in Yellow Blocks have Similar Names."), "Label13", this);

    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(10000);
    Timer2 = named(new QTimer(this), "Timer2");
    // Timer2 is not started here. startTimer2 sets a real interval first, because a timer running
    // at 0 fires whenever the event loop is idle.
    Timer2->setInterval(0);

    auto* info = new QGridLayout;
    info->setHorizontalSpacing(14);
    info->addWidget(Label3, 0, 0, 1, 2);
    const std::pair<QLabel*, QLabel*> pairs[] = {
        {Label2, Label4}, {Label10, Label9}, {Label5, lbldbpath}, {Label1, lblLastBackup}};
    // Row 0 holds the login name. The four pairs take rows 1 to 4, which leaves row at 5 for the
    // unread-messages line.
    int row = 1;
    for (const auto& [caption, value] : pairs) {
        // The value beside a caption may wrap to several lines; the caption stays level with the
        // first of them.
        info->addWidget(caption, row, 0, Qt::AlignTop);
        info->addWidget(value, row++, 1);
    }
    info->addWidget(lblmsgno, row, 0, 1, 2);
    info->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblpatno);
    buttons->addStretch();
    buttons->addWidget(cmdwizard);
    buttons->addWidget(Command1);

    auto* layout = new QVBoxLayout(this);
    for (QLabel* l : {Label11, Label7, Label6, VERCAP})
        layout->addWidget(l);
    layout->addSpacing(8);
    layout->addLayout(info);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->addWidget(Shape1, 1);
    layout->addWidget(Label13);

    // From here on the grid has its headings and a filled row 0, which the handlers connected
    // below and the name comparison count on.
    resetGrid();

    connect(Timer1, &QTimer::timeout, this, &welcome::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &welcome::Timer2_Timer);
    connect(cmdwizard, &QPushButton::clicked, this, &welcome::cmdwizard_Click);
    connect(Command1, &QPushButton::clicked, this, &welcome::Command1_Click);
    connect(fg1->horizontalHeader(), &QHeaderView::sectionPressed, this, &welcome::selectHeading);
    connect(fg1->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int column) {
        // Selecting the heading makes hidden row 0 current, and that is how fg1_DblClick tells a
        // sort from opening a patient.
        selectHeading(column);
        fg1_DblClick();
    });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // fg1_DblClick takes no arguments and reads the current cell, so the clicked cell has to
        // be current before the call.
        fg1->setCurrentCell(row, column);
        fg1_DblClick();
    });
    // Key presses reach the table itself but mouse presses reach its viewport, so eventFilter has
    // to watch both.
    fg1->installEventFilter(this);
    fg1->viewport()->installEventFilter(this);
    // A click on the unread-messages line opens the inbox.
    lblmsgno->setCursor(Qt::PointingHandCursor);
    lblmsgno->installEventFilter(this);
    installFormKeys(this);

    // Started last, when every widget the tick handler touches exists.
    Timer1->start();
}

// The connection is made here because the constructor may run before the window has a subwindow as
// its parent. A window can be shown many times; watchesActivation_ keeps it to one connection, so
// one activation causes one comparison.
void welcome::showEvent(QShowEvent* event)
{
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()); window && !watchesActivation_) {
        watchesActivation_ = true;
        connect(window, &QMdiSubWindow::aboutToActivate, this, &welcome::refreshAdmissions);
    }
    QWidget::showEvent(event);
}

// Compares the patient numbers in the database with those in the grid and refills only when they
// differ. Numbers alone are compared, so a changed room or consultant does not cause a refill.
void welcome::refreshAdmissions()
{
    if (!loaded_ || hideList_)
        return;
    // Stays false when the query fails, so the list on screen is kept rather than cleared.
    bool changed = false;
    runGuarded(
        [&] {
            QStringList admitted = admittedPatientNumbers();
            QStringList shown;
            // Row 0 is the hidden empty row and would otherwise count as a patient with a blank
            // number.
            for (int row = 1; row < fg1->rowCount(); ++row)
                shown.append(fg1->item(row, 0)->text().trimmed());
            // Both lists are sorted because the query gives no particular order and the grid
            // follows the user's. With 12, 7 in the database and 7, 12 on screen, nothing has
            // changed.
            admitted.sort();
            shown.sort();
            changed = admitted != shown;
        },
        logFailure);
    // Calls fillGrid with the remembered direction. Going through gridrefresh would ask for the
    // same column again and could reverse the user's sort.
    if (changed)
        fillGrid(order_.column, order_.direction);
}

bool welcome::ShowWizard() const
{
    // The wizard removes all stored data: it is offered to the manager roles (MANAGER, ADMIN) only.
    return isManager(false) && forms().isBuilt(QStringLiteral("frmVelaWizard"));
}

// Runs on opening, and again from cmdwizard_Click right after the wizard opens and once it is
// gone, so each step must bear repeating.
void welcome::Form_Load()
{
    loaded_ = true;
    cmdwizard->setVisible(ShowWizard());
    VERCAP->setText(QStringLiteral("Version ") + app().appVersion);
    // Reset before the lookup, so that a lookup that fails does not leave the flag of an earlier
    // load in force.
    hideList_ = false;
    runGuarded([this] { hideList_ = hidesAdmissions(app().currentUser); }, logFailure);
    refreshInformation();
    if (hideList_) {
        for (QWidget* w : std::initializer_list<QWidget*>{Command1, fg1, Shape1, Label13})
            w->hide();
    } else {
        gridrefresh(QStringLiteral("bills.patno"));
    }
    showLastBackup();
}

// The steps share one guard: the first error skips the rest, whose labels keep their previous
// text. The login name is set before the first call to the server and so appears even when that
// call fails.
void welcome::refreshInformation()
{
    runGuarded(
        [this] {
            Label3->setText(QStringLiteral("Login Name : ") + app().currentUser);
            Label4->setText(welcomeDateText(serverDate()));
            Label6->setText(app().headLines.value(0));
            Command1->hide();
            Label9->setText(programPathText());
            lbldbpath->setText(welcomeDatabaseText());
            // Counted before the label is touched, so a failed count leaves both its text and its
            // visibility as they were.
            const int unread = unreadMessageCount(app().currentUser);
            lblmsgno->setText(unreadMessagesText(unread));
            lblmsgno->setVisible(unread > 0);
        },
        logFailure);
}

void welcome::showLastBackup()
{
    runGuarded(
        [this] {
            // The age of the backup is judged by the server's date, not by the workstation's
            // clock.
            const LastBackupLine line = lastBackupLine(serverDate());
            if (line.blink)
                startTimer2();
            lblLastBackup->setText(line.text);
        },
        logFailure);
}

// Calling this while the blink is running only restarts the current second; there is one timer, so
// the blink does not speed up.
void welcome::startTimer2()
{
    Timer2->setInterval(1000);
    Timer2->start();
}

void welcome::Timer1_Timer()
{
    // A report's rows being read (its wait window lets the timer in): the next tick refreshes.
    if (dbConnection().readingRows())
        return;
    // The date has a guard of its own, so a logged failure here does not keep refreshInformation
    // from running.
    runGuarded([this] { Label4->setText(welcomeDateText(serverDate()) + QLatin1Char(' ')); }, logFailure);
    refreshInformation();
}

void welcome::Timer2_Timer()
{
    QPalette palette = lblLastBackup->palette();
    const QColor now = palette.color(QPalette::WindowText);
    // Any colour other than exact black turns black. Under a theme with white text the first tick
    // gives black, the second red, and from then on the two alternate.
    palette.setColor(QPalette::WindowText, now == QColor(Qt::black) ? QColor(Qt::red) : QColor(Qt::black));
    lblLastBackup->setPalette(palette);
}

// Leaves the grid with headings and one hidden row whose cells all hold empty items. clear()
// removes the headings too, which is why they are set again on every fill.
void welcome::resetGrid()
{
    fg1->clear();
    fg1->setColumnCount(kColumns);
    fg1->setRowCount(1);
    for (int c = 0; c < kColumns; ++c) {
        fg1->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(kGridColumns[c].heading)));
        fg1->setItem(0, c, new QTableWidgetItem);
        // Fifteen twips are taken as one pixel, in whole numbers: 1200 gives 80 and 2500 gives
        // 166. A width of 0 leaves the column's width alone.
        if (kGridColumns[c].twips > 0)
            fg1->setColumnWidth(c, kGridColumns[c].twips / 15);
    }
    fg1->setRowHidden(0, true);
}

void welcome::appendLine(const AdmittedPatientLine& line)
{
    // The count before the insertion is the index of the new row. After resetGrid it is 1, so the
    // first patient stands in row 1.
    const int row = fg1->rowCount();
    fg1->insertRow(row);
    // Must follow the column order of kGridColumns.
    const QString cells[kColumns] = {line.patno, line.name, line.admission, line.consultant, line.room};
    for (int c = 0; c < kColumns; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (kGridColumns[c].topLeft)
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The table takes ownership of the item; every cell gets one, even for an empty text, so
        // readers of patient rows need no null check.
        fg1->setItem(row, c, item);
    }
}

void welcome::paintSimilarNames()
{
    // The heading, the hidden empty row and every patient take part.
    QStringList names{fg1->horizontalHeaderItem(1)->text()};
    for (int row = 0; row < fg1->rowCount(); ++row)
        names.append(fg1->item(row, 1)->text());
    for (const int index : similarNameRows(names)) {
        // The heading comes first in names, so index 0 is the heading and any other index is one
        // more than its table row: index 3 paints row 2.
        QTableWidgetItem* cell = index == 0 ? fg1->horizontalHeaderItem(1) : fg1->item(index - 1, 1);
        cell->setBackground(kSimilarName);
    }
}

// The way in for a sort the user asks for: nextDirection decides between ascending and descending
// and remembers its choice in order_.
void welcome::gridrefresh(const QString& ordstr)
{
    fillGrid(ordstr, order_.nextDirection(ordstr));
}

void welcome::fillGrid(const QString& ordstr, const QString& direction)
{
    // Each fill takes a new number. If fill 3 is serving events and a click starts fill 4, fills_
    // is 4 when fill 3 resumes, and it stops without adding rows to the newer list.
    const int fill = ++fills_;
    // The window itself may be closed and destroyed while events are served; the pointer then
    // turns null.
    QPointer<welcome> self(this);
    runGuarded(
        [&] {
            lblpatno->clear();
            resetGrid();
            order_.direction = direction;
            Recordset rs = openAdmittedPatients(ordstr, direction);
            // Remembered only after the query has opened, so a column that openAdmittedPatients
            // refuses does not become the list's order.
            order_.column = ordstr;
            if (rs.recordCount() > 0)
                lblpatno->setText(admittedPatientsCountText(rs.recordCount()));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                // Clicks and timer ticks are served during a long fill; a fill started from one of
                // them has restarted the grid, and this one stops.
                serveEvents();
                // self is tested first because fills_ is a member and must not be read once the
                // window is gone.
                if (!self || fill != fills_)
                    return;
                appendLine(admittedPatientLine(rs));
            }
            rs.close();
            // Reached only when every row is in, since a name can be judged only against the whole
            // list.
            paintSimilarNames();
        },
        logFailure);
}

void welcome::selectHeading(int column)
{
    QAbstractItemModel* model = fg1->model();
    // NoUpdate moves the current cell without touching the selection; the next call then replaces
    // the selection with the whole column, from row 0 to the last row.
    fg1->setCurrentCell(0, column, QItemSelectionModel::NoUpdate);
    fg1->selectionModel()->select(QItemSelection(model->index(0, column), model->index(model->rowCount() - 1, column)),
                                  QItemSelectionModel::ClearAndSelect);
}

// Serves double-clicks and Enter alike, on headings and on patients, and tells them apart by the
// current row alone.
void welcome::fg1_DblClick()
{
    runHandler(this, QStringLiteral("welcome"), [this] {
        const int row = fg1->currentRow();
        if (row < 1) {
            const QString column = admissionSortColumn(fg1->currentColumn());
            // The room column has no sort text, so a double-click on its heading does nothing.
            if (!column.isEmpty())
                gridrefresh(column);
            return;
        }
        const QString patno = fg1->item(row, 0)->text().trimmed();
        if (!patno.isEmpty())
            showIpdEntry(patno);
    });
}

void welcome::fg1_RightButton()
{
    runHandler(this, QStringLiteral("welcome"), [this] {
        if (!forms().isBuilt(QStringLiteral("frminfo")))
            return;
        const int row = fg1->currentRow();
        // With no current cell the row is -1, and on the hidden row the text is empty; both end
        // without opening the card. Trimming serves only the blank test, and the number is passed
        // on as the cell holds it.
        const QString regnum = row >= 0 && fg1->item(row, 0) ? fg1->item(row, 0)->text() : QString();
        if (!regnum.trimmed().isEmpty())
            forms().open(QStringLiteral("frminfo"), {{QStringLiteral("regnum"), regnum}}, true);
    });
}

void welcome::cmdwizard_Click()
{
    runHandler(this, QStringLiteral("welcome"), [this] {
        forms().open(QStringLiteral("frmVelaWizard"), {}, false);
        Form_Load();
        // The wizard works on its own; once it is gone, finished or cancelled, the screen is loaded
        // again and shows what it left: its backup, the hospital's new name, no admitted patient.
        for (QWidget* w : QApplication::allWidgets()) {
            if (w->objectName() != u"frmVelaWizard" || w->property(kWatchedWizard).toBool())
                continue;
            w->setProperty(kWatchedWizard, true);
            // Queued, so the reload runs from the event loop after the wizard's destruction has
            // finished. With this as the context object, the connection ends if the welcome screen
            // goes first.
            connect(w, &QObject::destroyed, this, [this] { Form_Load(); }, Qt::QueuedConnection);
        }
    });
}

void welcome::Command1_Click()
{
    // Asks through the direction rule like a click on the heading, so it does not necessarily keep
    // the current direction.
    gridrefresh(QStringLiteral("bills.patno"));
}

void welcome::showInbox()
{
    runHandler(this, QStringLiteral("welcome"), [this] {
        // The line opens what the menu's item opens, for a user whose menu shows it.
        if (!askMoneyAct(MoneyAct::OpenInbox))
            return;
        forms().open(QStringLiteral("frminbox"), {}, false);
        // Once the inbox is gone, the line counts the messages still unread.
        for (QWidget* w : QApplication::allWidgets()) {
            if (w->objectName() != u"frminbox" || w->property(kWatchedInbox).toBool())
                continue;
            w->setProperty(kWatchedInbox, true);
            // Only the information lines are read again; the patient list and its order are left
            // alone.
            connect(w, &QObject::destroyed, this, [this] { refreshInformation(); }, Qt::QueuedConnection);
        }
    });
}

// Returning true ends the handling of an event here; whatever is not taken goes on to the base
// class.
bool welcome::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == fg1) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            fg1_DblClick();
            return true;
        }
    }
    if (watched == lblmsgno && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        showInbox();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == fg1->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The row under the pointer becomes current, as a left press makes it.
            const QModelIndex at = fg1->indexAt(mouse->position().toPoint());
            if (at.isValid())
                fg1->setCurrentIndex(at);
            fg1_RightButton();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void registerWelcomeForms()
{
    registerForm(QStringLiteral("welcome"),
                 {[](const QVariantMap&) -> QWidget* { return new welcome; }, {}, loadOf(&welcome::Form_Load)});
    registerForm(QStringLiteral("frmGoodBye"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new frmGoodBye;
                      // A member the opener leaves out keeps the value the new form already has;
                      // the same holds for the three below.
                      form->showcaption = members.value(QStringLiteral("showcaption"), form->showcaption).toString();
                      form->warnmsg = members.value(QStringLiteral("warnmsg"), form->warnmsg).toString();
                      form->showwarn = members.value(QStringLiteral("showwarn"), form->showwarn).toBool();
                      form->showbackupbutton =
                          members.value(QStringLiteral("showbackupbutton"), form->showbackupbutton).toBool();
                      return form;
                  },
                  [](QWidget* form) {
                      // The cast holds because the factory of this same registration creates the
                      // form as a frmGoodBye.
                      return QVariantMap{{QStringLiteral("dobackup"), static_cast<frmGoodBye*>(form)->dobackup}};
                  }});
}

}  // namespace vitalora
