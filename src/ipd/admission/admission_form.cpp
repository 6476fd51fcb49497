/*
 * Builds the registration window and moves its entry between the widgets and adm_, the one
 * IpdAdmission that all its steps share. load must run after newentry is set, because it picks the
 * number handling and the locked fields from it. As focus leaves a watched field, eventFilter
 * calls leave, which checks that field or fetches what belongs to it. A save goes through
 * saveAndClose: ValidData, a question, saveipd, an optional print, then closing. gather fills adm_
 * before the rules in admission.h see it, and scatter shows what they changed. On leaving without
 * a save, giveNumberBack returns a drawn number.
 */
#include "ipd/admission/admission_form.h"
#include "core/money_acts.h"
#include "ipd/print/ipd_admission_print.h"
#include "ipd/print/ipd_breakup_print.h"
#include "ipd/print/ipd_detailed_bill_print.h"
#include "ipd/print/ipd_print_forms.h"
#include "ipd/print/ipd_receipt_print.h"
#include "ipd/print/ipd_slips_print.h"

#include "billing/bill_checks.h"
#include "billing/billing_pickers.h"
#include "billing/payment_documents.h"
#include "billing/room_pickers.h"
#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/outcome_settlement.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "ipd/admission/advance_booking_form.h"
#include "ipd/admission/attachments_form.h"
#include "ipd/admission/cancel_admission_form.h"
#include "ipd/admission/consultant_mapping_form.h"
#include "ipd/admission/opd_import_form.h"
#include "ipd/admission/patient_document_forms.h"
#include "ipd/admission/pre_admission_form.h"
#include "ipd/admission/room_status_form.h"
#include "ipd/admission/webcam_form.h"
#include "ipd/bill/dept_concessions_form.h"
#include "ipd/bill/ipd_entry_form.h"
#include "ipd/bill/room_transfer_form.h"
#include "ipd/bill/surgery_form.h"
#include "ipd/money/new_payment_form.h"
#include "ipd/money/payment_register_form.h"
#include "ipd/print/drawn_documents_form.h"
#include "ipd/print/ipd_bill_settings_form.h"
#include "opd/registration.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace vitalora {

namespace {

// A panel counts as in use when notinuse is null or 0; a row with 1 is left out. leave passes the
// same condition to the list query and as the extra filter of the code check, so the two must stay
// one text, or a typed code could be judged by another rule than the list shows.
const QString kPanelInUse = QStringLiteral("(notinuse is null or notinuse =0)");
const QString kPictureFilter = QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif)");

// The box is editable so that scatter can show stored text that is not among the list's items:
// setCurrentText on a box that is not editable would ignore such a value, and the next save would
// then gather a different one.
QComboBox* combo(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* box = place(new QComboBox(parent), name, x, y, w);
    box->setEditable(true);
    return box;
}

QCheckBox* markBox(QWidget* parent, const char* name, const char* text, int y)
{
    return place(new QCheckBox(QString::fromLatin1(text), parent), name, 12, y, 180);
}

// The counterpart of load, which ticks a box when its stored mark equals 1. A ticked box gives 1
// and an unticked one 0, so no other value is written from this window.
int marked(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

// Opens a window by its registered name, so this file needs no header for it. The name is looked
// up first, and one that is not registered gives a message built from the given description
// instead of an attempt to open it.
void openByName(const char* formName, const char* what, const QVariantMap& members = {})
{
    const QString name = QString::fromLatin1(formName);
    if (!forms().isBuilt(name)) {
        msgBox(QString::fromLatin1(what) + QStringLiteral(" is not built yet."));
        return;
    }
    forms().open(name, members, false);
}

} // namespace

// Creates and wires the controls; settings, lists and stored marks are left to load. The names
// given to the fields matter beyond looks: showRefusal finds the field to focus by its object
// name, so renaming a control here without changing the refusals loses that focus.
frmnewipdreg::frmnewipdreg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmnewipdreg"));
    setWindowTitle(QStringLiteral("New IPD Registration"));
    // The controls sit at fixed coordinates with no layout, so the window cannot be resized; a new
    // control must fit inside 820 by 620.
    setFixedSize(820, 620);
    setAutoFillBackground(true);

    Label1 = place(new QLabel(QStringLiteral("IPD No."), this), "Label1", 12, 10, 70);
    tpatno = edit(this, "tpatno", 85, 10, 110);
    lblIPHELP = place(new QLabel(this), "lblIPHELP", 200, 10, 330);
    place(new QLabel(QStringLiteral("Date"), this), "Label14", 540, 10, 40);
    tadmtime = place(new QDateTimeEdit(this), "tadmtime", 580, 10, 140);
    tadmtime->setDisplayFormat(QStringLiteral("dd/MM/yyyy H:mm"));
    tadmtime->setCalendarPopup(true);
    // Stays hidden while the admission time is freely editable. load may show it when the setting
    // locks the time, and pressing it unlocks the field.
    Command5 = place(button(QStringLiteral("Change "), "Command5", this), "Command5", 725, 10, 80);
    Command5->hide();

    auto* patient = place(new QGroupBox(QStringLiteral("Patient  Details"), this), "Frame1", 8, 40, 804, 230);
    caption("Patient No.", patient, 10, 22, 80);
    tpcode = edit(patient, "tpcode", 95, 22, 100);
    // Disabled until the "..." button is pressed: without that, the patient code of a new
    // admission is drawn by the save and not typed.
    tpcode->setEnabled(false);
    Command4 = place(button(QStringLiteral("..."), "Command4", patient), "Command4", 198, 22, 28);
    caption("Prefix", patient, 240, 22, 45);
    pre = combo(patient, "pre", 285, 22, 80);
    caption("Patient Name", patient, 375, 22, 85);
    tpatname = edit(patient, "tpatname", 460, 22, 330);
    caption("Sex", patient, 10, 50, 80);
    Cbosex = combo(patient, "Cbosex", 95, 50, 60);
    caption("Age", patient, 240, 50, 45);
    tage = edit(patient, "tage", 285, 50, 40);
    caption("yrs", patient, 328, 50, 25);
    tmon = edit(patient, "tmon", 355, 50, 35);
    caption("mons", patient, 393, 50, 35);
    tday = edit(patient, "tday", 430, 50, 35);
    caption("days", patient, 468, 50, 35);
    caption("Father/Gaurdian ", patient, 10, 78, 100);
    FCOMBO = combo(patient, "FCOMBO", 110, 78, 70);
    TxtFname = edit(patient, "TxtFname", 185, 78, 250);
    caption("Occupation :", patient, 450, 78, 80);
    Txtocc = edit(patient, "Txtocc", 535, 78, 255);
    caption("Marital Status :", patient, 10, 106, 100);
    Cbostatus = combo(patient, "Cbostatus", 110, 106, 130);
    caption("Husband Name", patient, 250, 106, 95);
    txthusband = edit(patient, "txthusband", 345, 106, 250);
    caption("Address", patient, 10, 134, 100);
    taddr1 = edit(patient, "taddr1", 110, 134, 330);
    taddr2 = edit(patient, "taddr2", 445, 134, 345);
    taddr3 = edit(patient, "taddr3", 110, 162, 200);
    caption("TEL  (RES) :", patient, 320, 162, 80);
    Txtrphone = edit(patient, "Txtrphone", 400, 162, 130);
    Txtophone = edit(patient, "Txtophone", 535, 162, 130);
    caption("Religion :", patient, 10, 190, 100);
    cmbreligion = combo(patient, "cmbreligion", 110, 190, 150);
    caption("Nationality :", patient, 270, 190, 80);
    cmbnation = combo(patient, "cmbnation", 350, 190, 150);
    caption("Dept. Under:", patient, 510, 190, 80);
    tdept = edit(patient, "tdept", 590, 190, 100);

    SSTab1 = place(new QTabWidget(this), "SSTab1", 8, 276, 620, 250);
    // Both pages are made without a parent, because addTab hands them to the tab widget, which
    // then owns and deletes them.
    auto* hospital = new QWidget;
    auto* consent = new QWidget;
    SSTab1->addTab(hospital, QStringLiteral("&Hospital Details"));
    SSTab1->addTab(consent, QStringLiteral("&Consent Form"));
    caption("Refred by:", hospital, 10, 10, 100);
    trefby = edit(hospital, "trefby", 140, 10, 100);
    labrefby = place(new QLabel(hospital), "labrefby", 250, 10, 340);
    caption("Consultant Incharge", hospital, 10, 38, 125);
    tconsin = edit(hospital, "tconsin", 140, 38, 100);
    labconsinch = place(new QLabel(hospital), "labconsinch", 250, 38, 340);
    caption("Roomno", hospital, 10, 66, 100);
    troomno = edit(hospital, "troomno", 140, 66, 100);
    labroomno = place(new QLabel(hospital), "labroomno", 250, 66, 340);
    caption("Panel", hospital, 10, 94, 100);
    tpanel = edit(hospital, "tpanel", 140, 94, 100);
    caption("Panel ID No.", hospital, 250, 94, 90);
    tpanelid = edit(hospital, "tpanelid", 340, 94, 150);
    caption("Surgeon :", hospital, 10, 122, 100);
    txtsurgeon = edit(hospital, "txtsurgeon", 140, 122, 100);
    Lblsurgeon = place(new QLabel(hospital), "Lblsurgeon", 250, 122, 340);
    caption("MLC NO.", hospital, 10, 150, 100);
    txtmlcno = edit(hospital, "txtmlcno", 140, 150, 150);
    caption("Case Type:", hospital, 300, 150, 80);
    tcasetype = edit(hospital, "tcasetype", 380, 150, 100);
    caption("Source", hospital, 10, 178, 100);
    Text1 = edit(hospital, "Text1", 140, 178, 100);
    Label29 = place(new QLabel(hospital), "Label29", 250, 178, 340);
    caption("Witness Name", consent, 10, 10, 100);
    TxtWitness = edit(consent, "TxtWitness", 120, 10, 250);
    caption("RelationShip", consent, 10, 38, 100);
    txtWrel = edit(consent, "txtWrel", 120, 38, 150);
    caption("Address", consent, 10, 66, 100);
    txtwadd = edit(consent, "txtwadd", 120, 66, 250);
    Image1 = place(new QLabel(consent), "Image1", 420, 10, 150, 180);
    // A picture of any size is stretched to the 150 by 180 label, without keeping its proportions.
    Image1->setScaledContents(true);
    Image1->hide();

    auto* payment = place(new QGroupBox(QStringLiteral("Payment Mode"), this), "Frame3", 640, 276, 172, 80);
    ocash = place(new QRadioButton(QStringLiteral("Cash"), payment), "ocash", 12, 24, 140);
    ocredit = place(new QRadioButton(QStringLiteral("Credit"), payment), "ocredit", 12, 50, 140);
    // Both buttons share Frame3 as parent, so checking one unchecks the other. Cash is the
    // starting choice, and scatter relies on the pairing when it checks just the chosen one.
    ocash->setChecked(true);

    caption("F5: For Mandatory Fields Setting", this, 632, 370, 186);
    caption("F7: For Admission Tuning", this, 640, 394, 170);
    lblphoto = place(new QLabel(QStringLiteral("F6: For Zq WebCam"), this), "lblphoto", 640, 418, 170);
    lblphoto->hide();

    // The tuples hold the addresses of the member pointers, so the loop both creates each button
    // and assigns its member. The left edges run 250, 360, 470, 580 and 690; the last button ends
    // at 790, inside the window's 820, and one more at this step would not fit.
    int x = 250;
    for (auto [target, text, name] : {std::tuple{&cmdSetting, "Setting", "cmdSetting"},
                                      {&cmdpreview, "Pre&view", "cmdpreview"},
                                      {&Command3, "Draft &Print ", "Command3"},
                                      {&Command2, "&Cancel", "Command2"},
                                      {&Command1, "&Ok", "Command1"}}) {
        *target = button(QString::fromLatin1(text), name, this);
        (*target)->setGeometry(x, 560, 100, 32);
        x += 110;
    }

    // Lies over the patient and hospital fields and starts hidden; F5 shows or hides it. Its boxes
    // are live: gather reads them as they stand, so a tick counts in the next check even before
    // Command7 stores it.
    frmman = place(new QGroupBox(QStringLiteral("Mandatory Fields"), this), "frmman", 40, 112, 210, 400);
    chkpname = markBox(frmman, "chkpname", "Patient Name", 24);
    chkpage = markBox(frmman, "chkpage", "Patient Age", 52);
    chkphone1 = markBox(frmman, "chkphone1", "Patient Phone 1", 80);
    chkphone2 = markBox(frmman, "chkphone2", "Patient Phone 2", 108);
    chkpanel = markBox(frmman, "chkpanel", "Patient Panel", 136);
    chkpanelid = markBox(frmman, "chkpanelid", "Patient Panel ID", 164);
    chkpaddress = markBox(frmman, "chkpaddress", "Address", 192);
    chkguard = markBox(frmman, "chkguard", "Guardian", 220);
    chkrel = markBox(frmman, "chkrel", "Relegion", 248);
    chknat = markBox(frmman, "chknat", "Nationality", 276);
    chkdept = markBox(frmman, "chkdept", "Dept. Under", 304);
    // Refer By is always required: shown ticked, not to be unticked, and not stored.
    chkrefby = markBox(frmman, "chkrefby", "Refer By", 332);
    chkrefby->setChecked(true);
    chkrefby->setEnabled(false);
    Command7 = place(button(QStringLiteral("&OK"), "Command7", frmman), "Command7", 60, 362, 90, 28);
    frmman->setAutoFillBackground(true);
    frmman->hide();

    // The three saving buttons differ just in the number passed on: 0 prints nothing, 1 previews
    // the admission form and 2 prints it.
    connect(Command1, &QPushButton::clicked, this, [this] { saveAndClose(0); });
    connect(cmdpreview, &QPushButton::clicked, this, [this] { saveAndClose(1); });
    connect(Command3, &QPushButton::clicked, this, [this] { saveAndClose(2); });
    // The number goes back before the window closes. giveNumberBack also clears
    // releaseIpdOnClose_, so the closeEvent that follows does not start a second release.
    connect(Command2, &QPushButton::clicked, this, [this] {
        giveNumberBack();
        closeForm();
    });
    connect(Command4, &QPushButton::clicked, this, [this] { existingPatientCode(); });
    connect(Command5, &QPushButton::clicked, tadmtime, [this] { tadmtime->setEnabled(true); });
    connect(Command7, &QPushButton::clicked, this, [this] { storeMandatoryFields(); });
    connect(cmdSetting, &QPushButton::clicked, this, [] {
        openByName("frmsettingadmission", "The admission document settings window",
                   {{QStringLiteral("code"), QStringLiteral("ACF")}});
    });
    // Connected after both tabs were added: inserting the first tab already emits currentChanged,
    // which would move the focus while the window is still being built.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { trySetFocus(tab == 0 ? txtmlcno : TxtWitness); });

    // A field takes part in the checks of leave only if it is listed here as well as given a
    // branch there. The religion and nationality boxes are listed for their default on entry and
    // have no branch in leave.
    for (QWidget* checked : std::initializer_list<QWidget*>{tpatno, tadmtime, trefby, tconsin, troomno, txtsurgeon,
                                                            tcasetype, tdept, Text1, tpanel, pre, tpcode, cmbreligion,
                                                            cmbnation})
        checked->installEventFilter(this);
    installFormKeys(this);
}

// Prepares the window for a new admission or an edit. It runs after the creator has set newentry,
// on which the "..." button, the number field and its help text depend.
void frmnewipdreg::load()
{
    // Starts from a fresh admission, so no drawn number, chosen photo or undecided save of earlier
    // use remains. newentry and the settings are put in right after, since the defaults of the
    // struct are not the configured values.
    adm_ = IpdAdmission();
    adm_.newentry = newentry;
    adm_.settings = loadIpdSettings();
    lblphoto->setVisible(adm_.settings.photoOn);
    SSTab1->setCurrentIndex(0);
    releaseIpdOnClose_ = true;
    tadmtime->setDateTime(serverDate());
    // With the setting at N the time is fixed at the server's time set above, and the "Change"
    // button is shown only if moneyActFree allows that act. With the setting at Y the field stays
    // enabled and the button hidden.
    if (!adm_.settings.changeAdmissionTime) {
        tadmtime->setEnabled(false);
        Command5->setVisible(moneyActFree(MoneyAct::AdmissionTimeButton));
    }
    Cbostatus->addItems({QStringLiteral("Married"), QStringLiteral("Unmarried"), QStringLiteral("Divorcee"),
                         QStringLiteral("Never Married")});
    Cbosex->addItems({QStringLiteral("M"), QStringLiteral("F")});
    const IpdMandatoryFields m = loadIpdMandatoryFields();
    const std::pair<QCheckBox*, int> marks[] = {
        {chkpname, m.pname},  {chkpage, m.age},        {chkphone1, m.phone1},    {chkphone2, m.phone2},
        {chkpanel, m.panel},  {chkpanelid, m.panelid}, {chkpaddress, m.address}, {chkguard, m.guardian},
        {chkrel, m.relegion}, {chknat, m.natlity},     {chkdept, m.deptund}};
    // Just the value 1 ticks a box. A stored mark of 2 shows as unticked, and pressing the panel's
    // OK then writes it back as 0.
    for (const auto& [box, mark] : marks)
        box->setChecked(mark == 1);
    fillCodeList(pre, QStringLiteral("prefixmas"));
    // The two Fill methods below only append names, so these lists have to be emptied before them.
    cmbreligion->clear();
    cmbnation->clear();
    FillReligionList();
    FillNationalityList();
    fillCodeList(FCOMBO, QStringLiteral("prefixgardianname"));
    // Used when the table gave no entries, so the guardian's relation can still be picked from a
    // list.
    if (FCOMBO->count() == 0)
        FCOMBO->addItems({QStringLiteral("S/O"), QStringLiteral("C/O"), QStringLiteral("D/O"), QStringLiteral("W/O")});
    // An edit keeps the patient of the stored admission, so choosing another patient code is
    // offered for new entries alone.
    Command4->setEnabled(newentry);
    // Here the number is drawn inside the save, so there is nothing to type. With showNewNo on,
    // the field stays enabled, as eventFilter draws the number when the field gets the focus; in
    // an edit the user types the number to load.
    if (newentry && !adm_.settings.showNewNo) {
        Label1->setText(QStringLiteral("IPD No(*)"));
        tpatno->setEnabled(false);
        lblIPHELP->setText(QStringLiteral("IPD No will be generated once you save the entry"));
    }
    loadFixedField();
}

// Limits each box to the size of the column it is stored in, so over-long text is stopped at
// typing rather than at the save. Later setText calls, as in scatter, are cut to the same length
// by QLineEdit.
void frmnewipdreg::loadFixedField()
{
    const auto fit = [](const char* table, std::initializer_list<std::pair<QLineEdit*, const char*>> boxes) {
        // The condition 1=2 matches no row: the query is run for its column descriptions, and
        // costs no data however large the table is.
        const Recordset empty = openRecordset(
            SqlFragment(QStringLiteral("select * from %1 where 1=2").arg(QString::fromLatin1(table))));
        for (const auto& [box, column] : boxes) {
            // fieldPosition counts from 1 while field counts from 0, hence the minus one: a column
            // at position 3 is read as field(2). A column that is missing (0) or reports no size
            // leaves the box with its default limit.
            const int position = fieldPosition(empty, QString::fromLatin1(column));  // 1-based, 0: none
            if (position > 0 && empty.field(position - 1).definedSize > 0)
                box->setMaxLength(empty.field(position - 1).definedSize);
        }
    };
    fit("patient", {{tpatname, "name"}, {tage, "age"}, {TxtFname, "gname"}, {Txtocc, "occ"}, {tmon, "mons"},
                    {tday, "days"}, {taddr1, "addr1"}, {taddr2, "addr2"}, {taddr3, "city"}, {Txtrphone, "phone1"},
                    {Txtophone, "phone2"}, {txthusband, "husband"}});
    fit("Bills", {{txtmlcno, "mlcno"}, {TxtWitness, "wname"}, {txtWrel, "wrelation"}, {txtwadd, "waddress"},
                  {tpanelid, "hsno"}});
}

void frmnewipdreg::blankload()
{
    // findChildren goes through the whole window, so the text inside the editable combo boxes is
    // cleared too. The age, month and day boxes get their "0" afterwards, because this loop would
    // wipe it.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
    for (QLineEdit* box : {tage, tmon, tday})
        box->setText(QStringLiteral("0"));
    for (QLabel* label : {labrefby, labconsinch, labroomno})
        label->clear();
    tpatno->setEnabled(true);
    trySetFocus(tpatno);
}

// Copies the widgets into adm_ and returns it. It overwrites the visible fields and the marks one
// by one and must not replace the struct: the drawn number, the counter before it, the undecided
// save, the loaded patient code and the photo live in adm_ alone and would be lost.
IpdAdmission& frmnewipdreg::gather()
{
    IpdAdmission& a = adm_;
    a.newentry = newentry;
    a.tpatno = tpatno->text();
    a.tadmtime = tadmtime->dateTime();
    a.tpcode = tpcode->text();
    a.pre = pre->currentText();
    a.tpatname = tpatname->text();
    a.Cbosex = Cbosex->currentText();
    a.tage = tage->text();
    a.tmon = tmon->text();
    a.tday = tday->text();
    a.FCOMBO = FCOMBO->currentText();
    a.TxtFname = TxtFname->text();
    a.Txtocc = Txtocc->text();
    a.Cbostatus = Cbostatus->currentText();
    a.txthusband = txthusband->text();
    a.taddr1 = taddr1->text();
    a.taddr2 = taddr2->text();
    a.taddr3 = taddr3->text();
    a.Txtrphone = Txtrphone->text();
    a.Txtophone = Txtophone->text();
    a.cmbreligion = cmbreligion->currentText();
    a.cmbnation = cmbnation->currentText();
    a.tdept = tdept->text();
    a.trefby = trefby->text();
    a.tconsin = tconsin->text();
    a.troomno = troomno->text();
    // The room's name is a label, yet it belongs to the admission's data; checkRoom must have
    // filled it before this copy for it to match the room code.
    a.labroomno = labroomno->text();
    a.tpanel = tpanel->text();
    a.tpanelid = tpanelid->text();
    a.txtsurgeon = txtsurgeon->text();
    a.txtmlcno = txtmlcno->text();
    a.tcasetype = tcasetype->text();
    a.Text1 = Text1->text();
    a.TxtWitness = TxtWitness->text();
    a.txtWrel = txtWrel->text();
    a.txtwadd = txtwadd->text();
    a.credit = ocredit->isChecked();
    // The values go in by position, in the order IpdMandatoryFields declares them. All eleven are
    // int, so a swapped pair or a member inserted in the middle would compile and quietly mark the
    // wrong field as required.
    a.mandatory = {marked(chkpname), marked(chkpage),    marked(chkphone1), marked(chkphone2),
                   marked(chkpanel), marked(chkpanelid), marked(chkpaddress), marked(chkguard),
                   marked(chkrel),   marked(chknat),     marked(chkdept)};
    return a;
}

// Writes adm_ back to the widgets, the reverse of gather. The marks are not written back, so a
// freshly loaded admission leaves the panel's boxes alone and the next gather reads them again.
// The consultants' and surgeon's names are not part of IpdAdmission, so a caller that changes
// those codes has to refresh their labels.
void frmnewipdreg::scatter()
{
    const IpdAdmission& a = adm_;
    tpatno->setText(a.tpatno);
    // An admission without a valid time keeps the time already shown.
    if (a.tadmtime.isValid())
        tadmtime->setDateTime(a.tadmtime);
    tpcode->setText(a.tpcode);
    pre->setCurrentText(a.pre);
    tpatname->setText(a.tpatname);
    Cbosex->setCurrentText(a.Cbosex);
    tage->setText(a.tage);
    tmon->setText(a.tmon);
    tday->setText(a.tday);
    FCOMBO->setCurrentText(a.FCOMBO);
    TxtFname->setText(a.TxtFname);
    Txtocc->setText(a.Txtocc);
    Cbostatus->setCurrentText(a.Cbostatus);
    txthusband->setText(a.txthusband);
    taddr1->setText(a.taddr1);
    taddr2->setText(a.taddr2);
    taddr3->setText(a.taddr3);
    Txtrphone->setText(a.Txtrphone);
    Txtophone->setText(a.Txtophone);
    cmbreligion->setCurrentText(a.cmbreligion);
    cmbnation->setCurrentText(a.cmbnation);
    tdept->setText(a.tdept);
    trefby->setText(a.trefby);
    tconsin->setText(a.tconsin);
    troomno->setText(a.troomno);
    labroomno->setText(a.labroomno);
    tpanel->setText(a.tpanel);
    tpanelid->setText(a.tpanelid);
    txtsurgeon->setText(a.txtsurgeon);
    txtmlcno->setText(a.txtmlcno);
    tcasetype->setText(a.tcasetype);
    Text1->setText(a.Text1);
    TxtWitness->setText(a.TxtWitness);
    txtWrel->setText(a.txtWrel);
    txtwadd->setText(a.txtwadd);
    (a.credit ? ocredit : ocash)->setChecked(true);
}

// The message comes first, as the focus would be taken away again by the message box. A refusal
// with an empty field name concerns no single field and leaves the focus where it was.
void frmnewipdreg::showRefusal(const Refusal& refusal)
{
    msgBox(refusal.message, MsgButtons::Ok, refusal.icon);
    if (!refusal.field.isEmpty())
        setFocusIfVisible(findChild<QWidget*>(refusal.field));
}

// valid turns true only after both checks have passed, so an error thrown on the way counts as not
// valid and stops the save.
bool frmnewipdreg::ValidData()
{
    bool valid = false;
    runHandler(this, QStringLiteral("frmnewipdreg ValidData"), [this, &valid] {
        // The qualifier is needed: inside the class the plain name would mean this method and not
        // the rule in admission.h. The day-close check follows only when the fields are in order,
        // and it tells the user itself, so nothing is shown for it here.
        const Refusal refusal = vitalora::ValidData(gather());
        if (refusal.refused())
            showRefusal(refusal);
        else
            valid = !admissionInClosedDay(adm_);
    });
    return valid;
}

// Runs the save and reports it; the return value tells saveAndClose whether the window may close.
// False covers a refusal, an error and a user who chose not to go on, and in the last case no
// message is shown.
bool frmnewipdreg::saveipd()
{
    bool saved = false;
    runHandler(this, QStringLiteral("frmnewipdreg saveipd"), [this, &saved] {
        gather();
        const IpdSaveResult result = vitalora::saveipd(adm_);
        // Done after a refusal too: on success it shows the number and patient code the save drew,
        // after a refusal the fields as they were before the attempt. If the save throws, this is
        // skipped and the widgets still hold what was typed.
        scatter();
        if (result.refusal.refused())
            showRefusal(result.refusal);
        saved = result.saved;
        if (!saved)
            return;
        // An earlier attempt turned out to be saved already, so its own text replaces the two
        // messages below. saved is already true here, and the window goes on to close.
        if (!result.told.isEmpty()) {
            msgBox(result.told, MsgButtons::Ok, MsgIcon::Information);
            return;
        }
        if (result.numberAnnounced)
            msgBox(QStringLiteral("IPD SAVED WITH IPD NO ") + adm_.tpatno);
        msgBox(QStringLiteral("Record Saved"), MsgButtons::Ok, MsgIcon::Information);
    });
    return saved;
}

// The photo goes with the save itself; this only shows what is stored now.
void frmnewipdreg::save_image()
{
    load_images();
}

// The picture is hidden first, so an admission with no photo, unreadable bytes or a failed read
// does not go on showing the previous one. A photo chosen in this window wins over the stored one,
// which it has not replaced until the save.
void frmnewipdreg::load_images()
{
    Image1->hide();
    runHandler(this, QStringLiteral("frmnewipdreg load_images"), [this] {
        QPixmap picture;
        const QByteArray bytes = adm_.photoTaken ? adm_.photo : storedPhoto(tpatno->text());
        if (!bytes.isEmpty() && picture.loadFromData(bytes)) {
            Image1->setPixmap(picture);
            Image1->show();
        }
    });
}

// Takes the entry from check to close. Each early return leaves the window open with its fields,
// so the user can correct them and press a button again.
void frmnewipdreg::saveAndClose(int printing)
{
    if (!ValidData())
        return;
    if (!askYesNo(QStringLiteral("Are you sure that you want to save the record"), {}, 2))
        return;
    if (!saveipd())
        return;  // the entry stays for the user to mend
    // Must follow a successful save: the number now belongs to a stored admission, and closeEvent
    // would otherwise hand it back to the counter.
    releaseIpdOnClose_ = false;
    if (printing != 0) {
        hide();
        // Read from the field because the save may have drawn the number and scatter put it there.
        // The flag passed on is true for a preview (1) and false for a print (2).
        const QString number = tpatno->text();
        printAdmissionForm(number, printing == 1);
    }
    closeForm();
}

// Returns the number drawn for this window to the IPD counter. Calling it again does no harm to
// the series, as newIpdNo is emptied after the first release.
void frmnewipdreg::giveNumberBack()
{
    // Cleared before the early return below, so that even a window with nothing to give back does
    // not come here again from closeEvent.
    releaseIpdOnClose_ = false;
    // An edit never draws a number. A new entry still has work here without a drawn number if a
    // save is undecided, since its outcome has to be settled before the window goes.
    if (!newentry || (adm_.newIpdNo.trimmed().isEmpty() && !adm_.undecided.pending()))
        return;
    runHandler(this, QStringLiteral("frmnewipdreg release"), [this] {
        // An admission whose outcome the server has not told yet is asked after first.
        adm_.undecided.closeAndTell([this] {
            // Tested again because an undecided save alone also leads here, with no number to
            // release. The value before the draw goes along with the number, so the counter can be
            // compared and set back.
            if (!adm_.newIpdNo.trimmed().isEmpty())
                releaseCounter(QStringLiteral("IPD"), adm_.prevIpdCounter, adm_.newIpdNo);
            return QStringList();
        });
        adm_.newIpdNo.clear();
    });
}

// Switches a new admission to a patient already on file. There is no way back within the window:
// the button is disabled and existingPatient stays true until the next load, so the save takes the
// typed code and draws none.
void frmnewipdreg::existingPatientCode()
{
    // Codes are drawn only by the save, inside its transaction: there is none to give back here.
    adm_.existingPatient = true;
    Command4->setEnabled(false);
    tpcode->setEnabled(true);
    tpcode->clear();
    trySetFocus(tpcode);
}

// Gets a photo from the camera, or from a picture file when no camera is connected. The bytes stay
// local until accepted, so cancelling or choosing an unusable file keeps the photo chosen before.
void frmnewipdreg::takePhoto()
{
    if (!adm_.settings.photoOn)
        return;
    QByteArray bytes;
    switch (capturePatientPhoto(this, bytes)) {
    case PhotoCapture::Taken:
        break;
    case PhotoCapture::Cancelled:
        return;
    case PhotoCapture::NoCamera: {
        msgBox(QStringLiteral("No camera is connected to this computer: choose a picture file for the photo."),
               MsgButtons::Ok, MsgIcon::Information);
        const QString file = dialogs().openFile(QStringLiteral("Patient photo"), QString(), kPictureFilter);
        if (file.isEmpty())
            return;
        QFile picture(file);
        if (!picture.open(QIODevice::ReadOnly)) {
            msgBox(QStringLiteral("The picture file cannot be read."), MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        bytes = picture.readAll();
        // The file filter goes by extension only, so the content is decoded once as a test; a text
        // file renamed to .jpg is turned away here.
        if (QPixmap check; !check.loadFromData(bytes)) {
            msgBox(QStringLiteral("The file is not a picture."), MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        break;
    }
    }
    // Bytes and flag are set together, because load_images takes adm_.photo only when photoTaken
    // is set. Nothing is stored yet: the photo is written with the admission.
    adm_.photo = bytes;
    adm_.photoTaken = true;
    load_images();
}

void frmnewipdreg::storeMandatoryFields()
{
    runHandler(this, QStringLiteral("frmnewipdreg Command7"), [this] {
        // The panel is hidden after the marks are stored, so an error in storing leaves it open
        // with the ticks as the user set them.
        saveIpdMandatoryFields(gather().mandatory);
        frmman->hide();
    });
}

// The check for the field just left, called from eventFilter with checking_ set. gather comes
// first so that adm_ agrees with the widgets before a branch uses or replaces it.
void frmnewipdreg::leave(QObject* field)
{
    const auto text = [](const QLineEdit* box) { return box->text(); };
    const auto empty = [](const QLineEdit* box) { return box->text().trimmed().isEmpty(); };
    gather();
    if (field == tpatno) {
        if (!newentry) {
            loadEdited();
        } else if (ipdNumberTaken(tpatno->text())) {
            msgBox(QStringLiteral("This number already exists, Please enter different number"));
            trySetFocus(tpatno);
        }
    } else if (field == tadmtime) {
        // The answer is not used here, so the user may go on to other fields; ValidData asks about
        // the closed day again and then stops the save.
        isDayClosed(tadmtime->dateTime(), true);
    } else if (field == trefby) {
        checkConsultant(trefby, labrefby, true);
    } else if (field == tconsin) {
        checkConsultant(tconsin, labconsinch, false);
    } else if (field == txtsurgeon) {
        // A surgeon is optional: an empty field is left without opening the consultant check,
        // unlike the two fields above.
        if (!empty(txtsurgeon))
            checkConsultant(txtsurgeon, Lblsurgeon, false);
    } else if (field == troomno) {
        const bool open = troomno->isEnabled();
        checkRoom();
        // An open room field may not be left empty, so the focus returns to it. A locked one is
        // exempt, since the user could not fill it.
        if (open && empty(troomno))
            trySetFocus(troomno);
    } else if (field == tcasetype) {
        if (!empty(tcasetype))
            tcasetype->setText(validateMasterCode(this, text(tcasetype), QStringLiteral("Code"), QStringLiteral("SURGERYTYP"),
                                                  QStringLiteral("select * from SURGERYTYP "), QStringLiteral("Code"),
                                                  QStringLiteral("Code`Name"), {}, QStringLiteral(" Select Case Type ")));
    } else if (field == tdept) {
        // An empty department is accepted unless the setting sycompcase is on; then the code check
        // runs on the empty text as well. The list offers main departments only.
        if (!empty(tdept) || upperY("sycompcase"))
            tdept->setText(validateMasterCode(this, text(tdept), QStringLiteral("code"), QStringLiteral("dmast"),
                                              QStringLiteral("Select code,name from dmast where main='Y'"),
                                              QStringLiteral("code"), QStringLiteral("code`name")));
    } else if (field == Text1) {
        if (empty(Text1))
            return;
        Text1->setText(validateMasterCode(this, text(Text1), QStringLiteral("code"), QStringLiteral("sourcemast"),
                                          QStringLiteral("select * from sourcemast"), QStringLiteral("code"),
                                          QStringLiteral("code`name")));
        const QString name = lookupByCode(Text1->text(), QStringLiteral("sourcemast"), nullptr, nullptr,
                                          QStringLiteral("Name"));
        // A source without a name shows its code, so the label is never blank beside a filled
        // field.
        Label29->setText(name.isEmpty() ? Text1->text() : name);
    } else if (field == tpanel) {
        if (!empty(tpanel))
            tpanel->setText(validateMasterCode(this, text(tpanel), QStringLiteral("CODE"), QStringLiteral("PANEL"),
                                               QStringLiteral("select * from panel where ") + kPanelInUse,
                                               QStringLiteral("Code"), QStringLiteral("Code`Name"),
                                               SqlFragment(kPanelInUse)));
    } else if (field == pre) {
        learnPrefix(QStringLiteral("prefixmas"), pre->currentText());
        // The sex follows a prefix that implies one; for any other prefix the sex already chosen
        // stays.
        if (const auto sex = ipdSexFromPrefix(pre->currentText()))
            Cbosex->setCurrentText(*sex);
    } else if (field == tpcode) {
        // searchPatientByCode marks the box "OP" while it searches. F3 starts that search without
        // checking_ being set, so the list taking the focus leads here, and without this test a
        // second search would open over the first.
        if (tpcode->property("tag").toString() != u"OP")
            ShowPatientDetails();
    }
}

// The picker returns the code to keep and fills name by reference, so field and label change
// together. The last argument is true for the referring doctor and false for the consultant in
// charge and the surgeon.
void frmnewipdreg::checkConsultant(QLineEdit* field, QLabel* label, bool referringAllowed)
{
    QString name;
    field->setText(pickConsultant(field->text(), name, referringAllowed));
    label->setText(name);
}

// An enabled field goes through the vacant-room picker; a disabled one is just given its name.
// loadEdited uses this by locking the field first, so that the room the patient already occupies
// is not judged as a vacant one.
void frmnewipdreg::checkRoom()
{
    if (troomno->isEnabled())
        troomno->setText(pickVacantRoom(troomno->text(), tpatno->text(), tadmtime->dateTime()));
    const QString name = lookupByCode(troomno->text(), QStringLiteral("Roommast"));
    labroomno->setText(name.isEmpty() ? troomno->text() : name);
}

// Leaving the number while editing finds the admission (its list when the number is not one) and
// shows it with its patient and first room; the number, the room and a discharged admission's
// time are then locked.
void frmnewipdreg::loadEdited()
{
    // Typ='I' stands both in the list query and in the filter of the check, because BILLS holds
    // other kinds of registration too, and their numbers must not be taken for admissions.
    const QString number = validateMasterCode(
        this, tpatno->text(), QStringLiteral("Patno"), QStringLiteral("Bills"),
        QStringLiteral("Select Patno, Admission, Name  from Bills,Patient where Patient.code=bills.pcode and Typ='I'"),
        QStringLiteral("Patno"), QStringLiteral("Patno`Name`Admission"), SqlFragment(QStringLiteral("Typ='I'")));
    tpatno->setText(number);
    // Loaded into a separate object, so a number that is not found leaves adm_ as it was. The
    // settings are copied over because a new IpdAdmission carries defaults and adm_ is replaced as
    // a whole.
    IpdAdmission stored;
    stored.newentry = false;
    stored.settings = adm_.settings;
    if (!number.trimmed().isEmpty() && loadStoredAdmission(stored, number)) {
        if (stored.troomno.trimmed().isEmpty())
            stored.troomno = troomno->text();  // no room line: the field keeps its text
        adm_ = stored;
        scatter();
        // Can lock the time but never unlock it: with the time locked by the setting and the
        // patient not discharged, true and false give false, and the field stays disabled. A time
        // unlocked by the "Change" button stays open unless the patient is discharged.
        tadmtime->setEnabled(!adm_.discharged && tadmtime->isEnabled());
        // scatter has set the codes only, so the names beside them are fetched here.
        checkConsultant(trefby, labrefby, true);
        checkConsultant(tconsin, labconsinch, false);
        if (!txtsurgeon->text().trimmed().isEmpty())
            checkConsultant(txtsurgeon, Lblsurgeon, false);
        tpatno->setEnabled(false);
        tpcode->setEnabled(false);
    }
    // A room that is filled in is locked before checkRoom, which then looks up its name without
    // the picker; an empty one is still open and gets the picker. Afterwards the field is locked
    // in both cases.
    if (!troomno->text().trimmed().isEmpty())
        troomno->setEnabled(false);
    checkRoom();
    troomno->setEnabled(false);
    if (adm_.settings.photoOn)
        load_images();
}

// Looks up a patient by the code in the box and returns the joined values of the asked fields, or
// nothing when no patient was chosen. The box receives the code validateCode returns in either
// case.
std::optional<QString> searchPatientByCode(QLineEdit* codeBox, const QStringList& fields, QObject* form)
{
    CodeLookup lookup;
    lookup.code = codeBox->text();
    lookup.keyField = QStringLiteral("CODE");
    lookup.table = QStringLiteral("PATIENT");
    lookup.listQuery = SqlFragment(QStringLiteral("select * from patient"));
    lookup.orderField = QStringLiteral("Name");
    lookup.orderChoices = QStringLiteral("Code`Name");
    lookup.callingForm = form;
    lookup.fetchFields = true;
    // Filled with the names of the wanted fields; validateCode answers by adding one more item to
    // the same collection.
    lookup.fields = std::make_shared<Collection<QVariant>>();
    for (const QString& name : fields)
        lookup.fields->add(name);
    codeBox->setProperty("tag", QStringLiteral("OP"));
    // Takes the mark off on every way out, an exception included. Were it left on, leave would
    // skip the patient lookup from then on.
    const auto idle = qScopeGuard([codeBox] { codeBox->setProperty("tag", QString()); });
    codeBox->setText(validateCode(lookup));
    // With 3 fields asked for, a count of 3 means that no answer was added, and a count of 4 means
    // that item 4, the last one, is the joined answer.
    if (lookup.fields->count() <= fields.size())
        return std::nullopt;
    return lookup.fields->item(lookup.fields->count()).toString();
}

void frmnewipdreg::ShowPatientDetails()
{
    const auto found = searchPatientByCode(tpcode, patientSearchFields(), this);
    if (!found)
        return;  // no patient was chosen: the window stays as it was
    // The whole record, prefix included: a prefix left as it was would set the sex on leaving it.
    if (!loadPatientFields(gather(), tpcode->text(), false))
        takeFoundPatient(adm_, *found);
    scatter();
}

void frmnewipdreg::FillReligionList()
{
    cmbreligion->addItems(religionNames());
}

void frmnewipdreg::FillNationalityList()
{
    cmbnation->addItems(nationalityNames());
}

// Handles four events of the watched fields: entering the number, entering religion or
// nationality, F3 in the patient code, and leaving a field. Except for F3 the event is passed on,
// so the widget still does its own focus work.
bool frmnewipdreg::eventFilter(QObject* watched, QEvent* event)
{
    // Draws once per window: both the remembered number and the field must be empty, so coming
    // back to the field, or having typed a number, draws nothing.
    if (watched == tpatno && event->type() == QEvent::FocusIn && newentry && adm_.settings.showNewNo &&
        adm_.newIpdNo.trimmed().isEmpty() && tpatno->text().trimmed().isEmpty()) {
        runHandler(this, QStringLiteral("frmnewipdreg tpatno"), [this] {
            gather();
            const Refusal taken = drawShownIpdNumber(adm_);
            tpatno->setText(adm_.tpatno);
            // The refused number is given back before closing, and the return keeps the lines
            // below from working on a window that is going away.
            if (taken.refused()) {
                msgBox(taken.message);
                giveNumberBack();
                closeForm();
                return;
            }
            // The drawn number can be overtyped only where the setting allows it; it is then
            // selected for replacement.
            tpatno->setReadOnly(!adm_.settings.changeNewNo);
            if (!tpatno->isReadOnly())
                selectDrawnNumber(tpatno);
        });
    }
    // A loaded value stays; an empty list takes the default.
    if (event->type() == QEvent::FocusIn && (watched == cmbreligion || watched == cmbnation)) {
        auto* box = static_cast<QComboBox*>(watched);
        if (box->currentText().trimmed().isEmpty())
            runHandler(this, QStringLiteral("frmnewipdreg ") + watched->objectName(), [box, this] {
                box->setCurrentText(box == cmbreligion ? defaultReligion() : defaultNationality());
            });
    }
    if (watched == tpcode && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        runHandler(this, QStringLiteral("frmnewipdreg tpcode"), [this] { ShowPatientDetails(); });
        // Ends the event here, so the key does not also reach the line edit or the window's own
        // key handling.
        return true;
    }
    // The focus going into the Mandatory Fields panel leaves the entry unchecked: a click on its
    // boxes or its OK is not lost to a field's check.
    const QWidget* next = QApplication::focusWidget();
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command2) && !(next && frmman->isAncestorOf(next))) {
        // leave may show messages, open lists or move the focus, and each of these causes further
        // focus events. The flag keeps them from starting another check inside the running one.
        checking_ = true;
        runHandler(this, QStringLiteral("frmnewipdreg ") + watched->objectName(), [&] { leave(watched); });
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

// Receives the keys the focused control did not use. Escape does the same as "&Cancel", and keys
// without a case go on to the base class.
void frmnewipdreg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        giveNumberBack();
        closeForm();
        return;
    case Qt::Key_F2:
        // Switches between the two tabs: from 1 to 0 and from 0 to 1. The currentChanged handler
        // then places the focus.
        SSTab1->setCurrentIndex(SSTab1->currentIndex() == 1 ? 0 : SSTab1->currentIndex() + 1);
        return;
    case Qt::Key_F5:
        frmman->raise();
        frmman->setVisible(!frmman->isVisible());
        return;
    case Qt::Key_F6:
        takePhoto();
        return;
    case Qt::Key_F7:
        openByName("frmadmissiontuning", "The admission tuning window");
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Also covers a window closed by its title bar, which passes neither "&Cancel" nor Escape. The
// flag is already false after a save or an earlier release, and the number is then left alone.
void frmnewipdreg::closeEvent(QCloseEvent* event)
{
    if (releaseIpdOnClose_)
        giveNumberBack();
    QWidget::closeEvent(event);
}

void frmnewipdreg::closeForm()
{
    checking_ = true;  // no leave check while the window goes
    closeFormWindow(this);
}

// Makes the IPD windows and print functions known by name. It has to run before one of them is
// opened, since openByName reports an unregistered name as not built.
void registerIpdForms()
{
    registerCancelAdmissionForm();
    registerRoomTransferForm();
    registerAttachmentForms();
    registerIpdBillForms();
    registerIpdEntryForm();
    registerAdvanceBookingForm();
    registerPreAdmissionForm();
    registerPatientDocumentForms();
    registerConsultantMappingForm();
    registerOpdImportForm();
    registerDeptConcessionForm();
    registerPaymentDocumentOpeners();
    registerRoomStatusForms();
    registerReceiptPrinting();
    registerAdmissionFormPrinting();
    registerBreakupPrinting();
    registerSlipPrinting();
    registerDetailedBillPrinting();
    registerIpdPrintForms();
    registerNewPaymentForm();
    registerPaymentRegisterForm();
    registerSurgeryForm();
    registerWindowsDocumentForms();
    // The factory sets newentry before load is run, because load reads it. A caller that passes no
    // "newentry" gets a new admission; passing false opens the window for editing a stored one.
    registerForm(QStringLiteral("frmnewipdreg"), {[](const QVariantMap& members) -> QWidget* {
                                                      auto* form = new frmnewipdreg;
                                                      form->newentry =
                                                          members.value(QStringLiteral("newentry"), true).toBool();
                                                      return form;
                                                  },
                                                  {},
                                                  loadOf(&frmnewipdreg::load)});
}

} // namespace vitalora
