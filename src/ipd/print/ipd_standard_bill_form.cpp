/*
 * Puts built standard bills on a modal screen that pages through a list of registrations, and
 * offers a small form for picking admitted patients' bills and printing their daily provisional
 * bills. The shower installed at the end copies a built bill and its arguments into the screen,
 * loads it and runs it. From then on the form's own fields are the state: moving to another
 * registration rebuilds that bill, replaces the bill fields, redraws the report and marks the list
 * again. The five labels act as buttons through one event filter, which also handles their
 * highlighting.
 */
#include "ipd/print/ipd_standard_bill_form.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/collection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ipd/print/ipd_bill_batches.h"
#include "ipd/print/ipd_standard_bill_layout.h"
#include "printing/report_file.h"
#include "printing/report_layout.h"
#include "printing/report_printer.h"
#include "printing/report_viewer.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>

namespace vitalora {

namespace standard_bill_form {

// Makes a plain label usable as a button. Left and top are converted with px, while the width of
// 70 and height of 20 are passed as they stand. The label does nothing by itself until the form's
// event filter is installed on it.
QLabel* actionLabel(const QString& text, const char* name, QWidget* parent, int top)
{
    auto* label = place(new QLabel(text, parent), name, px(720), px(top), 70, 20);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    label->setFont(font);
    // A QLabel takes no keyboard focus by default; without this the Return, Enter and Space branch
    // of eventFilter would never see a key from it.
    label->setFocusPolicy(Qt::StrongFocus);
    label->setCursor(Qt::PointingHandCursor);
    // Hover events and button-less mouse moves are delivered to a widget only when asked for;
    // eventFilter needs them to light the label under the pointer.
    label->setAttribute(Qt::WA_Hover);
    label->setMouseTracking(true);
    return label;
}

}  // namespace standard_bill_form

using namespace standard_bill_form;

// ---- the bill screen ------------------------------------------------------------------------------

frmIPDBillCrystalPrint::frmIPDBillCrystalPrint(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIPDBillCrystalPrint"));
    setWindowTitle(QStringLiteral("IPD Bill Printing"));
    resize(px(11880), px(8505));
    Frame1 = place(new QGroupBox(this), "Frame1", px(120), px(240), px(1695), px(2175));
    lblback = actionLabel(QStringLiteral("Back"), "lblback", Frame1, 285);
    lblnext = actionLabel(QStringLiteral("Next"), "lblnext", Frame1, 645);
    lblprint = actionLabel(QStringLiteral("Print"), "lblprint", Frame1, 1005);
    lblPrintAll = actionLabel(QStringLiteral("Print All"), "lblPrintAll", Frame1, 1365);
    lblExit = actionLabel(QStringLiteral("Exit"), "lblExit", Frame1, 1725);
    // The frame is tracked and filtered as well, so that moving off a label onto the frame around
    // it puts the highlight out.
    Frame1->setMouseTracking(true);
    Frame1->installEventFilter(this);
    for (QLabel* label : {lblback, lblnext, lblprint, lblPrintAll, lblExit})
        label->installEventFilter(this);
    fg1 = place(new QTableWidget(this), "fg1", px(120), px(2520), px(1695), px(5895));
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->verticalHeader()->hide();
    fg1->horizontalHeader()->setStretchLastSection(true);
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this] { fg1_DblClick(); });
    CRViewer1 = place(new ReportViewer(this), "CRViewer1", px(1920), px(360), px(9255), px(8055));
    CRViewer1->hidePrintAndExit();   // the screen's Print and Exit labels stand for the viewer's
}

frmIPDBillCrystalPrint::~frmIPDBillCrystalPrint() = default;

void frmIPDBillCrystalPrint::PrintBillLine(const depLine& line)
{
    // Only collects the line; it appears on the page at the next draw(), which hands the whole
    // list to the report.
    coll_depline.append(line);
}

// Rebuilds the report from the form's current fields, so patno, objStandBillPrint, coll_depline
// and collHeaderLines must all belong to the same bill before this is called. crReport_ keeps
// ownership of the report and the viewer gets a plain pointer to it.
void frmIPDBillCrystalPrint::draw()
{
    StandardBill bill;
    bill.patno = patno;
    bill.billLayout = objStandBillPrint;
    bill.coll_depline = coll_depline;
    bill.headerLines = collHeaderLines;
    crReport_ = buildStandardBillReport(bill);
    // With query tracing on, the report is also saved as ipbill.rpt; every further draw uses that
    // same name.
    if (app().traceQueries)
        saveReportFile(*crReport_, QStringLiteral("ipbill.rpt"));
    CRViewer1->ReportSource(crReport_.get());
    CRViewer1->ViewReport();
    CRViewer1->Zoom(75);   // the page's width in the viewer
}

// Draws the first bill and fills the registration list. It works from the public fields, so the
// caller has to set them beforehand.
void frmIPDBillCrystalPrint::Form_Load()
{
    draw();
    fg1->clear();
    fg1->setColumnCount(1);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Registration No")});
    // One row more than there are registrations: three registrations give four rows, the last one
    // blank. Double-clicking that blank row closes the screen, see fg1_DblClick.
    fg1->setRowCount(static_cast<int>(collectionofBills.size()) + 1);
    for (int i = 0; i < collectionofBills.size(); ++i)
        fg1->setItem(i, 0, new QTableWidgetItem(collectionofBills[i]));
    fg1->setItem(static_cast<int>(collectionofBills.size()), 0, new QTableWidgetItem(QString()));
    markCurrent();
}

// Highlights the shown registration, comparing without regard to case or outer spaces. If it is
// listed twice, both rows are coloured and the lower one ends up as the current cell.
void frmIPDBillCrystalPrint::markCurrent()
{
    const QString current = patno.trimmed().toUpper();
    for (int row = 0; row < fg1->rowCount(); ++row) {
        QTableWidgetItem* item = fg1->item(row, 0);
        if (!item)
            continue;
        const bool match = item->text().trimmed().toUpper() == current;
        // The empty brush on the other rows matters as much as the blue one: it removes the mark
        // left by the bill shown before.
        item->setBackground(match ? QBrush(Qt::blue) : QBrush());
        item->setForeground(match ? QBrush(Qt::white) : QBrush());
        if (match)
            fg1->setCurrentCell(row, 0);
    }
}

// Gives another registration the same options as the bill on screen, always in windows mode. The
// result is a fresh copy, so when buildStandardIpdBill clears dailybill for a final bill, the
// form's own dailybill stays as it was for the next registration.
StandardBillArgs frmIPDBillCrystalPrint::billArgs(const QString& registration) const
{
    StandardBillArgs args;
    args.patno = registration;
    args.prev = prev;
    args.SUMMBILL = SUMMBILL;
    args.FROMMULTI = FROMMULTI;
    args.dailybill = dailybill;
    args.dailybilldate = dailybilldate;
    args.showRectDetailswithBill = showRectDetailswithBill;
    args.windowsMode = true;
    args.collectionofBills = collectionofBills;
    return args;
}

// Switches the screen to another registration. The bill is built completely before any field is
// touched, so a refusal is told to the user and leaves the present bill, its patno and the list
// mark unchanged.
bool frmIPDBillCrystalPrint::showRegistration(const QString& registration)
{
    StandardBillArgs args = billArgs(registration);
    StandardBill bill = buildStandardIpdBill(args);
    if (bill.refusal != BillRefusal::None) {
        tellBillRefusal(bill);
        return false;
    }
    patno = registration;
    objStandBillPrint = bill.billLayout;
    coll_depline = bill.coll_depline;
    collHeaderLines = bill.headerLines;
    draw();
    markCurrent();
    return true;
}

// Steps through the list, with -1 for Back and 1 for Next. A list of one or none does nothing; in
// a longer list, stepping past either end closes the screen.
void frmIPDBillCrystalPrint::move(int step)
{
    if (collectionofBills.size() <= 1)
        return;
    runHandler(this, QStringLiteral("frmIPDBillCrystalPrint move"), [this, step] {
        const QString current = patno.trimmed().toUpper();
        QString target;
        // The position is found again from patno each time, as no index is kept. A repeated
        // registration gives Back a second chance: with 101, 102, 101 and 101 on screen, the first
        // entry has nothing before it, so the search goes on to the third and yields 102.
        for (qsizetype i = 0; i < collectionofBills.size(); ++i) {
            if (collectionofBills[i].trimmed().toUpper() != current)
                continue;
            const qsizetype j = i + step;
            if (j >= 0 && j < collectionofBills.size()) {
                target = collectionofBills[j];
                break;
            }
            if (step > 0)   // Next on the first occurrence, which is the last entry: no target
                break;
        }
        // Reached at the end of the list, when patno is not in the list, or when the neighbouring
        // entry is blank.
        if (target.trimmed().isEmpty()) {
            done(QDialog::Accepted);
            return;
        }
        showRegistration(target);
    });
}

void frmIPDBillCrystalPrint::lblback_Click()
{
    move(-1);
}

void frmIPDBillCrystalPrint::lblnext_Click()
{
    move(1);
}

// Prints the report already in the viewer, without building the bill again.
void frmIPDBillCrystalPrint::lblprint_Click()
{
    CRViewer1->print();
}

// Builds and prints the listed bills one after another on a single chosen printer. The bill on
// screen and its fields are not changed by this.
void frmIPDBillCrystalPrint::lblPrintAll_Click()
{
    runHandler(this, QStringLiteral("frmIPDBillCrystalPrint Print All"), [this] {
        // The choice is made once, before any bill is built; an empty answer ends the run with
        // nothing printed.
        const QString printer = dialogs().choosePrinter(crReport_ ? crReport_->selectedPrinter() : QString());
        if (printer.isEmpty())
            return;
        // Every registration of the list once, in list order; one that is refused is told at the end.
        QStringList seen, refused;
        for (const QString& registration : collectionofBills) {
            // The trimmed upper-case key decides what counts as the same registration: "a12" and "
            // A12 " print one bill. Blank entries are passed over.
            const QString key = registration.trimmed().toUpper();
            if (key.isEmpty() || seen.contains(key))
                continue;
            seen << key;
            StandardBillArgs args = billArgs(registration);
            StandardBill bill = buildStandardIpdBill(args);
            if (bill.refusal != BillRefusal::None) {
                refused << registration.trimmed();
                continue;
            }
            bill.patno = registration;
            printPageModel(buildStandardBillReport(bill)->format(), printer, 1);
        }
        if (!refused.isEmpty())
            msgBox(QStringLiteral("These bills were not printed: ") + refused.join(QStringLiteral(", ")));
    });
}

void frmIPDBillCrystalPrint::lblExit_Click()
{
    done(QDialog::Accepted);
}

// Opens the registration of the current row. A blank or missing cell closes the screen instead,
// which is what the extra last row is for.
void frmIPDBillCrystalPrint::fg1_DblClick()
{
    const QTableWidgetItem* item = fg1->currentItem();
    const QString registration = item ? nullToText(item->text()) : QString();
    if (registration.trimmed().isEmpty()) {
        done(QDialog::Accepted);
        return;
    }
    runHandler(this, QStringLiteral("frmIPDBillCrystalPrint fg1"), [&] { showRegistration(registration); });
}

// Lights one label in blue with an underline and resets the others in the same pass, so two can't
// be lit together. A null pointer matches no label and clears them all.
void frmIPDBillCrystalPrint::changecolorunderline(QLabel* lit)
{
    for (QLabel* label : {lblback, lblnext, lblprint, lblPrintAll, lblExit}) {
        QFont font = label->font();
        font.setUnderline(label == lit);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, label == lit ? Qt::blue : Qt::black);
        label->setPalette(palette);
    }
}

bool frmIPDBillCrystalPrint::eventFilter(QObject* watched, QEvent* event)
{
    // Null when the event comes from Frame1, which is a group box; the branches below rely on this
    // to tell the labels from the frame.
    auto* label = qobject_cast<QLabel*>(watched);
    const auto press = [this](QLabel* l) {
        if (l == lblback)
            lblback_Click();
        else if (l == lblnext)
            lblnext_Click();
        else if (l == lblprint)
            lblprint_Click();
        else if (l == lblPrintAll)
            lblPrintAll_Click();
        else if (l == lblExit)
            lblExit_Click();
    };
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::MouseMove:
        changecolorunderline(label && watched != Frame1 ? label : nullptr);
        break;
    case QEvent::MouseButtonRelease:
        // Only the left button triggers a label. Returning true ends the event here, so neither
        // the label nor the dialog handles it further.
        if (label && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            press(label);
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (label) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Keys that trigger the focused label are consumed, which keeps Return and Enter from
            // reaching the dialog's own key handling. Other keys go on as usual.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                press(label);
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmIPDBillCrystalPrint::mousePressEvent(QMouseEvent* event)
{
    // A press that reaches the dialog itself, such as one on its bare area, also puts the label
    // highlight out.
    changecolorunderline(nullptr);
    QDialog::mousePressEvent(event);
}

void frmIPDBillCrystalPrint::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only a window larger than its design gives the list and the viewer more room.
    if (height() <= px(8670) && width() <= px(12120))
        return;
    // Both widgets keep their position and leave a px(1000) margin, but never shrink below
    // px(1000). In the units given to px and leaving rounding aside, a window 13000 wide and 10000
    // high gives a list height of 10000 - 2520 - 1000 = 6480 and a viewer of 10080 by 8640.
    fg1->resize(fg1->width(), std::max(px(1000), height() - fg1->y() - px(1000)));
    CRViewer1->resize(std::max(px(1000), width() - CRViewer1->x() - px(1000)),
                      std::max(px(1000), height() - CRViewer1->y() - px(1000)));
}

// ---- daily provisional bills -----------------------------------------------------------------------

frmdbill::frmdbill(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmdbill"));
    setWindowTitle(QStringLiteral("Form2"));
    lblheading = place(new QLabel(QStringLiteral("Daliy Bills"), this), "lblheading", 20, 10, 300);
    QFont heading = lblheading->font();
    heading.setPointSize(14);
    heading.setBold(true);
    lblheading->setFont(heading);
    Label3 = place(new QLabel(QStringLiteral("Whats This:"), this), "Label3", 20, 45, 100);
    Label4 = place(new QLabel(QStringLiteral("This report allow you to take the daily bill for the admited patient. "
                                             "This you can use if you have to provide your patient his/her daily "
                                             "cumulative bill. "),
                              this),
                   "Label4", 20, 65, 400, 50);
    Label4->setWordWrap(true);
    Label1 = place(new QLabel(QStringLiteral("Todays Date"), this), "Label1", 20, 130, 100);
    kvdate1 = place(new QDateTimeEdit(this), "kvdate1", 130, 128, 180);
    kvdate1->setCalendarPopup(true);
    kvdate1->setDisplayFormat(QStringLiteral("dd/MMM/yyyy HH:mm"));
    Command1 = button(QStringLiteral("&Select Bills"), "Command1", this);
    Command2 = button(QStringLiteral("Pre&view"), "Command2", this);
    Command3 = button(QStringLiteral("&Print"), "Command3", this);
    Command4 = button(QStringLiteral("&Back"), "Command4", this);
    Command1->setGeometry(20, 170, 100, 28);
    Command2->setGeometry(130, 170, 90, 28);
    Command3->setGeometry(230, 170, 90, 28);
    Command4->setGeometry(330, 170, 90, 28);
    setFixedSize(440, 215);
    installFormKeys(this);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Preview and Print share one method and differ only in the flag passed on to
    // printDailyProvisionalBills.
    connect(Command2, &QPushButton::clicked, this, [this] { print(true); });
    connect(Command3, &QPushButton::clicked, this, [this] { print(false); });
    connect(Command4, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    closeOnEscape(this);
}

void frmdbill::load()
{
    kvdate1->setDateTime(serverDate());
}

// Lets the user pick several bills and stores their registration numbers for Preview and Print.
// The old choice is cleared first, so picking nothing leaves an empty list.
void frmdbill::Command1_Click()
{
    runHandler(this, QStringLiteral("frmdbill Command1"), [this] {
        billsToPrint.clear();
        CodeLookup lookup;
        lookup.kind = QStringLiteral("S");
        lookup.code = QStringLiteral("XXXX");
        lookup.keyField = QStringLiteral("PATNO");
        lookup.table = QStringLiteral("BILLS");
        // Limits the list to bills of typ 'I' whose discharge is not 'Y'; in SQL a null discharge
        // fails this test too. The outer joins keep a bill in the list even if its patient or
        // panel row is not found.
        lookup.listQuery = SqlFragment(
            QStringLiteral("select bills.patno,patient.name,bills.admission,panel.name as PanelName from "
                           " ((bills left outer join patient on bills.pcode=patient.code)"
                           "  left outer join panel on bills.panel=panel.code) "
                           " where bills.typ='I' and bills.discharge<>'Y' "));
        lookup.orderField = QStringLiteral("Patno");
        lookup.orderChoices = QStringLiteral("Patno`Patient.Name`Panel.Name");
        lookup.listCaption = QStringLiteral("Select bills");
        lookup.callingForm = this;
        lookup.multiSelect = true;
        // The lookup reports the further choices through this shared collection, so it must exist
        // before validateCode runs; the loop below reads it without a null check.
        lookup.selectedCodes = std::make_shared<Collection<QString>>();
        const QString first = validateCode(lookup);
        // The collection counts from 1. If validateCode returns A and the collection holds B and
        // C, billsToPrint becomes B, C, A.
        for (int i = 1; i <= lookup.selectedCodes->count(); ++i)
            billsToPrint << lookup.selectedCodes->item(i);
        // The first chosen comes back on its own and goes last; nothing chosen adds nothing.
        if (!first.trimmed().isEmpty())
            billsToPrint << first;
    });
}

void frmdbill::print(bool preview)
{
    runHandler(this, QStringLiteral("frmdbill print"), [this, preview] {
        printDailyProvisionalBills(billsToPrint, preview, serverDate());
    });
}

// ---- registration ----------------------------------------------------------------------------------

void registerStandardBillForms()
{
    registerStandardIpdBill();
    // Supplies the modal screen that printStandardIpdBill needs in windows mode. The form lives on
    // the stack, so it and its report are gone once runModal returns.
    installBillScreen([](StandardBill& bill, const StandardBillArgs& args) {
        frmIPDBillCrystalPrint form;
        form.objStandBillPrint = bill.billLayout;
        form.patno = args.patno;
        form.coll_depline = bill.coll_depline;
        form.collHeaderLines = bill.headerLines;
        form.collectionofBills = args.collectionofBills;
        form.prev = args.prev;
        form.SUMMBILL = args.SUMMBILL;
        form.FROMMULTI = args.FROMMULTI;
        form.dailybill = args.dailybill;
        form.dailybilldate = args.dailybilldate;
        form.showRectDetailswithBill = args.showRectDetailswithBill;
        // Has to follow the assignments above, because loading draws the bill and fills the list
        // from those fields at once.
        form.Form_Load();
        runModal(&form);
    });
    // Makes frmdbill available by its name; the opening arguments are ignored and load() is
    // registered as its load step.
    registerForm(QStringLiteral("frmdbill"),
                 {[](const QVariantMap&) -> QWidget* { return new frmdbill; }, {}, loadOf(&frmdbill::load)});
}

}  // namespace vitalora
