/*
 * Builds three forms that ask for a range and turn it into a report. The ICD and consultant forms
 * work alike: their ReportFormFrame calls back with an output kind, printpending gathers the boxes
 * into a ReportRequest, buildReport makes a definition of it or refuses, and runReport puts it
 * out. The letters form goes its own way, querying the rows itself and binding them to a preview
 * window that it reuses while that is open. Event filters check dates and codes as the user leaves
 * a box, before a report is asked for. The forms are opened by name once the registration at the
 * end has run.
 */
#include "reports/medical_record_report_forms.h"

#include "clinical/advice_form.h"
#include "clinical/clinical_record_form.h"
#include "clinical/medical_record_form.h"
#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "printing/report_viewer.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/consultant_standard_reports.h"
#include "reports/ipd_reports.h"
#include "reports/letter_report.h"
#include "ui/code_validation.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitalora {

namespace medical_record_report_forms {

// One box of the width frame. The first member is the address of the form's own pointer, which
// widthFrame fills in, so the form can read the box later by its field; the last is the starting
// text.
struct WidthBox {
    QLineEdit** box;
    const char* name;
    const char* label;
    const char* width;
};

// The width frame "Adjust Widths", hidden until F5.
QGroupBox* widthFrame(QWidget* form, std::initializer_list<WidthBox> boxes, int y)
{
    // The frame is 600 wide and the boxes stand 66 apart from 8. Nine of them, as on the ICD form,
    // end at 8 + 8 * 66 + 56 = 592; a tenth would start at 602, outside the frame.
    auto* frame = place(new QGroupBox(QStringLiteral("Adjust Widths"), form), "Frame1", 16, y, 600, 70);
    int x = 8;
    for (const WidthBox& b : boxes) {
        (new QLabel(QString::fromLatin1(b.label), frame))->setGeometry(x, 18, 64, 16);
        *b.box = place(new QLineEdit(QString::fromLatin1(b.width), frame), b.name, x, 36, 56);
        x += 66;
    }
    frame->hide();
    return frame;
}

void describe(QWidget* form, const char* title, const char* text)
{
    auto* heading = place(new QLabel(QString::fromLatin1(title), form), "Label3", 16, 8, 420, 28);
    QFont big = heading->font();
    big.setBold(true);
    // The heading grows from the form's own font, so a base of 10 points gives 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    heading->setFont(big);
    place(new QLabel(QStringLiteral("F5: Adjust Report Widths"), form), "Label4", 440, 12, 180);
    place(new QLabel(QStringLiteral("Whats this :::: "), form), "Label6", 16, 40, 100);
    auto* help = place(new QLabel(QString::fromLatin1(text), form), "Label7", 116, 40, 500, 44);
    help->setWordWrap(true);
}

// The width typed in a box as a whole number; the cast drops the fraction, so "12.7" gives 12.
int widthOf(const QLineEdit* box)
{
    return static_cast<int>(toNumber(box->text()));
}

// "Invalid date"/"Invalid Date" when the last date is before the first; the last becomes the first.
void checkDateRange(QDateEdit* first, QDateEdit* last, const char* message)
{
    // Equal dates pass as a range of one day. With 10 March as the first date and 5 March as the
    // last, the message appears and the last becomes 10 March; the first date is left as typed.
    if (first->date() > last->date()) {
        msgBox(QString::fromLatin1(message));
        last->setDate(first->date());
    }
}

// The letters preview: the report and the viewer that shows it.
class LetterPreview : public QWidget {
public:
    LetterPreview()
    {
        setObjectName(QStringLiteral("letter"));
        setWindowTitle(QStringLiteral("Letters"));
        resize(800, 600);
        auto* layout = new QVBoxLayout(this);
        CRViewer1 = named(new ReportViewer(this), "CRViewer1");
        layout->addWidget(CRViewer1);
    }
    // Shows another report in the same window. The viewer gets a bare pointer while report_ keeps
    // the ownership, so the report lives as long as the window or until the next bind, which frees
    // it. ViewReport comes after ReportSource because it displays the source set there.
    void bind(std::unique_ptr<Report> report)
    {
        report_ = std::move(report);
        CRViewer1->ReportSource(report_.get());
        CRViewer1->ViewReport();
    }
    ReportViewer* CRViewer1;

private:
    std::unique_ptr<Report> report_;
};

}  // namespace medical_record_report_forms

// --- frmicdreg ---

frmicdreg::frmicdreg(QWidget* parent) : QWidget(parent)
{
    using namespace medical_record_report_forms;
    setObjectName(QStringLiteral("frmicdreg"));
    setWindowTitle(QStringLiteral("ICD Register"));
    resize(640, 300);
    describe(this, "ICD Register",
             "This report gives the complete details of number of patient during a particular duration of time "
             "come with which particular disease or the no. of  patients who were treated for a particular disease "
             "in a particular duration of time");
    caption("ICD No. From", this, 16, 96);
    Text1 = edit(this, "Text1", 110, 96, 100);
    caption("To", this, 230, 96, 30);
    Text2 = edit(this, "Text2", 270, 96, 100);
    caption("Date From", this, 16, 126);
    kvdate1 = reportDateBox(this, "kvdate1", 110, 126);
    caption("To", this, 250, 126, 30);
    kvDate2 = reportDateBox(this, "kvDate2", 290, 126);
    Frame1 = widthFrame(this,
                        {{&tpno, "tpno", "REGN No.", "12"}, {&tname, "tname", "Patient Name", "20"},
                         {&tcon, "tcon", "Consultant", "10"}, {&ti1, "ti1", "ICD1", "8"}, {&ti2, "ti2", "ICD2", "8"},
                         {&ti3, "ti3", "ICD3", "8"}, {&tadm, "tadm", "ADMISSION", "14"},
                         {&tdis, "tdis", "DISCHARGE", "14"}, {&TBD, "TBD", "BED DAYS", "8"}},
                        160);
    Command1 = button(QStringLiteral("Pre&view"), "Command1", this);
    Command2 = button(QStringLiteral("&Print"), "Command2", this);
    Command3 = button(QStringLiteral("E&xit"), "Command3", this);
    int x = 150;
    for (QPushButton* b : {Command1, Command2, Command3}) {
        b->setGeometry(x, 250, 100, 30);
        x += 120;
    }
    // Without this the form's eventFilter would not see the focus leave the last date, and the
    // range would go unchecked.
    kvDate2->installEventFilter(this);
    // This form has buttons of its own, so no print frame is passed and bindButtons hands over the
    // three buttons instead.
    frame_ = new ReportFormFrame(this, nullptr, Frame1);
    // The boxes are read when a report is asked for, not when the callback is set. The kind
    // shrinks to a yes or no here: whatever is not the viewer becomes the text printer in
    // printpending.
    frame_->report = [this](int kind) {
        printpending(Text1->text(), Text2->text(), kvdate1->date(), kvDate2->date(), kind == reportKind::Viewer);
    };
    frame_->bindButtons(Command1, Command2, Command3);
    // Comes last, when the input boxes exist and can take back their remembered values.
    frame_->restoreInputs(false);
}

// Runs the ICD register over the given range. The range comes from the arguments, but the column
// widths are read from the form's boxes at each call.
void frmicdreg::printpending(const QString& first, const QString& last, const QDate& from, const QDate& to,
                             bool preview)
{
    using namespace medical_record_report_forms;
    runHandler(this, QStringLiteral("frmicdreg printpending"), [&] {
        ReportRequest request;
        request.proc = QStringLiteral("printICDRegister");
        request.kind = preview ? reportKind::Viewer : reportKind::TextPrint;
        // The inputs go under the names the report definition looks up, not those of this form's
        // boxes. Both dates are sent as the start of their day, so no time of day travels with
        // them.
        request.inputs = {{QStringLiteral("txticdFrom"), first}, {QStringLiteral("txticdTo"), last},
                          {QStringLiteral("fdate"), from.startOfDay()}, {QStringLiteral("tdate"), to.startOfDay()}};
        request.widths = {{QStringLiteral("PATNO"), widthOf(tpno)}, {QStringLiteral("NPAT"), widthOf(tname)},
                          {QStringLiteral("CON"), widthOf(tcon)},   {QStringLiteral("I1"), widthOf(ti1)},
                          {QStringLiteral("I2"), widthOf(ti2)},     {QStringLiteral("I3"), widthOf(ti3)},
                          {QStringLiteral("DOA"), widthOf(tadm)},   {QStringLiteral("DOD"), widthOf(tdis)},
                          {QStringLiteral("BD"), widthOf(TBD)}};
        std::optional<ReportDefinition> report =
            buildReport(icdRegisterReport(IcdRegisterLayout::RegisterForm), request);
        if (!report) {
            // The range was refused: the upper bound is typed again.
            if (last < first) {
                Text2->clear();
                Text2->setFocus();
            }
            return;
        }
        runReport(request.kind, report->columns, report->rows, report->options);
    });
}

bool frmicdreg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == kvDate2 && event->type() == QEvent::FocusOut)
        medical_record_report_forms::checkDateRange(kvdate1, kvDate2, "Invalid date");
    // The event is passed on, not swallowed, so the date box still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}



// --- frmconperf ---

frmconperf::frmconperf(QWidget* parent) : QWidget(parent)
{
    using namespace medical_record_report_forms;
    setObjectName(QStringLiteral("frmconperf"));
    setWindowTitle(QStringLiteral("Consultant Wise Performance Report"));
    resize(640, 300);
    describe(this, "Consultant Report",
             "This report gives the complete details of number of patient treated by a particular physician in a "
             "given course of time. In Fact, it gives the report of all the selected physicians performance in the "
             "given time.");
    caption("Code From", this, 16, 96);
    Text1 = edit(this, "Text1", 110, 96, 100);
    caption("To", this, 230, 96, 30);
    Text2 = edit(this, "Text2", 270, 96, 100);
    caption("Date From", this, 16, 126);
    kvdate1 = reportDateBox(this, "kvdate1", 110, 126);
    caption("To", this, 250, 126, 30);
    kvDate2 = reportDateBox(this, "kvDate2", 290, 126);
    Frame1 = widthFrame(this,
                        {{&tpno, "tpno", "REGN NO.", "10"}, {&tcon, "tcon", "Consultant", "15"},
                         {&tadm, "tadm", "Admission", "14"}, {&tnop, "tnop", "No. Of Patient", "15"},
                         {&trtype, "trtype", "Rtype Days", "15"}},
                        160);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 240, 480, 40);
    for (QLineEdit* box : {Text1, Text2})
        box->installEventFilter(this);
    kvDate2->installEventFilter(this);
    // Here the print frame supplies the output kinds, so there are no buttons to bind. Both frames
    // must be built before this line, as their pointers are passed by value.
    frame_ = new ReportFormFrame(this, PrintFrame1, Frame1);
    frame_->report = [this](int kind) { printreport({qint16(kind)}); };
    frame_->restoreInputs(false);
}

// Takes a list but uses its first kind alone: {2, 3} runs as 2. An empty list gives 0, the default
// of QList::value, and not an error.
void frmconperf::printreport(const QList<qint16>& kinds)
{
    printpending(Text1->text(), Text2->text(), kvdate1->date(), kvDate2->date(), kinds.value(0));
}

// Unlike the ICD form, this one hands the kind through unchanged, so each choice of the print
// frame reaches the report. When buildReport refuses, nothing is run and the boxes keep their
// contents.
void frmconperf::printpending(const QString& first, const QString& last, const QDate& from, const QDate& to,
                              int kind)
{
    using namespace medical_record_report_forms;
    runHandler(this, QStringLiteral("frmconperf printpending"), [&] {
        ReportRequest request;
        request.proc = QStringLiteral("printConsWiseReport");
        request.kind = kind;
        request.inputs = {{QStringLiteral("txtconcodeFrom"), first}, {QStringLiteral("txtconcodeTo"), last},
                          {QStringLiteral("fdate"), from.startOfDay()}, {QStringLiteral("tdate"), to.startOfDay()}};
        request.widths = {{QStringLiteral("PATNO"), widthOf(tpno)}, {QStringLiteral("CON"), widthOf(tcon)},
                          {QStringLiteral("ADM"), widthOf(tadm)}, {QStringLiteral("NOP"), widthOf(tnop)}};
        std::optional<ReportDefinition> report =
            buildReport(consultantWisePerformanceReport(ConsultantPerformanceLayout::PerformanceForm), request);
        if (report)
            runReport(kind, report->columns, report->rows, report->options);
    });
}

bool frmconperf::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == kvDate2)
            medical_record_report_forms::checkDateRange(kvdate1, kvDate2, "Invalid Date");
        // The cast gives null for the date box, which matches neither code box, so a date leaving
        // focus ends here. The cast to QFocusEvent below relies on the FocusOut test above.
        auto* box = qobject_cast<QLineEdit*>(watched);
        if ((box == Text1 || box == Text2) && isCheckedLeave(static_cast<QFocusEvent*>(event)))
            runHandler(this, QStringLiteral("frmconperf Text1_Validate"), [this, box] {
                // The box takes whatever the check returns, so the typed code may be replaced. The
                // "distinct" lists a code once even when it stands on many lines of mrdtr.
                box->setText(validateMasterCode(this, box->text(), QStringLiteral("ccode"), QStringLiteral("MRDTR"),
                                                QStringLiteral("select distinct(ccode) from mrdtr"),
                                                QStringLiteral("ccode"), QStringLiteral("ccode")));
            });
    }
    return QWidget::eventFilter(watched, event);
}



// --- frmletter ---

frmletter::frmletter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmletter"));
    setWindowTitle(QStringLiteral("Letters   "));
    resize(420, 160);
    caption("Code From", this, 16, 20);
    Text1 = edit(this, "Text1", 110, 20, 120);
    caption("Code To", this, 16, 52);
    Text2 = edit(this, "Text2", 110, 52, 120);
    Command1 = button(QStringLiteral("Print/Preview"), "Command1", this);
    Command3 = button(QStringLiteral("Exit"), "Command3", this);
    Command1->setGeometry(80, 100, 120, 30);
    Command3->setGeometry(220, 100, 100, 30);
    for (QLineEdit* box : {Text1, Text2})
        box->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    // With no ReportFormFrame on this form, the key handling is installed directly.
    installFormKeys(this);
    closeOnEscape(this);
}

void frmletter::Command1_Click()
{
    using namespace medical_record_report_forms;
    runHandler(this, QStringLiteral("frmletter Command1_Click"), [this] {
        const Recordset rows = letterRows(Text1->text(), Text2->text());
        // Tested before a window is made, so an empty range opens nothing and a preview already
        // open keeps its letters.
        if (rows.eof()) {
            msgBox(QStringLiteral("Sorry No data found"), MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        // The cast holds because preview_ is set in this method alone, and to a LetterPreview.
        auto* window = static_cast<LetterPreview*>(preview_.data());
        if (!window) {
            window = new LetterPreview;
            // Closing the preview deletes it, which turns the QPointer null, and the next press
            // makes a new window. With a plain pointer that press would use a deleted one.
            window->setAttribute(Qt::WA_DeleteOnClose);
            preview_ = window;
        }
        window->bind(letterReport(rows));
        showModeless(window);
    });
}

bool frmletter::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // A blank box is left unchecked because letterRows reads it as an open end of the range;
    // checking it would get in the way of asking for all letters.
    if (event->type() == QEvent::FocusOut && (box == Text1 || box == Text2) &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command3) && !box->text().trimmed().isEmpty())
        runHandler(this, QStringLiteral("frmletter Text1_Validate"), [this, box] {
            box->setText(validateMasterCode(this, box->text(), QStringLiteral("code"), QStringLiteral("letmas"),
                                            QStringLiteral("Select * from letmas"), QStringLiteral("code"),
                                            QStringLiteral("code")));
        });
    return QWidget::eventFilter(watched, event);
}

// Must run before a form is opened by name. Each factory makes a new form without a parent and
// ignores the arguments it is given.
void registerMedicalRecordReportForms()
{
    registerForm(QStringLiteral("frmicdreg"), {[](const QVariantMap&) -> QWidget* { return new frmicdreg; }, {}});
    registerForm(QStringLiteral("frmconperf"), {[](const QVariantMap&) -> QWidget* { return new frmconperf; }, {}});
    registerForm(QStringLiteral("frmletter"), {[](const QVariantMap&) -> QWidget* { return new frmletter; }, {}});
}

}  // namespace vitalora
