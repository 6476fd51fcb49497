/*
 * Builds the small accounts windows in code and registers them by name, so that an opener can
 * create them and then run their load. Constructors only lay out widgets and connect buttons; what
 * depends on stored data is filled in by load. The day close window is the one that writes
 * business data: it asks, hands the day to closeDay, and closes itself only when that succeeded.
 * The expense window merely remembers its own fields between openings. Escape is handled in one
 * shared helper, used by the two windows that override keyPressEvent.
 */
#include "accounts/accounts_forms.h"

#include "accounts/day_close.h"
#include "accounts/target_mapping_form.h"
#include "billing/bill_checks.h"
#include "core/handler_guard.h"
#include "data/ui_ports.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>

namespace vitalora {

namespace accounts_forms {

// Starts at today's date, so a window opened and confirmed without a change acts on the current
// day. Only the position differs between callers.
QDateEdit* datePicker(QWidget* parent, const char* name, int x, int y)
{
    auto* picker = place(new QDateEdit(QDate::currentDate(), parent), name, x, y, 140, 24);
    picker->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    picker->setCalendarPopup(true);
    return picker;
}

// Escape closes the form.
bool closesOnEscape(QWidget* form, QKeyEvent* event)
{
    // The result tells the caller whether the key was used up: on false it must pass the event on
    // to QWidget, or other keys would be lost.
    if (event->key() != Qt::Key_Escape)
        return false;
    closeFormWindow(form);
    return true;
}

}  // namespace accounts_forms

// ---- frmDayClose --------------------------------------------------------------------------------

frmDayClose::frmDayClose(QWidget* parent) : QWidget(parent)
{
    using namespace accounts_forms;
    setObjectName(QStringLiteral("frmDayClose"));
    setWindowTitle(QStringLiteral("Day Close"));
    setFixedSize(430, 320);
    auto* heading = caption("Day Close", this, 16, 10, 200);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    caption("Day Close Date", this, 16, 56, 110);
    DTPicker1 = datePicker(this, "DTPicker1", 130, 54);
    // Created without text, like lblnotenforced below; load fills both.
    lastdayclosedate = place(new QLabel(this), "lastdayclosedate", 16, 92, 400);
    caption("What's This ::", this, 16, 124, 110);
    auto* help = place(new QLabel(QStringLiteral("This Screen is a very vital screen This restricts the users to modify "
                                                 "data before the specified Date."),
                                  this),
                       "Label4", 16, 144, 400, 44);
    help->setWordWrap(true);
    lblnotenforced = place(new QLabel(this), "lblnotenforced", 16, 192, 400, 64);
    lblnotenforced->setWordWrap(true);
    lblnotenforced->setStyleSheet(QStringLiteral("color: #b00000"));
    Command1 = button(QStringLiteral("&Close Day"), "Command1", this);
    Command1->setGeometry(100, 266, 110, 32);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    Command2->setGeometry(220, 266, 110, 32);
    connect(Command1, &QPushButton::clicked, this, [this] { closeDayClicked(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

// Reads the database, which is why it is not part of the constructor. When closed days are
// enforced the notice text is empty, and the red label shows nothing.
void frmDayClose::load()
{
    lastdayclosedate->setText(lastDayCloseText());
    lblnotenforced->setText(dayCloseNotEnforcedText());
}

void frmDayClose::closeDayClicked()
{
    // Set inside the handler and read after it. A return in the lambda leaves only the lambda, so
    // this flag is what tells a recorded close from a refusal or a "No".
    bool closed = false;
    runHandler(this, QStringLiteral("frmDayClose Command1"), [&] {
        // The day is tested by its first moment, while a close is stored as the day's last second.
        // After a close of the 5th, the 5th at 00:00 lies before 23:59:59 and is refused; the 6th
        // at 00:00 lies after it and goes on to the question.
        const QDate day = DTPicker1->date();
        // A day already closed is refused with the guard's message before anything is asked.
        if (isDayClosed(day.startOfDay(), true))
            return;
        // A close cannot be taken back: asked first, No the default.
        if (msgBox(dayCloseQuestion(day), MsgButtons::YesNo, MsgIcon::Question, windowTitle(), 2) != MsgResult::Yes)
            return;
        // closeDay repeats the closed-day test inside its own transaction, as another workstation
        // may have closed the day while the question stood open. It also checks the user's right;
        // on false this window stays open.
        closed = closeDay(day);
    });
    if (!closed)
        return;
    // The close just recorded is the one the window shows behind "Done".
    runHandler(this, QStringLiteral("frmDayClose shown close"),
               [this] { lastdayclosedate->setText(lastDayCloseText()); });
    msgBox(QStringLiteral("Done"), MsgButtons::Ok, MsgIcon::Information);
    closeFormWindow(this);
}

void frmDayClose::keyPressEvent(QKeyEvent* event)
{
    if (!accounts_forms::closesOnEscape(this, event))
        QWidget::keyPressEvent(event);
}

// ---- frmExpentry --------------------------------------------------------------------------------

frmExpentry::frmExpentry(QWidget* parent) : QWidget(parent)
{
    using namespace accounts_forms;
    setObjectName(QStringLiteral("frmExpentry"));
    setWindowTitle(QStringLiteral("Expenses Entry"));
    setFixedSize(460, 330);
    caption("Expenses", this, 16, 10, 200);
    caption("Date", this, 16, 50);
    DTPicker1 = datePicker(this, "DTPicker1", 150, 48);
    caption("Expense Account", this, 16, 84, 130);
    Text1 = edit(this, "Text1", 150, 82, 150);
    caption("Payment Type", this, 16, 118, 130);
    Combo1 = place(new QComboBox(this), "Combo1", 150, 116, 150, 24);
    // CASH comes first and is therefore the choice shown until load brings back an earlier one.
    Combo1->addItems({QStringLiteral("CASH"), QStringLiteral("BANK")});
    caption("Amount", this, 16, 152, 130);
    tamt = place(new ZevNum(this), "tamt", 150, 150, 150, 24);
    caption("Expense Account", this, 16, 186, 130);
    Tnarr = place(new QPlainTextEdit(this), "Tnarr", 150, 184, 290, 60);
    Command1 = button(QStringLiteral("&OK"), "Command1", this);
    Command1->setGeometry(120, 270, 100, 32);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    Command2->setGeometry(240, 270, 100, 32);
    // Nothing is written: both buttons close the form.
    connect(Command1, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

// Runs after the constructor, since the remembered values need their widgets to exist.
void frmExpentry::load()
{
    loadTagMemo(this);
}

void frmExpentry::keyPressEvent(QKeyEvent* event)
{
    if (!accounts_forms::closesOnEscape(this, event))
        QWidget::keyPressEvent(event);
}

void frmExpentry::closeEvent(QCloseEvent* event)
{
    // Saved before the base class handles the close, while the fields still hold what was typed.
    // "&OK" and "E&xit" both come through closeFormWindow, so neither discards the entries.
    runHandler(this, QStringLiteral("frmExpentry unload"), [this] { saveTagMemo(this); });
    QWidget::closeEvent(event);
}

// ---- frmchqprint --------------------------------------------------------------------------------

frmchqprint::frmchqprint(QWidget* parent) : QWidget(parent)
{
    // Has no load, no buttons and no key handling of its own; unlike the other two windows it can
    // be resized.
    setObjectName(QStringLiteral("frmchqprint"));
    setWindowTitle(QStringLiteral("Form4"));
    resize(320, 120);
    Text1 = edit(this, "Text1", 40, 40, 200);
}

void registerAccountsForms()
{
    // Each factory makes a new window without a parent and ignores the arguments it is passed. The
    // load is registered beside it because the constructor does not call it.
    registerForm(QStringLiteral("frmDayClose"),
                 {[](const QVariantMap&) -> QWidget* { return new frmDayClose; }, {}, loadOf(&frmDayClose::load)});
    registerForm(QStringLiteral("frmExpentry"),
                 {[](const QVariantMap&) -> QWidget* { return new frmExpentry; }, {}, loadOf(&frmExpentry::load)});
    registerForm(QStringLiteral("frmchqprint"), {[](const QVariantMap&) -> QWidget* { return new frmchqprint; }, {}});
    registerForm(
        QStringLiteral("frmmaptargetcodes"),
        {[](const QVariantMap&) -> QWidget* { return new frmmaptargetcodes; }, {}, loadOf(&frmmaptargetcodes::load)});
}

}  // namespace vitalora
