/*
 * Builds three report windows and carries their choices into reports. In each window a
 * ReportFormFrame, given the print frame and the width panel, calls back with a kind; the callback
 * gets a ReportRequest from the frame, adds what the window holds besides it, and has the frame
 * run it with a report procedure. printreport enters the same path with the first kind of its
 * list. The patient window first loads lines into a grid and then prints those same lines.
 * Registration at the end makes the windows and their reports known by name.
 */
#include "reports/opd_report_forms.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/daily_collection_report.h"
#include "reports/service_wise_report.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace vitalora {

namespace opd_report_forms {

// The starting state is set before the caller can connect anything, so a default tick runs no
// handler. An ampersand in the caption marks the shortcut letter.
QCheckBox* tick(QWidget* parent, const char* name, const char* caption, int x, int y, bool on = false)
{
    auto* box = place(new QCheckBox(QString::fromLatin1(caption), parent), name, x, y, 200);
    box->setChecked(on);
    return box;
}

}  // namespace opd_report_forms

using opd_report_forms::tick;

// --- frmdcr ---

frmdcr::frmdcr(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmdcr"));
    setWindowTitle(QStringLiteral("Daily Collection Report"));
    resize(px(9000), 480);
    caption("Daily Collection Report", this, 16, 6, 300);
    // Option1 and Option2 exclude each other because they share the window as parent; Option3 to
    // Option5 form a separate group inside receiptType. Giving a button another parent would
    // change its group.
    Option1 = place(new QRadioButton(QStringLiteral("&Date Wise"), this), "Option1", 16, 32, 120);
    Option2 = place(new QRadioButton(QStringLiteral("Rec&t. No. Wise"), this), "Option2", 150, 32, 140);
    Option1->setChecked(true);
    Label1_0 = place(new QLabel(QStringLiteral("From Date"), this), "Label1_0", 16, 62, 110);
    caption("To ", this, 300, 62, 40);
    // The date boxes, the date-time boxes and Text1 and Text2 lie at the same two places, so
    // showing one pair goes with hiding the others.
    fdate = place(new QDateEdit(this), "fdate", 130, 62, 140);
    tdate = place(new QDateEdit(this), "tdate", 340, 62, 140);
    fdate1 = place(new QDateTimeEdit(this), "fdate1", 130, 62, 160);
    tdate1 = place(new QDateTimeEdit(this), "tdate1", 340, 62, 160);
    // QDateEdit derives from QDateTimeEdit; the casts give the braced list one element type,
    // without which the loop would not compile.
    for (QDateTimeEdit* d : {static_cast<QDateTimeEdit*>(fdate), static_cast<QDateTimeEdit*>(tdate), fdate1, tdate1})
        d->setCalendarPopup(true);
    fdate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    tdate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    fdate1->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    tdate1->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    Text1 = place(new QLineEdit(this), "Text1", 130, 62, 120);
    Text2 = place(new QLineEdit(this), "Text2", 340, 62, 120);
    caption("&Type", this, 16, 94, 60);
    Combo1 = place(new QComboBox(this), "Combo1", 130, 94, 100);
    Check3 = tick(this, "Check3", "&Payment Mode", 16, 126);
    tpaymode = place(new QLineEdit(this), "tpaymode", 220, 126, 60);
    Check2 = tick(this, "Check2", "Select &User", 16, 156);
    tuser = place(new QLineEdit(this), "tuser", 220, 156, 120);
    trcp = tick(this, "trcp", "Show &Receipt", 16, 186, true);
    trfd = tick(this, "trfd", "Show Re&funds", 16, 212, true);
    tcrn = tick(this, "tcrn", "Show &Credit Notes", 16, 238);
    Check1 = tick(this, "Check1", "Hide &Cancel Receipts", 16, 264);
    showbal = tick(this, "showbal", "&Show Balance", 250, 186);
    chkconc = tick(this, "chkconc", "&Show Conc.", 250, 212);
    tsumm = tick(this, "tsumm", "Summary &Only", 250, 238);

    Frame3 = place(new QGroupBox(QStringLiteral("Additional Information"), this), "Frame3", 16, 296, 420, 70);
    auto* receiptType = place(new QGroupBox(QStringLiteral("Receipt Type"), Frame3), "Frame4", 8, 18, 400, 46);
    Option3 = place(new QRadioButton(QStringLiteral("All"), receiptType), "Option3", 8, 18, 60);
    Option4 = place(new QRadioButton(QStringLiteral("Bill Settlement"), receiptType), "Option4", 80, 18, 130);
    Option5 = place(new QRadioButton(QStringLiteral("Running Payment"), receiptType), "Option5", 220, 18, 150);
    Option3->setChecked(true);
    Frame3->hide();

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", px(1000), px(1000), 560, 240);
    // Each row holds the address of a member pointer, so the loop below creates the box and fills
    // the member in one step. An empty value, as for tconc and tusername, is a blank start rather
    // than 0.
    struct Width {
        QLineEdit** box;
        const char* name;
        const char* label;
        const char* value;
    };
    const Width widths[] = {
        {&tsno, "tsno", "Sno", "3"},
        {&trcptno, "trcptno", "Receipt no.", "10"},
        {&tpatno, "tpatno", "Regn. No.", "10"},
        {&tbillno, "tbillno", "Billno", "10"},
        {&tpcode, "tpcode", "Pat No.", "10"},
        {&tpatname, "tpatname", "Patient Name", "20"},
        {&tpay, "tpay", "Pay Mode", "3"},
        {&tchqno, "tchqno", "Chq No.", "6"},
        {&tchqdt, "tchqdt", "Chq Date", "6"},
        {&tbank, "tbank", "Bank Name", "6"},
        {&tamt, "tamt", "Amount", "13"},
        {&tserv, "tserv", "Departments", "0"},
        {&tservnew, "tservnew", "Services", "0"},
        {&txtbcon, "txtbcon", "Bill Amount Before Concession", "0"},
        {&tconc, "tconc", "Concession", ""},
        {&txtnetamt, "txtnetamt", "Net Bill Amt", "0"},
        {&tusername, "tusername", "User Name", ""},
    };
    int n = 0;
    // Six boxes to a row, 90 apart, with rows 44 apart. The seventeenth, tusername, has n = 16 and
    // lands at x = 8 + 4 * 90 = 368, y = 20 + 2 * 44 = 108, which keeps it above "Req Time" at
    // 160.
    for (const Width& w : widths) {
        *w.box = reportWidthBox(Frame1, w.name, w.label, w.value, 8 + (n % 6) * 90, 20 + (n / 6) * 44);
        ++n;
    }
    (new QLabel(QStringLiteral("Req Time"), Frame1))->setGeometry(8, 160, 80, 16);
    reqtime = place(new QComboBox(Frame1), "reqtime", 8, 176, 80);
    reqtime->addItems({QStringLiteral("True"), QStringLiteral("False")});
    // Set before the connection to DATEVISIBLE exists, so it is load() that first applies it.
    // DATEVISIBLE compares the text itself, so the words and their case must agree in both places.
    reqtime->setCurrentText(QStringLiteral("False"));
    Frame1->hide();

    caption("F5: Adjust Widths", this, 16, 372, 140);
    caption("F6: Additional Information", this, 170, 372, 200);
    auto* help = new QLabel(QStringLiteral("Whats this :::: This report gives the collection report. User can select the "
                                           "type of transaction i.e Payment/Refund/Credit Note and can also view user wise "
                                           "Collection reports"),
                            this);
    help->setWordWrap(true);
    help->setGeometry(16, 396, 560, 36);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 436, 520, 40);

    // Hidden by hand, because the handlers connected below act on changes and the defaults set so
    // far have already passed.
    Text1->hide();
    Text2->hide();
    tuser->hide();
    tpaymode->hide();

    // toggled comes for the button going off as well as for the one going on; testing the flag
    // makes a switch between the two run one handler, not both.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            option1Clicked();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            option2Clicked();
    });
    // The box is shown before it is given the focus, since a hidden widget cannot take it.
    // Unticking empties the box, so a user name that is out of sight does not stay behind as a
    // filter.
    connect(Check2, &QCheckBox::toggled, this, [this](bool on) {
        tuser->setVisible(on);
        if (on)
            trySetFocus(tuser);
        else
            tuser->clear();
    });
    connect(Check3, &QCheckBox::toggled, this, [this](bool on) {
        tpaymode->setVisible(on);
        if (on)
            trySetFocus(tpaymode);
        else
            tpaymode->clear();
    });
    // editingFinished comes on Enter and on loss of focus, but not when code sets the text, so
    // writing a checked code back into the box does not start the check again.
    connect(Text1, &QLineEdit::editingFinished, this, [this] { checkCode(Text1); });
    connect(Text2, &QLineEdit::editingFinished, this, [this] { checkCode(Text2); });
    connect(tpaymode, &QLineEdit::editingFinished, this, [this] { checkCode(tpaymode); });
    connect(tuser, &QLineEdit::editingFinished, this, [this] { checkCode(tuser); });
    connect(reqtime, &QComboBox::currentTextChanged, this, [this] { DATEVISIBLE(); });

    // Created after the print frame and the width panel because it is handed both.
    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    frame->report = [this](int kind) { dcrreport(kind); };
    frame->widthPanelAt = QPoint(1000, 1000);
    // The window widens to 10800 while the widths show and returns to the constructor's 9000
    // afterwards; the height stays as the user has it.
    frame->widthPanelToggled = [this](bool shown) { resize(px(shown ? 10800 : 9000), height()); };
    // Comes after the connections, so a restored tick or option that changes a control also runs
    // its handler and brings up the matching boxes.
    frame->restoreInputs(true);
}

// Runs after the constructor, so its dates and its Combo1 entry replace whatever those controls
// held. The day comes from one serverDate() call, which keeps the four date values on the same day
// even around midnight.
void frmdcr::load()
{
    const QDateTime now = serverDate();
    fdate1->setDateTime(now.date().startOfDay());
    fdate->setDate(now.date());
    tdate->setDate(now.date());
    // The last second of the day, so that with times on the default range covers the whole day,
    // 00:00:00 to 23:59:59.
    tdate1->setDateTime(localDateTime(now.date(), QTime(23, 59, 59)));
    // Emptied first, so a second load does not list the three entries twice.
    Combo1->clear();
    Combo1->addItems({QStringLiteral("BOTH"), QStringLiteral("OPD"), QStringLiteral("IPD")});
    Combo1->setCurrentIndex(0);
    // Option2 may already be checked by now, through a restored input. Its handler then hides the
    // dates; otherwise reqtime decides between the plain dates and the ones with times.
    if (Option2->isChecked())
        option2Clicked();
    else
        DATEVISIBLE();
}

bool frmdcr::closing() const
{
    return frame->closing();
}

// Shows one date pair and hides the other. The values are not copied between the pairs: a day
// picked in fdate is not carried over to fdate1.
void frmdcr::DATEVISIBLE()
{
    const bool times = reqtime->currentText() == u"True";
    fdate1->setVisible(times);
    tdate1->setVisible(times);
    fdate->setVisible(!times);
    tdate->setVisible(!times);
}

// Back to a date range. Which date pair returns is left to DATEVISIBLE, and the receipt numbers
// are emptied so that they do not linger in hidden boxes.
void frmdcr::option1Clicked()
{
    Label1_0->setText(QStringLiteral("From Date"));
    DATEVISIBLE();
    Text1->hide();
    Text2->hide();
    Text1->clear();
    Text2->clear();
}

// Hides both date pairs without looking at reqtime, then shows the number boxes. The dates keep
// their values, so going back to Option1 brings up the same range.
void frmdcr::option2Clicked()
{
    Label1_0->setText(QStringLiteral("From Recpt No."));
    for (QWidget* d : {static_cast<QWidget*>(fdate), static_cast<QWidget*>(tdate), static_cast<QWidget*>(fdate1),
                       static_cast<QWidget*>(tdate1)})
        d->hide();
    Text1->show();
    Text2->show();
}

// One check for four boxes, told apart by their pointers; both receipt number boxes share the same
// lookup. A box matching no branch is left alone.
void frmdcr::checkCode(QLineEdit* box)
{
    if (box == Text1 || box == Text2) {
        checkReportCode(this, box, "rectno", "payment", "select rectno,patno,pcode from payment", "rectno", "rectno`patno`pcode",
                     "Search form");
    } else if (box == tpaymode) {
        checkReportCode(this, box, "CODE", "PAYTYPE", "select code,name from paytype ", "CODE", "CODE`NAME",
                     "Choose Paytype...");
        // Read again after the check, then trimmed and upper-cased, so " b " gives BANK. The name
        // is kept in payModeName, which dcrreport sends along with the request.
        const QString code = tpaymode->text().trimmed().toUpper();
        if (code == u"B")
            payModeName = QStringLiteral("BANK");
        else if (code == u"C")
            payModeName = QStringLiteral("CASH");
        else if (code == u"D")
            payModeName = QStringLiteral("Draft");
        else if (code == u"R")
            payModeName = QStringLiteral("CREDIT CARD");
    } else if (box == tuser) {
        checkReportCode(this, box, "username", "USERROLE", "select username,role from userrole ", "username",
                     "username", "Choose USer...");
    }
}

// An empty list gives kind 0, since value() returns a default where operator[] would fail; kinds
// after the first are not used.
void frmdcr::printreport(const QList<qint16>& kinds)
{
    dcrreport(kinds.value(0));
}

// Takes the inputs into a request first and then runs from that. The lambda captures nothing of
// the window, so whatever the report needs from it must be put into the request here.
void frmdcr::dcrreport(int kind)
{
    ReportRequest request = frame->request(kind);
    request.proc = QStringLiteral("dcrreport");
    // Added by hand because the name lives in a member, not in an input box.
    request.inputs.insert(QStringLiteral("payModeName"), payModeName);
    frame->run(std::move(request), [](ReportProgress progress) { return dailyCollectionReport(std::move(progress)); },
               QStringLiteral(" Loading The Collection "));
}

double frmdcr::get_concession(const QString& patno)
{
    return registrationConcession(patno);
}

// --- frmpatservRep ---

frmpatservRep::frmpatservRep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmpatservRep"));
    setWindowTitle(QStringLiteral("Patient Wise Service Report"));
    // Just above the limits tested in resizeEvent, 12120 by 8670, so the opening size already gets
    // the stretched layout. A resize before the window is shown delivers its event at the show,
    // when the child widgets exist.
    resize(px(12200), px(8700));
    optpat = place(new QRadioButton(QStringLiteral("Patient"), this), "optpat", 16, 10, 90);
    optpanel = place(new QRadioButton(QStringLiteral("Panel Id No."), this), "optpanel", 110, 10, 120);
    caption("Patient Code", this, 16, 38, 90);
    txtpatno = place(new QLineEdit(this), "txtpatno", 110, 38, 100);
    lblpatname = place(new QLabel(this), "lblpatname", 220, 38, 200);
    caption("Panel", this, 16, 66, 90);
    txtpanel = place(new QLineEdit(this), "txtpanel", 110, 66, 100);
    lblpanel = place(new QLabel(this), "lblpanel", 220, 66, 200);
    caption("Id No.", this, 430, 66, 50);
    txtid = place(new QLineEdit(this), "txtid", 480, 66, 100);
    caption("From Date", this, 430, 10, 70);
    datefrom = place(new QDateEdit(QDate::currentDate(), this), "datefrom", 500, 10, 120);
    caption("To Date", this, 630, 10, 60);
    dateupto = place(new QDateEdit(QDate::currentDate(), this), "dateupto", 690, 10, 120);
    for (QDateEdit* d : {datefrom, dateupto}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    cmdOK = button(QStringLiteral("Show"), "cmdOK", this);
    cmdCancel = button(QStringLiteral("Cancel"), "cmdCancel", this);
    cmdExit = button(QStringLiteral("Exit"), "cmdExit", this);
    cmdadvance = button(QStringLiteral("Advance"), "cmdadvance", this);
    // Four buttons at 16, 112, 208 and 304; the last ends at 394, clear of Picadvance at 420.
    int x = 16;
    for (QPushButton* b : {cmdOK, cmdCancel, cmdExit, cmdadvance}) {
        b->setGeometry(x, 96, 90, 26);
        x += 96;
    }
    Picadvance = place(new QWidget(this), "Picadvance", 420, 96, 300, 30);
    cmdhide = button(QStringLiteral("Hide"), "cmdhide", Picadvance);
    cmdhide->setGeometry(0, 0, 80, 26);
    Picadvance->hide();

    fg1 = place(new QTableView(this), "fg1", 16, 132, 780, 380);
    // The data runs from lines through totals to the grid: loading fills lines, the proxy adds the
    // total lines, and the view sees the proxy. Printing goes back to lines, and the sums under
    // the grid come from totals.
    lines = new PatientServiceModel(this);
    totals = new RegistrationTotalsProxy(this);
    totals->setSourceModel(lines);
    fg1->setModel(totals);
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->verticalHeader()->hide();
    // Widths go by column position, so a change of the model's columns needs a change here. Column
    // 0 is hidden below; its 0 just fills the place.
    const int widths[] = {0, 1500, 1500, 1500, 3800, 1400, 1400, 1500};
    for (int c = 0; c < 8; ++c)
        fg1->setColumnWidth(c, px(widths[c]));
    fg1->setColumnHidden(0, true);
    fg1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { font-weight: bold; }"));

    // A registration's lines and its total line show its number once.
    connect(totals, &QAbstractItemModel::modelReset, this, [this] { mergeGridColumns(fg1, {1}); });

    Picture3 = place(new QWidget(this), "Picture3", 16, 516, 780, 76);
    caption("Total:", Picture3, 0, 4, 50);
    lbltotqty = place(new QLabel(Picture3), "lbltotqty", 54, 4, 100);
    lbltotamt = place(new QLabel(Picture3), "lbltotamt", 164, 4, 140);
    caption("(F5: to set Reports Width.)", Picture3, 324, 4, 200);

    Frame2 = place(new QGroupBox(QStringLiteral("Set Width"), this), "Frame2", 100, 200, 560, 110);
    lenRegno = reportWidthBox(Frame2, "lenRegno", "Reg. No", "10", 8, 20);
    lenpcode = reportWidthBox(Frame2, "lenpcode", "Patient No", "10", 84, 20);
    kvbdate = reportWidthBox(Frame2, "kvbdate", "Date", "10", 160, 20);
    lenitem = reportWidthBox(Frame2, "lenitem", "Item", "15", 236, 20);
    lenqty = reportWidthBox(Frame2, "lenqty", "Quantity", "10", 312, 20);
    lenrate = reportWidthBox(Frame2, "lenrate", "Rate", "10", 388, 20);
    lenamt = reportWidthBox(Frame2, "lenamt", "Amount", "10", 464, 20);
    Command1 = button(QStringLiteral("Ok"), "Command1", Frame2);
    Command1->setGeometry(8, 70, 80, 26);
    Frame2->hide();

    // A child of Picture3, so its position counts from that panel and it moves along with it.
    PrintFrame1 = named(new ZevPrintFrame(Picture3), "PrintFrame1");
    PrintFrame1->setGeometry(244, 34, 520, 40);

    frame = new ReportFormFrame(this, PrintFrame1, Frame2);
    frame->remember = false;
    frame->escapeCloses = false;
    frame->report = [this](int kind) { PrintThisRep(kind); };

    // One connection serves both buttons: they exclude each other, so choosing optpanel also
    // toggles optpat.
    connect(optpat, &QRadioButton::toggled, this, [this] { modeChosen(); });
    connect(Command1, &QPushButton::clicked, Frame2, &QWidget::hide);
    // The filters are locked once the lines are loaded. PrintThisRep reads the filters again but
    // prints the loaded lines, and the lock keeps the two in agreement until Cancel.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        LoadReport();
        EnableFalseAll();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { LoadInitially(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(cmdadvance, &QPushButton::clicked, this, [this] { Picadvance->setVisible(!Picadvance->isVisible()); });
    connect(cmdhide, &QPushButton::clicked, this, [this] {
        Picadvance->hide();
        setFocusIfVisible(cmdOK);
    });
    connect(txtpatno, &QLineEdit::editingFinished, this, [this] { checkPatient(); });
    connect(txtpanel, &QLineEdit::editingFinished, this, [this] { checkPanel(); });
    // Last, because it writes to the labels, the boxes and the model created above.
    LoadInitially();
}

// Lays out the grid and the bottom panel by hand. At or below either limit the geometry is left as
// it was last set.
void frmpatservRep::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (height() <= px(8670) || width() <= px(12120))
        return;
    // The filters stay at the top; the bottom panel keeps to the foot, the grid takes what is between.
    const int left = fg1->x();
    // The panel is placed first: the grid's height is measured up to its new top edge, and the
    // print frame is aligned to its new width.
    Picture3->setGeometry(left, height() - Picture3->height() - px(400), width() - 2 * left, Picture3->height());
    // The grid gets the space down to the panel less a gap, but at least 60, so a low window
    // cannot give it a negative height.
    fg1->setGeometry(left, fg1->y(), width() - 2 * left, std::max(60, Picture3->y() - px(100) - fg1->y()));
    PrintFrame1->move(Picture3->width() - PrintFrame1->width() - px(200), PrintFrame1->y());
}

// Opens the boxes of the chosen way of searching and closes the others, so a code can be typed for
// a patient or for a panel, not for both at once.
void frmpatservRep::modeChosen()
{
    const bool patient = optpat->isChecked();
    txtpatno->setEnabled(patient);
    txtpanel->setEnabled(!patient);
    txtid->setEnabled(!patient);
}

// Brings the window back to a new search, both at opening and on Cancel. The dates are unlocked
// but keep their values, so the next search starts from the same period.
void frmpatservRep::LoadInitially()
{
    for (QLabel* l : {lbltotamt, lbltotqty, lblpanel, lblpatname})
        l->clear();
    for (QLineEdit* e : {txtpanel, txtpatno, txtid})
        e->clear();
    for (QWidget* w : {static_cast<QWidget*>(datefrom), static_cast<QWidget*>(dateupto),
                       static_cast<QWidget*>(optpat), static_cast<QWidget*>(optpanel), static_cast<QWidget*>(cmdOK)})
        w->setEnabled(true);
    optpat->setChecked(true);
    // Called directly because checking optpat emits nothing when it is checked already, and the
    // code boxes would then stay locked after a Show.
    modeChosen();
    // Emptying the source model empties the grid through the proxy, so a print from here on has no
    // earlier lines to take.
    lines->setLines({});
}

// Cancel and Exit are left out on purpose of the flow: Cancel is the way back to an open search.
void frmpatservRep::EnableFalseAll()
{
    for (QWidget* w : {static_cast<QWidget*>(txtpatno), static_cast<QWidget*>(txtpanel), static_cast<QWidget*>(txtid),
                       static_cast<QWidget*>(datefrom), static_cast<QWidget*>(dateupto),
                       static_cast<QWidget*>(optpat), static_cast<QWidget*>(optpanel), static_cast<QWidget*>(cmdOK),
                       static_cast<QWidget*>(cmdadvance)})
        w->setEnabled(false);
}

// Fills the grid and the sums from the present filters, using kind 0 as nothing is printed here.
// The names are added by hand because they stand in labels, not in input boxes.
void frmpatservRep::LoadReport()
{
    runHandler(this, QStringLiteral("frmpatservRep LoadReport"), [this] {
        ReportRequest r = frame->request(0);
        r.inputs.insert(QStringLiteral("lblpatname"), lblpatname->text());
        r.inputs.insert(QStringLiteral("lblpanel"), lblpanel->text());
        QList<PatientServiceLine> found = patientServiceLines(r);
        // With nothing found the model is not touched, and the sums below are those of the lines
        // it already holds; after opening or Cancel that is an empty grid.
        if (!found.isEmpty())
            lines->setLines(std::move(found));
        lbltotqty->setText(numberText(totals->totalQty()));
        // An exact half goes to the even digit: 0.125 shows as 0.12 and 0.375 as 0.38.
        lbltotamt->setText(numberText(roundHalfEven(totals->totalAmount(), 2)));
    });
}

void frmpatservRep::printreport(const QList<qint16>& kinds)
{
    PrintThisRep(kinds.value(0));
}

// Prints what was loaded instead of querying again: the standard patient report is taken as it is,
// and its rows function is replaced by one that builds the rows from the held lines.
void frmpatservRep::PrintThisRep(int kind)
{
    ReportRequest r = frame->request(kind);
    r.inputs.insert(QStringLiteral("lblpatname"), lblpatname->text());
    r.inputs.insert(QStringLiteral("lblpanel"), lblpanel->text());
    // Taken from the source model, before the proxy's total lines are added. The list is captured
    // by value, so a later Cancel or a new search does not change a report already started.
    const QList<PatientServiceLine> shown = lines->lines();
    frame->run(std::move(r), [shown](ReportProgress) {
        ReportProcedure p = patientServiceReport();
        p.rows = [shown](const ReportRequest& request, ReportRunOptions& options) -> std::optional<Recordset> {
            ReportDefinition d = patientServiceDefinition(request, shown);
            // The run options come from the same definition as the rows and must be handed out
            // here, as the return value carries the rows alone.
            options = d.options;
            // The move is needed to avoid a copy, because a member of a local is not moved by a
            // plain return.
            return std::move(d.rows);
        };
        return p;
    });
}

// A blank box ends here, before any check. Otherwise the code is checked first and the name is
// then looked up from what the box holds after the check.
void frmpatservRep::checkPatient()
{
    if (txtpatno->text().trimmed().isEmpty())
        return;
    checkReportCode(this, txtpatno, "code", "patient", "select * from patient", "name", "code`name",
                 "Search form");
    runHandler(this, QStringLiteral("frmpatservRep txtpatno"), [this] {
        lblpatname->setText(lookupByCode(txtpatno->text(), QStringLiteral("Patient"), nullptr, nullptr,
                                         QStringLiteral("Name")));
    });
}

void frmpatservRep::checkPanel()
{
    runHandler(this, QStringLiteral("frmpatservRep txtpanel"), [this] {
        // The validated code is written back before the name lookup, so the label belongs to the
        // code now in the box, even where it differs from what was typed.
        txtpanel->setText(validateMasterCode(this, txtpanel->text().trimmed(), QStringLiteral("code"),
                                             QStringLiteral("panel"), QStringLiteral("select * from panel"),
                                             QStringLiteral("name"), QStringLiteral("code`name")));
        lblpanel->setText(
            lookupByCode(txtpanel->text(), QStringLiteral("panel"), nullptr, nullptr, QStringLiteral("Name")));
    });
}

// --- servicewiserep ---

servicewiserep::servicewiserep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("servicewiserep"));
    setWindowTitle(QStringLiteral("Service Wise Report"));
    resize(620, 420);
    caption("Service Wise  Report", this, 16, 6, 300);
    caption("From Date", this, 16, 36, 80);
    fdate = place(new QDateEdit(QDate::currentDate(), this), "fdate", 100, 36, 120);
    caption("To", this, 240, 36, 30);
    tdate = place(new QDateEdit(QDate::currentDate(), this), "tdate", 270, 36, 120);
    for (QDateEdit* d : {fdate, tdate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    caption("Type", this, 16, 66, 80);
    tchoice = place(new QComboBox(this), "tchoice", 100, 66, 100);
    tchoice->addItems({QStringLiteral("BOTH"), QStringLiteral("IPD"), QStringLiteral("OPD")});
    Label14 = place(new QLabel(QStringLiteral("Patient Type"), this), "Label14", 240, 66, 90);
    Combo1 = place(new QComboBox(this), "Combo1", 330, 66, 100);
    Combo1->addItems({QStringLiteral("BOTH"), QStringLiteral("CASH"), QStringLiteral("CREDIT")});
    caption("Consultant", this, 16, 96, 80);
    tconsultant = place(new QLineEdit(this), "tconsultant", 100, 96, 100);
    chkservice = place(new QCheckBox(QStringLiteral("For All Services"), this), "chkservice", 16, 126, 160);
    seldeptt = button(QStringLiteral("Select &Services"), "seldeptt", this);
    seldeptt->setGeometry(190, 124, 140, 26);
    caption("Registration No.", this, 16, 158, 110);
    regstext = place(new QLineEdit(this), "regstext", 130, 158, 110);
    caption("Summary Only", this, 16, 188, 110);
    tsumonly = place(new QLineEdit(this), "tsumonly", 130, 188, 40);

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", px(2040), px(1080), 480, 110);
    tbill = reportWidthBox(Frame1, "tbill", "Bill No", "10", 8, 18);
    tstatus = reportWidthBox(Frame1, "tstatus", "Status", "10", 76, 18);
    tpanel = reportWidthBox(Frame1, "tpanel", "Panel", "12", 144, 18);
    tpatname = reportWidthBox(Frame1, "tpatname", "Patient Name", "20", 212, 18);
    tsname = reportWidthBox(Frame1, "tsname", "Service Name", "45", 280, 18);
    tamt = reportWidthBox(Frame1, "tamt", "Amount", "15", 348, 18);
    Tcons = reportWidthBox(Frame1, "Tcons", "Concession", "8", 8, 62);
    trate = reportWidthBox(Frame1, "trate", "Rate", "12", 76, 62);
    tqty = reportWidthBox(Frame1, "tqty", "Qty", "", 144, 62);
    costlen = reportWidthBox(Frame1, "costlen", "Cost", "", 212, 62);
    Frame1->hide();
    caption("F5: Adjust Widths", this, 16, 222, 140);
    auto* help = new QLabel(
        QStringLiteral("Whats this :::: This report gives the complete details of what all procedures/services for a "
                       "particular department have been perfromed on the particular date range. You can also put IPD "
                       "No for getting details of specific patient."),
        this);
    help->setWordWrap(true);
    help->setGeometry(16, 300, 580, 50);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 360, 520, 40);

    // Both set by hand, since the connection that ties the button to the tick is made after them;
    // later changes, a restored tick included, go through that connection.
    chkservice->setChecked(true);
    seldeptt->setEnabled(false);
    connect(chkservice, &QCheckBox::toggled, this, [this](bool on) { seldeptt->setEnabled(!on); });
    connect(seldeptt, &QPushButton::clicked, this, [this] { chooseServices(); });
    connect(tconsultant, &QLineEdit::editingFinished, this, [this] {
        checkReportCode(this, tconsultant, "Code", "Consmast", "Select Code,Name from Consmast ", "code", "Name`Code",
                     "Search form");
    });
    connect(regstext, &QLineEdit::editingFinished, this, [this] {
        checkReportCode(this, regstext, "PATNO", "bills",
                     "select bills.patno AS PATNO,patient.name as name,bills.bdate,bills.cons from bills,patient "
                     "where patient.code=bills.pcode ",
                     "PATNO", "PATNO", "Choose Registration Number");
    });
    // These two boxes need the focus event itself, which editingFinished does not pass on;
    // eventFilter tells them apart by pointer.
    tsumonly->installEventFilter(this);
    tqty->installEventFilter(this);

    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    frame->report = [this](int kind) { deptreport(kind); };
    frame->widthPanelAt = QPoint(2040, 1080);
    frame->restoreInputs(true);
    // Read once for the life of the window. The same flag shows or hides the patient type here and
    // goes into the request in deptreport, so screen and report agree.
    cashCreditOn = isYes(getTuning(QStringLiteral("SYRQCASHCRED")));
    Label14->setVisible(cashCreditOn);
    Combo1->setVisible(cashCreditOn);
}

// Acts when the focus leaves one of two boxes: leaving tqty closes the width panel, leaving
// tsumonly checks the answer. The cast is valid because a FocusOut event is a QFocusEvent.
bool servicewiserep::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == tqty) {
            Frame1->hide();
        } else if (watched == tsumonly && isCheckedLeave(static_cast<QFocusEvent*>(event))) {
            // Trimmed and upper-cased, so " y " is accepted and written back as "Y". A blank
            // answer matches neither letter and brings the message as well.
            const QString answer = tsumonly->text().trimmed().toUpper();
            if (answer == u"Y" || answer == u"N") {
                tsumonly->setText(answer);
            } else {
                msgBox(QStringLiteral("Please Enter Y/N "));
                tsumonly->setFocus();
            }
        }
    }
    // The event is passed on even after a refused answer; a line edit needs it for its own work,
    // such as hiding the cursor and sending editingFinished.
    return QWidget::eventFilter(watched, event);
}

// Lets the user pick from the service table, with codes and names listed. The result replaces the
// earlier choice as a whole; it is not added to it.
void servicewiserep::chooseServices()
{
    CodeLookup lookup;
    lookup.code = QStringLiteral("XX");
    lookup.keyField = QStringLiteral("CODE");
    lookup.table = QStringLiteral("service");
    lookup.listQuery = SqlFragment(QStringLiteral("select code,name from service"));
    lookup.orderField = QStringLiteral("Name");
    lookup.orderChoices = QStringLiteral("CODE`NAME");
    lookup.listCaption = QStringLiteral("Choose Service...");
    selectedServices = chooseReportCodes(this, std::move(lookup));
}

void servicewiserep::printreport(const QList<qint16>& kinds)
{
    deptreport(kinds.value(0));
}

// Collects what the report needs besides the input boxes, the cash and credit option and the
// chosen services, before the request is moved into the run. After the move r must not be used.
void servicewiserep::deptreport(int kind)
{
    ReportRequest r = frame->request(kind);
    r.proc = QStringLiteral("deptreport");
    r.syrqcashcred = cashCreditOn;
    // Sent whether or not "For All Services" is ticked, since ticking it disables the button but
    // does not empty the list.
    r.collections.insert(QStringLiteral("selectedServices"), selectedServices);
    frame->run(std::move(r), [](ReportProgress) { return serviceWiseReport(); });
}

// Reports and windows are registered separately, so both parts are needed for a window that can
// open and print. The factories take no notice of the opener's arguments.
void registerOpdReportForms()
{
    registerDailyCollectionReport();
    registerServiceWiseReport();
    registerPatientServiceReport();
    // The one window here with a load step; the other two set their starting state in their
    // constructors.
    registerForm(QStringLiteral("frmdcr"),
                 {[](const QVariantMap&) -> QWidget* { return new frmdcr; }, {}, loadOf(&frmdcr::load)});
    registerForm(QStringLiteral("frmpatservRep"),
                 {[](const QVariantMap&) -> QWidget* { return new frmpatservRep; }, {}});
    registerForm(QStringLiteral("servicewiserep"),
                 {[](const QVariantMap&) -> QWidget* { return new servicewiserep; }, {}});
}

}  // namespace vitalora
