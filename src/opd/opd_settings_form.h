#pragma once
// The OPD billing settings windows, each a tag-bound settings window (core/settings_binding.h):
//
// frmOPDsett (no title), from the OPD billing form's "Printing Settings": the receipt captions
// Text1 to Text3, chkreqtime, and the two receipt options chkhidepatno and ChkhideRegtno kept in
// BILLSETVELA; "OK" (cmdOK) saves, "Cancel" (cmdCancel) closes.
//
// frmOPDBillSetting, "Setting for OPD Billing", from the registration's "Setting": tabs "General"
// and " Printing Setting", the choice optdraft / optwin of the receipt printed with the OPD card;
// "&OK" saves ("Entries Saved"), "&Cancel" closes.
//
// frmOPDBillSettings, "OPD Bill Printing Settings", from the bill print dialog: quantities, the
// bill's page settings, eight header and five footer lines; "&Save" (cmdSave) saves ("Entries
// Saved"), "&Cancel" closes.
//
// The rules are in opd/opd_settings.h.

#include "core/settings_binding.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

// What the three share: the bound controls and Cancel/Escape.
class OpdSettingsWindow : public QWidget {
    Q_OBJECT
public:
    QPushButton* cmdCancel;
    const SettingsBinding& binding() const { return binding_; }

protected:
    explicit OpdSettingsWindow(QWidget* parent);
    // Binds the tagged controls made so far and loads them.
    void bindControls();
    QCheckBox* check(QWidget* parent, const char* name, const char* caption, const char* code, int x, int y, int w = 300);
    QLineEdit* text(QWidget* parent, const char* name, const char* caption, const char* code, int x, int y, int w = 160);

    QList<QWidget*> tagged_;
    SettingsBinding binding_{{}};
};

class frmOPDsett : public OpdSettingsWindow {
    Q_OBJECT
public:
    explicit frmOPDsett(QWidget* parent = nullptr);
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QCheckBox* chkreqtime;
    QCheckBox* chkhidepatno;
    QCheckBox* ChkhideRegtno;
    QPushButton* cmdOK;
    // The window's load (run by the opener).
    void loadoldvals();
    void save();
};

class frmOPDBillSetting : public OpdSettingsWindow {
    Q_OBJECT
public:
    explicit frmOPDBillSetting(QWidget* parent = nullptr);
    QTabWidget* SSTab1;
    QLabel* lblnote;
    QRadioButton* optdraft;
    QRadioButton* optwin;
    QPushButton* cmdOK;
    // The window's load (run by the opener).
    void LoadTunes();
    void save();
};

class frmOPDBillSettings : public OpdSettingsWindow {
    Q_OBJECT
public:
    explicit frmOPDBillSettings(QWidget* parent = nullptr);
    QTabWidget* SSTab1;
    QPushButton* cmdSave;
    // The window's load (run by the opener).
    void load() { bindControls(); }
    void save();
};

void registerOpdSettingsForms();

}  // namespace vitalora
