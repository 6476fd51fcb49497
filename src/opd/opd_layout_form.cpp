// The windows of the drawn OPD documents.

#include "opd/opd_layout_form.h"

#include "core/handler_guard.h"
#include "opd/opd_bill_layout.h"
#include "opd/opd_card_layout.h"
#include "opd/opd_receipt_layout.h"
#include "opd/page_set_editor_form.h"
#include "opd/receipt_dialog_form.h"
#include "opd/receipt_settings_form.h"
#include "printing/report_layout.h"
#include "printing/report_printer.h"
#include "printing/report_viewer.h"
#include "ui/form_runner.h"
#include "ui/key_helpers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitalora {

// Takes ownership of the report, which may be null: the registered windows are made with nullptr
// and get their document through setReport when their load runs. The name becomes the object name,
// which prntbtn_Click puts into its handler label.
OpdLayoutForm::OpdLayoutForm(const QString& name, std::unique_ptr<Report> report, QWidget* parent)
    : QWidget(parent), report_(std::move(report))
{
    setObjectName(name);
    // Closing destroys the window and the report it owns, so a pointer taken from report() must
    // not be kept past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setFamily(QStringLiteral("Arial"));
    f.setBold(true);
    setFont(f);
    xitbtn = new QPushButton(QStringLiteral("E&xit"), this);
    xitbtn->setObjectName(QStringLiteral("xitbtn"));
    prntbtn = new QPushButton(QStringLiteral("&Print"), this);
    prntbtn->setObjectName(QStringLiteral("prntbtn"));
    CRViewer1 = new ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    // The window's own Print and Exit stand for the viewer's.
    CRViewer1->hidePrintAndExit();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(prntbtn);
    buttons->addWidget(xitbtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(CRViewer1, 1);
    setTabOrder(xitbtn, prntbtn);
    connect(prntbtn, &QPushButton::clicked, this, &OpdLayoutForm::prntbtn_Click);
    connect(xitbtn, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 700);
    closeOnEscape(this, [this] { close(); });
}

// Defaulted here and not in the header, where Report is only forward-declared: unique_ptr needs
// the complete type to delete it.
OpdLayoutForm::~OpdLayoutForm() = default;

void OpdLayoutForm::setReport(std::unique_ptr<Report> report)
{
    // The viewer was given a raw pointer to the report, so it gets null before the assignment
    // below deletes the old document; in the other order it would be left with a pointer to a
    // destroyed report.
    CRViewer1->ReportSource(nullptr);
    report_ = std::move(report);
}

// setReport leaves the viewer without a source, so a new document shows only after this call.
// Source and zoom are set before ViewReport.
void OpdLayoutForm::view(int zoom)
{
    CRViewer1->DisplayGroupTree = false;
    CRViewer1->ReportSource(report_.get());
    CRViewer1->Zoom(zoom);
    CRViewer1->ViewReport();
}

void OpdLayoutForm::prntbtn_Click()
{
    // Set only after PrintOut returns, so a print that ends in an exception leaves it false and
    // the window stays open even with closeAfterPrint.
    bool printed = false;
    runHandler(this, objectName() + QStringLiteral(" prntbtn"), [this, &printed] {
        PrintOut(*report_, false);
        printed = true;
    });
    if (printed && closeAfterPrint)
        close();
}

void registerOpdLayoutForms()
{
    registerPageSetEditorForm();
    registerReceiptDialogForms();
    registerReceiptSettingsForms();
    // Each builds its document as it opens (its load).
    const auto window = [](const char* name) {
        // The factory keeps just the char pointer, so window() must be given text that outlives
        // the registration, such as the literals below.
        return [name](const QVariantMap&) -> QWidget* { return new OpdLayoutForm(QString::fromLatin1(name), nullptr); };
    };
    registerForm(QStringLiteral("PrintopdBill"),
                 {window("PrintopdBill"), {}, [](QWidget* w, const QVariantMap& members) {
                      auto* form = static_cast<OpdLayoutForm*>(w);
                      // A member the caller left out reads as an empty patno or as false, since
                      // value() yields an invalid QVariant for a missing key.
                      OpdBillLayout bill = buildOpdBillLayout(members.value(QStringLiteral("patno")).toString(),
                                                              members.value(QStringLiteral("issummarized")).toBool());
                      form->setReport(std::move(bill.report));
                      form->setWindowTitle(bill.caption);
                      form->view(65);
                  }});
    registerForm(QStringLiteral("PrintopdRct"),
                 {window("PrintopdRct"), {}, [](QWidget* w, const QVariantMap& members) {
                      auto* form = static_cast<OpdLayoutForm*>(w);
                      OpdReceiptLayout receipt = buildOpdReceiptLayout(members.value(QStringLiteral("rectno")).toString());
                      form->setReport(std::move(receipt.report));
                      form->setWindowTitle(receipt.caption);
                      form->view(65);
                  }});
    registerForm(QStringLiteral("frmOPDcardW"),
                 {[](const QVariantMap&) -> QWidget* {
                      auto* form = new OpdLayoutForm(QStringLiteral("frmOPDcardW"), nullptr);
                      form->setWindowTitle(QStringLiteral("OPD Card...."));
                      // Only the object names change here; the pointers prntbtn and xitbtn and
                      // their connections stay as the constructor made them.
                      form->prntbtn->setObjectName(QStringLiteral("Command1"));
                      form->xitbtn->setObjectName(QStringLiteral("Command2"));
                      form->closeAfterPrint = true;
                      return form;
                  },
                  {},
                  [](QWidget* w, const QVariantMap& members) {
                      auto* form = static_cast<OpdLayoutForm*>(w);
                      form->setReport(buildOpdCardLayout(members.value(QStringLiteral("patno")).toString()));
                      // The printer must be chosen before the branch below, because printing can
                      // start there at once. An empty clsprn leaves the report's printer as it was
                      // built.
                      const QString printer = members.value(QStringLiteral("clsprn")).toString();
                      if (!printer.isEmpty())
                          form->report()->SelectPrinter(QString(), printer, QString());
                      if (members.value(QStringLiteral("prev")).toBool())
                          form->view(75);
                      else
                          PrintOut(*form->report(), true);
                  }});
}

}  // namespace vitalora
