/*
 * Builds the three consultant report windows and turns what the user picks in them into selection
 * structs for the report functions. Each constructor places its widgets, then creates a
 * ReportFormFrame whose report callback receives the output kind and leads to the form's print
 * method. The chosen codes come from pickMarkedCodes and stay in a list member between prints, so
 * a choice has to be made before a report can run. Input checks and queries belong to the report
 * functions; the forms only collect values, and the visit form also asks visitRefusal first.
 * registerConsultantReportForms makes the windows available by name.
 */
#include "reports/consultant_report_forms.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/consultant_share_report_form.h"
#include "reports/doctor_cuts_report_form.h"
#include "ui/code_validation.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vitalora {

namespace {

// A code no consultant has, so that the picker always opens.
constexpr char kConsPickerOpensAlways[] = "xcx";

// Fixes the key field and table to the consultant master, so the forms differ only in list query,
// sort order and caption. A picker left without a mark gives an empty list.
QStringList pickConsultants(QObject* form, const QString& listQuery, const QString& order,
                            const QString& orderChoices, const QString& caption)
{
    return pickMarkedCodes(form, QStringLiteral("code"), QStringLiteral("consmast"), listQuery, order, orderChoices,
                           caption, QString::fromLatin1(kConsPickerOpensAlways));
}

// The title is named Label1 by default. Two of the forms have a Label1 of their own and rename the
// title to Label3 after this call, so that no two children share an object name. The size follows
// the inherited font: 10 points become 14.
QLabel* consultantTitle(const char* text, QWidget* parent)
{
    auto* title = place(new QLabel(QString::fromLatin1(text), parent), "Label1", 16, 8, 420, 28);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    title->setFont(big);
    return title;
}

}  // namespace

// Runs validateCode once in multiple-select mode and gathers its two results: the marks left in
// the shared collection, then the code it returns. Marks A and B with C returned give A, B, C.
QStringList pickMarkedCodes(QObject* form, const QString& keyField, const QString& table, const QString& listQuery,
                            const QString& order, const QString& orderChoices, const QString& caption,
                            const QString& placeholder)
{
    CodeLookup lookup;
    lookup.code = placeholder;
    lookup.keyField = keyField;
    lookup.table = table;
    lookup.listQuery = SqlFragment(listQuery);
    lookup.orderField = order;
    lookup.orderChoices = orderChoices;
    lookup.listCaption = caption;
    lookup.callingForm = form;
    lookup.multiSelect = true;
    // The collection must exist before the call: the marks are read back through this same pointer
    // afterwards, and a null one would be dereferenced in the loop below.
    lookup.selectedCodes = std::make_shared<Collection<QString>>();
    const QString first = validateCode(lookup);
    QStringList codes;
    for (const auto& entry : *lookup.selectedCodes)
        codes.append(entry.value);
    // A blank return adds no entry, so callers can test the list with isEmpty to learn that
    // nothing was chosen.
    if (!first.trimmed().isEmpty())
        codes.append(first);
    return codes;
}

// --- FRMREPCONSSHARE ---

FRMREPCONSSHARE::FRMREPCONSSHARE(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FRMREPCONSSHARE"));
    setWindowTitle(QStringLiteral("Bill Wise Consultant Share"));
    resize(520, 260);
    Label1 = consultantTitle("Consultant Share Report", this);
    Label3 = place(new QLabel(QStringLiteral("Consultant Code"), this), "Label3", 16, 52, 110);
    Consname = place(new QLabel(this), "Consname", 300, 52, 200);
    Text1 = button(QStringLiteral("&Select Consultant"), "Text1", this);
    Text1->setGeometry(130, 48, 150, 28);
    place(new QLabel(QStringLiteral("DATE FROM"), this), "Label2_0", 16, 96, 100);
    tdatefrom = reportDateBox(this, "tdatefrom", 130, 94);
    place(new QLabel(QStringLiteral("DATE TO"), this), "Label2_1", 270, 96, 70);
    tdateto = reportDateBox(this, "tdateto", 350, 94);
    Command1 = button(QStringLiteral("Pre&view"), "Command1", this);
    prncomm = button(QStringLiteral("&Print"), "prncomm", this);
    cmdExit = button(QStringLiteral("E&xit"), "cmdExit", this);
    // The buttons start at 100, 210 and 320; with a width of 100 that leaves a gap of 10 between
    // them.
    int x = 100;
    for (QPushButton* b : {Command1, prncomm, cmdExit}) {
        b->setGeometry(x, 180, 100, 30);
        x += 110;
    }
    connect(Text1, &QPushButton::clicked, this, [this] { chooseConsultants(); });
    // This form has no print frame, hence the null pointer; its own three buttons are bound to the
    // frame instead. The callback reduces the output kind to a yes or no: Viewer gives the
    // preview, and whatever else arrives goes to the text printer.
    frame_ = new ReportFormFrame(this, nullptr);
    frame_->report = [this](int kind) { printpending(kind == reportKind::Viewer); };
    frame_->bindButtons(Command1, prncomm, cmdExit);
    // Comes after both date boxes are built, because remembered dates need widgets to go into.
    frame_->restoreInputs(false);
}

void FRMREPCONSSHARE::chooseConsultants()
{
    runHandler(this, QStringLiteral("FRMREPCONSSHARE Text1"), [this] {
        // The result replaces the earlier choice, also when it is empty. After leaving the picker
        // without a mark, the next print is therefore refused by printConsultantShareReport until
        // consultants are chosen again.
        consultants = pickConsultants(this, QStringLiteral("select * from consmast"), QStringLiteral("code"),
                                      QStringLiteral("code`name"), QStringLiteral("Search form"));
    });
}

// Only the codes and the two dates are filled in; the layout variant and the widths keep the
// defaults of ConsultantShareSelection. Blank codes and an empty choice are dealt with in
// printConsultantShareReport, so they need no check here.
void FRMREPCONSSHARE::printpending(bool prev)
{
    runHandler(this, QStringLiteral("FRMREPCONSSHARE printpending"), [this, prev] {
        ConsultantShareSelection s;
        s.consultants = consultants;
        s.from = tdatefrom->date();
        s.to = tdateto->date();
        printConsultantShareReport(prev ? reportKind::Viewer : reportKind::TextPrint, s);
    });
}


// --- frmconsperform ---

frmconsperform::frmconsperform(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmconsperform"));
    setWindowTitle(QStringLiteral("Consultant Performance BreakUp"));
    resize(520, 240);
    Label3 = consultantTitle("Consultant Performance BreakUp", this);
    // Label1 is the "From Date" label on this form, so the title takes another name.
    Label3->setObjectName(QStringLiteral("Label3"));
    place(new QLabel(QStringLiteral("From Date"), this), "Label1", 16, 56, 80);
    kvfdate = reportDateBox(this, "kvfdate", 100, 54);
    place(new QLabel(QStringLiteral("To Date"), this), "Label2", 240, 56, 60);
    kvtdate = reportDateBox(this, "kvtdate", 300, 54);
    Command1 = button(QStringLiteral("&Select Consultant"), "Command1", this);
    Command1->setGeometry(100, 96, 160, 28);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 150, 480, 40);
    connect(Command1, &QPushButton::clicked, this, [this] { chooseConsultants(); });
    frame_ = new ReportFormFrame(this, PrintFrame1);
    // This form keeps nothing between openings, which is also why restoreInputs is not called as
    // it is in the other two constructors.
    frame_->remember = false;
    frame_->report = [this](int kind) { printreport({qint16(kind)}); };
}

// A new choice overwrites the old one, an empty one included. Unlike the visit form, this one says
// nothing at that moment; printConsultantBreakup gives the message when the user prints.
void frmconsperform::chooseConsultants()
{
    runHandler(this, QStringLiteral("frmconsperform Command1"), [this] {
        selectedConsultants =
            pickConsultants(this, QStringLiteral("select code,name,spl from consmast"), QStringLiteral("Name"),
                            QStringLiteral("Code`Name`spl`Spl,Name"), QStringLiteral("Select consultants/Units"));
    });
}

// Only the first kind is used. value(0) gives 0 for an empty list instead of failing, so an empty
// list still runs the report, with kind 0.
void frmconsperform::printreport(const QList<qint16>& kinds)
{
    runHandler(this, QStringLiteral("frmconsperform printreport"), [this, &kinds] {
        BreakupSelection s;
        s.consultants = selectedConsultants;
        s.from = kvfdate->date();
        s.to = kvtdate->date();
        printConsultantBreakup(kinds.value(0), s);
    });
}

// --- consultant ---

consultant::consultant(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("consultant"));
    setWindowTitle(QStringLiteral("Consultant"));
    resize(620, 420);
    consultantTitle("Consultant Visit Report", this)->setObjectName(QStringLiteral("Label3"));
    place(new QLabel(QStringLiteral("Whats this :::: "), this), "Label6", 16, 40, 100);
    auto* help = place(new QLabel(QStringLiteral("This report gives the details for the conultant category service "
                                                 "availed. for the specified time period. This you can use to "
                                                 "monitor consultant wise payments for your Hospital"),
                                  this),
                       "Label7", 116, 40, 480, 40);
    help->setWordWrap(true);

    Frame2 = place(new QGroupBox(QStringLiteral("Select"), this), "Frame2", 16, 88, 180, 50);
    Option1 = place(new QRadioButton(QStringLiteral("&Date"), Frame2), "Option1", 10, 20, 70);
    Option2 = place(new QRadioButton(QStringLiteral("&Bill"), Frame2), "Option2", 90, 20, 70);
    Option1->setChecked(true);
    Label1 = place(new QLabel(QStringLiteral("From Date :   "), this), "Label1", 210, 96, 90);
    kvdate1 = reportDateBox(this, "kvdate1", 300, 94);
    // Text1 and Text2 lie at the same positions as the two date boxes. dateOrBill shows one pair
    // and hides the other, so moving one of a pair means moving its partner too.
    Text1 = edit(this, "Text1", 300, 94, 120);
    Label2 = place(new QLabel(QStringLiteral("To Date :     "), this), "Label2", 210, 124, 90);
    kvDate2 = reportDateBox(this, "kvDate2", 300, 122);
    Text2 = edit(this, "Text2", 300, 122, 120);

    Frame3 = place(new QGroupBox(this), "Frame3", 16, 156, 420, 80);
    optopd = place(new QRadioButton(QStringLiteral("&OPD"), Frame3), "optopd", 10, 14, 70);
    optipd = place(new QRadioButton(QStringLiteral("&IPD"), Frame3), "optipd", 90, 14, 70);
    optBoth = place(new QRadioButton(QStringLiteral("&Both"), Frame3), "optBoth", 170, 14, 70);
    optBoth->setChecked(true);
    Check1 = place(new QCheckBox(QStringLiteral("&Show Service Dt as Discharge Dt."), Frame3), "Check1", 10, 44, 260);
    Label5 = place(new QLabel(QStringLiteral("Discharge(Y/N)"), this), "Label5", 450, 170, 100);
    TEXT3 = place(new QComboBox(this), "TEXT3", 450, 194, 80);
    TEXT3->addItems({QStringLiteral("All"), QStringLiteral("Y"), QStringLiteral("N")});
    // Index 1 is "Y". The first entry, "All", is accepted for OPD and for both kinds but refused
    // by visitRefusal for IPD, so the start value is one that works everywhere.
    TEXT3->setCurrentIndex(1);
    selconsu = button(QStringLiteral("Select &Consultant"), "selconsu", this);
    selconsu->setGeometry(16, 250, 160, 28);

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 200, 244, 400, 60);
    int x = 8;
    // Four parallel arrays describe the width boxes, so an entry must stand at the same index in
    // each. The loop assigns the members through their addresses and steps x by 96: 8, 104, 200,
    // 296. The defaults are the column widths that selection reads back.
    QLineEdit** boxes[] = {&tdate, &trno, &tpname, &tamt};
    const char* names[] = {"tdate", "trno", "tpname", "tamt"};
    const char* captions[] = {"Date", "Regn No.", "Patient Name", "Amt"};
    const char* defaults[] = {"14", "10", "20", "10"};
    for (int i = 0; i < 4; ++i) {
        (new QLabel(QString::fromLatin1(captions[i]), Frame1))->setGeometry(x, 16, 90, 16);
        *boxes[i] = place(new QLineEdit(QString::fromLatin1(defaults[i]), Frame1), names[i], x, 32, 60);
        x += 96;
    }
    Frame1->hide();
    Label4 = place(new QLabel(QStringLiteral("F5:Adjust widths Esc:Exit"), this), "Label4", 16, 310, 200);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 340, 480, 40);

    frame_ = new ReportFormFrame(this, PrintFrame1, Frame1);
    frame_->report = [this](int kind) { printreport({qint16(kind)}); };
    // Restoring comes before dateOrBill and kindChosen, because the restored radio buttons decide
    // which boxes are shown and enabled. The signals are connected further down, so these two
    // calls have to be made by hand here.
    frame_->restoreInputs(true);
    Text1->hide();
    Text2->hide();
    dateOrBill();
    kindChosen();

    // A click changes both buttons and so runs dateOrBill twice. That does no harm, since it
    // derives everything from the state of Option2 and repeats the same settings.
    connect(Option1, &QRadioButton::toggled, this, [this] { dateOrBill(); });
    connect(Option2, &QRadioButton::toggled, this, [this] { dateOrBill(); });
    for (QRadioButton* kind : {optopd, optipd, optBoth})
        connect(kind, &QRadioButton::toggled, this, [this] { kindChosen(); });
    connect(selconsu, &QPushButton::clicked, this, [this] { chooseConsultants(); });
    // editingFinished comes on Enter and when the box loses focus, so a typed bill number is
    // looked up once the user moves on, not at each keystroke.
    connect(Text1, &QLineEdit::editingFinished, this, [this] { checkBill(Text1); });
    connect(Text2, &QLineEdit::editingFinished, this, [this] { checkBill(Text2); });
}

// Changes captions and visibility only. The hidden pair keeps its contents, so switching back
// brings the earlier values into view again, and selection copies both pairs whichever is showing.
void consultant::dateOrBill()
{
    const bool byBill = Option2->isChecked();
    Label1->setText(byBill ? QStringLiteral("From Bill") : QStringLiteral("From Date"));
    Label2->setText(byBill ? QStringLiteral("To Bill") : QStringLiteral("To Date"));
    kvdate1->setVisible(!byBill);
    kvDate2->setVisible(!byBill);
    Text1->setVisible(byBill);
    Text2->setVisible(byBill);
}

// The discharge choice counts for IPD alone. Its value is left as it was when disabled, which is
// harmless because visitRefusal and consultantVisitReport read it only for IPD.
void consultant::kindChosen()
{
    const bool ipd = optipd->isChecked();
    Label5->setEnabled(ipd);
    TEXT3->setEnabled(ipd);
}

// Looks the typed number up among the bills and puts the result into the box. An empty box returns
// early, so tabbing through it does not start a lookup.
void consultant::checkBill(QLineEdit* box)
{
    if (box->text().trimmed().isEmpty())
        return;
    runHandler(this, QStringLiteral("consultant bill"), [this, box] {
        box->setText(validateMasterCode(this, box->text().trimmed(), QStringLiteral("Billno"), QStringLiteral("bills"),
                                        QStringLiteral("Select distinct(billno),patno,pcode from bills"),
                                        QStringLiteral("billno"), QStringLiteral("billno`patno`pcode")));
    });
}

void consultant::chooseConsultants()
{
    runHandler(this, QStringLiteral("consultant selconsu"), [this] {
        // Emptied first, so that if the picker fails with an exception the previous choice does
        // not remain and get printed by mistake.
        consultantList.clear();
        consultantList = pickConsultants(this, QStringLiteral("select code,name from consmast  "),
                                         QStringLiteral("Name"), QStringLiteral("CODE`NAME"),
                                         QStringLiteral("Choose Consultant..."));
        if (consultantList.isEmpty())
            msgBox(QStringLiteral("Please Select A Entry"));
    });
}

// Copies the widgets as they stand, without checks or trimming; visitRefusal judges the result and
// consultantVisitReport trims bills and codes. With neither IPD nor OPD checked the kind is Both.
VisitSelection consultant::selection() const
{
    VisitSelection s;
    s.kind = optipd->isChecked() ? VisitSelection::Kind::Ipd
             : optopd->isChecked() ? VisitSelection::Kind::Opd
                                   : VisitSelection::Kind::Both;
    s.byBill = Option2->isChecked();
    s.from = kvdate1->date();
    s.to = kvDate2->date();
    s.fromBill = Text1->text();
    s.toBill = Text2->text();
    s.serviceDateAsDischarge = Check1->isChecked();
    s.discharge = TEXT3->currentText();
    s.consultants = consultantList;
    s.widthDate = toNumber(tdate->text());
    s.widthRegn = toNumber(trno->text());
    s.widthName = toNumber(tpname->text());
    s.widthAmount = toNumber(tamt->text());
    return s;
}

void consultant::printreport(const QList<qint16>& kinds)
{
    showconsreport(kinds.value(0));
}

// The choices are checked before the query runs. A refusal shows its text and ends the attempt;
// the user has to print again.
void consultant::showconsreport(int kind)
{
    runHandler(this, QStringLiteral("consultant showconsreport"), [this, kind] {
        const VisitSelection s = selection();
        const QString refusal = visitRefusal(s);
        if (!refusal.isEmpty()) {
            msgBox(refusal);
            // Only the discharge refusal has an obvious correction: the box is set to "Y", so IPD
            // with "All" is refused once and passes this check on the next attempt.
            if (refusal == QLatin1String(kVisitEnterYN))
                TEXT3->setCurrentText(QStringLiteral("Y"));
            return;
        }
        ConsultantReport report = consultantVisitReport(s);
        runReport(kind, report.columns, report.rows, report.options);
    });
}



// --- Registration ---

void registerConsultantReportForms()
{
    // The factories ignore the argument map, so these forms open the same way whoever asks for
    // them, and each call makes a new widget without a parent.
    registerForm(QStringLiteral("FRMREPCONSSHARE"),
                 {[](const QVariantMap&) -> QWidget* { return new FRMREPCONSSHARE; }, {}});
    registerForm(QStringLiteral("frmconsperform"),
                 {[](const QVariantMap&) -> QWidget* { return new frmconsperform; }, {}});
    registerForm(QStringLiteral("consultant"), {[](const QVariantMap&) -> QWidget* { return new consultant; }, {}});
    // The share and doctor cuts forms register themselves; calling them here lets one call at
    // start-up cover the whole consultant group.
    registerShareReportForms();
    registerDoctorCutsReportForm();
}

}  // namespace vitalora
