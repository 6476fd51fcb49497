#pragma once
// The receipt settings windows, each control bound to its setting through its tag:
//   frmReceiptSettings, "Receipt Settings": nine pages (OPD receipt heading, footer and settings,
//   IPD receipt heading, footer and settings, refund heading, footer and settings), opened on "OPD
//   Receipt Settings", which also holds "Require Logo" (chkReqLogoOPD, the "OR" page set's logo
//   switch) and "Logo /Windows Header Setting" (cmdLogoSettingOPD, the page-set editor for "OR");
//   "&Save" and "&Cancel". The printing style and receipt style boxes check what is typed.
//   frmipdreceiptcrystalseeting, "IPD Receipt Settings": "Draft Setting" (optdraft, sysdraft) or
//   "Standard Windows Settings" (optcustomizing, syswindows), each with its button, "Save" and
//   "E&xit". Rules: receipt_settings.h.

#include "core/settings_binding.h"
#include "core/tuning_forms.h"
#include "ui/widget_declarations.h"

namespace vitalora {

class frmReceiptSettings : public TunedSettingsWindow {
    Q_OBJECT
public:
    explicit frmReceiptSettings(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();
    void save();
    // The check of a box when the user leaves it; false (and the focus kept) when refused.
    bool checkField(QLineEdit* box);

    QCheckBox* chkReqLogoOPD;
    QPushButton* cmdLogoSettingOPD;

private:
    SettingsBinding binding_;
    bool logoRow_ = false;
    bool checking_ = false;
};

class frmipdreceiptcrystalseeting : public QWidget {
    Q_OBJECT
public:
    explicit frmipdreceiptcrystalseeting(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();
    void save();

    QString btype;
    QCheckBox* optdraft;
    QCheckBox* optcustomizing;
    QPushButton* cmdcustomizing;
    QPushButton* cmdwindows;
    QPushButton* cmdsave;
    QPushButton* cmdCancel;

private:
    void draftChosen();
    void windowsChosen();
    SettingsBinding binding_;
    bool pairing_ = false;
};

void registerReceiptSettingsForms();

}  // namespace vitalora
