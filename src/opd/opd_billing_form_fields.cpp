// The OPD bill's boxes and keys: the mandatory fields, the panel's identity check, the department
// concession, the name search, what entering and leaving each box does, and the form's keys.

#include "opd/opd_billing_form.h"

#include "billing/bill_checks.h"
#include "billing/billing_pickers.h"
#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/formatting.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/settings_store.h"
#include "data/text_utils.h"
#include "opd/dept_discount.h"
#include "printing/report_window_pages.h"
#include "ui/code_validation.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora {

namespace {

// The handlers here share one pattern: gather() reads the boxes into bill_, the handler changes
// that bill, and scatter() writes it back to the boxes. eventFilter turns focus changes into calls
// of focusIn and leave, and keyPressEvent opens and closes the frames, calling leave directly
// where closing a frame counts as leaving a box. A change made to the bill must be scattered
// before the next gather(), or the boxes' old text replaces it. The flags checking_ and closing_
// keep focus moves made by the handlers, or by the closing window, from starting further checks.
const QString kHospitalPanel = QStringLiteral("HOSP");

} // namespace

void acctformopd::storeMandatoryFields()
{
    runHandler(this, QStringLiteral("acctformopd Command5"), [this] {
        // The save comes before the frame is hidden: if it throws, the two lines below are skipped
        // and Frame8 stays up with what was typed.
        saveOpdMandatoryFields(CASHCREDIT, gather().mandatory);
        Frame8->hide();
        fg1->setFocus();
    });
}

// Works on bill_ as it stands, without a gather() of its own, so the caller must have gathered
// first, as leave does. For a panel other than HOSP it returns at once and changes nothing.
void acctformopd::panelIdCheck()
{
    OpdBill& b = bill_;
    if (b.tpanel.trimmed().toUpper() != kHospitalPanel)
        return;
    runGuarded(
        [&] {
            // False here means that no link row is stored, and the check ends without a message. A
            // link that could not be opened throws instead and reaches the error handler below.
            if (!link_.connect())
                return;
            // The box carries the F5 tag while the picker runs. It is taken off both after the
            // pick and in the error handler, because leave(tpanelid) reads the tag to decide
            // whether to move on to Frame1.
            tpanelid->setProperty("tag", QStringLiteral("F5"));
            b.tpanelid = validated(this, b.tpanelid, "PatNo", "Bills",
                                   "Select Patno,Pcode,name,admission from bills,patient where discharge='N' and "
                                   "Typ='I' and patient.code=bills.pcode",
                                   "Patno", "patno`Name`admission", "Select Patient", nullptr, link_.connection.get());
            tpanelid->setProperty("tag", QString());
            const QString lockedBy = otherHospitalLock(link_, b.tpanelid);
            // A non-empty LOCKED value names who holds the registration. The code picked is shown
            // and the focus goes back to the box, but the return comes before the fill, so no
            // patient details are copied from a locked bill.
            if (!lockedBy.isEmpty()) {
                scatter();
                msgBox(QStringLiteral("This bill is currently edited by ") + lockedBy + QStringLiteral(" IN ZQ"),
                       MsgButtons::Ok, MsgIcon::Critical);
                trySetFocus(tpanelid);
                return;
            }
            fillFromOtherHospital(b, link_, b.tpanelid);
            // After a successful fill this repeats what the fill has done. It counts when the
            // registration is not found: the fill then leaves the bill alone, and the name already
            // in tname becomes the patient name.
            b.tpatname = b.tname;
        },
        [&](const Error& e) {
            tpanelid->setProperty("tag", QString());
            msgBox(QStringLiteral("There is an error, ") + e.description());
            setCurrentError(e);
            writeLog(nullptr, 1, QStringLiteral("while connecting to hospital dsn"), false);
        });
}

// Sends the bill's service lines to the DptDiscOPD window and takes back a percent for each, with
// the authority and description. Unless the window returns "Y" in retval, the bill keeps its
// concessions.
void acctformopd::deptConcessionDialog()
{
    if (!forms().isBuilt(QStringLiteral("DptDiscOPD"))) {
        msgBox(QStringLiteral("The department-wise concession window is not built yet."));
        return;
    }
    OpdBill& b = gather();
    // The bill's lines go to the window through a work table of this use, and their percents
    // come back through it.
    const QString table = tempTableName(QStringLiteral("dptdisc"), QString());
    QList<DiscountLine> lines;
    // Rows with a blank service are left out, so a line's place in the list can differ from its
    // row; r travels with it for the way back. With rows 0 and 2 filled and row 1 blank, the list
    // holds rowNo 0 and 2, and the second percent returns to row 2.
    for (int r = 0; r < b.rows.size(); ++r) {
        const OpdRow& row = b.rows[r];
        if (!row.value(opd_col::Service).trimmed().isEmpty())
            lines.append({r, row.value(opd_col::Service).trimmed(), QString(), row.rateOr0().toDouble(),
                          toNumber(row.value(opd_col::Concession))});
    }
    fillDiscountTable(table, lines);
    // From here the work table is dropped on every way out: the return after a cancelled window,
    // an exception, and the normal end. The percents must therefore be read before the method
    // returns.
    const auto dropTable = qScopeGuard([&table] { dropDiscountTable(table); });
    const QVariantMap result = forms().open(QStringLiteral("DptDiscOPD"),
                                            {{QStringLiteral("tabname"), table},
                                             {QStringLiteral("concauth"), b.Text6},
                                             {QStringLiteral("Consdescr"), b.tconsdescr}},
                                            true);
    if (result.value(QStringLiteral("retval")).toString() != u"Y")
        return;
    b.Text6 = result.value(QStringLiteral("concauth")).toString();
    b.tconsdescr = result.value(QStringLiteral("Consdescr")).toString();
    // A row number outside the bill is passed over rather than used as an index. Fifteen
    // significant digits keep a typed percent as it was, so 12.5 comes back as "12.5".
    for (const DiscountLine& line : readDiscountTable(table))
        if (line.rowNo >= 0 && line.rowNo < b.rows.size())
            b.rows[line.rowNo].cells[opd_col::Concession] = QString::number(line.discp, 'g', 15);
    // This scatter must come before updtamt(), which starts with a gather(): without it the old
    // texts in the boxes would overwrite the percents just stored.
    scatter();
    updtamt();
}

// Opens the patient list ordered by name, starting from the code now in the box, and puts the
// chosen code and name into the bill. eventFilter calls it for F3 in the patient code box.
void acctformopd::searchPatientByName()
{
    OpdBill& b = gather();
    CodeLookup lookup;
    lookup.code = b.tpcode;
    lookup.keyField = QStringLiteral("code");
    lookup.table = QStringLiteral("Patient");
    lookup.listQuery = SqlFragment(QStringLiteral("select code,name,age,addr1,phone1 from patient"));
    lookup.orderField = QStringLiteral("Name");
    lookup.orderChoices = QStringLiteral("Name");
    lookup.fetchFields = true;
    lookup.fields = std::make_shared<Collection<QVariant>>();
    // The collection goes in holding the wanted field's name as item 1, and the lookup adds the
    // value found after it. That is why a count above 1 means something came back and item 2 is
    // read.
    lookup.fields->add(QStringLiteral("Name"));
    lookup.callingForm = this;
    b.tpcode = validateCode(lookup);
    if (lookup.fields->count() > 1) {
        const QString item = lookup.fields->item(2).toString();
        // The value may come as several parts joined by backquotes, in which case the second part
        // is taken; without a backquote the whole text is the name.
        b.tpatname = item.contains(QLatin1Char('`')) ? nthToken(2, item, QStringLiteral("`")) : item;
    }
    scatter();
}

// Fills an empty patient code or receipt number as the user enters its box. A box that already
// holds a number is left alone, so coming back to it does not draw another.
void acctformopd::focusIn(QObject* field)
{
    OpdBill& b = gather();
    bool drawn = false;
    if (field == tpcode) {
        // A code is drawn just for a new patient, and not once leave(tpcode) has disabled the box.
        // The drawn code is also kept in reservedPatientCode, apart from the box's text, which the
        // user can overwrite.
        if (!b.existingPatient && tpcode->isEnabled() && b.tpcode.trimmed().isEmpty()) {
            b.tpcode = nextCounter(QStringLiteral("PAT"), b.patCounterPrev);
            b.reservedPatientCode = b.tpcode;
            drawn = true;
        }
    } else if (field == trcptno) {
        // Noted before GenerateRct runs, because afterwards the number may be filled in and the
        // blank test would no longer tell that it was drawn now.
        drawn = b.trcptno.trimmed().isEmpty();
        if (drawn)
            showRefusal(GenerateRct(b));
    }
    scatter();
    // The number has to be in the box before its text can be selected, hence after scatter(). The
    // cast holds because drawn is set in the two line-edit branches alone.
    if (drawn)
        selectDrawnNumber(static_cast<QLineEdit*>(field));
}

// Runs the check that belongs to the box just left. Most branches change the bill and fall through
// to the scatter() at the end; those that return early have either shown their result already,
// changed nothing, or must leave the typed text in place. It calls itself for trefby and tpanel
// when a visit number brings both in.
void acctformopd::leave(QObject* field)
{
    OpdBill& b = gather();
    if (field == tdate) {
        // On an old entry the bill date stays as loaded, and the closed-day check is not made.
        if (oldentry)
            return;
        b.billDate = b.tdate;
        isDayClosed(b.billDate, true);
    } else if (field == cmbpre) {
        // A prefix of blanks is passed on as a null string. The sex is then set from the prefix,
        // replacing what was chosen before.
        learnPrefix(QStringLiteral("prefixmas"), b.cmbpre.trimmed().isEmpty() ? QString() : b.cmbpre);
        b.TSEX = sexOfPrefix(b.cmbpre);
    } else if (field == tconsa) {
        // The figure typed, as the concession's percentage is worked out from it.
        concessionFromBillAmount(b, toNumber(tconsa->text()));
    } else if (field == tconsp) {
        concessionFromBillPercent(b);
    } else if (field == tconsdescr) {
        Frame4->hide();
    } else if ((field == PaidAmt || field == Text5) && !b.credit &&
               !(field == PaidAmt ? b.PaidAmt : b.Text5).reading.refusal.isEmpty()) {
        // What was typed stays, to be put right.
        msgBox((field == PaidAmt ? b.PaidAmt : b.Text5).reading.refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        trySetFocus(static_cast<QWidget*>(field));
        // Returning here skips the branches below, which would work with a figure that could not
        // be read. On a credit bill the refusal is not tested and those branches do run.
        return;
    } else if (field == PaidAmt) {
        // The amount paid is copied to Text5, the pay type becomes "C", and the balance is net
        // less paid: net 500 with 300 paid leaves 200, while 600 paid gives -100.
        b.Text5.set(b.PaidAmt.value());
        b.Text1 = QStringLiteral("C");
        b.Balcap.set(b.tnetp.value() - b.PaidAmt.value());
    } else if (field == Text5) {
        applyPaidAmount(b);
    } else if (field == tpcode) {
        // An existing patient's code goes through the picker first. For a new patient the code is
        // taken as it stands and is normally not found in PATIENT, which leads to the branch that
        // opens Frame2 for the details.
        if (b.existingPatient)
            b.tpcode = validated(this, b.tpcode, "code", "Patient",
                                 "select code,name,age,addr1,addr2,phone1,Phone2 from patient", "Name", "Code`Name");
        Recordset rs =
            openRecordset(SqlFragment(QStringLiteral("select * from PATIENT where code = ?"), {b.tpcode.trimmed()}));
        if (rs.eof()) {
            placePatientDetails();
            Frame2->raise();
            Frame2->show();
        } else {
            const auto text = [&](const char* c) { return nullToText(rs.value(QString::fromLatin1(c))); };
            b.cmbpre = text("pre");
            b.tname = text("name");
            b.tage = nullToText(QVariant(toNumber(rs.value(QStringLiteral("age")))));
            b.TSEX = text("sex");
            b.taddr1 = text("addr1");
            b.taddr2 = text("addr2");
            b.taddr3 = text("city");
            b.tphone1 = text("phone1");
            b.tphone2 = text("phone2");
            // The details of a patient found are filled in either way; Frame2 opens to show them
            // unless patientKind is "O".
            if (b.patientKind != u"O") {
                Frame2->raise();
                Frame2->show();
            }
        }
        scatter();
        // Once a code is accepted its box is closed to typing, so the details filled in cannot
        // drift from the code. scatter() has run by then, so the box shows the final code.
        if (!b.tpcode.trimmed().isEmpty())
            tpcode->setEnabled(false);
        return;
    } else if (field == topdno) {
        // A disabled visit box is skipped entirely, so its consultant, panel and patient are not
        // read again.
        if (!topdno->isEnabled())
            return;
        b.topdno = validated(this, b.topdno, "Cardno", "bills",
                             "select bills.cardno,bills.patno AS PATNO,patient.name as name,bills.Bdate,bills.cons,"
                             "bills.panel from bills,patient where patient.code=bills.pcode AND BILLS.TYP='O'",
                             "CardNo", "CardNo`PATNO`Name", "Choose OPD number", " bills.typ='O' ");
        Recordset rs = openRecordset(
            SqlFragment(QStringLiteral("select cons, panel, pcode from BILLS where typ = 'O' and cardno = ?"),
                        {b.topdno.trimmed()}));
        // One row gives the consultant, panel and patient code of the visit. When no visit
        // matches, the three are empty, and the steps below then clear the consultant and the
        // panel.
        const QString cons = rs.eof() ? QString() : nullToText(rs.value(QStringLiteral("cons")));
        const QString visitPanel = rs.eof() ? QString() : nullToText(rs.value(QStringLiteral("panel")));
        const QString pcode = rs.eof() ? QString() : nullToText(rs.value(QStringLiteral("pcode")));
        if (!visitPanel.trimmed().isEmpty()) {
            panelnamecap->setText(QStringLiteral("Panel : ") +
                                  lookupByCode(visitPanel.trimmed(), QStringLiteral("PANEL")));
            panelnamecap->show();
        }
        b.trefby = cons;
        // The nested leave(trefby) begins with gather(), so the consultant has to be in its box
        // first. The panel is written straight into its box for the same reason, and the nested
        // calls fill the names and the copies in txtref and txtpanel.
        scatter();
        leave(trefby);
        tpanel->setText(visitPanel);
        leave(tpanel);
        gather();
        // For the number GENERAL, in upper or lower case, there is no single patient behind the
        // visit: the name box stays open for typing. With another number the name and code come
        // from PATIENT and the box is locked.
        if (b.topdno.trimmed().toUpper() != u"GENERAL") {
            Recordset p = openRecordset(
                SqlFragment(QStringLiteral("select code, name from PATIENT where code = ?"), {pcode.trimmed()}));
            if (!p.eof()) {
                b.tpatname = nullToText(p.value(QStringLiteral("name")));
                b.tpcode = nullToText(p.value(QStringLiteral("code")));
            }
            tpatname->setEnabled(false);
        } else {
            tpatname->setEnabled(true);
        }
    } else if (field == tname) {
        b.tpatname = b.tname;
    } else if (field == trefby) {
        if (!b.trefby.trimmed().isEmpty()) {
            QString name;
            b.trefby = pickConsultant(b.trefby, name, true);
            Lrefby->setText(name);
        } else {
            Lrefby->clear();
        }
        // Frame5 has its own consultant box, so the code and name are copied there, also when both
        // are empty.
        b.txtref = b.trefby;
        b.LREF = Lrefby->text();
    } else if (field == tpanel) {
        if (!b.tpanel.trimmed().isEmpty()) {
            b.tpanel = panelCode(this, b.tpanel, "Search form");
            lpanelname->setText(lookupByCode(b.tpanel.trimmed(), QStringLiteral("panel")));
        } else {
            lpanelname->clear();
        }
        b.txtpanel = b.tpanel;
        // Runs for a cleared panel too, so that the bill follows the removal as well as a new
        // choice.
        applyBillPanel(b);
        if (!b.tpanel.trimmed().isEmpty()) {
            panelnamecap->setText(QStringLiteral("Panel : ") + lpanelname->text());
            panelnamecap->show();
        }
    } else if (field == teffpanel) {
        // This panel takes precedence over txtpanel when serviceEntered prices a service.
        if (!b.teffpanel.trimmed().isEmpty())
            b.teffpanel = panelCode(this, b.teffpanel, "Select Panel");
        LEffPanel->setText(
            b.teffpanel.trimmed().isEmpty() ? QString() : lookupByCode(b.teffpanel.trimmed(), QStringLiteral("panel")));
    } else if (field == tpanelid) {
        panelIdCheck();
        // With the F5 tag off, the number is put in upper case, copied to the second box, and the
        // form goes from Frame2 on to Frame1. The F5 key reaches this same step when it closes
        // Frame2.
        if (tpanelid->property("tag").toString() != u"F5") {
            b.tpanelid = b.tpanelid.toUpper();
            b.tpanelid1 = b.tpanelid;
            Frame2->hide();
            Frame1->show();
        }
    } else if (field == tpanelid1) {
        b.tpanelid = b.tpanelid1;
    } else if (field == txtpanel) {
        if (!b.txtpanel.trimmed().isEmpty()) {
            b.txtpanel = panelCode(this, b.txtpanel, "Search form");
            lpanel->setText(lookupByCode(b.txtpanel.trimmed(), QStringLiteral("panel")));
            panelnamecap->setText(QStringLiteral("Panel : ") + lpanel->text());
            panelnamecap->show();
        } else {
            lpanel->clear();
        }
    } else if (field == txtref) {
        if (!b.txtref.trimmed().isEmpty()) {
            QString name;
            b.txtref = pickConsultant(b.txtref, name, false);
            b.LREF = name;
        }
        // This branch closes its frame and moves on to okbt, so it scatters before hiding and
        // returns without the one at the end.
        scatter();
        Frame5->hide();
        trySetFocus(okbt);
        return;
    } else if (field == Text1) {
        b.Text1 = validated(this, b.Text1, "CODE", "PAYTYPE", "select * from PAYTYPE", "CODE", "CODE");
        paytype->setText(lookupByCode(b.Text1.trimmed(), QStringLiteral("paytype")).trimmed().toUpper());
    } else if (field == Text6) {
        // A blank authority brings a message but does not hold the user in the box. A valid one
        // also replaces the concession description with the text stored for that authority.
        if (b.Text6.trimmed().isEmpty()) {
            msgBox(QStringLiteral("PLEASE SPECIFY THE CONCESSION AUTHORITY"));
        } else {
            b.Text6 = validated(this, b.Text6, "code", "concauth", "Select code,name,desig from concauth", "code",
                                "code`name");
            Label17->setText(lookupByCode(b.Text6.trimmed(), QStringLiteral("concauth")));
            b.tconsdescr = lookupField(QStringLiteral("code"), b.Text6.trimmed(), QStringLiteral("CONCAUTH"),
                                       QStringLiteral("descr"));
        }
    } else if (field == Text7) {
        Frame3->hide();
        scatter();
        trySetFocus(okbt);
        return;
    } else if (field == trcptno) {
        // The number stays in the box and the focus returns to it, so that the user can change it.
        if (receiptNumberIssued(b)) {
            msgBox(QStringLiteral("This receipt number already issued"));
            trySetFocus(trcptno);
        }
    }
    scatter();
}

// Watches the form's widgets before they handle their own events. Clicks and keys dealt with here
// return true and go no further; focus events are checked and then still passed on, so the box can
// do its own focus handling.
bool acctformopd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->objectName().startsWith(u"Label7_")) {
        // Any member of the group, as F3 does.
        addGridRow();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == lblMandatory) {
        // Someone who is not a manager gets no frame, but the click is used up all the same.
        if (isManager(true)) {
            Frame8->raise();
            Frame8->show();
        }
        return true;
    }
    if (watched == tpcode && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        addGridRow(); // the form's own F3 comes first
        runHandler(this, QStringLiteral("acctformopd tpcode F3"), [this] { searchPatientByName(); });
        return true;
    }
    if (watched == fg1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F6) {
            deleteGridRow();
            return true;
        }
    }
    // The grid is left out because its edits are checked through serviceEntered and
    // consultantEntered. checking_ is held during a check, since a message box or trySetFocus
    // inside it causes focus events of its own.
    if (!checking_ && !closing_ && isVisible() && watched != fg1) {
        if (event->type() == QEvent::FocusIn && (watched == tpcode || watched == trcptno)) {
            checking_ = true;
            runHandler(this, QStringLiteral("acctformopd ") + watched->objectName(), [&] { focusIn(watched); });
            checking_ = false;
        } else if (event->type() == QEvent::FocusOut && isCheckedLeave(static_cast<QFocusEvent*>(event), exitcomm)) {
            checking_ = true;
            runHandler(this, QStringLiteral("acctformopd ") + watched->objectName(), [&] { leave(watched); });
            checking_ = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void acctformopd::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Flips a frame and returns whether it is showing now, which lets the callers choose between
    // the opening and the closing step.
    const auto toggle = [](QWidget* frame) {
        frame->raise();
        frame->setVisible(!frame->isVisible());
        return frame->isVisible();
    };
    switch (event->key()) {
    case Qt::Key_Escape:
        // A bill being typed is not thrown away unasked.
        if (!gather().lines().isEmpty() &&
            msgBox(QStringLiteral("The bill being typed is not saved. Do you want to exit without saving it ?"),
                   MsgButtons::YesNo, MsgIcon::Question, windowTitle(), 2) != MsgResult::Yes)
            return;
        closeForm();
        return;
    case Qt::Key_F1:
        // Alt+F1 opens Frame4 for the description alone: the amount, percent and authority are
        // disabled here, and F4 enables them again. Leaving the description box hides the frame.
        if (mods & Qt::AltModifier) {
            toggle(Frame4);
            for (QWidget* w : std::initializer_list<QWidget*>{tconsa, tconsp, Text6})
                w->setEnabled(false);
            setFocusIfVisible(tconsdescr);
        }
        return;
    case Qt::Key_F3:
        addGridRow();
        return;
    case Qt::Key_F5:
        if (toggle(Frame2)) {
            placePatientDetails();
            setFocusIfVisible(cmbpre);
        } else {
            // Closing the frame by key counts as leaving the panel number box, so the registration
            // is checked here too.
            runHandler(this, QStringLiteral("acctformopd F5"), [this] { leave(tpanelid); });
        }
        return;
    case Qt::Key_F4:
        // The concession keys work when the setting is "Y"; a missing setting reads as "N" and
        // turns them off. The money act is asked next, and it covers both F4 and Ctrl+F4.
        if (getTuning(QStringLiteral("syopshwcons"), QStringLiteral("N")).trimmed().toUpper() != u"Y")
            return;
        if (!moneyActFree(MoneyAct::OpdConcession))
            return;
        if (mods == Qt::NoModifier) {
            for (QWidget* w : std::initializer_list<QWidget*>{tconsa, tconsp, Text6})
                w->setEnabled(true);
            toggle(Frame4);
            setFocusIfVisible(Text6);
        } else if (mods == Qt::ControlModifier) {
            runHandler(this, QStringLiteral("acctformopd Ctrl+F4"), [this] { deptConcessionDialog(); });
        }
        return;
    case Qt::Key_F7:
        if (toggle(Frame3)) {
            // On a new bill Text5 starts from the amount paid. An old entry keeps the figure it
            // was loaded with.
            if (!oldentry) {
                gather().Text5.set(bill_.PaidAmt.value());
                scatter();
            }
            setFocusIfVisible(Text5);
        } else {
            setFocusIfVisible(okbt);
        }
        return;
    case Qt::Key_F8:
        runHandler(this, QStringLiteral("acctformopd F8"), [this] {
            OpdBill& b = gather();
            // Both numbers are drawn just when blank, so a second F8 keeps those already given.
            if (b.trcptno.trimmed().isEmpty()) {
                showRefusal(GenerateRct(b));
                if (trcptno->isEnabled())
                    setFocusIfVisible(trcptno);
            }
            if (b.tbillno.trimmed().isEmpty())
                Genratebill(b);
            scatter();
        });
        return;
    case Qt::Key_F9:
        if (bill_.settings.panelEntryAllowed) {
            setFocusIfVisible(toggle(Frame5) ? static_cast<QWidget*>(txtpanel) : okbt);
        } else {
            msgBox(QStringLiteral("Sorry you are not authorized to enter Panel"), MsgButtons::Ok, MsgIcon::Critical);
        }
        return;
    case Qt::Key_F11:
        // click() does nothing on a disabled button, so F11 and F12 obey the same enabling as the
        // mouse.
        okbt->click();
        return;
    case Qt::Key_F12:
        saveprin->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void acctformopd::closeEvent(QCloseEvent* event)
{
    // Set before the rest, because closing moves the focus and eventFilter would otherwise run
    // leave on a form that is going away.
    closing_ = true;
    // A window closed without saving gives back what its bill held, by whatever way it closes.
    runHandler(this, QStringLiteral("acctformopd close"), [this] {
        // Must be cleared before the release below, which is given this bill and reads what it may
        // hand back from it.
        bill_.keepNumbers = false;
        if (const QString kept = releaseReservedNumbers(bill_, expat->isEnabled()); !kept.isEmpty())
            msgBox(kept, MsgButtons::Ok, MsgIcon::Exclamation);
        saveTagMemo(this);
    });
    event->accept();
}

} // namespace vitalora
