// The receipt reprint dialog.

#include "opd/receipt_dialog_form.h"

#include "core/handler_guard.h"
#include "billing/payment_kinds.h"
#include "data/ui_ports.h"
#include "opd/opd_layout_form.h"
#include "opd/receipt_dialog.h"
#include "printing/report_layout.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora {

namespace {

// The search list of the receipt number for the kind.
void setReceiptLookup(CodeLookup& lookup, const QString& btype)
{
    // This text is put straight after "ptype in", so it must arrive as a complete SQL list with
    // its brackets. The IPD branch and the final branch use it for both the list and the check of
    // a typed number.
    const QString payments = paymentTypeList(0, true);
    QString tail;
    QString order = QStringLiteral("patno");
    QString search = QStringLiteral("patno");
    QString condition;
    QString caption = QStringLiteral("Please Choose Receipt no. ");
    if (btype == u"I") {
        // The join to Bills exists in the list query alone. That is why the Bills.typ test sits in
        // the tail, while the condition for a typed number tests PAYMENT's own ptype.
        tail = QStringLiteral(" and PAYMENT.ptype in ") + payments + QStringLiteral("  and Bills.typ in ('I') ");
        order = QStringLiteral("Bills.Patno");
        search = QStringLiteral("Payment.Rectno`Patient.Name`Bills.Patno");
        condition = QStringLiteral(" ptype in  ") + payments;
        caption = QStringLiteral("Please Choose IPD Receipt no. ");
    } else if (btype == u"A") {
        tail = QStringLiteral(" and PAYMENT.type='A'");
        condition = QStringLiteral(" type='A' ");
        caption = QStringLiteral("Please Choose Advance Receipt no. ");
    } else if (btype == u"V") {
        tail = QStringLiteral(" and PAYMENT.ptype in ") + paymentTypeList(1, true);
        condition = QStringLiteral(" ptype='RF' ");
    } else {
        // Every kind other than I, A and V lands here, including the dialog's default "O".
        tail = QStringLiteral(" and PAYMENT.ptype in ") + payments + QStringLiteral("  and Bills.typ in ('O','G') ");
        order = QStringLiteral("Payment.Rectno");
        search = QStringLiteral("Payment.Rectno`Bills.Patno`Patient.Name");
        condition = QStringLiteral(" ptype in ") + payments;
    }
    lookup.kind = QStringLiteral("S");
    lookup.keyField = QStringLiteral("RECTNO");
    lookup.table = QStringLiteral("PAYMENT");
    // The constant test "2=2" lets each tail begin with " and": kind A gives "where 2=2  and
    // PAYMENT.type='A'". The outer joins keep a payment without a bill or patient, but a tail that
    // tests Bills.typ drops those without a bill.
    lookup.listQuery = SqlFragment(
        QStringLiteral("Select Payment.Rectno,Bills.Patno,Payment.Bdate,Patient.Name,Payment.Amt  "
                       " from ((Payment left outer join Bills on Payment.Patno=Bills.patno) "
                       "       left outer join Patient on Bills.pcode=Patient.Code) "
                       " where 2=2 ") +
        tail);
    lookup.orderField = order;
    lookup.orderChoices = search;
    // The condition is built from fixed text and payment kinds alone. What the user typed travels
    // separately in lookup.code, and must not be joined into this text.
    lookup.condition = SqlFragment(condition);
    lookup.listCaption = caption;
}

}  // namespace

Reciept::Reciept(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Reciept"));
    setWindowTitle(QStringLiteral("Receipt"));
    resize(420, 200);
    lblheading = place(new QLabel(QStringLiteral("Receipt"), this), "lblheading", 10, 8, 400, 24);
    Label1 = place(new QLabel(QStringLiteral("Receipt No"), this), "Label1", 10, 44, 150);
    Text1 = edit(this, "Text1", 170, 44, 150);
    Label2 = place(new QLabel(QStringLiteral("No. of Copies"), this), "Label2", 10, 76, 150);
    Text2 = edit(this, "Text2", 170, 76, 60);
    Label3 = place(new QLabel(QStringLiteral("Type of Receipt"), this), "Label3", 10, 108, 150);
    Label3->hide();
    Command1 = button(QStringLiteral("Dos &Print"), "Command1", this);
    Command3 = button(QStringLiteral("Pre&view"), "Command3", this);
    Command4 = button(QStringLiteral("View"), "Command4", this);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    cmdSettings = button(QStringLiteral("Settings"), "cmdSettings", this);
    // Five buttons 76 wide at steps of 80 start at 10, 90, 170, 250 and 330. The last ends at 406,
    // inside the width of 420, so a sixth would need a wider window.
    int x = 10;
    for (QPushButton* b : {Command1, Command3, Command4, Command2, cmdSettings}) {
        b->setGeometry(x, 150, 76, 28);
        x += 80;
    }
    // Qt emits editingFinished on Enter and again when the box loses focus, so one entry can reach
    // the check twice.
    connect(Text1, &QLineEdit::editingFinished, this, &Reciept::Text1_Validate);
    connect(Command1, &QPushButton::clicked, this, &Reciept::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Reciept::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Reciept::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(cmdSettings, &QPushButton::clicked, this, &Reciept::cmdSettings_Click);
    installFormKeys(this);
    closeOnEscape(this);
}

void Reciept::Text1_Validate()
{
    // A message or search list opened by the check takes the focus from Text1 and emits
    // editingFinished again. The flag stops that nested call, and an empty number may be left
    // unchecked.
    if (validating_ || Text1->text().trimmed().isEmpty())
        return;
    validating_ = true;
    runHandler(this, QStringLiteral("Reciept Text1_Validate"), [this] {
        CodeLookup lookup;
        setReceiptLookup(lookup, btype);
        lookup.code = Text1->text();
        lookup.callingForm = this;
        Text1->setText(validateCode(lookup));
        // The number that validateCode gave back is tested once more against the dialog's kind. A
        // refusal empties the box, so the print buttons can't pick up the refused number.
        const QString refusal = receiptKindRefusal(btype, Text1->text());
        if (!refusal.isEmpty()) {
            msgBox(refusal);
            Text1->clear();
            Text1->setFocus();
        }
    });
    // Cleared after the whole handler, so the flag still covers the message box and the setFocus
    // call.
    validating_ = false;
}

void Reciept::Command1_Click()
{
    runHandler(this, QStringLiteral("Reciept Command1"), [this] {
        QString copies = Text2->text();
        const int count = receiptCopies(copies);
        // receiptCopies takes the text by reference and may change it, so it is written back
        // before printing starts. A count of 3 prints three times; 0 prints nothing.
        Text2->setText(copies);
        for (int n = 0; n < count; ++n)
            printReceiptOfKind(btype, Text1->text(), false);
    });
}

void Reciept::Command3_Click()
{
    runHandler(this, QStringLiteral("Reciept Command3"), [this] { printReceiptOfKind(btype, Text1->text(), true); });
}

void Reciept::Command4_Click()
{
    runHandler(this, QStringLiteral("Reciept Command4"), [this] {
        std::unique_ptr<Report> report = buildReceiptReport(Text1->text(), refundTitle);
        // Without a report no window opens. Unlike the other two outputs, this one depends on
        // refundTitle and not on btype.
        if (!report)
            return;
        // The form takes over the report, and the local pointer is empty from here on. The form is
        // made on the heap because a modeless window outlives this handler.
        auto* view = new OpdLayoutForm(QStringLiteral("Report"), std::move(report));
        view->setWindowTitle(QStringLiteral("Receipt ") + Text1->text().trimmed());
        view->view(100);
        showModeless(view);
    });
}

void Reciept::cmdSettings_Click()
{
    runHandler(this, QStringLiteral("Reciept cmdSettings"), [this] { openReceiptSettings(btype); });
}

void registerReceiptDialogForms()
{
    registerForm(QStringLiteral("Reciept"), {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new Reciept;
                      // setReceiptLookup compares btype with capital letters, so " i " has to
                      // become "I" here. A missing or blank member keeps the default "O". Both
                      // members are set after construction, so the constructor can't rely on them.
                      const QString kind = members.value(QStringLiteral("btype")).toString().trimmed().toUpper();
                      if (!kind.isEmpty())
                          form->btype = kind;
                      form->refundTitle = members.value(QStringLiteral("refundTitle")).toBool();
                      return form;
                  },
                  {}});
}

}  // namespace vitalora
