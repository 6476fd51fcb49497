#include "core/regional_settings_form.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace vitalora {

namespace {

const QString kAmerican = QStringLiteral("American(MMM/dd/yyyy)");
const QString kMillions = QStringLiteral("Million Style");

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, int y, const QString& label)
{
    auto* caption = new QLabel(label, parent);
    caption->setGeometry(16, y, 130, 22);
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    box->addItems(items);
    box->setGeometry(150, y, 200, 24);
    return box;
}

QGroupBox* examples(QWidget* parent, const char* name, const QList<QStringList>& rows, int y)
{
    auto* panel = named(new QGroupBox(parent), name);
    panel->setGeometry(370, y, 370, 22 + 22 * int(rows.size()));
    auto* grid = new QGridLayout(panel);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid->addWidget(new QLabel(rows[r][c], panel), r, c);
    return panel;
}

}  // namespace

frmRegionalSettings::frmRegionalSettings(QWidget* parent) : QWidget(parent), binding_({}, false)
{
    setObjectName(QStringLiteral("frmRegionalSettings"));
    setWindowTitle(QStringLiteral("Regional Settings"));
    setFixedSize(760, 280);

    cmbCurrName = tagged(combo(this, "cmbCurrName", {QStringLiteral("Rupees"), QStringLiteral("Dollar")}, 20,
                               QStringLiteral("Currency Name")),
                         QStringLiteral("sycurrsname"));
    cmbCurrCents = tagged(combo(this, "cmbCurrCents", {QStringLiteral("Paise"), QStringLiteral("Cents")}, 56,
                                QStringLiteral("Currency Cents")),
                          QStringLiteral("sycurrcent"));
    cmbCurrSymb =
        tagged(combo(this, "cmbCurrSymb", {QStringLiteral("Rs."), QStringLiteral("USD"), QStringLiteral("GKP")}, 92,
                     QStringLiteral("Currency Symbol")),
               QStringLiteral("sycurrsymb"));
    cmbComma = combo(this, "cmbComma", {QStringLiteral("Lakhs Style"), kMillions}, 128, QStringLiteral("Comma Style"));
    cmbDate = tagged(
        combo(this, "cmbDate", {QStringLiteral("British(dd/MMM/yyyy)"), kAmerican}, 164, QStringLiteral("Date Format")),
        QStringLiteral("syFDate"));
    examples(
        this, "Frame1",
        {{QStringLiteral("For Eg "), QStringLiteral("Name"), QStringLiteral("Symbol"), QStringLiteral("Cents")},
         {QStringLiteral("Indian Rupees "), QStringLiteral("Rupees "), QStringLiteral("Rs."), QStringLiteral("Paise")},
         {QStringLiteral("US Dollar"), QStringLiteral("Dollar"), QStringLiteral("USD"), QStringLiteral("Cent")}},
        14);
    examples(this, "Frame2",
             {{QStringLiteral("For Eg Figure of    123456789")},
              {QStringLiteral("Lakh Style              12,34,56,789")},
              {QStringLiteral("Million Style            123,456,789")}},
             120);
    cmdOk = button(QStringLiteral("&Ok"), "cmdOk", this);
    cmdOk->setGeometry(250, 232, 100, 30);
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(370, 232, 100, 30);
    connect(cmdOk, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { closeForm(); });
    installFormKeys(this);

    controls_ = {cmbCurrName, cmbCurrCents, cmbCurrSymb, cmbComma, cmbDate};
    binding_ = SettingsBinding(controls_, false);
    closeOnEscape(this, [this] { closeForm(); });
}

void frmRegionalSettings::load()
{
    binding_.load();
    cmbComma->setCurrentIndex(isYes(getTuning(QStringLiteral("sycurrcomm"), QStringLiteral("Y"))) ? 0 : 1);
    cmbDate->setCurrentIndex(getTuning(QStringLiteral("syFDate")).trimmed().toUpper() == u"A" ? 1 : 0);
}

void frmRegionalSettings::save()
{
    bool saved = false;
    runHandler(this, QStringLiteral("frmRegionalSettings save"), [this, &saved] {
        TunedValues values = binding_.values();
        // The two choices are stored by list position; a text of the user's own counts as the first.
        const QString date = cmbDate->currentText() == kAmerican ? QStringLiteral("A") : QStringLiteral("B");
        values.removeIf([](const auto& v) { return v.first.compare(u"syFDate", Qt::CaseInsensitive) == 0; });
        if (keyExists(app().tuningCache, QStringLiteral("syFDate")))
            values.append({QStringLiteral("syFDate"), date});
        if (keyExists(app().tuningCache, QStringLiteral("sycurrcomm")))
            values.append({QStringLiteral("sycurrcomm"),
                           cmbComma->currentText() == kMillions ? QStringLiteral("N") : QStringLiteral("Y")});
        saveTunedValues(values);
        saved = true;
    });
    if (!saved)
        return;
    msgBox(QStringLiteral("Entries Saved"));
    closeForm();
}

void frmRegionalSettings::closeForm()
{
    closeFormWindow(this);
}

}  // namespace vitalora
