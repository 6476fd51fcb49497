/*
 * Two Qt forms collect a report's choices and hand them to the standard panel reports, which do
 * the querying and printing layout. When a print is asked for, the report form frame calls the
 * form's printpending with the output kind. That takes a request from the frame, adds the choices
 * under the input names the standard report reads, and passes it to the frame's run together with
 * a function that builds the report. Panel and bill codes are checked as the user leaves their
 * boxes, and the panels picked on the first form are kept in a member until the next pick.
 */
#include "reports/panel_report_forms.h"

#include "core/handler_guard.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/panel_reports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vitalora {

// --- frmpanelrpt ---

frmpanelrpt::frmpanelrpt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmpanelrpt"));
    setWindowTitle(QStringLiteral("Panel Wise Report"));
    resize(640, 440);
    caption("Panel Register", this, 16, 6, 300);
    cmdpanel = button(QStringLiteral("&SELECT PANELS"), "cmdpanel", this);
    cmdpanel->setGeometry(16, 34, 160, 26);
    Option1 = place(new QRadioButton(QStringLiteral("Admission"), this), "Option1", 16, 70, 110);
    Option2 = place(new QRadioButton(QStringLiteral("Bill"), this), "Option2", 130, 70, 80);
    Option3 = place(new QRadioButton(QStringLiteral("Discharge"), this), "Option3", 214, 70, 110);
    // Checked before the toggled signals are connected, so showMode does not run during
    // construction. The controls below must therefore be laid out for Admission by hand: date
    // boxes shown, bill boxes hidden, label reading Admissions From.
    Option1->setChecked(true);
    Label2 = place(new QLabel(QStringLiteral("Admissions From"), this), "Label2", 16, 102, 110);
    kvdate1 = place(new QDateEdit(QDate::currentDate(), this), "kvdate1", 130, 102, 120);
    Label3 = place(new QLabel(QStringLiteral("To"), this), "Label3", 270, 102, 30);
    kvDate2 = place(new QDateEdit(QDate::currentDate(), this), "kvDate2", 300, 102, 120);
    for (QDateEdit* d : {kvdate1, kvDate2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    // The bill boxes lie exactly over the two date boxes, so one pair must be hidden whenever the
    // other is shown. showMode keeps to this.
    Text1 = place(new QLineEdit(this), "Text1", 130, 102, 120);
    Text2 = place(new QLineEdit(this), "Text2", 300, 102, 120);
    Text1->hide();
    Text2->hide();

    frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "frame1", 16, 136, 600, 110);
    // The widths the form gives at load; remembered values replace them.
    txtregnno = reportWidthBox(frame1, "txtregnno", "Regn No.", "15", 8, 18);
    txtpname = reportWidthBox(frame1, "txtpname", "Patient Name", "20", 106, 18);
    txtadm = reportWidthBox(frame1, "txtadm", "Admission", "14", 204, 18);
    txtdis = reportWidthBox(frame1, "txtdis", "Discharge", "14", 302, 18);
    txtbilno = reportWidthBox(frame1, "txtbilno", "Bill no", "15", 400, 18);
    txtamt = reportWidthBox(frame1, "txtamt", "Amount", "12", 8, 62);
    tconc = reportWidthBox(frame1, "tconc", "Concession", "12", 106, 62);
    tcredit = reportWidthBox(frame1, "tcredit", "Credit Note", "12", 204, 62);
    trefund = reportWidthBox(frame1, "trefund", "Refund", "8", 302, 62);
    frame1->hide();
    caption("F5: Adjust Report Widths Esc: To Exit", this, 16, 256, 300);
    auto* help = new QLabel(
        QStringLiteral("Whats this :::: This report gives the complete details of all the patient who were admitted "
                       "to the Hospital during the given course of time and belongs to the selected panel"),
        this);
    help->setWordWrap(true);
    help->setGeometry(16, 284, 600, 50);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 380, 520, 40);

    // Choosing another option toggles two buttons, the old one off and the new one on, so showMode
    // runs twice. It reads only which buttons are checked at that moment, so the repeat changes
    // nothing.
    connect(Option1, &QRadioButton::toggled, this, [this] { showMode(); });
    connect(Option2, &QRadioButton::toggled, this, [this] { showMode(); });
    connect(Option3, &QRadioButton::toggled, this, [this] { showMode(); });
    connect(cmdpanel, &QPushButton::clicked, this, [this] { pickPanels(); });
    connect(Text1, &QLineEdit::editingFinished, this, [this] { checkBill(Text1); });
    connect(Text2, &QLineEdit::editingFinished, this, [this] { checkBill(Text2); });

    // Built after the print frame and the width group that it is given. The inputs are restored
    // last, so that remembered values land on top of the defaults set above.
    frame = new ReportFormFrame(this, PrintFrame1, frame1);
    frame->report = [this](int kind) { printpending(kind); };
    frame->restoreInputs(false);
}

void frmpanelrpt::showMode()
{
    const bool bills = Option2->isChecked();
    Text1->setVisible(bills);
    Text2->setVisible(bills);
    kvdate1->setVisible(!bills);
    kvDate2->setVisible(!bills);
    if (Option1->isChecked())
        Label2->setText(QStringLiteral("Admissions From"));
    else if (Option3->isChecked())
        Label2->setText(QStringLiteral("Discharge From"));
}

// A bill number the in-patient bills hold stays; anything else opens the list of them (empty on
// Escape).
void frmpanelrpt::checkBill(QLineEdit* box)
{
    // A mode change can take the focus from a bill box as it hides it, which also ends the
    // editing. The list of bills must not open for a box that is no longer in use.
    if (!box->isVisible())
        return;
    runHandler(this, QStringLiteral("frmpanelrpt ") + box->objectName(), [&] {
        CodeLookup lookup;
        lookup.code = box->text().trimmed();
        lookup.keyField = QStringLiteral("billno");
        lookup.table = QStringLiteral("bills");
        // The check and the list carry the same TYP condition, so a number picked from the list is
        // also one that passes the check. Change both together.
        lookup.condition = SqlFragment(QStringLiteral("TYP = ?"), {QStringLiteral("I")});
        lookup.listQuery = SqlFragment(QStringLiteral("select billno, patno, pcode from bills where TYP = ?"),
                                       {QStringLiteral("I")});
        lookup.orderField = QStringLiteral("billno");
        lookup.orderChoices = QStringLiteral("billno`patno`pcode");
        lookup.callingForm = this;
        // The answer replaces the text whatever it is. Unlike checkPanel, a blank box is not let
        // through here but is looked up like any other entry.
        box->setText(validateCode(lookup));
    });
}

void frmpanelrpt::pickPanels()
{
    CodeLookup lookup;
    lookup.code = QStringLiteral("XXXXXXX");
    lookup.keyField = QStringLiteral("CODE");
    lookup.table = QStringLiteral("PANEL");
    lookup.listQuery = SqlFragment(QStringLiteral("select CODE, NAME from PANEL"));
    lookup.orderField = QStringLiteral("NAME");
    lookup.orderChoices = QStringLiteral("CODE`NAME");
    lookup.listCaption = QStringLiteral("sELECT PANELS");
    // Each pick replaces the earlier one as a whole. With no panel in the list the report shows
    // SELECT A PANEL and does not run.
    selectedPanels = chooseReportCodes(this, std::move(lookup));
}

void frmpanelrpt::printreport(const QList<qint16>& kinds)
{
    // Only the first kind is used; an empty list gives 0.
    printpending(kinds.value(0));
}

void frmpanelrpt::printpending(int kind)
{
    // The standard report of the IPD panel register reads its inputs by its own names.
    ReportRequest r = frame->request(kind);
    r.proc = QStringLiteral("PrintPanelReportIPD");
    // Discharge has no input of its own. The report tests optAdmission, then optbill, and takes
    // the discharge dates when both are false, so Option3 is sent as false and false. Dates and
    // bill numbers are sent in every mode, and the report filters on those of the chosen one.
    r.inputs.insert(QStringLiteral("optAdmission"), Option1->isChecked());
    r.inputs.insert(QStringLiteral("optbill"), Option2->isChecked());
    r.inputs.insert(QStringLiteral("fdate"), kvdate1->date().startOfDay());
    r.inputs.insert(QStringLiteral("tdate"), kvDate2->date().startOfDay());
    r.inputs.insert(QStringLiteral("txtfromBill"), Text1->text());
    r.inputs.insert(QStringLiteral("txtToBill"), Text2->text());
    r.collections.insert(QStringLiteral("collpanel"), selectedPanels);
    // The form's width boxes; the register's panel id and consultant columns are not on this form.
    QHash<QString, int> widths;
    // The keys are the register's column fields in capitals, such as ADATE for its adate column.
    // Its payable, paid and balance columns have no box here and get no entry.
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"REGNNO", txtregnno}, {"PNAME", txtpname}, {"ADATE", txtadm},  {"DDATE", txtdis},      {"BILLNO", txtbilno},
        {"AMT", txtamt},       {"CONC", tconc},     {"CREDIT", tcredit}, {"REFUND", trefund}};
    // The width is read from the request by the box's object name, not from the box itself, so the
    // names given in the constructor matter and this must come before the request is moved away.
    // The cast cuts a fraction: 12.7 becomes 12.
    for (const auto& [field, box] : boxes)
        widths.insert(QString::fromLatin1(field), static_cast<int>(reportWidth(r, box->objectName())));
    widths.insert(QStringLiteral("PANELIDNO"), 0);
    widths.insert(QStringLiteral("CONSNAME"), 0);
    // The function holds its own copy of the widths, so it needs neither this call's locals nor
    // the moved request.
    frame->run(std::move(r), [widths](ReportProgress) { return withFormWidths(ipdPanelRegisterReport(), widths); });
}

// --- frmroompanel ---

frmroompanel::frmroompanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmroompanel"));
    setWindowTitle(QStringLiteral("Panel Wise Room Occupancy"));
    resize(560, 300);
    caption("Panel Wise Room Occupancy", this, 16, 6, 300);
    caption("Panel", this, 16, 40, 80);
    Text1 = place(new QLineEdit(this), "Text1", 100, 40, 120);
    caption("From", this, 16, 72, 80);
    fdate = place(new QDateEdit(QDate::currentDate(), this), "fdate", 100, 72, 120);
    caption("To", this, 240, 72, 30);
    ToDate = place(new QDateEdit(QDate::currentDate(), this), "ToDate", 270, 72, 120);
    for (QDateEdit* d : {fdate, ToDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    auto* help = new QLabel(QStringLiteral("Whats this :::: This report gives the number of patients of a panel "
                                           "admitted in a room category"),
                            this);
    help->setWordWrap(true);
    help->setGeometry(16, 110, 520, 40);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 240, 520, 40);
    connect(Text1, &QLineEdit::editingFinished, this, [this] { checkPanel(); });

    frame = new ReportFormFrame(this, PrintFrame1);
    frame->remember = false;
    frame->report = [this](int kind) { printpending(kind); };
}

// A panel code the master holds stays; anything else opens the list of panels (empty on Escape).
// A blank box means every panel.
void frmroompanel::checkPanel()
{
    // Without this return a blank box would be looked up and open the list, and the user could not
    // leave it blank.
    if (Text1->text().trimmed().isEmpty())
        return;
    runHandler(this, QStringLiteral("frmroompanel Text1"), [this] {
        Text1->setText(validateMasterCode(this, Text1->text().trimmed(), QStringLiteral("code"),
                                          QStringLiteral("panel"), QStringLiteral("select * from Panel"),
                                          QStringLiteral("code"), QStringLiteral("code`name")));
    });
}

void frmroompanel::printreport(const QList<qint16>& kinds)
{
    printpending(kinds.value(0));
}

void frmroompanel::printpending(int kind)
{
    // The standard report of the panel-wise room occupancy reads its inputs by its own names.
    ReportRequest r = frame->request(kind);
    r.proc = QStringLiteral("PrintPanelWiseRoomOcp");
    const QString panel = Text1->text().trimmed();
    // The flag must follow the trimmed text. With chkpanel true and no code, the report would list
    // only admissions that have no panel; a box holding just spaces gives false here, and so every
    // panel.
    r.inputs.insert(QStringLiteral("chkpanel"), !panel.isEmpty());
    r.inputs.insert(QStringLiteral("txtpanel"), panel);
    r.inputs.insert(QStringLiteral("fdate"), fdate->date().startOfDay());
    r.inputs.insert(QStringLiteral("tdate"), ToDate->date().startOfDay());
    // Each call builds a new report with its own room-type columns, so the columns one run adds do
    // not carry over to the next.
    frame->run(std::move(r), [](ReportProgress) { return panelRoomOccupancyReport(); });
}

void registerPanelReportForms()
{
    // The factories ignore the arguments passed to them and create the form without a parent, so
    // the caller receives the only pointer to it.
    registerForm(QStringLiteral("frmroompanel"), {[](const QVariantMap&) -> QWidget* { return new frmroompanel; }, {}});
    registerForm(QStringLiteral("frmpanelrpt"), {[](const QVariantMap&) -> QWidget* { return new frmpanelrpt; }, {}});
}

}  // namespace vitalora
