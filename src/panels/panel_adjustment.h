#pragma once
// The panel payment adjustment (frmPanelAdjust, panel_adjustment_form.h) without widgets: a
// panel's bills of a date range with what each has been paid, credited and refunded and its
// balance; the next adjustment number; the checks and the save of one adjustment (its PAYADJUST
// header and one credit row of kind "CA" in PAYMENT per marked bill, all in one transaction); a
// saved adjustment read back; browsing; the delete.
//
// Balances follow the one balance rule of the billing computations (bill amount less payments and
// credits plus refunds, cancelled rows left out), amounts rounded to paise by the shared helper.
// The save runs under one lock for every adjustment, so two workstations adjusting one bill at
// once queue: the second sees the first's credit, and a share above the balance it finds is
// refused unless the user accepted exactly that when typing it.

#include "data/amount.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vitalora {

// One bill of the grid: what the listing or a saved adjustment shows for it.
struct PanelBillRow {
    QDateTime billDate;
    QString patno;
    QString billno;
    QString name;
    Amount amt;
    Amount paid;
    Amount credit;
    Amount refund;
    Amount debit;   // debit notes: no column of the grid, but they raise the balance
    Amount balance;
    QString typ;
    QString pcode;
    bool marked = false;
    Amount share;
};

// The balance of a bill by the one rule (amt − paid − credit + refund + debit).
Amount panelBillBalance(Amount amt, Amount paid, Amount credit, Amount refund, Amount debit);

// The panel's bills dated from `from` to `to` (whole days), every kind and every balance; all
// bills of the range when the panel code is blank. Paid, credit and refund count every live row
// of the registration whatever its date.
QList<PanelBillRow> panelBills(const QString& panel, const QDate& from, const QDate& to);

// The next adjustment number: the highest PAYADJUST.bno with its trailing number raised
// ("000009" gives "000010"), "000001" for the first.
QString nextPanelAdjustmentNumber();

// The mode's name: C Cash, B Bank, R Credit Card, D Draft (the code trimmed, any case); empty for
// any other code.
QString panelPaymentModeName(const QString& mode);

struct PanelAdjustment {
    QString bno;
    QDateTime bdate;   // date of issue of the credit note
    Amount totamt;
    QString descr;     // narration
    QString bankName;
    QDateTime chqdate;
    QString chqno;
    QString pmode;
    QDateTime fdate;
    QDateTime tdate;
    QString panel;
    QString panelName;        // shown only
    QList<PanelBillRow> rows;   // the listed bills; the marked ones are credited with their share
    // The rows whose share the user accepted above the balance shown (by patno), asked when typed.
    QStringList overBalanceAccepted;
};

// The first check that fails, as the form shows it; empty when the adjustment may be saved.
QString panelAdjustmentRefusal(const PanelAdjustment& a);

// Saves the adjustment in one transaction on the shared connection and returns its number: the
// one it carries, or the next free one when another workstation saved that number meanwhile.
// Each marked bill gets one PAYMENT row: number from series PAD, kind CA, credit, dated on the
// adjustment's date (bdate; the bill keeps its own, shown beside it), Type "I" for an IPD bill else "O", serial 1, the adjustment's number in PANELPSNO. Inside the
// transaction each share is checked again against the bill's balance as it stands now. Errors are
// raised and nothing is written.
QString savePanelAdjustment(PanelAdjustment& a);

// A saved adjustment: its header and one row per credit (latest first), each with its bill's date
// and figures now (this adjustment's credits included), marked and with its share. Empty bno when
// there is no such adjustment.
PanelAdjustment loadPanelAdjustment(const QString& bno);

// The highest adjustment number; empty when there is none.
QString lastPanelAdjustmentNumber();
// The first number after (forward) or before the given one, compared as text; empty when none.
QString neighbourPanelAdjustment(const QString& bno, bool forward);

// Deletes the adjustment's credit rows and its header in one transaction. Only for a MANAGER or
// ADMIN: anyone else is refused (error 1122) and nothing is deleted. Returns the credit rows
// deleted.
int deletePanelAdjustment(const QString& bno);

}  // namespace vitalora
