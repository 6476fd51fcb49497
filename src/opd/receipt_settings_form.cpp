// The receipt settings windows.

#include "opd/receipt_settings_form.h"

#include "core/handler_guard.h"
#include "data/ui_ports.h"
#include "opd/receipt_settings.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace vitalora {

namespace {

// Zero-based tab index: the third of the nine pages, "OPD Receipt Settings". The constructor puts
// the logo controls there and opens the window on it, so a change in the page order must be
// followed here.
constexpr int kSettingsPage = 2;

// Only the start of the code counts: syorech with any suffix matches, syoprctyp does not. The
// comparison is case-sensitive, so the codes must come in lower case.
bool isHeadingOrFooter(const QString& code)
{
    for (const char* prefix : {"syorech", "syorecf", "syreceipth", "syreceiptf", "syrefundh", "syrefundf"})
        if (code.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

}  // namespace

// The base class is constructed first, so controls_ is ready when binding_ takes it. Controls
// added in the body below are outside the binding.
frmReceiptSettings::frmReceiptSettings(QWidget* parent)
    : TunedSettingsWindow("frmReceiptSettings", QStringLiteral("Receipt Settings"), receiptSettingsControls(), 12,
                          QStringLiteral("&Save"), QStringLiteral("&Cancel"), parent),
      binding_(controls_)
{
    Command1->setObjectName(QStringLiteral("cmdsave"));
    Command2->setObjectName(QStringLiteral("cmdCancel"));
    for (QWidget* control : controls_)
        if (isHeadingOrFooter(SettingsBinding::codeOf(control)))
            control->setFont(QFont(QStringLiteral("Courier New")));
    QWidget* page = SSTab1->widget(kSettingsPage);
    // This box carries no setting tag and is not in binding_; load() fills it and save() passes it
    // on separately.
    chkReqLogoOPD = named(new QCheckBox(QStringLiteral("Require Logo"), page), "chkReqLogoOPD");
    // x is 12 + 390 = 402 and y is 12 + 26 * 7 = 194; the button one 26-pixel step lower comes to
    // y = 220.
    chkReqLogoOPD->setGeometry(12 + 390, 12 + 26 * 7, 200, 22);
    cmdLogoSettingOPD = button(QStringLiteral("Logo /Windows Header Setting"), "cmdLogoSettingOPD", page);
    cmdLogoSettingOPD->setGeometry(12 + 390, 12 + 26 * 8, 220, 28);
    for (int i : {1, 4}) {
        auto* hint = new QLabel(i == 1 ? QStringLiteral("Write [USERNAME] to show user name in  reciept")
                                       : QStringLiteral("Write [USERNAME]to show user name in  reciept"),
                                SSTab1->widget(i));
        hint->move(12 + 390, 12 + 26 * 8);
    }
    // editingFinished is emitted on Enter as well as on loss of focus. A code with no line edit in
    // the window is passed over.
    for (const char* code : {"sycompblrc", "syoprctyp"})
        if (auto* box = findChild<QLineEdit*>(QString::fromLatin1(code)))
            connect(box, &QLineEdit::editingFinished, this, [this, box] { checkField(box); });
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdLogoSettingOPD, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmReceiptSettings logo"), [] {
            openForm(QStringLiteral("frmIPDBillSttings"),
                     {{QStringLiteral("code"), QStringLiteral("OR")}, {QStringLiteral("frmtype"), QStringLiteral("OPD")}},
                     true);
        });
    });
    SSTab1->setCurrentIndex(kSettingsPage);
}

void frmReceiptSettings::load()
{
    binding_.load();
    const std::optional<bool> logo = opdReceiptLogo();
    // Remembers whether the "OR" row exists. Without it the box keeps its state and save() hands
    // over no logo value, since the row is only updated, not added.
    logoRow_ = logo.has_value();
    if (logo)
        chkReqLogoOPD->setChecked(*logo);
}

bool frmReceiptSettings::checkField(QLineEdit* box)
{
    // The message box takes the focus from the field, which can emit editingFinished again while
    // the first call is still waiting. The flag lets that nested call pass, so the refusal is told
    // once.
    if (checking_)
        return true;
    const QString refusal = box->objectName() == u"sycompblrc" ? receiptPrintStyleRefusal(box->text())
                                                               : receiptStyleRefusal(box->text());
    if (refusal.isEmpty())
        return true;
    checking_ = true;
    msgBox(refusal);
    box->setFocus();
    checking_ = false;
    return false;
}

void frmReceiptSettings::save()
{
    // Becomes true only when saveReceiptSettings returns. After an exception it stays false, and
    // the window remains open with what was typed.
    bool saved = false;
    runHandler(this, QStringLiteral("frmReceiptSettings save"), [this, &saved] {
        saveReceiptSettings(binding_.values(),
                            logoRow_ ? std::optional<bool>(chkReqLogoOPD->isChecked()) : std::nullopt);
        saved = true;
    });
    if (!saved)
        return;
    msgBox(QStringLiteral("Entries Saved"));
    closeForm();
}

// The binding starts empty because the two check boxes do not exist yet in the initializer list;
// the body replaces it once they do.
frmipdreceiptcrystalseeting::frmipdreceiptcrystalseeting(QWidget* parent)
    : QWidget(parent),
      binding_({})
{
    setObjectName(QStringLiteral("frmipdreceiptcrystalseeting"));
    setWindowTitle(QStringLiteral("IPD Receipt Settings"));
    resize(420, 150);
    optdraft = place(tagged(new QCheckBox(QStringLiteral("Draft Setting"), this), QStringLiteral("sysdraft")), "optdraft",
                     12, 12, 200);
    optcustomizing = place(tagged(new QCheckBox(QStringLiteral("Standard Windows Settings"), this),
                                  QStringLiteral("syswindows")),
                           "optcustomizing", 12, 44, 200);
    // Despite its name, cmdcustomizing belongs to optdraft, and cmdwindows to optcustomizing:
    // captions and positions pair them, as do the handlers that enable them.
    cmdcustomizing = button(QStringLiteral("Draft Setting"), "cmdcustomizing", this);
    cmdcustomizing->setGeometry(220, 10, 190, 26);
    cmdwindows = button(QStringLiteral("Standard Windows Settings"), "cmdwindows", this);
    cmdwindows->setGeometry(220, 42, 190, 26);
    cmdsave = button(QStringLiteral("Save"), "cmdsave", this);
    cmdsave->setGeometry(110, 100, 90, 28);
    cmdCancel = button(QStringLiteral("E&xit"), "cmdCancel", this);
    cmdCancel->setGeometry(220, 100, 90, 28);
    binding_ = SettingsBinding({optdraft, optcustomizing});
    connect(optdraft, &QCheckBox::toggled, this, [this] { draftChosen(); });
    connect(optcustomizing, &QCheckBox::toggled, this, [this] { windowsChosen(); });
    connect(cmdsave, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(cmdcustomizing, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmipdreceiptcrystalseeting draft"),
                   [] { openForm(QStringLiteral("frmReceiptSettings"), {}, true); });
    });
    connect(cmdwindows, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmipdreceiptcrystalseeting windows"), [this] {
            // btype is read at the click, not at construction, so the opener may set it after
            // creating the window. Any value but I, an empty one included, opens the "OR" page
            // set.
            if (btype == u"I")
                openForm(QStringLiteral("frmIPDBillSttings"), {{QStringLiteral("code"), QStringLiteral("IR")}}, true);
            else
                openForm(QStringLiteral("frmIPDBillSttings"),
                         {{QStringLiteral("code"), QStringLiteral("OR")},
                          {QStringLiteral("caption"), QStringLiteral("OPD Receipt Settings")}},
                         true);
        });
    });
}

void frmipdreceiptcrystalseeting::load()
{
    // A box whose state changes here emits toggled, so draftChosen and windowsChosen can also run
    // during the load, not only after a click.
    binding_.load();
}

// Each box sets the other to the opposite state; the box the user changed decides the buttons.
void frmipdreceiptcrystalseeting::draftChosen()
{
    // Checking optdraft unchecks optcustomizing, whose toggled signal runs windowsChosen before
    // setChecked returns. pairing_ stops that inner call from setting optdraft in turn. The inner
    // call still sets the buttons, so the two lines after this block must come last: they leave
    // cmdcustomizing enabled and cmdwindows disabled.
    if (!pairing_) {
        pairing_ = true;
        optcustomizing->setChecked(!optdraft->isChecked());
        pairing_ = false;
    }
    cmdcustomizing->setEnabled(true);
    cmdwindows->setEnabled(false);
}

void frmipdreceiptcrystalseeting::windowsChosen()
{
    if (!pairing_) {
        pairing_ = true;
        optdraft->setChecked(!optcustomizing->isChecked());
        pairing_ = false;
    }
    cmdcustomizing->setEnabled(false);
    cmdwindows->setEnabled(true);
}

void frmipdreceiptcrystalseeting::save()
{
    bool saved = false;
    runHandler(this, QStringLiteral("frmipdreceiptcrystalseeting save"), [this, &saved] {
        binding_.save();
        saved = true;
    });
    if (!saved)
        return;
    msgBox(QStringLiteral("Entries Saved"));
    closeFormWindow(this);
}

void registerReceiptSettingsForms()
{
    registerForm(
        QStringLiteral("frmReceiptSettings"),
        {[](const QVariantMap&) -> QWidget* { return new frmReceiptSettings; }, {}, loadOf(&frmReceiptSettings::load)});
    registerForm(QStringLiteral("frmipdreceiptcrystalseeting"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new frmipdreceiptcrystalseeting;
                      form->btype = members.value(QStringLiteral("btype")).toString();
                      return form;
                  },
                  {},
                  loadOf(&frmipdreceiptcrystalseeting::load)});
}

}  // namespace vitalora
