// The IPD window's buttons: save and continue, Ok with its prints, Done && Proceed, delete, the
// search, the manager's unlock, the tax dialog, and the payment windows opened from the bill.

#include "ipd/bill/ipd_entry_form.h"

#include "billing/room_lookups.h"
#include "core/handler_guard.h"
#include "core/login_form.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "ipd/bill/ipd_bill_forms.h"
#include "ipd/bill/ipd_bill_grid_model.h"
#include "ipd/bill/ipd_bill_header.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ipd/bill/ipd_bill_save.h"
#include "ipd/bill/service_tax_form.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace vitalora {

// Saves and leaves the window open. Only a successful save ends the new registration, so after a
// failed one the number still counts as new when the window closes.
void ipdfrm::savecont_Click()
{
    if (tpcode->text().isEmpty()) {
        showRefusal({QStringLiteral("Unable to save the record\r\nPatient Code filed can't be empty"),
                     MsgIcon::Critical, QStringLiteral("tpcode")});
        return;
    }
    if (billsave())
        newRegistration = false;
}

// Tells a money action whether to stop. It returns true when a new registration's user declines
// the save, and false at once for a registration that is already stored.
bool ipdfrm::chknewentry()
{
    if (!newRegistration)
        return false;
    if (msgBox(QStringLiteral("You have to save bill before you can take payments against this bill. Do you want to "
                              "save now"),
               MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
        return true;
    // The save goes through the same handler as the button, so the patient code check and the
    // change of newRegistration apply here too.
    savecont_Click();
    return false;
}

void ipdfrm::okbt_Click()
{
    // Decides whether the window goes at the end. A refusal or an unsuccessful save leaves it
    // false, so the user keeps the entries on screen; the error handler sets it as well.
    bool close = false;
    runGuarded(
        [&] {
            // gather() runs inside the call, so the check sees the boxes as they stand now and not
            // the bill as it was opened.
            const Refusal refusal = confirmRefusal(gather());
            if (refusal.refused()) {
                showRefusal(refusal);
                return;
            }
            if (!billsave())
                return;
            // Set before the room status and the prints: the bill is stored by now, and a print
            // that is not built must not keep the window open.
            close = true;
            const QString patno = Text1->text().trimmed();
            const QString room = getCurrentRoom(patno);
            // The discharge is read from the stored row, after the save, so the room's status
            // follows what the database holds and not the check box.
            const bool discharged = isYes(
                lookupField(QStringLiteral("patno"), patno, QStringLiteral("bills"), QStringLiteral("discharge")));
            // The patient's current room gets V when the registration is discharged and O when it
            // is not. A bill saved without a discharge therefore sets O again.
            executeQuery(SqlFragment(QStringLiteral("update roommast set status = ? where code = ?"),
                                     {discharged ? QStringLiteral("V") : QStringLiteral("O"), room.trimmed()}));
            // Both prints share this call and differ in two arguments, the target and whether the
            // bill is summarised. Without a registered PrintIpdBill the user is told so and the
            // save stands.
            const auto print = [&](bool toWindow, bool summarised) {
                if (!mainProcedures().has(QStringLiteral("PrintIpdBill"))) {
                    notBuilt(QStringLiteral("The IPD bill print"));
                    return;
                }
                mainProcedures().call(QStringLiteral("PrintIpdBill"),
                                      {Text1->text(), toWindow, summarised, false, QVariant(), 0, false,
                                       QDate(1900, 1, 1), true, QVariantList()});
            };
            // The full bill follows the printing format chosen in Frame1, while the summarised one
            // below goes to the window whatever is chosen there. With both boxes ticked both are
            // printed.
            if (chkbillprint->isChecked())
                print(optwinprint->isChecked(), false);
            if (tsum->isChecked())
                print(true, true);
            if (chkconsshare->isChecked()) {
                if (mainProcedures().has(QStringLiteral("showConsShareForm")))
                    mainProcedures().call(QStringLiteral("showConsShareForm"), {Text1->text()});
                else
                    notBuilt(QStringLiteral("The consultant share window"));
            }
        },
        [&](const Error& e) {
            setCurrentError(e);
            writeLog(this, 1, QStringLiteral(" if update "), false);
            msgBox(QStringLiteral("Sorry there is some error, Pls try again0Error number ") +
                       QString::number(e.number()) + QLatin1Char(' ') + e.description(),
                   MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Error"));
            // An error closes the window too, after it has been logged and shown.
            close = true;
        });
    if (close)
        closeWindow();
}

// Saves the bill and then readies the window for payment. It does not close, so the figures that
// follow from the payments are worked out again on the same bill.
void ipdfrm::procBill_Click()
{
    // A failed save is said and logged, as every other save of the window is.
    runHandler(this, QStringLiteral("ipdfrm procBill"), [this] {
        if (tpcode->text().isEmpty()) {
            showRefusal({QStringLiteral("Unable to save the record\r\nPatient Code filed can't be empty"),
                         MsgIcon::Critical, QStringLiteral("tpcode")});
            return;
        }
        if (!billsave())
            return;
        // From here the payment buttons pass chknewentry without asking for another save.
        newRegistration = false;
        // With the tabs, the discharge and the bill number disabled, the user stays on the
        // discharge page. A disabled tbillno also keeps closeEvent from giving the number back to
        // its counter.
        for (QWidget* w : std::initializer_list<QWidget*>{TabStrip1, tdisdttime, tbillno, tdisch})
            w->setEnabled(false);
        // The two updates change bill_ alone; showTotals afterwards copies the results into the
        // boxes, so it has to come last.
        updtpaystat(bill_);
        updaterfnd_credit(bill_);
        showTotals();
        if (getTuning(QStringLiteral("SYDCONSP"), QStringLiteral("N")).toUpper() == u"Y")
            setFocusIfVisible(tconsp);
    });
}

// Deletes the registration after a check and a confirmation. The check comes first so that the
// user is not asked about an entry that may not be deleted.
void ipdfrm::delbt_Click()
{
    runHandler(this, QStringLiteral("ipdfrm delbt"), [this] {
        const QString patno = Text1->text();
        const Refusal refusal = deleteRefusal(patno);
        if (refusal.refused()) {
            showRefusal(refusal);
            return;
        }
        if (msgBox(QStringLiteral("Are you sure you want to delete this entry "), MsgButtons::YesNo, MsgIcon::Question,
                   {}, 2) != MsgResult::Yes)
            return;
        // This answer decides about the payments alone: with No the registration is still deleted.
        const bool payments = msgBox(QStringLiteral("Are you sure you want to delete all payments too "),
                                     MsgButtons::YesNo, MsgIcon::Question, {}, 2) == MsgResult::Yes;
        // The edit mark's token goes with the request, and the deletion can still be refused at
        // this point; the window then stays open with its bill.
        const Refusal held = deleteIpdRegistration(patno, bill_.markToken, payments);
        if (held.refused()) {
            showRefusal(held);
            return;
        }
        bill_.markHolder.clear(); // the row has gone with its mark
        // closeEvent hands this token to releaseEditMark, so it must be emptied before closeWindow
        // is called.
        bill_.markToken.clear();
        msgBox(QStringLiteral("Record Deleted"), MsgButtons::Ok, MsgIcon::Information);
        closeWindow();
    });
}

// Puts the picked number into Text1 and does not open the bill; that is left to the check of the
// box and to "&Go".
void ipdfrm::SRCH_Click()
{
    runHandler(this, QStringLiteral("ipdfrm SRCH"), [this] {
        CodeLookup lookup;
        lookup.code = Text1->text();
        lookup.keyField = QStringLiteral("patno");
        lookup.table = QStringLiteral("bills");
        // The list names discharged registrations as well. Whether such a number is taken is
        // decided later by checkRegistration, from showDischarged.
        lookup.listQuery = SqlFragment(QStringLiteral("select bills.patno as PATNO,patient.name as name,bills.bdate,"
                                                      "bills.cons from bills,patient where patient.code=bills.pcode "
                                                      "and typ='I' "));
        lookup.orderField = QStringLiteral("patno");
        lookup.condition = SqlFragment(QStringLiteral(" bills.typ='I' "));
        lookup.listCaption = QStringLiteral("Choose IPD number");
        Text1->setText(validateCode(lookup));
    });
}

// Switches recordsUnlocked for this window. Locking needs no right; unlocking takes either the
// user's own right or the login of someone whose role has it.
void ipdfrm::cmdUnlock_Click()
{
    runHandler(this, QStringLiteral("ipdfrm cmdUnlock"), [this] {
        if (recordsUnlocked) {
            recordsUnlocked = false;
            cmdUnlock->setText(QStringLiteral("&2 UnLock Records"));
            return;
        }
        // A user with the right unlocks at once and sees no login.
        if (moneyActFree(MoneyAct::UnlockRecords)) {
            recordsUnlocked = true;
            cmdUnlock->setText(QStringLiteral("&1 Lock Records"));
            return;
        }
        msgBox(moneyActRefusal(MoneyAct::UnlockRecords));
        if (msgBox(QStringLiteral("You need Manager password to unlock all records. Do you wish to continue"),
                   MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
            return;
        // The manager's login unlocks this window only: the program goes on as the user who is
        // logged in, with that user's role.
        LoginFrm login;
        runModal(&login);
        if (login.quit)
            return;
        // The role is read for the name typed in the login window, not for the current user, whose
        // own right was already found missing above.
        const QString loginRole = lookupField(QStringLiteral("username"), login.Text1->text(),
                                              QStringLiteral("USERROLE"), QStringLiteral("role"));
        if (!roleMayAct(MoneyAct::UnlockRecordsByLogin, loginRole))
            return;
        recordsUnlocked = true;
        cmdUnlock->setText(QStringLiteral("&1 Lock Records"));
    });
}

// Lets the user change the taxable amount and the tax, then works out the net payable and the
// balance again. Without a panel, or when its tax settings are not read, it ends with the totals
// as they were.
void ipdfrm::Lbltaxblechage_Click()
{
    runHandler(this, QStringLiteral("ipdfrm Lbltaxblechage"), [this] {
        gather();
        if (bill_.tpanel.trimmed().isEmpty())
            return;
        if (!readPanelTaxSettings(bill_, bill_.billTaxablePercent, bill_.billTaxCategory))
            return;
        // The net payable includes the service tax, so the tax is taken off first: a net of 1180
        // with a tax of 180 gives 1000.
        const Amount untaxed = bill_.tnetp - bill_.lblservicetaxamount;
        // A taxable amount set earlier is kept; the untaxed net is just the first proposal.
        if (bill_.billTaxableAmount.isZero())
            bill_.billTaxableAmount = untaxed;
        if (forms().isBuilt(QStringLiteral("frmservicetax"))) {
            const QVariantMap back = forms().open(
                QStringLiteral("frmservicetax"),
                {{QStringLiteral("taxableAmt"), bill_.billTaxableAmount},
                 {QStringLiteral("Servicetaxamount"), bill_.billServiceTaxAmount},
                 {QStringLiteral("TAXP"), bill_.billTaxablePercent},
                 {QStringLiteral("taxCategory"), bill_.billTaxCategory},
                 {QStringLiteral("patno"), Text1->text()},
                 {QStringLiteral("billAmount"), untaxed}},
                true);
            // The four values are taken back when "quite" is true. Otherwise the bill keeps those
            // it had, and the totals below are still worked out.
            if (back.value(QStringLiteral("quite")).toBool()) {
                bill_.billTaxableAmount = Amount::of(back.value(QStringLiteral("taxableAmt")));
                bill_.billTaxCategory = back.value(QStringLiteral("taxCategory")).toString();
                bill_.billTaxablePercent = back.value(QStringLiteral("TAXP")).toDouble();
                bill_.billServiceTaxAmount = Amount::of(back.value(QStringLiteral("Servicetaxamount")));
            }
        } else {
            notBuilt(QStringLiteral("The service tax window"));
        }
        // The balance is worked out from the net payable, so this order matters, and showTotals
        // comes after both.
        updtnetpayable(bill_);
        updtbalancecaption(bill_);
        showTotals();
    });
}

// Opens the payment window for a new payment of the given type. withBalance proposes the current
// balance as its amount.
void ipdfrm::openPaymentForm(const QString& ptype, bool withBalance)
{
    runHandler(this, QStringLiteral("ipdfrm payment"), [&] {
        if (chknewentry())
            return;
        if (!forms().isBuilt(QStringLiteral("frmNewpay"))) {
            notBuilt(QStringLiteral("The payment window"));
            return;
        }
        // Read before tbal is used below, so that money taken elsewhere in the meantime is not
        // proposed for payment again.
        refreshPayments();
        QVariantMap members{{QStringLiteral("newentry"), true},
                            {QStringLiteral("PTYPE"), ptype},
                            {QStringLiteral("patno"), Text1->text()},
                            {QStringLiteral("pcode"), tpcode->text()}};
        if (withBalance)
            members.insert(QStringLiteral("tamt"), bill_.tbal);
        forms().open(QStringLiteral("frmNewpay"), members, true);
        // Read a second time after the payment window, so that the payment just taken shows in the
        // grid and the balance.
        refreshPayments();
    });
}

// Reads the money side of the bill again without reloading the rest. gather() comes first so that
// the boxes, the typed concession among them, are in bill_ before the figures are worked out.
void ipdfrm::refreshPayments()
{
    // Another workstation may have taken money on this bill since it was opened: the payments,
    // credits, refunds and debit notes are read again before the window shows or takes money.
    gather();
    showPAyments(bill_);
    updaterfnd_credit(bill_);
    refreshFromBill();
}

} // namespace vitalora
