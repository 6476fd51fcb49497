// The tag-bound settings windows: the load pass (duplicate codes, codes without a row), the save of
// the bound controls whether or not their page was ever shown, in one transaction, read back by
// getTuning after the cache rebuild; frmSysTun's half-day box and its password, stored sealed and
// never shown back; frmopdtun's
// load, save and D/W box; pictures of "System Tunning".

#include "refusing_trigger.h"
#include "support/screenshot.h"

#include "core/main_window.h"
#include "core/tuning_forms.h"
#include "data/app_state.h"
#include "data/common_settings.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/secret_store.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace vitalora::test {
namespace {

class TuningFormsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        defineSettings();
        defineCommonSettings();
        // Window settings that neither catalogue seeds: rows made as another installation has them.
        QStringList rows;
        for (const char* code : {"sybillh1", "sybillh2", "sysmbillh1", "sysmbillf5", "syopblhd1", "sybilltop",
                                 "sychkhalf", "syoprcprdwf", "syopcdcnref", "SYOPQTY"})
            rows.append(QString::fromLatin1(code) + QStringLiteral("`window setting``C`1"));
        seedSettings(rows);
        loadTuningCache();
    }

    static QString stored(const QString& code) { return getTuning(code, QStringLiteral("<none>"), &dbConnection()); }
    static void store(const QString& code, const QString& value)
    {
        executeQuery(SqlFragment(QStringLiteral("update systun set value = ? where code = ?"), {value, code}));
    }
    template <typename W> static W* find(QWidget& form, const char* name)
    {
        auto* w = form.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

TEST_F(TuningFormsTest, EveryBoundControlIsSavedAndReadBackAlsoOnPagesNeverShown)
{
    store(QStringLiteral("sybillh1"), QStringLiteral("  City Hospital "));
    store(QStringLiteral("syipchnAdm"), QStringLiteral("y"));
    loadTuningCache();

    frmSystunZq form;   // never shown: no control of it is visible
    form.load();
    EXPECT_GT(form.binding().boundControls().size(), 100);
    for (QWidget* control : form.findChildren<QWidget*>())
        if (!SettingsBinding::codeOf(control).isEmpty()) {
            EXPECT_EQ(form.binding().isBound(control), keyExists(app().tuningCache, SettingsBinding::codeOf(control)))
                << control->objectName().toStdString();
        }
    EXPECT_EQ(find<QLineEdit>(form, "sybillh1")->text(), u"  City Hospital ");
    EXPECT_TRUE(find<QCheckBox>(form, "syipchnAdm")->isChecked());

    find<QLineEdit>(form, "sysmbillf5")->setText(QStringLiteral(" last page, last box "));
    find<QLineEdit>(form, "sybilltop")->setText(QStringLiteral("3"));
    find<QCheckBox>(form, "syipchnAdm")->setCheckState(Qt::PartiallyChecked);   // grey: stored N
    find<QCheckBox>(form, "SYOPQTY")->setChecked(true);
    ui().expectMessage(QStringLiteral("Entries Saved"));
    form.Command1->click();

    const std::pair<const char*, const char*> expected[] = {
        {"sysmbillf5", " last page, last box "}, {"sybilltop", "3"}, {"syipchnAdm", "N"}, {"SYOPQTY", "Y"},
        {"sybillh1", "  City Hospital "},
    };
    for (const auto& [code, value] : expected) {
        EXPECT_EQ(getTuning(QString::fromLatin1(code)), QString::fromLatin1(value)) << code;
        EXPECT_EQ(stored(QString::fromLatin1(code)), QString::fromLatin1(value)) << code;
    }
}

TEST_F(TuningFormsTest, ACodeWithoutItsRowIsHiddenAndNeverWrittenWhileTheOthersSave)
{
    executeQuery(SqlFragment(QStringLiteral("delete from systun where code = ?"), {QStringLiteral("syipallwprv")}));
    loadTuningCache();
    frmSystunZq form;
    form.load();
    auto* orphan = find<QCheckBox>(form, "syipallwprv");
    EXPECT_TRUE(orphan->isHidden());
    EXPECT_FALSE(form.binding().isBound(orphan));

    find<QLineEdit>(form, "syopblhd1")->setText(QStringLiteral("OPD"));
    ui().expectMessage(QStringLiteral("Entries Saved"));
    form.Command1->click();
    EXPECT_EQ(stored(QStringLiteral("syopblhd1")), u"OPD");
    EXPECT_EQ(stored(QStringLiteral("syipallwprv")), u"<none>");
}

TEST_F(TuningFormsTest, ADuplicatedCodeIsReportedAndHiddenWhileCaseVariantsBindApart)
{
    store(QStringLiteral("sybillh2"), QStringLiteral("second"));
    loadTuningCache();
    QWidget form;
    auto* first = tagged(new QLineEdit(&form), QStringLiteral("sybillh2"));
    auto* again = tagged(new QLineEdit(&form), QStringLiteral(" sybillh2 "));
    again->setObjectName(QStringLiteral("txtAgain"));
    auto* otherCase = tagged(new QLineEdit(&form), QStringLiteral("SYBILLH2"));
    auto* label = tagged(new QLabel(&form), QStringLiteral("sybillh3"));   // labels are never bound
    auto* blank = tagged(new QLineEdit(&form), QStringLiteral("   "));

    SettingsBinding binding(controlsInOrder(&form));
    ui().expectMessage(QStringLiteral("txtAgain err"))
        .expectMessage(QStringLiteral("Following value sybillh2 is duplicated"));
    binding.load();
    EXPECT_TRUE(binding.isBound(first));
    EXPECT_FALSE(binding.isBound(again));
    EXPECT_TRUE(again->isHidden());
    EXPECT_TRUE(binding.isBound(otherCase));   // the cache finds it without regard to case
    EXPECT_EQ(otherCase->text(), u"second");
    EXPECT_FALSE(binding.isBound(label));
    EXPECT_FALSE(binding.isBound(blank));

    // The window that names only the duplicate.
    SettingsBinding quiet(controlsInOrder(&form), false);
    ui().expectMessage(QStringLiteral("Following value sybillh2 is duplicated"));
    quiet.load();
}

TEST_F(TuningFormsTest, AFailedWriteLeavesEverySettingAndTheCacheAsTheyWere)
{
    refuseRowsWhere(QStringLiteral("systun"), QStringLiteral("value"), QStringLiteral("REFUSED"));
    const QString before = stored(QStringLiteral("syopblhd1"));
    frmSystunZq form;
    form.load();
    form.show();
    find<QLineEdit>(form, "syopblhd1")->setText(QStringLiteral("written first"));   // a page before the refused box
    find<QLineEdit>(form, "sysmbillh1")->setText(QStringLiteral("refused"));
    ui().expectMessage(QString());   // the database's refusal
    form.Command1->click();
    EXPECT_TRUE(form.isVisible());   // the window stays open with what was typed
    EXPECT_EQ(stored(QStringLiteral("syopblhd1")), before);
    EXPECT_EQ(getTuning(QStringLiteral("syopblhd1")), before);
}

TEST_F(TuningFormsTest, CancelAndEscapeCloseWithoutWriting)
{
    const QString before = stored(QStringLiteral("sybillh1"));
    for (const bool escape : {false, true}) {
        frmSystunZq form;
        form.load();
        form.show();
        find<QLineEdit>(form, "sybillh1")->setText(QStringLiteral("not kept"));
        if (escape)
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            form.Command2->click();
        EXPECT_FALSE(form.isVisible()) << escape;
        EXPECT_EQ(stored(QStringLiteral("sybillh1")), before) << escape;
    }
}

TEST_F(TuningFormsTest, ContinuedWindowGatesTheHalfDayHoursMasksThePasswordAndHidesCodesWithoutRows)
{
    store(QStringLiteral("sychkalhalf"), QStringLiteral("N"));
    store(QStringLiteral("sychkhalf"), QStringLiteral("4"));
    loadTuningCache();
    frmSysTun form;
    form.load();
    auto* halfDay = find<QCheckBox>(form, "sychkalhalf");
    auto* hours = find<QLineEdit>(form, "sychkhalf");
    EXPECT_FALSE(hours->isEnabled());
    halfDay->click();
    EXPECT_TRUE(hours->isEnabled());
    halfDay->click();
    EXPECT_FALSE(hours->isEnabled());
    EXPECT_EQ(find<QLineEdit>(form, "sypwdtarget")->echoMode(), QLineEdit::Password);
    // In neither settings catalogue: no row, so no box.
    EXPECT_TRUE(find<QCheckBox>(form, "synewopdvis")->isHidden());

    registerMainWindowForms();
    modal().expectForm(QStringLiteral("frmHelponRoom"), [](QWidget* help) { help->close(); });
    form.cmdhelp->click();

    hours->setText(QStringLiteral("6"));   // a disabled box is saved too
    ui().expectMessage(QStringLiteral("Entries Saved"));
    form.Command1->click();
    EXPECT_EQ(getTuning(QStringLiteral("sychkhalf")), u"6");
    EXPECT_EQ(stored(QStringLiteral("sychkalhalf")), u"N");
}

TEST_F(TuningFormsTest, TheTargetAccountsPasswordIsStoredSealedAndNeverShownBack)
{
    store(QStringLiteral("sypwdtarget"), QStringLiteral("clear pw")); // as an earlier program stored it
    loadTuningCache();
    const auto save = [this](const QString& typed) {
        frmSysTun form;
        form.load();
        auto* box = find<QLineEdit>(form, "sypwdtarget");
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_EQ(box->placeholderText(), u"(stored)");
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        box->setFocus();
        QTest::keyClicks(box, typed);
        form.Command1->click();
    };
    ui().expectMessage(QStringLiteral("Entries Saved"));
    save(QString()); // left blank: kept, sealed now
    EXPECT_TRUE(isSealedSecret(stored(QStringLiteral("sypwdtarget"))));
    EXPECT_EQ(openSecret(stored(QStringLiteral("sypwdtarget")), dbConnection()), u"clear pw");

    // The box takes 100 characters, all of them held sealed.
    ui().expectMessage(QStringLiteral("Entries Saved"));
    save(QString(101, u'k'));
    EXPECT_EQ(openSecret(stored(QStringLiteral("sypwdtarget")), dbConnection()), QString(100, u'k'));

    ui().expectMessage(QStringLiteral("Entries Saved"));
    save(QStringLiteral("Ledger#7"));
    const QString sealed = stored(QStringLiteral("sypwdtarget"));
    EXPECT_FALSE(sealed.contains(QStringLiteral("Ledger")));
    EXPECT_EQ(openSecret(sealed, dbConnection()), u"Ledger#7");

    // A workstation without the key stores no password and is told how to bring the key.
    QTemporaryDir bare;
    qputenv("VITALORA_CONFIG", bare.path().toUtf8());
    ui().expectMessage(missingKeyMessage());
    save(QStringLiteral("other"));
    EXPECT_EQ(stored(QStringLiteral("sypwdtarget")), sealed);
}

TEST_F(TuningFormsTest, OpdWindowSavesEveryTaggedControlStaysOpenAndTakesOnlyDOrW)
{
    store(QStringLiteral("syopcdcnref"), QStringLiteral("Y"));
    loadTuningCache();
    frmopdtun form;
    form.loaddata();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // One code, two check boxes: both show it.
    EXPECT_TRUE(find<QCheckBox>(form, "syopcdcnref")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(form, "syopcdcnref_1")->isChecked());

    auto* printing = find<QLineEdit>(form, "syoprcprdwf");
    form.SSTab1->setCurrentIndex(2);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (const char* typed : {"", " x "}) {
        printing->setFocus();
        printing->setText(QString::fromLatin1(typed));
        ui().expectMessage(QStringLiteral("Please select D for Dos Print or W for Windows Print"));
        form.Command1->setFocus();
        EXPECT_TRUE(printing->hasFocus()) << typed;
    }
    printing->setText(QStringLiteral(" w"));
    form.Command1->setFocus();
    EXPECT_EQ(printing->text(), u"W");

    find<QCheckBox>(form, "syopcdcnref_1")->setChecked(false);   // the later box is written last
    ui().expectMessage(QStringLiteral("Data Saved"));
    form.Command1->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(getTuning(QStringLiteral("syoprcprdwf")), u"W");
    EXPECT_EQ(stored(QStringLiteral("syopcdcnref")), u"N");

    QTest::keyClick(&form, Qt::Key_Escape);   // does nothing here
    EXPECT_TRUE(form.isVisible());
}

TEST_F(TuningFormsTest, SystemTunningPicture)
{
    // As on a database that holds every setting of the windows.
    QStringList rows;
    for (const auto controls : {systunZqControls(), sysTunControls()})
        for (const TunedControl& c : controls)
            rows.append(QString::fromLatin1(c.code) + QStringLiteral("`window setting``C`1"));
    seedSettings(rows);
    loadTuningCache();
    frmSystunZq form;
    form.load();
    EXPECT_EQ(form.binding().boundControls().size(), 148);
    saveScreenshot(form, QStringLiteral("frmSystunZq"));
    form.SSTab1->setCurrentIndex(4);   // "General", the fullest page
    saveScreenshot(form, QStringLiteral("frmSystunZq-general"));
    frmSysTun continued;
    continued.load();
    saveScreenshot(continued, QStringLiteral("frmSysTun"));
}

}  // namespace
}  // namespace vitalora::test
