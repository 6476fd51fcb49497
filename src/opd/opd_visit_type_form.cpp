/*
 * Runs the entry window of an OPD visit and the small dialog that asks New, Old or Cancel before
 * each visit. load reads and shows the OPD type, then blankload clears the fields and sets the
 * mode; from there the event filter turns focus changes, and F3 on the patient code, into lookups
 * that fill in patient, expiry and charge. The save buttons check and price the visit, hand it to
 * saveOpdTypeVisit, print it if asked and begin the next one through blankload. checking_ keeps
 * these handlers from setting each other off while one of them moves the focus. Drawn OPD and
 * patient numbers are remembered until the save, so that Cancel can give them back.
 */
#include "opd/opd_visit_type_form.h"

#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/text_utils.h"
#include "data/error_log.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "opd/opd_print_common.h"
#include "opd/opd_reprint_form.h"
#include "opd/opd_visit_card_print.h"
#include "opd/patient_number_search_form.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace vitalora {

namespace opd_visit_type_form {

// The spaces let the narrow, word-wrapped Lblreregis break the text between letters, so that it
// runs down the side of the window.
const QString kBanner = QStringLiteral("R E R E G   I   S  T R A  T   I   O N");

// The values validateCode fetched after the asked column names, or none.
QStringList fetchedValues(const CodeLookup& lookup, int asked)
{
    // validateCode appends the fetched row as one more item behind the asked names, so with 5
    // names the count must be at least 6. A smaller count means that nothing was fetched.
    if (!lookup.fields || lookup.fields->count() <= asked)
        return {};
    const QString item = lookup.fields->item(lookup.fields->count()).toString();
    QStringList values;
    // The values sit in one string with backquotes between them, and the first token is not one of
    // the asked values. With two names asked, tokens 2 and 3 are taken.
    for (int i = 0; i < asked; ++i)
        values.append(nthToken(i + 2, item, QStringLiteral("`")));
    return values;
}

// The order of the names is the order in which fetchedValues returns the values, so callers that
// read by position depend on it.
std::shared_ptr<Collection<QVariant>> fieldNames(std::initializer_list<const char*> names)
{
    auto fields = std::make_shared<Collection<QVariant>>();
    for (const char* name : names)
        fields->add(QString::fromLatin1(name));
    return fields;
}

// The edit starts 4 pixels behind the label: x 12 with a label width of 90 puts it at 106. The
// label's object name is the edit's name with "_label" added.
QLineEdit* labelledEdit(QWidget* parent, const char* caption, const char* name, int x, int y, int labelWidth, int width)
{
    place(new QLabel(QString::fromLatin1(caption), parent), (QByteArray(name) + "_label").constData(), x, y, labelWidth);
    return edit(parent, name, x + labelWidth + 4, y, width);
}

}  // namespace opd_visit_type_form

// ---- FRMNOPD ----

FRMNOPD::FRMNOPD(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FRMNOPD"));
    setFixedSize(px(5205), px(1740));
    cmdnew = place(button(QStringLiteral("&New"), "cmdnew", this), "cmdnew", px(120), px(600), px(1575), px(375));
    cmdold = place(button(QStringLiteral("&Old"), "cmdold", this), "cmdold", px(1740), px(600), px(1575), px(375));
    cmdcancel = place(button(QStringLiteral("&Cancel"), "cmdcancel", this), "cmdcancel", px(3360), px(600), px(1575), px(375));
    // Qt makes the push buttons of a dialog auto-default, so Enter could give an answer that
    // nobody chose. Both settings are switched off to prevent that.
    for (QPushButton* b : {cmdnew, cmdold, cmdcancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cmdnew, &QPushButton::clicked, this, [this] { answer(1); });
    connect(cmdold, &QPushButton::clicked, this, [this] { answer(2); });
    connect(cmdcancel, &QPushButton::clicked, this, [this] { answer(3); });
}

void FRMNOPD::showEvent(QShowEvent* event)
{
    // opdname is set after the constructor has run, so the title has to wait until the dialog is
    // shown.
    setWindowTitle(QStringLiteral("Select ") + u' ' + opdname);
    QDialog::showEvent(event);
}

void FRMNOPD::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        // QDialog itself would take Esc as a reject and close without one of the three answers in
        // retval. Accepting the key here keeps it from getting there.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// 1 is New, 2 is Old and 3 is Cancel, the values blankload switches on. Hiding ends the question
// but keeps the object, so retval can still be read.
void FRMNOPD::answer(qint16 value)
{
    retval = value;
    hide();
}

// ---- unanopd ----

unanopd::unanopd(QWidget* parent) : QWidget(parent)
{
    using opd_visit_type_form::labelledEdit;
    setObjectName(QStringLiteral("unanopd"));
    setWindowTitle(QStringLiteral("OPD"));
    setFixedSize(560, 470);
    Label5 = place(new QLabel(this), "Label5", 12, 8, 420, 24);
    QFont heading = Label5->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 3);
    Label5->setFont(heading);
    topdno = labelledEdit(this, "OPD Number", "topdno", 12, 40, 90, 130);
    place(new QLabel(QStringLiteral("visitno"), this), "lbvstno_label", 260, 40, 50);
    lbvstno = place(new QLabel(this), "lbvstno", 312, 40, 50);

    frmBill = place(new QGroupBox(QStringLiteral("General Information"), this), "frmBill", 12, 70, 470, 330);
    place(new QLabel(QStringLiteral("Date"), frmBill), "tdate_label", 10, 24, 40);
    tdate = place(new QDateTimeEdit(frmBill), "tdate", 54, 24, 150);
    tdate->setDisplayFormat(QStringLiteral("dd/MM/yyyy hh:mm"));
    tdate->setCalendarPopup(true);
    tpcode = labelledEdit(frmBill, "Patient Number:", "tpcode", 214, 24, 100, 140);
    tpatname = labelledEdit(frmBill, "Patient ", "tpatname", 10, 60, 90, 230);
    TSEX = labelledEdit(frmBill, "Sex", "TSEX", 340, 60, 30, 40);
    tage = labelledEdit(frmBill, "Age", "tage", 10, 96, 90, 40);
    tmons = labelledEdit(frmBill, "yrs", "tmons", 150, 96, 30, 40);
    tdays = labelledEdit(frmBill, "mons", "tdays", 230, 96, 40, 40);
    place(new QLabel(QStringLiteral("days"), frmBill), "days_label", 320, 96, 40);
    Tcons = labelledEdit(frmBill, "Consultant", "Tcons", 10, 132, 90, 80);
    tconsname = edit(frmBill, "tconsname", 190, 132, 260);
    tpanelcode = labelledEdit(frmBill, "Panel", "tpanelcode", 10, 168, 90, 60);
    thsno = labelledEdit(frmBill, "Health Scheme Number", "thsno", 170, 168, 130, 80);
    THSTYPE = labelledEdit(frmBill, "(S)ELF  (D)EPN.", "THSTYPE", 10, 204, 90, 30);
    tamt = labelledEdit(frmBill, "Amount", "tamt", 10, 240, 90, 90);
    place(new QLabel(QStringLiteral("Expiry Date"), frmBill), "TEXPDATE_label", 10, 276, 90);
    TEXPDATE = place(new QDateEdit(frmBill), "TEXPDATE", 104, 276, 120);
    TEXPDATE->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    TEXPDATE->setCalendarPopup(true);
    Lblreregis = place(new QLabel(opd_visit_type_form::kBanner, this), "Lblreregis", 492, 70, 40, 330);
    Lblreregis->setWordWrap(true);
    Lblreregis->hide();

    savebt = place(button(QStringLiteral("&Save"), "savebt", this), "savebt", 12, 420, 120, 30);
    saveprnt = place(button(QStringLiteral("Save && &Print"), "saveprnt", this), "saveprnt", 142, 420, 120, 30);
    saveprev = place(button(QStringLiteral("Save && Pre&view"), "saveprev", this), "saveprev", 272, 420, 120, 30);
    canc = place(button(QStringLiteral("&Cancel"), "canc", this), "canc", 402, 420, 120, 30);
    // The order is set by hand because the fields lie in two parents, the window and frmBill. Each
    // widget is chained to the one before it, starting from the OPD number.
    QWidget* previous = topdno;
    for (QWidget* w : std::initializer_list<QWidget*>{tdate, tpcode, tpatname, TSEX, tage, tmons, tdays, Tcons, tconsname,
                                                      tpanelcode, thsno, THSTYPE, tamt, TEXPDATE, savebt, saveprnt,
                                                      saveprev, canc}) {
        setTabOrder(previous, w);
        previous = w;
    }
    // These are the fields for which enter or leave has a branch. A new branch there does nothing
    // until its field is added to this list.
    for (QWidget* w : std::initializer_list<QWidget*>{topdno, tdate, tpcode, tpatname, TSEX, tage, Tcons, tpanelcode,
                                                      THSTYPE, tamt})
        w->installEventFilter(this);
    // The number tells saveAndPrint what follows the save: 0 nothing, 1 the preview, 2 the
    // printer.
    connect(savebt, &QPushButton::clicked, this, [this] { saveAndPrint(0); });
    connect(saveprev, &QPushButton::clicked, this, [this] { saveAndPrint(1); });
    connect(saveprnt, &QPushButton::clicked, this, [this] { saveAndPrint(2); });
    connect(canc, &QPushButton::clicked, this, [this] { cancelVisit(); });
    installFormKeys(this);
}

unanopd::~unanopd() = default;

// OPDType has to be set before this runs, and type_ has to be loaded before blankload, which shows
// its name and passes it to the New/Old dialog.
void unanopd::load()
{
    type_ = loadOpdType(OPDType);
    const OpdTypeColours colours = opdTypeColours(type_);
    if (colours.window) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, *colours.window);
        setPalette(p);
    }
    // findChildren also reaches the labels inside frmBill, so this has to come after the
    // constructor has built all of them.
    if (colours.labels)
        for (QLabel* label : findChildren<QLabel*>()) {
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, *colours.labels);
            label->setPalette(p);
        }
    if (colours.frame) {
        frmBill->setAutoFillBackground(true);
        QPalette p = frmBill->palette();
        p.setColor(QPalette::Window, *colours.frame);
        frmBill->setPalette(p);
    }
    tdate->setDateTime(serverDate());
    // Both date fields are locked for a user without the right to set visit dates. This is settled
    // before blankload, which puts the focus on the date if it is enabled and on the patient
    // number otherwise.
    const bool maySetDates = moneyActFree(MoneyAct::OpdVisitDates);
    tdate->setEnabled(maySetDates);
    TEXPDATE->setEnabled(maySetDates);
    blankload();
    // The property is copied after blankload, because the answer to the first question decides
    // CANcme there.
    setProperty("CANcme", CANcme);
}

// Starts a visit from nothing: it drops the state of the last one, asks for New or Old and sets
// the fields for the answer. It runs once from load and again after each successful save.
void unanopd::blankload()
{
    // The clearing moves the focus itself: the fields' enter and leave checks stay out of it.
    const bool wasChecking = std::exchange(checking_, true);
    const auto restore = qScopeGuard([this, wasChecking] { checking_ = wasChecking; });
    Lblreregis->hide();
    reRegistration_ = false;
    // Without this the last card's expiry would still be compared with the next visit's date.
    cardExpiry_.reset();
    Label5->setText(type_.name);
    tdate->setDateTime(serverDate());
    for (QLineEdit* e : {tpcode, tpatname, TSEX, thsno, THSTYPE, tpanelcode, Tcons, tconsname, tage, tdays, tmons})
        e->clear();
    existingPatient_ = false;
    newVisit_ = false;
    drawnPatientCode_.clear();
    // revisitLookup disables most of these for an old card, so they have to be opened again before
    // the next visit.
    for (QWidget* w :
         std::initializer_list<QWidget*>{topdno, tpcode, tpatname, TSEX, thsno, tpanelcode, Tcons, tconsname})
        w->setEnabled(true);
    FRMNOPD choice;
    choice.opdname = type_.name;
    runModal(&choice);
    visitChoice_ = choice.retval;
    // The dialog may have stood open for a while, so the time is taken again after the answer.
    tdate->setDateTime(serverDate());
    bool cancelledFirst = false;
    switch (visitChoice_) {
    case 1:
        newVisit_ = true;
        // The number is drawn at once and its field is then locked, so a new card keeps the number
        // that came from the series.
        incpdno();
        topdno->setEnabled(false);
        Label5->setText(Label5->text() + QStringLiteral(" New Visit"));
        visitNo_ = 1;
        lbvstno->setText(QStringLiteral("1"));
        newentry = true;
        if (!setFocusIfVisible(tdate->isEnabled() ? static_cast<QWidget*>(tdate) : tpcode))
            writeLog(this, 1, QStringLiteral("Error in focussing bload in OPD "));
        break;
    case 2:
        newentry = false;
        newVisit_ = false;
        Label5->setText(Label5->text() + QStringLiteral(" Re Visit"));
        topdno->setEnabled(true);
        if (!setFocusIfVisible(topdno))
            writeLog(this, 1, QStringLiteral("Error in focussing bload in OPD "));
        break;
    case 3:
        // On the first load the window is not closed from here; CANcme reports the cancel instead.
        // After a later visit Cancel closes the window directly.
        if (firstLoad_)
            cancelledFirst = true;
        else
            closeWindow();
        break;
    default:
        break;
    }
    firstLoad_ = false;
    CANcme = cancelledFirst;
}

void unanopd::enablelowernew()
{
    for (QWidget* w : std::initializer_list<QWidget*>{tpatname, Tcons, tpanelcode, TSEX, tage, tmons, tdays})
        w->setEnabled(true);
    tdate->setEnabled(false);
}

// nval and prevOpdCounter_ are what giveNumbersBack needs to return the number, so both are kept
// until the visit is saved.
void unanopd::incpdno()
{
    nval = drawOpdNumber(prevOpdCounter_);
    topdno->setText(nval);
}

// Puts the rate for the present visit kind, patient, date and panel into tamt, replacing what
// stood there. The charge code depends on reRegistration_, so applyExpiryRule has to run first
// when the date or the card has changed.
void unanopd::GETRATEAMT()
{
    const QString code = visitChargeCode(type_, newVisit_, reRegistration_);
    tamt->setText(plainNumber(
        visitChargeRate(code, tpcode->text(), topdno->text(), tdate->dateTime().date(), tpanelcode->text())));
}

QString unanopd::uniqrcptno() const
{
    return opdVisitReceiptNumber(topdno->text(), visitNo_);
}

OpdVisitEntry unanopd::entry() const
{
    OpdVisitEntry e;
    e.opdType = OPDType;
    e.newVisit = newVisit_;
    e.existingPatient = existingPatient_;
    e.reRegistration = reRegistration_;
    e.patno = topdno->text();
    e.pcode = tpcode->text();
    e.name = tpatname->text();
    e.sex = TSEX->text();
    e.age = tage->text();
    e.mons = tmons->text();
    e.days = tdays->text();
    e.panel = tpanelcode->text();
    e.hsno = thsno->text();
    e.hstype = THSTYPE->text();
    e.cons = Tcons->text();
    e.visitDate = tdate->dateTime();
    e.expiry = TEXPDATE->date();
    // The code is chosen by the same function and the same flags as in GETRATEAMT, so the code and
    // the priced amount belong together.
    e.chargeCode = visitChargeCode(type_, newVisit_, reRegistration_);
    e.amount = toNumber(tamt->text());
    return e;
}

bool unanopd::saveopd()
{
    // A visit sent already, whose outcome the server has not told, is asked after before anything
    // is checked or priced again.
    if (!undecided_.pending()) {
        // The refusal names its field by object name. A field that is disabled, such as the
        // patient code of an old card, gets the message but not the focus.
        const OpdVisitRefusal refusal = opdVisitRefusal(entry());
        if (!refusal.message.isEmpty()) {
            msgBox(refusal.message);
            if (auto* field = findChild<QWidget*>(refusal.field); field && field->isEnabled())
                trySetFocus(field);
            return false;
        }
        // Prices the visit from the fields as they are now, so a date, panel or visit kind changed
        // since the last pricing counts.
        GETRATEAMT();
    }
    const OpdVisitSaved saved = saveOpdTypeVisit(entry(), &undecided_);
    visitNo_ = saved.visitNo;
    lbvstno->setText(QString::number(visitNo_));
    // The numbers now belong to a saved visit. They are forgotten here so that a later Cancel does
    // not hand them back to the series.
    if (newVisit_) {
        prevOpdCounter_.clear();
        nval.clear();
    }
    drawnPatientCode_.clear();
    return true;
}

// Save, print and clearing run as three separate handlers. saved stays false when saveopd refuses
// or raises, and then nothing is printed and the fields keep their content for another try.
void unanopd::saveAndPrint(int print)
{
    checking_ = true;
    bool saved = false;
    runHandler(this, QStringLiteral("unanopd saveopd"), [&] { saved = saveopd(); });
    if (saved && print > 0)
        runHandler(this, QStringLiteral("unanopd print"), [&] {
            // Printing has to come before blankload, because it takes the OPD number and the visit
            // number from the window.
            printOpdVisitCard(topdno->text().trimmed(), static_cast<qint16>(visitNo_), print == 1);
        });
    checking_ = false;
    if (saved)
        runHandler(this, QStringLiteral("unanopd blankload"), [this] { blankload(); });
}

void unanopd::printopdcardols(bool preview)
{
    OpdTypeCard card;
    card.visitDate = tdate->dateTime();
    card.typeName = type_.name;
    card.newVisit = newVisit_;
    card.reRegistration = reRegistration_;
    card.amount = tamt->text();
    card.expiry = TEXPDATE->date();
    card.patno = topdno->text();
    card.pcode = tpcode->text();
    card.name = tpatname->text();
    card.sex = TSEX->text();
    card.age = tage->text();
    card.mons = tmons->text();
    card.days = tdays->text();
    card.consName = tconsname->text();
    card.consDays = consultantDays_;
    card.panel = tpanelcode->text();
    card.hsno = thsno->text();
    card.cons = Tcons->text();
    printOpdTypeCard(card, preview);
}

// Loads an old card when its number field is left: the number is validated against the cards of
// this OPD type, then patient, consultant and expiry are filled in, then the visit is numbered and
// priced.
void unanopd::revisitLookup()
{
    using namespace opd_visit_type_form;
    // A new card has a freshly drawn number, for which there is nothing to look up.
    if (newVisit_)
        return;
    topdno->setProperty("tag", QStringLiteral("F3"));
    CodeLookup lookup;
    lookup.code = topdno->text();
    lookup.keyField = QStringLiteral("PATNO");
    lookup.table = QStringLiteral("bills");
    lookup.listQuery = SqlFragment(
        QStringLiteral("select BILLS.patno as PATNO, PATIENT.name as name, BILLS.CARDEXP as CARDEXP, BILLS.bdate, BILLS.cons "
                       "from BILLS, PATIENT where PATIENT.code = BILLS.pcode and BILLS.typ = 'O' and BILLS.typeopd = ?"),
        {OPDType.trimmed()});
    lookup.condition = SqlFragment(QStringLiteral(" BILLS.typ = 'O' and BILLS.typeopd = ?"), {OPDType.trimmed()});
    lookup.orderField = QStringLiteral("PATNO");
    lookup.orderChoices = QStringLiteral("PATNO");
    lookup.listCaption = QStringLiteral("Choose OPD number");
    lookup.fetchFields = true;
    lookup.fields = fieldNames({"CARDEXP", "patno"});
    lookup.callingForm = this;
    const QString number = validateCode(lookup);
    topdno->setText(number);
    topdno->setProperty("tag", QStringLiteral("N"));
    const OpdCard card = readOpdCard(number);
    // Assigned even when empty, so that the expiry of a card looked up before does not stay
    // behind.
    cardExpiry_ = card.expiry;
    if (card.expiry)
        TEXPDATE->setDate(*card.expiry);
    if (card.found) {
        tpcode->setText(card.pcode);
        tpatname->setText(card.name);
        TSEX->setText(card.sex);
        tage->setText(card.age);
        tmons->setText(card.mons);
        tdays->setText(card.days);
        thsno->setText(card.hsno);
        THSTYPE->setText(card.hstype);
        tpanelcode->setText(card.panel);
        Tcons->setText(card.cons);
        tconsname->setText(card.consName);
        consultantDays_ = card.consDays;
        existingPatient_ = true;
    }
    // An old card's patient and panel are fixed. Tcons is left out of the list, so the revisit can
    // go to another consultant.
    for (QWidget* w : std::initializer_list<QWidget*>{tpcode, tpatname, TSEX, thsno, tpanelcode, tconsname})
        w->setEnabled(false);
    // This number is for display; the save reads it again under the card's lock and puts the final
    // one in the label.
    visitNo_ = number.trimmed().isEmpty() ? 1 : nextOpdVisitNumber(number);
    lbvstno->setText(QString::number(visitNo_));
    // The expiry rule first decides whether this is a re-registration, since that picks the charge
    // code that is priced next.
    applyExpiryRule();
    GETRATEAMT();
}

// The visit date is compared with cardExpiry_ and not with the date shown, because the shown one
// is overwritten on renewal. With a card expiring on 31 March, a visit on 5 April shows 5 May; set
// the visit back to 30 March and the field returns to 31 March.
void unanopd::applyExpiryRule()
{
    const CardExpiryDecision d = cardExpiryRule(newentry, tdate->dateTime().date(), cardExpiry_);
    reRegistration_ = d.reRegistration;
    Lblreregis->setVisible(d.reRegistration);
    if (d.expiry)
        TEXPDATE->setDate(*d.expiry);
}

// The positions follow the names both callers ask for: Name, Age, Sex, mons, days. With fewer than
// five values the fields keep what they hold.
void unanopd::fillPatient(const QStringList& values)
{
    if (values.size() < 5)
        return;
    tpatname->setText(values.value(0));
    tage->setText(values.value(1));
    TSEX->setText(values.value(2));
    tmons->setText(values.value(3));
    tdays->setText(values.value(4));
}

// F3 opens the patient list. The tag "OP" makes patientCodeCheck return at once while the list is
// in use, and it is cleared afterwards so that leaving the field is checked again.
void unanopd::patientSearch()
{
    using namespace opd_visit_type_form;
    existingPatient_ = true;
    tpcode->setProperty("tag", QStringLiteral("OP"));
    CodeLookup lookup;
    lookup.code = tpcode->text();
    lookup.keyField = QStringLiteral("CODE");
    lookup.table = QStringLiteral("PATIENT");
    lookup.listQuery = SqlFragment(QStringLiteral("select Code, Name, Age, Sex, monS, days from PATIENT"));
    lookup.orderField = QStringLiteral("Name");
    lookup.orderChoices = QStringLiteral("Code`Name");
    lookup.fetchFields = true;
    lookup.fields = fieldNames({"Name", "Age", "Sex", "mons", "days"});
    lookup.callingForm = this;
    const QString code = validateCode(lookup);
    tpcode->setProperty("tag", QString());
    tpcode->setText(code);
    fillPatient(fetchedValues(lookup, 5));
}

// Decides existingPatient_, and with it whether the save of a new card writes a patient row. A
// code without a row is accepted as a new patient and the typed details stay; a known code has its
// details filled in.
void unanopd::patientCodeCheck()
{
    using namespace opd_visit_type_form;
    if (tpcode->property("tag").toString() == u"OP")
        return;
    QString code = tpcode->text();
    if (noRecordFound(QStringLiteral("S"), code, QStringLiteral("CODE"), QStringLiteral("PATIENT"))) {
        existingPatient_ = false;
    } else {
        existingPatient_ = true;
        CodeLookup lookup;
        lookup.code = tpcode->text();
        lookup.keyField = QStringLiteral("CODE");
        lookup.table = QStringLiteral("PATIENT");
        lookup.listQuery = SqlFragment(QStringLiteral("select * from PATIENT"));
        lookup.orderField = QStringLiteral("Name");
        lookup.orderChoices = QStringLiteral("Code`Name");
        lookup.fetchFields = true;
        lookup.fields = fieldNames({"Name", "Age", "Sex", "mons", "days"});
        lookup.callingForm = this;
        tpcode->setText(validateCode(lookup));
        fillPatient(fetchedValues(lookup, 5));
    }
    // For a new card this gives the expiry field its date, 30 days after the visit.
    applyExpiryRule();
}

void unanopd::consultantCheck()
{
    using namespace opd_visit_type_form;
    CodeLookup lookup;
    lookup.code = Tcons->text();
    lookup.keyField = QStringLiteral("code");
    lookup.table = QStringLiteral("consmast");
    lookup.listQuery = SqlFragment(QStringLiteral("select code, name, consdays from CONSMAST "));
    lookup.orderField = QStringLiteral("Name");
    lookup.orderChoices = QStringLiteral("Name");
    lookup.fetchFields = true;
    lookup.fields = fieldNames({"name", "consdays"});
    lookup.callingForm = this;
    Tcons->setText(validateCode(lookup));
    const QStringList values = fetchedValues(lookup, 2);
    // Without fetched values the name and the days already held stay as they are. consultantDays_
    // has no field of its own and is kept for the text card.
    if (!values.isEmpty()) {
        tconsname->setText(values.value(0));
        consultantDays_ = values.value(1);
    }
}

void unanopd::panelCheck()
{
    // An empty panel is allowed and is not looked up, but the charge is priced again all the same,
    // because the rate depends on the panel.
    if (!tpanelcode->text().trimmed().isEmpty())
        tpanelcode->setText(validateMasterCode(this, tpanelcode->text(), QStringLiteral("code"), QStringLiteral("panel"),
                                               QStringLiteral("Select * from Panel"), QStringLiteral("code"),
                                               QStringLiteral("code`name")));
    GETRATEAMT();
}

void unanopd::enter(QObject* field)
{
    if (field == topdno) {
        topdno->setProperty("tag", QStringLiteral("N"));
    } else if (field == tpcode) {
        GETRATEAMT();
        // A patient number is drawn when the empty field is entered. The test for empty keeps a
        // second entry from drawing another, and the test for enabled leaves the locked field of
        // an old card alone.
        if (tpcode->isEnabled() && tpcode->text().trimmed().isEmpty()) {
            QString previous;
            const QString code = nextCounter(QStringLiteral("PAT"), previous).trimmed();
            tpcode->setText(code);
            selectDrawnNumber(tpcode);
            // Both values are stored after the draw has succeeded, so giveNumbersBack does not see
            // a number that was never drawn.
            drawnPatientCode_ = code;
            prevPatientCounter_ = previous;
        }
    } else if (field == tage) {
        GETRATEAMT();
    }
}

void unanopd::leave(QObject* field)
{
    if (field == topdno) {
        revisitLookup();
    } else if (field == tpcode) {
        patientCodeCheck();
    } else if (field == tpatname) {
        if (tpatname->text().trimmed().isEmpty()) {
            msgBox(QStringLiteral("Cannot leave patient name empty"));
            trySetFocus(tpatname);
        }
    } else if (field == TSEX) {
        // The letter is put in upper case first, so "m" passes as "M". Anything else, an empty
        // field included, brings the message and the focus back.
        TSEX->setText(TSEX->text().toUpper());
        if (TSEX->text() != u"M" && TSEX->text() != u"F") {
            msgBox(QStringLiteral("Please enter (M)ale/(F)emale"));
            trySetFocus(TSEX);
        }
    } else if (field == THSTYPE) {
        if (!THSTYPE->text().trimmed().isEmpty()) {
            THSTYPE->setText(THSTYPE->text().toUpper());
            if (THSTYPE->text() != u"S" && THSTYPE->text() != u"D")
                msgBox(QStringLiteral("This can only be (S)elf or (D)ependent"));
        }
    } else if (field == Tcons) {
        consultantCheck();
    } else if (field == tpanelcode) {
        panelCheck();
    } else if (field == tdate) {
        // A new date can turn a revisit into a re-registration or back, which changes the charge
        // code, so the rule runs before the pricing.
        applyExpiryRule();
        GETRATEAMT();
    } else if (field == tamt) {
        // With the expiry date locked there is nothing left to enter after the amount, so the
        // focus goes straight to Save & Print.
        if (!TEXPDATE->isEnabled())
            trySetFocus(saveprnt);
    }
}

bool unanopd::eventFilter(QObject* watched, QEvent* event)
{
    // A handler that shows a message or moves the focus causes focus events itself. The flag is
    // set around each handler, so those events do not start another check inside the running one.
    if (!checking_ && !closing_) {
        if (event->type() == QEvent::FocusIn) {
            checking_ = true;
            runHandler(this, QStringLiteral("unanopd enter ") + watched->objectName(), [&] { enter(watched); });
            checking_ = false;
        } else if (event->type() == QEvent::KeyPress && watched == tpcode &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
            checking_ = true;
            runHandler(this, QStringLiteral("unanopd tpcode F3"), [&] { patientSearch(); });
            checking_ = false;
            // F3 has been dealt with and is kept from the field; the focus events go on to the
            // normal handling below.
            return true;
        } else if (event->type() == QEvent::FocusOut && isVisible() &&
                   isCheckedLeave(static_cast<QFocusEvent*>(event), canc)) {
            checking_ = true;
            runHandler(this, QStringLiteral("unanopd leave ") + watched->objectName(), [&] { leave(watched); });
            checking_ = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void unanopd::keyPressEvent(QKeyEvent* event)
{
    // A key that the macro handler has used is not passed on to the widget.
    if (handleMacroKey(this, event->key(), event->modifiers()))
        return;
    QWidget::keyPressEvent(event);
}

// A revisit draws no OPD number, so that one goes back for a new entry. The patient number goes
// back if it was drawn here and not saved since; clearing it afterwards keeps it from being
// released twice.
void unanopd::giveNumbersBack()
{
    if (newentry)
        releaseCounter(QStringLiteral("OPD"), prevOpdCounter_, nval);
    if (!drawnPatientCode_.isEmpty() && !prevPatientCounter_.isEmpty()) {
        releaseCounter(QStringLiteral("PAT"), prevPatientCounter_, drawnPatientCode_);
        drawnPatientCode_.clear();
    }
}

void unanopd::cancelVisit()
{
    checking_ = true;
    // A visit whose outcome the server has not told yet may hold the card's numbers: they go back
    // only when it was not saved.
    runHandler(this, QStringLiteral("unanopd canc"), [this] {
        undecided_.closeAndTell([this] {
            giveNumbersBack();
            return QStringList();
        });
    });
    // Closing stands outside the handler above, and checking_ stays set, so no field check runs
    // while the window goes.
    closeWindow();
}

// Closing by the title bar does not pass through cancelVisit, so a save with an unknown outcome is
// taken up here as well.
void unanopd::closeEvent(QCloseEvent* event)
{
    runHandler(this, QStringLiteral("unanopd close"), [this] { undecided_.closeAndTell({}); });
    QWidget::closeEvent(event);
}

void unanopd::closeWindow()
{
    // Closing takes the focus away from the current field. The flag is set first so that the event
    // filter does not run that field's leave check.
    closing_ = true;
    closeFormWindow(this);
}

void registerOpdVisitTypeForms()
{
    // OPDType is filled in while the form is being made, before load runs and reads the type by
    // it.
    registerForm(QStringLiteral("unanopd"), {[](const QVariantMap& members) -> QWidget* {
                                                 auto* form = new unanopd;
                                                 if (members.contains(QStringLiteral("OPDType")))
                                                     form->OPDType =
                                                         members.value(QStringLiteral("OPDType")).toString();
                                                 return form;
                                             },
                                             {},
                                             loadOf(&unanopd::load)});
    registerForm(QStringLiteral("FRMNOPD"), {[](const QVariantMap& members) -> QWidget* {
                                                 auto* form = new FRMNOPD;
                                                 form->opdname = members.value(QStringLiteral("opdname")).toString();
                                                 return form;
                                             },
                                             [](QWidget* form) -> QVariantMap {
                                                 // Hands the answer 1, 2 or 3 back to a caller that
                                                 // opened the dialog by its name.
                                                 return {{QStringLiteral("retval"), static_cast<FRMNOPD*>(form)->retval}};
                                             }});
    registerReprintOpdForm();
    registerPatientNumberSearchForm();
}

}  // namespace vitalora
