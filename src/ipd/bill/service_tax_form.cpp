/*
 * Edits the tax figures of a bill in text boxes and hands them back as amounts. load copies the
 * members into the boxes, the user's changes live in the boxes alone, and only Ok copies them back
 * to the members that the registered reader returns. In between, leaving a watched box recomputes
 * the tax from the texts of the amount and percentage boxes. checking_ guards that step against
 * focus changes it causes itself, and against those of the closing dialog.
 */
#include "ipd/bill/service_tax_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora {

namespace {

QString plainNumber(double value)
{
    // Goes through the common null-to-text conversion, so the boxes show a bare number that
    // toNumber can read back, without the amount style.
    return nullToText(QVariant(value));
}

// What an amount box reads as, to the paisa (a text that reads as no number is 0).
Amount boxAmount(const QLineEdit* box)
{
    return Amount::rounded(toNumber(box->text()));
}

} // namespace

frmservicetax::frmservicetax(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmservicetax"));
    setWindowTitle(QStringLiteral("Service Tax"));
    setFixedSize(360, 260);
    const auto row = [this](const char* text, int y) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setGeometry(12, y, 140, 22);
    };
    row("Registartion No", 12);
    lblpatno = place(new QLabel(this), "lblpatno", 160, 12, 180);
    row("Taxable Amount", 42);
    txttaxableamt = edit(this, "txttaxableamt", 160, 42, 180);
    row("Tax %", 72);
    txttaxp = edit(this, "txttaxp", 160, 72, 180);
    row("Service Tax Amount", 102);
    txtservicetaxamt = edit(this, "txtservicetaxamt", 160, 102, 180);
    row("Tax Category", 132);
    Txttaxcategory = edit(this, "Txttaxcategory", 160, 132, 180);
    row("Bill Amount", 162);
    LblBillamt = place(new QLabel(this), "LblBillamt", 160, 162, 180);
    cmdOK = place(button(QStringLiteral("Ok"), "cmdOK", this), "cmdOK", 80, 210, 90, 28);
    cmdCancel = place(button(QStringLiteral("Cancel"), "cmdCancel", this), "cmdCancel", 190, 210, 90, 28);

    // The members change only here, so after Cancel the reader still returns the figures the
    // dialog was opened with.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        quite = true;
        taxableAmt = boxAmount(txttaxableamt);
        TAXP = toNumber(txttaxp->text());
        Servicetaxamount = boxAmount(txtservicetaxamt);
        taxCategory = Txttaxcategory->text();
        // Set before hide and not cleared again: hiding moves the focus out of a box, and a
        // recalculation at that point would come after the values were taken.
        checking_ = true;
        hide();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        quite = false;
        // Keeps the leaving box from looking up its category while the dialog closes.
        checking_ = true;
        hide();
    });
    // The tax amount box is not watched, so a tax typed by hand stands when its box is left. It
    // lasts until one of these three is left, which writes the computed tax over it even if
    // nothing in them changed.
    for (QWidget* checked : std::initializer_list<QWidget*>{txttaxableamt, txttaxp, Txttaxcategory})
        checked->installEventFilter(this);
    installFormKeys(this);
}

void frmservicetax::load()
{
    lblpatno->setText(patno);
    txttaxableamt->setText(plainNumber(taxableAmt.toDouble()));
    txttaxp->setText(plainNumber(TAXP));
    txtservicetaxamt->setText(plainNumber(Servicetaxamount.toDouble()));
    Txttaxcategory->setText(taxCategory);
    LblBillamt->setText(plainNumber(billAmount.toDouble()));
}

void frmservicetax::computeServiceTax()
{
    // Works on the box texts, not on the members, which are still the opening values here. For
    // example 1250 at 5 % gives 62.5 and shows 62, while 1350 at 5 % gives 67.5 and shows 68.
    txtservicetaxamt->setText(
        plainNumber(roundHalfEven(toNumber(txttaxableamt->text()) * toNumber(txttaxp->text()) / 100)));
}

bool frmservicetax::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !checking_ &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), cmdCancel)) {
        checking_ = true;
        // The name of the box is joined to the form's, so the handler's label tells which box was
        // being left.
        runHandler(this, QStringLiteral("frmservicetax ") + watched->objectName(), [&] {
            if (watched == Txttaxcategory) {
                CodeLookup lookup;
                lookup.code = Txttaxcategory->text();
                lookup.keyField = QStringLiteral("Code");
                lookup.table = QStringLiteral("VELA_taxcategory");
                lookup.listQuery = SqlFragment(QStringLiteral("select * From Vela_taxcategory"));
                lookup.orderField = QStringLiteral("Code");
                // The box takes the code validateCode returns, and the percentage lookup below
                // reads that text instead of the one first typed.
                Txttaxcategory->setText(validateCode(lookup));
                // Must come before computeServiceTax, which reads the percentage from this box. A
                // percentage typed by hand is replaced whenever the category is left.
                txttaxp->setText(
                    plainNumber(toNumber(lookupField(QStringLiteral("Code"), Txttaxcategory->text(),
                                                     QStringLiteral("Vela_taxcategory"), QStringLiteral("taxp")))));
            }
            computeServiceTax();
        });
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void registerServiceTaxForm()
{
    registerForm(QStringLiteral("frmservicetax"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new frmservicetax;
                      form->patno = members.value(QStringLiteral("patno")).toString();
                      form->taxableAmt = Amount::of(members.value(QStringLiteral("taxableAmt")));
                      form->TAXP = members.value(QStringLiteral("TAXP")).toDouble();
                      form->Servicetaxamount = Amount::of(members.value(QStringLiteral("Servicetaxamount")));
                      form->taxCategory = members.value(QStringLiteral("taxCategory")).toString();
                      form->billAmount = Amount::of(members.value(QStringLiteral("billAmount")));
                      return form;
                  },
                  [](QWidget* widget) -> QVariantMap {
                      auto* form = static_cast<frmservicetax*>(widget);
                      // Only the four editable values go back; patno and billAmount are there for
                      // display. The keys are the names under which the caller reads them.
                      return {{QStringLiteral("quite"), form->quite},
                              {QStringLiteral("taxableAmt"), form->taxableAmt},
                              {QStringLiteral("TAXP"), form->TAXP},
                              {QStringLiteral("Servicetaxamount"), form->Servicetaxamount},
                              {QStringLiteral("taxCategory"), form->taxCategory}};
                  },
                  loadOf(&frmservicetax::load)});
}

} // namespace vitalora
