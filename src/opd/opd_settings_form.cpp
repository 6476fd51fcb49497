/*
 * Builds three OPD settings windows in code and ties their controls to stored settings. The
 * constructors make the controls through check() and text(), which collect the ones with a
 * settings code in tagged_; the load step, run after construction, turns that list into a binding
 * and fills the controls. Saving reads the values back from the binding, adds what is kept outside
 * it, stores the lot and closes the window. The registration at the end gives the form runner a
 * creator and a loader for each window.
 */
#include "opd/opd_settings_form.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/settings_store.h"
#include "opd/opd_settings.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace vitalora {

OpdSettingsWindow::OpdSettingsWindow(QWidget* parent) : QWidget(parent) {}

// Places a check box and, when code is not empty, adds it to tagged_ so that the binding loads and
// saves it. A box made with an empty code stays out of the binding, and the window has to fill and
// store it itself, as frmOPDsett does with its two hide options.
QCheckBox* OpdSettingsWindow::check(QWidget* parent, const char* name, const char* caption, const char* code, int x,
                                    int y, int w)
{
    auto* box = place(new QCheckBox(QString::fromLatin1(caption), parent), name, x, y, w);
    if (*code)
        tagged_.append(tagged(box, QString::fromLatin1(code)));
    return box;
    closeOnEscape(this);
}

// Makes a caption and its edit box as a pair: the label, named "lbl" plus the box's name, starts
// at x and is 140 wide, and the box starts at x + 144. With x = 16 the box stands at 160. Unlike
// check(), it tags the box whatever the code, so callers must pass a real settings code.
QLineEdit* OpdSettingsWindow::text(QWidget* parent, const char* name, const char* caption, const char* code, int x,
                                   int y, int w)
{
    place(new QLabel(QString::fromLatin1(caption), parent), (QByteArray("lbl") + name).constData(), x, y, 140);
    auto* box = edit(parent, name, x + 144, y, w);
    tagged_.append(tagged(box, QString::fromLatin1(code)));
    return box;
}

// Must run after the constructor has made the tagged controls, because the binding is built from
// tagged_ as it stands at this moment. Before this call binding_ holds an empty list, so a save
// would find no tagged values.
void OpdSettingsWindow::bindControls()
{
    binding_ = SettingsBinding(tagged_);
    binding_.load();
}

// frmOPDsett ---------------------------------------------------------------------------------

frmOPDsett::frmOPDsett(QWidget* parent) : OpdSettingsWindow(parent)
{
    setObjectName(QStringLiteral("frmOPDsett"));
    setWindowTitle(QString());
    resize(420, 260);
    Text1 = text(this, "Text1", "Show Recipt No. As", "syoprcpas", 16, 16);
    Text2 = text(this, "Text2", "Show Patient ID As", "syoppidas", 16, 46);
    Text3 = text(this, "Text3", "Show Reg. No. As", "syoppatas", 16, 76);
    chkreqtime = check(this, "chkreqtime", "Required time in Report", "reqtimeOPD", 16, 110);
    // This box and the next carry no settings code: their state comes from BILLSETVELA, not from
    // the binding.
    chkhidepatno = check(this, "chkhidepatno", "Hide Patient ID", "", 16, 140);
    ChkhideRegtno = check(this, "ChkhideRegtno", "Hide Registration Number in Bill", "", 16, 170);
    cmdOK = button(QStringLiteral("OK"), "cmdOK", this);
    cmdOK->setGeometry(200, 210, 90, 32);
    cmdCancel = button(QStringLiteral("Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(300, 210, 90, 32);
    connect(cmdOK, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

// Fills the tagged controls through the binding, then sets the two untagged boxes by hand from
// their own table.
void frmOPDsett::loadoldvals()
{
    bindControls();
    const ReceiptHideOptions options = loadReceiptHideOptions();
    chkhidepatno->setChecked(options.hidePatientId);
    ChkhideRegtno->setChecked(options.hideRegistrationNo);
}

void frmOPDsett::save()
{
    runHandler(this, QStringLiteral("frmOPDsett save"), [this] {
        // The two flags are given in the member order of ReceiptHideOptions, patient ID first;
        // swapping them would store each tick under the other's chkcode. If the save throws, the
        // close on the next line is skipped.
        saveOpdReceiptSettings(binding_.values(), {chkhidepatno->isChecked(), ChkhideRegtno->isChecked()});
        closeFormWindow(this);
    });
}

// frmOPDBillSetting --------------------------------------------------------------------------

frmOPDBillSetting::frmOPDBillSetting(QWidget* parent) : OpdSettingsWindow(parent)
{
    setObjectName(QStringLiteral("frmOPDBillSetting"));
    setWindowTitle(QStringLiteral("Setting for OPD Billing"));
    resize(560, 460);
    SSTab1 = place(new QTabWidget(this), "SSTab1", 10, 10, 540, 390);
    auto* general = new QWidget;
    auto* printing = new QWidget;
    SSTab1->addTab(general, QStringLiteral("General"));
    SSTab1->addTab(printing, QStringLiteral(" Printing Setting"));
    // One row of the tables below: the widget's object name, its caption and the settings code it
    // is bound to. The row order is the order on the page.
    struct Box {
        const char* name;
        const char* caption;
        const char* code;
    };
    const Box generalBoxes[] = {
        {"chksyopshwcons", "Show conscession Details OPD", "syopshwcons"},
        {"CHKsyopconsusr", "Allow concession by user in OPD", "syopconsusr"},
        {"CHKsyopasklblp", "Ask for Label Printing in OPD Billing", "syopasklblp"},
        {"CHKsyoppnmancr", "Make Panel Mandatory in Credit OPD", "syoppnmancr"},
        {"CHKSYOPSHNEWNO", "Show New OPD NO in registration", "SYOPSHNEWNO"},
        {"CHKsyopchnamt", "Allow changing OPD Service amount by user", "syopchnamt"},
        {"CHKsyrqcashcred", "Req. Cash/Credit Options", "syrqcashcred"},
        {"CHKSYZEROVALRCT", "Allow Zero Value Receipt", "SYZEROVALRCT"},
        {"CHKsyrndcons", "Round off OPD Concession", "syrndcons"},
        {"CHKsypanelsepn", "Maintain Seprate Panel Wise Serial No", "sypanelsepn"},
        {"Check10", "Generate Counter For OPD Billing", "sysopdcount"},
    };
    int y = 12;
    // The eleven boxes stand 30 apart, the first at y = 12 and the last at 312. A new row needs no
    // other change here, but the tab must still have room for it.
    for (const Box& b : generalBoxes) {
        check(general, b.name, b.caption, b.code, 12, y, 400);
        y += 30;
    }
    const Box printingBoxes[] = {
        {"Check1", "&Ask Printer everytime while printing OPD Card", "syaskprint"},
        {"Check2", "&Use default Printer", "sydfltprint"},
        {"Check3", "Show Date in OPD Card", "syipshowdt"},
        {"Check4", "New OPD No on every Visit", "synewopdvis"},
        {"Check5", "Print Receipt Seprately in OPD Card", "syopcdrecse"},
        {"Check6", "Require Receipt Details in OPD Card", "syopcdrcdet"},
        {"Check7", "Print Additional Remarks with Consultant Name", "syopaddrmk"},
        {"Check8", "Print Run Date in OPD Card", "syopcdprndt"},
        {"Check9", "Show Time in OPD Card", "syopdcrdtim"},
    };
    // Starts again from the top because the second tab page has its own coordinates. Nine boxes 28
    // apart leave y at 264, so the format frame below starts at 268 and ends at 318, and the note
    // starts at 324. Adding a box moves both down.
    y = 12;
    for (const Box& b : printingBoxes) {
        check(printing, b.name, b.caption, b.code, 12, y, 400);
        y += 28;
    }
    auto* format = place(new QGroupBox(QStringLiteral("OPD Receipt with OPD Card Print Format"), printing), "Frame1", 12,
                         y + 4, 400, 50);
    // Both radio buttons have the group box as parent, which makes Qt treat them as one exclusive
    // choice. Neither is tagged, so LoadTunes() and save() handle them apart from the binding.
    optdraft = place(new QRadioButton(QStringLiteral("Draft"), format), "optdraft", 12, 20, 100);
    optwin = place(new QRadioButton(QStringLiteral("Windows"), format), "optwin", 140, 20, 100);
    lblnote = place(new QLabel(printing), "lblnote", 12, y + 60, 500, 40);
    lblnote->setWordWrap(true);
    cmdOK = button(QStringLiteral("&OK"), "cmdOK", this);
    cmdOK->setGeometry(340, 410, 100, 32);
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(450, 410, 100, 32);
    connect(cmdOK, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

// Completes the note with the full path of printer.zq in the program folder, loads the tagged
// boxes, and then checks one of the two format buttons, which the binding doesn't know.
void frmOPDBillSetting::LoadTunes()
{
    lblnote->setText(QStringLiteral("(if both of options are unselected, it'll use printer stored in file ") +
                     QDir(programFolder()).filePath(QStringLiteral("printer.zq")) + QStringLiteral(" )"));
    bindControls();
    (receiptWithCardInWindows() ? optwin : optdraft)->setChecked(true);
}

void frmOPDBillSetting::save()
{
    runHandler(this, QStringLiteral("frmOPDBillSetting save"), [this] {
        // Windows is taken as "not Draft", so with neither button checked the format counts as
        // Windows, the same default that receiptWithCardInWindows() uses.
        saveOpdBillingSettings(binding_.values(), !optdraft->isChecked());
        msgBox(QStringLiteral("Entries Saved"));
        closeFormWindow(this);
    });
}

// frmOPDBillSettings -------------------------------------------------------------------------

frmOPDBillSettings::frmOPDBillSettings(QWidget* parent) : OpdSettingsWindow(parent)
{
    setObjectName(QStringLiteral("frmOPDBillSettings"));
    setWindowTitle(QStringLiteral("OPD Bill Printing Settings"));
    resize(620, 470);
    SSTab1 = place(new QTabWidget(this), "SSTab1", 10, 10, 600, 400);
    auto* page = new QWidget;
    SSTab1->addTab(page, QStringLiteral(" General Settings"));
    check(page, "Check7", "Req. Qty In OPD", "SYOPQTY", 12, 12);
    // text() returns the edit box, so the alignment can be set in the same statement.
    text(page, "kvTextBox3", "OPD Bill Top", "syopBLtop", 12, 44, 60)->setAlignment(Qt::AlignRight);
    text(page, "kvTextBox4", "OPD Bill Left", "syopBLLeft", 12, 74, 60)->setAlignment(Qt::AlignRight);
    text(page, "kvTextBox5", "OPD Bill page length", "syopBLLen", 12, 104, 60)->setAlignment(Qt::AlignRight);
    auto* header = place(new QGroupBox(QStringLiteral("Header"), page), "Frame1", 300, 8, 290, 270);
    const char* headerBoxes[] = {"Text15", "Text14", "Text13", "Text12", "Text11", "Text18", "Text17", "Text16"};
    for (int i = 0; i < 8; ++i) {
        // Caption and code are kept in named arrays so that the pointers passed to text() stay
        // valid during the call.
        const QByteArray caption = (i < 4 ? QByteArray(" line ") : QByteArray("line ")) + QByteArray::number(i + 1);
        const QByteArray code = "syopblhd" + QByteArray::number(i + 1);
        text(header, headerBoxes[i], caption.constData(), code.constData(), 8, 22 + i * 30, 120);
    }
    auto* footer = place(new QGroupBox(QStringLiteral("Footer"), page), "Frame2", 12, 140, 280, 200);
    // Tied to the lines by position like the header boxes: Text23 holds syopblft1 and Text19 holds
    // syopblft5, at y = 142.
    const char* footerBoxes[] = {"Text23", "Text22", "Text21", "Text20", "Text19"};
    for (int i = 0; i < 5; ++i) {
        const QByteArray caption = "Footer line " + QByteArray::number(i + 1);
        const QByteArray code = "syopblft" + QByteArray::number(i + 1);
        text(footer, footerBoxes[i], caption.constData(), code.constData(), 8, 22 + i * 30, 110);
    }
    cmdSave = button(QStringLiteral("&Save"), "cmdSave", this);
    cmdSave->setGeometry(400, 420, 100, 32);
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(510, 420, 100, 32);
    connect(cmdSave, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

void frmOPDBillSettings::save()
{
    runHandler(this, QStringLiteral("frmOPDBillSettings save"), [this] {
        // Everything editable in this window is tagged, so the binding's values are the whole
        // save. The message and the close are reached only if it doesn't throw.
        saveTunedValues(binding_.values());
        msgBox(QStringLiteral("Entries Saved"));
        closeFormWindow(this);
    });
}

// Makes the three windows available to the form runner by name. The loader is handed over apart
// from the creator because bindControls() needs a finished window with its tagged controls in
// place. The creators ignore the arguments they are given and make the window without a parent.
void registerOpdSettingsForms()
{
    registerForm(QStringLiteral("frmOPDsett"),
                 {[](const QVariantMap&) -> QWidget* { return new frmOPDsett; }, {}, loadOf(&frmOPDsett::loadoldvals)});
    registerForm(QStringLiteral("frmOPDBillSetting"),
                 {[](const QVariantMap&) -> QWidget* { return new frmOPDBillSetting; },
                  {},
                  loadOf(&frmOPDBillSetting::LoadTunes)});
    registerForm(
        QStringLiteral("frmOPDBillSettings"),
        {[](const QVariantMap&) -> QWidget* { return new frmOPDBillSettings; }, {}, loadOf(&frmOPDBillSettings::load)});
}

}  // namespace vitalora
