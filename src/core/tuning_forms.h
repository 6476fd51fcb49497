#pragma once
// The tag-bound settings windows; every input control carries the code of the setting it edits as
// its tag and is named after that code (a second control of one code gets "_1").
//
// frmSystunZq, "System Tunning", and frmSysTun, "Tunning Continues": a tab dialog (SSTab1) with
// "&OK" (Command1: saves the bound controls, rebuilds the cache, "Entries Saved", closes) and
// "&Cancel" (Command2; Escape alike: closes without writing). frmSysTun also enables the half-day
// hours box with "Allow half day", masks "Password For Target Financial" and offers "Help on Room
// Days Calculation" (cmdhelp, the room-days help window).
//
// frmopdtun, "OPD Tunning Settings": loads every tagged control, "&Save" (Command1) writes them all
// and stays open ("Data Saved"), "E&xit" (Command2) closes; Escape does nothing. Its printing box
// (syoprcprdwf) takes only D or W.
//
// Rules: tuning_pages.h; the binding pass: settings_binding.h.

#include "core/settings_binding.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

// What the three windows share: the pages built from their control table and the two buttons.
class TunedSettingsWindow : public QWidget {
    Q_OBJECT
public:
    QTabWidget* SSTab1;
    QPushButton* Command1;
    QPushButton* Command2;

    // The control of a setting code (the first when the code is bound twice).
    QWidget* control(const QString& code) const;
    void closeForm();

protected:
    TunedSettingsWindow(const char* name, const QString& caption, std::span<const TunedControl> controls,
                        int rowsPerColumn, const QString& okCaption, const QString& cancelCaption, QWidget* parent);
    void keyPressEvent(QKeyEvent* event) override;

    bool escapeCloses_ = true;
    QList<QWidget*> controls_;   // the tagged controls in window order
};

class frmSystunZq : public TunedSettingsWindow {
    Q_OBJECT
public:
    explicit frmSystunZq(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();
    // The save pass ("&OK").
    void save();
    const SettingsBinding& binding() const { return binding_; }

private:
    SettingsBinding binding_;
};

class frmSysTun : public TunedSettingsWindow {
    Q_OBJECT
public:
    explicit frmSysTun(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();
    void save();
    void AllowHalfDay();
    const SettingsBinding& binding() const { return binding_; }

    QPushButton* cmdhelp;

private:
    SettingsBinding binding_;
};

class frmopdtun : public TunedSettingsWindow {
    Q_OBJECT
public:
    explicit frmopdtun(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void loaddata();
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* printingBox_ = nullptr;
    bool checking_ = false;
};

// Registers the settings windows by name: these three, the regional and admission settings, the
// settings grid (systune) and the counter reset (resetcounters).
void registerSettingsForms();

}  // namespace vitalora
