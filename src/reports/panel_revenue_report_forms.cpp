/*
 * Lays out four report forms and turns what the user enters on them into runs of standard reports.
 * A run takes the same path on each form: a button or the print frame calls the form's build
 * method, which gets a ReportRequest from the ReportFormFrame, adds the inputs and picked codes
 * under the names the report reads, and hands the request to run with a lambda that makes the
 * report definition. The pick lists live in members that the select buttons fill and the build
 * methods read. Each constructor makes its widgets first and the frame after them, because the
 * frame and the restoring of inputs work on widgets that must already exist.
 */
#include "reports/panel_revenue_report_forms.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/panel_reports.h"
#include "reports/price_list_reports.h"
#include "ui/code_validation.h"
#include "ui/form_memory.h"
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

namespace panel_revenue_report_forms {

// The text is taken as Latin-1, so it must hold no other characters. The form becomes the label's
// parent and deletes it; a caller needs the returned pointer only to name the label.
QLabel* panelRevHelp(QWidget* form, const char* text, int x, int y, int w, int h)
{
    auto* help = new QLabel(QString::fromLatin1(text), form);
    help->setWordWrap(true);
    help->setGeometry(x, y, w, h);
    return help;
}

// The form's width boxes as the definition's widths, by field.
QHash<QString, int> panelRevWidths(std::initializer_list<std::pair<const char*, const QLineEdit*>> boxes)
{
    QHash<QString, int> widths;
    // The boxes are read at the moment of the call, so the result is a snapshot that later typing
    // does not change. Fractions are cut off, not rounded: "12.7" gives 12. One box may serve
    // several fields, as txtamt does for AMT and PAID; a field listed twice would keep its last
    // width.
    for (const auto& [field, box] : boxes)
        widths.insert(QString::fromLatin1(field), static_cast<int>(toNumber(box->text())));
    return widths;
}

} // namespace panel_revenue_report_forms

// --- frmpanelcons ---

frmpanelcons::frmpanelcons(QWidget* parent) : QWidget(parent)
{
    using namespace panel_revenue_report_forms;
    setObjectName(QStringLiteral("frmpanelcons"));
    setWindowTitle(QStringLiteral("Panel Wise Consultan Report"));
    resize(520, 260);
    named(caption("Panel Wise Consultant Report", this, 16, 8, 300), "Label1");
    caption("From", this, 16, 48, 60);
    fdate = reportFormDateBox(this, "fdate", 80, 48);
    caption("To", this, 230, 48, 40);
    ToDate = reportFormDateBox(this, "ToDate", 270, 48);
    named(caption("Whats this :::: ", this, 16, 90, 100), "Label10");
    named(panelRevHelp(this,
                       "This report gives the details of The No. Of Patients Being Administered By the Consultant", 116,
                       90, 380, 40),
          "Label9");
    prevcomm = button(QStringLiteral("Pre&view"), "prevcomm", this);
    prncomm = button(QStringLiteral("&Print"), "prncomm", this);
    exitcomm = button(QStringLiteral("E&xit"), "exitcomm", this);
    placeReportButtons({prevcomm, prncomm, exitcomm}, 160);
    // The flag picks the output: true opens the report viewer, false goes to the text printer.
    // Both buttons share one build method, so the two outputs get the same period.
    connect(prevcomm, &QPushButton::clicked, this, [this] { buildPanelConsultantReport(true); });
    connect(prncomm, &QPushButton::clicked, this, [this] { buildPanelConsultantReport(false); });
    connect(exitcomm, &QPushButton::clicked, this, [this] { closeFormWindow(this); });

    // This form has its own buttons instead of a print frame, hence the null; no report callback
    // is set, since the buttons call the build method directly.
    frame = new ReportFormFrame(this, nullptr);
    frame->remember = false;
}

void frmpanelcons::buildPanelConsultantReport(bool preview)
{
    // The standard report reads its period as fdate and tdate.
    ReportRequest r = frame->request(preview ? reportKind::Viewer : reportKind::TextPrint);
    // Only the end date is added here. The start box is already called fdate, the report's own
    // name for it, while the end box is called ToDate, which the report does not read. The names
    // of both boxes therefore matter to this method.
    r.inputs.insert(QStringLiteral("tdate"), ToDate->dateTime());
    frame->run(std::move(r), [](ReportProgress) { return panelConsultantReport(); });
}

// --- frmpanelconcrep ---

frmpanelconcrep::frmpanelconcrep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmpanelconcrep"));
    setWindowTitle(QStringLiteral("Panel Wise Concession Report"));
    resize(560, 400);
    named(caption("Panel's Concession Report", this, 16, 8, 300), "Label1");
    caption("From", this, 16, 44, 60);
    kvdate1 = reportFormDateBox(this, "kvdate1", 80, 44);
    caption("To", this, 230, 44, 40);
    kvDate2 = reportFormDateBox(this, "kvDate2", 270, 44);
    caption("Type", this, 16, 80, 60);
    Combo1 = place(new QComboBox(this), "Combo1", 80, 80, 120);
    // The user may type into the box as well as choose, and NoInsert keeps typed text from joining
    // the list. The report gets the current text, not an index.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Check1 = place(new QCheckBox(QStringLiteral("Only Discharge"), this), "Check1", 230, 80, 140);
    Check2 = place(new QCheckBox(QStringLiteral("&Summary Only"), this), "Check2", 380, 80, 140);
    Panelbtn = button(QStringLiteral("Select Panel"), "Panelbtn", this);
    Panelbtn->setGeometry(16, 116, 130, 28);
    deptbtn = button(QStringLiteral("Select Dept."), "deptbtn", this);
    deptbtn->setGeometry(156, 116, 130, 28);

    // The frame below receives this group as its width group, and the boxes in it are read when a
    // report is built, even while the group is hidden.
    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 156, 520, 110);
    // The widths the form gives at load; remembered values replace them.
    reportWidthBoxes(Frame1,
                     {{&tpatno, "tpatno", "Regn No.", "10"},
                      {&tname, "tname", "Name", "20"},
                      {&tbillno, "tbillno", "Bill No.", "15"},
                      {&tserv, "tserv", "Service", "20"},
                      {&tdate, "tdate", "Date", "13"}},
                     3, 160, 44);
    Frame1->hide();
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 330, 520, 40);

    // The signal comes from a choice by the user, not from setCurrentIndex, so the constructor has
    // to set the first state of the check box itself. The comparison is exact: only "IPD" in
    // capitals shows it.
    connect(Combo1, &QComboBox::activated, this, [this] { Check1->setVisible(Combo1->currentText() == u"IPD"); });
    connect(Panelbtn, &QPushButton::clicked, this, [this] {
        // The list that comes back replaces the earlier picks as a whole; nothing is merged. It
        // stays in the member, so several runs can use the same picks.
        selectedPanels = chooseReportCodes(this, "code", "Panel", "select Code,Name From Panel", "code", "code`name",
                                           "Select Panels");
    });
    connect(deptbtn, &QPushButton::clicked, this, [this] {
        selectedDepts = chooseReportCodes(this, "code", "dmast", "select Code,Name From Dmast", "code", "code`name",
                                          "Select Department");
    });

    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    // The print frame supplies the kind of output, which passes unchanged through this callback
    // into the request.
    frame->report = [this](int kind) { buildConcessionReport(kind); };
    // Has to come after the boxes have their starting widths, so that remembered values win, and
    // before the type list is filled, so that the type does not.
    frame->restoreInputs(false);
    // The type opens on "Both" whatever was chosen before; "Only Discharge" goes with "IPD".
    Combo1->clear();
    // The list is filled only now, after the restore, and the clear before it drops any text the
    // restore may have put there. Moving these lines above the restore would let an old type come
    // back.
    Combo1->addItems({QStringLiteral("Both"), QStringLiteral("OPD"), QStringLiteral("IPD")});
    Combo1->setCurrentIndex(0);
    Check1->hide();
}

void frmpanelconcrep::printreport(const QList<qint16>& kinds)
{
    // Only the first kind is used. An empty list gives kind 0, because value returns a default
    // where at would fail.
    buildConcessionReport(kinds.value(0));
}

void frmpanelconcrep::buildConcessionReport(int kind)
{
    using namespace panel_revenue_report_forms;
    // Panels are required, departments are not. The check stands before the request is made, so a
    // refused run leaves nothing half prepared, and the focus moves to the button that mends it.
    if (selectedPanels.isEmpty()) {
        msgBox(QStringLiteral("First Select A Panel"));
        Panelbtn->setFocus();
        return;
    }
    // The standard report reads its inputs by its own names; no department picked is every one.
    ReportRequest r = frame->request(kind);
    // The boxes are called kvdate1 and kvDate2 here, so both ends of the period are inserted under
    // the report's names. A misspelt key would compile and simply not be found by the report.
    r.inputs.insert(QStringLiteral("fdate"), kvdate1->dateTime());
    r.inputs.insert(QStringLiteral("tdate"), kvDate2->dateTime());
    r.inputs.insert(QStringLiteral("comIPDOPD"), Combo1->currentText());
    r.inputs.insert(QStringLiteral("chkDischargeOnly"), Check1->isChecked());
    r.inputs.insert(QStringLiteral("chkSummaryOnly"), Check2->isChecked());
    // The request gets copies of the lists, so picking other codes later does not touch a run that
    // has already been given its request.
    r.collections.insert(QStringLiteral("collpanel"), selectedPanels);
    r.collections.insert(QStringLiteral("colldpt"), selectedDepts);
    // The keys are the report's column names and must match them; the values are this form's
    // boxes. With the starting values, PATNO gets 10 and SDATE 13.
    const QHash<QString, int> widths = panelRevWidths(
        {{"PATNO", tpatno}, {"PNAME", tname}, {"BILLNO", tbillno}, {"SERVICE", tserv}, {"SDATE", tdate}});
    // The widths are captured by value because the local variable ends with this method, while the
    // lambda belongs to the run. The request is moved away and must not be used after this call.
    frame->run(std::move(r), [widths](ReportProgress) { return withFormWidths(panelConcessionReport(), widths); });
}

// --- frmdeptrep ---

frmdeptrep::frmdeptrep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmdeptrep"));
    setWindowTitle(QStringLiteral("Report"));
    resize(520, 300);
    Frame2 = place(new QGroupBox(QStringLiteral("Show Room type wise Rates"), this), "Frame2", 16, 8, 480, 110);
    // The four buttons are children of Frame2, so their positions count from the group's corner
    // and not from the form's.
    Command8 = button(QStringLiteral("Select Departments"), "Command8", Frame2);
    Command8->setGeometry(12, 24, 150, 28);
    Command5 = button(QStringLiteral("Pre&view"), "Command5", Frame2);
    Command6 = button(QStringLiteral("Dos&Printing"), "Command6", Frame2);
    Command7 = button(QStringLiteral("E&xit"), "Command7", Frame2);
    int x = 12;
    // Each button is 110 wide and the step is 120, which leaves gaps of 10: the three stand at 12,
    // 132 and 252.
    for (QPushButton* b : {Command5, Command6, Command7}) {
        b->setGeometry(x, 66, 110, 28);
        x += 120;
    }
    named(caption("Press F5  to Adjust Width ", this, 16, 126, 200), "Label1");
    Frame3 = place(new QGroupBox(this), "Frame3", 16, 154, 480, 110);
    // On first use every report column gets the room category price list's own width; remembered
    // values replace them.
    reportWidthBoxes(Frame3,
                     {{&kvicode, "kvicode", "Icode", "10"},
                      {&kviname, "kviname", "Iname", "25"},
                      {&kvrate, "kvrate", "Rate", "12"},
                      {&kvdcode, "kvdcode", "Dcode", ""},
                      {&kvdname, "kvdname", "Dname", ""},
                      {&kvrcode, "kvrcode", "Rcode", "10"}},
                     3, 150, 44);

    connect(Command8, &QPushButton::clicked, this, [this] {
        selectedDepts =
            chooseReportCodes(this, "CODE", "DMAST", "select code,Name from DMAST", "Code", "Name`Code", "Search form");
    });
    connect(Command5, &QPushButton::clicked, this, [this] { dptroomwise(true); });
    connect(Command6, &QPushButton::clicked, this, [this] { dptroomwise(false); });
    // The inputs are stored only when the form is left by "E&xit".
    connect(Command7, &QPushButton::clicked, this, [this] {
        // Storing comes before closing, because the values are read from the form's widgets, which
        // must still be there.
        saveTagMemo(this);
        closeFormWindow(this);
    });

    frame = new ReportFormFrame(this, nullptr, Frame3);
    // The frame is told not to remember, as this form loads and stores its inputs itself: loading
    // on the next line, storing in the handler of Command7. Turning this on would add a second way
    // of storing that does not wait for that button.
    frame->remember = false;
    loadTagMemo(this);
    Frame3->hide();
}

void frmdeptrep::dptroomwise(bool preview)
{
    using namespace panel_revenue_report_forms;
    // The room category price list reads the departments as colldpt; every room type's column
    // takes the width of kvrcode.
    ReportRequest r = frame->request(preview ? reportKind::Viewer : reportKind::TextPrint);
    // No pick is demanded here, unlike on the panel forms; an empty list is handed on as it is.
    r.collections.insert(QStringLiteral("colldpt"), selectedDepts);
    const QHash<QString, int> widths = panelRevWidths({{"ICODE", kvicode}, {"INAME", kviname}, {"RATE", kvrate}});
    // Passed apart from the other widths, since the columns of the room types have no fixed names
    // in this form that could serve as keys. One number covers them all: 10 in the box makes each
    // of them 10 wide.
    const int roomTypes = static_cast<int>(toNumber(kvrcode->text()));
    frame->run(std::move(r), [widths, roomTypes](ReportProgress) {
        return withFormWidths(roomWisePriceListReport(), widths, roomTypes);
    });
}

// --- FRMOPDPANELREPORT ---

FRMOPDPANELREPORT::FRMOPDPANELREPORT(QWidget* parent) : QWidget(parent)
{
    using namespace panel_revenue_report_forms;
    setObjectName(QStringLiteral("FRMOPDPANELREPORT"));
    setWindowTitle(QStringLiteral("OPD Panel Wise Service Availed"));
    resize(660, 480);
    caption("Panel Register", this, 16, 6, 300);
    cmdpanel = button(QStringLiteral("&SELECT PANELS"), "cmdpanel", this);
    cmdpanel->setGeometry(16, 34, 160, 26);
    Cmddept = button(QStringLiteral("&SELECT DEPT."), "Cmddept", this);
    Cmddept->setGeometry(186, 34, 160, 26);
    Option1 = place(new QRadioButton(QStringLiteral("Date"), this), "Option1", 16, 70, 100);
    Option2 = place(new QRadioButton(QStringLiteral("Regn No."), this), "Option2", 130, 70, 100);
    // Checked before the toggled signals are connected below, so showMode does not run for it. The
    // constructor hides the number boxes itself to match this mode.
    Option1->setChecked(true);
    Label2 = place(new QLabel(QStringLiteral("Date From"), this), "Label2", 16, 102, 110);
    kvdate1 = reportFormDateBox(this, "kvdate1", 130, 102);
    named(caption("To", this, 270, 102, 30), "Label3");
    kvDate2 = reportFormDateBox(this, "kvDate2", 300, 102);
    // The number boxes lie on the same spots as the date boxes, so just one pair may be visible at
    // a time; showMode keeps to that.
    Text1 = place(new QLineEdit(this), "Text1", 130, 102, 120);
    Text2 = place(new QLineEdit(this), "Text2", 300, 102, 120);
    Text1->hide();
    Text2->hide();
    lbtype = place(new QLabel(QStringLiteral("Type"), this), "lbtype", 440, 102, 40);
    Combo1 = place(new QComboBox(this), "Combo1", 480, 102, 120);

    frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "frame1", 16, 136, 620, 150);
    // The widths the form gives at load; remembered values replace them.
    reportWidthBoxes(frame1,
                     {{&txtregnno, "txtregnno", "Regn No.", "15"},
                      {&trefund, "trefund", "PanelID", "8"},
                      {&txtpname, "txtpname", "Patient Name", "20"},
                      {&txtadm, "txtadm", "Date", "14"},
                      {&txtdis, "txtdis", "Rectno", "14"},
                      {&txtbilno, "txtbilno", "Bill no", "15"},
                      {&txtserv, "txtserv", "Service", "10"},
                      {&txtamt, "txtamt", "Paid", "12"},
                      {&tconc, "tconc", "Concession", "12"},
                      {&txtbal, "txtbal", "Balance", "10"},
                      {&TXTUSER, "TXTUSER", "USER", "10"}},
                     6, 100, 44);
    frame1->hide();
    named(caption("F5: Adjust Report Widths Esc: To Exit", this, 16, 296, 300), "Label6");
    caption("Whats this :::: ", this, 16, 324, 100);
    panelRevHelp(this,
                 "This report gives the complete details of all the patient who were admitted to the Hospital during "
                 "the given course of time and belongs to the selected panel",
                 116, 324, 520, 48);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 420, 520, 40);

    // A change of mode toggles both buttons, so showMode runs twice. That does no harm, because it
    // works out everything from Option2 and repeats the same result.
    connect(Option1, &QRadioButton::toggled, this, [this] { showMode(); });
    connect(Option2, &QRadioButton::toggled, this, [this] { showMode(); });
    connect(Text1, &QLineEdit::editingFinished, this, [this] { checkRegistration(Text1); });
    connect(Text2, &QLineEdit::editingFinished, this, [this] { checkRegistration(Text2); });
    connect(cmdpanel, &QPushButton::clicked, this, [this] {
        selectedPanels =
            chooseReportCodes(this, "CODE", "PANEL", "SELECT * FROM PANEL", "NAME", "CODE`NAME", "sELECT PANELS");
    });
    connect(Cmddept, &QPushButton::clicked, this, [this] {
        selectedDepts =
            chooseReportCodes(this, "CODE", "DMAST", "SELECT * FROM DMAST", "CODE", "CODE`NAME", "sELECT DEPT");
    });

    // The entries must be in the list before the inputs are restored, or a remembered type would
    // have no entry to match. On this form, unlike the concession form, the type may come back.
    Combo1->addItems({QStringLiteral("BOTH"), QStringLiteral("CASH"), QStringLiteral("CREDIT")});
    frame = new ReportFormFrame(this, PrintFrame1, frame1);
    frame->report = [this](int kind) { printpending(kind); };
    frame->restoreInputs(false);
    // The setting is read once, while the form is built; a change to it shows when the form is
    // next opened.
    cashCreditOn = isYes(getTuning(QStringLiteral("syrqcashcred")));
    lbtype->setVisible(cashCreditOn);
    Combo1->setVisible(cashCreditOn);
}

void FRMOPDPANELREPORT::showMode()
{
    // Hiding a pair does not clear it, so switching back and forth brings the earlier values up
    // again.
    const bool numbers = Option2->isChecked();
    Text1->setVisible(numbers);
    Text2->setVisible(numbers);
    kvdate1->setVisible(!numbers);
    kvDate2->setVisible(!numbers);
    Label2->setText(numbers ? QStringLiteral("Regn. No. From") : QStringLiteral("Date From"));
}

// A registration number of an OPD registration or bill stays; anything else, a blank box too,
// opens the list of them (empty on Escape).
void FRMOPDPANELREPORT::checkRegistration(QLineEdit* box)
{
    // Hiding a box that has the focus also ends its editing. Without this test, a switch to dates
    // could open the list for a box the user has just left behind.
    if (!box->isVisible())
        return;
    runHandler(this, QStringLiteral("FRMOPDPANELREPORT ") + box->objectName(), [&] {
        CodeLookup lookup;
        lookup.code = box->text().trimmed();
        lookup.keyField = QStringLiteral("Patno");
        lookup.table = QStringLiteral("bills");
        // The same two types appear here and in the list query below. They must stay alike, or the
        // list would offer entries that the check refuses. The values are bound to the question
        // marks in order, not written into the SQL text.
        lookup.condition = SqlFragment(QStringLiteral("TYP in (?, ?)"), {QStringLiteral("O"), QStringLiteral("G")});
        lookup.listQuery = SqlFragment(QStringLiteral("select billno, patno, pcode from Bills where TYP in (?, ?)"),
                                       {QStringLiteral("O"), QStringLiteral("G")});
        lookup.orderField = QStringLiteral("billno");
        lookup.orderChoices = QStringLiteral("billno`patno`pcode");
        lookup.callingForm = this;
        // The answer replaces what was typed, even with an empty text. Setting the text by code
        // does not raise editingFinished, so the check does not start itself again.
        box->setText(validateCode(lookup));
    });
}

void FRMOPDPANELREPORT::printreport(const QList<qint16>& kinds)
{
    printpending(kinds.value(0));
}

void FRMOPDPANELREPORT::printpending(int kind)
{
    using namespace panel_revenue_report_forms;
    // Both picks are required here, and panels are asked for first. Each missing pick gives its
    // own message and ends the method before a request exists.
    if (selectedPanels.isEmpty()) {
        msgBox(QStringLiteral("SELECT A PANEL"));
        cmdpanel->setFocus();
        return;
    }
    if (selectedDepts.isEmpty()) {
        msgBox(QStringLiteral("SELECT A DEPT"));
        Cmddept->setFocus();
        return;
    }
    // The OPD panel register reads its inputs by its own names.
    ReportRequest r = frame->request(kind);
    // Both ranges go along whichever mode is on, including the values of the hidden boxes. This
    // flag is what tells them apart: true for dates, false for registration numbers.
    r.inputs.insert(QStringLiteral("optDateWise"), Option1->isChecked());
    r.inputs.insert(QStringLiteral("fdate"), kvdate1->dateTime());
    r.inputs.insert(QStringLiteral("tdate"), kvDate2->dateTime());
    r.inputs.insert(QStringLiteral("txtfromBill"), Text1->text());
    r.inputs.insert(QStringLiteral("txtToBill"), Text2->text());
    r.inputs.insert(QStringLiteral("comPatType"), Combo1->currentText());
    r.collections.insert(QStringLiteral("collpanel"), selectedPanels);
    r.collections.insert(QStringLiteral("colldpt"), selectedDepts);
    // "Amount" and "Paid" share one box; "Payable Amount" has none.
    const QHash<QString, int> widths = panelRevWidths({{"REGNNO", txtregnno},
                                                       {"PANELID", trefund},
                                                       {"PNAME", txtpname},
                                                       {"ADATE", txtadm},
                                                       {"RECTNO", txtdis},
                                                       {"BILLNO", txtbilno},
                                                       {"SERVICE", txtserv},
                                                       {"AMT", txtamt},
                                                       {"CONC", tconc},
                                                       {"PAID", txtamt},
                                                       {"BALANCE", txtbal},
                                                       {"USERNAME", TXTUSER}});
    // The layout is fixed here: this form asks for the services-availed version, where the bare
    // call of the same report would give the plain register.
    frame->run(std::move(r), [widths](ReportProgress) {
        return withFormWidths(opdPanelRegisterReport(OpdPanelLayout::ServicesAvailedForm), widths);
    });
}

void registerPanelRevenueReportForms()
{
    // What is registered is a way to make the form, not a form: each call of the lambda builds a
    // new one without a parent and ignores the arguments. The names equal the forms' object names.
    registerForm(QStringLiteral("frmpanelcons"), {[](const QVariantMap&) -> QWidget* { return new frmpanelcons; }, {}});
    registerForm(QStringLiteral("frmpanelconcrep"),
                 {[](const QVariantMap&) -> QWidget* { return new frmpanelconcrep; }, {}});
    registerForm(QStringLiteral("frmdeptrep"), {[](const QVariantMap&) -> QWidget* { return new frmdeptrep; }, {}});
    registerForm(QStringLiteral("FRMOPDPANELREPORT"),
                 {[](const QVariantMap&) -> QWidget* { return new FRMOPDPANELREPORT; }, {}});
}

} // namespace vitalora
