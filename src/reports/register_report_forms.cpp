/*
 * Runs four register and list reports from their own forms by adapting the requests those forms
 * produce to report definitions kept elsewhere. A form's frame turns its inputs into a request,
 * and the form adds any picked codes the request must carry. For three of the forms a wrapper then
 * copies that request under the input names the shared definition reads, resizes the printed
 * columns from the width boxes and replaces some run options once the rows are read. The
 * department admissions form hands its request over without such a wrapper. Inputs are found by
 * widget name, so the strings in the definitions and the names given in the constructors have to
 * agree.
 */
#include "reports/register_report_forms.h"

#include "data/conversions.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/deposit_reports.h"
#include "reports/ipd_reports.h"
#include "reports/price_list_reports.h"
#include "reports/register_reports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <initializer_list>
#include <utility>

namespace vitalora {

namespace register_report_forms {

// A printed column's field and the width box that sizes it.
struct FieldWidth {
    // Compared with a column's varname without regard to case, after trimming the varname only.
    // Both members are bare pointers that outlive the call building the procedure, so they need
    // string literals or other static text.
    const char* field;
    const char* box;
};

// A standard definition run from a form: its rows from the request the form's inputs become
// (standardInputs), its columns sized by the form's width boxes, the options finished by the form
// (finish: after the standard's rows, with the form's request).
ReportProcedure overFormInputs(const ReportProcedure& standard, std::function<ReportRequest(const ReportRequest&)> standardInputs,
                               std::initializer_list<FieldWidth> widths,
                               std::function<void(const ReportRequest&, ReportRunOptions&)> finish)
{
    // Copied into a list because the array behind an initializer_list dies with the calling
    // expression, while the lambda below keeps using the widths on later runs.
    const QList<FieldWidth> boxes(widths);
    ReportProcedure p;
    // Holds the standard procedure by value, since callers pass a temporary. The widths are read
    // from the request on each call, so a changed box counts at the next run.
    p.columns = [standard, standardInputs, boxes](const ReportRequest& r) {
        reportColumnList columns = standard.columns(standardInputs(r));
        // A column that no entry names keeps the standard's length. The columns are looked up with
        // the converted request but sized from the form's own, because the width boxes exist only
        // under the form's names.
        for (auto& entry : columns)
            for (const FieldWidth& w : boxes)
                if (entry.value->varname.trimmed().compare(QString::fromLatin1(w.field), Qt::CaseInsensitive) == 0)
                    entry.value->Length = reportColumnWidth(reportWidth(r, QString::fromLatin1(w.box)));
        return columns;
    };
    p.rows = [standard, standardInputs, finish](const ReportRequest& r,
                                                ReportRunOptions& options) -> std::optional<Recordset> {
        // The standard fills the options first. Calling finish before this would let the
        // standard's own headings and flags overwrite the form's.
        std::optional<Recordset> rows = standard.rows(standardInputs(r), options);
        // Without rows the options stay as the standard left them and the empty result is passed
        // on. An empty finish is allowed and skipped.
        if (rows && finish)
            finish(r, options);
        return rows;
    };
    return p;
}

// The request with the form's two date boxes as the standard's fdate and tdate.
ReportRequest withFormDays(const ReportRequest& r, const char* fromBox, const char* toBox)
{
    // Works on a copy, so the form's other inputs travel along under their own names and the
    // caller's request stays as it was for widths and headings.
    ReportRequest inputs = r;
    const ReportPeriod days = reportDays(r, QString::fromLatin1(fromBox), QString::fromLatin1(toBox));
    inputs.inputs.insert(QStringLiteral("fdate"), days.start());
    // The last day goes in as its first moment, not its last: a range ending on 3 March passes the
    // start of 3 March. A definition that compared row times directly with this value would lose
    // the later rows of that day.
    inputs.inputs.insert(QStringLiteral("tdate"), days.to.startOfDay());
    return inputs;
}

// The form's range as its heading prints it: the From day, " To ", the To day.
QString formDaysText(const ReportRequest& r, const char* fromBox, const char* toBox)
{
    // Reads the boxes through the same reportDays call as withFormDays, so the heading names the
    // very days the rows were asked for.
    const ReportPeriod days = reportDays(r, QString::fromLatin1(fromBox), QString::fromLatin1(toBox));
    return headingDate(days.from) + QStringLiteral(" To ") + headingDate(days.to);
}

// The caption fills x 16 to 116 and the text starts right there, 400 wide. The height is fixed by
// the caller: wrapped text that needs more is cut off, as the label does not grow.
void registerHelp(QWidget* form, const char* label, const char* text, int y, int height)
{
    caption(label, form, 16, y, 100);
    auto* help = new QLabel(QString::fromLatin1(text), form);
    help->setWordWrap(true);
    help->setGeometry(116, y, 400, height);
}

}  // namespace register_report_forms

// --- definitions ---

ReportProcedure dischargeSummaryFormReport()
{
    using namespace register_report_forms;
    return overFormInputs(
        dischargeSummaryRegisterReport(),
        [](const ReportRequest& r) {
            ReportRequest inputs = withFormDays(r, "kvdate1", "kvDate2");
            // The standard knows the case type as txtcasetype, the form's box is Text1; without
            // this copy the typed code would not reach it under the name it reads.
            inputs.inputs.insert(QStringLiteral("txtcasetype"), r.text(QStringLiteral("Text1")));
            return inputs;
        },
        {{"disdate", "txtdate"}, {"billno", "tbillno"}, {"wtdis", "twt"}, {"opdate", "topdate"},
         {"Discussion", "tdis"}, {"Summary", "tsumm"}, {"commbill", "tcomm"}, {"patstatus", "tstatus"}},
        [](const ReportRequest& r, ReportRunOptions& options) {
            const QString caseType = r.text(QStringLiteral("Text1"));
            // Replaces only the first heading. With C1 typed, the range is followed by " For C1";
            // with nothing or only spaces that part is dropped. The trim serves the test alone, so
            // the code prints as typed.
            options.headings[0] = QStringLiteral("Discharge Summary Register from ") +
                                  formDaysText(r, "kvdate1", "kvDate2") +
                                  (caseType.trimmed().isEmpty() ? QString() : QStringLiteral(" For ") + caseType);
        });
}

ReportProcedure opdCardListFormReport()
{
    using namespace register_report_forms;
    return overFormInputs(
        opdCardListReport(), [](const ReportRequest& r) { return withFormDays(r, "kvdate1", "kvDate2"); },
        {{"PatNo", "tpatno"}, {"bdate", "txtdate"}, {"pName", "tname"}, {"cname", "Tcons"}},
        [](const ReportRequest& r, ReportRunOptions& options) {
            options.headings[0] = QStringLiteral("OPD Card List From ") + formDaysText(r, "kvdate1", "kvDate2");
        });
}

ReportProcedure packageBreakupFormReport()
{
    using namespace register_report_forms;
    return overFormInputs(
        packageListReport(),
        [](const ReportRequest& r) {
            ReportRequest inputs = r;
            // The picked package codes change key here: the form files them as selectedPackages,
            // the standard reads colldpt.
            inputs.collections.insert(QStringLiteral("colldpt"), r.collection(QStringLiteral("selectedPackages")));
            // Becomes a true or false value: " y " and "Y" give true, while a blank box, "N" or
            // "Yes" give false.
            inputs.inputs.insert(QStringLiteral("chkShowPackList"),
                                 r.text(QStringLiteral("showpackamt")).trimmed().toUpper() == u"Y");
            return inputs;
        },
        {{"packscode", "kvscode"}, {"packserv", "kvname"}, {"packsamt", "kvindv"}},
        // Each package with its total, and the total of all packages under them.
        [](const ReportRequest&, ReportRunOptions& options) { options.showgt = true; });
}

// --- disSummreg ---

disSummreg::disSummreg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("disSummreg"));
    setWindowTitle(QStringLiteral("Discharge Summary Report"));
    resize(px(7800), 330);
    caption("Discharge Summary Register", this, 16, 8, 300);
    caption("From Date", this, 16, 44, 80);
    kvdate1 = reportDateBox(this, "kvdate1", 100, 44);
    caption("To Date", this, 250, 44, 60);
    kvDate2 = reportDateBox(this, "kvDate2", 310, 44);
    caption("Case Type", this, 16, 76, 80);
    Text1 = edit(this, "Text1", 100, 76, 100);

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 112, 480, 100);
    reportWidthBoxes(Frame1,
                     {{&txtdate, "txtdate", "Date", "11"}, {&tbillno, "tbillno", "Bill No", "10"},
                      {&twt, "twt", "Weight", "5"}, {&topdate, "topdate", "Op Date", "11"},
                      {&tdis, "tdis", "Discussion", "10"}, {&tsumm, "tsumm", "Summary", "50"},
                      {&tcomm, "tcomm", "Comments", "10"}, {&tstatus, "tstatus", "Status", "10"}},
                     4, 110, 40);
    Frame1->hide();
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 270, 480, 40);

    // Runs when Enter is pressed in the box or it loses focus, not on each keystroke, so a
    // half-typed code is not checked against surgerytyp.
    connect(Text1, &QLineEdit::editingFinished, this, [this] {
        checkReportCode(this, Text1, "Code", "surgerytyp", "Select code,name from surgerytyp", "Name", "code`Name",
                        "Search form");
    });

    // Built after the print frame and the width group because it takes both pointers, which hold
    // nothing usable until those widgets are made.
    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    frame->report = [this](int kind) { printpending(kind); };
    frame->restoreInputs(false);
}

void disSummreg::printreport(const QList<qint16>& kinds)
{
    // Only the first kind is run. An empty list gives 0 here, value() returning the default
    // instead of failing.
    printpending(kinds.value(0));
}

void disSummreg::printpending(int kind)
{
    frame->run(frame->request(kind), [](ReportProgress) { return dischargeSummaryFormReport(); });
}

// --- frmrepdept ---

frmrepdept::frmrepdept(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmrepdept"));
    setWindowTitle(QStringLiteral("Admissions Under Department"));
    resize(px(7600), 260);
    caption("Admissions Under Department", this, 16, 8, 300);
    caption("From Date", this, 16, 44, 80);
    kvdate1 = reportDateBox(this, "kvdate1", 100, 44);
    caption("To Date", this, 250, 44, 60);
    kvDate2 = reportDateBox(this, "kvDate2", 310, 44);
    Command1 = button(QStringLiteral("&Select Departments"), "Command1", this);
    Command1->setGeometry(16, 80, 160, 28);
    register_report_forms::registerHelp(this, "Whats This ::",
                                        "This Report Gives the details of income earned from the patients that "
                                        "were admitted against a particular Department",
                                        120, 60);
    Command2 = button(QStringLiteral("Pre&view"), "Command2", this);
    Command3 = button(QStringLiteral("&Print"), "Command3", this);
    Command4 = button(QStringLiteral("E&xit"), "Command4", this);
    // Lays the three buttons out in steps of 110, at x 16, 126 and 236, which leaves a gap of 10
    // between them.
    int x = 16;
    for (QPushButton* b : {Command2, Command3, Command4}) {
        b->setGeometry(x, 200, 100, 28);
        x += 110;
    }

    connect(Command1, &QPushButton::clicked, this, [this] { chooseDepartments(); });
    connect(Command2, &QPushButton::clicked, this, [this] { printpending(true); });
    connect(Command3, &QPushButton::clicked, this, [this] { printpending(false); });
    connect(Command4, &QPushButton::clicked, this, [this] { closeFormWindow(this); });

    // No print frame and no width group: the form's own buttons start the runs, so no report
    // callback is set on the frame.
    frame = new ReportFormFrame(this, nullptr);
    frame->restoreInputs(false);
}

void frmrepdept::chooseDepartments()
{
    // The result replaces the earlier choice whole; codes from two picks are not merged.
    selectedDepartments = chooseReportCodes(this, "CODE", "DMAST", "SELECT CODE,NAME FROM DMAST", "CODE", "CODE`NAME",
                                            "Select Departments");
}

void frmrepdept::printpending(bool preview)
{
    // The picked departments live in a member, not in an input widget, so they are added to the
    // request by hand before it is handed over.
    ReportRequest r = frame->request(preview ? reportKind::Viewer : reportKind::TextPrint);
    r.collections.insert(QStringLiteral("selectedDepartments"), selectedDepartments);
    // The request goes on with the form's own box names, kvdate1 and kvDate2. The layout value is
    // what tells the shared definition that it serves this form.
    frame->run(std::move(r), [](ReportProgress) {
        return admissionsUnderDepartmentReport(AdmissionsUnderDepartmentLayout::DepartmentForm);
    });
}

// --- frmopdcardlist ---

frmopdcardlist::frmopdcardlist(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmopdcardlist"));
    setWindowTitle(QStringLiteral("OPD Card List"));
    resize(px(7000), 300);
    caption("OPD Card List Report", this, 16, 8, 300);
    caption("From Date", this, 16, 44, 80);
    kvdate1 = reportDateBox(this, "kvdate1", 100, 44);
    caption("To Date", this, 250, 44, 60);
    kvDate2 = reportDateBox(this, "kvDate2", 310, 44);
    caption("F5: Adjust Widths", this, 16, 80, 200);
    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 104, 460, 70);
    reportWidthBoxes(Frame1,
                     {{&tpatno, "tpatno", "Regn.No.", "10"}, {&txtdate, "txtdate", "Date", "12"},
                      {&tname, "tname", "Name", "20"}, {&Tcons, "Tcons", "Consultant", "20"}},
                     4, 110, 40);
    Frame1->hide();
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 240, 440, 40);

    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    // The cast is needed: braces refuse to narrow an int to the list's qint16.
    frame->report = [this](int kind) { printreport({static_cast<qint16>(kind)}); };
    frame->restoreInputs(false);
}

void frmopdcardlist::printreport(const QList<qint16>& kinds)
{
    frame->run(frame->request(kinds.value(0)), [](ReportProgress) { return opdCardListFormReport(); });
}

// --- frmpackbrk ---

frmpackbrk::frmpackbrk(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmpackbrk"));
    setWindowTitle(QStringLiteral("Package Breakup Details"));
    resize(px(7000), 280);
    Command1 = button(QStringLiteral("&Select Packages to Print"), "Command1", this);
    Command1->setGeometry(16, 16, 200, 28);
    caption("Show Total PAckage amount", this, 16, 56, 190);
    showpackamt = edit(this, "showpackamt", 210, 56, 40);
    // Set before restoreInputs runs; placed after it, this default would overwrite whatever that
    // call had put in the box.
    showpackamt->setText(QStringLiteral("Y"));
    Frame1 = place(new QGroupBox(QStringLiteral("Define Lengths"), this), "Frame1", 16, 92, 460, 70);
    reportWidthBoxes(Frame1,
                     {{&kvscode, "kvscode", "Service Codes", "10"}, {&kvname, "kvname", "Name", "40"},
                      {&kvindv, "kvindv", "Indvidual Breakup Amounts", "7"}},
                     3, 150, 40);
    Frame1->hide();
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 220, 440, 40);

    connect(Command1, &QPushButton::clicked, this, [this] { choosePackages(); });

    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    frame->report = [this](int kind) { printreport({static_cast<qint16>(kind)}); };
    // The form's keys are F5 alone: Escape leaves it open.
    frame->escapeCloses = false;
    frame->restoreInputs(false);
}

void frmpackbrk::choosePackages()
{
    selectedPackages = chooseReportCodes(this, "code", "Packmast", "select * from packmast", "Name", "Code`Name`Grp",
                                         "Select packages to Print");
}

void frmpackbrk::printreport(const QList<qint16>& kinds)
{
    ReportRequest r = frame->request(kinds.value(0));
    // The key has to stay the one packageBreakupFormReport reads, or the picked packages would not
    // reach the standard.
    r.collections.insert(QStringLiteral("selectedPackages"), selectedPackages);
    frame->run(std::move(r), [](ReportProgress) { return packageBreakupFormReport(); });
}

void registerRegisterReportForms()
{
    // Each factory ignores its arguments and makes a new form without a parent on every call, so
    // whoever calls it has to take charge of the widget. The names are what openers look the forms
    // up by.
    registerForm(QStringLiteral("disSummreg"), {[](const QVariantMap&) -> QWidget* { return new disSummreg; }, {}});
    registerForm(QStringLiteral("frmrepdept"), {[](const QVariantMap&) -> QWidget* { return new frmrepdept; }, {}});
    registerForm(QStringLiteral("frmopdcardlist"),
                 {[](const QVariantMap&) -> QWidget* { return new frmopdcardlist; }, {}});
    registerForm(QStringLiteral("frmpackbrk"), {[](const QVariantMap&) -> QWidget* { return new frmpackbrk; }, {}});
}

}  // namespace vitalora
