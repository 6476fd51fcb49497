/*
 * Runs a small dialog that picks a package, its period and its consultant, and hands them back as
 * named values. The opener sets the members first and then runs load(), which puts in today's
 * dates or the stored row. While the dialog is open, leaving the package, first day or consultant
 * field triggers its check through the event filter. The free days read with the package are kept,
 * because the last day is worked out from them both when the package changes and when the first
 * day does. Ok and Cancel only set quit and hide the window, so its controls can still be read
 * afterwards.
 */
#include "ipd/bill/package_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "ipd/bill/ipd_bill_packages.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora {

formPAckage::formPAckage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("formPAckage"));
    setWindowTitle(QStringLiteral("Select Package"));
    setFixedSize(420, 190);
    const auto caption = [this](const char* text, int y) {
        (new QLabel(QString::fromLatin1(text), this))->setGeometry(12, y, 80, 22);
    };
    caption("Package", 12);
    tpackcode = named(new QLineEdit(this), "tpackcode");
    tpackcode->setGeometry(100, 12, 90, 22);
    lblpackage = named(new QLabel(this), "lblpackage");
    lblpackage->setGeometry(200, 12, 210, 22);
    caption("Date From", 42);
    tdatefrom = named(new QDateEdit(this), "tdatefrom");
    tdatefrom->setGeometry(100, 42, 120, 22);
    tdatefrom->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    caption("Date To", 72);
    tdateto = named(new QDateEdit(this), "tdateto");
    tdateto->setGeometry(100, 72, 120, 22);
    tdateto->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    caption("Consultant", 102);
    txtcons = named(new QLineEdit(this), "txtcons");
    txtcons->setGeometry(100, 102, 90, 22);
    lblconsmast = named(new QLabel(this), "lblconsmast");
    lblconsmast->setGeometry(200, 102, 210, 22);
    btnOK = button(QStringLiteral("&Ok"), "btnOK", this);
    btnOK->setGeometry(110, 145, 90, 28);
    Command1 = button(QStringLiteral("&Cancel"), "Command1", this);
    Command1->setGeometry(210, 145, 90, 28);

    // Hiding keeps the widget and its controls alive for the caller to read. Since quit starts as
    // true, a window closed without Ok counts as cancelled.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        quit = false;
        hide();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        quit = true;
        hide();
    });
    // The last day isn't watched: it has no check of its own, and a date set there by hand is
    // taken as it stands.
    for (QWidget* w : std::initializer_list<QWidget*>{tpackcode, tdatefrom, txtcons})
        w->installEventFilter(this);
    installFormKeys(this);
}

// Today's dates go in first because loadoldpack returns at once for a new package; for a stored
// one it then overwrites them.
void formPAckage::load()
{
    const QDate today = serverDate().date();
    tdatefrom->setDate(today);
    tdateto->setDate(today);
    loadoldpack();
}

void formPAckage::loadoldpack()
{
    if (newpack)
        return;
    tpackcode->setText(packcode);
    // Remembering the stored code is what lets tpackcode_Validate see that the package is
    // unchanged and leave the stored dates alone. It is trimmed and in upper case, as the
    // comparison there expects.
    checkedCode_ = packcode.trimmed().toUpper();
    lblpackage->setText(lookupField(QStringLiteral("code"), packcode.trimmed(), QStringLiteral("PACKMAST"),
                                    QStringLiteral("name"))
                            .trimmed());
    // The free days are read even though the stored dates are shown as they are: a later change of
    // the first day needs them for the new last day.
    freeDays_ = toNumber(lookupField(QStringLiteral("code"), packcode.trimmed(), QStringLiteral("PACKMAST"),
                                     QStringLiteral("freedays")));
    tdatefrom->setDate(datefrom);
    tdateto->setDate(dateto);
    txtcons->setText(ConsCode);
    // Setting the text by code moves no focus, so the check that fills in the consultant's name is
    // called directly.
    txtcons_Validate();
}

// Settles the package code, then its name and free days. The period starts afresh only when the
// code differs from the one checked last, so passing through the field again doesn't reset the
// dates.
void formPAckage::tpackcode_Validate()
{
    CodeLookup lookup;
    lookup.code = tpackcode->text();
    lookup.keyField = QStringLiteral("code");
    lookup.table = QStringLiteral("packmast");
    lookup.listQuery = SqlFragment(QStringLiteral("SELECT * FROM PACKMAST"));
    lookup.orderField = QStringLiteral("CODE");
    lookup.listCaption = QStringLiteral("SELECT PACKAGE ");
    const QString code = validateCode(lookup);
    tpackcode->setText(code);
    if (code.trimmed().isEmpty())
        return;
    lblpackage->setText(
        lookupField(QStringLiteral("code"), code.trimmed(), QStringLiteral("PACKMAST"), QStringLiteral("name")).trimmed());
    freeDays_ = toNumber(
        lookupField(QStringLiteral("code"), code.trimmed(), QStringLiteral("PACKMAST"), QStringLiteral("freedays")));
    // The stored period stays while the package is the same one.
    if (code.trimmed().toUpper() == checkedCode_)
        return;
    // From now on this package is the unchanged one, and dates the clerk sets next survive another
    // visit to the field.
    checkedCode_ = code.trimmed().toUpper();
    tdatefrom->setDate(serverDate().date());
    tdateto->setDate(packageEndDate(tdatefrom->date().startOfDay(), freeDays_).date());
}

// Works with the free days that loadoldpack or tpackcode_Validate read last; until a package was
// looked up they are 0.
void formPAckage::tdatefrom_LostFocus()
{
    tdateto->setDate(packageEndDate(tdatefrom->date().startOfDay(), freeDays_).date());
}

// An emptied code clears the name and opens no list. Otherwise the name is read from the field
// after the validated code is in it, so the two belong together.
void formPAckage::txtcons_Validate()
{
    if (txtcons->text().trimmed().isEmpty()) {
        lblconsmast->clear();
        return;
    }
    CodeLookup lookup;
    lookup.code = txtcons->text();
    lookup.keyField = QStringLiteral("code");
    lookup.table = QStringLiteral("consmast");
    lookup.listQuery = SqlFragment(QStringLiteral("select code,name from consmast"));
    lookup.orderField = QStringLiteral("Name");
    txtcons->setText(validateCode(lookup));
    lblconsmast->setText(lookupByCode(txtcons->text(), QStringLiteral("consmast")).trimmed());
}

bool formPAckage::eventFilter(QObject* watched, QEvent* event)
{
    // A check can open a list, which takes the focus and sends further FocusOut events; checking_
    // keeps these from starting a second check inside the first. A window being hidden is left out
    // by isVisible().
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command1)) {
        checking_ = true;
        runHandler(this, QStringLiteral("formPAckage ") + watched->objectName(), [&] {
            if (watched == tpackcode)
                tpackcode_Validate();
            else if (watched == tdatefrom)
                tdatefrom_LostFocus();
            else if (watched == txtcons)
                txtcons_Validate();
        });
        // Left set, this flag would silence the checks for the rest of the window's life.
        checking_ = false;
    }
    // The event always goes on, so the field still does its own work on losing the focus.
    return QWidget::eventFilter(watched, event);
}

void registerPackageForm()
{
    registerForm(QStringLiteral("formPAckage"),
                 {[](const QVariantMap& members) -> QWidget* {
                      // The members are filled in here, before load() runs, because loadoldpack
                      // reads them. Without a newpack value the package counts as new, although
                      // the field itself starts as false.
                      auto* form = new formPAckage;
                      form->newpack = members.value(QStringLiteral("newpack"), true).toBool();
                      form->packcode = members.value(QStringLiteral("packcode")).toString();
                      form->datefrom = members.value(QStringLiteral("datefrom")).toDate();
                      form->dateto = members.value(QStringLiteral("dateto")).toDate();
                      form->ConsCode = members.value(QStringLiteral("ConsCode")).toString();
                      return form;
                  },
                  [](QWidget* widget) -> QVariantMap {
                      // The values are read from the controls as they stand, also after a cancel,
                      // so the caller has to look at quit before using the rest.
                      auto* form = static_cast<formPAckage*>(widget);
                      return {{QStringLiteral("quit"), form->quit},
                              {QStringLiteral("tpackcode"), form->tpackcode->text()},
                              {QStringLiteral("lblpackage"), form->lblpackage->text()},
                              {QStringLiteral("tdatefrom"), form->tdatefrom->date()},
                              {QStringLiteral("tdateto"), form->tdateto->date()},
                              {QStringLiteral("txtcons"), form->txtcons->text()}};
                  },
                  loadOf(&formPAckage::load)});
}

} // namespace vitalora
