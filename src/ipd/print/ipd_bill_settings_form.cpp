/*
 * Builds the bill settings dialog from the tables of the settings rules, fills it from the stored
 * settings and writes it back. Each editing control carries its setting code as a property, and
 * both load and save find their controls through that property and not by member. Load has to run
 * before save: it hides the controls that must not be stored, and save skips whatever is hidden.
 * The layout options carry no code and are handled apart, as one letter.
 */
#include "ipd/print/ipd_bill_settings_form.h"
#include "ipd/print/ipd_standard_bill_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "ipd/print/ipd_bill_print.h"
#include "ipd/print/ipd_bill_settings.h"
#include "printing/report_window_pages.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace vitalora {

namespace {

// A widget on which the property was never set gives an empty text, which is how settingControls
// tells it from a control that edits a setting.
QString tagOf(const QWidget* w)
{
    return w->property("tag").toString();
}

// The controls that edit a setting, in the form's order.
QList<QWidget*> settingControls(QWidget* form)
{
    // The search goes down through the tab pages. Callers rely on the filter: a control in the
    // list that is not a check box is a line edit, and they cast it on that ground. Radio buttons
    // stay out, because the six options share one setting.
    QList<QWidget*> controls;
    for (QWidget* w : form->findChildren<QWidget*>())
        if ((qobject_cast<QCheckBox*>(w) || qobject_cast<QLineEdit*>(w)) && !tagOf(w).trimmed().isEmpty())
            controls << w;
    return controls;
}

}  // namespace

// Creates the widgets without values; these come with Form_Load, after the constructor has given
// each control its tag.
frmBillprintSetting::frmBillprintSetting(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBillprintSetting"));
    setWindowTitle(QStringLiteral("Bill Print Settings"));
    setFixedSize(620, 520);
    lbltitle = place(new QLabel(QStringLiteral("IPD Bill Printing Settings"), this), "lbltitle", 12, 8, 400);
    SSTab1 = place(new QTabWidget(this), "SSTab1", 12, 36, 596, 430);
    QWidget* pages[3];
    // Index 0, 1 and 2 stand for General, Header and Footer, the same numbers the tag test below
    // yields. The advanced tab is added after the loop and holds no tagged control.
    for (int i = 0; i < 3; ++i) {
        pages[i] = new QWidget;
        SSTab1->addTab(pages[i], i == 0   ? QStringLiteral("General")
                                 : i == 1 ? QStringLiteral("Header")
                                          : QStringLiteral("Footer"));
    }
    // A fixed-pitch font shows header and footer text in the columns it is typed in. The style
    // hint lets Qt choose another typewriter font where this one is not installed.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    int row[3] = {0, 0, 0};
    for (const BillSettingControl& c : billSettingControls()) {
        const QString tag = QString::fromLatin1(c.tag);
        // The code's prefix picks the tab: "sybillh1" goes to Header, "sybillf1" to Footer, and
        // "sybilllft" to General. A new code beginning with either prefix lands on that tab,
        // whatever it is for.
        const int page = tag.startsWith(QStringLiteral("sybillh")) ? 1 : tag.startsWith(QStringLiteral("sybillf")) ? 2 : 0;
        QWidget* parentPage = pages[page];
        // Each page counts its own rows, 22 pixels apart: the third control of a page sits at 10 +
        // 2 * 22 = 54.
        const int y = 10 + row[page]++ * 22;
        QWidget* control;
        if (c.checkBox) {
            control = place(new QCheckBox(QString::fromUtf8(c.caption), parentPage), c.name, 10, y, 560);
        } else {
            (new QLabel(QString::fromUtf8(c.caption), parentPage))->setGeometry(10, y, 130, 20);
            // Boxes on the General tab are short and take digits alone; the pattern also accepts
            // an empty box, so a margin can be left blank.
            auto* box = place(new QLineEdit(parentPage), c.name, 150, y, page == 0 ? 80 : 420);
            if (page != 0)
                box->setFont(fixed);
            else   // margins and page length: numbers only
                box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), box));
            control = box;
        }
        // This property is the link between widget and setting; without it the control would be
        // neither loaded nor saved.
        control->setProperty("tag", tag);
    }
    auto* advanced = new QWidget;
    SSTab1->addTab(advanced, QStringLiteral("Advanced Settings"));
    auto* frame = place(new QGroupBox(QStringLiteral("Bill Printing style Settings"), advanced), "Frame1", 10, 10, 570,
                        200);
    int y = 24;
    // Radio buttons with the same parent exclude each other in Qt, so putting all of them in the
    // frame is enough to allow one choice.
    for (const BillTypeOption& option : billTypeOptions()) {
        place(new QRadioButton(QString::fromLatin1(option.caption), frame), option.name, 10, y, 550);
        y += 26;
    }
    cmdSave = button(QStringLiteral("&Save"), "cmdSave", this);
    cmdSave->setGeometry(400, 476, 100, 30);
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(508, 476, 100, 30);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdsave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Takes each control through three steps: a repeated code, a code the settings lack, then the
// value. The first two hide the control, which also keeps it out of the save.
void frmBillprintSetting::Form_Load()
{
    QString seen;
    for (QWidget* w : settingControls(this)) {
        const QString tag = tagOf(w).trimmed();
        // The braces keep one code from being found inside another: "{sybillh1}" does not occur in
        // "{sybillh10}", while the bare "sybillh1" would.
        const QString mark = u'{' + tag + u'}';
        if (seen.contains(mark, Qt::CaseInsensitive)) {
            msgBox(w->objectName() + QStringLiteral(" err"));
            msgBox(QStringLiteral("Following value ") + tag + QStringLiteral(" is duplicated"));
            w->hide();
            continue;
        }
        seen += mark;
        // Hiding here is what makes cmdsave_Click leave an unknown code alone.
        if (!hasTuningCode(tag)) {
            w->hide();
            continue;
        }
        const QString value = getTuning(tag);
        if (auto* check = qobject_cast<QCheckBox*>(w))
            check->setChecked(isYes(value));
        else
            static_cast<QLineEdit*>(w)->setText(value);
    }
    // The default "S" applies where the setting gives no value. If the stored layout names no
    // option, the loop below ticks none.
    const QString chosen = billTypeOptionFor(getTuning(QStringLiteral("sybilltyp"), QStringLiteral("S")));
    for (QRadioButton* option : findChildren<QRadioButton*>())
        option->setChecked(option->objectName() == chosen);
}

// The order matters: controls, then the layout letter, then the cache, and the message and closing
// last. An exception on the way skips the message and accept().
void frmBillprintSetting::cmdsave_Click()
{
    runHandler(this, QStringLiteral("frmBillprintSetting cmdsave_Click"), [&] {
        for (QWidget* w : settingControls(this)) {
            // isHidden, not isVisible: controls on a tab that is not in front are not visible but
            // were never hidden themselves, and testing visibility would leave them unsaved.
            if (w->isHidden())
                continue;
            auto* check = qobject_cast<QCheckBox*>(w);
            const QString text = check ? QString() : static_cast<QLineEdit*>(w)->text();
            setTuning(tagOf(w).trimmed(), billSettingValue(check != nullptr, check && check->checkState() == Qt::Checked, text));
        }
        // Stays empty when no option is ticked, which billTypeLetter turns into "S".
        QString chosen;
        for (QRadioButton* option : findChildren<QRadioButton*>())
            if (option->isChecked())
                chosen = option->objectName();
        saveBillTypeLetter(billTypeLetter(chosen));
        // Must follow the last setTuning, those in saveBillTypeLetter included, so that the reload
        // takes in what was just stored.
        loadTuningCache();
        msgBox(QStringLiteral("Entries Saved"));
        accept();
    });
}

// Nothing needs undoing, since settings are written in the save handler alone.
void frmBillprintSetting::cmdCancel_Click()
{
    reject();
}

void registerIpdBillForms()
{
    // Each call of the maker returns a new report window, which belongs to the caller.
    installBillWindowMaker([] { return std::make_unique<repwin>(); });
    registerIpdBillPrinting();
    registerStandardBillForms();
    // The factory ignores its arguments and makes the dialog without a parent. Form_Load is handed
    // over separately, as the step that fills the form.
    registerForm(QStringLiteral("frmBillprintSetting"), {[](const QVariantMap&) -> QWidget* {
                                                             auto* form = new frmBillprintSetting;
                                                             return form;
                                                         },
                                                         {},
                                                         loadOf(&frmBillprintSetting::Form_Load)});
}

}  // namespace vitalora
