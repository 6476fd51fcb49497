/*
 * Collects the filters for a report on services by department and passes them to a report frame
 * that runs it; a second, small form takes two dates and answers its preview and print buttons
 * with a message. In frmdeptt, printing goes from the print frame or ReportFormFrame to
 * deptreport, which adds to the frame's own request what this form alone knows: the time mode, the
 * exact times and the selected departments. The constructor fills the combo boxes and starting
 * values before the frame restores earlier inputs. Which pair of date boxes is visible is itself
 * state, set by reqtimeValidate and read by deptreport.
 */
#include "reports/hospital_report_forms.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/department_services_report.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora {


// --- frmdeptt ---

frmdeptt::frmdeptt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmdeptt"));
    setWindowTitle(QStringLiteral("Report"));
    resize(px(9300), 470);
    caption("Department Wise Services Availed Report", this, 16, 6, 360);
    caption("From Date", this, 16, 36, 80);
    kvdate1 = place(new QDateEdit(QDate::currentDate(), this), "kvdate1", 100, 36, 120);
    caption("To Date", this, 240, 36, 60);
    kvDate2 = place(new QDateEdit(QDate::currentDate(), this), "kvDate2", 300, 36, 120);
    for (QDateEdit* d : {kvdate1, kvDate2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    // These lie at the same positions as kvdate1 and kvDate2, and only one pair is meant to show
    // at a time. They start as today from 0:00 to 23:59.
    fdate = place(new QDateTimeEdit(localDateTime(QDate::currentDate(), QTime(0, 0)), this), "fdate", 100, 36, 130);
    tdate = place(new QDateTimeEdit(localDateTime(QDate::currentDate(), QTime(23, 59)), this), "tdate", 300, 36, 130);
    fdate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy  H:mm"));
    tdate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy H:mm"));
    fdate->hide();
    tdate->hide();
    caption("Type", this, 16, 66, 80);
    tchoice = place(new QComboBox(this), "tchoice", 100, 66, 100);
    Label14 = place(new QLabel(QStringLiteral("Patient Type"), this), "Label14", 240, 66, 90);
    Combo1 = place(new QComboBox(this), "Combo1", 330, 66, 100);
    caption("Panel", this, 16, 96, 80);
    tpanel = place(new QLineEdit(this), "tpanel", 100, 96, 40);
    caption("Registration No.", this, 16, 126, 110);
    regstext = place(new QLineEdit(this), "regstext", 130, 126, 110);
    caption("Summary Only", this, 16, 156, 110);
    tsumonly = place(new QLineEdit(this), "tsumonly", 130, 156, 40);
    caption("Consutlant", this, 16, 186, 110);
    tconsultant = place(new QLineEdit(this), "tconsultant", 130, 186, 100);
    caption("User", this, 16, 216, 110);
    TXTUSER = place(new QLineEdit(this), "TXTUSER", 130, 216, 100);
    seldeptt = button(QStringLiteral("&Select Department"), "seldeptt", this);
    seldeptt->setGeometry(16, 246, 150, 26);
    HIDEBILL = place(new QCheckBox(QStringLiteral("Hide &Cancel Receipts"), this), "HIDEBILL", 190, 248, 200);

    // Placed 10 pixels inside the form's normal right edge, so the panel has room only once
    // widthPanelToggled widens the form from px(9300) to px(11200).
    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", px(9300) - 10, 30, 480, 200);
    struct Width {
        QLineEdit** box;
        const char* name;
        const char* label;
        const char* value;
    };
    // Each entry names the member to fill, the object name, the label and the starting width.
    const Width widths[] = {
        {&tsno, "tsno", "SNo.", "3"},           {&tpatname, "tpatname", "Patient Name", "20"},
        {&trefby, "trefby", "Reff By", "10"},   {&tsname, "tsname", "Service Name", "45"},
        {&tamt, "tamt", "Amount", "15"},        {&trate, "trate", "Rate", "12"},
        {&Tcons, "Tcons", "Concession", "8"},   {&tusername, "tusername", "User Name", "10"},
        {&lenpanel, "lenpanel", "Panel", "8"},  {&tbill, "tbill", "Bill No.", "10"},
        {&tpatno, "tpatno", "Regn No.", "10"},  {&trctno, "trctno", "ReceiptNo", "0"},
        {&tqty, "tqty", "Qty", ""},
    };
    int n = 0;
    // Five boxes go on a row. The last, tqty, has n = 12 and lands in column 2 of row 2, at x 188
    // and y 106; the "Req. Time" choice takes the next place, column 3 of the same row.
    for (const Width& w : widths) {
        *w.box = reportWidthBox(Frame1, w.name, w.label, w.value, 8 + (n % 5) * 90, 18 + (n / 5) * 44);
        ++n;
    }
    (new QLabel(QStringLiteral("Req. Time"), Frame1))->setGeometry(8 + 3 * 90, 18 + 2 * 44, 80, 16);
    reqtime = place(new QComboBox(Frame1), "reqtime", 8 + 3 * 90, 34 + 2 * 44, 80);
    Frame1->hide();
    caption("F5: Adjust Widths", this, 16, 280, 140);
    auto* help = new QLabel(
        QStringLiteral("Whats this :::: This report gives the complete details of what all procedures/services for a "
                       "particular department have been perfromed on the particular date range. You can also put IPD "
                       "No for getting details of specific patient."),
        this);
    help->setWordWrap(true);
    help->setGeometry(16, 304, 560, 50);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 370, 520, 40);

    // On a combo box that cannot be edited, setCurrentText() only finds existing entries, so the
    // items are added before the starting choice.
    tchoice->addItems({QStringLiteral("IPD"), QStringLiteral("OPD"), QStringLiteral("BOTH")});
    tchoice->setCurrentText(QStringLiteral("IPD"));
    reqtime->addItems({QStringLiteral("True"), QStringLiteral("False")});
    reqtime->setCurrentText(QStringLiteral("False"));
    Combo1->addItems({QStringLiteral("BOTH"), QStringLiteral("CASH"), QStringLiteral("CREDIT")});
    Combo1->setCurrentText(QStringLiteral("BOTH"));

    connect(seldeptt, &QPushButton::clicked, this, [this] { chooseDepartments(); });
    // editingFinished comes on Enter and when the box loses the focus, so a typed code is checked
    // before the user moves on. The query's PATNO alias matches the field name passed beside it.
    connect(regstext, &QLineEdit::editingFinished, this, [this] {
        checkReportCode(this, regstext, "PATNO", "bills",
                          "select bills.patno AS PATNO,patient.name as name,bills.bdate,bills.cons from "
                          "bills,patient where patient.code=bills.pcode ",
                          "PATNO", "PATNO", "Choose Registration Number");
    });
    connect(tconsultant, &QLineEdit::editingFinished, this, [this] {
        checkReportCode(this, tconsultant, "code", "consmast", "select code,name from consmast", "code",
                          "Name`Code", "Select Name Of Consultant");
    });
    connect(TXTUSER, &QLineEdit::editingFinished, this, [this] {
        checkReportCode(this, TXTUSER, "username", "USERROLE", "select username,role from userrole ",
                          "username", "username", "Choose USer...");
    });
    // Turns a typed "y" into "Y". Setting the text from code does not raise editingFinished again,
    // so this cannot loop.
    connect(tsumonly, &QLineEdit::editingFinished, this, [this] { tsumonly->setText(tsumonly->text().toUpper()); });
    // QComboBox has no editingFinished signal, so leaving reqtime is caught in eventFilter, as it
    // is for tpanel and tqty.
    reqtime->installEventFilter(this);
    tpanel->installEventFilter(this);
    tqty->installEventFilter(this);

    // Created after the inputs and the width panel, which it works with from here on.
    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    frame->report = [this](int kind) { deptreport(kind); };
    frame->widthPanelToggled = [this](bool shown) { resize(px(shown ? 11200 : 9300), height()); };
    // Follows the starting values above, so that restored inputs replace them and not the other
    // way round.
    frame->restoreInputs(false);
    // The setting is read once and kept, so the visible controls and the flag that deptreport
    // sends agree for the life of the form. When it is off, the patient type choice is hidden.
    cashCreditOn = isYes(getTuning(QStringLiteral("syrqcashcred")));
    Label14->setVisible(cashCreditOn);
    Combo1->setVisible(cashCreditOn);
    allowedDepartments = allowedBillingDepartments(app().userDeptBill);
}

// Reacts to three widgets losing the focus. The event is then passed to the base class and not
// swallowed, so the widgets still do their own focus handling.
bool frmdeptt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == tqty)
            Frame1->hide();
        else if (watched == reqtime)
            reqtimeValidate();
        else if (watched == tpanel && tpanel->text().trimmed().isEmpty())
            tpanel->setText(QStringLiteral("N"));
    }
    return QWidget::eventFilter(watched, event);
}

// Swaps the two pairs of date boxes: "True" shows fdate and tdate, anything else shows kvdate1 and
// kvDate2. Each pair keeps its own values; nothing is copied across.
void frmdeptt::reqtimeValidate()
{
    const bool timeMode = reqtime->currentText() == u"True";
    fdate->setVisible(timeMode);
    tdate->setVisible(timeMode);
    kvdate1->setVisible(!timeMode);
    kvDate2->setVisible(!timeMode);
}

void frmdeptt::chooseDepartments()
{
    CodeLookup lookup;
    lookup.code = QStringLiteral("XX");
    lookup.keyField = QStringLiteral("CODE");
    lookup.table = QStringLiteral("DMAST");
    lookup.listQuery = SqlFragment(QStringLiteral("select code,name from dmast"));
    // An empty allowedDepartments adds no condition, so the list then offers all departments.
    // Otherwise the condition limits it to the allowed codes.
    if (!allowedDepartments.isEmpty())
        lookup.listQuery += QStringLiteral(" where dmast.code in ") +
                            sqlInList(allowedDepartments, false, false, QString(), true);
    lookup.orderField = QStringLiteral("Name");
    lookup.orderChoices = QStringLiteral("CODE`NAME");
    lookup.listCaption = QStringLiteral("Choose Department...");
    // The result replaces the earlier selection and is not added to it.
    selectedDepartments = chooseReportCodes(this, std::move(lookup));
}

void frmdeptt::printreport(const QList<qint16>& kinds)
{
    // value(0) gives kind 0 when the list is empty.
    deptreport(kinds.value(0));
}

// Completes the frame's request and runs it.
void frmdeptt::deptreport(int kind)
{
    ReportRequest r = frame->request(kind);
    r.proc = QStringLiteral("deptreport");
    r.syrqcashcred = cashCreditOn;
    // isHidden() tells whether the box itself was hidden, while isVisible() would also be false
    // whenever the whole form is not showing. Both times are sent in either mode, so the reader
    // has to look at timeMode first.
    r.inputs.insert(QStringLiteral("timeMode"), !fdate->isHidden());
    r.inputs.insert(QStringLiteral("fdate"), fdate->dateTime());
    r.inputs.insert(QStringLiteral("tdate"), tdate->dateTime());
    r.collections.insert(QStringLiteral("selectedDepartments"), selectedDepartments);
    // The request is moved away here, so anything to be added must go in above this line.
    frame->run(std::move(r), [](ReportProgress) { return departmentServicesReport(); });
}

// --- dsummary ---

dsummary::dsummary(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dsummary"));
    setWindowTitle(QStringLiteral("Daily Summary..."));
    resize(340, 130);
    caption("From ", this, 16, 16, 50);
    // Both boxes start at 0:00 today, and the display format set below shows only the date part.
    fdate = place(new QDateTimeEdit(localDateTime(QDate::currentDate(), QTime(0, 0)), this), "fdate", 70, 16, 110);
    caption("To ", this, 16, 48, 50);
    tdate = place(new QDateTimeEdit(localDateTime(QDate::currentDate(), QTime(0, 0)), this), "tdate", 70, 48, 110);
    for (QDateTimeEdit* d : {fdate, tdate})
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Command2 = button(QStringLiteral("Pre&view"), "Command2", this);
    Command1 = button(QStringLiteral("Dos&print"), "Command1", this);
    Command3 = button(QStringLiteral("&Cancel"), "Command3", this);
    Command2->setGeometry(16, 88, 90, 28);
    Command1->setGeometry(116, 88, 90, 28);
    Command3->setGeometry(216, 88, 90, 28);
    const auto noReport = [] { msgBox(QStringLiteral("There is no daily summary report to show or print.")); };
    connect(Command2, &QPushButton::clicked, this, noReport);
    connect(Command1, &QPushButton::clicked, this, noReport);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
}

// The names given here are the ones the forms are opened by; both factories ignore their
// parameters and create the form without a parent.
void registerHospitalReportForms()
{
    registerForm(QStringLiteral("frmdeptt"), {[](const QVariantMap&) -> QWidget* { return new frmdeptt; }, {}});
    registerForm(QStringLiteral("dsummary"), {[](const QVariantMap&) -> QWidget* { return new dsummary; }, {}});
}

}  // namespace vitalora
