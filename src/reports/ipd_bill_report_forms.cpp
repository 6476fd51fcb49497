/*
 * Builds three report windows for in-patient bills and starts their reports through the shared
 * ReportFormFrame. Each constructor places its widgets first and creates the frame last, because
 * the frame restores input into boxes that must already exist. A print choice or button click ends
 * in the window's own run method, which takes a ReportRequest from the frame and passes it back to
 * frame->run with a small function that makes the report definition in that window's layout. Typed
 * codes are checked when their box is left, and registerIpdBillReportForms makes the windows
 * available by name.
 */
#include "reports/ipd_bill_report_forms.h"

#include "core/handler_guard.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/deposit_reports.h"
#include "reports/ipd_reports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vitalora {

namespace ipd_bill_report_forms {

// Starts at today by the local clock, so a box holds a valid date even when no earlier input is
// restored. The form becomes the parent and deletes the box. The object name matters beyond looks,
// since report requests are read by widget name.
QDateEdit* ipdDateBox(QWidget* form, const char* name, int x, int y)
{
    auto* d = place(new QDateEdit(QDate::currentDate(), form), name, x, y, 130);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

}  // namespace ipd_bill_report_forms

// --- frmadmdisreg ---

frmadmdisreg::frmadmdisreg(QWidget* parent) : QWidget(parent)
{
    using namespace ipd_bill_report_forms;
    setObjectName(QStringLiteral("frmadmdisreg"));
    setWindowTitle(QStringLiteral("Admission Discharge Register"));
    resize(px(7600), 330);
    caption("Admission/Discharge Register", this, 16, 8, 300);
    caption(" From", this, 16, 44, 50);
    kvdate1 = ipdDateBox(this, "kvdate1", 70, 44);
    caption("To", this, 220, 44, 30);
    kvDate2 = ipdDateBox(this, "kvDate2", 250, 44);
    caption("Whats this :::: ", this, 16, 84, 100);
    auto* help = new QLabel(QStringLiteral("This report gives the complete details of all the patient who were "
                                           "admitted and also discharged from the Hospital during the given course "
                                           "of time"),
                            this);
    help->setWordWrap(true);
    help->setGeometry(116, 84, 380, 48);
    caption("F5: Adjust Report Widths Esc: To Exit", this, 16, 140, 300);

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 170, 480, 100);
    // Each row gives the address of the member to fill, the object name, the caption and the
    // starting width. The member pointers have no value before this call, so nothing may use them
    // earlier.
    reportWidthBoxes(Frame1, {
        {&tsno, "tsno", "SERIAL NO.", "5"}, {&tpno, "tpno", "REGN No.", "10"},  {&tname, "tname", "Patient Name", "20"},
        {&tcon, "tcon", "Consultant", "15"}, {&tadm, "tadm", "Admission", "14"}, {&tdis, "tdis", "Discharge", "14"},
        {&tamt, "tamt", "Amount", "10"}}, 5, 92, 40);
    // Hidden at the start; the frame receives the group below so that F5 can bring it up.
    Frame1->hide();
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 280, 480, 40);

    // Only To is watched, so the range is judged once the user leaves that box and not at each
    // typed digit.
    kvDate2->installEventFilter(this);

    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    // The print frame's buttons reach the report through this callback, with the kind of output as
    // the argument.
    frame->report = [this](int kind) { printpending(kind); };
    frame->restoreInputs(false);
}

// The filter is installed before frame is assigned, so the order of the tests counts: the pointer
// is read only for a focus-out of To, and other events stop at the first two tests. The closing
// test keeps the message from appearing when To loses the focus merely because the window is going
// away. The base class result is returned in each case, so the date box still handles its own
// focus change.
bool frmadmdisreg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == kvDate2 && event->type() == QEvent::FocusOut && !frame->closing())
        checkRange();
    return QWidget::eventFilter(watched, event);
}

void frmadmdisreg::checkRange()
{
    // A one-day range (From equal to To) is valid; only a To before From is refused.
    if (kvdate1->date() > kvDate2->date()) {
        msgBox(QStringLiteral("Invalid Date"));
        // To is raised to From, which leaves a valid one-day range: From 10/05 with To 08/05
        // becomes 10/05 to 10/05.
        kvDate2->setDate(kvdate1->date());
    }
}

void frmadmdisreg::printreport(const QList<qint16>& kinds)
{
    // Only the first kind counts. With an empty list value(0) gives 0 instead of failing, and 0 is
    // then passed on as the kind.
    printpending(kinds.value(0));
}

// The inputs are collected into the request before the run starts, and the request is then moved,
// so it can't be used again after the call.
void frmadmdisreg::printpending(int kind)
{
    ReportRequest request = frame->request(kind);
    frame->run(std::move(request),
               [](ReportProgress progress) {
                   return admissionDischargeRegisterReport(AdmissionDischargeLayout::RegisterForm,
                                                           std::move(progress));
               },
               QStringLiteral("Working...."));
}

// --- frmbillsummary ---

frmbillsummary::frmbillsummary(QWidget* parent) : QWidget(parent)
{
    using namespace ipd_bill_report_forms;
    setObjectName(QStringLiteral("frmbillsummary"));
    setWindowTitle(QStringLiteral("Bills Summary"));
    resize(px(7600), 360);
    caption("Bills Payment Register", this, 16, 8, 300);
    Option1 = place(new QRadioButton(QStringLiteral("Date"), this), "Option1", 16, 36, 80);
    Option2 = place(new QRadioButton(QStringLiteral("Bill"), this), "Option2", 110, 36, 80);
    Option1->setChecked(true);
    caption("Admissions From", this, 16, 66, 110);
    kvdate1 = ipdDateBox(this, "kvdate1", 130, 66);
    caption("To", this, 270, 66, 30);
    kvDate2 = ipdDateBox(this, "kvDate2", 300, 66);
    // The bill boxes lie at exactly the same positions as the two date boxes, so one pair has to
    // be hidden at any time; rangeChosen sees to that.
    Text1 = place(new QLineEdit(this), "Text1", 130, 66, 130);
    Text2 = place(new QLineEdit(this), "Text2", 300, 66, 130);
    Label5 = place(new QLabel(this), "Label5", 16, 96, 300);
    caption("Whats this :::: ", this, 16, 120, 100);
    auto* help = new QLabel(QStringLiteral("This report gives the complete details of all the patient who were "
                                           "admitted to the Hospital during the given course of time and belongs to "
                                           "the selected panel"),
                            this);
    help->setWordWrap(true);
    help->setGeometry(116, 120, 380, 48);
    caption("F5: Adjust Report Widths Esc: To Exit", this, 16, 172, 300);

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 196, 480, 100);
    reportWidthBoxes(Frame1, {
        {&txtSNo, "txtSNo", "S.No.", "5"},          {&txtadm, "txtadm", "Admission", "14"},
        {&txtdis, "txtdis", "Discharge", "14"},     {&txtregnno, "txtregnno", "Regn. No.", "15"},
        {&txtpname, "txtpname", "Patient Name", "20"}, {&txtbilno, "txtbilno", "Bill No.", "15"},
        {&txtamt, "txtamt", "Amount", "8"},         {&txtpaid, "txtpaid", "Paid", "8"},
        {&txtbalance, "txtbalance", "Balance", "8"}}, 5, 92, 40);
    Frame1->hide();
    Command1 = button(QStringLiteral("Pre&view"), "Command1", this);
    Command2 = button(QStringLiteral("&Print"), "Command2", this);
    Command3 = button(QStringLiteral("E&xit"), "Command3", this);
    int x = 16;
    for (QPushButton* b : {Command1, Command2, Command3}) {
        b->setGeometry(x, 310, 100, 28);
        x += 110;
    }

    // One connection serves both buttons: they exclude each other, so choosing Option2 unchecks
    // Option1 and fires this signal too.
    connect(Option1, &QRadioButton::toggled, this, [this] { rangeChosen(); });
    connect(Text1, &QLineEdit::editingFinished, this, [this] { checkBill(Text1); });
    connect(Text2, &QLineEdit::editingFinished, this, [this] { checkBill(Text2); });
    connect(Command1, &QPushButton::clicked, this, [this] { printpending(true); });
    connect(Command2, &QPushButton::clicked, this, [this] { printpending(false); });
    connect(Command3, &QPushButton::clicked, this, [this] { closeFormWindow(this); });

    // No print frame is passed, because the three buttons above do its work and call printpending
    // directly.
    frame = new ReportFormFrame(this, nullptr, Frame1);
    frame->restoreInputs(true);
    // Called by hand because Option1 was checked before its signal was connected, and restoring
    // the same choice emits nothing. Without this call both pairs would show on top of each other.
    rangeChosen();
}

void frmbillsummary::rangeChosen()
{
    const bool byDates = Option1->isChecked();
    kvdate1->setVisible(byDates);
    kvDate2->setVisible(byDates);
    Text1->setVisible(!byDates);
    Text2->setVisible(!byDates);
}

// An empty box is accepted without a lookup. Otherwise the box takes whatever validateMasterCode
// returns, so the text may change when the user leaves it.
void frmbillsummary::checkBill(QLineEdit* box)
{
    if (box->text().trimmed().isEmpty())
        return;
    // The handler name carries the box name, for example "frmbillsummary Text1", so the two boxes
    // can be told apart.
    runHandler(this, QStringLiteral("frmbillsummary ") + box->objectName(), [&] {
        // The limit to typ='I' is given twice, in the list query and as a separate condition; a
        // change to one needs the same change in the other.
        box->setText(validateMasterCode(this, box->text().trimmed(), QStringLiteral("billno"), QStringLiteral("Bills"),
                                        QStringLiteral("select * from bills where typ='I'"), QStringLiteral("billno"),
                                        QStringLiteral("billno`patno`pcode"),
                                        SqlFragment(QStringLiteral("typ='I'")), QStringLiteral("Search form")));
    });
}

void frmbillsummary::printpending(bool preview)
{
    // The request is built in the call itself, so each click reads the inputs afresh.
    frame->run(frame->request(preview ? reportKind::Viewer : reportKind::TextPrint),
               [](ReportProgress progress) {
                   return billsPaymentRegisterReport(BillsPaymentLayout::SummaryForm, std::move(progress));
               },
               QStringLiteral("Working...."));
}

// --- Balance ---

Balance::Balance(QWidget* parent) : QWidget(parent)
{
    using namespace ipd_bill_report_forms;
    setObjectName(QStringLiteral("Balance"));
    setWindowTitle(QStringLiteral("Balance Report"));
    resize(px(7600), 300);
    caption("From ", this, 16, 16, 60);
    fdate = ipdDateBox(this, "fdate", 80, 16);
    caption("To ", this, 230, 16, 30);
    tdate = ipdDateBox(this, "tdate", 260, 16);
    caption("Patient Status  ", this, 16, 50, 110);
    Combo1 = place(new QComboBox(this), "Combo1", 130, 50, 140);
    Combo1->addItems({QStringLiteral("DISCHARGED"), QStringLiteral("ADMITTED")});
    caption("As On Date", this, 16, 84, 110);
    provdate = ipdDateBox(this, "provdate", 130, 84);
    caption("Panel", this, 16, 118, 110);
    txtpanel = place(new QLineEdit(this), "txtpanel", 130, 118, 100);
    zerobal = place(new QCheckBox(QStringLiteral("Show With Zero Balance"), this), "zerobal", 16, 150, 220);
    auto* help = new QLabel(QStringLiteral("This Report gives the balance payment for the patients. You have a option to "
                                           "choose between patient Admitted or Discharged between the choosen date range"),
                            this);
    help->setWordWrap(true);
    help->setGeometry(16, 180, 480, 48);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 240, 480, 40);

    connect(txtpanel, &QLineEdit::editingFinished, this, [this] { checkPanel(); });

    // Without a width group as third argument, this window offers no width boxes.
    frame = new ReportFormFrame(this, PrintFrame1);
    frame->report = [this](int kind) { showbalpaymentreport(kind); };
    // Remembered from an earlier run elsewhere, never saved here.
    frame->remember = false;
}

// The order decides which value wins: the defaults are set first and restoreInputs comes last, so
// remembered input replaces them. The two range dates come from the server's clock, while provdate
// keeps the local date from the constructor unless the restore changes it.
void Balance::load()
{
    const QDate today = serverDate().date();
    fdate->setDate(today);
    tdate->setDate(today);
    Combo1->setCurrentText(QStringLiteral("DISCHARGED"));
    frame->restoreInputs(false);
}

void Balance::checkPanel()
{
    // Text of spaces only is cleared to truly empty, which stands for all panels, and no lookup is
    // made.
    if (txtpanel->text().trimmed().isEmpty()) {
        txtpanel->clear();
        return;
    }
    runHandler(this, QStringLiteral("Balance txtpanel"), [&] {
        txtpanel->setText(validateMasterCode(this, txtpanel->text().trimmed(), QStringLiteral("code"),
                                             QStringLiteral("panel"), QStringLiteral("select * from panel"),
                                             QStringLiteral("Name"), QStringLiteral("Code`Name"), {},
                                             QStringLiteral("select Panel..")));
    });
}

void Balance::printreport(const QList<qint16>& kinds)
{
    showbalpaymentreport(kinds.value(0));
}

void Balance::showbalpaymentreport(int kind)
{
    // The definition shows its own progress window.
    frame->run(frame->request(kind),
               [](ReportProgress progress) { return balanceReport(BalanceLayout::BalanceForm, std::move(progress)); });
}

// Must run before any of these windows is opened by name. Each entry creates a new window without
// a parent on every opening. Balance also registers its load step, since its defaults and restore
// happen there and not in the constructor as in the other two.
void registerIpdBillReportForms()
{
    registerForm(QStringLiteral("Balance"),
                 {[](const QVariantMap&) -> QWidget* { return new Balance; }, {}, loadOf(&Balance::load)});
    registerForm(QStringLiteral("frmbillsummary"),
                 {[](const QVariantMap&) -> QWidget* { return new frmbillsummary; }, {}});
    registerForm(QStringLiteral("frmadmdisreg"),
                 {[](const QVariantMap&) -> QWidget* { return new frmadmdisreg; }, {}});
}

}  // namespace vitalora
