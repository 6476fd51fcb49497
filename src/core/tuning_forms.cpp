/*
 * Builds tabbed settings windows from tables of TunedControl entries and registers them, with the
 * other settings forms, for opening by name. The base constructor lays out the tagged controls and
 * connects the cancel button, and each derived window connects its own save. After construction
 * the registered load step fills the controls, and save later writes their values back inside
 * runHandler. Two of the windows work through a SettingsBinding made from controls_, while
 * frmopdtun walks controls_ itself.
 */
#include "core/tuning_forms.h"

#include "core/admission_settings_forms.h"
#include "core/counter_reset_form.h"
#include "core/handler_guard.h"
#include "core/regional_settings_form.h"
#include "core/tuning_grid_form.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/settings_store.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace vitalora {

namespace {

// Pixel measures of the grid on each page. A text box starts kLabelWidth into its column, and one
// that is not for a number gets the rest: 390 - 240 - 16 = 134.
constexpr int kTunedRowHeight = 26;
constexpr int kTunedColumnWidth = 390;
constexpr int kLabelWidth = 240;
constexpr int kPageTop = 12;
constexpr int kPageLeft = 12;

// Fills the tab dialog with the pages of the table, each page's controls in columns.
QList<QWidget*> buildPages(QTabWidget* tabs, std::span<const TunedControl> controls, int rowsPerColumn)
{
    QList<QWidget*> made;
    QHash<QString, int> seen;   // codes already given a control: a second one is named <code>_1
    QWidget* page = nullptr;
    QString pageCaption;
    int index = 0;
    for (const TunedControl& c : controls) {
        const QString caption = QString::fromUtf8(c.page);
        // Entries of one page must stand together in the table. A tab is opened whenever the
        // caption differs from the previous entry's, so a caption that came back later would get a
        // second tab.
        if (!page || caption != pageCaption) {
            page = new QWidget(tabs);
            page->setObjectName(QStringLiteral("page_%1").arg(tabs->count()));
            tabs->addTab(page, caption);
            pageCaption = caption;
            index = 0;
        }
        const QString code = QString::fromLatin1(c.code);
        // Counting ignores case. The first control keeps the plain code as its name, the second
        // gets _1 and the third _2, so a lookup by the plain code has one answer.
        const int twice = seen.value(code.toLower(), 0);
        seen[code.toLower()] = twice + 1;
        const QString name = twice ? QStringLiteral("%1_%2").arg(code).arg(twice) : code;

        // Columns are filled from top to bottom. With 14 rows per column, index 15 falls in column
        // 1, row 1, which gives x = 12 + 390 = 402 and y = 12 + 26 = 38.
        const int x = kPageLeft + (index / rowsPerColumn) * kTunedColumnWidth;
        const int y = kPageTop + (index % rowsPerColumn) * kTunedRowHeight;
        ++index;
        const QString text = QString::fromUtf8(c.caption);
        if (c.kind == TunedKind::Check) {
            // The tag is the plain code even when the object name has a suffix, so two controls of
            // one code stay tied to the same setting. A check box shows its own caption and
            // therefore gets no separate label.
            auto* box = tagged(new QCheckBox(text, page), code);
            box->setObjectName(name);
            box->setGeometry(x, y, kTunedColumnWidth - 12, kTunedRowHeight - 4);
            box->setToolTip(text);
            made.append(box);
            continue;
        }
        if (!text.isEmpty()) {
            auto* label = new QLabel(text, page);
            // AllowHalfDay finds the label of the hours box by this prefix and the code, so the
            // prefix must stay the same in both places.
            label->setObjectName(QStringLiteral("lbl") + name);
            label->setGeometry(x, y, kLabelWidth - 6, kTunedRowHeight - 4);
            label->setToolTip(text);
        }
        auto* box = tagged(new QLineEdit(page), code);
        box->setObjectName(name);
        const int width = c.kind == TunedKind::Number ? 70 : kTunedColumnWidth - kLabelWidth - 16;
        box->setGeometry(x + kLabelWidth, y, width, kTunedRowHeight - 4);
        made.append(box);
    }
    return made;
}

int columnsNeeded(std::span<const TunedControl> controls, int rowsPerColumn)
{
    // Finds the fullest page and rounds its columns up: 15 controls at 14 rows give (15 + 13) / 14
    // = 2. Starting from 1 keeps one column even for an empty table.
    QHash<QString, int> perPage;
    int most = 1;
    for (const TunedControl& c : controls)
        most = std::max(most, ++perPage[QString::fromUtf8(c.page)]);
    return (most + rowsPerColumn - 1) / rowsPerColumn;
}

}  // namespace

TunedSettingsWindow::TunedSettingsWindow(const char* name, const QString& caption,
                                         std::span<const TunedControl> controls, int rowsPerColumn,
                                         const QString& okCaption, const QString& cancelCaption, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    // All tabs share one size, so the fullest page sets the width and the rows per column set the
    // height.
    const int pageWidth = kPageLeft * 2 + columnsNeeded(controls, rowsPerColumn) * kTunedColumnWidth;
    const int pageHeight = kPageTop * 2 + rowsPerColumn * kTunedRowHeight;
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    SSTab1->setGeometry(8, 8, pageWidth, pageHeight + 30);
    // Must be filled in this constructor: derived windows hand controls_ to their binding in the
    // initialiser list, which runs right after the base is built.
    controls_ = buildPages(SSTab1, controls, rowsPerColumn);
    const int buttonsTop = SSTab1->geometry().bottom() + 12;
    Command1 = button(okCaption, "Command1", this);
    Command1->setGeometry(pageWidth / 2 - 110, buttonsTop, 100, 30);
    Command2 = button(cancelCaption, "Command2", this);
    Command2->setGeometry(pageWidth / 2 + 10, buttonsTop, 100, 30);
    setFixedSize(pageWidth + 16, buttonsTop + 42);
    // Command1 is left unconnected here, because saving differs between the windows.
    connect(Command2, &QPushButton::clicked, this, [this] { closeForm(); });
    installFormKeys(this);
}

QWidget* TunedSettingsWindow::control(const QString& code) const
{
    // Object names are matched exactly, including case. The result is null when no control has
    // that name.
    return findChild<QWidget*>(code);
}

void TunedSettingsWindow::closeForm()
{
    closeFormWindow(this);
}

void TunedSettingsWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape ends here in both cases. With escapeCloses_ off it is swallowed and does not travel
    // on to the base class.
    if (event->key() == Qt::Key_Escape) {
        if (escapeCloses_)
            closeForm();
        return;
    }
    QWidget::keyPressEvent(event);
}

frmSystunZq::frmSystunZq(QWidget* parent)
    : TunedSettingsWindow("frmSystunZq", QStringLiteral("System Tunning"), systunZqControls(), 14,
                          QStringLiteral("&OK"), QStringLiteral("&Cancel"), parent),
      binding_(controls_)
{
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
}

void frmSystunZq::load()
{
    binding_.load();
}

void frmSystunZq::save()
{
    // Set only after binding_.save() has returned. When the save fails, the flag stays false, so
    // no success message appears and the window stays open.
    bool saved = false;
    runHandler(this, QStringLiteral("frmSystunZq save"), [this, &saved] {
        binding_.save();
        saved = true;
    });
    if (!saved)
        return;
    msgBox(QStringLiteral("Entries Saved"));
    closeForm();
}

frmSysTun::frmSysTun(QWidget* parent)
    : TunedSettingsWindow("frmSysTun", QStringLiteral("Tunning Continues"), sysTunControls(), 18, QStringLiteral("&OK"),
                          QStringLiteral("&Cancel"), parent),
      binding_(controls_)
{
    // The table decides which controls exist, so lookups by code are checked for null before use.
    if (auto* password = findChild<QLineEdit*>(QStringLiteral("sypwdtarget"))) {
        password->setEchoMode(QLineEdit::Password);
        password->setMaxLength(kSettingValueWidth);
    }
    cmdhelp = button(QStringLiteral("Help on Room Days Calculation"), "cmdhelp", this);
    cmdhelp->setGeometry(16, Command1->y(), 230, 30);
    connect(cmdhelp, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmSysTun help"), [] { openForm(QStringLiteral("frmHelponRoom"), {}, true); });
    });
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    if (auto* halfDay = findChild<QCheckBox*>(QStringLiteral("sychkalhalf")))
        connect(halfDay, &QCheckBox::clicked, this, [this] { AllowHalfDay(); });
}

void frmSysTun::load()
{
    binding_.load();
    // The clicked signal comes from the user and not from a state set by code, so the hours box
    // has to be brought in line by hand once the values are loaded.
    AllowHalfDay();
}

void frmSysTun::AllowHalfDay()
{
    auto* halfDay = findChild<QCheckBox*>(QStringLiteral("sychkalhalf"));
    // A missing check box counts as not allowed, which leaves the hours box and its label
    // disabled.
    const bool allowed = halfDay && halfDay->isChecked();
    for (const char* name : {"sychkhalf", "lblsychkhalf"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(allowed);
}

void frmSysTun::save()
{
    // Works as in frmSystunZq: the message and the closing depend on the binding's save having run
    // to its end.
    bool saved = false;
    runHandler(this, QStringLiteral("frmSysTun save"), [this, &saved] {
        binding_.save();
        saved = true;
    });
    if (!saved)
        return;
    msgBox(QStringLiteral("Entries Saved"));
    closeForm();
}

frmopdtun::frmopdtun(QWidget* parent)
    : TunedSettingsWindow("frmopdtun", QStringLiteral("OPD Tunning Settings"), opdTunControls(), 16,
                          QStringLiteral("&Save"), QStringLiteral("E&xit"), parent)
{
    // Read when a key is pressed, so it is early enough to change it after the base constructor.
    escapeCloses_ = false;
    // Kept because eventFilter recognises the box by this pointer. It stays null when the table
    // has no such control, and then no check takes place.
    printingBox_ = findChild<QLineEdit*>(QStringLiteral("syoprcprdwf"));
    if (printingBox_)
        printingBox_->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
}

void frmopdtun::loaddata()
{
    // Text boxes go through updtcheckbox as well as check boxes. A control without a code is
    // passed over.
    for (QWidget* control : controls_) {
        const QString code = SettingsBinding::codeOf(control);
        if (!code.isEmpty())
            SettingsBinding::updtcheckbox(control, code);
    }
}

void frmopdtun::save()
{
    bool saved = false;
    runHandler(this, QStringLiteral("frmopdtun save"), [this, &saved] {
        // Values are gathered first and handed over in one call, so a failure while reading a
        // control comes before anything is written. A code with two controls is listed twice, in
        // window order.
        TunedValues values;
        for (QWidget* control : controls_) {
            const QString code = SettingsBinding::codeOf(control);
            // Only a setting that has its row can be written; the others have nothing to keep.
            if (!code.isEmpty() && keyExists(app().tuningCache, code))
                values.append({code, SettingsBinding::controlValue(control)});
        }
        saveTunedValues(values);
        saved = true;
    });
    if (saved)
        msgBox(QStringLiteral("Data Saved"));
}

bool frmopdtun::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == printingBox_ && event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command2)) {
        // The message box and setFocus below move the focus themselves. The flag keeps those moves
        // from starting the check again while it is still running.
        checking_ = true;
        // The cleaned text goes back into the box, so save picks up the same form: " d " becomes
        // "D" and passes. An empty box is refused like any other letter and gets the focus back.
        printingBox_->setText(printingBox_->text().trimmed().toUpper());
        const QString kind = printingBox_->text();
        if (kind != u"D" && kind != u"W") {
            msgBox(QStringLiteral("Please select D for Dos Print or W for Windows Print"));
            printingBox_->setFocus();
        }
        checking_ = false;
    }
    // The event is passed on after the check too, so the line edit still does its own work on
    // losing focus.
    return TunedSettingsWindow::eventFilter(watched, event);
}

void registerSettingsForms()
{
    // An entry holds the factory, an optional function that reads results back, and the load step.
    // The factory gets the opener's members, which the forms with an unnamed parameter ignore.
    registerForm(QStringLiteral("frmSystunZq"),
                 {[](const QVariantMap&) -> QWidget* { return new frmSystunZq; }, {}, loadOf(&frmSystunZq::load)});
    registerForm(QStringLiteral("frmSysTun"),
                 {[](const QVariantMap&) -> QWidget* { return new frmSysTun; }, {}, loadOf(&frmSysTun::load)});
    registerForm(QStringLiteral("frmopdtun"),
                 {[](const QVariantMap&) -> QWidget* { return new frmopdtun; }, {}, loadOf(&frmopdtun::loaddata)});
    registerForm(QStringLiteral("frmRegionalSettings"),
                 {[](const QVariantMap&) -> QWidget* { return new frmRegionalSettings; },
                  {},
                  loadOf(&frmRegionalSettings::load)});
    registerForm(QStringLiteral("frmsettingadmission"), {[](const QVariantMap& members) -> QWidget* {
                                                             auto* form = new frmsettingadmission;
                                                             // Set before the form is handed over. A missing
                                                             // member gives an empty code.
                                                             form->code =
                                                                 members.value(QStringLiteral("code")).toString();
                                                             return form;
                                                         },
                                                         {}});
    registerForm(QStringLiteral("frmadmissiontuning"),
                 {[](const QVariantMap&) -> QWidget* { return new frmadmissiontuning; }, {}});
    registerForm(QStringLiteral("resetcounters"),
                 {[](const QVariantMap&) -> QWidget* { return new resetcounters; },
                  [](QWidget* form) {
                      // The cast relies on the factory of this same entry making a resetcounters.
                      return QVariantMap{{QStringLiteral("xx"), static_cast<resetcounters*>(form)->xx}};
                  },
                  loadOf(&resetcounters::Form_Load)});
    registerForm(QStringLiteral("systune"), {[](const QVariantMap& members) -> QWidget* {
                                                 auto* form = new systune;
                                                 // load works on rsx, so it must be in place before
                                                 // that step runs. Without the member a
                                                 // default-constructed Recordset arrives, and load
                                                 // replaces it when it is not open.
                                                 form->rsx = members.value(QStringLiteral("rsx")).value<Recordset>();
                                                 return form;
                                             },
                                             {},
                                             loadOf(&systune::load)});
}

}  // namespace vitalora
