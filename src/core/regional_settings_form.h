#pragma once
// frmRegionalSettings, "Regional Settings": the currency name, cents word and symbol (combo boxes
// bound by tag: their text is the value), the comma style (cmbComma: "Y" for lakhs, "N" for
// millions) and the date format (cmbDate, tagged syFDate: "B" British, "A" American), with two
// panels of examples. "&Ok" (cmdOk) saves the bound combos and the two choices in one transaction,
// rebuilds the settings cache, says "Entries Saved" and closes; "&Cancel" (cmdCancel) closes.
// The binding pass: settings_binding.h.

#include "core/settings_binding.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmRegionalSettings : public QWidget {
    Q_OBJECT
public:
    explicit frmRegionalSettings(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();

    QComboBox* cmbCurrName;
    QComboBox* cmbCurrCents;
    QComboBox* cmbCurrSymb;
    QComboBox* cmbComma;
    QComboBox* cmbDate;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    void save();
    void closeForm();

private:
    QList<QWidget*> controls_;
    SettingsBinding binding_;
};

}  // namespace vitalora
