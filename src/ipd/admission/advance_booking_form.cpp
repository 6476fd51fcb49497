/*
 * Builds the advance booking window and moves its entry between the widgets and booking_, on which
 * the rules in advance_booking.h work. gather copies the widgets in before a check, a save or a
 * patient lookup, and scatter copies back what the save or the lookup changed. Number boxes fill
 * themselves when they receive the focus, and codes are checked when the focus leaves them, both
 * through eventFilter. Ok runs ValidData, then saveipd, and closes the window only if the save did
 * not fail. The flag checking_ keeps focus checks from nesting and from starting while the window
 * closes.
 */
#include "ipd/admission/advance_booking_form.h"

#include "billing/bill_checks.h"
#include "core/handler_guard.h"
#include "data/collection.h"
#include "data/queries.h"
#include "ipd/admission/admission_form.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vitalora {

namespace {

QDateEdit* dateBox(QWidget* parent, const char* name, int x, int y)
{
    auto* box = place(new QDateEdit(parent), name, x, y, 120);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setCalendarPopup(true);
    return box;
}

QLineEdit* numberBox(QWidget* parent, const char* name, int x, int y, int w, const char* start)
{
    QLineEdit* box = edit(parent, name, x, y, w);
    box->setAlignment(Qt::AlignRight);
    box->setText(QString::fromLatin1(start));
    return box;
}

} // namespace

frmadvancebook::frmadvancebook(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmadvancebook"));
    setWindowTitle(QStringLiteral("Advance Booking"));
    setFixedSize(640, 470);

    caption("Advance Booking Number", this, 12, 12, 150);
    tpatno = edit(this, "tpatno", 165, 12, 110);
    caption("Date", this, 400, 12, 40);
    tbdate = dateBox(this, "tbdate", 445, 12);
    caption("Patient No.", this, 12, 44, 120);
    tpcode = edit(this, "tpcode", 165, 44, 110);
    caption("Patient Name", this, 12, 72, 120);
    tpatname = edit(this, "tpatname", 165, 72, 300);
    caption("Sex", this, 12, 100, 120);
    TSEX = place(new QListWidget(this), "TSEX", 165, 100, 90, 44);
    TSEX->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    caption("Age", this, 270, 100, 30);
    tage = numberBox(this, "tage", 300, 100, 40, "0");
    caption("Yrs", this, 345, 100, 25);
    caption("Mons", this, 375, 100, 35);
    tmon = numberBox(this, "tmon", 410, 100, 35, "0");
    caption("days", this, 450, 100, 35);
    tday = numberBox(this, "tday", 485, 100, 35, "0");
    caption("Address", this, 12, 150, 120);
    taddr1 = edit(this, "taddr1", 165, 150, 300);
    taddr2 = edit(this, "taddr2", 165, 176, 300);
    taddr3 = edit(this, "taddr3", 165, 202, 200);
    caption("Panel", this, 12, 230, 120);
    tpanel = edit(this, "tpanel", 165, 230, 110);
    caption("Refred by:", this, 12, 258, 120);
    trefby = edit(this, "trefby", 165, 258, 110);
    labrefby = place(new QLabel(this), "labrefby", 285, 258, 300);
    caption("Consultant Incharge", this, 12, 286, 120);
    tconsin = edit(this, "tconsin", 165, 286, 110);
    labconsinch = place(new QLabel(this), "labconsinch", 285, 286, 300);
    caption("Expected Date", this, 12, 314, 120);
    tadmission = dateBox(this, "tadmission", 165, 314);
    caption("Receipt   Number", this, 12, 342, 120);
    trcptno = edit(this, "trcptno", 165, 342, 110);
    caption("Amount", this, 12, 370, 120);
    tamt = numberBox(this, "tamt", 165, 370, 110, "0.00");
    caption("Payment Type", this, 12, 398, 120);
    ttyp = edit(this, "ttyp", 165, 398, 50);
    ttyp->setText(QStringLiteral("C"));

    // Hidden at first because the payment type starts as "C"; leaving ttyp with another code
    // brings the group up.
    Frmchq = place(new QGroupBox(QStringLiteral("Cheque Details"), this), "Frmchq", 300, 330, 320, 100);
    caption("Date", Frmchq, 10, 20, 80);
    tchqdt = dateBox(Frmchq, "tchqdt", 95, 20);
    lblchqno = place(new QLabel(QStringLiteral("Cheque No."), Frmchq), "lblchqno", 10, 46, 80);
    tchqno = edit(Frmchq, "tchqno", 95, 46, 200);
    caption("Bank", Frmchq, 10, 72, 80);
    tbank = edit(Frmchq, "tbank", 95, 72, 200);
    Frmchq->hide();

    Command1 = place(button(QStringLiteral("&Ok"), "Command1", this), "Command1", 400, 436, 100, 28);
    Command2 = place(button(QStringLiteral("&Cancel"), "Command2", this), "Command2", 510, 436, 100, 28);
    // The calls run from first field to last, each linking a widget to its follower. A field added
    // in the middle needs both its links, one from the field before and one to the field after, or
    // Tab will jump past it.
    setTabOrder(tpatno, tbdate);
    for (auto [a, b] : {std::pair<QWidget*, QWidget*>{tbdate, tpcode}, {tpcode, tpatname}, {tpatname, TSEX},
                        {TSEX, tage}, {tage, tmon}, {tmon, tday}, {tday, taddr1}, {taddr1, taddr2}, {taddr2, taddr3},
                        {taddr3, tpanel}, {tpanel, trefby}, {trefby, tconsin}, {tconsin, tadmission},
                        {tadmission, trcptno}, {trcptno, tamt}, {tamt, ttyp}, {ttyp, tchqdt}, {tchqdt, tchqno},
                        {tchqno, tbank}, {tbank, Command1}, {Command1, Command2}})
        setTabOrder(a, b);

    connect(Command1, &QPushButton::clicked, this, [this] {
        // A booking sent already, whose outcome the server has not told, is asked after before
        // anything is checked again.
        bool valid = booking_.undecided.pending();
        if (!valid)
            ValidData(valid);
        if (!valid)
            return;
        // Set only after saveipd returns, so an exception leaves it false and the window stays
        // open with the entry. It is also set when an earlier, unanswered save turns out to have
        // been made, and the window then closes as after a normal save.
        bool saved = false;
        runHandler(this, QStringLiteral("frmadvancebook saveipd"), [&] {
            saveipd();
            saved = true;
        });
        if (saved)
            closeForm();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { closeForm(); });
    // eventFilter sees only the widgets named here, so a new branch in leave needs its field in
    // this list. tpatno and trcptno are watched just for drawing their numbers.
    for (QWidget* watched : std::initializer_list<QWidget*>{tpatno, tbdate, tpcode, trefby, tconsin, tpanel, trcptno,
                                                            ttyp})
        watched->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this, [this] { closeForm(); });
}

// Dates come from the server, so a wrong clock on the desk does not decide the booking date.
// Booking and admission start on the same day, which bookingRefusal accepts.
void frmadvancebook::load()
{
    const QDate today = serverDate().date();
    tbdate->setDate(today);
    tadmission->setDate(today);
    tchqdt->setDate(today);
    TSEX->setCurrentRow(0);
}

void frmadvancebook::blankload()
{
    booking_ = AdvanceBooking{};
    // The search goes down through child widgets, so the cheque boxes inside Frmchq are cleared as
    // well.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
    for (QDateEdit* box : findChildren<QDateEdit*>())
        box->setDate(QDate::currentDate());
    labrefby->clear();
    labconsinch->clear();
    // eventFilter disables this box once it has drawn a number, and a disabled widget cannot take
    // the focus. Enabled and empty again, it draws a new booking number as soon as the focus
    // arrives.
    tpatno->setEnabled(true);
    trySetFocus(tpatno);
}

// Returns booking_ itself, not a copy, so what the rules change in it stays. loadedPatient and
// undecided have no widget and are left untouched, which lets them survive from one call to the
// next.
AdvanceBooking& frmadvancebook::gather()
{
    AdvanceBooking& b = booking_;
    b.tpatno = tpatno->text();
    b.tbdate = tbdate->date();
    b.tpcode = tpcode->text();
    b.tpatname = tpatname->text();
    // The list has no current item when nothing is chosen; the empty text then meets the blank
    // check in bookingRefusal.
    b.TSEX = TSEX->currentItem() ? TSEX->currentItem()->text() : QString();
    b.tage = tage->text();
    b.tmon = tmon->text();
    b.tday = tday->text();
    b.taddr1 = taddr1->text();
    b.taddr2 = taddr2->text();
    b.taddr3 = taddr3->text();
    b.tpanel = tpanel->text();
    b.trefby = trefby->text();
    b.tconsin = tconsin->text();
    b.tadmission = tadmission->date();
    b.trcptno = trcptno->text();
    b.tamt = tamt->text();
    b.ttyp = ttyp->text();
    b.tchqdt = tchqdt->date();
    b.tchqno = tchqno->text();
    b.tbank = tbank->text();
    return b;
}

// Writes back only what takeBookingPatient and saveAdvanceBooking can alter, along with the
// patient code; dates, consultants and payment details stay as the user left them.
void frmadvancebook::scatter()
{
    const AdvanceBooking& b = booking_;
    tpatno->setText(b.tpatno);
    tpcode->setText(b.tpcode);
    tpatname->setText(b.tpatname);
    // A sex that matches no item keeps the present selection instead of clearing it.
    const auto found = TSEX->findItems(b.TSEX, Qt::MatchExactly);
    if (!found.isEmpty())
        TSEX->setCurrentItem(found.first());
    tage->setText(b.tage);
    tmon->setText(b.tmon);
    tday->setText(b.tday);
    taddr1->setText(b.taddr1);
    taddr2->setText(b.taddr2);
    taddr3->setText(b.taddr3);
    tpanel->setText(b.tpanel);
    trcptno->setText(b.trcptno);
}

void frmadvancebook::ValidData(bool& valid)
{
    // Set to false before anything can fail, so an exception during the checks counts as a refusal
    // and Ok goes no further.
    valid = false;
    runHandler(this, QStringLiteral("frmadvancebook ValidData"), [this, &valid] {
        const std::optional<Refusal> refusal = bookingRefusal(gather());
        if (!refusal) {
            valid = true;
            return;
        }
        // A refusal without a message means the day-close guard has already told the user, so no
        // second box is shown.
        if (refusal->refused())
            msgBox(refusal->message, MsgButtons::Ok, refusal->icon);
        // The lookup is by object name, so the name given to a widget in the constructor must stay
        // equal to the field name bookingRefusal uses.
        if (!refusal->field.isEmpty())
            setFocusIfVisible(findChild<QWidget*>(refusal->field));
    });
}

// scatter runs in both outcomes, so the window shows the numbers drawn during the save, or those
// of the booking found already made. "Record Saved" is left out in the second case, which has been
// reported by then.
void frmadvancebook::saveipd()
{
    const bool savedNow = saveAdvanceBooking(gather());
    scatter();
    if (savedNow)
        msgBox(QStringLiteral("Record Saved"), MsgButtons::Ok, MsgIcon::Information);
}

// The stored details replace whatever was typed in the patient fields; when no patient is chosen
// they stay as typed.
void frmadvancebook::findPatient()
{
    const auto found = searchPatientByCode(tpcode, bookingPatientFields(), this);
    if (!found)
        return;
    // gather must run after the search, because the search puts the chosen code into tpcode and
    // takeBookingPatient records that code as the loaded patient.
    takeBookingPatient(gather(), *found);
    scatter();
}

void frmadvancebook::checkConsultant(QLineEdit* field, QLabel* name)
{
    CodeLookup lookup;
    lookup.code = field->text();
    lookup.keyField = QStringLiteral("CODE");
    lookup.table = QStringLiteral("CONSMAST");
    lookup.listQuery = SqlFragment(QStringLiteral("select * from CONSMAST"));
    lookup.orderField = QStringLiteral("Code");
    lookup.orderChoices = QStringLiteral("code`NAme");
    lookup.callingForm = this;
    lookup.fetchFields = true;
    // The collection carries the request in and the answer out: it starts with the one item
    // "NAme", and the value found is appended. A count of 2 therefore means a name came back, and
    // the last item is that name.
    lookup.fields = std::make_shared<Collection<QVariant>>();
    lookup.fields->add(QStringLiteral("NAme"));
    field->setText(validateCode(lookup));
    if (lookup.fields->count() > 1)
        name->setText(lookup.fields->item(lookup.fields->count()).toString());
}

// Runs the check belonging to the field just left. eventFilter calls it with checking_ set, so the
// lists and messages opened here do not start another check.
void frmadvancebook::leave(QObject* field)
{
    if (field == tpcode) {
        QString code = tpcode->text();
        // The tag "OP" marks a search already running on this box, and a second one must not start
        // on top of it. A code that is not on file, such as one just drawn, needs no lookup and is
        // kept for a new patient.
        if (tpcode->property("tag").toString() != u"OP" && !code.trimmed().isEmpty() &&
            !noRecordFound(QStringLiteral("S"), code, QStringLiteral("CODE"), QStringLiteral("PATIENT")))
            findPatient();
    } else if (field == trefby) {
        checkConsultant(trefby, labrefby);
    } else if (field == tconsin) {
        checkConsultant(tconsin, labconsinch);
    } else if (field == tpanel) {
        // The panel is optional, so an empty box is left alone instead of opening the list.
        if (!tpanel->text().trimmed().isEmpty())
            tpanel->setText(validateMasterCode(this, tpanel->text(), QStringLiteral("CODE"), QStringLiteral("PANEL"),
                                               QStringLiteral("select * from panel"), QStringLiteral("Code"),
                                               QStringLiteral("code`NAme")));
    } else if (field == ttyp) {
        ttyp->setText(validateMasterCode(this, ttyp->text().toUpper(), QStringLiteral("CODE"), QStringLiteral("PAYTYPE"),
                                         QStringLiteral("select * from PAYTYPE"), QStringLiteral("CODE"),
                                         QStringLiteral("CODE")));
        // Read from the box again, since the validation may have put a different code there than
        // the one typed.
        const QString mode = ttyp->text().trimmed().toUpper();
        // The cheque details are emptied as well as hidden: writeAdvance copies them for every
        // payment type, so leftovers from an earlier choice would be stored with this payment.
        if (mode == u"C") {
            tchqdt->setDate(QDate::currentDate());
            tchqno->clear();
            tbank->clear();
            Frmchq->hide();
        } else {
            Frmchq->show();
            if (mode == u"R")
                lblchqno->setText(QStringLiteral("Card No."));
        }
    } else if (field == tbdate) {
        // Only informs the user at this point, and the answer is not used; the same guard in
        // bookingRefusal is what stops the save.
        isDayClosed(tbdate->date().startOfDay(), true);
    }
}

bool frmadvancebook::eventFilter(QObject* watched, QEvent* event)
{
    // Drawing stores the new counter value at once, so it happens only when an enabled box is
    // empty; coming back to a filled box does not use up another number.
    if (event->type() == QEvent::FocusIn && (watched == tpatno || watched == tpcode || watched == trcptno)) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (box->isEnabled() && box->text().trimmed().isEmpty()) {
            runHandler(this, QStringLiteral("frmadvancebook ") + watched->objectName(), [&] {
                box->setText(drawBookingNumber(box == tpatno ? "APT" : box == tpcode ? "PAT" : "ACR"));
                // Booking and receipt numbers are locked once drawn. The patient code stays
                // editable so that the user can replace it with the code of a patient already on
                // file.
                if (box != tpcode)
                    box->setEnabled(false);  // the focus passes on
                else
                    selectDrawnNumber(box);
            });
        }
    }
    // F3 opens the patient search even when the box is empty or holds an unknown code, unlike
    // leaving the box. Returning true keeps the key from reaching the line edit.
    if (watched == tpcode && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        runHandler(this, QStringLiteral("frmadvancebook tpcode"), [this] { findPatient(); });
        return true;
    }
    // A check may open a window that takes the focus, which raises another FocusOut here;
    // checking_ makes that one pass without a check.
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command2)) {
        checking_ = true;
        runHandler(this, QStringLiteral("frmadvancebook ") + watched->objectName(), [&] { leave(watched); });
        checking_ = false;
    }
    // Focus events are passed on even after they were handled, because the box needs them for its
    // own cursor and selection.
    return QWidget::eventFilter(watched, event);
}

void frmadvancebook::closeForm()
{
    // Never reset here: closing moves the focus, and without the flag the field being left would
    // be checked, and might open a list, while the window goes away.
    checking_ = true;
    closeFormWindow(this);
}

void frmadvancebook::closeEvent(QCloseEvent* event)
{
    // A booking whose outcome the server has not told yet is asked after: its numbers were drawn
    // at the save or when the window reserved them, so none goes back here.
    runHandler(this, QStringLiteral("frmadvancebook close"), [this] { booking_.undecided.closeAndTell({}); });
    QWidget::closeEvent(event);
}

// The factory only builds the window. load is registered as a separate step, so the server is
// asked for the date there and not in the constructor.
void registerAdvanceBookingForm()
{
    registerForm(QStringLiteral("frmadvancebook"), {[](const QVariantMap&) -> QWidget* {
                                                        auto* form = new frmadvancebook;
                                                        return form;
                                                    },
                                                    {},
                                                    loadOf(&frmadvancebook::load)});
}

} // namespace vitalora
