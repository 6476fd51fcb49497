// The windows of the drawn IPD documents and the admission document chooser.

#include "ipd/print/drawn_documents_form.h"

#include "core/handler_guard.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ipd/print/drawn_documents.h"
#include "printing/report_layout.h"
#include "printing/report_viewer.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitalora {

namespace windows_documents_form {

// The template code handed to both setup windows below. The printing code in
// ipd_admission_print.cpp loads its template under the same literal "ACF", so a change here alone
// would leave the editor and the printing on different templates.
const QString kAdmissionCode = QStringLiteral("ACF");

// Passing the form as parent makes it own both the viewer and the layout, so neither is deleted by
// hand. Creating the layout on the form also installs it, and with zero margins the viewer follows
// every resize of the window.
ReportViewer* fillingViewer(QWidget* form)
{
    auto* viewer = new ReportViewer(form);
    viewer->setObjectName(QStringLiteral("CRViewer1"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer);
    form->resize(900, 700);
    return viewer;
}

// The report shown at 100 per cent under the wait cursor.
void viewReport(ReportViewer* viewer, Report* report)
{
    // Qt keeps override cursors on a stack, so this push needs exactly one restore to match it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    viewer->Zoom(100);
    viewer->ReportSource(report);
    // ViewReport may throw. The wait cursor is taken off first and the exception then goes on to
    // the caller, because a cursor left on the stack would cover the whole application.
    try {
        viewer->ViewReport();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace windows_documents_form

using namespace windows_documents_form;

// ---- the receipt --------------------------------------------------------------------------------

frmcrystalreceipt::frmcrystalreceipt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmcrystalreceipt"));
    setWindowTitle(QStringLiteral("IPD Receipt"));
    CRViewer1 = fillingViewer(this);
}

// Defined here and not in the header, where Report is just a forward declaration: destroying the
// unique_ptr needs the complete type. report_ goes before the viewer, since members are destroyed
// before QWidget deletes its children.
frmcrystalreceipt::~frmcrystalreceipt() = default;

// Leaves the outcome in FLAG because it returns nothing. patno is a reference since an empty one
// is filled in from the payment by the builder.
void frmcrystalreceipt::showIPDcrystalreciept(QString& patno, const QString& rectno, bool preview,
                                              const QString& fortext)
{
    Q_UNUSED(preview);
    Q_UNUSED(fortext);
    // The vitalora:: qualifier is required. Inside the class the plain name finds this method,
    // which hides the builder of the same name.
    WindowsDocument doc = vitalora::showIPDcrystalreciept(patno, rectno);
    if (!doc.report) {
        msgBox(doc.refusal);
        // The opener reads this after the call to decide whether the window appears at all. The
        // viewer has not been touched at this point.
        FLAG = false;
        return;
    }
    // The window keeps ownership and the viewer is given a bare pointer, so the report has to stay
    // in report_ while it is on display. A local variable would end with this call.
    report_ = std::move(doc.report);
    viewReport(CRViewer1, report_.get());
}

// ---- the admission form -------------------------------------------------------------------------

crysadmissionform::crysadmissionform(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("crysadmissionform"));
    setWindowTitle(QStringLiteral("Admission Report"));
    CRViewer1 = fillingViewer(this);
}

// Out of line for the same reason as the receipt window's destructor: Report must be complete
// here.
crysadmissionform::~crysadmissionform() = default;

// Reads ipdno, which must be set before the call. It reports the outcome by its return value,
// where the receipt window uses FLAG.
bool crysadmissionform::BuildAdmissionReport()
{
    WindowsDocument doc = vitalora::BuildAdmissionReport(ipdno);
    if (!doc.report) {
        msgBox(doc.refusal);
        return false;
    }
    report_ = std::move(doc.report);
    viewReport(CRViewer1, report_.get());
    return true;
}

// ---- the chooser --------------------------------------------------------------------------------

QString admissionTemplateHelp()
{
    // The entries are joined into one string of thirteen lines with CR LF between them and none at
    // the end. The last two show a template line and the text it turns into once the name is
    // filled in.
    return QStringList{QStringLiteral(" to Display patient related information on preview Footer "),
                       QStringLiteral(" `sb`CONSENT FORM`eb` "),
                       QStringLiteral("[xpatname]--->Display patient name "),
                       QStringLiteral("[xpatage]--->Display patient age "),
                       QStringLiteral("[xpatsax]--->Display patient sax"),
                       QStringLiteral("[xpatwitness]--->Display Patient Witness "),
                       QStringLiteral("[xpatwitnessaddress]--->Display patient witness address"),
                       QStringLiteral("[xpatwitnessrelation]--->Display patient witness relation "),
                       QStringLiteral("----------------------------Example----------------------------"),
                       QStringLiteral("First write on Footer Space "),
                       QStringLiteral(" `sb`CONSENT FORM`eb` "),
                       QStringLiteral("This is to cetfify that [xpatname]"),
                       QStringLiteral("This is to cetfify that Mr. Ramesh ")}
        .join(QStringLiteral("\r\n"));
}

// Widgets are created in the order the user moves through them (number, list, then buttons), as
// Qt's default tab order follows creation. Inserting a new control in the middle therefore changes
// where Tab goes.
frmadconst::frmadconst(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmadconst"));
    setWindowTitle(QStringLiteral("Admission Form"));
    Label2 = place(new QLabel(QStringLiteral("Admission/Consent Report"), this), "Label2", 20, 10, 360, 26);
    QFont big = Label2->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    Label2->setFont(big);
    Label1 = place(new QLabel(QStringLiteral("IPD No."), this), "Label1", 20, 50, 80);
    tpatno = edit(this, "tpatno", 110, 50, 130);
    Label4 = place(new QLabel(QStringLiteral("IPD No."), this), "Label4", 20, 80, 80);
    Label4->hide();   // the second caption of the design stands behind the first
    patname = place(new QLabel(this), "patname", 250, 50, 250);
    Combo1 = place(new QComboBox(this), "Combo1", 110, 85, 200);
    Combo1->addItems({QStringLiteral("ADMISSION FORM"), QStringLiteral("CONSENT FORM"), QStringLiteral("COVER PAGE"),
                      QStringLiteral("OTHER")});
    Combo1->setCurrentIndex(0);
    Command1 = button(QStringLiteral("&Print"), "Command1", this);
    Command2 = button(QStringLiteral("Pre&view"), "Command2", this);
    Command3 = button(QStringLiteral("E&xit"), "Command3", this);
    cmdheader = button(QStringLiteral("Set Header/Footer"), "cmdheader", this);
    cmdSetting = button(QStringLiteral("Setting"), "cmdSetting", this);
    Command1->setGeometry(20, 130, 90, 28);
    Command2->setGeometry(120, 130, 90, 28);
    Command3->setGeometry(220, 130, 90, 28);
    cmdheader->setGeometry(20, 170, 140, 28);
    cmdSetting->setGeometry(170, 170, 90, 28);
    setFixedSize(520, 215);
    // Without this filter eventFilter below would not see the field lose focus, and the number
    // would not be checked or the name shown.
    tpatno->installEventFilter(this);
    installFormKeys(this);

    // The two print buttons differ just in this flag: false prints, true previews.
    connect(Command1, &QPushButton::clicked, this, [this] { printAdmissionDocument(false); });
    connect(Command2, &QPushButton::clicked, this, [this] { printAdmissionDocument(true); });
    connect(Command3, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    // The editor opens on the admission template, with its title and placeholder help passed as
    // members by name. The names must match what frmbillset expects, spelling and case included.
    connect(cmdheader, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmadconst cmdheader"), [] {
            forms().open(QStringLiteral("frmbillset"),
                         {{QStringLiteral("BCODE"), kAdmissionCode},
                          {QStringLiteral("bname"), QStringLiteral("Admission/Consent Form")},
                          {QStringLiteral("hlpstring"), admissionTemplateHelp()}},
                         false);
        });
    });
    connect(cmdSetting, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmadconst cmdSetting"), [] {
            forms().open(QStringLiteral("frmsettingadmission"), {{QStringLiteral("code"), kAdmissionCode}}, false);
        });
    });
    closeOnEscape(this);
}

// Blank input is stopped here with the focus put back on the field. Whether the number exists is
// left to the printing procedure, which gives its own message when no registration is found.
void frmadconst::printAdmissionDocument(bool preview)
{
    if (tpatno->text().trimmed().isEmpty()) {
        msgBox(QStringLiteral("Please Enter The Patient No."));
        tpatno->setFocus();
        return;
    }
    runHandler(this, QStringLiteral("frmadconst printAdmissionDocument"), [this, preview] {
        // The procedure is found by the name given in registerAdmissionFormPrinting. The flag
        // travels as text, and QVariant turns "False" into false and "True" into true at the other
        // end.
        mainProcedures().call(QStringLiteral("printAdmissionForm"),
                              {tpatno->text(), preview ? QStringLiteral("True") : QStringLiteral("False")});
    });
}

void frmadconst::checkIpdNumber()
{
    if (tpatno->text().trimmed().isEmpty())
        return;
    // Both the pick list and the extra condition restrict the choice to bills of typ 'I'. The
    // result replaces what was typed, so an empty result also empties the field.
    const QString number = validateMasterCode(
        this, tpatno->text(), QStringLiteral("PATNO"), QStringLiteral("bills"),
        QStringLiteral("select bills.patno AS PATNO,bills.billno,patient.name as name,bills.bdate,bills.cons,discharge "
                       "from bills,patient where patient.code=bills.pcode and typ='I' "),
        QStringLiteral("PATNO"), QStringLiteral("PATNO`name`billno"), SqlFragment(QStringLiteral(" bills.typ='I' ")),
        QStringLiteral("Choose IPD number"));
    tpatno->setText(number);
    // Found in two steps, from the number to pcode in bills and from pcode to the patient's name.
    // If either step has nothing to go on, name stays empty and the label is cleared, so it cannot
    // show the previous patient beside a new number.
    QString name;
    if (!number.isEmpty()) {
        const QString pcode = lookupField(QStringLiteral("patno"), number, QStringLiteral("bills"), QStringLiteral("pcode"));
        if (!pcode.isEmpty())
            name = lookupByCode(pcode, QStringLiteral("PATIENT"), nullptr, nullptr, QStringLiteral("Name"));
    }
    patname->setText(name);
}

bool frmadconst::eventFilter(QObject* watched, QEvent* event)
{
    // The order matters: the event type is tested before the cast to QFocusEvent. checking_ blocks
    // a second run when the check itself opens a list or message and so takes the focus away
    // again, and a window that is not visible is not checked.
    if (watched == tpatno && event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command3)) {
        checking_ = true;
        runHandler(this, QStringLiteral("frmadconst tpatno"), [this] { checkIpdNumber(); });
        checking_ = false;
    }
    // The event is passed on and not swallowed, so the line edit still does its own focus
    // handling.
    return QWidget::eventFilter(watched, event);
}

void registerWindowsDocumentForms()
{
    // Each builds its document as it opens; one that could not be built (it said why) shows nothing.
    registerForm(QStringLiteral("frmcrystalreceipt"),
                 {[](const QVariantMap&) -> QWidget* { return new frmcrystalreceipt; },
                  {},
                  [](QWidget* w, const QVariantMap& members) {
                      auto* form = static_cast<frmcrystalreceipt*>(w);
                      // Set before each build, as the method itself can only turn it off.
                      form->FLAG = true;
                      // A local copy is needed because the method takes a reference. A number
                      // looked up for an empty patno ends here and does not go back to whoever
                      // opened the window.
                      QString patno = members.value(QStringLiteral("patno")).toString();
                      form->showIPDcrystalreciept(patno, members.value(QStringLiteral("rectno")).toString(),
                                                  members.value(QStringLiteral("preview")).toBool(),
                                                  members.value(QStringLiteral("fortext")).toString());
                      if (!form->FLAG)
                          showNothing(form);
                  }});
    registerForm(QStringLiteral("crysadmissionform"),
                 {[](const QVariantMap& members) -> QWidget* {
                      // The number is stored while the form is created, so it is in place when the
                      // opening step below builds the report. A missing member gives an empty
                      // string.
                      auto* form = new crysadmissionform;
                      form->ipdno = members.value(QStringLiteral("ipdno")).toString();
                      return form;
                  },
                  {},
                  [](QWidget* form, const QVariantMap&) {
                      if (!static_cast<crysadmissionform*>(form)->BuildAdmissionReport())
                          showNothing(form);
                  }});
    registerForm(QStringLiteral("frmadconst"), {[](const QVariantMap&) -> QWidget* { return new frmadconst; }, {}});
}

}  // namespace vitalora
