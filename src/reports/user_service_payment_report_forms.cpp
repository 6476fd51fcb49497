/*
 * Builds three report forms and connects their boxes to the report definitions. usercollrep leaves
 * the gathering of inputs and the run to its ReportFormFrame. Service and payment fill a request
 * themselves, fetch the rows with new options, and then open the viewer or the text printer. The
 * rows come first in both, because fetching them writes the heading into the options and may end
 * the run with a message. The keys of a request are the names by which the definitions read it, so
 * a box renamed on one side must be renamed on the other.
 */
#include "reports/user_service_payment_report_forms.h"

#include "core/handler_guard.h"
#include "printing/print_frame.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/user_service_payment_report_definitions.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include "data/ui_ports.h"
#include "printing/report_runs.h"
#include "ui/form_memory.h"
#include "ui/key_helpers.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace vitalora {

// --- usercollrep ---

usercollrep::usercollrep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("usercollrep"));
    setWindowTitle(QStringLiteral("User Wise Collection Report"));
    resize(560, 330);
    caption("User Wise Collection Report", this, 16, 6, 300);
    auto* params = place(new QGroupBox(QStringLiteral("Enter parameters"), this), "Frame1", 16, 34, 330, 150);
    caption("Date From", params, 10, 24, 90);
    tdatefrom = reportDateBox(params, "tdatefrom", 110, 24);
    caption("To", params, 10, 54, 90);
    tdateto = reportDateBox(params, "tdateto", 110, 54);
    caption("User Name", params, 10, 84, 90);
    tuser = place(new QLineEdit(params), "tuser", 110, 84, 160);
    caption("Require Details", params, 10, 114, 100);
    tdet = place(new QLineEdit(params), "tdet", 110, 114, 40);

    Frame2 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame2", 360, 34, 180, 150);
    tdat = reportWidthBox(Frame2, "tdat", "Date", "", 8, 18);
    trno = reportWidthBox(Frame2, "trno", "Regn. No.", "", 90, 18);
    tamt = reportWidthBox(Frame2, "tamt", "Amount", "", 8, 62);
    ttyp = reportWidthBox(Frame2, "ttyp", "Type", "", 90, 62);
    caption("F5 : Hide", Frame2, 8, 110, 100);
    Frame2->hide();
    caption("F5 To Adjust Report Columns Width", this, 16, 194, 260);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 230, 520, 40);

    // editingFinished comes when Enter is pressed or the box loses the focus, so the checks do not
    // run at each typed letter.
    connect(tuser, &QLineEdit::editingFinished, this, [this] { checkUser(); });
    connect(tdet, &QLineEdit::editingFinished, this, [this] { checkDetails(); });

    // The starting widths are set before restoreInputs below, so that they cannot write over what
    // it restores. The Type box gets no starting width, and the report takes a blank there as 12.
    trno->setText(QStringLiteral("10"));
    tdat->setText(QStringLiteral("12"));
    tamt->setText(QStringLiteral("12"));
    // Built after the print frame and the width frame because it is handed both. Its report
    // callback leads back to showusercollrep, the same path that printreport takes.
    frame = new ReportFormFrame(this, PrintFrame1, Frame2);
    frame->report = [this](int kind) { showusercollrep(kind); };
    frame->restoreInputs(true);
}

void usercollrep::checkUser()
{
    checkReportCode(this, tuser, "username", "userrole", "select username,role from userrole", "role", "role",
                    "Search form");
}

void usercollrep::checkDetails()
{
    // Leaves one of two values in the box: " y " becomes Y, while a blank or "yes" becomes N.
    tdet->setText(tdet->text().trimmed().toUpper() == u"Y" ? QStringLiteral("Y") : QStringLiteral("N"));
}

void usercollrep::printreport(const QList<qint16>& kinds)
{
    // An empty list gives kind 0, since value() returns a default where an index would be out of
    // range.
    showusercollrep(kinds.value(0));
}

void usercollrep::showusercollrep(int kind)
{
    // The frame collects the inputs, and the proc set next names the report as
    // registerOpdReportDefinitions2 registers it. The procedure is built anew for the run, and the
    // progress argument is not used.
    ReportRequest r = frame->request(kind);
    r.proc = QStringLiteral("showusercollrep");
    frame->run(std::move(r), [](ReportProgress) { return userCollectionFormReport(); });
}

// --- Service ---

Service::Service(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Service"));
    setWindowTitle(QStringLiteral("Service Report"));
    resize(560, 360);
    auto* select = place(new QGroupBox(QStringLiteral("Select"), this), "Frame1", 16, 8, 200, 50);
    // Both options have the same parent, so choosing one clears the other. This is why listening
    // to Option1 alone is enough to follow the choice.
    Option1 = place(new QRadioButton(QStringLiteral("Date"), select), "Option1", 10, 20, 80);
    Option2 = place(new QRadioButton(QStringLiteral("Bill"), select), "Option2", 100, 20, 80);
    Option1->setChecked(true);
    Label1 = caption("From Date :", this, 16, 70, 130);
    kvdate1 = reportDateBox(this, "kvdate1", 150, 70);
    // Placed on the very spot of the From date box, as Text5 is on that of the To date box. One
    // pair must be hidden whenever the other shows, which is the work of optionChosen.
    Text4 = place(new QLineEdit(this), "Text4", 150, 70, 120);
    Label2 = caption("To Date  :", this, 16, 100, 130);
    kvDate2 = reportDateBox(this, "kvDate2", 150, 100);
    Text5 = place(new QLineEdit(this), "Text5", 150, 100, 120);
    Text4->hide();
    Text5->hide();
    caption("From Service code :", this, 16, 130, 130);
    Text1 = place(new QLineEdit(this), "Text1", 150, 130, 120);
    caption("To Service code :", this, 16, 160, 130);
    Text2 = place(new QLineEdit(this), "Text2", 150, 160, 120);

    Frame2 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame2", 300, 8, 180, 110);
    tdate = reportWidthBox(Frame2, "tdate", "Date", "", 8, 18);
    trno = reportWidthBox(Frame2, "trno", "Regn No.", "", 90, 18);
    tqty = reportWidthBox(Frame2, "tqty", "Quantity", "", 8, 62);
    tamt = reportWidthBox(Frame2, "tamt", "Amt", "", 90, 62);
    Frame2->hide();
    Command1 = button(QStringLiteral("Pre&view"), "Command1", this);
    Command1->setGeometry(16, 200, 100, 28);
    Command3 = button(QStringLiteral("Dos&print"), "Command3", this);
    Command3->setGeometry(126, 200, 100, 28);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    Command2->setGeometry(236, 200, 100, 28);
    caption("F5:Adjust widths Esc:Exit", this, 16, 240, 200);
    auto* help = new QLabel(QStringLiteral("Whats this :::: This report gives the service wise break up of the various "
                                           "services/procedures undertaken in the specified time period"),
                            this);
    help->setWordWrap(true);
    help->setGeometry(16, 270, 520, 50);

    connect(Option1, &QRadioButton::toggled, this, [this] { optionChosen(); });
    connect(Command1, &QPushButton::clicked, this, [this] { preview(); });
    connect(Command3, &QPushButton::clicked, this, [this] { dosPrint(); });
    // The form's entries are stored before it closes, and loadTagMemo is the counterpart when the
    // form is built.
    connect(Command2, &QPushButton::clicked, this, [this] {
        saveTagMemo(this);
        close();
    });
    // Connects one box to its code check. The inner callback copies the pointers, not the texts;
    // that is enough because string literals live as long as the program. A text built at run time
    // could not be passed this way.
    const auto check = [this](QLineEdit* box, const char* key, const char* table, const char* query, const char* order,
                              const char* columns) {
        connect(box, &QLineEdit::editingFinished, this,
                [=, this] { checkReportCode(this, box, key, table, query, order, columns, "Search form"); });
    };
    check(Text1, "CODE", "Service", "select * from service", "code", "CODE`NAME");
    check(Text2, "CODE", "Service", "select * from service", "code", "CODE`NAME");
    // Both ends of the bill range are checked against the bills, as both ends of the code range
    // are against the services.
    check(Text4, "Billno", "bills", "Select distinct(billno),patno,pcode from bills", "billno", "billno`patno`pcode");
    check(Text5, "Billno", "bills", "Select distinct(billno),patno,pcode from bills", "billno", "billno`patno`pcode");

    // Starting widths for a form without stored entries. They come before loadTagMemo, so that a
    // loaded value is the one that stays.
    trno->setText(QStringLiteral("14"));
    tdate->setText(QStringLiteral("14"));
    tamt->setText(QStringLiteral("10"));
    tqty->setText(QStringLiteral("10"));
    loadTagMemo(this);
    // Called by hand because Option1 was checked before its signal was connected, so nothing has
    // set the labels yet. It follows loadTagMemo so that the display fits the option as it stands
    // after loading.
    optionChosen();
    installFormKeys(this);
    // A key press goes first to the widget with the focus, so the form watches itself and its
    // children at any depth. The loop reaches the widgets that exist at this moment; one created
    // later would need its own filter for Esc and F5 to work in it.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Shows either the two dates or the two bill boxes and words the labels to match. The hidden pair
// keeps its contents, so switching back brings the earlier entry into view again.
void Service::optionChosen()
{
    const bool byDate = Option1->isChecked();
    Label1->setText(byDate ? QStringLiteral("From Date") : QStringLiteral("From Bill"));
    Label2->setText(byDate ? QStringLiteral("To Date") : QStringLiteral("To Bill"));
    kvdate1->setVisible(byDate);
    kvDate2->setVisible(byDate);
    Text4->setVisible(!byDate);
    Text5->setVisible(!byDate);
}

bool Service::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            close();
            // True ends the handling here, so the focused box does not see the key as well. F5 is
            // treated the same way, and other events go on to the base class.
            return true;
        }
        if (key == Qt::Key_F5) {
            Frame2->setVisible(!Frame2->isVisible());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Takes a copy of the boxes at the moment of the call. The hidden ones are included, as Option1
// tells the definitions which pair to use. Dates travel as dates, widths and codes as the typed
// text.
ReportRequest Service::request() const
{
    ReportRequest r;
    r.proc = QStringLiteral("Service");
    r.inputs = QVariantMap{{QStringLiteral("Option1"), Option1->isChecked()}, {QStringLiteral("kvdate1"), kvdate1->date()},
                           {QStringLiteral("kvDate2"), kvDate2->date()},      {QStringLiteral("Text4"), Text4->text()},
                           {QStringLiteral("Text5"), Text5->text()},          {QStringLiteral("Text1"), Text1->text()},
                           {QStringLiteral("Text2"), Text2->text()},          {QStringLiteral("tdate"), tdate->text()},
                           {QStringLiteral("trno"), trno->text()},            {QStringLiteral("tqty"), tqty->text()},
                           {QStringLiteral("tamt"), tamt->text()}};
    return r;
}

void Service::preview()
{
    runHandler(this, QStringLiteral("Service Command1"), [this] {
        const ReportRequest r = request();
        // New options for each run, so that a heading from an earlier preview or print cannot
        // carry over.
        ReportRunOptions options = usualReportOptions();
        std::optional<Recordset> rows = serviceReportRows(r, false, options);
        // No message is needed at this point, because the refused range or the empty result has
        // been reported before the rows come back empty.
        if (!rows)
            return;
        reportColumnList columns = serviceReportColumns(r, false);
        showReportViewer(columns, *rows, options, false);
    });
}

void Service::dosPrint()
{
    // The text print needs at least one service code, and spaces count as blank. With both blank
    // it returns before any query and without a message; the preview has no such condition.
    if (Text1->text().trimmed().isEmpty() && Text2->text().trimmed().isEmpty())
        return;
    runHandler(this, QStringLiteral("Service Command3"), [this] {
        const ReportRequest r = request();
        ReportRunOptions options = usualReportOptions();
        std::optional<Recordset> rows = serviceReportRows(r, true, options);
        if (!rows)
            return;
        // The flag is true here and in the rows call above, so that the text heading goes with the
        // fixed column widths.
        printDosReport(serviceReportColumns(r, true), *rows, options, false);
    });
}

// --- payment ---

payment::payment(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("payment"));
    setWindowTitle(QStringLiteral("Payment Collection Report"));
    resize(460, 200);
    caption("From Date ", this, 16, 16, 90);
    kvdate1 = reportDateBox(this, "kvdate1", 110, 16);
    caption("Time", this, 240, 16, 40);
    MaskEdBox1 = place(new QLineEdit(this), "MaskEdBox1", 280, 16, 60);
    caption("To Date", this, 16, 46, 90);
    kvDate2 = reportDateBox(this, "kvDate2", 110, 46);
    caption("Time", this, 240, 46, 40);
    MaskEdBox2 = place(new QLineEdit(this), "MaskEdBox2", 280, 46, 60);
    // The mask asks for two digits, a colon and two digits, and text() leaves out unfilled places,
    // so an untouched box reads ":". The mask does not limit the values: 25:00 can be typed and is
    // refused later by paymentStamp.
    for (QLineEdit* box : {MaskEdBox1, MaskEdBox2})
        box->setInputMask(QStringLiteral("99:99;_"));
    caption("User Name :", this, 16, 76, 90);
    TEXT3 = place(new QLineEdit(this), "TEXT3", 110, 76, 160);
    Command1 = button(QStringLiteral("&Preview"), "Command1", this);
    Command1->setGeometry(16, 120, 100, 28);
    Command3 = button(QStringLiteral("&DosPrint"), "Command3", this);
    Command3->setGeometry(126, 120, 100, 28);
    Command2 = button(QStringLiteral("&Exit"), "Command2", this);
    Command2->setGeometry(236, 120, 100, 28);
    connect(Command1, &QPushButton::clicked, this, [this] { preview(); });
    connect(Command3, &QPushButton::clicked, this, [this] { dosPrint(); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    installFormKeys(this);
}

// A key arrives here when the focused box has not taken it. Escape presses the Exit button, so
// that both ways out run the same code.
void payment::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        Command2->click();
    else
        QWidget::keyPressEvent(event);
}

ReportRequest payment::request() const
{
    ReportRequest r;
    r.proc = QStringLiteral("payment");
    // The times go along as typed text, because paymentStamp joins them to the days and decides
    // whether they are complete.
    r.inputs = QVariantMap{{QStringLiteral("kvdate1"), kvdate1->date()},       {QStringLiteral("kvDate2"), kvDate2->date()},
                           {QStringLiteral("MaskEdBox1"), MaskEdBox1->text()}, {QStringLiteral("MaskEdBox2"), MaskEdBox2->text()},
                           {QStringLiteral("TEXT3"), TEXT3->text()}};
    return r;
}

void payment::preview()
{
    runHandler(this, QStringLiteral("payment Command1"), [this] {
        ReportRunOptions options = usualReportOptions();
        // The options are filled with the heading by this call, so it has to come before the
        // viewer is opened with them.
        std::optional<Recordset> rows = paymentCollectionRows(request(), false, options);
        if (rows)
            showReportViewer(paymentCollectionColumns(false), *rows, options, false);
    });
}

void payment::dosPrint()
{
    runHandler(this, QStringLiteral("payment Command3"), [this] {
        ReportRunOptions options = usualReportOptions();
        // The same rows as the preview, with a heading set in by 10 spaces, a rule beneath it and
        // the narrower number columns.
        std::optional<Recordset> rows = paymentCollectionRows(request(), true, options);
        if (rows)
            printDosReport(paymentCollectionColumns(true), *rows, options, false);
    });
}

void registerOpdReportForms2()
{
    // Registering the forms brings in their report method too, so a caller needs this one call.
    // Each entry below makes a new form when it is opened and ignores the arguments handed to it.
    registerOpdReportDefinitions2();
    registerForm(QStringLiteral("usercollrep"), {[](const QVariantMap&) -> QWidget* { return new usercollrep; }, {}});
    registerForm(QStringLiteral("Service"), {[](const QVariantMap&) -> QWidget* { return new Service; }, {}});
    registerForm(QStringLiteral("payment"), {[](const QVariantMap&) -> QWidget* { return new payment; }, {}});
}

}  // namespace vitalora
