/*
 * Builds the two money-entry windows, one for refunds and one for credit notes, on a shared base
 * that holds the boxes, the focus checks and the save. The opener creates a window, fills its
 * public members and then runs Form_Load, which either prepares a new entry or reads a stored
 * PAYMENT row. Leaving a box runs its check through eventFilter, and the save buttons copy the
 * boxes into a MoneyEntry for saveMoneyEntry. The derived windows supply what differs through
 * virtual hooks. The flag quit ties the ends together: it stays true until a save succeeds, and
 * giveNumberBack returns a reserved number only while it is true.
 */
#include "opd/refund_entry_form.h"

#include "billing/bill_checks.h"
#include "billing/money_bounds.h"
#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/main_procedures.h"
#include "data/number_series.h"
#include "data/outcome_settlement.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace vitalora {

namespace {

// The hour is shown without a leading zero, as in 9:07, while the day has two digits.
const QString kMoneyDateFormat = QStringLiteral("dd/MMM/yyyy H:mm");
const QString kChequeDateFormat = QStringLiteral("dd/MMM/yyyy");

QLabel* moneyLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w = 110)
{
    return place(new QLabel(text, parent), name, x, y, w);
}

// The values validateCode fetched, in the order asked; empty when no row was accepted.
QStringList moneyFetchedValues(const CodeLookup& lookup, int asked)
{
    // The collection goes in holding the asked field names, and an accepted row adds one more item
    // behind them. A count no larger than asked therefore means nothing was fetched.
    if (!lookup.fields || lookup.fields->count() <= asked)
        return {};
    // Items are counted from 1, so the item at count() is the last one, the joined values.
    const QString item = lookup.fields->item(lookup.fields->count()).toString();
    QStringList values;
    // The first token is skipped. With two fields asked, tokens 2 and 3 of the item become values
    // 0 and 1, in the order the names were added.
    for (int i = 0; i < asked; ++i)
        values.append(nthToken(i + 2, item, QStringLiteral("`")));
    return values;
}

}  // namespace

// The hooks of the derived windows cannot be reached from this constructor, so it only builds the
// boxes. Whatever depends on the kind of window or on the opener's members waits for Form_Load.
MoneyEntryWindow::MoneyEntryWindow(MoneyDocument document, QWidget* parent)
    : QWidget(parent), document_(document),
      series_(document == MoneyDocument::Refund ? QStringLiteral("RFD") : QStringLiteral("CRN"))
{
    resize(560, 420);
    const bool refund = document == MoneyDocument::Refund;
    moneyLabel(this, "lbltpatno", refund ? QStringLiteral("OPD/IPD No.") : QStringLiteral("Reg. NO."), 16, 16);
    tpatno = edit(this, "tpatno", 130, 16, 140);
    moneyLabel(this, "lbltrcpt", refund ? QStringLiteral("Refund   No") : QStringLiteral("Credit Note no."), 16, 46);
    trcpt = edit(this, "trcpt", 130, 46, 140);
    moneyLabel(this, "lbltamt", refund ? QStringLiteral("Refund   Amount") : QStringLiteral("Amount"), 16, 76);
    tamt = edit(this, "tamt", 130, 76, 140);
    tamt->setAlignment(Qt::AlignRight);
    takeMoneyOnly(tamt);
    moneyLabel(this, "lblttyp", refund ? QStringLiteral("Refund Type") : QStringLiteral("Type"), 16, 106);
    ttyp = edit(this, "ttyp", 130, 106, 60);
    // C is the one mode that hides the cheque frame in both windows, which matches the hidden
    // frame a new window starts with.
    ttyp->setText(QStringLiteral("C"));
    moneyLabel(this, "lbltpaydt", refund ? QStringLiteral("Refund  Date") : QStringLiteral(" Date"), 16, 136);
    tpaydt = place(new QDateTimeEdit(this), "tpaydt", 130, 136, 170);
    tpaydt->setDisplayFormat(kMoneyDateFormat);
    tpaydt->setCalendarPopup(true);
    moneyLabel(this, "lbltdescr", QStringLiteral("Description"), 16, 196);
    tdescr = edit(this, "tdescr", 130, 196, 300);

    Command1 = button(QStringLiteral("&Ok"), "Command1", this);
    Command1->setGeometry(40, 370, 110, 32);
    Command3 = button(QStringLiteral("Save && &Print"), "Command3", this);
    Command3->setGeometry(160, 370, 110, 32);
    Command4 = button(QStringLiteral("Pre&view"), "Command4", this);
    Command4->setGeometry(280, 370, 110, 32);
    Command2 = button(refund ? QStringLiteral("Ba&ck") : QStringLiteral("&Back"), "Command2", this);
    Command2->setGeometry(400, 370, 110, 32);
    // All three buttons write the entry first. The flags only choose what follows: nothing more, a
    // print, or a print as preview.
    connect(Command1, &QPushButton::clicked, this, [this] { buttonSave(false, false); });
    connect(Command3, &QPushButton::clicked, this, [this] { buttonSave(true, false); });
    connect(Command4, &QPushButton::clicked, this, [this] { buttonSave(true, true); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        quit = true;
        closeFormWindow(this);
    });
    makeChequeFrame();
    lblreadonly = moneyLabel(this, "lblreadonly", QString(), 16, 330, 520);
    // Dark red and bold, through the label's palette and font (a style sheet would give the label a
    // style of its own to build).
    QPalette warning = lblreadonly->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
    lblreadonly->setPalette(warning);
    QFont bold = lblreadonly->font();
    bold.setBold(true);
    lblreadonly->setFont(bold);
    lblreadonly->hide();
    // Leaving one of these boxes triggers its check in eventFilter. A derived window with a box of
    // its own to check must install the filter on it as well.
    for (QWidget* checked : std::initializer_list<QWidget*>{tpatno, ttyp, trcpt, tpaydt})
        checked->installEventFilter(this);
    installFormKeys(this);
}

void MoneyEntryWindow::makeChequeFrame()
{
    const bool refund = document_ == MoneyDocument::Refund;
    Frmchq = place(new QGroupBox(refund ? QStringLiteral("Chqeue details") : QStringLiteral("Cheque Details"), this),
                   "Frmchq", 300, 16, 240, 120);
    Frmchq->hide();
    moneyLabel(Frmchq, "lbltchqno", refund ? QStringLiteral("chqno") : QStringLiteral("Chq No"), 8, 22, 60);
    tchqno = edit(Frmchq, "tchqno", 80, 22, 150);
    moneyLabel(Frmchq, "lbltchqdt", refund ? QStringLiteral("chqdt") : QStringLiteral("ChqDate"), 8, 52, 60);
    // Made with the day a new entry shows (setChequeDate then leaves it): each date set is laid out
    // and checked afresh by the box.
    tchqdt = place(new QDateEdit(QDate::currentDate(), Frmchq), "tchqdt", 80, 52, 150);
    tchqdt->setDisplayFormat(kChequeDateFormat);
    tchqdt->setCalendarPopup(true);
    moneyLabel(Frmchq, "lbltbank", QStringLiteral("Bank"), 8, 82, 60);
    tbank = edit(Frmchq, "tbank", 80, 82, 150);
    // The cheque boxes come after the description.
    setTabOrder(tdescr, tchqno);
    setTabOrder(tchqno, tchqdt);
    setTabOrder(tchqdt, tbank);
}

void MoneyEntryWindow::setChequeDate(const QDate& date)
{
    if (date.isValid() && date != tchqdt->date())   // as the date box itself keeps its date
        tchqdt->setDate(date);
}

void MoneyEntryWindow::Form_Load()
{
    linktarget = isYes(getTuning(QStringLiteral("sylinktarget"), QStringLiteral("N")));
    // Every way out counts as leaving unsaved until buttonSave clears this.
    quit = true;
    if (newentry) {
        loadNew();
        // Up to 15 significant digits and no padding zeros: 1250.50 shows as 1250.5.
        tamt->setText(QString::number(ttamt, 'g', 15));
        if (!patno.trimmed().isEmpty())
            tpatno->setText(patno);
        tpaydt->setDateTime(serverDate());
        // Read back from the box, so that olddate equals the date on show and the save of an
        // untouched entry gets the same value twice.
        olddate = tpaydt->dateTime();
        setChequeDate(QDate::currentDate());
    } else {
        oldentry();
        // Needed here too, because oldentry returns before disabling this box when it finds no
        // row.
        trcpt->setEnabled(false);
        // This permission governs the amount of a stored credit note as well as that of a stored
        // refund.
        if (!moneyActFree(MoneyAct::ChangeStoredRefund))
            tamt->setEnabled(false);
    }
}

void MoneyEntryWindow::oldentry()
{
    // Set here as well, so that a direct call also leaves the window treating the entry as stored:
    // no number goes back and the number check is skipped.
    newentry = false;
    Recordset row = openRecordset(
        SqlFragment(QStringLiteral("select * from PAYMENT where rectno = ?"), {billno.trimmed()}));
    if (row.eof()) {
        trcpt->setText(billno.trimmed());
        // There is no row to take an amount from, so 0 stands in for it.
        openReadOnly(storedEntryRefusal(document_, billno, 0));
        return;
    }
    tpaydt->setDateTime(row.value(QStringLiteral("bdate")).toDateTime());
    // The stored date is kept apart from the box. If the user changes the box, the save receives
    // both the old and the new date.
    olddate = tpaydt->dateTime();
    ttyp->setText(nullToText(row.value(QStringLiteral("paymode"))).trimmed());
    showCheque(ttyp->text() == u"D" || ttyp->text() == u"B");
    tchqno->setText(nullToText(row.value(QStringLiteral("chqno"))).trimmed());
    setChequeDate(toDateValue(row.value(QStringLiteral("chqdt"))).date());
    tbank->setText(nullToText(row.value(QStringLiteral("bankname"))).trimmed());
    tdescr->setText(nullToText(row.value(QStringLiteral("descr"))).trimmed());
    tamt->setText(QString::number(toNumber(row.value(QStringLiteral("amt"))), 'g', 15));
    pcode = nullToText(row.value(QStringLiteral("pcode"))).trimmed();
    patno = nullToText(row.value(QStringLiteral("patno"))).trimmed();
    // Lets the derived window fill its own boxes from the same row: the credit note takes its
    // department here, the refund has nothing to add.
    fillFromRow(row);
    tpatno->setText(patno);
    tpatno->setEnabled(false);
    trcpt->setText(billno.trimmed());
    trcpt->setEnabled(false);
    // Judged only after the boxes are filled, so that a refused entry can still be read on the
    // screen.
    if (const QString refusal = storedEntryRefusal(document_, billno, toNumber(row.value(QStringLiteral("amt"))));
        !refusal.isEmpty())
        openReadOnly(refusal);
}

void MoneyEntryWindow::openReadOnly(const QString& reason)
{
    // The search goes down through nested widgets, so the boxes inside the cheque frame are locked
    // too. Their text can still be selected and copied.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setReadOnly(true);
    // Command2 is left out on purpose of this list: it has to stay usable for leaving the window.
    for (QWidget* box : std::initializer_list<QWidget*>{tpaydt, tchqdt, Command1, Command3, Command4})
        box->setEnabled(false);
    lblreadonly->setText(reason);
    lblreadonly->show();
}

bool MoneyEntryWindow::tpatno_Validate()
{
    bool valid = true;
    runHandler(this, metaObject()->className() + QStringLiteral(" tpatno_Validate"), [&] {
        CodeLookup lookup;
        lookup.code = tpatno->text();
        lookup.keyField = QStringLiteral("PATNO");
        lookup.table = QStringLiteral("BILLS");
        lookup.listQuery = registrationList();
        lookup.orderField = QStringLiteral("PATNO");
        lookup.fetchFields = true;
        // The same collection carries the names in and the values out, which is why it is shared
        // with the look-up and read again afterwards.
        lookup.fields = std::make_shared<Collection<QVariant>>();
        lookup.fields->add(QStringLiteral("pcode"));
        lookup.fields->add(QStringLiteral("patno"));
        // Must stay the third name added: frmcrnote::afterRegistration reads it as value 2.
        if (document_ == MoneyDocument::CreditNote)
            lookup.fields->add(QStringLiteral("Typ"));
        // Counted before validateCode runs, since an accepted row makes the collection longer and
        // the names could no longer be told from the values.
        const int asked = lookup.fields->count();
        lookup.keptColumns = keptBillColumns();
        lookup.callingForm = this;
        tpatno->setText(validateCode(lookup));
        const QStringList values = moneyFetchedValues(lookup, asked);
        // Runs after the box holds the code that validateCode returned, because the hooks read the
        // registration from tpatno. The row pointer may be null, and a hook has to allow for that.
        const bool finalized = afterRegistration(!values.isEmpty(), values, lookup.foundRow.get());
        // The save and the voucher use this member, not the box, so it has to follow each check.
        patno = tpatno->text();
        if (finalized) {
            msgBox(QStringLiteral("The bill for this Patient is finalized"));
            // A false result makes eventFilter put the focus back into the registration box.
            valid = false;
        }
    });
    return valid;
}

bool MoneyEntryWindow::ttyp_Validate()
{
    runHandler(this, metaObject()->className() + QStringLiteral(" ttyp_Validate"), [this] {
        ttyp->setText(validateMasterCode(this, ttyp->text().toUpper(), QStringLiteral("CODE"),
                                         QStringLiteral("PAYTYPE"), QStringLiteral("select * from PAYTYPE"),
                                         QStringLiteral("CODE"), QString()));
        const QString mode = ttyp->text().trimmed();
        // The two windows differ: a refund wants cheque details for any mode but C, a credit note
        // only for B and D. A mode such as X would show the frame for a refund and hide it for a
        // credit note.
        const bool cheque = document_ == MoneyDocument::Refund ? mode != u"C" : (mode == u"B" || mode == u"D");
        // savepayment copies the cheque boxes whether or not the frame is visible. Without this
        // reset, details typed under an earlier mode would go into a cash entry.
        if (!cheque) {
            setChequeDate(QDate::currentDate());
            tchqno->clear();
            tbank->clear();
        }
        showCheque(cheque);
    });
    return true;
}

bool MoneyEntryWindow::trcpt_Validate()
{
    bool valid = true;
    runHandler(this, metaObject()->className() + QStringLiteral(" trcpt_Validate"), [&] {
        QString number = trcpt->text().trimmed();
        const bool refund = document_ == MoneyDocument::Refund;
        // A refund number clashes only with rows of type RF. The credit note passes an empty
        // condition, so a PAYMENT row of whatever type counts as a clash.
        const SqlFragment kind = refund ? SqlFragment(QStringLiteral("ptype = 'RF'")) : SqlFragment();
        // An empty number passes without a look-up.
        if (!number.isEmpty() && !noRecordFound(QStringLiteral("S"), number, QStringLiteral("RECTNO"),
                                                QStringLiteral("PAYMENT"), kind)) {
            msgBox(refund ? QStringLiteral("This refund number already alloted ")
                          : QStringLiteral("This credit note number already alloted "));
            valid = false;
        }
    });
    return valid;
}

// Gathers the boxes, the opener's members and the derived window's extras into one entry. Only a
// successful save changes the number, pcode and told_ in the window; undecided_ is carried back in
// either case.
bool MoneyEntryWindow::savepayment()
{
    MoneyEntry entry;
    entry.document = document_;
    entry.newentry = newentry;
    entry.rectno = trcpt->text();
    entry.patno = patno;
    entry.pcode = pcode;
    entry.date = tpaydt->dateTime();
    entry.olddate = olddate;
    entry.paymode = ttyp->text();
    entry.chqno = tchqno->text();
    entry.bankname = tbank->text();
    entry.chqdt = tchqdt->date().startOfDay();
    entry.descr = tdescr->text();
    entry.amount = readMoneyEntryAmount(entry.document, tamt->text());
    entry.linkTarget = linktarget;
    // Adds the department and registration type for a credit note, or for a refund whether the
    // number is to be drawn by the save.
    gatherMore(entry);
    entry.undecided = undecided_;
    // A save whose outcome is unknown leaves the window with its number: the close asks first.
    const auto kept = qScopeGuard([&] { undecided_ = entry.undecided; });
    const MoneySaveResult result = saveMoneyEntry(entry);
    if (result.saved) {
        pcode = entry.pcode;
        // The number can differ from the one in the box, for example when the box was empty and
        // the save drew one. The message and the voucher read it from here.
        trcpt->setText(result.rectno);
        told_ = result.told;
    }
    return result.saved;
}

void MoneyEntryWindow::buttonSave(bool print, bool preview)
{
    bool saved = false;
    runHandler(this, metaObject()->className() + QStringLiteral(" save"), [&] { saved = savepayment(); });
    // After a failed save the window stays open with its boxes as typed, and quit stays true.
    if (!saved)
        return;
    // The number is now in use. With quit false, giveNumberBack leaves the series alone.
    quit = false;
    if (!told_.isEmpty())   // the save an earlier Ok made, found saved
        msgBox(std::exchange(told_, QString()), MsgButtons::Ok, MsgIcon::Information);
    else if (!print)   // a print shows what was saved; "&Ok" says it
        msgBox(moneyEntrySavedText(document_, trcpt->text(), newentry), MsgButtons::Ok, MsgIcon::Information);
    // Printing starts only after the entry is written and has a handler of its own, so the save
    // does not depend on it.
    if (print)
        runHandler(this, metaObject()->className() + QStringLiteral(" print"), [&] {
            // The voucher printers belong to the IPD documents; they are reached by name.
            if (document_ == MoneyDocument::Refund)
                mainProcedures().call(QStringLiteral("printRefundVoucher"),
                                      {patno, trcpt->text(), preview, QStringLiteral("Advance Deposit")});
            else
                mainProcedures().call(QStringLiteral("printCreditNote"),
                                      {patno, trcpt->text(), preview, QStringLiteral("Credit Note")});
        });
    // Hidden rather than closed, so that the opener can still read quit and the number through
    // readMoneyWindow.
    hide();
}

void MoneyEntryWindow::giveNumberBack()
{
    // Both closeEvent and readMoneyWindow call this, so released_ limits it to one run. With no
    // reserved number there is still work to do while a save is undecided.
    if (released_ || !newentry || !quit || (reserved_.trimmed().isEmpty() && !undecided_.pending()))
        return;
    // Set before the work starts, so that a second call arriving while a message is open does
    // nothing.
    released_ = true;
    runHandler(this, metaObject()->className() + QStringLiteral(" Form_Unload"), [this] {
        undecided_.closeAndTell([this] {
            if (reserved_.trimmed().isEmpty())
                return QStringList();
            // A number typed above the reserved one moves the series on to it.
            const QString typed = trcpt->text().trimmed();
            // Say 104 was reserved and the series stood at 103 before. An untouched box passes 103
            // on as the value to return to, while a typed 120 passes 120. The comparison is on
            // text, which orders numbers of equal length correctly.
            releaseCounter(series_, typed > reserved_ ? typed : prevcounter, reserved_);
            return QStringList();
        });
    });
}

void MoneyEntryWindow::showCheque(bool shown)
{
    Frmchq->setVisible(shown);
}

bool MoneyEntryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A window that is hidden or closing also sends focus-out events, and the visibility test
    // keeps those from starting checks. Command2 is passed so that the test can take leaving by
    // the Back button into account.
    if (event->type() == QEvent::FocusOut && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command2)) {
        if (watched == tpatno && tpatno->isEnabled()) {
            if (!tpatno_Validate())
                trySetFocus(tpatno);
        } else if (watched == ttyp) {
            // The result is ignored because this check returns true in every case; it corrects the
            // box and the frame instead.
            ttyp_Validate();
        } else if (watched == trcpt && trcpt->isEnabled() && newentry) {
            if (!trcpt_Validate())
                trySetFocus(trcpt);
        } else if (watched == tpaydt && newentry) {
            // For a new entry olddate follows the box, so the save sees no change of date. A
            // stored entry skips this branch and keeps the date it was read with.
            olddate = tpaydt->dateTime();
            runHandler(this, QStringLiteral("tpaydt_LostFocus"), [this] { isDayClosed(olddate, true); });
        }
    }
    // The event is only observed and is passed on, so the box still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

void MoneyEntryWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape leaves the window the same way as the Back button.
        quit = true;
        closeFormWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MoneyEntryWindow::closeEvent(QCloseEvent* event)
{
    // Covers closing by the window frame too, where no button handler runs.
    giveNumberBack();
    QWidget::closeEvent(event);
}

// formrefpay ---------------------------------------------------------------------------------

formrefpay::formrefpay(QWidget* parent) : MoneyEntryWindow(MoneyDocument::Refund, parent)
{
    setObjectName(QStringLiteral("formrefpay"));
    setWindowTitle(QStringLiteral("Refund Form"));
    lblbal = place(new QLabel(this), "lblbal", 16, 230, 380, 110);
    lblbal->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lblbal->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label4 = place(new QLabel(QStringLiteral("Refund  No. will be automatically generated once you save the entry."),
                              this),
                   "Label4", 16, 340, 520);
    Label4->hide();
}

void formrefpay::loadNew()
{
    shownumber = isYes(getTuning(QStringLiteral("SYIPSHRCPNO"), QStringLiteral("Y")));
    if (shownumber) {
        // The call also sets prevcounter, which giveNumberBack needs later to put the series back.
        reserved_ = nextCounter(QStringLiteral("RFD"), prevcounter).trimmed();
        trcpt->setText(reserved_);
    } else {
        // Here reserved_ stays empty, so there is no number to return, and the disabled box is
        // passed over by the number check.
        Label4->show();
        trcpt->setEnabled(false);
    }
}

bool formrefpay::afterRegistration(bool accepted, const QStringList& values, Recordset* row)
{
    if (accepted)
        pcode = values.value(0);
    // The row found serves the statement when it is the one its number as stored finds again.
    const QString patno = tpatno->text();
    // The local patno hides the member of that name, which tpatno_Validate updates only after this
    // hook returns. Without a matching row the statement is worked out from the number alone.
    const MoneyStatement statement = row && nullToText(row->value(QStringLiteral("patno"))) == patno.trimmed()
                                         ? moneyStatement(patno, *row)
                                         : moneyStatement(patno);
    lblbal->setText(statementText(statement));
    // A balance below zero is offered as the refund amount, replacing what the box held: -250.5
    // gives 250.5. Rounding comes first, so a remainder such as -0.004 counts as zero and leaves
    // the amount alone.
    if (roundHalfEven(statement.balance, 2) < 0)
        tamt->setText(QString::number(roundHalfEven(-statement.balance, 2), 'g', 15));
    return statement.finalized;
}

QString formrefpay::keptBillColumns() const
{
    // Fetching these columns with the registration lets afterRegistration build the statement from
    // the row already found.
    return registrationMoneyColumns();
}

void formrefpay::fillFromRow(const Recordset&) {}

void formrefpay::gatherMore(MoneyEntry& entry) const
{
    // For a stored entry loadNew does not run and shownumber keeps its initial true, so no new
    // number is asked for.
    entry.drawNumberAtSave = !shownumber;
}

SqlFragment formrefpay::registrationList() const
{
    // The left join keeps bills whose patient record is missing; they are listed with an empty
    // name.
    QString sql = QStringLiteral("select BILLS.PATNO as PATNO, PATIENT.name as Pname, BILLS.bdate, BILLS.cons, "
                                 "BILLS.PCODE from BILLS left join PATIENT on BILLS.pcode = PATIENT.code");
    const QString scope = ipopd.trimmed().toUpper();
    if (scope == u"O")
        sql += QStringLiteral(" where BILLS.typ in ('O', 'G')");
    else if (scope != u"B")
        sql += QStringLiteral(" where BILLS.typ = 'I'");
    return SqlFragment(sql);
}

// frmcrnote ----------------------------------------------------------------------------------

frmcrnote::frmcrnote(QWidget* parent) : MoneyEntryWindow(MoneyDocument::CreditNote, parent)
{
    setObjectName(QStringLiteral("frmcrnote"));
    setWindowTitle(QStringLiteral("Credit Note"));
    moneyLabel(this, "lbltdept", QStringLiteral("Department"), 16, 166);
    tdept = edit(this, "tdept", 130, 166, 100);
    // The department box is created last, so it would come last in the tab order. These two calls
    // put it between the date and the description.
    setTabOrder(tpaydt, tdept);
    setTabOrder(tdept, tdescr);
    tdept->installEventFilter(this);
}

bool frmcrnote::tdept_Validate()
{
    // The department is optional: an empty box skips the look-up and its list.
    if (tdept->text().trimmed().isEmpty())
        return true;
    runHandler(this, QStringLiteral("frmcrnote tdept_Validate"), [this] {
        const QStringList departments = billingDepartments(app().userDeptBill);
        SqlFragment list(QStringLiteral("select * from dmast"));
        SqlFragment condition;
        // With no departments set for the user, list and condition both stay unrestricted.
        // Otherwise the same condition limits the list and the code typed, so the two cannot
        // disagree.
        if (!departments.isEmpty()) {
            condition = SqlFragment(QStringLiteral(" code in ")) +
                        sqlInList(departments, false, false, QString(), true);
            list += SqlFragment(QStringLiteral(" where")) + condition;
        }
        CodeLookup lookup;
        lookup.code = tdept->text();
        lookup.keyField = QStringLiteral("Code");
        lookup.table = QStringLiteral("DMAST");
        lookup.listQuery = list;
        lookup.condition = condition;
        lookup.orderField = QStringLiteral("Name");
        lookup.orderChoices = QStringLiteral("code`Name");
        lookup.listCaption = QStringLiteral("Select Department");
        lookup.callingForm = this;
        tdept->setText(validateCode(lookup));
    });
    return true;
}

bool frmcrnote::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tdept && event->type() == QEvent::FocusOut && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command2))
        tdept_Validate();
    // Passed on in every case, since the base class checks the other boxes.
    return MoneyEntryWindow::eventFilter(watched, event);
}

void frmcrnote::loadNew()
{
    wherecl.clear();
    const QStringList departments = billingDepartments(app().userDeptBill);
    // Builds a quoted SQL list: departments A and B give ('A','B'). With no departments wherecl
    // stays empty, without brackets.
    for (const QString& code : departments)
        wherecl += (wherecl.isEmpty() ? QString() : QStringLiteral(",")) + u'\'' + code + u'\'';
    if (!wherecl.isEmpty())
        wherecl = u'(' + wherecl + u')';
    showCheque(typex == u"D" || typex == u"B");
    // A credit note reserves its number at load in every case; no setting defers it to the save.
    reserved_ = nextCounter(QStringLiteral("CRN"), prevcounter).trimmed();
    trcpt->setText(reserved_);
}

bool frmcrnote::afterRegistration(bool accepted, const QStringList& values, Recordset*)
{
    if (accepted) {
        pcode = values.value(0);
        regtype = values.value(2);
    }
    // The helper answers the opposite question, hence the negation: the hook must return true when
    // the bill is finalized.
    return !isBillNotFinalized(tpatno->text());
}

void frmcrnote::fillFromRow(const Recordset& row)
{
    tdept->setText(nullToText(row.value(QStringLiteral("dcode"))).trimmed());
}

void frmcrnote::gatherMore(MoneyEntry& entry) const
{
    entry.dcode = tdept->text();
    entry.regtype = regtype;
}

SqlFragment frmcrnote::registrationList() const
{
    // Unlike the refund list, the inner join leaves out bills that have no patient record.
    QString sql = QStringLiteral("select BILLS.PATNO as PATNO, PATIENT.name as Pname, BILLS.bdate, BILLS.cons, "
                                 "BILLS.PCODE, BILLS.Typ from BILLS join PATIENT on PATIENT.code = BILLS.pcode");
    // The test for null is needed because in SQL a comparison of null with 'I' is not true, and
    // bills with no DISCHARGE value would drop out of the list.
    sql += ipdopd.trimmed() == u"O" ? QStringLiteral(" where BILLS.typ = 'O'")
                                    : QStringLiteral(" where BILLS.typ = 'I' and (BILLS.DISCHARGE is null or "
                                                     "BILLS.DISCHARGE <> 'I')");
    return SqlFragment(sql);
}

// Registration -------------------------------------------------------------------------------

namespace {

template <typename Window>
QWidget* createMoneyWindow(const QVariantMap& m)
{
    // Created without a parent, so whoever receives the pointer has to dispose of the window.
    auto* form = new Window;
    // A call that does not pass newentry opens a new entry.
    form->newentry = m.value(QStringLiteral("newentry"), true).toBool();
    form->billno = m.value(QStringLiteral("billno")).toString();
    form->patno = m.value(QStringLiteral("patno")).toString();
    form->pcode = m.value(QStringLiteral("pcode")).toString();
    form->ttamt = toNumber(m.value(QStringLiteral("ttamt")));
    // Decided at compile time, because each window type lacks the other's members and a plain if
    // would not compile.
    if constexpr (std::is_same_v<Window, formrefpay>)
        form->ipopd = m.value(QStringLiteral("ipopd")).toString();
    else {
        form->ipdopd = m.value(QStringLiteral("ipdopd")).toString();
        form->typex = m.value(QStringLiteral("typex")).toString();
        form->PTYPE = m.value(QStringLiteral("PTYPE")).toString();
    }
    return form;
}

void loadMoneyWindow(QWidget* form, const QVariantMap&)
{
    // The cast is unchecked. It holds because this function is registered only together with
    // createMoneyWindow, whose windows derive from MoneyEntryWindow.
    static_cast<MoneyEntryWindow*>(form)->Form_Load();
}

QVariantMap readMoneyWindow(QWidget* w)
{
    auto* form = static_cast<MoneyEntryWindow*>(w);
    // The opener unloads the window: an unsaved new entry gives its number back.
    form->giveNumberBack();
    // The caller learns from quit whether the entry was saved. The number is returned in both
    // cases, so rectno means a stored entry only when quit is false.
    return {{QStringLiteral("quit"), form->quit}, {QStringLiteral("rectno"), form->trcpt->text()}};
}

}  // namespace

void registerRefundEntryForms()
{
    // The functions are given in the order create, read, load, which is not the order of use:
    // loading comes before reading.
    registerForm(QStringLiteral("formrefpay"), {createMoneyWindow<formrefpay>, readMoneyWindow, loadMoneyWindow});
    registerForm(QStringLiteral("frmcrnote"), {createMoneyWindow<frmcrnote>, readMoneyWindow, loadMoneyWindow});
}

}  // namespace vitalora
