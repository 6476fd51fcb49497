// The regional settings (combos bound by tag, the comma style and date format by list position)
// and the admission document settings ("1"/"2" flags, the guardian heading, the layout editors
// opened with the opener's document code, and the admission tuning's defaults).

#include "support/test_database.h"

#include "core/admission_settings_forms.h"
#include "core/regional_settings_form.h"
#include "data/common_settings.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vitalora::test {
namespace {

// Runs the settings forms against a real systun table and its cache. A test sets a row with store,
// opens a form, clicks its buttons, then checks the row with stored and the cached value with
// getTuning given the code alone.
class SettingsWindowsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        defineSettings();
        defineCommonSettings();
        // Read last, so that the cache starts from the rows as the definitions left them. Any
        // later direct change to systun needs the same reload before a form is opened.
        loadTuningCache();
    }
    static QString stored(const QString& code) { return getTuning(code, QStringLiteral("<none>"), &dbConnection()); }
    static void store(const QString& code, const QString& value)
    {
        // An update adds no row, so the code must be one that SetUp has defined.
        executeQuery(SqlFragment(QStringLiteral("update systun set value = ? where code = ?"), {value, code}));
        loadTuningCache();
    }
};

TEST_F(SettingsWindowsTest, RegionalChoicesLoadAndSaveByPositionAndTypedTextsAsTyped)
{
    // The lower-case letter must still select the American format; saving then writes it back as
    // "A".
    store(QStringLiteral("syFDate"), QStringLiteral("a"));
    store(QStringLiteral("sycurrcomm"), QStringLiteral("N"));
    store(QStringLiteral("sycurrsymb"), QStringLiteral("USD"));
    {
        frmRegionalSettings form;
        form.load();
        EXPECT_EQ(form.cmbDate->currentText(), u"American(MMM/dd/yyyy)");
        EXPECT_EQ(form.cmbComma->currentText(), u"Million Style");
        EXPECT_EQ(form.cmbCurrSymb->currentText(), u"USD");
        EXPECT_EQ(form.cmbCurrName->currentText(), u"Rupees");
        // The comma style is stored by list position: index 0 becomes "Y" and index 1 becomes "N",
        // whatever the entries' texts say.
        form.cmbComma->setCurrentIndex(0);
        // The spaces around EUR must reach the row, which shows that the symbol is not trimmed.
        form.cmbCurrSymb->setEditText(QStringLiteral(" EUR "));
        // Expected before the click, because the message comes up while click() is still running.
        ui().expectMessage(QStringLiteral("Entries Saved"));
        form.cmdOk->click();
    }
    // The currency name and the cents were not touched here, so their values show that a save
    // keeps what the form loaded.
    const std::pair<const char*, const char*> saved[] = {{"syFDate", "A"},
                                                         {"sycurrcomm", "Y"},
                                                         {"sycurrsymb", " EUR "},
                                                         {"sycurrsname", "Rupees"},
                                                         {"sycurrcent", "Paise"}};
    for (const auto& [code, value] : saved) {
        EXPECT_EQ(stored(QString::fromLatin1(code)), QString::fromLatin1(value)) << code;
        // The test does not reload the cache after the click, so this passes only if the save
        // itself refreshes it.
        EXPECT_EQ(getTuning(QString::fromLatin1(code)), QString::fromLatin1(value)) << code;
    }

    frmRegionalSettings again;
    again.load();
    // Only a letter is stored for the date, never the typed text: a format outside the list ends
    // as "B", although the row held "A" from the first save.
    again.cmbDate->setEditText(QStringLiteral("dd.MM.yy"));   // a format of the user's own
    again.cmbComma->setCurrentIndex(1);
    ui().expectMessage(QStringLiteral("Entries Saved"));
    again.cmdOk->click();
    EXPECT_EQ(stored(QStringLiteral("syFDate")), u"B");
    EXPECT_EQ(stored(QStringLiteral("sycurrcomm")), u"N");
}

TEST_F(SettingsWindowsTest, ARegionalCodeWithoutItsRowHidesItsBoxAndCancelWritesNothing)
{
    executeQuery(SqlFragment(QStringLiteral("delete from systun where code = 'sycurrcent'")));
    loadTuningCache();
    frmRegionalSettings form;
    form.load();
    // isHidden is true only for a widget hidden explicitly; isVisible would be false for every box
    // here, as the form is never shown.
    EXPECT_TRUE(form.cmbCurrCents->isHidden());
    form.cmbCurrName->setEditText(QStringLiteral("Dinar"));
    form.cmdCancel->click();
    EXPECT_EQ(stored(QStringLiteral("sycurrsname")), u"Rupees");
    ui().expectMessage(QStringLiteral("Entries Saved"));
    // The same form still holds "Dinar" after the cancel, so OK now saves it.
    form.cmdOk->click();
    // Saving must not bring back the deleted row.
    EXPECT_EQ(stored(QStringLiteral("sycurrcent")), u"<none>");
    EXPECT_EQ(stored(QStringLiteral("sycurrsname")), u"Dinar");
}

TEST_F(SettingsWindowsTest, AdmissionFormSettingsNormaliseTheirFlagsAndStayOpen)
{
    store(QStringLiteral("systime"), QStringLiteral("Y"));   // not "1": shows unticked
    // An empty value counts as the draft choice: optprint_1 is checked, only cmdDraft is enabled,
    // and the save writes "2".
    store(QStringLiteral("syswinprint"), QStringLiteral(""));
    frmsettingadmission form;
    // Shown so that isVisible can tell, after the save, whether the form stayed open.
    form.show();
    EXPECT_TRUE(form.optprint_1->isChecked());
    EXPECT_FALSE(form.cmdWindows->isEnabled());
    EXPECT_TRUE(form.cmdDraft->isEnabled());
    EXPECT_FALSE(form.chkTime->isChecked());
    EXPECT_TRUE(form.chkOperator->isChecked());
    EXPECT_EQ(form.txtGuardian->text(), u"Guardian Name");

    ui().expectMessage(QStringLiteral("Data Saved"));
    form.cmdSave->click();
    EXPECT_TRUE(form.isVisible());
    const std::pair<const char*, const char*> normalised[] = {{"syswinprint", "2"},
                                                              {"systime", "2"},
                                                              {"sysoperator", "1"},
                                                              {"sysrundate", "1"},
                                                              {"gaurdaas", "Guardian Name"}};
    for (const auto& [code, value] : normalised)
        EXPECT_EQ(stored(QString::fromLatin1(code)), QString::fromLatin1(value)) << code;

    form.optprint_0->click();
    EXPECT_TRUE(form.cmdWindows->isEnabled());
    EXPECT_FALSE(form.cmdDraft->isEnabled());
    // The trailing space is part of the heading and must survive the save.
    form.txtGuardian->setText(QStringLiteral("S/o, D/o, W/o "));
    ui().expectMessage(QStringLiteral("Data Saved"));
    form.cmdSave->click();
    EXPECT_EQ(getTuning(QStringLiteral("syswinprint")), u"1");
    EXPECT_EQ(getTuning(QStringLiteral("gaurdaas")), u"S/o, D/o, W/o ");
}

TEST_F(SettingsWindowsTest, TheLayoutEditorsOpenForTheOpenersDocument)
{
    QVariantMap draftMembers;
    // A plain widget takes the editor's place and the factory keeps the members it was handed, so
    // the test can read the document code.
    registerForm(QStringLiteral("frmbillset"), {[&](const QVariantMap& members) -> QWidget* {
                                                    draftMembers = members;
                                                    auto* stand = new QWidget;
                                                    stand->setObjectName(QStringLiteral("frmbillset"));
                                                    return stand;
                                                },
                                                {}});
    frmsettingadmission form;
    form.code = QStringLiteral("ACF");
    // cmdDraft is enabled only under this choice, and click() on a disabled button does nothing.
    form.optprint_1->click();
    form.cmdDraft->click();
    EXPECT_EQ(draftMembers.value(QStringLiteral("BCODE")).toString(), u"ACF");
    // The draft editor is left open by the click, so it is found by its object name and deleted
    // here.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmbillset")
            w->deleteLater();

    QVariantMap windowsMembers;
    registerForm(QStringLiteral("frmIPDBillSttings"), {[&](const QVariantMap& members) -> QWidget* {
                                                           windowsMembers = members;
                                                           auto* stand = new QWidget;
                                                           stand->setObjectName(QStringLiteral("frmIPDBillSttings"));
                                                           return stand;
                                                       },
                                                       {}});
    // Set before the click, which does not return until the modal form closes. This editor takes
    // the document code as "code", the draft one as "BCODE".
    modal().expectForm(QStringLiteral("frmIPDBillSttings"), [](QWidget* w) { w->close(); });
    form.optprint_0->click();
    form.cmdWindows->click();
    EXPECT_EQ(windowsMembers.value(QStringLiteral("code")).toString(), u"ACF");
}

TEST_F(SettingsWindowsTest, AdmissionTuningSavesTheDefaultsAsTyped)
{
    frmadmissiontuning form;
    // The boxes are filled by the constructor; no load() is needed, unlike the regional form.
    EXPECT_EQ(form.txtReligion->text(), u"HINDU");
    EXPECT_EQ(form.txtNation->text(), u"INDIAN");
    form.txtNation->setText(QStringLiteral(" Nepali"));
    ui().expectMessage(QStringLiteral("Entries Saved"));
    form.cmdOk->click();
    // The leading space is kept, and the untouched religion is saved as it was loaded.
    EXPECT_EQ(getTuning(QStringLiteral("defnation")), u" Nepali");
    EXPECT_EQ(stored(QStringLiteral("defreligion")), u"HINDU");
}

}  // namespace
}  // namespace vitalora::test
