/*
 * Three windows are built here and made available to the form runner by name. Constructors lay out
 * the widgets and connect the buttons, and the database and printing steps run inside runHandler.
 * The two report windows also filter the events of their code boxes, so that a typed code is
 * looked up before it is used. From there one window fills a package break-up and prints it, and
 * another packs its inputs into a ReportRequest for cancelledBillsReport. The settings window
 * works on a LetterSettings copy in memory, which reaches storage only through save(). Public
 * inputs such as ASKIPNO and code have to be set before load() runs.
 */
#include "reports/bill_correction_report_forms.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "ipd/bill/bill_adjustment_forms.h"
#include "ipd/bill/correction_widgets.h"
#include "ipd/bill/department_billing_form.h"
#include "masters/opened_forms.h"
#include "printing/rtf_text.h"
#include "reports/cancellation_reports.h"
#include "ui/code_validation.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

namespace vitalora {

namespace bill_correction_forms {

using correction_widgets::numberBox;
using correction_widgets::placedButton;

inline QLabel* bigLabel(QWidget* parent, const char* name, const char* text, int x, int y, int w)
{
    return correction_widgets::headingLabel(parent, name, text, x, y, w);
}

}  // namespace bill_correction_forms

// ---------------------------------------------------------------- frmPackPrint

frmPackPrint::frmPackPrint(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPackPrint"));
    setWindowTitle(QStringLiteral("Package Printing"));
    setFixedSize(520, 380);
    bill_correction_forms::bigLabel(this, "Label1", "Package Printing", 16, 8, 300);
    Frame1 = named(new QGroupBox(this), "Frame1");
    Frame1->setGeometry(16, 44, 488, 56);
    caption("REGN. NO", Frame1, 10, 20, 100);
    TIPNO = edit(Frame1, "TIPNO", 120, 20, 140);
    // Frame2 starts at the same point as Frame1, so the two may not be visible together; load()
    // shows one of them. It is 90 high and ends at y 134, just above the footer frame at 140.
    Frame2 = named(new QGroupBox(this), "Frame2");
    Frame2->setGeometry(16, 44, 488, 90);
    caption("PACKAGE", Frame2, 10, 20, 100);
    Tpackprin = edit(Frame2, "Tpackprin", 120, 20, 140);
    caption("Rate", Frame2, 10, 54, 100);
    kvrate = bill_correction_forms::numberBox(Frame2, "kvrate", 2, 120, 54, 140);
    Frame3 = named(new QGroupBox(QStringLiteral("Footer"), this), "Frame3");
    Frame3->setGeometry(16, 140, 488, 150);
    // Addresses of the member pointers, so that the loop can create each box and store it in its
    // field.
    QLineEdit** feet[] = {&foot1, &foot2, &foot3, &foot4};
    const char* names[] = {"foot1", "foot2", "foot3", "foot4"};
    // Rows are 30 apart: y is 22, 52, 82 and 112, which fits the 150 high frame. A footer line
    // takes at most 75 characters.
    for (int i = 0; i < 4; ++i) {
        *feet[i] = edit(Frame3, names[i], 10, 22 + i * 30, 468);
        (*feet[i])->setMaxLength(75);
    }
    // The footer starts hidden and F5 toggles it. Hiding does not switch it off: showprev() reads
    // the four lines either way.
    Frame3->hide();
    place(new QLabel(QStringLiteral("F5: Set Footer"), this), "Label2", 16, 300, 140);
    Command1 = bill_correction_forms::placedButton(this, "Command1", "Pre&view", 160, 332, 100);
    Command2 = bill_correction_forms::placedButton(this, "Command2", "Draft &Print", 280, 332, 100);
    Command3 = bill_correction_forms::placedButton(this, "Command3", "E&xit", 400, 332, 100);

    connect(Command1, &QPushButton::clicked, this, [this] { showprev(true); });
    connect(Command2, &QPushButton::clicked, this, [this] { showprev(false); });
    // The memo is saved before the window closes, while its widgets still exist; load() is the
    // other half and restores it.
    connect(Command3, &QPushButton::clicked, this, [this] {
        saveTagMemo(this);
        closeFormWindow(this);
    });
    // Only the two code boxes are filtered. The rate box has no check of its own, and its number
    // is read when the report is made.
    TIPNO->installEventFilter(this);
    Tpackprin->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

// Needs ASKIPNO to be set already. The memo is loaded first and the code boxes and the rate are
// reset after it, so whatever it put there does not survive, while the footer lines are left as
// the memo set them.
void frmPackPrint::load()
{
    loadTagMemo(this);
    TIPNO->clear();
    Tpackprin->clear();
    kvrate->setText(QStringLiteral("0"));
    // One entry frame is visible at a time. The hidden one keeps the empty code box cleared above,
    // which matters because showprev() chooses its report by which box has text and does not look
    // at ASKIPNO.
    Frame1->setVisible(ASKIPNO);
    Frame2->setVisible(!ASKIPNO);
}

// Replaces the typed number with what validateCode returns. A blank box is left alone, so the user
// can pass through it without a lookup.
void frmPackPrint::TIPNO_Validate()
{
    if (TIPNO->text().trimmed().isEmpty())
        return;
    runHandler(this, QStringLiteral("frmPackPrint TIPNO"), [this] {
        CodeLookup lookup;
        lookup.code = TIPNO->text().trimmed();
        lookup.keyField = QStringLiteral("Patno");
        lookup.table = QStringLiteral("Bills");
        // The join with PATIENT supplies the name for the list, and a bill whose pcode matches no
        // patient is not listed. The typ value is bound as a parameter rather than written into
        // the text.
        lookup.listQuery = SqlFragment(QStringLiteral("select bills.patno, patient.Name, bills.billno, bills.bdate from "
                                                      "bills, PATIENT where patient.code = bills.pcode and bills.typ = ?"),
                                       {QStringLiteral("I")});
        lookup.orderField = QStringLiteral("Name");
        // The sort choices are a single text with a backtick between the field names.
        lookup.orderChoices = QStringLiteral("Patno`Name`Billno");
        lookup.callingForm = this;
        TIPNO->setText(validateCode(lookup));
    });
}

// Checks the package code and then brings in its rate. Unlike TIPNO_Validate(), it has no early
// return for a blank box, so a blank code goes to validateCode too.
void frmPackPrint::Tpackprin_Validate()
{
    runHandler(this, QStringLiteral("frmPackPrint Tpackprin"), [this] {
        CodeLookup lookup;
        lookup.code = Tpackprin->text().trimmed();
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("PACKMAST");
        lookup.listQuery = SqlFragment(QStringLiteral("select code, Name from PACKMAST"));
        lookup.orderField = QStringLiteral("Name");
        lookup.orderChoices = QStringLiteral("Code`Name");
        lookup.listCaption = QStringLiteral("Select Package....");
        lookup.callingForm = this;
        Tpackprin->setText(validateCode(lookup));
        // The rate is looked up after the box has received the validated code, so it belongs to
        // the package finally shown and not to what was first typed. A rate typed by hand is
        // overwritten whenever this check runs, so it has to be entered after the package.
        kvrate->setText(QString::number(
            toNumber(lookupField(QStringLiteral("code"), Tpackprin->text().trimmed(), QStringLiteral("PACKMAST"),
                                 QStringLiteral("Rate")))));
    });
}

// A registration number wins over a package code, and the package is looked at only when TIPNO is
// blank. The flag prev is passed on to printPackageBreakup and does not affect how the data is
// gathered.
void frmPackPrint::showprev(bool prev)
{
    runHandler(this, QStringLiteral("frmPackPrint showprev"), [&] {
        const QStringList footers{foot1->text(), foot2->text(), foot3->text(), foot4->text()};
        if (!TIPNO->text().trimmed().isEmpty()) {
            PackageBreakupRun run = fillRegistrationBreakup(TIPNO->text());
            printPackageBreakup(run, footers, prev);
        } else if (!Tpackprin->text().trimmed().isEmpty()) {
            // The package break-up is optional: without a run nothing is printed. The rate comes
            // from the box, so a changed rate is used instead of the one stored in PACKMAST.
            std::optional<PackageBreakupRun> run = fillPackageBreakup(Tpackprin->text(), toNumber(kvrate->text()));
            if (run)
                printPackageBreakup(*run, footers, prev);
        } else {
            msgBox(QStringLiteral("Please enter PAckage name"));
        }
    });
}

// The helper gets the Exit button and the checking_ flag, which is a member so that it lasts from
// one event to the next. The callback maps the box to its check. The base class result is
// returned, so the box still receives its event.
bool frmPackPrint::eventFilter(QObject* watched, QEvent* event)
{
    correction_widgets::onCheckedLeave(this, watched, event, Command3, checking_, [this](QObject* box) {
        if (box == TIPNO)
            TIPNO_Validate();
        else if (box == Tpackprin)
            Tpackprin_Validate();
    });
    return QWidget::eventFilter(watched, event);
}

void frmPackPrint::keyPressEvent(QKeyEvent* event)
{
    // Key presses that the focused child ignores climb to this window. F5 ends here; the other
    // keys go on to the base class.
    if (event->key() == Qt::Key_F5) {
        Frame3->setVisible(!Frame3->isVisible());
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- frmcancelbills

frmcancelbills::frmcancelbills(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmcancelbills"));
    setWindowTitle(QStringLiteral("Cancel Bills"));
    setFixedSize(440, 300);
    bill_correction_forms::bigLabel(this, "Label1", "Cancelled Bills", 16, 8, 300);
    auto* frame = named(new QGroupBox(QStringLiteral("Select"), this), "Frame1");
    frame->setGeometry(16, 44, 408, 56);
    Option1 = place(new QRadioButton(QStringLiteral("&Date Wise"), frame), "Option1", 10, 22, 140);
    Option2 = place(new QRadioButton(QStringLiteral("&Bill Wise"), frame), "Option2", 200, 22, 140);
    Option1->setChecked(true);
    // Both labels are created without text, since their wording depends on the mode and is set by
    // showMode().
    Label2 = place(new QLabel(this), "Label2", 16, 116, 100);
    Label3 = place(new QLabel(this), "Label3", 16, 148, 100);
    kvDate1 = place(new QDateEdit(QDate::currentDate(), this), "kvDate1", 120, 116, 140);
    kvDate2 = place(new QDateEdit(QDate::currentDate(), this), "kvDate2", 120, 148, 140);
    for (QDateEdit* d : {kvDate1, kvDate2}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    // The bill number boxes lie exactly on the date boxes, at y 116 and 148, and showMode() keeps
    // one pair visible.
    Text2 = edit(this, "Text2", 120, 116, 140);
    TEXT3 = edit(this, "TEXT3", 120, 148, 140);
    caption("User", this, 16, 180, 100);
    Text1 = edit(this, "Text1", 120, 180, 140);
    Command1 = bill_correction_forms::placedButton(this, "Command1", "Pre&view", 60, 240, 100);
    Command2 = bill_correction_forms::placedButton(this, "Command2", "&Print", 180, 240, 100);
    Command3 = bill_correction_forms::placedButton(this, "Command3", "E&xit", 300, 240, 100);
    // Has to be called once by hand: Option1 was checked before its signal was connected, so no
    // toggle will start it. Without this call both pairs would show on top of each other beside
    // empty labels.
    showMode();

    // One connection is enough. Radio buttons with the same parent exclude each other, so choosing
    // Option2 unchecks Option1 and that also emits toggled.
    connect(Option1, &QRadioButton::toggled, this, [this] { showMode(); });
    connect(Command1, &QPushButton::clicked, this, [this] { printpending(true); });
    connect(Command2, &QPushButton::clicked, this, [this] { printpending(false); });
    connect(Command3, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, TEXT3})
        w->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

// Only visibility and label texts change. The hidden pair keeps its values, so switching modes and
// back loses no input.
void frmcancelbills::showMode()
{
    const bool byDate = Option1->isChecked();
    Label2->setText(byDate ? QStringLiteral("From Date") : QStringLiteral("From Billno"));
    Label3->setText(byDate ? QStringLiteral("To Date") : QStringLiteral("To Billno"));
    kvDate1->setVisible(byDate);
    kvDate2->setVisible(byDate);
    Text2->setVisible(!byDate);
    TEXT3->setVisible(!byDate);
}

// The user is an optional filter. A blank box skips the lookup, and the report then covers all
// users.
void frmcancelbills::checkUser()
{
    if (Text1->text().trimmed().isEmpty())
        return;
    runHandler(this, QStringLiteral("frmcancelbills Text1"), [this] {
        CodeLookup lookup;
        lookup.code = Text1->text().trimmed();
        lookup.keyField = QStringLiteral("username");
        lookup.table = QStringLiteral("USERROLE");
        lookup.listQuery = SqlFragment(QStringLiteral("select username, role from USERROLE"));
        lookup.orderField = QStringLiteral("username");
        lookup.orderChoices = QStringLiteral("username`role");
        lookup.callingForm = this;
        Text1->setText(validateCode(lookup));
    });
}

// Serves both ends of the range; the box passed in is read and then overwritten with the result.
void frmcancelbills::checkBillNo(QLineEdit* box)
{
    runHandler(this, QStringLiteral("frmcancelbills billno"), [&] {
        CodeLookup lookup;
        lookup.code = box->text().trimmed();
        lookup.keyField = QStringLiteral("billno");
        lookup.table = QStringLiteral("BillRegister");
        // The left join keeps register entries that have no row in BILLS, with empty dates. An
        // entry whose patno has several BILLS rows is listed once for each of them.
        lookup.listQuery = SqlFragment(QStringLiteral(
            "select BillRegister.billno, BillRegister.patno, BILLS.bdate, BILLS.disdate from BillRegister left join "
            "BILLS on BILLS.patno = BillRegister.patno"));
        // The fields carry their table name because billno and patno exist in both joined tables
        // and would be ambiguous alone.
        lookup.orderField = QStringLiteral("BillRegister.billno");
        lookup.orderChoices = QStringLiteral("BillRegister.billno`BillRegister.patno`BILLS.bdate`BILLS.disdate");
        lookup.callingForm = this;
        box->setText(validateCode(lookup));
    });
}

void frmcancelbills::printpending(bool preview)
{
    runHandler(this, QStringLiteral("frmcancelbills printpending"), [&] {
        // The standard report of cancelled bill numbers, run from this window's inputs.
        ReportRequest request;
        // The input names below are the contract with cancelledBillsReport(), which reads them by
        // the same text. Renaming one here without changing it there would cut the link without a
        // compile error.
        request.proc = QStringLiteral("PrintCanceledReport");
        request.kind = preview ? reportKind::Viewer : reportKind::TextPrint;
        // Both ranges are sent in either mode and this flag tells the report which to use. With
        // Bill Wise chosen, for example, the dates still go along but do not limit the rows.
        request.inputs.insert(QStringLiteral("optDateWise"), Option1->isChecked());
        // The pickers hold a date without a time. startOfDay gives the first moment of that day,
        // for the end date as well as for the start date.
        request.inputs.insert(QStringLiteral("fdate"), kvDate1->date().startOfDay());
        request.inputs.insert(QStringLiteral("tdate"), kvDate2->date().startOfDay());
        request.inputs.insert(QStringLiteral("txtfromBill"), Text2->text());
        request.inputs.insert(QStringLiteral("txtToBill"), TEXT3->text());
        request.inputs.insert(QStringLiteral("txtusername"), Text1->text());
        runReportProcedure(cancelledBillsReport(), request);
    });
}

bool frmcancelbills::eventFilter(QObject* watched, QEvent* event)
{
    // The cast is valid because the box has just been compared with Text2 and TEXT3, which are
    // both QLineEdit.
    correction_widgets::onCheckedLeave(this, watched, event, Command3, checking_, [this](QObject* box) {
        if (box == Text1)
            checkUser();
        else if (box == Text2 || box == TEXT3)
            checkBillNo(static_cast<QLineEdit*>(box));
    });
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- Form1

Form1::Form1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Settings"));
    setFixedSize(620, 480);
    SSTab1 = place(new QTabWidget(this), "SSTab1", 12, 12, 596, 400);
    // Builds one tab and stores its text box and button in the members passed by reference. The
    // tab is returned so that the caller can add more to it, as Detail does with the margins.
    const auto page = [this](const char* title, const char* boxName, QTextEdit*& box, const char* buttonName,
                             QPushButton*& edit) {
        // Created without a parent; addTab below hands it over to the tab widget, which then owns
        // it.
        auto* tab = new QWidget;
        box = place(new QTextEdit(tab), boxName, 8, 8, 572, 260);
        // The box is display only. The text that gets edited and saved is the RTF in settings_.
        box->setReadOnly(true);
        edit = bill_correction_forms::placedButton(tab, buttonName, "Edit", 8, 276, 90);
        SSTab1->addTab(tab, QString::fromLatin1(title));
        return tab;
    };
    page("Header", "HRTB1", HRTB1, "CmdHeaderEdit", CmdHeaderEdit);
    page("Footer", "FRTB1", FRTB1, "CmdFooteredit", CmdFooteredit);
    QWidget* detail = page("Detail", "DRTB1", DRTB1, "CmdDetailedit", CmdDetailedit);
    caption("Top Margin", detail, 120, 276, 90);
    kvTmargin = bill_correction_forms::numberBox(detail, "kvTmargin", 3, 210, 276, 70);
    caption("Bottom Margin", detail, 290, 276, 100);
    kvBMargin = bill_correction_forms::numberBox(detail, "kvBMargin", 3, 390, 276, 70);
    caption("Left Margin :", detail, 120, 306, 90);
    kvLmargin = bill_correction_forms::numberBox(detail, "kvLmargin", 3, 210, 306, 70);
    caption("All margins in Inches", detail, 290, 306, 180);
    // The margins stay blank unless load() finds a stored row for the code.
    for (ZevNum* box : {kvTmargin, kvBMargin, kvLmargin})
        box->clear();
    // Tabs count from zero in the order of the page calls, so 2 is Detail.
    SSTab1->setCurrentIndex(2);
    CmdSave = bill_correction_forms::placedButton(this, "CmdSave", "Save", 380, 428, 100);
    CmdExit = bill_correction_forms::placedButton(this, "CmdExit", "Exit", 500, 428, 100);
    place(new QLabel(QStringLiteral("F1:Help"), this), "Label1", 12, 432, 100);

    // Editing starts from the RTF in settings_, not from the box, so what the box makes of it
    // never flows back. The result stays in memory until Save. The footer and detail buttons
    // follow the same path.
    connect(CmdHeaderEdit, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("Form1 header"), [this] {
            settings_.header = editRichText(settings_.header, QStringLiteral("Please type header"));
            showRtf(HRTB1, settings_.header);
        });
    });
    connect(CmdFooteredit, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("Form1 footer"), [this] {
            settings_.footer = editRichText(settings_.footer, QStringLiteral("Please type footer"));
            showRtf(FRTB1, settings_.footer);
        });
    });
    connect(CmdDetailedit, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("Form1 detail"), [this] {
            // The detail part alone gets the list of placeholders, each with its title, in the
            // order letterPlaceholders() gives them.
            RichTextDetails details;
            details.showDetails = true;
            for (const auto& [placeholder, title] : letterPlaceholders())
                details.colldetcap.append({placeholder, title});
            settings_.detail = editRichText(settings_.detail, QStringLiteral("Please type Detail Part"), details);
            showRtf(DRTB1, settings_.detail);
            // Editing the detail part unlocks the margins, which a successful save has locked.
            doenabled(true);
        });
    });
    connect(CmdSave, &QPushButton::clicked, this, [this] {
        // The flag is set only after save() has returned. If save() throws, it stays false and the
        // margin boxes remain open for another try.
        bool saved = false;
        runHandler(this, QStringLiteral("Form1 save"), [&] {
            save();
            saved = true;
        });
        if (saved)
            doenabled(false);
    });
    connect(CmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

// The box is emptied first, so nothing of the earlier text can remain, and the RTF is then read
// straight into its document.
void Form1::showRtf(QTextEdit* box, const QString& rtf)
{
    box->clear();
    readRtf(rtf, *box->document());
}

// Needs code to be set. The separate query only finds out whether a row exists: if not, the margin
// boxes are left as they are instead of showing the numbers held in settings_.
void Form1::load()
{
    Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select code from ZqCustReportSet where code = ?"), {code.trimmed()}));
    const bool found = !rs.eof();
    settings_ = loadLetterSettings(code);
    showRtf(HRTB1, settings_.header);
    showRtf(FRTB1, settings_.footer);
    showRtf(DRTB1, settings_.detail);
    if (found) {
        kvTmargin->setText(numberText(settings_.top));
        kvBMargin->setText(numberText(settings_.bottom));
        kvLmargin->setText(numberText(settings_.left));
    }
}

// The three texts are already in settings_ from the Edit buttons, so only the margins are
// collected here. The message comes last and is not reached if storing throws.
void Form1::save()
{
    settings_.top = toNumber(kvTmargin->text());
    settings_.bottom = toNumber(kvBMargin->text());
    settings_.left = toNumber(kvLmargin->text());
    saveLetterSettings(code, settings_);
    msgBox(QStringLiteral("Saved successfully"), MsgButtons::Ok, MsgIcon::Information);
}

// Covers the margin boxes alone; the Edit buttons and Save stay usable.
void Form1::doenabled(bool en)
{
    for (ZevNum* box : {kvTmargin, kvBMargin, kvLmargin})
        box->setEnabled(en);
}

// Handles Escape itself, as this constructor does not call closeOnEscape like the other two
// windows. Escape and F1 are not passed on.
void Form1::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        closeFormWindow(this);
        return;
    }
    if (event->key() == Qt::Key_F1) {
        msgBox(helpString);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- registration

void registerBillCorrectionForms()
{
    registerBillAdjustmentForms();
    registerDepartmentBillingForms();
    // This factory calls load() itself, after ASKIPNO is set. When the caller gives no ASKIPNO,
    // the window opens for a registration.
    registerForm(QStringLiteral("frmPackPrint"), {[](const QVariantMap& m) -> QWidget* {
                                                      auto* form = new frmPackPrint;
                                                      form->ASKIPNO = m.value(QStringLiteral("ASKIPNO"), true).toBool();
                                                      form->load();
                                                      return form;
                                                  },
                                                  {}});
    registerForm(QStringLiteral("frmcancelbills"), {[](const QVariantMap&) -> QWidget* { return new frmcancelbills; }, {}});
    // Here load() is handed to the form runner through loadOf instead of being called in the
    // factory, which fills in code first because load() queries by it.
    registerForm(QStringLiteral("Form1"), {[](const QVariantMap& m) -> QWidget* {
                                               auto* form = new Form1;
                                               form->code = m.value(QStringLiteral("code")).toString();
                                               form->helpString = m.value(QStringLiteral("helpString")).toString();
                                               return form;
                                           },
                                           {},
                                           loadOf(&Form1::load)});
}

}  // namespace vitalora
