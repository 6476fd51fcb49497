// The revenue report forms and their definitions over the forms' inputs (revenue_report_forms.h): the
// department report of its own, the detail revenue and the discharged patients' revenue over the
// standard reports' rows.

#include "reports/revenue_report_forms.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/ipd_reports.h"
#include "reports/revenue_reports.h"
#include "ui/code_validation.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vitalora {

namespace revenue_report_forms {

// The form's "Whats this" line and its text beside it.
void revenueFormHelp(QWidget* form, const char* label, const char* text, int y, int height)
{
    caption(label, form, 16, y, 100);
    auto* help = new QLabel(QString::fromLatin1(text), form);
    help->setWordWrap(true);
    help->setGeometry(116, y, 400, height);
}

// The standard definitions' date inputs (fdate, tdate) from the form's two date boxes.
ReportRequest withStandardDates(const ReportRequest& r, const ReportPeriod& period)
{
    // The request is copied, so the caller's own keeps its box values, and every other input goes
    // along unchanged; insert replaces an fdate or tdate that is already there.
    ReportRequest inputs = r;
    inputs.inputs.insert(QStringLiteral("fdate"), period.from.startOfDay());
    // Both bounds are the start of their day: for a range ending on 5 March, tdate is 5 March
    // 00:00, not the end of that day.
    inputs.inputs.insert(QStringLiteral("tdate"), period.to.startOfDay());
    return inputs;
}

// The discharged patients' revenue report's inputs from FRMDISPATREV's.
ReportRequest dischargeRevenueInputs(const ReportRequest& r)
{
    // The form's boxes have other names than the standard report's inputs, so the dates, the
    // registration number and the departments are each copied under the name that report reads.
    // Columns and rows both go through here and so see the same inputs.
    ReportRequest inputs = withStandardDates(r, reportDays(r, QStringLiteral("kvdate1"), QStringLiteral("kvDate2")));
    inputs.inputs.insert(QStringLiteral("txtregNo"), r.text(QStringLiteral("tpatno")));
    inputs.collections.insert(QStringLiteral("colldpt"), r.collection(QStringLiteral("deptList")));
    return inputs;
}

// The registrations deptrep reports: IPD by its discharge box (Y discharged, N not yet, else all),
// or OPD registrations and bills.
QString deptrepRegistrations(const ReportRequest& r)
{
    // Option4 is never read: whatever is not IPD counts as OPD, and TEXT3 is then ignored. Each
    // text returned starts with " and" because it is appended straight after the joins of the
    // department query.
    if (!optionChosen(r, QStringLiteral("Option3"), true))
        return QStringLiteral(" and bills.typ in ('O','G')");
    // Trimmed and upper-cased first, so " y" counts as Y.
    const QString discharged = r.text(QStringLiteral("TEXT3")).trimmed().toUpper();
    if (discharged == u"Y")
        return QStringLiteral(" and bills.typ = 'I' and bills.discharge = 'Y'");
    // A registration without a discharge mark is not discharged.
    if (discharged == u"N")
        return QStringLiteral(" and bills.typ = 'I' and (bills.discharge is null or bills.discharge <> 'Y')");
    // A blank box and a letter other than Y or N both end here, so a typing slip such as "X" gives
    // all IPD registrations rather than none.
    return QStringLiteral(" and bills.typ = 'I'");
}

}  // namespace revenue_report_forms

// --- definitions ---

ReportProcedure departmentFormReport()
{
    using namespace revenue_report_forms;
    ReportProcedure p;
    p.columns = [](const ReportRequest& r) {
        // The name passed is the object name of a box in Frame1, so renaming a box there means
        // renaming it here too.
        const auto width = [&r](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
        // Grouping by icode relies on the row query sorting by icode first; in another order the
        // lines of one service would be split over several groups.
        const ReportColumnOptions byService = groupedBy(QStringLiteral("icode"));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("DATE"), QStringLiteral("bDATE"), width("tdate"), byService);
        addReportColumn(columns, QStringLiteral("Resistration"), QStringLiteral("patno"), width("trno"), byService);
        addReportColumn(columns, QStringLiteral("Patient Name"), QStringLiteral("pname"), width("tpname"), byService);
        addReportColumn(columns, QStringLiteral("Service Name"), QStringLiteral("sname"), width("tsname"), byService);
        addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), width("tamt"), totalled(byService));
        // Status has no box in Frame1, so its width is set here. The options are stacked:
        // fixedWidth is put on top of the grouping, which the column still needs.
        addReportColumn(columns, QStringLiteral("Status"), QStringLiteral("discharge"), 6, fixedWidth(byService));
        return columns;
    };
    // An empty optional means there is no report to show. The return type is spelled out because
    // the body returns both nullopt and a Recordset.
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const QString department = r.text(QStringLiteral("dcode")).trimmed();
        // dptrep stops on a blank code as well; this check keeps the rule for a request that
        // reaches the definition another way.
        if (department.isEmpty())
            return std::nullopt;
        // Checked in either range mode, as the dates are always there.
        const ReportPeriod period = reportDays(r, QStringLiteral("fdate"), QStringLiteral("ToDate"));
        // The comparison is strict, so the same day in both boxes passes and gives a report of one
        // day.
        if (period.to < period.from) {
            msgBox(QStringLiteral("The value in the From Field cannot be bigger than the value in the To field"));
            return std::nullopt;
        }
        // The text ends in a bare "and" because each branch below adds a condition without a
        // leading one. The bound values must stay in the order of their question marks: the
        // department first, then the range. The tables are joined by equality, so a line without a
        // matching service, registration or patient drops out.
        SqlFragment sql(QStringLiteral("select patient.name as pname, billtr.amt, bills.patno, bills.pcode, "
                                       "dmast.code as dcode, dmast.name as dname, billtr.icode, service.code as scode, "
                                       "billtr.bdate, service.grp, billtr.descr as sname, bills.discharge "
                                       "from BILLS bills, PATIENT patient, SERVICE service, BILLTR billtr, DMAST dmast "
                                       "where dmast.code = ? and"),
                        {department});
        // The date range filters the bill lines by their own date, the number range filters the
        // registrations' bills. Bill numbers compare as text, character by character: "9" sorts
        // after "10", so a range from 9 to 10 finds nothing, while 09 to 10 works for numbers
        // stored with the zero.
        if (optionChosen(r, QStringLiteral("Option1"), true))
            sql += periodCondition(QStringLiteral("billtr.bdate"), period);
        else
            sql += SqlFragment(QStringLiteral(" bills.billno >= ? and bills.billno <= ?"),
                               {nullToText(r.inputs.value(QStringLiteral("Text1"))).trimmed(),
                                nullToText(r.inputs.value(QStringLiteral("Text2"))).trimmed()});
        // dmast.code is already bound to the chosen department, so service.grp = dmast.code is
        // what limits the lines to that department's services. The sort puts icode first for the
        // grouping, then the date; the surrogate key settles ties, so lines of one day come in the
        // same order on every run.
        sql += QStringLiteral(" and service.grp = dmast.code and billtr.icode = service.code and bills.patno = "
                              "billtr.patno and patient.code = bills.pcode") +
               deptrepRegistrations(r) + QStringLiteral(" order by billtr.icode, billtr.bdate, billtr.") +
               QString::fromLatin1(kSurrogateKey);
        logReportQuery(sql);
        Recordset rows = openRecordset(sql);
        // This must come before the heading, which reads a field of the current row and needs one
        // to be there.
        if (rows.eof()) {
            msgBox(QStringLiteral("No record found"));
            return std::nullopt;
        }
        // One department code is selected, so the first row's name serves the whole report.
        // Reading it does not move the recordset, and the report still starts at the first row.
        options.headings[0] = QStringLiteral(" Department Report For (") + fieldText(rows, "dname").trimmed() +
                              QStringLiteral(")");
        return rows;
    };
    return p;
}

// Only the rows of the standard report are used; its columns give way to the ones built here,
// whose field names must therefore exist in the standard rows.
ReportProcedure detailRevenueFormReport()
{
    using namespace revenue_report_forms;
    // The lambda below captures this by value, because the local is gone by the time the report
    // runs.
    const ReportProcedure standard = detailRevenueReport();
    ReportProcedure p;
    p.columns = [](const ReportRequest& r) {
        const auto width = [&r](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
        const ReportColumnOptions byDept = groupedBy(QStringLiteral("dname"));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Billno"), QStringLiteral("billno"), width("txtbillno"), byDept);
        addReportColumn(columns, QStringLiteral("Regn No."), QStringLiteral("Patno"), width("txtpatno"), byDept);
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("Bdate"), width("txtdate"), byDept);
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("Pname"), width("txtname"), byDept);
        addReportColumn(columns, QStringLiteral("Service"), QStringLiteral("Descr"), width("txtserv"), byDept);
        addReportColumn(columns, QStringLiteral("Gross Amt"), QStringLiteral("gamt"), width("kvgross"), totalled(byDept));
        addReportColumn(columns, QStringLiteral("Concesison"), QStringLiteral("billconsamt"), width("kvcons"),
                        totalled(byDept));
        // The net amount is grouped and totalled like the two amounts before it, but has no box in
        // Frame1 and keeps the width given here.
        addReportColumn(columns, QStringLiteral("Net Amt"), QStringLiteral("billamt"), 11, fixedWidth(totalled(byDept)));
        return columns;
    };
    p.rows = [standard](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const ReportPeriod period = reportDays(r, QStringLiteral("kvdate1"), QStringLiteral("kvDate2"));
        ReportRequest inputs = withStandardDates(r, period);
        // The department goes over under the standard report's name for it; an empty box is passed
        // on as empty text.
        inputs.inputs.insert(QStringLiteral("txtGPLDept"), r.text(QStringLiteral("tdept")));
        std::optional<Recordset> rows = standard.rows(inputs, options);
        // The heading is set after the standard rows have run with the same options, so the form's
        // text is the one that stays. Without rows the options are left alone and the empty result
        // is passed on.
        if (rows)
            options.headings[0] = QStringLiteral("Detail Reveune Report from ") + headingDate(period.from) +
                                  QStringLiteral(" To ") + headingDate(period.to);
        return rows;
    };
    return p;
}

// Unlike the other two form reports this one has no columns of its own: columns and rows both come
// from the standard report, and only the heading may change.
ReportProcedure dischargeRevenueFormReport()
{
    using namespace revenue_report_forms;
    const ReportProcedure standard = dischargedRevenueReport();
    ReportProcedure p;
    p.columns = [standard](const ReportRequest& r) { return standard.columns(dischargeRevenueInputs(r)); };
    p.rows = [standard](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        std::optional<Recordset> rows = standard.rows(dischargeRevenueInputs(r), options);
        // The date heading fits only a run by date range. With a registration number entered,
        // headings[0] stays as the standard rows left it.
        if (rows && r.text(QStringLiteral("tpatno")).trimmed().isEmpty()) {
            const ReportPeriod period = reportDays(r, QStringLiteral("kvdate1"), QStringLiteral("kvDate2"));
            options.headings[0] = QStringLiteral("Discharge Patient Revenue  From ") + headingDate(period.from) +
                                  QStringLiteral(" To ") + headingDate(period.to);
        }
        return rows;
    };
    return p;
}

// --- deptrep ---

deptrep::deptrep(QWidget* parent) : QWidget(parent)
{
    using namespace revenue_report_forms;
    setObjectName(QStringLiteral("deptrep"));
    setWindowTitle(QStringLiteral("Department Report"));
    resize(px(7800), 420);
    caption("Department Report", this, 16, 8, 300);
    caption("Department Code:", this, 16, 40, 120);
    dcode = edit(this, "dcode", 140, 40, 100);

    // Qt makes radio buttons with the same parent exclude one another. The two group boxes keep
    // the pairs apart; in one parent, choosing IPD would clear Date.
    dateOrBill = place(new QGroupBox(QStringLiteral("Select"), this), "dateOrBill", 16, 72, 200, 50);
    Option1 = place(new QRadioButton(QStringLiteral("Date"), dateOrBill), "Option1", 10, 20, 80);
    Option2 = place(new QRadioButton(QStringLiteral("Bill"), dateOrBill), "Option2", 100, 20, 80);
    Option1->setChecked(true);
    ipdOrOpd = place(new QGroupBox(QStringLiteral("Select"), this), "ipdOrOpd", 240, 72, 200, 50);
    Option3 = place(new QRadioButton(QStringLiteral("IPD"), ipdOrOpd), "Option3", 10, 20, 80);
    Option4 = place(new QRadioButton(QStringLiteral("OPD"), ipdOrOpd), "Option4", 100, 20, 80);
    Option3->setChecked(true);

    caption("From:", this, 16, 134, 50);
    fdate = reportDateBox(this, "fdate", 70, 134);
    // This box lies exactly over fdate, as Text2 does over ToDate; showRangeBoxes shows one pair
    // and hides the other.
    Text1 = edit(this, "Text1", 70, 134, 120);
    caption("To:", this, 210, 134, 30);
    ToDate = reportDateBox(this, "ToDate", 240, 134);
    Text2 = edit(this, "Text2", 240, 134, 120);
    lblDischarge = place(new QLabel(QStringLiteral("Discharge(Y/N)"), this), "lblDischarge", 16, 166, 110);
    TEXT3 = edit(this, "TEXT3", 130, 166, 40);
    revenueFormHelp(this, "Whats this :::: ",
                    "This report gives the department wise break up of the various services/procedures undertaken "
                    "in the specified time period",
                    200, 40);
    caption("F5: Adjust Widths", this, 16, 246, 140);
    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 270, 480, 60);
    // The second entry of each row is the name under which departmentFormReport asks for the
    // column's width, so the two lists must be changed together.
    reportWidthBoxes(Frame1,
                     {{&tdate, "tdate", "Date", "14"},
                      {&trno, "trno", "Regn No.", "15"},
                      {&tpname, "tpname", "Patient Name", "20"},
                      {&tsname, "tsname", "Service Name", "20"},
                      {&tamt, "tamt", "Amount", "13"}},
                     5, 92, 40);
    Frame1->hide();
    preview = button(QStringLiteral("Pre&view"), "preview", this);
    dosprint = button(QStringLiteral("Dos&Print"), "dosprint", this);
    Exit = button(QStringLiteral("E&xit"), "Exit", this);
    int x = 16;
    // Each button is 100 wide and the step is 110, so they stand at 16, 126 and 236 with gaps of
    // 10.
    for (QPushButton* b : {preview, dosprint, Exit}) {
        b->setGeometry(x, 370, 100, 28);
        x += 110;
    }

    // An event filter is used instead of editingFinished because the check depends on why the
    // focus left, which that signal does not tell.
    dcode->installEventFilter(this);
    // The box is captured by value: each connection keeps its own pointer after the loop variable
    // is gone.
    for (QLineEdit* box : {Text1, Text2})
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            checkReportCode(this, box, "billno", "bills", "Select distinct(billno),patno,pcode from bills", "Billno",
                            "billno`patno`pcode", "Search form");
        });
    // Option1 toggles both when it is chosen and when Option2 takes over, so one connection covers
    // both buttons.
    connect(Option1, &QRadioButton::toggled, this, [this] { showRangeBoxes(); });
    // For OPD the discharge box is only disabled and keeps its text, which counts again when IPD
    // is chosen.
    connect(Option3, &QRadioButton::toggled, this, [this](bool ipd) {
        lblDischarge->setEnabled(ipd);
        TEXT3->setEnabled(ipd);
    });
    connect(preview, &QPushButton::clicked, this, [this] { dptrep(true); });
    connect(dosprint, &QPushButton::clicked, this, [this] { dptrep(false); });
    // The inputs must be stored before the window closes, since closing alone stores nothing on
    // this form.
    connect(Exit, &QPushButton::clicked, this, [this] {
        saveTagMemo(this);
        closeFormWindow(this);
    });

    // There is no print frame to pass, as this form has its own buttons; they call dptrep directly
    // and frame->report is not set.
    frame = new ReportFormFrame(this, nullptr, Frame1);
    // Restoring comes after the controls are built and connected, so that a restored choice can
    // reach the handlers above.
    frame->restoreInputs(false);
    // Only "E&xit" stores the inputs: Escape and the close box leave them as they were.
    frame->remember = false;
    // The dates always open on today, whatever was remembered.
    fdate->setDate(QDate::currentDate());
    ToDate->setDate(QDate::currentDate());
    // The explicit call is needed because Option1 was checked before its signal was connected. If
    // restoring leaves it unchanged, no signal fires and both pairs of boxes would lie on top of
    // each other.
    showRangeBoxes();
}

// Visibility is worked out from Option1 alone, so calling this again at any time does no harm.
// Hidden boxes keep their values; the row query reads only the bill numbers or the dates for its
// range, by the same option.
void deptrep::showRangeBoxes()
{
    const bool byDate = Option1->isChecked();
    fdate->setVisible(byDate);
    ToDate->setVisible(byDate);
    Text1->setVisible(!byDate);
    Text2->setVisible(!byDate);
}

bool deptrep::eventFilter(QObject* watched, QEvent* event)
{
    // The check runs when the clerk leaves the box for another control of the form, not when
    // another window takes the focus or the form closes.
    if (watched == dcode && event->type() == QEvent::FocusOut && !frame->closing()) {
        // The cast holds because the event type was tested first. The popup reason covers a menu
        // opened over the box, such as its own context menu, after which the clerk is still in the
        // box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            dcodeValidate();
    }
    // The event is passed on in every case, so the line edit still does its own focus handling.
    return QWidget::eventFilter(watched, event);
}

void deptrep::dcodeValidate()
{
    // A blank box is checked too, unlike tpatno in FRMDISPATREV, because this report cannot run
    // without a department. The box then takes whatever code the validation returns.
    runHandler(this, QStringLiteral("deptrep dcode"), [this] {
        dcode->setText(validateMasterCode(this, dcode->text().trimmed(), QStringLiteral("CODE"), QStringLiteral("dmast"),
                                          QStringLiteral("select * from dmast"), QStringLiteral("NAME"),
                                          QStringLiteral("CODE`NAME"), {}, QStringLiteral("Choose the  Department")));
    });
}

// Inside this method the parameter hides the button member of the same name, so preview here is
// the flag and not the widget.
void deptrep::dptrep(bool preview)
{
    if (dcode->text().trimmed().isEmpty())
        return;
    // The definition works from the request built here, not from the controls, so every input it
    // uses has to be in that request under its control name.
    frame->run(frame->request(preview ? reportKind::Viewer : reportKind::TextPrint),
               [](ReportProgress) { return departmentFormReport(); });
}

// --- frmdetrev ---

frmdetrev::frmdetrev(QWidget* parent) : QWidget(parent)
{
    using namespace revenue_report_forms;
    setObjectName(QStringLiteral("frmdetrev"));
    setWindowTitle(QStringLiteral("Detail Revenue Report"));
    resize(px(7800), 380);
    caption("Detail Revenue Report", this, 16, 8, 300);
    caption("Department", this, 16, 40, 80);
    tdept = edit(this, "tdept", 100, 40, 100);
    caption("From Date", this, 16, 72, 80);
    kvdate1 = reportDateBox(this, "kvdate1", 100, 72);
    caption("To Date", this, 250, 72, 60);
    kvDate2 = reportDateBox(this, "kvDate2", 310, 72);
    revenueFormHelp(this, "Whats This",
                    "This Report gives the service details for the patient for the Date range (including OPD and IPD). "
                    "In this report all the OPD within the date range will come. For IPD only those patients will be "
                    "considered who are discharged between the given date Range.",
                    108, 80);
    caption("F5: Adjust Widths", this, 16, 196, 140);
    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 220, 480, 100);
    // The names must match those detailRevenueFormReport asks widths for. Net Amt is missing here
    // because its width is fixed there.
    reportWidthBoxes(Frame1,
                     {{&txtbillno, "txtbillno", "Billno", "10"},
                      {&txtpatno, "txtpatno", "RegnNo", "10"},
                      {&txtdate, "txtdate", "Date", "12"},
                      {&txtname, "txtname", "Name", "20"},
                      {&txtserv, "txtserv", "Service", "25"},
                      {&kvgross, "kvgross", "Gross Amt", "11"},
                      {&kvcons, "kvcons", "Concessiomn", "9"}},
                     5, 92, 40);
    Frame1->hide();
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 330, 480, 40);

    // QLineEdit emits editingFinished on Return as well as on loss of focus, so the code can be
    // checked without leaving the box.
    connect(tdept, &QLineEdit::editingFinished, this, [this] {
        checkReportCode(this, tdept, "Code", "Dmast", "Select Code,Name From Dmast", "Name", "Code`Name",
                        "Select Departments");
    });

    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    // The print frame's choice arrives as an int. The cast is required, because a braced list does
    // not accept a narrowing conversion to qint16.
    frame->report = [this](int kind) { printreport({static_cast<qint16>(kind)}); };
    frame->restoreInputs(false);
}

void frmdetrev::printreport(const QList<qint16>& kinds)
{
    // Only the first kind is used; value(0) gives 0 for an empty list, where indexing would be out
    // of range.
    frame->run(frame->request(kinds.value(0)), [](ReportProgress) { return detailRevenueFormReport(); });
}

// --- FRMDISPATREV ---

FRMDISPATREV::FRMDISPATREV(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FRMDISPATREV"));
    setWindowTitle(QStringLiteral("Discharge Patient Revenue Report"));
    resize(px(7200), 230);
    caption("Discharge Patient Revenue Report", this, 16, 8, 320);
    caption("From Date", this, 16, 44, 80);
    kvdate1 = reportDateBox(this, "kvdate1", 100, 44);
    caption("To Date", this, 250, 44, 60);
    kvDate2 = reportDateBox(this, "kvDate2", 310, 44);
    caption("Regn. No.", this, 16, 80, 80);
    tpatno = edit(this, "tpatno", 100, 80, 120);
    deptbtn = button(QStringLiteral("&Departments"), "deptbtn", this);
    deptbtn->setGeometry(16, 116, 130, 28);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 170, 440, 40);

    connect(deptbtn, &QPushButton::clicked, this, [this] { chooseDepartments(); });
    connect(tpatno, &QLineEdit::editingFinished, this, [this] { tpatnoValidate(); });

    // No width group is passed, as this form offers no width boxes and takes its columns from the
    // standard report.
    frame = new ReportFormFrame(this, PrintFrame1);
    frame->report = [this](int kind) { printreport({static_cast<qint16>(kind)}); };
    frame->restoreInputs(false);
}

void FRMDISPATREV::chooseDepartments()
{
    // The new choice replaces the old one instead of adding to it. It lives in a member and not in
    // a control, which is why printreport has to put it into the request itself.
    deptList = chooseReportCodes(this, "code", "Dmast", "Select Code,Name from Dmast", "Code", "Code`Name",
                                 "Select Departments");
}

void FRMDISPATREV::tpatnoValidate()
{
    // Blank is a valid entry here: it means the report goes by the date range, so no list should
    // open.
    if (tpatno->text().trimmed().isEmpty())
        return;
    runHandler(this, QStringLiteral("FRMDISPATREV tpatno"), [this] {
        // The discharge condition stands twice, in the list's query and in the fragment for the
        // check. Both must agree, or the list could offer a registration that the check turns
        // down.
        tpatno->setText(validateMasterCode(
            this, tpatno->text(), QStringLiteral("Patno"), QStringLiteral("Bills"),
            QStringLiteral("select patno,Name,Admission,disdate from bills,patient where discharge='Y' and "
                           "patient.code=bills.pcode"),
            QStringLiteral("Patno"), QStringLiteral("Patno`Name`admission`disdate"),
            SqlFragment(QStringLiteral("discharge = ?"), {QStringLiteral("Y")}), QStringLiteral("Search form")));
    });
}

void FRMDISPATREV::printreport(const QList<qint16>& kinds)
{
    ReportRequest r = frame->request(kinds.value(0));
    // The key must be the one dischargeRevenueInputs reads; it hands the list on as colldpt.
    r.collections.insert(QStringLiteral("deptList"), deptList);
    // The request is moved into the run, so r must not be used after this line.
    frame->run(std::move(r), [](ReportProgress) { return dischargeRevenueFormReport(); });
    // An empty choice does not stop the run; the focus goes to the departments button afterwards,
    // ready for a choice.
    if (deptList.isEmpty())
        deptbtn->setFocus();
}

void registerRevenueReportForms()
{
    // Only a factory is stored, so no widget exists until the form is opened by this name. The
    // factories ignore the arguments they are given.
    registerForm(QStringLiteral("deptrep"), {[](const QVariantMap&) -> QWidget* { return new deptrep; }, {}});
    registerForm(QStringLiteral("frmdetrev"), {[](const QVariantMap&) -> QWidget* { return new frmdetrev; }, {}});
    registerForm(QStringLiteral("FRMDISPATREV"), {[](const QVariantMap&) -> QWidget* { return new FRMDISPATREV; }, {}});
}

}  // namespace vitalora
