/*
 * Shows the window in which a clerk registers an outpatient visit, and moves its values between
 * the widgets and one record, `reg_`. `gather` reads the widgets into the record, a rule function
 * changes the record, and `scatter` writes it back, so a rule's change is seen only after
 * `scatter`. The rules run when a field loses focus, by way of `eventFilter` and `leave`, and
 * again at the save. `load` must run after the opener has set the window's members, because it
 * chooses between a new and a stored registration from them. After a print or preview save, or a
 * cancel, the window closes and a fresh one opens. The last function puts this form and the other
 * OPD forms into the form registry.
 */
#include "opd/registration_form.h"

#include "billing/billing_pickers.h"
#include "billing/patient_pickers.h"
#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "core/startup.h"
#include "data/conversions.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/settings_store.h"
#include "opd/dept_discount_form.h"
#include "opd/opd_billing_form.h"
#include "opd/opd_settings_form.h"
#include "opd/patient_cards_form.h"
#include "opd/patient_search_form.h"
#include "opd/receipt_cancel_form.h"
#include "opd/receipt_corrections_form.h"
#include "opd/receipt_refund_form.h"
#include "opd/refund_entry_form.h"
#include "opd/split_receipts_form.h"
#include "opd/visit_cancel_form.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vitalora {

namespace {

const QColor kRegistrationCashColour(159, 207, 208);
const QColor kRegistrationCreditColour(255, 224, 192);
// Starts with a space because callers put the name of the missing window or routine in front of
// it.
const QString kRegistrationNotBuilt = QStringLiteral(" is not built yet: the registration is saved, nothing was printed.");

// Gives a tick as 1, a partial tick as 2 and an empty box as 0. The mandatory rules compare with
// 1, so a partial tick does not count as ticked there.
int boxState(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
}

// Ticks the box for 1 alone; 0, 2 or any other stored number clears it.
void setBox(QCheckBox* box, int state)
{
    box->setCheckState(state == 1 ? Qt::Checked : Qt::Unchecked);
}

// validateCode over a master with the usual pick list.
QString validatedMaster(QObject* form, const QString& code, const char* keyField, const char* table, const char* listQuery,
                  const char* orderField, const char* columns, const SqlFragment& condition = {})
{
    // An empty `condition`, the default, means no extra filter is handed on for the typed code.
    return validateMasterCode(form, code, QString::fromLatin1(keyField), QString::fromLatin1(table),
                              QString::fromLatin1(listQuery), QString::fromLatin1(orderField),
                              QString::fromLatin1(columns), condition);
}

} // namespace

// Builds the widgets at fixed positions and wires them up, but reads no data; `load` does that
// later. The pop-up panels are created here too and stay hidden until a function key or button
// shows them.
frmnewOPD::frmnewOPD(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmnewOPD"));
    setWindowTitle(QStringLiteral("OPD Registration"));
    setFixedSize(800, 600);
    setAutoFillBackground(true);

    auto* title = named(new QLabel(QStringLiteral("OPD REGISTRATION"), this), "Label1");
    title->setGeometry(12, 6, 300, 28);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    title->setFont(big);
    caption("OPD No.", this, 330, 10, 60);
    tpatno = edit(this, "tpatno", 390, 10, 110);
    caption("Date", this, 520, 10, 40);
    tadmtime = place(new QDateTimeEdit(this), "tadmtime", 560, 10, 140);
    tadmtime->setDisplayFormat(QStringLiteral("dd/MM/yyyy H:mm"));
    lblIPHELP = place(new QLabel(this), "lblIPHELP", 330, 34, 400);

    Frame2 = place(new QGroupBox(QStringLiteral("Patient  Details"), this), "Frame2", 8, 56, 784, 170);
    Frame2->setAutoFillBackground(true);
    caption("Patient No.", Frame2, 10, 22, 80);
    tpcode = edit(Frame2, "tpcode", 95, 22, 100);
    cmdPatno = place(button(QStringLiteral("..."), "cmdPatno", Frame2), "cmdPatno", 198, 22, 28);
    caption("Prefix", Frame2, 240, 22, 45);
    pre = place(new QComboBox(Frame2), "pre", 285, 22, 80);
    pre->setEditable(true);
    caption("Patient Name", Frame2, 375, 22, 85);
    tpatname = edit(Frame2, "tpatname", 460, 22, 310);
    caption("Father/Guardian ", Frame2, 10, 50, 100);
    FCOMBO = place(new QComboBox(Frame2), "FCOMBO", 110, 50, 70);
    FCOMBO->setEditable(true);
    TxtFname = edit(Frame2, "TxtFname", 185, 50, 250);
    caption("Sex", Frame2, 445, 50, 30);
    Cbosex = place(new QComboBox(Frame2), "Cbosex", 475, 50, 50);
    caption("Age", Frame2, 535, 50, 30);
    tage = edit(Frame2, "tage", 565, 50, 30);
    caption("yrs", Frame2, 597, 50, 22);
    tmon = edit(Frame2, "tmon", 620, 50, 30);
    caption("mons", Frame2, 652, 50, 32);
    tday = edit(Frame2, "tday", 686, 50, 30);
    caption("Days", Frame2, 718, 50, 40);
    // The limit of two characters also cuts text set by code, so 99 is the highest age figure
    // these boxes can show.
    for (QLineEdit* age : {tage, tmon, tday})
        age->setMaxLength(2);
    caption("Address", Frame2, 10, 78, 80);
    taddr1 = edit(Frame2, "taddr1", 95, 78, 330);
    taddr2 = edit(Frame2, "taddr2", 430, 78, 340);
    taddr3 = edit(Frame2, "taddr3", 95, 106, 330);
    caption("Occupation", Frame2, 445, 106, 75);
    Txtocc = edit(Frame2, "Txtocc", 520, 106, 250);
    caption("Tel", Frame2, 10, 134, 80);
    Txtrphone = edit(Frame2, "Txtrphone", 95, 134, 150);
    caption("Tel (Off) :", Frame2, 260, 134, 70);
    Txtophone = edit(Frame2, "Txtophone", 330, 134, 150);

    FRM3 = place(new QGroupBox(QStringLiteral("Hospital Details"), this), "FRM3", 8, 232, 784, 220);
    FRM3->setAutoFillBackground(true);
    // Both radio buttons have `Frame7` as parent, which is what makes Qt treat them as one
    // exclusive pair. Giving either another parent would let both be ticked.
    Frame7 = place(new QFrame(FRM3), "Frame7", 10, 20, 200, 26);
    ocash = place(new QRadioButton(QStringLiteral("Cash"), Frame7), "ocash", 0, 2, 70);
    ocredit = place(new QRadioButton(QStringLiteral("Credit"), Frame7), "ocredit", 80, 2, 80);
    lblcashopd = place(new QLabel(QStringLiteral("F3:Cash OPD"), FRM3), "lblcashopd", 220, 22, 90);
    lblcrditopd = place(new QLabel(QStringLiteral("F2:Credit OPD"), FRM3), "lblcrditopd", 310, 22, 100);
    caption("Specialty", FRM3, 10, 50, 120);
    tdept = edit(FRM3, "tdept", 135, 50, 90);
    caption("Referred by", FRM3, 400, 50, 90);
    trefby = edit(FRM3, "trefby", 490, 50, 80);
    labrefby = place(new QLabel(FRM3), "labrefby", 575, 50, 200);
    QLabel* consultantCaption = caption("Consultan&t Incharge", FRM3, 10, 78, 125);
    tconsin = edit(FRM3, "tconsin", 135, 78, 90);
    // The buddy makes Alt+T, from the `&t` in the caption, jump to the consultant box.
    consultantCaption->setBuddy(tconsin);
    labconsinch = place(new QLabel(FRM3), "labconsinch", 230, 78, 165);
    caption("Panel", FRM3, 400, 78, 90);
    tpanel = edit(FRM3, "tpanel", 490, 78, 80);
    lblpanelname = place(new QLabel(FRM3), "lblpanelname", 575, 78, 200);
    caption("Panel ID No.", FRM3, 400, 106, 90);
    tpanelidno = edit(FRM3, "tpanelidno", 490, 106, 150);
    lblpanelbillsno = place(new QLabel(FRM3), "lblpanelbillsno", 650, 106, 120);
    caption("Charges", FRM3, 10, 106, 120);
    txtConsCharge = edit(FRM3, "txtConsCharge", 135, 106, 90);
    caption("Total", FRM3, 10, 134, 60);
    txtTotal = edit(FRM3, "txtTotal", 70, 134, 80);
    caption("Tax Amount", FRM3, 160, 134, 75);
    lblservicetaxamount = place(new QLabel(FRM3), "lblservicetaxamount", 235, 134, 60);
    caption("Net Payable", FRM3, 300, 134, 80);
    txtnet = edit(FRM3, "txtnet", 380, 134, 80);
    caption("Amount Paid", FRM3, 470, 134, 80);
    lblPaidAmt = edit(FRM3, "lblPaidAmt", 550, 134, 80);
    caption(" Balance", FRM3, 640, 134, 55);
    txtBalAmt = edit(FRM3, "txtBalAmt", 695, 134, 80);
    // These four hold worked-out amounts. `gather` does not read them back, so `scatter` is the
    // one way their text changes after `load`.
    for (QLineEdit* shown : {txtTotal, txtnet, lblPaidAmt, txtBalAmt})
        shown->setReadOnly(true);
    caption("Bill No.", FRM3, 10, 166, 60);
    tbillno = edit(FRM3, "tbillno", 70, 166, 100);
    caption("Receipt No.", FRM3, 190, 166, 75);
    trectno = edit(FRM3, "trectno", 265, 166, 100);
    // Read-only to the clerk, yet `gather` does read these two back. They hold what the last
    // `scatter` put there, so the numbers make the round trip unchanged.
    tbillno->setReadOnly(true);
    trectno->setReadOnly(true);
    caption("Remarks ", FRM3, 400, 166, 60);
    Text7 = edit(FRM3, "Text7", 460, 166, 315);

    // This panel lies over the lower part of `FRM3`: that box runs from y 232 to 452, and the
    // panel starts at 396. It is therefore hidden at first and raised when shown.
    Frame4 = place(new QGroupBox(QStringLiteral("Concession Details"), this), "Frame4", 8, 396, 390, 100);
    caption("Concession Auth.", Frame4, 10, 20, 105);
    txtconsauth = edit(Frame4, "txtconsauth", 115, 20, 80);
    Label33 = place(new QLabel(Frame4), "Label33", 200, 20, 180);
    caption("Concession", Frame4, 10, 46, 105);
    tconsa = edit(Frame4, "tconsa", 115, 46, 80);
    caption("%", Frame4, 205, 46, 15);
    tconsp = edit(Frame4, "tconsp", 220, 46, 70);
    caption("Cons. Descr", Frame4, 10, 72, 105);
    tconsdescr = edit(Frame4, "tconsdescr", 115, 72, 265);
    Frame4->hide();

    Frame3 = place(new QGroupBox(QStringLiteral("Payment Mode"), this), "Frame3", 402, 396, 390, 100);
    caption("Pay Mode", Frame3, 10, 20, 60);
    TXT1 = edit(Frame3, "TXT1", 70, 20, 40);
    caption("Pay Type", Frame3, 115, 20, 60);
    paytype = place(new QLabel(Frame3), "paytype", 170, 20, 80);
    caption("Amount Paid", Frame3, 250, 20, 80);
    txtpaidamt = edit(Frame3, "txtpaidamt", 330, 20, 55);
    caption("Chq. No.", Frame3, 10, 46, 60);
    Text2 = edit(Frame3, "Text2", 70, 46, 110);
    caption("Chq. Date", Frame3, 190, 46, 60);
    TEXT3 = place(new QDateEdit(Frame3), "TEXT3", 250, 46, 120);
    TEXT3->setCalendarPopup(true);
    TEXT3->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    caption("Bank", Frame3, 10, 72, 60);
    Text4 = edit(Frame3, "Text4", 70, 72, 300);
    Frame3->hide();

    frameremarks = place(new QGroupBox(QStringLiteral("Remarks"), this), "frameremarks", 200, 240, 400, 170);
    txtnremark = place(new QPlainTextEdit(frameremarks), "txtnremark", 10, 20, 380, 110);
    cmdHideRemark =
        place(button(QStringLiteral("&Hide"), "cmdHideRemark", frameremarks), "cmdHideRemark", 300, 136, 90, 26);
    frameremarks->hide();

    frameman = place(new QGroupBox(QStringLiteral("Mandatory Fields"), this), "frameman", 560, 60, 220, 260);
    auto* rulesHint =
        named(new QLabel(QStringLiteral("Tick the fields a registration must have"), frameman), "Label44");
    rulesHint->setGeometry(12, 18, 200, 28);
    rulesHint->setWordWrap(true);
    chkpage = ruleBox(frameman, "chkpage", "Patient Age", 46);
    chkphone1 = ruleBox(frameman, "chkphone1", "Patient Phone 1", 72);
    chkpanel = ruleBox(frameman, "chkpanel", "Patient Panel", 98);
    chkpanelid = ruleBox(frameman, "chkpanelid", "Patient Panel ID", 124);
    chkpaddress = ruleBox(frameman, "chkpaddress", "Address", 150);
    chkguard = ruleBox(frameman, "chkguard", "Guardian", 176);
    chkdept = ruleBox(frameman, "chkdept", "Specialty", 202);
    Command7 = place(button(QStringLiteral("&OK"), "Command7", frameman), "Command7", 120, 226, 90, 26);
    frameman->hide();

    // The panels cover other widgets, so they must paint their own background; otherwise the boxes
    // underneath would show through.
    for (QWidget* popup : std::initializer_list<QWidget*>{Frame4, Frame3, frameremarks, frameman})
        popup->setAutoFillBackground(true);

    frmstatusbar = place(new QFrame(this), "frmstatusbar", 8, 570, 784, 24);
    lblstatusbar = place(new QLabel(frmstatusbar), "lblstatusbar", 4, 0, 776, 24);
    frmstatusbar->hide();

    // The hints repeat the keys handled in `keyPressEvent`, so a changed key has to be changed in
    // both places. F2 and F3 have labels of their own, which `load` can hide.
    named(new QLabel(QStringLiteral("F4 : Concession   F5:Remarks   F6:Mandatory Fields Setting   F7 : Payment Mode   "
                                    "F8 : Preview OPD Card   F11:Save   F12:Print"),
                     this),
          "lblkeys")
        ->setGeometry(8, 540, 784, 22);
    int x = 8;
    // Each entry carries the address of a member pointer, so the loop can store the new button in
    // the right member. The buttons are 90 wide at steps of 96: the first stands at x 8, the
    // second at 104, the sixth at 488.
    for (auto [target, text, name] : {std::tuple{&Command1, "&Ok", "Command1"},
                                      {&Command3, "&Print ", "Command3"},
                                      {&Command4, "Pre&view", "Command4"},
                                      {&Command2, "&Cancel", "Command2"},
                                      {&cmdExit, "E&xit", "cmdExit"},
                                      {&cmdSetting, "Setting", "cmdSetting"}}) {
        *target = button(QString::fromLatin1(text), name, this);
        (*target)->setGeometry(x, 506, 90, 30);
        x += 96;
    }

    // A refused save leaves the window open with its values, so the clerk can correct them. The
    // numbers in the message are read from the boxes after the save, because the `scatter` inside
    // `saveopd` puts them there.
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (!saveopd())
            return;
        // Ok prints nothing and opens no new window: the numbers are told before the window goes.
        msgBox(opdSavedText(tpatno->text().trimmed(), trectno->text().trimmed()), MsgButtons::Ok,
               MsgIcon::Information);
        closeForm();
    });
    connect(Command3, &QPushButton::clicked, this, [this] { saveAndPrint(false); });
    connect(Command4, &QPushButton::clicked, this, [this] { saveAndPrint(true); });
    // Drops what was typed without saving and starts again. The two blank numbers mean there is no
    // previous registration to report.
    connect(Command2, &QPushButton::clicked, this, [this] {
        closeForm();
        ShowAgian(false, nullptr, QString(), QString());
    });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeForm(); });
    connect(cmdSetting, &QPushButton::clicked, this, [this] {
        if (!isManager(true))
            return;
        if (!forms().isBuilt(QStringLiteral("frmOPDBillSetting"))) {
            msgBox(QStringLiteral("Setting for OPD Billing is not built yet."));
            return;
        }
        forms().open(QStringLiteral("frmOPDBillSetting"), {}, true);
    });
    connect(cmdPatno, &QPushButton::clicked, this, [this] { pickPatient(); });
    connect(cmdHideRemark, &QPushButton::clicked, frameremarks, &QWidget::hide);
    connect(Command7, &QPushButton::clicked, this, [this] { storeMandatoryFields(); });
    // Connected to `clicked` and not `toggled`, since `clicked` is not sent when code calls
    // `setChecked`. With `toggled`, the `setChecked` calls in `load` and `chooseCashCredit` would
    // set off the handler themselves.
    connect(ocash, &QRadioButton::clicked, this, [this] { chooseCashCredit(false); });
    connect(ocredit, &QRadioButton::clicked, this, [this] { chooseCashCredit(true); });

    // A field's branch in `leave` runs only if the field is in this list, so a new branch needs an
    // entry here. `tpatname` has no branch of its own: it is listed so that entering it hides the
    // status bar, and leaving it just gathers and scatters.
    for (QWidget* checked : std::initializer_list<QWidget*>{
             tpatno, pre,    FCOMBO,        tday, tmon,       tpanel,     tdept,    tconsin,    trefby, txtconsauth,
             tconsa, tconsp, txtConsCharge, TXT1, txtpaidamt, txtnremark, tpatname, tconsdescr, Text7,  tadmtime})
        checked->installEventFilter(this);
    installFormKeys(this);
}

// Fills the window for a new or a stored registration. The opener must have set `PREVENTRY`,
// `patno` and the `prvscreen` numbers before this runs.
void frmnewOPD::load()
{
    const MandatoryFields m = loadMandatoryFields();
    setBox(chkpage, m.age);
    setBox(chkphone1, m.phone1);
    setBox(chkpanel, m.panel);
    setBox(chkpanelid, m.panelid);
    setBox(chkpaddress, m.address);
    setBox(chkguard, m.guardian);
    setBox(chkdept, m.deptund);
    // Each window starts as a new entry, and `PREVENTRY` alone turns it into a stored one further
    // down. Whatever value the member had before is replaced.
    newentry = true;
    // The record is reset before the settings are read into it; the other way round, the reset
    // would wipe them.
    reg_ = OpdRegistration();
    reg_.settings = loadOpdSettings();
    // With the options off, the choice is hidden and the window stays on cash, since F2 and F3
    // test the same setting.
    const bool options = reg_.settings.cashCreditOptions;
    Frame7->setVisible(options);
    ocash->setEnabled(options);
    ocredit->setEnabled(options);
    lblcashopd->setVisible(options);
    lblcrditopd->setVisible(options);
    ocash->setChecked(true);
    lblpanelbillsno->clear();
    fillCodeList(FCOMBO, QStringLiteral("fpre"));
    Cbosex->clear();
    // `Cbosex` is not editable, so `setCurrentText` can only pick an entry that exists. The list
    // must be filled before `scatter` runs, or the sex would stay blank.
    Cbosex->addItems({QStringLiteral("M"), QStringLiteral("F")});
    Cbosex->setCurrentIndex(0);
    // Shows the numbers of the registration saved just before, when the opener passed them. The
    // bar goes away once the clerk starts on the new patient.
    if (!prvscreenopdno.trimmed().isEmpty()) {
        lblstatusbar->setText(QStringLiteral("Previous ") + opdSavedText(prvscreenopdno, prvscreenreceiptno));
        frmstatusbar->show();
    }
    // The stored record is read first, then the two names are looked up from its codes, because
    // `scatter` writes the codes but not the name labels.
    if (PREVENTRY) {
        newentry = false;
        reg_.newentry = false;
        loadStoredRegistration(reg_, patno);
        const auto consultantName = [](const QString& code) {
            return lookupField(QStringLiteral("code"), code, QStringLiteral("CONSMAST"), QStringLiteral("name"));
        };
        labconsinch->setText(consultantName(reg_.tconsin));
        labrefby->setText(consultantName(reg_.trefby));
        scatter();
        txtConsCharge->setReadOnly(true);
    } else {
        // The date comes from the server and not from this computer's clock. The cheque date
        // starts at the same day.
        reg_.tadmtime = serverDate();
        reg_.TEXT3 = reg_.tadmtime;
        // The prefix list is filled for a new registration only. The box is editable, so a stored
        // prefix can still be shown without it.
        fillCodeList(pre, QStringLiteral("prefixmas"));
        // An empty list gives an empty text here, so no check for entries is needed.
        reg_.pre = pre->itemText(0);
        reg_.FCOMBO = FCOMBO->itemText(0);
        // A new registration's money boxes as it starts.
        for (AmountBox* start : {&reg_.txtConsCharge, &reg_.txtpaidamt, &reg_.lblPaidAmt, &reg_.lblservicetaxamount})
            start->set(Amount());
        // Set apart from the boxes above because it holds a plain number and they hold an
        // `Amount`. Putting a value with `set` is what makes `scatter` write it to the box.
        reg_.tconsa.set(0);
        scatter();
        txtConsCharge->setReadOnly(true);
    }
    if (newentry)
        lblIPHELP->setText(QStringLiteral("OPD No will be generated once you save the entry"));
    // The three boxes are filled by the program: the OPD number at the save, the patient number by
    // the patient search, the date from the server. Being disabled they cannot take focus, which
    // is why the focus goes to the prefix at the end.
    tpatno->setEnabled(false);
    tpcode->setEnabled(false);
    tadmtime->setEnabled(false);
    QPalette colours = palette();
    // Matches the cash button ticked above; `chooseCashCredit` changes the colour and the button
    // together later on.
    colours.setColor(QPalette::Window, kRegistrationCashColour);
    setPalette(colours);
    setFocusIfVisible(pre);
}

// Reads the widgets into `reg_` and returns that same record, not a copy, so a rule that takes the
// result changes the window's own state. Call `scatter` afterwards, or the next `gather`
// overwrites the rule's changes with the old text.
OpdRegistration& frmnewOPD::gather()
{
    OpdRegistration& r = reg_;
    r.newentry = newentry;
    // The values go in by position: age, phone, panel, panel ID, address, guardian, specialty. A
    // changed order would make one tick box govern another field without a compile error.
    r.mandatory = {boxState(chkpage),     boxState(chkphone1), boxState(chkpanel), boxState(chkpanelid),
                   boxState(chkpaddress), boxState(chkguard),  boxState(chkdept)};
    r.tpatno = tpatno->text();
    r.tadmtime = tadmtime->dateTime();
    r.tpcode = tpcode->text();
    r.pre = pre->currentText();
    r.tpatname = tpatname->text();
    r.FCOMBO = FCOMBO->currentText();
    r.TxtFname = TxtFname->text();
    r.Cbosex = Cbosex->currentText();
    r.tage = tage->text();
    r.tmon = tmon->text();
    r.tday = tday->text();
    r.taddr1 = taddr1->text();
    r.taddr2 = taddr2->text();
    r.taddr3 = taddr3->text();
    r.Txtocc = Txtocc->text();
    r.Txtrphone = Txtrphone->text();
    r.Txtophone = Txtophone->text();
    // One button is enough to read, since the pair is exclusive: no credit means cash.
    r.credit = ocredit->isChecked();
    r.tdept = tdept->text();
    r.trefby = trefby->text();
    r.tpanel = tpanel->text();
    r.tconsin = tconsin->text();
    r.tpanelidno = tpanelidno->text();
    // The typed money boxes as the clerk left them, unless a rule put an amount there that the
    // window has not shown yet; the worked-out ones are the registration's own.
    if (!r.txtConsCharge.fresh)
        r.txtConsCharge.typed(readConsultationCharge(txtConsCharge->text()));
    if (!r.txtpaidamt.fresh)
        r.txtpaidamt.typed(readRegistrationPaid(txtpaidamt->text()));
    if (!r.tconsa.fresh)
        r.tconsa.typed(toNumber(tconsa->text()));
    r.tbillno = tbillno->text();
    r.trectno = trectno->text();
    r.tconsp = tconsp->text();
    r.tconsdescr = tconsdescr->text();
    r.txtconsauth = txtconsauth->text();
    r.TXT1 = TXT1->text();
    r.Text2 = Text2->text();
    r.TEXT3 = TEXT3->dateTime();
    r.Text4 = Text4->text();
    r.Text7 = Text7->text();
    return r;
}

// Writes the record to the widgets. Setting text by code moves no focus, so this does not set off
// the checks in `leave`.
void frmnewOPD::scatter()
{
    OpdRegistration& r = reg_;
    tpatno->setText(r.tpatno);
    tadmtime->setDateTime(r.tadmtime);
    tpcode->setText(r.tpcode);
    pre->setCurrentText(r.pre);
    tpatname->setText(r.tpatname);
    FCOMBO->setCurrentText(r.FCOMBO);
    TxtFname->setText(r.TxtFname);
    Cbosex->setCurrentText(r.Cbosex);
    tage->setText(r.tage);
    tmon->setText(r.tmon);
    tday->setText(r.tday);
    taddr1->setText(r.taddr1);
    taddr2->setText(r.taddr2);
    taddr3->setText(r.taddr3);
    Txtocc->setText(r.Txtocc);
    Txtrphone->setText(r.Txtrphone);
    Txtophone->setText(r.Txtophone);
    tdept->setText(r.tdept);
    trefby->setText(r.trefby);
    tpanel->setText(r.tpanel);
    tconsin->setText(r.tconsin);
    tpanelidno->setText(r.tpanelidno);
    // An amount a rule put is shown as its plain number; any other box keeps its text.
    for (auto [box, amount] : {std::pair{txtConsCharge, &r.txtConsCharge}, {txtTotal, &r.txtTotal}, {txtnet, &r.txtnet},
                               {lblPaidAmt, &r.lblPaidAmt}, {txtBalAmt, &r.txtBalAmt}, {txtpaidamt, &r.txtpaidamt}})
        if (amount->takeFresh())
            box->setText(numberText(amount->value().toDouble()));
    // Handled outside the loop because this one is a label, while the loop's list holds line
    // edits. `takeFresh` also clears the mark, so an amount is written once and later typing is
    // not overwritten by it.
    if (r.lblservicetaxamount.takeFresh())
        lblservicetaxamount->setText(numberText(r.lblservicetaxamount.value().toDouble()));
    // Once the mark is taken here, the next `gather` accepts the box's text again. If it stayed
    // set, a concession typed later would be ignored.
    if (r.tconsa.takeFresh())
        tconsa->setText(numberText(r.tconsa.value));
    tbillno->setText(r.tbillno);
    trectno->setText(r.trectno);
    tconsp->setText(r.tconsp);
    tconsdescr->setText(r.tconsdescr);
    txtconsauth->setText(r.txtconsauth);
    TXT1->setText(r.TXT1);
    Text2->setText(r.Text2);
    // An invalid date is skipped, so the date box keeps the one it shows.
    if (r.TEXT3.isValid())
        TEXT3->setDateTime(r.TEXT3);
    Text4->setText(r.Text4);
    Text7->setText(r.Text7);
}

// Shows the earlier message first, if there is one, then the refusal itself. The focus moves last,
// after the boxes have closed, and the field is found by its widget object name, so renaming a
// widget breaks this link.
void frmnewOPD::showRefusal(const Refusal& refusal)
{
    if (!refusal.earlier.isEmpty())
        msgBox(refusal.earlier);
    msgBox(refusal.message, MsgButtons::Ok, refusal.icon);
    if (!refusal.field.isEmpty())
        setFocusIfVisible(findChild<QWidget*>(refusal.field));
}

// Starts from false, so if the handler body stops before its last line the answer is still "not
// valid". The `vitalora::` prefix is needed, because the plain name would find this member and not
// the rule function.
bool frmnewOPD::ValidData()
{
    bool valid = false;
    runHandler(this, QStringLiteral("frmnewOPD ValidData"), [this, &valid] {
        const Refusal refusal = vitalora::ValidData(gather());
        // Comes before the refusal is shown, so the clerk sees the values as the rules left them
        // while reading the message.
        scatter();
        if (refusal.refused())
            showRefusal(refusal);
        valid = !refusal.refused();
    });
    return valid;
}

// Has the same shape as `ValidData`: false unless the body runs to its end. The `scatter` is done
// even after a refusal. On success it puts the new numbers into the boxes, where the print steps
// and the closing message read them.
bool frmnewOPD::saveopd()
{
    bool saved = false;
    runHandler(this, QStringLiteral("frmnewOPD saveopd"), [this, &saved] {
        gather();
        const Refusal refusal = vitalora::saveopd(reg_);
        scatter();
        if (refusal.refused())
            showRefusal(refusal);
        saved = !refusal.refused();
    });
    return saved;
}

// Gathers, works out the amounts and shows them. In this form the flag is true except when the
// clerk has just left the paid amount box, where `leave` passes false to the rule.
void frmnewOPD::updtallamts(bool updtpaidamt)
{
    vitalora::updtallamts(gather(), updtpaidamt);
    scatter();
}

// Saves, prints or previews, then replaces the window with a fresh one. Nothing is printed after a
// refused save.
void frmnewOPD::saveAndPrint(bool preview)
{
    if (!saveopd())
        return;
    // Both numbers are copied before the window closes, because the new window is given them
    // afterwards.
    const QString receipt = trectno->text();
    const QString registration = tpatno->text();
    // A local copy, because `Print_Preview` may change it. `preview` keeps the button that was
    // pressed, and that is what the new window is told.
    bool prv = preview;
    bool reqretform = true;
    Print_Preview(prv, reqretform);
    closeForm();
    ShowAgian(preview, nullptr, receipt, registration);
}

void showOpdCardPrint(const QString& patno, bool prev)
{
    if (!forms().isBuilt(QStringLiteral("frmOPDcardW"))) {
        msgBox(QStringLiteral("The OPD card window") + kRegistrationNotBuilt);
        return;
    }
    forms().open(QStringLiteral("frmOPDcardW"), {{QStringLiteral("patno"), patno}, {QStringLiteral("prev"), prev}},
                 false);
}

// Opens the card first, then offers the receipt or the bill if the tuning value allows it. `prv`
// and `reqretform` are changed for the caller, and each early `return` leaves them as they stand
// at that point.
void frmnewOPD::Print_Preview(bool& prv, bool& reqretform, QWidget*)
{
    runHandler(this, QStringLiteral("frmnewOPD Print_Preview"), [&] {
        showOpdCardPrint(tpatno->text(), prv);
        if (!isYes(getTuning(QStringLiteral("syopcdrecse"), QStringLiteral("N"))))
            return;
        const QString verb = prv ? QStringLiteral("preview") : QStringLiteral("print");
        // The receipt number decides what is offered: with one it is the receipt, without one the
        // bill, and the routine below follows the same choice.
        const bool receipt = !trectno->text().trimmed().isEmpty();
        if (!askYesNo(QStringLiteral("Do you want to ") + verb +
                      (receipt ? QStringLiteral(" receipt also") : QStringLiteral(" Bill also"))))
            return;
        const QString format =
            prv ? QStringLiteral("W") : getTuning(QStringLiteral("syopcdrcfmt"), QStringLiteral("D"));
        bool printAtOnce = false;
        if (!prv)
            reqretform = false;
        // A print in format `W` goes through the preview routine with an order to print at once.
        // For example, Print with `W` gives `prv` true and `printAtOnce` true; Print with `D`
        // leaves both false; a preview has `prv` true and `printAtOnce` false.
        if (format == u"W" && !prv) {
            printAtOnce = true;
            prv = true;
        }
        const QString routine = receipt ? QStringLiteral("printOpdReceipt") : QStringLiteral("printOpdBillText");
        // Asked before the call, so a routine that is not registered gives a message and the saved
        // registration is unaffected.
        if (!mainProcedures().has(routine)) {
            msgBox(routine + kRegistrationNotBuilt);
            return;
        }
        // The two routines take different argument lists by position: the receipt starts with its
        // own number, the bill with the registration number. Keep each list with its routine name.
        if (receipt)
            mainProcedures().call(routine, {trectno->text(), prv, printAtOnce});
        else
            mainProcedures().call(routine, {tpatno->text(), QString(), prv, printAtOnce});
    });
}

// Opens a fresh registration window and hands it the numbers of the one just finished. `Command2`
// passes blanks, `saveAndPrint` the saved numbers.
void frmnewOPD::ShowAgian(bool showrecpform, QWidget* retfrm, const QString& prvscreenrectno,
                          const QString& prvscreenpatno)
{
    runHandler(this, QStringLiteral("frmnewOPD ShowAgian"), [&] {
        showOpdRegistration(QString(), false, true, showrecpform, retfrm, prvscreenrectno, prvscreenpatno);
    });
}

void frmnewOPD::pickPatient()
{
    frmstatusbar->hide();
    runHandler(this, QStringLiteral("frmnewOPD cmdPatno"), [this] {
        const clsZqPatient patient = findPatient(QString());
        // A blank code means no patient was picked, and the fields stay as they were.
        if (patient.pcode.trimmed().isEmpty())
            return;
        // Gathers first, so what the clerk has already typed is in the record before the patient's
        // details are laid over it.
        fillPatientFields(gather(), patient.pcode);
        scatter();
    });
    setFocusIfVisible(pre);
}

// Used by both the radio buttons and the keys F2 and F3, so it sets the buttons itself and does
// not rely on a click.
void frmnewOPD::chooseCashCredit(bool credit)
{
    ocredit->setChecked(credit);
    // Both lines are needed. Qt does not let the ticked button of an exclusive pair be unticked
    // directly, so going back to cash works by ticking `ocash`, which then clears `ocredit`.
    ocash->setChecked(!credit);
    // Each of the three gets its own palette, as a widget whose palette has been set no longer
    // follows its parent for that colour.
    for (QWidget* w : std::initializer_list<QWidget*>{this, FRM3, Frame2}) {
        QPalette colours = w->palette();
        colours.setColor(QPalette::Window, credit ? kRegistrationCreditColour : kRegistrationCashColour);
        w->setPalette(colours);
    }
    // Must follow the change of buttons, because `gather` reads `ocredit` when the amounts are
    // worked out again.
    updtallamts(true);
}

// Stores the ticks for later windows. In this window they count as soon as they are changed, since
// each `gather` reads the boxes. The panel is hidden after the save, so it stays open if the save
// does not finish.
void frmnewOPD::storeMandatoryFields()
{
    runHandler(this, QStringLiteral("frmnewOPD Command7"), [this] {
        saveMandatoryFields(gather().mandatory);
        frameman->hide();
    });
}

// Runs the rule that belongs to the field just left. It gathers once at the top, lets the branch
// change `r`, which is `reg_` itself, and scatters once at the end. Branches should therefore
// change `r` and not the boxes, whose text would be overwritten.
void frmnewOPD::leave(QObject* field)
{
    OpdRegistration& r = gather();
    Refusal refusal;
    if (field == tpatno) {
        QString typed = tpatno->text();
        // A number already used in the bills sends the clerk back to the box. The early `return`
        // skips the `scatter`, and `patno` keeps its earlier value.
        if (!noRecordFound(QStringLiteral("S"), typed, QStringLiteral("Patno"), QStringLiteral("BILLS"))) {
            msgBox(QStringLiteral("This Number already exists, Please enter different number"), MsgButtons::Ok,
                   MsgIcon::Exclamation);
            trySetFocus(tpatno);
            return;
        }
        patno = tpatno->text();
    } else if (field == pre) {
        learnPrefix(QStringLiteral("prefixmas"), r.pre);
        // The sex is changed only when the prefix settles it; for other prefixes the clerk's
        // choice stays.
        if (const auto sex = sexFromPrefix(r.pre))
            r.Cbosex = *sex;
        frmstatusbar->hide();
    } else if (field == FCOMBO) {
        learnPrefix(QStringLiteral("fpre"), r.FCOMBO);
    } else if (field == tday) {
        r.tday = limitedDays(r.tday);
    } else if (field == tmon) {
        r.tmon = limitedMonths(r.tmon);
    } else if (field == tpanel) {
        if (!r.tpanel.trimmed().isEmpty()) {
            // The same condition stands in the pick list's query below. This one covers the typed
            // code, that one the list, so the two must be changed together.
            const SqlFragment inUse(QStringLiteral("(notinuse is null or notinuse =0)"));
            r.tpanel =
                validatedMaster(this, r.tpanel, "CODE", "PANEL",
                          "select * from panel where (notinuse is null or notinuse =0)", "Code", "Code`Name", inUse);
            lblpanelname->setText(lookupByCode(r.tpanel, QStringLiteral("PANEL")));
            // The panel's tax goes into the record before the totals are worked out below, so they
            // are based on the new panel.
            applyPanelTax(r);
        }
        vitalora::updtallamts(r, true);
    } else if (field == tdept) {
        // A blank specialty is let through unless it is ticked as mandatory; then the blank code
        // goes to the check as well.
        if (!r.tdept.trimmed().isEmpty() || r.mandatory.deptund == 1)
            r.tdept = validatedMaster(this, r.tdept, "code", "SPLMAST", "select * from SPLMAST", "code", "CODE`NAME");
    } else if (field == tconsin) {
        QString name;
        r.tconsin = pickConsultant(r.tconsin, name, false);
        labconsinch->setText(r.tconsin.isEmpty() ? QString() : name);
        // The specialty follows the consultant and replaces what was typed. It is set before the
        // charge is asked for, because `consultationCharge` is given the whole record.
        r.tdept = lookupField(QStringLiteral("code"), r.tconsin, QStringLiteral("CONSMAST"), QStringLiteral("spl"));
        const double charge = consultationCharge(r);
        // Put with `set`, so the final `scatter` shows the new charge and the next `gather` does
        // not take the old text in its place.
        r.txtConsCharge.set(Amount::rounded(charge));
        // Opened exactly when the save takes a typed charge: the save's own act.
        MoneyActFacts known;
        known.masterRate = charge;
        if (moneyActFree(MoneyAct::TypeConsultationCharge, known))
            txtConsCharge->setReadOnly(false);
        vitalora::updtallamts(r, true);
    } else if (field == trefby) {
        if (!r.trefby.trimmed().isEmpty()) {
            QString name;
            r.trefby = pickConsultant(r.trefby, name, true);
            labrefby->setText(r.trefby.isEmpty() ? QString() : name);
        }
    } else if (field == txtconsauth) {
        // A blank authority brings a message but does not hold the clerk here, and the amounts are
        // worked out again in both cases.
        if (r.txtconsauth.trimmed().isEmpty()) {
            msgBox(QStringLiteral("PLEASE SPECIFY THE CONCESSION AUTHORITY"));
        } else {
            r.txtconsauth = validatedMaster(this, r.txtconsauth, "code", "concauth", "Select code,name,desig from concauth",
                                      "code", "code`name");
            Label33->setText(lookupByCode(r.txtconsauth, QStringLiteral("concauth")));
            // The authority's own description replaces the text in the concession description box.
            r.tconsdescr =
                lookupField(QStringLiteral("code"), r.txtconsauth, QStringLiteral("concauth"), QStringLiteral("descr"));
        }
        vitalora::updtallamts(r, true);
    } else if (field == tconsa) {
        refusal = concessionFromAmount(r);
    } else if (field == tconsp || field == txtConsCharge) {
        // A changed charge is treated like a changed percentage: the concession is worked out
        // again by the same rule.
        refusal = concessionFromPercent(r);
    } else if (field == TXT1) {
        r.TXT1 = validatedMaster(this, r.TXT1, "CODE", "PAYTYPE", "select * from PAYTYPE", "CODE", "CODE");
        paytype->setText(lookupByCode(r.TXT1, QStringLiteral("paytype")).trimmed().toUpper());
    } else if (field == txtpaidamt) {
        // The clerk has just typed the paid amount, so the flag is false here, unlike in the other
        // direct calls.
        vitalora::updtallamts(r, false);
    } else if (field == txtnremark) {
        // Brings the text from the large remarks box into the record; `scatter` then shows it in
        // `Text7`, from where F5 copies it back.
        r.Text7 = txtnremark->toPlainText();
    } else if (field == tconsdescr) {
        // The description is the last box in the concession panel, so leaving it closes the panel.
        Frame4->hide();
    } else if (field == Text7) {
        Frame3->hide();
    } else if (field == tadmtime) {
        frmstatusbar->hide();
    }
    scatter();
    // Comes after `scatter`, so the refused field already shows its final text when the focus
    // returns to it.
    if (refusal.refused())
        showRefusal(refusal);
}

// Turns a loss of focus into a call of `leave`. The result of the base class is returned, so the
// widget still gets the event after the check.
bool frmnewOPD::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == tpatname)
        frmstatusbar->hide();
    // `checking_` stops a second check while one is running: message boxes and pick lists opened
    // by `leave` take the focus themselves and would start it again. The event type is tested
    // first, which is what makes the cast to `QFocusEvent` valid.
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), cmdExit)) {
        checking_ = true;
        runHandler(this, QStringLiteral("frmnewOPD ") + watched->objectName(), [&] { leave(watched); });
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

// Handles the plain function keys and Escape. Keys pressed with Shift, Ctrl or Alt go to the base
// class, so Alt+F4, for instance, does not open the concession panel.
void frmnewOPD::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool options = reg_.settings.cashCreditOptions;
    switch (event->key()) {
    case Qt::Key_Escape:
        closeForm();
        return;
    case Qt::Key_F2:
        // With the options off the key does nothing, but it is still taken here and not passed on.
        if (options)
            chooseCashCredit(true);
        return;
    case Qt::Key_F3:
        if (options)
            chooseCashCredit(false);
        return;
    case Qt::Key_F4:
        // Both the tuning value and the right to give a concession are needed; without either the
        // key does nothing.
        if (isYes(getTuning(QStringLiteral("syopshwcons"), QStringLiteral("N"))) &&
            moneyActFree(MoneyAct::RegistrationConcession)) {
            for (QWidget* w : std::initializer_list<QWidget*>{tconsa, tconsp, txtconsauth})
                w->setEnabled(true);
            Frame4->raise();
            // The key toggles the panel. When this hides it, the focus call below has no visible
            // box to go to.
            Frame4->setVisible(!Frame4->isVisible());
            setFocusIfVisible(txtconsauth);
        }
        return;
    // Shows the box without toggling it, so a second F5 copies `Text7` into it again.
    case Qt::Key_F5:
        frameremarks->show();
        frameremarks->raise();
        txtnremark->setPlainText(Text7->text());
        txtnremark->setFocus();
        return;
    case Qt::Key_F6:
        frameman->show();
        frameman->raise();
        return;
    case Qt::Key_F7:
        Frame3->raise();
        Frame3->setVisible(!Frame3->isVisible());
        if (Frame3->isVisible())
            txtpaidamt->setFocus();
        return;
    case Qt::Key_F8:
        // Goes through the button, so key and click run the same code and a disabled button also
        // stops the key. The focus does not move, but the save gathers first and so includes the
        // box still being typed in.
        Command4->click();
        return;
    case Qt::Key_F11:
        Command1->click();
        return;
    case Qt::Key_F12:
        Command3->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The buttons and Escape leave through here. The flag is not cleared again, as the window is
// finished with.
void frmnewOPD::closeForm()
{
    checking_ = true; // no leave check while the window goes
    closeFormWindow(this);
}

// Closing from the title bar also comes here without passing `closeForm`, so the undecided card is
// dealt with in this place.
void frmnewOPD::closeEvent(QCloseEvent* event)
{
    // A card whose outcome the server has not told yet is asked after: its numbers were drawn at
    // the save, so none goes back here.
    runHandler(this, QStringLiteral("frmnewOPD close"), [this] { reg_.undecided.closeAndTell({}); });
    QWidget::closeEvent(event);
}

// Must run before these forms are opened by name. Each call registers the windows of one area, and
// the registration window itself comes last.
void registerOpdForms()
{
    registerPatientSearchForms();
    registerPatientCardForms();
    registerOpdBillingForms();
    registerSplitReceiptForms();
    registerCancelReceiptForms();
    registerRefundEntryForms();
    registerReceiptRefundForms();
    registerReceiptCorrectionForms();
    registerDeptDiscountForms();
    registerOpdSettingsForms();
    registerVisitCancelForms();
    registerForm(QStringLiteral("frmnewOPD"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new frmnewOPD;
                      // Members missing from the map give false or an empty text, so an opener
                      // passes just the ones it needs. `load` runs after this and reads them.
                      form->PREVENTRY = members.value(QStringLiteral("PREVENTRY")).toBool();
                      form->patno = members.value(QStringLiteral("patno")).toString();
                      form->newentry = members.value(QStringLiteral("newentry")).toBool();
                      form->prvscreenreceiptno = members.value(QStringLiteral("prvscreenreceiptno")).toString();
                      form->prvscreenopdno = members.value(QStringLiteral("prvscreenopdno")).toString();
                      return form;
                  },
                  {},
                  loadOf(&frmnewOPD::load)});
}

} // namespace vitalora
