// The room page and the discharge of the IPD entry window: room transfer and its undo, the Half
// Day box, "&Refresh RAtes", and the "Disc&harge" box with the discharge date-time.

#include "ipd/bill/ipd_entry_form.h"

#include "billing/bill_checks.h"
#include "billing/billing_pickers.h"
#include "billing/room_pickers.h"
#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "ipd/bill/ipd_bill_rooms.h"
#include "ipd/bill/room_charges.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableView>

namespace vitalora {

// Runs room transfer, its undo, rate refresh, the half-day choice and the discharge of the
// patient. The handlers read the fields into bill_ with gather(), let the room functions change
// the bill, and show it with refreshFromBill. Discharge is the longest path: tdisch_Click keeps a
// copy of the bill, recalculates through tdisdttime_LostFocus, asks, stamps the time and, for a
// bill without a number, reserves one and saves. formLoading keeps loading from triggering
// recalculation, and dischargeBusy_ keeps the discharge box from calling its own handler again.
void ipdfrm::connectRooms()
{
    connect(TrnsRoom, &QPushButton::clicked, this, [this] { TrnsRoom_Click(); });
    connect(undotrns, &QPushButton::clicked, this, [this] { undotrns_Click(); });
    connect(cmdrefrate, &QPushButton::clicked, this, [this] { cmdrefrate_Click(); });
    // clicked fires for the user only, so setChecked in the code below does not run the manager
    // check again.
    connect(thalfday, &QCheckBox::clicked, this, [this] { thalfday_Click(); });
    // toggled also fires on setChecked, so filling the window from a discharged bill reaches
    // tdisch_Click too. The flag holds it back while the handler itself changes the box.
    connect(tdisch, &QCheckBox::toggled, this, [this] {
        if (!dischargeBusy_)
            tdisch_Click();
    });
}

void ipdfrm::TrnsRoom_Click()
{
    runHandler(this, QStringLiteral("ipdfrm TrnsRoom"), [this] {
        gather();
        const int last = lastStayRow(bill_);
        if (last < 0)
            return;
        // A stay row without a date means no admission room has been set yet, so there is nothing
        // to transfer from.
        if (bill_.rooms.cell(last, room_col::Date).trimmed().isEmpty()) {
            msgBox(QStringLiteral("Please select first room from admission details tab "), MsgButtons::Ok,
                   MsgIcon::Information);
            return;
        }
        const QVariantMap back =
            forms().open(QStringLiteral("fAddRoom"),
                         {{QStringLiteral("patno"), Text1->text()},
                          {QStringLiteral("fromdt"), toDateValue(bill_.rooms.cell(last, room_col::Date))},
                          {QStringLiteral("syipchnAdm"), canChangeAdmissionTime}},
                         true);
        if (back.value(QStringLiteral("quit"), true).toBool())
            return;
        // The transfer changes only the bill in memory; nothing is saved here.
        transferRoom(bill_, back.value(QStringLiteral("troom")).toString(),
                     back.value(QStringLiteral("tdt")).toDateTime(), thalfday->isChecked());
        refreshFromBill();
    });
}

void ipdfrm::undotrns_Click()
{
    runHandler(this, QStringLiteral("ipdfrm undotrns"), [this] {
        gather();
        // An empty text means the transfer was undone. A refusal is shown, and the grids are
        // refreshed either way.
        const QString refusal = undoTransfer(bill_, recordsUnlocked);
        if (!refusal.isEmpty())
            msgBox(refusal, MsgButtons::Ok, MsgIcon::Information);
        refreshFromBill();
    });
}

void ipdfrm::cmdrefrate_Click()
{
    runHandler(this, QStringLiteral("ipdfrm cmdrefrate"), [this] {
        gather();
        // The box goes back to the stored setting before the rates are worked out, so the rates
        // and the box agree.
        thalfday->setChecked(isYes(getTuning(QStringLiteral("sychkalhalf"), QStringLiteral("N"))));
        refreshRoomRates(bill_, thalfday->isChecked());
        tnodays->setText(bill_.tnodays);
        refreshFromBill();
    });
}

void ipdfrm::troomno_Validate()
{
    runHandler(this, QStringLiteral("ipdfrm troomno"), [this] {
        gather();
        const QString room = pickVacantRoom(troomno->text(), bill_.Text1.trimmed(), bill_.tadmdttime);
        setAdmissionRoom(bill_, room);
        // The field is filled from the bill and not from the picked room, so it shows what
        // setAdmissionRoom left there.
        troomno->setText(bill_.troomno);
        refreshFromBill();
    });
}

void ipdfrm::tsurcharge_Validate()
{
    runHandler(this, QStringLiteral("ipdfrm tsurcharge"), [this] {
        if (tsurcharge->text().trimmed().isEmpty())
            return;
        QString name = lblsurname->text();
        // name starts as the label's present text and is handed over for pickConsultant to
        // replace.
        tsurcharge->setText(pickConsultant(tsurcharge->text(), name, false));
        lblsurname->setText(name);
    });
}

void ipdfrm::Twrelation_LostFocus()
{
    TabStrip1->setCurrentIndex(2);
}

QString ipdfrm::getRoomrates()
{
    // With no current cell the column is -1, so no message appears.
    if (!canChangeAdmissionTime && MSHFlexGridRoom->currentIndex().column() == room_col::Days)
        msgBox(roomEditRefusal(room_col::Days, false, true));
    return {};
}

void ipdfrm::thalfday_Click()
{
    runHandler(this, QStringLiteral("ipdfrm thalfday"), [this] {
        // The setting counts the room days of every registration: only a manager changes it.
        if (!isManager(true)) {
            // The click has already flipped the box, so a refused user gets the stored value back.
            thalfday->setChecked(isYes(getTuning(QStringLiteral("sychkalhalf"), QStringLiteral("N"))));
            return;
        }
        setTuning(QStringLiteral("sychkalhalf"), thalfday->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        loadTuningCache();
        // While loading, the setting is stored but the half-filled window is not gathered into the
        // bill.
        if (formLoading)
            return;
        gather();
        // A discharged stay has an end, so its days are counted through updatedischargeroom; an
        // open stay goes through room_charges.
        if (bill_.tdisch)
            updatedischargeroom(bill_, true, thalfday->isChecked());
        else
            room_charges(bill_, thalfday->isChecked());
        tnodays->setText(bill_.tnodays);
        refreshFromBill();
    });
}

void ipdfrm::showDischargeState(bool discharged)
{
    procBill->setEnabled(discharged);
    for (QWidget* w : std::initializer_list<QWidget*>{lblbillno, tbillno, twtdis, tdisby, lblbilldate, tbilldate,
                                                      tdisdttime})
        w->setVisible(discharged);
    TrnsRoom->setEnabled(!discharged);
    undotrns->setEnabled(!discharged);
    // This must follow the loop above. An undischarged bill that already has a number gets its
    // number and date shown again, while the discharge time and the other discharge fields stay
    // hidden.
    if (!tbillno->text().trimmed().isEmpty())
        for (QWidget* w : std::initializer_list<QWidget*>{tbillno, lblbillno, lblbilldate, tbilldate})
            w->setVisible(true);
}

void ipdfrm::tdisch_Click()
{
    runHandler(this, QStringLiteral("ipdfrm tdisch"), [this] {
        const auto untick = [this] {
            dischargeBusy_ = true;
            tdisch->setChecked(false);
            dischargeBusy_ = false;
            showDischargeState(false);
        };
        if (!tdisch->isChecked()) {
            showDischargeState(false);
            return;
        }
        // While a registration loads, the window is being filled from the bill: it is not read back.
        const int last = lastStayRow(formLoading ? bill_ : gather());
        if (last < 0 || bill_.rooms.cell(last, room_col::Date).trimmed().isEmpty()) {
            msgBox(QStringLiteral("Please enter the room for the patient"), MsgButtons::Ok, MsgIcon::Information);
            untick();
            return;
        }
        showDischargeState(true);
        if (formLoading)
            return;
        // Everything the discharge stamps or closes, to be put back when it is declined or its save is
        // refused: an undischarged patient keeps an open room.
        const IpdBill before = bill_;
        const QString disbyBefore = tdisby->text();
        // The concession boxes as the clerk left them.
        const QString conspBefore = tconsp->text(), consaBefore = tconsa->text();
        // The order matters: the bill is restored first, scatter fills the fields from it, and the
        // kept texts then replace what scatter wrote. Call it only while dischargeBusy_ is set, or
        // clearing the box would start this handler again.
        const auto putBack = [&] {
            bill_ = before;
            scatter();
            tconsp->setText(conspBefore);
            tconsa->setText(consaBefore);
            tdisby->setText(disbyBefore);
            tdisch->setChecked(false);
            tnodays->setText(bill_.tnodays);
            refreshFromBill();
            showDischargeState(false);
        };
        dischargeBusy_ = true;
        // The guard clears the flag on every way out, including an exception.
        const auto done = qScopeGuard([this] { dischargeBusy_ = false; });
        // Run by hand because the clerk may never have visited the date field. It can already
        // change the days and room charges in the bill, which is why the copy is taken before it.
        tdisdttime_LostFocus();
        if (msgBox(QStringLiteral("Are you sure you want to discharge this Patient. This entry would be saved at "
                                  "discharged "),
                   MsgButtons::YesNo, MsgIcon::None, {}, 2) != MsgResult::Yes) {
            putBack();
            return;
        }
        if (tdisby->text().trimmed().isEmpty())
            tdisby->setText(app().currentUser);
        // One server reading stamps both fields, so discharge and bill carry the same moment. It
        // replaces the time shown until now and the midnight bill date set by
        // tdisdttime_LostFocus.
        const QDateTime now = serverDate();
        tdisdttime->setDateTime(now);
        tbilldate->setDateTime(now);
        if (tbillno->text().trimmed().isEmpty()) {
            reservedBillNo = nextCounter(QStringLiteral("BIL"), billCounterBefore);
            tbillno->setText(reservedBillNo);
            // The reserved number must be in its field before gather(), or the bill would be saved
            // without it.
            gather();
            updatedischargeroom(bill_, false, thalfday->isChecked());
            if (!billsave()) {
                // billsave has shown its message already. The number is given back and forgotten,
                // so closing the window does not release it a second time.
                releaseCounter(QStringLiteral("BIL"), billCounterBefore, reservedBillNo);
                reservedBillNo.clear();
                putBack();
                return;
            }
        } else {
            // A bill that already has a number keeps it; its room is closed in memory and no save
            // runs here.
            gather();
            updatedischargeroom(bill_, false, thalfday->isChecked());
        }
        tnodays->setText(bill_.tnodays);
        refreshFromBill();
        showDischargeState(true);
    });
}

void ipdfrm::tdisdttime_GotFocus()
{
    if (!formLoading)
        dischargeTimeOnEntry = tdisdttime->dateTime();
}

void ipdfrm::tdisdttime_LostFocus()
{
    isDayClosed(tdisdttime->dateTime(), true);
    if (formLoading)
        return;
    // The bill date follows the discharge day at midnight: 14 May 15:40 gives 14 May 00:00. A
    // disabled bill date is left alone.
    if (tbilldate->isEnabled())
        tbilldate->setDateTime(localDateTime(tdisdttime->date(), QTime(0, 0)));
    const int last = lastStayRow(gather());
    if (last < 0 || bill_.rooms.cell(last, room_col::Date).trimmed().isEmpty()) {
        msgBox(QStringLiteral("Please enter atleast one room in bill "), MsgButtons::Ok, MsgIcon::Information);
        procBill->setEnabled(false);
        return;
    }
    procBill->setEnabled(true);
    // A changed time recalculates without asking; an unchanged one asks first, and anything but
    // Yes keeps the days as they are. Until tdisdttime_GotFocus has run, the remembered time is
    // null and differs from any valid time.
    if (tdisdttime->dateTime() == dischargeTimeOnEntry &&
        msgBox(QStringLiteral("Do you want me to recalculate Days"), MsgButtons::YesNo, MsgIcon::Question, {}, 2) !=
            MsgResult::Yes)
        return;
    updatedischargeroom(bill_, true, thalfday->isChecked());
    tnodays->setText(bill_.tnodays);
    refreshFromBill();
}

} // namespace vitalora
