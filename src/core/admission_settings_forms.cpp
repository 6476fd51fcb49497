#include "core/admission_settings_forms.h"

#include "core/handler_guard.h"
#include "core/settings_binding.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace vitalora {

namespace {

// The admission settings store "1" for yes and "2" for no.
QString oneOrTwo(bool yes)
{
    return yes ? QStringLiteral("1") : QStringLiteral("2");
}

bool isOne(const QString& code)
{
    return getTuning(code, QString()) == u"1";
}

}  // namespace

frmsettingadmission::frmsettingadmission(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmsettingadmission"));
    setWindowTitle(QStringLiteral("Admission Form Settings"));
    setFixedSize(460, 300);

    optprint_0 = named(new QRadioButton(QStringLiteral("Standard Windows Settings"), this), "optprint_0");
    optprint_0->setGeometry(16, 16, 210, 22);
    optprint_1 = named(new QRadioButton(QStringLiteral(" Draft Setting"), this), "optprint_1");
    optprint_1->setGeometry(16, 44, 210, 22);
    auto* options = new QButtonGroup(this);
    options->addButton(optprint_0);
    options->addButton(optprint_1);
    cmdWindows = button(QStringLiteral("Standard Windows Settings"), "cmdWindows", this);
    cmdWindows->setGeometry(240, 14, 200, 26);
    cmdDraft = button(QStringLiteral("Draft Setting"), "cmdDraft", this);
    cmdDraft->setGeometry(240, 42, 200, 26);
    chkTime = named(new QCheckBox(QStringLiteral("Show Time "), this), "chkTime");
    chkTime->setGeometry(16, 90, 200, 22);
    chkOperator = named(new QCheckBox(QStringLiteral("Show Operator Code"), this), "chkOperator");
    chkOperator->setGeometry(16, 118, 200, 22);
    chkRunDate = named(new QCheckBox(QStringLiteral("Show Run Date"), this), "chkRunDate");
    chkRunDate->setGeometry(16, 146, 200, 22);
    auto* guardian = named(new QLabel(QStringLiteral("Guardian Name Show As"), this), "Label1");
    guardian->setGeometry(16, 186, 170, 22);
    txtGuardian = named(new QLineEdit(this), "txtGuardian");
    txtGuardian->setGeometry(190, 186, 250, 24);
    cmdSave = button(QStringLiteral("Save"), "cmdSave", this);
    cmdSave->setGeometry(120, 245, 100, 30);
    cmdExit = button(QStringLiteral("E&xit"), "cmdExit", this);
    cmdExit->setGeometry(240, 245, 100, 30);

    connect(optprint_0, &QRadioButton::toggled, this, [this] { optionChosen(); });
    connect(optprint_1, &QRadioButton::toggled, this, [this] { optionChosen(); });
    connect(cmdWindows, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmsettingadmission"), [this] {
            forms().open(QStringLiteral("frmIPDBillSttings"), {{QStringLiteral("code"), code}}, true);
        });
    });
    connect(cmdDraft, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmsettingadmission"), [this] {
            forms().open(QStringLiteral("frmbillset"), {{QStringLiteral("BCODE"), code}}, false);
        });
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeForm(); });
    installFormKeys(this);

    optprint_1->setChecked(true);
    load();
}

void frmsettingadmission::load()
{
    (isOne(QStringLiteral("syswinprint")) ? optprint_0 : optprint_1)->setChecked(true);
    chkOperator->setChecked(isOne(QStringLiteral("sysoperator")));
    chkTime->setChecked(isOne(QStringLiteral("systime")));
    chkRunDate->setChecked(isOne(QStringLiteral("sysrundate")));
    txtGuardian->setText(getTuning(QStringLiteral("gaurdaas"), QString()));
}

void frmsettingadmission::optionChosen()
{
    cmdWindows->setEnabled(optprint_0->isChecked());
    cmdDraft->setEnabled(!optprint_0->isChecked());
}

void frmsettingadmission::save()
{
    bool saved = false;
    runHandler(this, QStringLiteral("frmsettingadmission save"), [this, &saved] {
        saveTunedValues({{QStringLiteral("syswinprint"), oneOrTwo(optprint_0->isChecked())},
                         {QStringLiteral("systime"), oneOrTwo(chkTime->isChecked())},
                         {QStringLiteral("sysoperator"), oneOrTwo(chkOperator->isChecked())},
                         {QStringLiteral("sysrundate"), oneOrTwo(chkRunDate->isChecked())},
                         {QStringLiteral("gaurdaas"), txtGuardian->text()}});
        saved = true;
    });
    if (saved)
        msgBox(QStringLiteral("Data Saved"));
}

void frmsettingadmission::closeForm()
{
    closeFormWindow(this);
}

frmadmissiontuning::frmadmissiontuning(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmadmissiontuning"));
    setWindowTitle(QStringLiteral("Admission Tuning"));
    setFixedSize(400, 160);

    auto* religion = named(new QLabel(QStringLiteral("Default Religion"), this), "Label1");
    religion->setGeometry(16, 20, 130, 22);
    txtReligion = tagged(named(new QLineEdit(this), "txtReligion"), QStringLiteral("defreligion"));
    txtReligion->setGeometry(150, 20, 230, 24);
    auto* nation = named(new QLabel(QStringLiteral("Default Nationality"), this), "Label2");
    nation->setGeometry(16, 56, 130, 22);
    txtNation = tagged(named(new QLineEdit(this), "txtNation"), QStringLiteral("defnation"));
    txtNation->setGeometry(150, 56, 230, 24);
    cmdOk = button(QStringLiteral("&OK"), "cmdOk", this);
    cmdOk->setGeometry(90, 106, 100, 30);
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(210, 106, 100, 30);
    connect(cmdOk, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { closeForm(); });
    installFormKeys(this);

    for (QLineEdit* box : {txtReligion, txtNation})
        SettingsBinding::updtcheckbox(box, SettingsBinding::codeOf(box));
    closeOnEscape(this, [this] { closeForm(); });
}

void frmadmissiontuning::save()
{
    bool saved = false;
    runHandler(this, QStringLiteral("frmadmissiontuning save"), [this, &saved] {
        TunedValues values;
        for (QLineEdit* box : {txtReligion, txtNation}) {
            const QString code = SettingsBinding::codeOf(box);
            // A setting without its row has nothing to write to.
            if (keyExists(app().tuningCache, code))
                values.append({code, box->text()});
        }
        saveTunedValues(values);
        saved = true;
    });
    if (!saved)
        return;
    msgBox(QStringLiteral("Entries Saved"));
    closeForm();
}

void frmadmissiontuning::closeForm()
{
    closeFormWindow(this);
}

}  // namespace vitalora
