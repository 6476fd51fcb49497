/*
 * Adapts three standard OPD reports to forms that have their own control names, options and width
 * boxes. Each definition wraps a standard one: it rewrites the form's request into the inputs that
 * report reads and passes it to the standard columns and rows functions; two of the three then
 * resize or drop columns. The form classes build the widgets, and their show methods give the
 * frame a request together with a function that makes the definition. Control names join the two
 * halves, so a widget's name must match the one its definition asks for.
 */
#include "reports/opd_summary_report_forms.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "printing/print_frame.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/cancellation_reports.h"
#include "reports/revenue_reports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vitalora {

namespace opd_summary_report_forms {

// The patient-type list: "BOTH", "CASH", "CREDIT", the first chosen; shown only when the hospital
// keeps cash and credit registrations apart.
QComboBox* patientTypeList(QWidget* parent, int x, int y, bool shown)
{
    // The list is made and set to BOTH even when hidden, so PatTyp points to a widget in both
    // cases. Whether the type counts is told by syrqcashcred, which the request carries beside the
    // chosen text.
    auto* list = place(new QComboBox(parent), "PatTyp", x, y, 100);
    list->addItems({QStringLiteral("BOTH"), QStringLiteral("CASH"), QStringLiteral("CREDIT")});
    list->setCurrentIndex(0);
    list->setVisible(shown);
    return list;
}

// The columns in their order with the width each one's box gives: width(varname) is the width, or
// nullopt to keep the column's own; a width of 0 leaves the column out.
reportColumnList resizedColumns(const reportColumnList& columns,
                                const std::function<std::optional<double>(const QString& varname)>& width)
{
    // The column objects are passed on, not rebuilt: a new Length is written through the entry and
    // so shows in the source list as well. A dropped column is missing from the returned list
    // only.
    reportColumnList out;
    for (const auto& entry : columns) {
        // The width function gets the name trimmed and in capitals, so its lookup keys must be in
        // capitals too: a column named Name is looked up as NAME.
        const std::optional<double> w = width(entry.value->varname.trimmed().toUpper());
        if (w) {
            // The test is made on the converted width, so whatever converts to 0 or less drops the
            // column. Without a width this block is skipped and Length stays as it was.
            const qint16 length = reportColumnWidth(*w);
            if (length <= 0)
                continue;
            entry.value->Length = length;
        }
        // Keys are numbered afresh over the columns kept: of four columns with the second dropped,
        // the result has the keys 0, 1 and 2, without a gap.
        out.add(entry.value, QString::number(out.count()));
    }
    return out;
}

// FRMhospsumm's inputs as the standard department-wise OPD revenue summary reads them.
ReportRequest revenueSummaryRequest(const ReportRequest& r)
{
    // Only what is set here reaches the standard report, so a new control on the form has no
    // effect until it is mapped below. Columns and rows are both asked for through this
    // translation, which keeps their inputs the same.
    ReportRequest s;
    s.proc = QStringLiteral("PrintDeptWiseOPdCollsReport");
    s.kind = r.kind;
    s.syrqcashcred = r.syrqcashcred;
    s.collections.insert(QStringLiteral("collpanel"), r.collection(QStringLiteral("collpanel")));
    // The number boxes are passed in every mode, also when dates are chosen; the three option
    // flags tell which range counts. chkHideCancelReceipts has no control on the form and is fixed
    // at false.
    s.inputs = QVariantMap{{QStringLiteral("optAdmission"), optionChosen(r, QStringLiteral("Option1"), true)},
                           {QStringLiteral("optbill"), r.isChecked(QStringLiteral("Option2"))},
                           {QStringLiteral("optdischarge"), r.isChecked(QStringLiteral("Option3"))},
                           {QStringLiteral("fdate"), r.date(QStringLiteral("fdate"))},
                           {QStringLiteral("tdate"), r.date(QStringLiteral("tdate"))},
                           {QStringLiteral("txtfromBill"), r.text(QStringLiteral("FNo"))},
                           {QStringLiteral("txtToBill"), r.text(QStringLiteral("TNo"))},
                           {QStringLiteral("comPatType"), r.text(QStringLiteral("PatTyp"))},
                           {QStringLiteral("chkshowBalance"), r.isChecked(QStringLiteral("Check1"))},
                           {QStringLiteral("chkHideCancelReceipts"), false}};
    return s;
}

// frmdptopdreport's inputs as the standard department-wise individual OPD collection reads them:
// OPD bills only, the patient type applied.
ReportRequest individualRequest(const ReportRequest& r)
{
    ReportRequest s;
    s.proc = QStringLiteral("PrintDepWiseIndvOPDCollsReport");
    s.kind = r.kind;
    // Handed on so that a call for the columns alone is still marked as one when it reaches the
    // standard report.
    s.columnsOnly = r.columnsOnly;
    s.syrqcashcred = r.syrqcashcred;
    s.collections.insert(QStringLiteral("collpanel"), r.collection(QStringLiteral("collpanel")));
    // The form offers no choice between IPD and OPD, so OPD is fixed here. cashCreditFilter is on
    // whatever the hospital's setting; the setting itself travels in syrqcashcred above.
    s.inputs = QVariantMap{{QStringLiteral("fdate"), r.date(QStringLiteral("fdate"))},
                           {QStringLiteral("tdate"), r.date(QStringLiteral("tdate"))},
                           {QStringLiteral("comIPDOPD"), QStringLiteral("OPD")},
                           {QStringLiteral("chkshowBalance"), r.isChecked(QStringLiteral("Check1"))},
                           {QStringLiteral("cashCreditFilter"), true},
                           {QStringLiteral("comPatType"), r.text(QStringLiteral("PatTyp"))}};
    return s;
}

// A department column of the individual collection (named after its department's code).
bool isDepartmentColumn(const QString& varname)
{
    // The comparison is in capitals, as resizedColumns hands the names over. Both tests are
    // needed: a name starting with DX_ does not start with D_.
    return varname.startsWith(QLatin1String("D_")) || varname.startsWith(QLatin1String("DX_"));
}

}  // namespace opd_summary_report_forms

// ---- the definitions ----

ReportProcedure deptOpdCollectionFormReport()
{
    using namespace opd_summary_report_forms;
    // The lambdas below take copies of the standard functions, so they stay usable after this
    // function has returned and shared is gone.
    const ReportProcedure shared = deptRevenueSummaryReport();
    ReportProcedure p;
    p.columns = [columns = shared.columns](const ReportRequest& r) {
        // A blank box keeps the report's own width; "No." has no box.
        const QHash<QString, QString> boxes{{QStringLiteral("(SNO)"), QStringLiteral("tsno")},
                                            {QStringLiteral("DCODE"), QStringLiteral("tdept")},
                                            {QStringLiteral("TOTAMT"), QStringLiteral("tamt")},
                                            {QStringLiteral("CONS"), QStringLiteral("tconc")},
                                            {QStringLiteral("NET"), QStringLiteral("TNamt")}};
        // The lambda holds r and boxes by reference, which works because resizedColumns calls it
        // before returning and does not keep it. A column without a box yields an empty box name
        // and is caught by the same test as a blank box; a typed 0 passes the test and goes on to
        // reportWidth.
        return resizedColumns(columns(revenueSummaryRequest(r)), [&](const QString& varname) -> std::optional<double> {
            const QString box = boxes.value(varname);
            if (box.isEmpty() || r.text(box).trimmed().isEmpty())
                return std::nullopt;
            return reportWidth(r, box);
        });
    };
    p.rows = [rows = shared.rows](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        // The standard rows function must run first, since the heading is looked at as it stands
        // after that call. Only the opening words are exchanged and the rest is kept: "Hospital
        // OPD. Revenue Summary from 01/04" becomes "Hospital OPD. Collection from 01/04". A
        // heading that starts otherwise is left as it is.
        std::optional<Recordset> result = rows(revenueSummaryRequest(r), options);
        const QString standard = QStringLiteral("Hospital OPD. Revenue Summary from ");
        if (options.headings[0].startsWith(standard))
            options.headings[0] = QStringLiteral("Hospital OPD. Collection from ") + options.headings[0].mid(standard.size());
        return result;
    };
    return p;
}

ReportProcedure deptIndividualFormReport()
{
    using namespace opd_summary_report_forms;
    // One standard definition for both calls: its columns are the departments its rows used.
    const ReportProcedure shared = deptIndividualCollectionReport();
    ReportProcedure p;
    p.columns = [columns = shared.columns](const ReportRequest& r) {
        // Keys are the standard report's column names in capitals, values the control names of the
        // width boxes. A column not listed keeps its width, so a new box works only once it has an
        // entry here.
        const QHash<QString, QString> boxes{
            {QStringLiteral("PATNO"), QStringLiteral("kvlpatno")},    {QStringLiteral("BILLNO"), QStringLiteral("tbill")},
            {QStringLiteral("RECTNO"), QStringLiteral("txtrectno")},  {QStringLiteral("BDATE"), QStringLiteral("txtdate")},
            {QStringLiteral("NAME"), QStringLiteral("kvlname")},      {QStringLiteral("REFBY"), QStringLiteral("treff")},
            {QStringLiteral("SERVCODE"), QStringLiteral("tserv")},    {QStringLiteral("PANELID"), QStringLiteral("TxtpanelId")},
            {QStringLiteral("PAID"), QStringLiteral("TPAID")},        {QStringLiteral("BALANCE"), QStringLiteral("tbalance")}};
        // Department columns are tested first because their names follow the department codes and
        // cannot be listed in boxes; the one box kvldept gives them all the same width. Unlike in
        // the summary report, a listed box is not tested for being blank, so reportWidth alone
        // decides.
        return resizedColumns(columns(individualRequest(r)), [&](const QString& varname) -> std::optional<double> {
            if (isDepartmentColumn(varname))
                return reportWidth(r, QStringLiteral("kvldept"));
            const auto box = boxes.constFind(varname);
            if (box == boxes.cend())
                return std::nullopt;   // "Sno" and "Total" keep their widths
            return reportWidth(r, *box);
        });
    };
    p.rows = [rows = shared.rows](const ReportRequest& r, ReportRunOptions& options) {
        return rows(individualRequest(r), options);
    };
    return p;
}

ReportProcedure cancelledOpdFormReport()
{
    const ReportProcedure shared = cancelledOpdReport();
    // One translation serves both functions, so columns and rows see the same inputs. It captures
    // nothing, and each lambda below keeps its own copy.
    const auto standard = [](const ReportRequest& r) {
        ReportRequest s;
        s.proc = QStringLiteral("PrintCancelOPDReport");
        s.kind = r.kind;
        // The type is trimmed so that a box holding only spaces counts as no type, which asks for
        // the receipt-wise list.
        s.inputs = QVariantMap{{QStringLiteral("fdate"), r.date(QStringLiteral("fdate"))},
                               {QStringLiteral("tdate"), r.date(QStringLiteral("tdate"))},
                               {QStringLiteral("txtOPDType"), r.text(QStringLiteral("topdtype")).trimmed()}};
        return s;
    };
    ReportProcedure p;
    p.columns = [columns = shared.columns, standard](const ReportRequest& r) { return columns(standard(r)); };
    p.rows = [rows = shared.rows, standard](const ReportRequest& r, ReportRunOptions& options) {
        return rows(standard(r), options);
    };
    return p;
}

// ---- FRMhospsumm ----

FRMhospsumm::FRMhospsumm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FRMhospsumm"));
    setWindowTitle(QStringLiteral("Dept. OPD Coll. Summary Report"));
    resize(600, 400);
    caption("Dept. OPD Coll. Summary Report", this, 16, 6, 300);
    // The radio buttons share this box as their parent, which makes them exclude one another:
    // checking one unchecks the others.
    auto* range = place(new QGroupBox(this), "Frame2", 16, 30, 330, 40);
    Option1 = place(new QRadioButton(QStringLiteral("&Date"), range), "Option1", 10, 10, 80);
    Option2 = place(new QRadioButton(QStringLiteral("&Bill No."), range), "Option2", 100, 10, 100);
    Option3 = place(new QRadioButton(QStringLiteral("&Regn No."), range), "Option3", 210, 10, 100);
    // Set before toggled is connected further down: showRange works on the labels and on the date
    // and number boxes, which do not exist yet at this point.
    Option1->setChecked(true);
    Label1 = place(new QLabel(QStringLiteral("From Date"), this), "Label1", 16, 82, 100);
    fdate = reportDateBox(this, "fdate", 120, 82);
    // FNo lies exactly over fdate, and TNo over tdate. showRange shows one pair and hides the
    // other, so the two must keep the same position.
    FNo = place(new QLineEdit(this), "FNo", 120, 82, 120);
    Label2 = place(new QLabel(QStringLiteral("To"), this), "Label2", 16, 112, 100);
    tdate = reportDateBox(this, "tdate", 120, 112);
    TNo = place(new QLineEdit(this), "TNo", 120, 112, 120);
    FNo->hide();
    TNo->hide();
    // Read once while the form is built. The label, the list and each later request use the stored
    // value, so they agree with one another.
    cashCreditOn = isYes(getTuning(QStringLiteral("syrqcashcred")));
    auto* typeLabel = caption("Pat. Type", this, 16, 142, 100);
    typeLabel->setVisible(cashCreditOn);
    PatTyp = opd_summary_report_forms::patientTypeList(this, 120, 142, cashCreditOn);
    Check1 = place(new QCheckBox(QStringLiteral("&Show Credit Notes"), this), "Check1", 16, 172, 200);
    caption("Panel", this, 250, 172, 50);
    Command1 = button(QStringLiteral("&Select Panel"), "Command1", this);
    Command1->setGeometry(300, 168, 130, 26);

    // The boxes' control names are the ones deptOpdCollectionFormReport looks up; a box renamed
    // here alone would no longer size its column.
    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 206, 560, 70);
    // The report's own widths; a box emptied keeps its column's width, 0 leaves the column out.
    reportWidthBoxes(Frame1,
                     {{&tsno, "tsno", "Sno.", "3"},
                      {&tdept, "tdept", "Deptt.", "25"},
                      {&tamt, "tamt", "Amt", "14"},
                      {&tconc, "tconc", "Conc", "14"},
                      {&TNamt, "TNamt", "Net Amt", "14"}},
                     5, 108, 44);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 300, 520, 40);

    // A change of choice toggles two buttons, the one left and the one taken, so showRange runs
    // twice. It reads the buttons afresh and gives the same result however often it runs.
    connect(Option1, &QRadioButton::toggled, this, [this] { showRange(); });
    connect(Option2, &QRadioButton::toggled, this, [this] { showRange(); });
    connect(Option3, &QRadioButton::toggled, this, [this] { showRange(); });
    connect(FNo, &QLineEdit::editingFinished, this, [this] { checkNumber(FNo); });
    connect(TNo, &QLineEdit::editingFinished, this, [this] { checkNumber(TNo); });
    connect(Command1, &QPushButton::clicked, this, [this] { choosePanels(); });

    // The frame comes after the controls, so that they exist under their names when the inputs are
    // restored.
    frame = new ReportFormFrame(this, PrintFrame1);
    frame->report = [this](int kind) { showcollreport(kind); };
    frame->restoreInputs(true);
    // Needed after the restore: a button whose remembered state equals its present one emits no
    // toggled, so the connections alone might not bring boxes and labels into line.
    showRange();
}

void FRMhospsumm::showRange()
{
    const bool byDate = Option1->isChecked();
    fdate->setVisible(byDate);
    tdate->setVisible(byDate);
    FNo->setVisible(!byDate);
    TNo->setVisible(!byDate);
    // Bill and registration numbers share the same two boxes, and only this label tells them
    // apart. Option3 needs no test, being what is left when the other two are unchecked.
    Label1->setText(byDate                  ? QStringLiteral("From Date")
                    : Option2->isChecked() ? QStringLiteral("From Bill No.")
                                           : QStringLiteral("From Regn No."));
}

// A bill or registration number the bills hold stays; any other opens the list (empty on Escape).
void FRMhospsumm::checkNumber(QLineEdit* box)
{
    // With the date option in force the number boxes are hidden and their numbers do not count, so
    // no search list should open for them.
    if (!box->isVisible())
        return;
    // The key follows the option in force when the box is left: 1203 is looked up as Billno under
    // Option2 and as PATNO under Option3.
    const char* key = Option2->isChecked() ? "Billno" : "PATNO";
    checkReportCode(this, box, key, "Bills",
                    "Select Billno,Patno,Pcode,Name,Bdate from Bills,patient where patient.code=bills.pcode", key,
                    "Billno`Patno`Name", "Search form");
}

void FRMhospsumm::choosePanels()
{
    // The result replaces the earlier choice as a whole. It is held in a member, not in a control,
    // and reaches the report only through request().
    selectedPanels = chooseReportCodes(this, "Code", "Panel", "Select Code,name from Panel", "Code", "code`Name",
                                       "Select Panel");
}

ReportRequest FRMhospsumm::request(int kind) const
{
    // The frame supplies the request for the form's controls; the stored setting and the chosen
    // panels are members and must be added. A run started with frame->request directly would lack
    // the panels.
    ReportRequest r = frame->request(kind);
    r.syrqcashcred = cashCreditOn;
    r.collections.insert(QStringLiteral("collpanel"), selectedPanels);
    return r;
}

void FRMhospsumm::printreport(const QList<qint16>& kinds)
{
    // Only the first kind counts. For an empty list QList::value gives 0, so the report runs with
    // kind 0 instead of reading past the end.
    showcollreport(kinds.value(0));
}

void FRMhospsumm::showcollreport(int kind)
{
    // The request is complete before run is called and the function captures nothing, so the
    // definition works from the inputs as they stood at this moment and never touches the widgets.
    frame->run(request(kind), [](ReportProgress) { return deptOpdCollectionFormReport(); });
}

// ---- frmdptopdreport ----

frmdptopdreport::frmdptopdreport(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmdptopdreport"));
    setWindowTitle(QStringLiteral("Department wise Individual OPD Collection Reports"));
    resize(640, 440);
    caption("Department wise Individual OPD Collection Reports", this, 16, 6, 400);
    caption("From Date", this, 16, 40, 100);
    fdate = reportDateBox(this, "fdate", 120, 40);
    caption("To Date", this, 16, 70, 100);
    tdate = reportDateBox(this, "tdate", 120, 70);
    cashCreditOn = isYes(getTuning(QStringLiteral("syrqcashcred")));
    caption("Pat. Type", this, 16, 100, 100)->setVisible(cashCreditOn);
    PatTyp = opd_summary_report_forms::patientTypeList(this, 120, 100, cashCreditOn);
    // The definition hands this box on as chkshowBalance, just as the summary form's does with its
    // credit-note box; its effect depends on the standard report that reads it.
    Check1 = place(new QCheckBox(QStringLiteral("Show &Cancel Bills"), this), "Check1", 16, 130, 200);
    Command1 = button(QStringLiteral("&Select Panel"), "Command1", this);
    Command1->setGeometry(260, 126, 130, 26);

    Frame1 = place(new QGroupBox(QStringLiteral("Define lengths"), this), "Frame1", 16, 166, 600, 160);
    // Each entry gives the member to fill, the control name, the label and the starting text. The
    // control name is what deptIndividualFormReport looks up. tbill starts empty, which by the
    // rule in the header leaves the bill number column out until a width is entered.
    reportWidthBoxes(Frame1,
                     {{&kvlpatno, "kvlpatno", "Regno", "10"},
                      {&tbill, "tbill", "Billno", ""},
                      {&txtrectno, "txtrectno", "Rect. No.", "10"},
                      {&txtdate, "txtdate", "Date", "10"},
                      {&kvlname, "kvlname", "Name", "15"},
                      {&treff, "treff", "Reff. By", "10"},
                      {&tserv, "tserv", "Service", "10"},
                      {&TxtpanelId, "TxtpanelId", "Panel ID", "10"},
                      {&TPAID, "TPAID", "Paid Amt", "10"},
                      {&tbalance, "tbalance", "Balance", "10"},
                      {&kvldept, "kvldept", "Department", "9"},
                      {&txtpanel, "txtpanel", "Panel", "10"}},
                     6, 96, 44);
    // The panel's width is kept with the others; the report prints the panel as the group heading.
    Frame1->hide();
    caption("F5: Define lengths", this, 16, 336, 200);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 370, 520, 40);

    connect(Command1, &QPushButton::clicked, this, [this] { choosePanels(); });

    // Frame1 goes to the frame as well, unlike in the other two forms, because this group starts
    // hidden and is opened with F5.
    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    frame->report = [this](int kind) { showdptopdrep(kind); };
    frame->restoreInputs(true);
}

void frmdptopdreport::choosePanels()
{
    selectedPanels = chooseReportCodes(this, "Code", "Panel", "Select Code,name from Panel", "Code", "code`Name",
                                       "Select Panel");
}

ReportRequest frmdptopdreport::request(int kind) const
{
    // The panels and the cash and credit setting are added to the frame's request here, as in
    // FRMhospsumm.
    ReportRequest r = frame->request(kind);
    r.syrqcashcred = cashCreditOn;
    r.collections.insert(QStringLiteral("collpanel"), selectedPanels);
    return r;
}

void frmdptopdreport::printreport(const QList<qint16>& kinds)
{
    showdptopdrep(kinds.value(0));
}

void frmdptopdreport::showdptopdrep(int kind)
{
    // The definition is made inside the function and not kept in the form, so the department
    // columns and the rows belong to the same run.
    frame->run(request(kind), [](ReportProgress) { return deptIndividualFormReport(); });
}

// ---- frmcancopdlist ----

frmcancopdlist::frmcancopdlist(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmcancopdlist"));
    setWindowTitle(QStringLiteral("Cancel  OPD LIst"));
    resize(460, 220);
    caption("Cancel OPD List", this, 16, 6, 300);
    caption("From Date", this, 16, 40, 100);
    fdate = reportDateBox(this, "fdate", 120, 40);
    caption("To  Date", this, 16, 70, 100);
    tdate = reportDateBox(this, "tdate", 120, 70);
    caption("OPD Type", this, 16, 100, 100);
    topdtype = place(new QLineEdit(this), "topdtype", 120, 100, 80);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 150, 420, 40);

    connect(topdtype, &QLineEdit::editingFinished, this, [this] { checkType(); });

    frame = new ReportFormFrame(this, PrintFrame1);
    frame->report = [this](int kind) { copdlist(kind); };
    // Setting a line edit's text from code emits no editingFinished, so a remembered type is not
    // checked here; that waits until the box is left or copdlist runs.
    frame->restoreInputs(true);
}

// An OPD type the table holds stays; any other opens the list, and Escape there empties the box.
void frmcancopdlist::checkType()
{
    checkReportCode(this, topdtype, "CODE", "opdtype", "select * from opdtype", "CODE", "CODE`NAME", "Search form");
}

void frmcancopdlist::printreport(const QList<qint16>& kinds)
{
    copdlist(kinds.value(0));
}

void frmcancopdlist::copdlist(int kind)
{
    // A type typed but not yet checked (the box not left) is checked now, so that the list is of
    // a type the table holds, or of every cancelled receipt when the check empties the box.
    checkType();
    // The request is taken after the check, so it carries the code as the check left it. The
    // frame's own request is enough, as this form has no panels and no cash or credit choice.
    frame->run(frame->request(kind), [](ReportProgress) { return cancelledOpdFormReport(); });
}

void registerOpdSummaryReportForms()
{
    // Each factory ignores its arguments and returns a new form without a parent, so no parent
    // widget will delete it; whoever calls the factory has to see to that.
    registerForm(QStringLiteral("FRMhospsumm"), {[](const QVariantMap&) -> QWidget* { return new FRMhospsumm; }, {}});
    registerForm(QStringLiteral("frmdptopdreport"),
                 {[](const QVariantMap&) -> QWidget* { return new frmdptopdreport; }, {}});
    registerForm(QStringLiteral("frmcancopdlist"),
                 {[](const QVariantMap&) -> QWidget* { return new frmcancopdlist; }, {}});
}

}  // namespace vitalora
