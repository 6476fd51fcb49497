/*
 * Lets the user pick bills by registration number or bill number and hands the choice to the bill
 * printing code. The registered factory builds the form, sets btype, IsSumrised and heading, and
 * then calls load(), because restoring the inputs and showing the heading depend on those members.
 * Leaving a number box runs the check for the current kind of number. The print and preview
 * buttons collect the widgets' state through choice() and pass it to printChosenBills. Closing the
 * window stores the inputs for the next use.
 */
#include "opd/bill_print_dialog_form.h"

#include "core/handler_guard.h"
#include "opd/bill_print_dialog.h"
#include "opd/opd_layout_form.h"
#include "opd/opd_print_procedures.h"
#include "ui/code_validation.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace vitalora {

namespace {

// The number check of the "from" and "to" boxes for the bill kind and the kind of number.
void setBillNumberLookup(CodeLookup& lookup, const QString& btype, bool byBillNo)
{
    // Only "O" selects the outpatient branch; every other btype falls through to the bills of typ
    // 'I'.
    const bool opd = btype == u"O";
    // The brackets around the two types matter wherever the text is joined with AND. AND binds
    // tighter than OR, so without them the 'G' bills in the list query below would escape the join
    // with PATIENT and pair up with every patient.
    const QString kinds = opd ? QStringLiteral(" (typ='O' or typ='G') ") : QStringLiteral(" typ='I' ");
    lookup.kind = QStringLiteral("S");
    lookup.table = QStringLiteral("bills");
    lookup.condition = SqlFragment(kinds);
    if (byBillNo) {
        lookup.keyField = QStringLiteral("billno");
        lookup.listQuery = SqlFragment(
            QStringLiteral("Select billno,PATNO,BDATE,PATIENT.NAME AS PNAME from bills,PATIENT WHERE "
                           "PATIENT.CODE=BILLS.PCODE AND ") +
            (opd ? QStringLiteral("(TYP='O' or typ='G')") : QStringLiteral("TYP='I'")));
        lookup.orderField = QStringLiteral("billno");
        lookup.orderChoices = opd ? QStringLiteral("billno`patno`bdate`pname")
                                  : QStringLiteral("billno`patno`bdate`patient.name");
        lookup.listCaption = QStringLiteral("Please choose the billno ");
    } else {
        // By registration number the key is PATNO. The list query, its order field and the order
        // choices must change together with the key, since the list shows and sorts the columns
        // that the query selects.
        lookup.keyField = QStringLiteral("Patno");
        lookup.listQuery = SqlFragment(
            QStringLiteral("select patno,BDATE,pcode,patient.name as pname from bills,patient where "
                           "patient.code=bills.pcode and ") +
            (opd ? QStringLiteral("(typ='O' or typ='G')") : QStringLiteral("typ='I'")));
        lookup.orderField = QStringLiteral("patno");
        lookup.orderChoices = QStringLiteral("patno`patient.name");
        lookup.listCaption = opd ? QStringLiteral("Please Choose OPD Bill no. ") : QStringLiteral("Please Choose IPD Bill no. ");
    }
}

}  // namespace

Printbill::Printbill(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Printbill"));
    setWindowTitle(QStringLiteral("Print Bills"));
    resize(460, 330);
    lblheading = place(new QLabel(QStringLiteral("Print Bills"), this), "lblheading", 10, 8, 440, 24);
    Frame1 = place(new QGroupBox(QStringLiteral("Select"), this), "Frame1", 10, 38, 440, 50);
    Option1 = place(new QRadioButton(QStringLiteral("&Regn. No."), Frame1), "Option1", 20, 20, 150);
    Option2 = place(new QRadioButton(QStringLiteral("&Bill No."), Frame1), "Option2", 220, 20, 150);
    // Checked before the signals are connected, so Option1_Click does not run here, when btype
    // still has its default and not the caller's value.
    Option1->setChecked(true);
    Label1 = place(new QLabel(QStringLiteral("Resistration No. from"), this), "Label1", 10, 100, 170);
    Text1 = edit(this, "Text1", 190, 100, 150);
    Label2 = place(new QLabel(QStringLiteral("Resistration No. to"), this), "Label2", 10, 130, 170);
    Text2 = edit(this, "Text2", 190, 130, 150);
    Label4 = place(new QLabel(QStringLiteral("No. of Copies"), this), "Label4", 10, 160, 170);
    nocpy = edit(this, "nocpy", 190, 160, 60);
    Check1 = place(new QCheckBox(QStringLiteral("Panel Bill Print"), this), "Check1", 10, 190, 200);
    chkdontshowrec =
        place(new QCheckBox(QStringLiteral("Don't Show Receipt Details with Bill"), this), "chkdontshowrec", 210, 190, 240);
    Command1 = button(QStringLiteral("Dos&Print"), "Command1", this);
    Command3 = button(QStringLiteral("Pre&view"), "Command3", this);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    cmdSettings = button(QStringLiteral("&Settings"), "cmdSettings", this);
    Command1->setGeometry(10, 225, 100, 28);
    Command3->setGeometry(120, 225, 100, 28);
    Command2->setGeometry(230, 225, 100, 28);
    cmdSettings->setGeometry(340, 225, 100, 28);
    Label10 = place(new QLabel(QStringLiteral("Whats this :::: "), this), "Label10", 10, 265, 100);
    Label9 = place(new QLabel(QStringLiteral("This screen allows you to print/preview the specified bills."), this),
                   "Label9", 110, 265, 340, 40);
    Label9->setWordWrap(true);

    // Switching the option emits toggled on both buttons, once with false and once with true. The
    // test on the flag lets only the newly chosen option set the labels.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option2_Click();
    });
    connect(Text1, &QLineEdit::editingFinished, this, &Printbill::Text1_Validate);
    connect(Text2, &QLineEdit::editingFinished, this, &Printbill::Text2_Validate);
    connect(Command1, &QPushButton::clicked, this, &Printbill::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Printbill::Command3_Click);
    // Exit closes the window like any other close, so closeEvent still stores the inputs.
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(cmdSettings, &QPushButton::clicked, this, &Printbill::cmdSettings_Click);
    installFormKeys(this);
    closeOnEscape(this);
}

void Printbill::load()
{
    // The heading is set after the inputs are restored, so the label ends up with the caller's
    // text whatever the restore did.
    loadTagMemo(this, QString(), true);
    lblheading->setText(heading);
}

void Printbill::Option1_Click()
{
    // For btype "O" the first label leaves out the word "From"; the second box stays in use all
    // the same, and choice() passes both numbers on.
    Label1->setText(btype == u"O" ? QStringLiteral("Registration No. ") : QStringLiteral("Registration No. From"));
    Label2->setText(QStringLiteral("Registation No. To"));
}

void Printbill::Option2_Click()
{
    Label1->setText(btype == u"O" ? QStringLiteral("Bill No.") : QStringLiteral("Bill No. From"));
    Label2->setText(QStringLiteral("Bill No. To"));
}

void Printbill::validateNumber(QLineEdit* box)
{
    // editingFinished comes on Enter and also when the box loses the focus, which a search list
    // opened by the check can cause. The flag, shared by both boxes, stops such a nested call from
    // starting a second check. A blank box is left as it is.
    if (validating_ || box->text().trimmed().isEmpty())
        return;
    validating_ = true;
    runHandler(this, QStringLiteral("Printbill Validate"), [&] {
        CodeLookup lookup;
        // The option is read at the time of the check, so a number is looked up as the kind that
        // is selected now. A number already standing in a box is not checked again when the option
        // changes.
        setBillNumberLookup(lookup, btype, Option2->isChecked());
        lookup.code = box->text();
        lookup.callingForm = this;
        // The returned text replaces the entry, which is how a number picked from the list reaches
        // the box.
        box->setText(validateCode(lookup));
    });
    validating_ = false;
}

void Printbill::Text1_Validate()
{
    // The check comes first, so that a blank second box receives the checked number and not the
    // raw entry. With 120 in the first box and nothing in the second, the range becomes 120 to
    // 120. setText does not emit editingFinished, so the copy starts no further check.
    validateNumber(Text1);
    if (Text2->text().trimmed().isEmpty())
        Text2->setText(Text1->text());
}

void Printbill::Text2_Validate() { validateNumber(Text2); }

BillPrintChoice Printbill::choice() const
{
    // Built anew from the widgets at each call, so nothing has to be kept in step with them
    // between calls.
    BillPrintChoice c;
    c.btype = btype;
    c.summarised = IsSumrised;
    c.byBillNo = Option2->isChecked();
    c.from = Text1->text();
    c.to = Text2->text();
    c.panelBill = Check1->isChecked();
    c.dontShowReceipts = chkdontshowrec->isChecked();
    return c;
}

void Printbill::Command1_Click()
{
    runHandler(this, QStringLiteral("Printbill Command1"), [this] {
        QString copies = nocpy->text();
        // copiesToPrint receives the text as a variable and may change it; the box then shows the
        // text as it came back. A count of zero or less prints nothing, and a count of 3 runs the
        // whole selection three times, so the copies come out as sets.
        const int count = copiesToPrint(copies);
        nocpy->setText(copies);
        for (int n = 0; n < count; ++n)
            printChosenBills(choice(), false);
    });
}

void Printbill::Command3_Click()
{
    // The second argument tells preview from print. A preview ignores the number of copies and
    // runs once.
    runHandler(this, QStringLiteral("Printbill Command3"), [this] { printChosenBills(choice(), true); });
}

void Printbill::cmdSettings_Click()
{
    runHandler(this, QStringLiteral("Printbill cmdSettings"), [this] { openBillPrintSettings(btype); });
}

void Printbill::closeEvent(QCloseEvent* event)
{
    // The inputs are stored on every close event, whether or not something was printed.
    saveTagMemo(this);
    QWidget::closeEvent(event);
}

void registerOpdPrintForms()
{
    registerOpdPrintProcedures();
    registerOpdLayoutForms();
    registerForm(QStringLiteral("Printbill"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new Printbill;
                      // A caller that leaves btype out keeps the member's default "O"; reading the
                      // missing key would overwrite it with empty text. For the two members below,
                      // a missing key gives false and empty text.
                      if (members.contains(QStringLiteral("btype")))
                          form->btype = members.value(QStringLiteral("btype")).toString();
                      form->IsSumrised = members.value(QStringLiteral("IsSumrised")).toBool();
                      form->heading = members.value(QStringLiteral("heading")).toString();
                      form->load();
                      return form;
                  },
                  {}});
}

}  // namespace vitalora
