/*
 * Asks for the moment and the room of a patient's move and keeps the answer in the dialog's own
 * members and boxes. The registered factory sets patno, fromdt and syipchnAdm, which must be in
 * place before load and the two checks read them. Leaving a box and pressing Ok go through the
 * same checks, dateAccepted and roomAccepted. The flag checking_ is shared by both paths, so that
 * focus changes caused by a check do not start another one.
 */
#include "ipd/bill/room_transfer_form.h"

#include "billing/room_pickers.h"
#include "core/handler_guard.h"
#include "data/queries.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora {

fAddRoom::fAddRoom(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fAddRoom"));
    setWindowTitle(QStringLiteral("Rooms"));
    setFixedSize(300, 150);
    (new QLabel(QStringLiteral("Room Transfer"), this))->setGeometry(12, 8, 200, 22);
    (new QLabel(QStringLiteral("Date"), this))->setGeometry(12, 40, 60, 22);
    tdt = named(new QDateTimeEdit(this), "tdt");
    tdt->setGeometry(80, 40, 150, 22);
    tdt->setDisplayFormat(QStringLiteral("dd/MM/yyyy H:mm"));
    (new QLabel(QStringLiteral("Room "), this))->setGeometry(12, 70, 60, 22);
    troom = named(new QLineEdit(this), "troom");
    troom->setGeometry(80, 70, 100, 22);
    Command1 = button(QStringLiteral("&Ok"), "Command1", this);
    Command1->setGeometry(60, 108, 80, 28);
    Command2 = button(QStringLiteral("&Cancel"), "Command2", this);
    Command2->setGeometry(150, 108, 80, 28);
    setTabOrder(tdt, troom);
    setTabOrder(troom, Command1);
    setTabOrder(Command1, Command2);

    // Both buttons only hide the dialog: the caller reads it, then lets it go.
    connect(Command1, &QPushButton::clicked, this, [this] {
        // The checks may open a message or a picker, which takes the focus from the box; without
        // the flag eventFilter would answer that FocusOut with a second check.
        checking_ = true;
        // The date goes first, because the room is looked up for that moment; when the date is
        // refused, the room check does not run.
        const bool accepted = dateAccepted() && roomAccepted();
        checking_ = false;
        if (!accepted)
            return;
        quit = false;
        hide();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        quit = true;
        hide();
    });
    tdt->installEventFilter(this);
    troom->installEventFilter(this);
    installFormKeys(this);
}

void fAddRoom::load()
{
    tdt->setDateTime(serverDate());
    tdt->setEnabled(syipchnAdm);
}

bool fAddRoom::dateAccepted()
{
    // The earlier room's own start still passes: with fromdt at 14:30, a move at 14:30 is accepted
    // and one at 14:29 is refused.
    if (tdt->dateTime() >= fromdt)
        return true;
    msgBox(QStringLiteral("New date cannot be smaller than earlier room's date"));
    trySetFocus(tdt);
    return false;
}

bool fAddRoom::roomAccepted()
{
    // The box takes over what the picker returns, so an empty return clears it and fails the test
    // below.
    runHandler(this, QStringLiteral("fAddRoom troom"),
               [this] { troom->setText(pickVacantRoom(troom->text(), patno, tdt->dateTime())); });
    if (!troom->text().trimmed().isEmpty())
        return true;
    trySetFocus(troom);
    return false;
}

bool fAddRoom::eventFilter(QObject* watched, QEvent* event)
{
    // Hiding the dialog also moves the focus; the visibility test keeps the checks from running
    // once it is closed.
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command2)) {
        checking_ = true;
        if (watched == tdt)
            dateAccepted();
        else if (watched == troom)
            roomAccepted();
        checking_ = false;
    }
    // The event is passed on whatever the check said, so the box still handles its own loss of
    // focus.
    return QWidget::eventFilter(watched, event);
}

void registerRoomTransferForm()
{
    registerForm(QStringLiteral("fAddRoom"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new fAddRoom;
                      form->patno = members.value(QStringLiteral("patno")).toString();
                      form->fromdt = members.value(QStringLiteral("fromdt")).toDateTime();
                      // A caller that leaves syipchnAdm out gets an editable moment, as the
                      // member's default has it.
                      form->syipchnAdm = members.value(QStringLiteral("syipchnAdm"), true).toBool();
                      return form;
                  },
                  [](QWidget* widget) -> QVariantMap {
                      auto* form = static_cast<fAddRoom*>(widget);
                      return {{QStringLiteral("quit"), form->quit},
                              {QStringLiteral("troom"), form->troom->text()},
                              {QStringLiteral("tdt"), form->tdt->dateTime()}};
                  },
                  loadOf(&fAddRoom::load)});
}

} // namespace vitalora
