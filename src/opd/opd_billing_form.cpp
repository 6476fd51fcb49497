/*
 * Builds the billing counter window in code and carries data between its widgets and one OpdBill,
 * bill_. A rule runs in three moves: gather copies the boxes and the grid into bill_, a function
 * of opd_billing.h works on it, and scatter shows the result. load starts the window either on a
 * saved bill (blankload1, then PRVLOADDATA) or on an empty one (blankload, which asks the patient
 * kind). After a save, a new bill gives way to the next blank one, while a saved bill that was
 * opened closes the window. Numbers a bill has drawn live in bill_, so they must be given back
 * before bill_ is replaced.
 */
#include "opd/opd_billing_form.h"
#include "core/money_acts.h"
#include "opd/second_database_settlement.h"
#include "opd/unfinished_lab_orders_form.h"

#include "billing/bill_checks.h"
#include "billing/billing_pickers.h"
#include "billing/service_rate.h"
#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/formatting.h"
#include "data/main_procedures.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "opd/dept_discount.h"
#include "printing/report_window_pages.h"
#include "ui/code_validation.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>

namespace vitalora {

namespace {

// The design size; larger windows are laid out again (ResizeForm).
constexpr int kDesignWidth = 12120;
// Both design sizes are in twips. ResizeForm counts 15 of them to a pixel, so 12120 by 8670 stands
// for 808 by 578 pixels, before kPatientColumn is added to the width in pixels.
constexpr int kDesignHeight = 8670;
// The column right of the service details that the patient details take, so that they never
// stand over the service grid.
constexpr int kPatientColumn = 376;

const QColor kCashColour(192, 255, 255);
// The same colour as the credit one in setColour, written there in hexadecimal: 0xFF, 0xE0, 0xC0
// is 255, 224, 192. A change of shade has to be made in both places.
const QColor kCreditColour(255, 224, 192);
// The tail of a message whose subject saveAndPrint puts in front. It is shown after the save has
// succeeded, which is why it can tell the clerk that the bill is saved.
const QString kBillingNotBuilt = QStringLiteral(" is not built yet: the bill is saved, nothing was printed.");

// A box is given the text only when it shows another: each setting lays its text out afresh.
void showText(QLineEdit* box, const QString& text)
{
    // QLineEdit::setText also moves the cursor to the end and drops the selection and the undo
    // history, so a box left alone here keeps them while scatter refreshes the rest.
    if (box->text() != text)
        box->setText(text);
}

void setPaper(QWidget* w, const QColor& colour)
{
    // A widget that shows the colour already (its parent's) is left as it is: a new palette is
    // sent down to every child.
    if (w->palette().color(QPalette::Window) != colour) {
        // The palette is copied and one role changed, so that the widget keeps its other colours,
        // such as those of its text.
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
    }
    // Done even when the colour already matched: a child that merely inherits the shade does not
    // paint its background until this is set.
    w->setAutoFillBackground(true);
}

// A combo box that takes typing. Its line edit is given directly: setEditable(true) would also make
// the list's popup and its view at once, which Qt otherwise makes when the list first opens.
QComboBox* typedCombo(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setLineEdit(new QLineEdit(box));
    return box;
}

} // namespace

// Makes every control once, with its object name. The names matter beyond this function:
// showRefusal finds the box to focus by the name a Refusal carries, and placeInFrame finds its
// labels the same way. No bill data is read here; load does that after the window's members have
// been set.
acctformopd::acctformopd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("acctformopd"));
    setWindowTitle(QStringLiteral("Accounts Section"));
    resize(twips(kDesignWidth) + kPatientColumn, twips(kDesignHeight));
    setAutoFillBackground(true);

    caption("Date", this, 8, 8, 40);
    tdate = place(new QDateTimeEdit(this), "tdate", 48, 8, 150);
    tdate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy h:mm"));
    Lopdno = place(new QLabel(QStringLiteral("Opd Card No."), this), "Lopdno", 210, 8, 85);
    topdno = edit(this, "topdno", 295, 8, 110);
    // The patient number stands on the very spot of the card number. blankload shows one pair and
    // hides the other according to the patient kind; with both visible they would print over each
    // other.
    lblpcode = place(new QLabel(QStringLiteral("Patient No."), this), "lblpcode", 210, 8, 85);
    tpcode = edit(this, "tpcode", 295, 8, 110);
    expat = place(button(QStringLiteral("&Existing Patients"), "expat", this), "expat", 410, 6, 120, 26);
    gobt = place(button(QStringLiteral("&Go"), "gobt", this), "gobt", 535, 6, 50, 26);
    caption("Patient Name", this, 8, 36, 85);
    tpatname = edit(this, "tpatname", 95, 36, 310);
    CASHCREDCAP = place(new QLabel(this), "CASHCREDCAP", 600, 8, 190);
    panelnamecap = place(new QLabel(QStringLiteral("PANEL NAME"), this), "panelnamecap", 420, 36, 370);
    RCTNO = place(new QLabel(this), "RCTNO", 8, 62, 500);
    PATNOCAPT = place(new QLabel(this), "PATNOCAPT", 8, 80, 780);   // room for a card's own registration
    LABCAP = place(new QLabel(this), "LABCAP", 520, 62, 270);

    Frame1 = place(new QGroupBox(QStringLiteral("Service Details"), this), "Frame1", 8, 100, twips(kDesignWidth - 345),
                   twips(kDesignHeight - 1800));
    // Made with its columns: each column added later is a signal through the model and both headers.
    fg1 = named(new QTableWidget(0, opd_col::Count, Frame1), "fg1");
    // The grid stops 5000 twips short of the frame's height. That strip takes the amounts, the
    // buttons and the key hints, which placeInFrame lays out upward from the bottom edge.
    fg1->setGeometry(8, 18, twips(kDesignWidth - 345 - 240), twips(kDesignHeight - 1800 - 5000));
    fg1->verticalHeader()->hide();
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    editing_ = new GridCellEditor(fg1);
    fg1->installEventFilter(this);

    // The y of 0 is provisional: placeInFrame gives these boxes their row, here at the end of the
    // frame's making and again at each new layout.
    const auto inFrame = [this](const char* name, int x, int w) { return edit(Frame1, name, x, 0, w); };
    ttotamt = inFrame("ttotamt", 90, 110);
    tbillno = inFrame("tbillno", 320, 110);
    tnetp = inFrame("tnetp", 90, 110);
    trcptno = inFrame("trcptno", 320, 110);
    PaidAmt = inFrame("PaidAmt", 90, 110);
    // Total and net payable are worked out by the rules and gather does not read them back. The
    // bill number is read back by gather, so a typed change would reach the bill; hence read-only.
    for (QLineEdit* shown : {ttotamt, tnetp, tbillno})
        shown->setReadOnly(true);
    Balcap = place(new QLabel(Frame1), "Balcap", 300, 0, 110);
    lblservicetaxamount = place(new QLabel(QStringLiteral("0"), Frame1), "lblservicetaxamount", 560, 0, 80);
    // Radio buttons exclude one another among the children of one parent. The print choice and the
    // cash or credit choice therefore each need a frame of their own; placed directly on Frame1,
    // picking "Bill" would uncheck "Cash".
    Frame6 = place(new QFrame(Frame1), "Frame6", 440, 0, 245, 24);
    Option1 = place(new QRadioButton(QStringLiteral("&Receipt"), Frame6), "Option1", 0, 0, 80);
    Option2 = place(new QRadioButton(QStringLiteral("&Bill"), Frame6), "Option2", 82, 0, 55);
    Option3 = place(new QRadioButton(QStringLiteral("S&ummarized"), Frame6), "Option3", 140, 0, 105);
    Option1->setChecked(true);
    Frame7 = place(new QFrame(Frame1), "Frame7", 450, 0, 200, 24);
    ocash = place(new QRadioButton(QStringLiteral("Cash"), Frame7), "ocash", 0, 0, 80);
    ocredit = place(new QRadioButton(QStringLiteral("Credit"), Frame7), "ocredit", 90, 0, 90);
    ocash->setChecked(true);
    // Cash and credit start locked. load opens them when the setting cashCreditEnabled is on, and
    // blankload1 does so for a saved bill when askCashCredit is on.
    ocash->setEnabled(false);
    ocredit->setEnabled(false);
    lblMandatory = place(new QLabel(QStringLiteral("Mandatory Fields"), Frame1), "lblMandatory", 8, 0, 110);
    lblMandatory->installEventFilter(this);
    okbt = button(QStringLiteral("&Save"), "okbt", Frame1);
    saveprin = button(QStringLiteral("Save && Draft &Print"), "saveprin", Frame1);
    cancbt = button(QStringLiteral("&Cancel"), "cancbt", Frame1);
    prevbutt = button(QStringLiteral("Save && Pre&View"), "prevbutt", Frame1);
    Command1 = button(QStringLiteral("Save && &WindowsPrint"), "Command1", Frame1);
    Command2 = button(QStringLiteral("Settings"), "Command2", Frame1);
    exitcomm = button(QStringLiteral("E&xit"), "exitcomm", Frame1);
    // Has to follow the making of the boxes, frames and buttons above, because the call moves them
    // through their member pointers. It also makes the frame's captions, being the first call.
    placeInFrame(kDesignHeight - 1800);

    Frame2 = place(new QGroupBox(QStringLiteral("Patient Details"), this), "Frame2", 0, 0, 360, 300);
    placePatientDetails();
    caption("Pre.", Frame2, 8, 20, 40);
    cmbpre = place(typedCombo(Frame2), "cmbpre", 50, 20, 80);
    tname = edit(Frame2, "tname", 135, 20, 215);
    caption("Sex", Frame2, 8, 48, 40);
    TSEX = place(typedCombo(Frame2), "TSEX", 50, 48, 50);
    TSEX->addItems({QStringLiteral("M"), QStringLiteral("F")});
    caption("Age", Frame2, 110, 48, 30);
    tage = edit(Frame2, "tage", 140, 48, 40);
    tmons = edit(Frame2, "tmons", 185, 48, 40);
    tdays = edit(Frame2, "tdays", 230, 48, 40);
    caption("Address", Frame2, 8, 76, 60);
    taddr1 = edit(Frame2, "taddr1", 70, 76, 280);
    taddr2 = edit(Frame2, "taddr2", 70, 102, 280);
    taddr3 = edit(Frame2, "taddr3", 70, 128, 280);
    caption("Phone", Frame2, 8, 156, 60);
    tphone1 = edit(Frame2, "tphone1", 70, 156, 135);
    tphone2 = edit(Frame2, "tphone2", 215, 156, 135);
    caption("Panel", Frame2, 8, 184, 60);
    tpanel = edit(Frame2, "tpanel", 70, 184, 80);
    lpanelname = place(new QLabel(Frame2), "lpanelname", 155, 184, 195);
    caption("Panel ID No.", Frame2, 8, 212, 80);
    tpanelid = edit(Frame2, "tpanelid", 90, 212, 130);
    caption("Reff. By", Frame2, 8, 240, 60);
    trefby = edit(Frame2, "trefby", 70, 240, 80);
    Lrefby = place(new QLabel(Frame2), "Lrefby", 155, 240, 195);
    tsurgery = edit(Frame2, "tsurgery", 8, 268, 80);
    // Hidden, but still a carrier: gather and scatter pass its text between the window and the
    // bill, so removing the box would empty that field of a loaded bill at the next gather.
    tsurgery->hide();
    Command3 = place(button(QStringLiteral("&More Info"), "Command3", Frame2), "Command3", 250, 266, 100, 26);
    Command3->hide();

    Frame5 =
        place(new QGroupBox(QStringLiteral("Panel/Reffered By"), this), "Frame5", twips(6480), twips(2000), 330, 140);
    caption("Panel", Frame5, 8, 20, 60);
    txtpanel = edit(Frame5, "txtpanel", 70, 20, 80);
    lpanel = place(new QLabel(Frame5), "lpanel", 155, 20, 170);
    caption("Panel ID No.", Frame5, 8, 46, 80);
    tpanelid1 = edit(Frame5, "tpanelid1", 90, 46, 130);
    caption("Eff. Panel", Frame5, 8, 72, 60);
    teffpanel = edit(Frame5, "teffpanel", 70, 72, 80);
    LEffPanel = place(new QLabel(Frame5), "LEffPanel", 155, 72, 170);
    caption("Reff. By", Frame5, 8, 98, 60);
    txtref = edit(Frame5, "txtref", 70, 98, 80);
    LREF = edit(Frame5, "LREF", 155, 98, 170);

    Frame4 =
        place(new QGroupBox(QStringLiteral("Concession Details"), this), "Frame4", twips(6480), twips(2000), 330, 120);
    caption("Cons. Auth.", Frame4, 8, 20, 75);
    Text6 = edit(Frame4, "Text6", 85, 20, 70);
    Label17 = place(new QLabel(Frame4), "Label17", 160, 20, 165);
    caption("Concession", Frame4, 8, 48, 75);
    tconsa = edit(Frame4, "tconsa", 85, 48, 90);
    caption("%", Frame4, 180, 48, 15);
    tconsp = edit(Frame4, "tconsp", 195, 48, 70);
    caption("Cons. Descr", Frame4, 8, 76, 75);
    tconsdescr = edit(Frame4, "tconsdescr", 85, 76, 240);

    Frame3 = place(new QGroupBox(QStringLiteral("Payment Mode"), this), "Frame3", twips(6480), twips(2000), 330, 170);
    caption("Pay Mode", Frame3, 8, 20, 60);
    Text1 = edit(Frame3, "Text1", 70, 20, 40);
    paytype = place(new QLabel(Frame3), "paytype", 115, 20, 100);
    caption("Amount Paid", Frame3, 8, 46, 80);
    Text5 = edit(Frame3, "Text5", 90, 46, 100);
    caption("Chq. No.", Frame3, 8, 72, 60);
    Text2 = edit(Frame3, "Text2", 70, 72, 120);
    caption("Chq. Date", Frame3, 8, 98, 60);
    TEXT3 = place(new QDateEdit(Frame3), "TEXT3", 70, 98, 120);
    TEXT3->setCalendarPopup(true);
    TEXT3->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    caption("Bank", Frame3, 8, 124, 60);
    Text4 = edit(Frame3, "Text4", 70, 124, 250);
    caption("Remarks ", Frame3, 200, 46, 60);
    Text7 = edit(Frame3, "Text7", 200, 72, 120);

    Frame8 = place(new QGroupBox(QStringLiteral("Mandatory Fields"), this), "Frame8", 300, 120, 220, 290);
    chkpname = ruleBox(Frame8, "chkpname", "Patient Name", 20);
    chkpage = ruleBox(Frame8, "chkpage", "Patient Age", 46);
    chkphone1 = ruleBox(Frame8, "chkphone1", "Patient Phone 1", 72);
    chkphone2 = ruleBox(Frame8, "chkphone2", "Patient Phone 2", 98);
    chkpanel = ruleBox(Frame8, "chkpanel", "Patient Panel", 124);
    chkpanelid = ruleBox(Frame8, "chkpanelid", "Patient Panel ID", 150);
    chkservice = ruleBox(Frame8, "chkservice", "Services", 176);
    chkpaddress = ruleBox(Frame8, "chkpaddress", "Address", 202);
    Command5 = place(button(QStringLiteral("&OK"), "Command5", Frame8), "Command5", 12, 240, 80, 28);
    Command6 = place(button(QStringLiteral("Printing Settings"), "Command6", Frame8), "Command6", 100, 240, 110, 28);

    // These frames lie over other controls when shown. Without a filled background the controls
    // beneath would show through them.
    for (QWidget* popup : std::initializer_list<QWidget*>{Frame2, Frame3, Frame4, Frame5, Frame8}) {
        popup->setAutoFillBackground(true);
        popup->hide();
    }

    // A refused or failed save leaves the window and bill_ as they are, so that the clerk can
    // correct the entry and press again.
    connect(okbt, &QPushButton::clicked, this, [this] {
        if (!savebill())
            return;
        if (oldentry) {
            closeForm();
            return;
        }
        clearForNextBill();
    });
    // One handler serves the three buttons; saveAndPrint tells preview, full print and draft apart
    // by comparing the pressed pointer.
    for (QPushButton* printing : {saveprin, prevbutt, Command1})
        connect(printing, &QPushButton::clicked, this, [this, printing] { saveAndPrint(printing); });
    connect(cancbt, &QPushButton::clicked, this, [this] { cancelBill(); });
    connect(exitcomm, &QPushButton::clicked, this, [this] { closeForm(); });
    connect(expat, &QPushButton::clicked, this, [this] { existingPatients(); });
    connect(gobt, &QPushButton::clicked, this, [this] { go(); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        if (!isManager(true))
            return;
        runHandler(this, QStringLiteral("acctformopd Command2"), [] {
            QStringList codes{QStringLiteral("syoprctyp"),  QStringLiteral("syoprctop"), QStringLiteral("syoprcleft"),
                              QStringLiteral("syoprcplen"), QStringLiteral("syoprephd"), QStringLiteral("syopbltop"),
                              QStringLiteral("syopblleft"), QStringLiteral("syopbllen")};
            // With the eight codes above, the numbered heading lines (syopblhd1 to syopblhd8) and
            // foot lines (syopblft1 to syopblft5) bring the list to 21 codes.
            for (int i = 1; i <= 8; ++i)
                codes << QStringLiteral("syopblhd%1").arg(i);
            for (int i = 1; i <= 5; ++i)
                codes << QStringLiteral("syopblft%1").arg(i);
            listTunings(sqlInList(codes, false, false, QString(), true), false);
        });
    });
    connect(Command6, &QPushButton::clicked, this, [] {
        if (!forms().isBuilt(QStringLiteral("frmOPDsett"))) {
            msgBox(QStringLiteral("The OPD bill settings window is not built yet."));
            return;
        }
        forms().open(QStringLiteral("frmOPDsett"), {}, true);
    });
    connect(Command5, &QPushButton::clicked, this, [this] { storeMandatoryFields(); });
    // The signal is clicked, not toggled: setChecked does not emit it, so scatter and blankload
    // can set the buttons without starting this rule again.
    connect(ocredit, &QRadioButton::clicked, this, [this] {
        chooseCredit(gather());
        scatter();
    });
    connect(ocash, &QRadioButton::clicked, this, [this] { updtamt(); });

    // The cell editors, made with the grid and used at every edit of their columns.
    const auto cellBox = [this](const char* name) {
        auto* box = named(new QLineEdit(fg1->viewport()), name);
        box->hide();
        return box;
    };
    GridColumnEditor serviceColumn;
    serviceColumn.kind = CellEditorKind::FreeText;
    serviceColumn.widget = cellBox("txtedit");
    // A check receives the typed value by reference and may replace it with what the cell should
    // hold; returning false refuses it.
    serviceColumn.check = [this](const QModelIndex& index, QVariant& value) {
        return serviceEntered(index.row(), value);
    };
    editing_->setColumn(opd_col::Service, serviceColumn);
    GridColumnEditor nameColumn;
    nameColumn.kind = CellEditorKind::FreeText;
    // Code and name share one text box. The name column sets no check of its own, while text typed
    // in the code column goes through serviceEntered.
    nameColumn.widget = serviceColumn.widget;
    editing_->setColumn(opd_col::Name, nameColumn);
    GridColumnEditor numberColumn;
    numberColumn.kind = CellEditorKind::Plain;
    numberColumn.widget = cellBox("kvtxtedit");
    // The quantity takes decimals; the rate is read by the money rule, a refusal told and the edit
    // kept open to be put right. The cell holds the amount and shows it in the amount style.
    numberColumn.check = [](const QModelIndex&, QVariant& value) {
        value = nullToText(QVariant(toNumber(value)));
        return true;
    };
    // Copied from the quantity column to share its edit box; the check is then replaced, since a
    // rate must pass the money rule and not merely be turned into a number.
    GridColumnEditor rateColumn = numberColumn;
    rateColumn.check = [this](const QModelIndex& index, QVariant& value) {
        QTableWidgetItem* name = fg1->item(index.row(), opd_col::Name);
        const TypedAmount rate = readRateCell(value.toString(), name ? name->text() : QString());
        if (!rate.refusal.isEmpty()) {
            msgBox(rate.refusal, MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
        // The amount is stored beside the cell's text, under kRateRole. gather takes the rate from
        // there and ignores the text, so without this line a newly typed rate would be shown but
        // the old one billed.
        if (QTableWidgetItem* cell = fg1->item(index.row(), opd_col::Rate))
            cell->setData(kRateRole, QVariant(rate.value));
        value = rate.value.text();
        return true;
    };
    editing_->setColumn(opd_col::Rate, rateColumn);
    editing_->setColumn(opd_col::Qty, numberColumn);
    GridColumnEditor concessionColumn = numberColumn;
    concessionColumn.check = [](const QModelIndex&, QVariant& value) {
        value = nullToText(QVariant(toNumber(value)));
        return true;
    };
    editing_->setColumn(opd_col::Concession, concessionColumn);
    GridColumnEditor consultantColumn;
    consultantColumn.kind = CellEditorKind::FreeText;
    consultantColumn.widget = cellBox("txtedit2");
    consultantColumn.check = [this](const QModelIndex& index, QVariant& value) {
        return consultantEntered(index.row(), value);
    };
    editing_->setColumn(opd_col::Consultant, consultantColumn);
    connect(editing_, &GridCellEditor::cellEdited, this, [this] { commitCellEdit(); });

    for (QWidget* checked : std::initializer_list<QWidget*>{
             tdate,  cmbpre,    tconsa,   tconsp,    tconsdescr, PaidAmt, Text5, tpcode,  topdno,   tname, trefby,
             tpanel, teffpanel, tpanelid, tpanelid1, Text1,      Text6,   Text7, trcptno, txtpanel, txtref})
        checked->installEventFilter(this);
    installFormKeys(this);
}

acctformopd::~acctformopd() = default;

// Fills a CodeLookup and returns validateCode's answer. listQuery and condition become SQL text as
// they stand, so they must come from the program; what the clerk typed belongs in code. A null
// condition leaves the lookup's own default.
QString acctformopd::validated(QObject* form, const QString& code, const char* keyField, const char* table,
                               const char* listQuery, const char* orderField, const char* columns, const char* title,
                               const char* condition, Connection* connection)
{
    CodeLookup lookup;
    lookup.code = code;
    lookup.keyField = QString::fromLatin1(keyField);
    lookup.table = QString::fromLatin1(table);
    lookup.listQuery = SqlFragment(QString::fromLatin1(listQuery));
    lookup.orderField = QString::fromLatin1(orderField);
    lookup.orderChoices = QString::fromLatin1(columns);
    if (condition)
        lookup.condition = SqlFragment(QString::fromLatin1(condition));
    lookup.listCaption = QString::fromLatin1(title);
    lookup.callingForm = form;
    lookup.connection = connection;
    return validateCode(lookup);
}

// The rule that a panel must be in use is written twice, once for the list offered and once for
// checking a typed code. Both must change together, or a code could be accepted that the list does
// not offer. A null notinuse counts as in use.
QString acctformopd::panelCode(QObject* form, const QString& code, const char* title)
{
    return validated(form, code, "code", "panel", "Select * from panel where (notinuse is null or notinuse =0)", "code",
                     "code`name", title, "(notinuse is null or notinuse =0)");
}

// Lays out everything under the grid for a frame H twips high. The first call also makes the
// captions and key hints; later calls only move them. Heights are in twips and x positions in
// pixels, so the two must not be mixed.
void acctformopd::placeInFrame(int H)
{
    // The captions and key hints (Label7 is the group of both), made once.
    const auto labelOf = [this](const QString& name) { return Frame1->findChild<QLabel*>(name); };
    // Label5 stands for the whole set. Once it is found, the labels exist, and a resize moves them
    // instead of adding a second set on top.
    if (!labelOf(QStringLiteral("Label5"))) {
        // The box drawn round the key hints, under them.
        auto* shape = named(new QFrame(Frame1), "Shape1");
        shape->setFrameShape(QFrame::Box);
        // The position in this array is the label's identity: the calls below place 0 as "Net
        // Payable", 8 as "Amount Paid", 9 as "Tax Amount" and 10 as "Balance", and the others as
        // key hints. Reordering the texts would put captions beside the wrong boxes, and the
        // loop's 12 must match their number.
        const char* const group[] = {"Net Payable", "F3: New entry", "F6: Del entry",   "F8: Rct No.",
                                     "F11:Save",    "F12:Print",     "F9: Panel/RefBy", "F5: Patient Info.",
                                     "Amount Paid", "Tax Amount",    "Balance",         "Alt+F1: Narration"};
        for (int i = 0; i < 12; ++i) {
            auto* l = new QLabel(QString::fromLatin1(group[i]), Frame1);
            l->setObjectName(QStringLiteral("Label7_%1").arg(i));
            l->installEventFilter(this);
        }
        for (auto [name, text] : {std::pair{"Label5", "Total"},
                                  {"Label23", "OPD Bill No."},
                                  {"Label4", "Receipt Number"},
                                  {"Label15", "F4 : Conc."},
                                  {"Label18", "F7 : Payment Mode"},
                                  {"Label24", "Ctrl+F4 : Dept. Conc"}})
            named(new QLabel(QString::fromLatin1(text), Frame1), name);
    }
    const auto put = [&](const QString& name, int x, int twipsTop, int w) {
        labelOf(name)->setGeometry(x, twips(twipsTop), w, 22);
    };
    const auto group = [](int i) { return QStringLiteral("Label7_%1").arg(i); };
    // Rows are measured from the bottom edge, so a taller frame gives all its extra height to the
    // grid. At the design size H is 8670 - 1800 = 6870, which gives y1 3045, y2 3520, y3 4000, y4
    // 4480, y5 5170 and y6 5530 twips.
    const int y1 = H - 3825, y2 = H - 3350, y3 = H - 2870, y4 = H - 2490 + 100, y5 = H - 1700, y6 = H - 1700 + 360;
    put(QStringLiteral("Label5"), 8, y1, 80);
    ttotamt->move(90, twips(y1));
    put(QStringLiteral("Label23"), 210, y1, 105);
    tbillno->move(320, twips(y1));
    Frame6->move(440, twips(y1));
    exitcomm->setGeometry(690, twips(y1), 90, 26);
    put(group(0), 8, y2, 80);
    tnetp->move(90, twips(y2));
    put(QStringLiteral("Label4"), 210, y2, 105);
    trcptno->move(320, twips(y2));
    Frame7->move(440, twips(y2));
    put(group(8), 8, y3, 80);
    PaidAmt->move(90, twips(y3));
    Command2->setGeometry(690, twips(y3), 90, 26);
    put(group(10), 210, y3 - 160, 80);
    Balcap->move(Balcap->x(), twips(y3 - 120));
    put(group(9), 440, y3 + 220, 80);
    lblservicetaxamount->move(530, twips(y3 + 220));
    lblMandatory->move(8, twips(y4));
    // The five buttons are 128 pixels wide at steps of 132: the first starts at 122 and the last
    // ends at 778, inside the 785 pixels the frame has at the design width.
    int x = 122;
    for (QPushButton* b : {okbt, saveprin, cancbt, prevbutt, Command1}) {
        b->setGeometry(x, twips(y4), 128, 30);
        x += 132;
    }
    // The box must enclose both hint rows. It starts 3 pixels above the first and is 24 + 28 = 52
    // high; the second row begins 24 pixels below the first and is 22 high, which leaves 3 pixels
    // under it.
    Frame1->findChild<QFrame*>(QStringLiteral("Shape1"))
        ->setGeometry(4, twips(y5) - 3, Frame1->width() - 8, twips(360) + 28);
    int hx = 8;
    // The numbers are places in the array of captions, in the order shown from left to right: F3,
    // F5, F6, Alt+F1, with F4 following from its own label.
    for (int i : {1, 7, 2, 11}) {
        put(group(i), hx, y5, 125);
        hx += 128;
    }
    put(QStringLiteral("Label15"), hx, y5, 125);
    hx = 8;
    put(QStringLiteral("Label18"), hx, y6, 125);
    for (int i : {3, 6, 4, 5}) {
        hx += 128;
        put(group(i), hx, y6, 125);
    }
    put(QStringLiteral("Label24"), hx + 128, y6, 150);
}

// Spreads the layout over a larger window, keeping the patient column free on the right. With a
// window 1400 pixels wide, Frame1 becomes (21000 - 345) / 15 - 376 = 1001 pixels wide, and the
// patient details then span 1016 to 1376.
void acctformopd::ResizeForm()
{
    const int heightTw = height() * 15;
    const int widthTw = width() * 15;
    // The frame is resized first because both placement functions read its geometry: placeInFrame
    // its width for the box round the hints, placePatientDetails its right edge.
    Frame1->resize(twips(widthTw - 345) - kPatientColumn, twips(heightTw - 1800));
    const int H = heightTw - 1800;
    fg1->resize(twips(widthTw - 345 - 240) - kPatientColumn, twips(H - 5000));
    placeInFrame(H);
    placePatientDetails();
}

// right() is the last pixel inside the frame. At the design size that is 8 + 785 - 1 = 792, so the
// details start at 800 and their 360 pixels end within the window's 1184.
void acctformopd::placePatientDetails()
{
    Frame2->move(Frame1->geometry().right() + 8, Frame1->y());
}

// Both sides must exceed the design size, more than 578 pixels high and more than 1184 wide,
// before anything is laid out again; at the design size itself the constructor's layout stands.
void acctformopd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (height() * 15 > kDesignHeight && width() > twips(kDesignWidth) + kPatientColumn)
        ResizeForm();
}

// Runs after the opener has set oldentry, patno and rectno, which it copies into the new bill_.
// The settings are read before either way of starting, because the grid captions and the cash or
// credit controls depend on them.
void acctformopd::load()
{
    loadTagMemo(this, QStringLiteral("chk"), true);
    Command3->hide();
    bill_ = OpdBill();
    bill_.oldentry = oldentry;
    bill_.patno = patno;
    bill_.rectno = rectno;
    // A mode with no stored row leaves the check boxes as they stand.
    if (const auto m = loadOpdMandatoryFields(CASHCREDIT)) {
        chkpname->setChecked(m->pname);
        chkpage->setChecked(m->age);
        chkphone1->setChecked(m->phone1);
        chkphone2->setChecked(m->phone2);
        chkpanel->setChecked(m->panel);
        chkpanelid->setChecked(m->panelid);
        chkservice->setChecked(m->service);
        chkpaddress->setChecked(m->address);
    }
    // From here on a failing step is logged and the opening goes on, unless the server went away:
    // then the window goes as at the first step (a bill begun on it could draw no number).
    const QString context = QStringLiteral("while Loading opd form");
    runLogged(this, context, [this] {
        // If this read fails, bill_.settings keeps the defaults of OpdBillSettings: concessions
        // rounded and panel entry allowed, the other switches off and mustConsultant empty. The
        // window then opens under those.
        bill_.settings = loadOpdBillSettings();
        trcptno->setEnabled(bill_.settings.receiptNoEditable);
    });
    runLogged(this, context, [this] {
        cmbpre->clear();
        // In the order the table holds them (all columns: not along the code's index).
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from prefixmas"))); !rs.eof();
             rs.moveNext())
            cmbpre->addItem(escapeQuotes(nullToText(rs.value(QStringLiteral("code")))).trimmed());
        // An empty prefix table gives index -1, no choice, rather than an index that does not
        // exist.
        cmbpre->setCurrentIndex(cmbpre->count() > 0 ? 0 : -1);
    });
    if (bill_.settings.cashCreditEnabled) {
        ocash->setEnabled(true);
        ocredit->setEnabled(true);
    }
    // A saved bill asks no patient kind and goes no further than this block; the steps after it
    // belong to a new bill.
    if (oldentry) {
        runLogged(this, context, [this] {
            blankload1();
            PRVLOADDATA();
        });
        return;
    }
    if (!blankload()) { // the clerk left at the first question
        showNothing(this);
        return;
    }
    bill_.reservedReceiptNo.clear();
    bill_.rcpCounterPrev.clear();
    bill_.reservedBillNo.clear();
    bill_.oblCounterPrev.clear();
    TSEX->setCurrentIndex(0);
    // A user for whom the act OpdBillDate is not free bills on the date blankload took from
    // serverDate.
    if (!moneyActFree(MoneyAct::OpdBillDate))
        tdate->setEnabled(false);
}

// Empties the grid and gives bill_.rows one blank row for each table row, so that scatterGrid
// starts from a list of the same length. The captions depend on quantityEntry, so the settings
// must already be in bill_.
void acctformopd::mshflexgridload()
{
    fg1->clearContents();
    fg1->setColumnCount(opd_col::Count);
    fg1->setHorizontalHeaderLabels(opdGridCaptions(bill_.settings.quantityEntry));
    const QList<int> widths = opdGridWidths();
    for (int c = 0; c < opd_col::Count; ++c) {
        fg1->setColumnWidth(c, twips(widths[c]));
        // A column of width 0 is hidden, not removed: its cells still take part in gather, which
        // walks the full opd_col::Count columns.
        fg1->setColumnHidden(c, widths[c] == 0);
    }
    if (fg1->rowCount() < 1)
        fg1->setRowCount(1);
    bill_.rows.clear();
    for (int r = 0; r < fg1->rowCount(); ++r)
        bill_.rows.append(OpdRow());
    scatterGrid();
    fg1->setCurrentCell(0, 0);
}

void acctformopd::setColour()
{
    const bool credit = CASHCREDIT == u"CREDIT";
    setPaper(this, credit ? QColor(0xFF, 0xE0, 0xC0) : QColor(0xC0, 0xFF, 0xFF));
    // Reads the colour the line above has just given the window, so the two calls cannot change
    // places.
    setPaper(Frame1, palette().color(QPalette::Window));
}

// Starts the next new bill: a fresh bill_, an empty window, then the question of the patient kind.
// Returns false when the clerk leaves that question or no kind comes back; the caller then has no
// bill to go on with and closes or empties the window.
bool acctformopd::blankload()
{
    // Settings and mandatory rules are set aside across the replacement of bill_. load reads the
    // settings once, so without this the second bill would run on the struct's defaults.
    const OpdBillSettings settings = bill_.settings;
    const OpdMandatoryFields mandatory = bill_.mandatory;
    const OpdBill last = bill_;
    // The drawn numbers noted in the old bill are dropped here without being given back. That is
    // why cancelBill calls releaseReservedNumbers before it comes this way.
    bill_ = OpdBill();
    bill_.settings = settings;
    bill_.mandatory = mandatory;
    // The last save's result lines stay up while the next bill's patient kind is asked.
    bill_.RCTNO = last.RCTNO;
    bill_.PATNOCAPT = last.PATNOCAPT;
    bill_.LABCAP = last.LABCAP;
    bill_.CASHCREDIT = CASHCREDIT;
    bill_.billDate = tdate->dateTime();
    bill_.tdate = serverDate();
    bill_.tpcodeEnabled = tpcode->isEnabled();
    for (QLabel* l : {LEffPanel, panelnamecap, Lrefby, lpanelname, lpanel, Label17, paytype})
        l->clear();
    rowToRevisit = 0;
    mshflexgridload();
    scatter();
    // scatter writes an amount box only when a rule has put an amount there, so the last bill's
    // figures would stay on screen without this call.
    showBlankAmounts();
    expat->hide();
    topdno->setEnabled(true);
    topdno->show();
    Lopdno->show();
    tpcode->hide();
    lblpcode->hide();
    tpatname->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frame3, Frame4, Frame5})
        w->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame3, Frame4, Frame5})
        w->move(twips(6480), twips(2000));
    if (bill_.settings.askCashCredit) {
        CASHCREDCAP->setText(CASHCREDIT);
        CASHCREDCAP->show();
        const bool credit = CASHCREDIT == u"CREDIT";
        // scatter has just set the buttons from the fresh bill, which is cash by default. The
        // window's mode is put on them here and reaches bill_.credit at the next gather.
        ocredit->setChecked(credit);
        ocash->setChecked(!credit);
        // A credit bill has nothing paid and may have no receipt number, and saveAndPrint prints
        // no receipt without one; the bill is therefore preselected.
        if (credit)
            Option2->setChecked(true);
        setPaper(this, credit ? kCreditColour : QColor(0xC0, 0xFF, 0xFF));
        setWindowTitle(credit ? QStringLiteral("OPD BILLING FOR CREDIT OPD")
                              : QStringLiteral("OPD BILLING FOR CASH OPD"));
        setPaper(Frame1, palette().color(QPalette::Window));
        Frame7->show();
        PaidAmt->setReadOnly(false);
    }
    const QVariantMap answer = forms().open(QStringLiteral("getpattype"), {}, true);
    bill_.patientKind = answer.value(QStringLiteral("pttype")).toString();
    bill_.opdType = answer.value(QStringLiteral("optype")).toString();
    // Leaving at this point skips the clearing below, so the last save's result lines remain
    // readable.
    fexit = answer.value(QStringLiteral("fexit")).toBool();
    if (fexit)
        return false;
    for (QLabel* l : {RCTNO, LABCAP, PATNOCAPT})
        l->clear();
    // The labels alone are not enough: scatter writes RCTNO and PATNOCAPT from the bill, and
    // LABCAP when it has text, so old values left here would come back on screen.
    bill_.RCTNO.clear();
    bill_.PATNOCAPT.clear();
    bill_.LABCAP.clear();
    // A general patient is entered by patient number, with the button for existing patients beside
    // it; any other kind keeps the card number box shown above.
    if (bill_.patientKind == u"G") {
        tpcode->show();
        expat->show();
        expat->setEnabled(true);
        lblpcode->show();
        topdno->hide();
        Lopdno->hide();
        if (tpcode->isEnabled())
            trySetFocus(tpcode);
    } else {
        trySetFocus(topdno);
    }
    return !bill_.patientKind.isEmpty();
}

void acctformopd::clearForNextBill()
{
    runHandler(this, QStringLiteral("acctformopd blankload"), [this] {
        if (!blankload())
            closeForm();
    });
}

// Prepares the window for a saved bill. Unlike blankload it does not replace bill_, which already
// holds the settings and the patno or rectno that PRVLOADDATA is about to look up.
void acctformopd::blankload1()
{
    bill_.billDate = tdate->dateTime();
    bill_.roomNo.clear();
    bill_.billTimeText.clear();
    for (QLabel* l : {Lrefby, lpanelname})
        l->clear();
    // The boxes are filled once, from the saved bill (PRVLOADDATA follows).
    mshflexgridload();
    showBlankAmounts();
    Frame1->show();
    topdno->setEnabled(false);
    tpcode->show();
    lblpcode->show();
    // The patient number sits where the card number is: the card number's caption goes, or the two
    // captions print over each other.
    Lopdno->hide();
    trcptno->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame3, Frame4, Frame5})
        w->move(twips(6480), twips(2760));
    if (bill_.settings.askCashCredit) {
        Frame7->show();
        ocash->setEnabled(true);
        ocredit->setEnabled(true);
    }
}

// Reads the saved bill into bill_ and shows it. A failure is passed on after the window has been
// brought in line with bill_, so that load's logged step still sees it.
void acctformopd::PRVLOADDATA()
{
    try {
        loadSavedBill(bill_);
    } catch (...) {
        scatter();   // the blank bill stays shown
        throw;
    }
    patno = bill_.patno;
    rectno = bill_.rectno;
    // The window's own mode has to follow the loaded one: gather copies CASHCREDIT from the window
    // into the bill and would otherwise overwrite it, and setColour below chooses the colour by
    // it.
    CASHCREDIT = bill_.CASHCREDIT;
    scatter();
    setColour();
    // Names that belong to codes are not part of scatter, so they are put on their labels here.
    // The panel's name goes to two of them, the panel frame's and the patient details'.
    lpanel->setText(bill_.panelName);
    lpanelname->setText(lpanel->text());
    LEffPanel->setText(bill_.effPanelName.trimmed());
    Lrefby->setText(bill_.LREF);
    paytype->setText(bill_.payModeName);
    Label17->setText(bill_.concessionAuthorityName);
    if (!bill_.txtpanel.trimmed().isEmpty()) {
        panelnamecap->setText(QStringLiteral("Panel : ") + lpanel->text());
        panelnamecap->show();
    }
}

// Copies the window into bill_ and returns that same bill, not a copy, so a rule applied to the
// result changes the form's state. The total, concession, tax, net and balance are not read from
// the screen: their true values stay in the bill.
OpdBill& acctformopd::gather()
{
    OpdBill& b = bill_;
    b.oldentry = oldentry;
    b.CASHCREDIT = CASHCREDIT;
    b.mandatory = {chkpname->isChecked(), chkpage->isChecked(),    chkphone1->isChecked(),  chkphone2->isChecked(),
                   chkpanel->isChecked(), chkpanelid->isChecked(), chkservice->isChecked(), chkpaddress->isChecked()};
    b.tpcodeEnabled = tpcode->isEnabled();
    b.tdate = tdate->dateTime();
    b.tpcode = tpcode->text();
    b.topdno = topdno->text();
    b.tpatname = tpatname->text();
    b.tbillno = tbillno->text();
    b.trcptno = trcptno->text();
    b.cmbpre = cmbpre->currentText();
    b.tname = tname->text();
    b.TSEX = TSEX->currentText();
    b.tage = tage->text();
    b.tmons = tmons->text();
    b.tdays = tdays->text();
    b.taddr1 = taddr1->text();
    b.taddr2 = taddr2->text();
    b.taddr3 = taddr3->text();
    b.tphone1 = tphone1->text();
    b.tphone2 = tphone2->text();
    b.tpanel = tpanel->text();
    b.tpanelid = tpanelid->text();
    b.trefby = trefby->text();
    b.tsurgery = tsurgery->text();
    b.txtpanel = txtpanel->text();
    b.tpanelid1 = tpanelid1->text();
    b.teffpanel = teffpanel->text();
    b.txtref = txtref->text();
    b.LREF = LREF->text();
    // The worked-out amounts are the bill's own; the amount paid is read as typed, unless a rule put
    // an amount there that the window has not shown yet.
    for (auto [box, amount] : {std::pair{PaidAmt, &b.PaidAmt}, {Text5, &b.Text5}})
        if (!amount->fresh)
            amount->typed(readPaidBox(box->text()));
    b.credit = ocredit->isChecked();
    b.tconsdescr = tconsdescr->text();
    b.Text6 = Text6->text();
    b.tconsp = tconsp->text();
    b.Text1 = Text1->text();
    b.Text2 = Text2->text();
    b.TEXT3 = TEXT3->dateTime();
    b.Text4 = Text4->text();
    b.Text7 = Text7->text();
    // The rows are rebuilt from the grid, blank ones included, so positions match: the captions
    // are a header of the table, hence table row 0 is rows[0], which forEachLine numbers 1. A cell
    // that was never filled has no item and reads as empty text.
    b.rows.clear();
    for (int r = 0; r < fg1->rowCount(); ++r) {
        OpdRow row;
        for (int c = 0; c < opd_col::Count; ++c)
            if (c != opd_col::Rate)
                row.cells[c] = fg1->item(r, c) ? fg1->item(r, c)->text() : QString();
        // A cell holding no Amount leaves the rate unset, which is shown as blank; that is
        // different from a stored rate of 0.
        if (QTableWidgetItem* rate = fg1->item(r, opd_col::Rate))
            if (const Amount* held = Amount::in(rate->data(kRateRole)))
                row.rate = *held;
        b.rows.append(row);
    }
    return b;
}

// Touches the widgets only. PaidAmt and Text5 matter most: gather reads them as typed, so a figure
// left from the last bill would be taken as the next one's amount paid.
void acctformopd::showBlankAmounts()
{
    for (QLineEdit* box : {ttotamt, tconsa, Text5})
        box->clear();
    tnetp->setText(QStringLiteral("0"));
    PaidAmt->setText(QStringLiteral("0"));
    lblservicetaxamount->setText(QStringLiteral("0"));
    Balcap->clear();
}

// The counterpart of gather: a field added to one needs its line in the other, or the next round
// trip loses what a rule has set or what the clerk has typed.
void acctformopd::scatter()
{
    OpdBill& b = bill_;
    if (b.tdate.isValid())
        tdate->setDateTime(b.tdate);
    showText(tpcode, b.tpcode);
    showText(topdno, b.topdno);
    showText(tpatname, b.tpatname);
    showText(tbillno, b.tbillno);
    showText(trcptno, b.trcptno);
    cmbpre->setCurrentText(b.cmbpre);
    showText(tname, b.tname);
    TSEX->setCurrentText(b.TSEX);
    showText(tage, b.tage);
    showText(tmons, b.tmons);
    showText(tdays, b.tdays);
    showText(taddr1, b.taddr1);
    showText(taddr2, b.taddr2);
    showText(taddr3, b.taddr3);
    showText(tphone1, b.tphone1);
    showText(tphone2, b.tphone2);
    showText(tpanel, b.tpanel);
    showText(tpanelid, b.tpanelid);
    showText(trefby, b.trefby);
    showText(tsurgery, b.tsurgery);
    showText(txtpanel, b.txtpanel);
    showText(tpanelid1, b.tpanelid1);
    showText(teffpanel, b.teffpanel);
    showText(txtref, b.txtref);
    showText(LREF, b.LREF);
    // An amount a rule put is shown in the amount style (the tax label as its rule says); any other
    // box keeps its text.
    for (auto [box, amount] : {std::pair{ttotamt, &b.ttotamt}, {tconsa, &b.tconsa}, {tnetp, &b.tnetp},
                               {PaidAmt, &b.PaidAmt}, {Text5, &b.Text5}})
        if (amount->takeFresh())
            showText(box, amount->value().text());
    if (b.lblservicetaxamount.takeFresh())
        lblservicetaxamount->setText(taxLabelText(b));
    if (b.Balcap.takeFresh())
        Balcap->setText(b.Balcap.value().text());
    // Both calls are needed. Qt does not let the checked button of an exclusive pair be unchecked
    // directly, so returning from credit to cash works through the second call, which checks ocash
    // and thereby releases ocredit.
    ocredit->setChecked(b.credit);
    ocash->setChecked(!b.credit);
    showText(tconsdescr, b.tconsdescr);
    showText(Text6, b.Text6);
    showText(tconsp, b.tconsp);
    showText(Text1, b.Text1);
    showText(Text2, b.Text2);
    // A new bill has no cheque date yet. The box then keeps the date it shows, and the next gather
    // takes that date into the bill.
    if (b.TEXT3.isValid())
        TEXT3->setDateTime(b.TEXT3);
    showText(Text4, b.Text4);
    showText(Text7, b.Text7);
    RCTNO->setText(b.RCTNO);
    // An empty caption does not wipe the lab label, unlike the two result lines around it;
    // blankload clears that label itself.
    if (!b.LABCAP.isEmpty())
        LABCAP->setText(b.LABCAP);
    PATNOCAPT->setText(b.PATNOCAPT);
    scatterGrid();
}

// Tells a refusal in order: an earlier notice if there is one, then the reason, then the focus on
// the box at fault. Each part may be missing; a refusal without a message can still move the
// focus.
void acctformopd::showRefusal(const Refusal& refusal)
{
    if (!refusal.earlier.isEmpty())
        msgBox(refusal.earlier);
    if (refusal.refused())
        msgBox(refusal.message, MsgButtons::Ok, refusal.icon);
    if (!refusal.field.isEmpty())
        setFocusIfVisible(findChild<QWidget*>(refusal.field));
}

// Runs the save rule on the gathered bill and tells its outcome; true means the bill is stored and
// the window may move on. After a failure bill_ is kept, and with it any undecided attempt, which
// the next press needs in order to ask the server first.
bool acctformopd::savebill()
{
    bool saved = false;
    QString told;
    QString afterCommit;
    runGuarded(
        [&] {
            gather();
            // The qualified name is required: inside the class, savebill alone means this method,
            // which takes no arguments.
            const OpdSaveResult result = vitalora::savebill(bill_, link_);
            // Runs for a refused save as well, because the rule may have changed the bill's fields
            // by then, for example by taking drawn numbers out again. A raised error skips it.
            scatter();
            if (!result.saved)
                showRefusal(result.refusal);
            saved = result.saved;
            told = result.told;
            afterCommit = result.afterCommitMessage;
        },
        [&](const Error& e) {
            if (isRefusal(e)) { // a rule refused the save inside its transaction: its message alone
                msgBox(e.description(), MsgButtons::Ok, MsgIcon::Exclamation);
                return;
            }
            setCurrentError(e);
            writeLog(this, 1, QStringLiteral("IN SAVE BILL OPD"), false);
            // One explanation is chosen: a full disk outranks the others and stands alone;
            // otherwise the line for an absent server, then the one for a lock wait, then the
            // error's own description.
            QString away = serverAwayLine(e);
            if (away.isEmpty())
                away = lockWaitLine(e);
            if (const QString full = diskFullLine(e); !full.isEmpty())
                msgBox(full, MsgButtons::Ok, MsgIcon::Critical);
            else
                msgBox(QStringLiteral("Error:") + (away.isEmpty() ? e.description() : QLatin1Char('\n') + away),
                       MsgButtons::Ok, MsgIcon::Critical);
        });
    // Told outside the guarded part, once the save is certain. First comes the news that an
    // earlier attempt had already stored the bill, then anything left undone after the commit.
    if (saved && !told.isEmpty())
        msgBox(told, MsgButtons::Ok, MsgIcon::Information);
    if (saved && !afterCommit.isEmpty())
        msgBox(afterCommit, MsgButtons::Ok, MsgIcon::Exclamation);
    return saved;
}

// Saves, then prints by the chosen radio button. A print failure is handled on its own and cannot
// undo the bill: the window still closes or moves to the next bill, so the same bill is not saved
// twice.
void acctformopd::saveAndPrint(QPushButton* pressed)
{
    if (!savebill())
        return;
    runHandler(this, QStringLiteral("acctformopd print"), [&] {
        // The three buttons map as follows: saveprin gives no preview and no full print, prevbutt
        // a preview only, and Command1 sets both flags.
        const bool preview = pressed != saveprin;
        const bool printAll = pressed == Command1;
        // Receipt needs a receipt number, which a bill with nothing paid may lack. Bill prints
        // with any of the three buttons. Summarized prints nothing from saveprin, a summary from
        // prevbutt and the plain bill from Command1.
        if (Option1->isChecked()) {
            if (trcptno->text().trimmed().isEmpty()) {
                msgBox(QStringLiteral("Can't Print Zero Value Receipt"));
            } else if (!mainProcedures().has(QStringLiteral("printOpdReceipt"))) {
                msgBox(QStringLiteral("The OPD receipt printing") + kBillingNotBuilt);
            } else {
                mainProcedures().call(QStringLiteral("printOpdReceipt"), {trcptno->text(), preview, printAll});
            }
        } else if (!(pressed == saveprin && Option3->isChecked())) {
            // Summarised by department only in the preview.
            const bool summarised = pressed == prevbutt && Option3->isChecked();
            if (!mainProcedures().has(QStringLiteral("printOpdBillText")))
                msgBox(QStringLiteral("The OPD bill printing") + kBillingNotBuilt);
            else
                mainProcedures().call(QStringLiteral("printOpdBillText"),
                                      {topdno->text(), tbillno->text(), preview, printAll, summarised});
        }
    });
    // Must come after the printing, which reads the receipt, card and bill numbers from the boxes
    // that clearForNextBill empties.
    if (oldentry)
        closeForm();
    else
        clearForNextBill();
}

// Prints the bill as the window shows it at this moment, without saving it first.
void acctformopd::printRcpt(bool prev)
{
    runHandler(this, QStringLiteral("acctformopd printRcpt"), [&] {
        std::unique_ptr<printTarget> writer = newPrintWriter(prev);
        vitalora::printRcpt(*writer, gather(), this);
    });
}

// Abandons the bill and starts the next. The clearing stands outside the guarded step, so a number
// that could not be given back does not hold the clerk on the old bill.
void acctformopd::cancelBill()
{
    runHandler(this, QStringLiteral("acctformopd cancel"), [this] {
        // keepNumbers is true by default, and while it is true releaseReservedNumbers gives
        // nothing back. The fresh bill made by blankload sets it to true again.
        bill_.keepNumbers = false;
        // The button's state says whose code is in the box. After existingPatients it is disabled,
        // the code belongs to a patient already on file, and it must not go back to the series.
        if (const QString kept = releaseReservedNumbers(bill_, expat->isEnabled()); !kept.isEmpty())
            msgBox(kept, MsgButtons::Ok, MsgIcon::Exclamation);
    });
    clearForNextBill();
}

// Switches a general bill from a newly drawn patient code to one the clerk types. The numbers held
// so far are given back first, then the code box is emptied and opened.
void acctformopd::existingPatients()
{
    runHandler(this, QStringLiteral("acctformopd expat"), [this] {
        bill_.keepNumbers = false;
        gather();
        // Has to run while expat is still enabled, since the drawn patient code goes back only
        // then; disabling the button first would leave that code as a gap.
        if (const QString kept = releaseReservedNumbers(bill_, expat->isEnabled()); !kept.isEmpty())
            msgBox(kept, MsgButtons::Ok, MsgIcon::Exclamation);
        expat->setEnabled(false);
        // From here on the bill holds what it draws again; otherwise a later release could give
        // its numbers back too early.
        bill_.keepNumbers = true;
        tpcode->setEnabled(true);
        tpcode->clear();
        bill_.existingPatient = true;
        trySetFocus(tpcode);
    });
}

void acctformopd::go()
{
    // A step that fails is logged and said; Go goes on with the next.
    const auto step = [this](auto&& work) { runHandler(this, QStringLiteral("acctformopd Go"), work); };
    // A saved bill already has its patient and date, so their checks are skipped and the cursor
    // goes straight to the first service line.
    if (oldentry) {
        topdno->setEnabled(false);
        Frame1->show();
        fg1->setCurrentCell(0, 0);
        fg1->setFocus();
        return;
    }
    step([this] { leave(tdate); });
    step([this] { leave(tpcode); });
    Frame1->show();
    // A card patient's details need no entry, so the cursor goes to the services. For other kinds
    // the patient details are opened first, raised above whatever lies there.
    if (bill_.patientKind == u"O") {
        topdno->setEnabled(false);
        fg1->setCurrentCell(0, 0);
        fg1->setFocus();
    } else {
        Frame2->raise();
        Frame2->show();
    }
}

// closing_ is set before the close begins, so that code running during the close can already see
// it.
void acctformopd::closeForm()
{
    closing_ = true;
    closeFormWindow(this);
}

// Makes the form known by name to whatever opens windows. The maker only creates it and copies the
// three members; load runs afterwards and relies on them. A member that is not passed reads as
// false or empty, which opens a new bill.
void registerOpdBillingForms()
{
    // The saves over two databases (a lab order, the other hospital's line) that were cut short.
    registerSecondDatabaseSettler();
    registerUnfinishedLabOrdersForm();
    registerForm(QStringLiteral("acctformopd"), {[](const QVariantMap& members) -> QWidget* {
                                                     auto* form = new acctformopd;
                                                     form->oldentry =
                                                         members.value(QStringLiteral("oldentry")).toBool();
                                                     form->rectno = members.value(QStringLiteral("rectno")).toString();
                                                     form->patno = members.value(QStringLiteral("patno")).toString();
                                                     return form;
                                                 },
                                                 {},
                                                 loadOf(&acctformopd::load)});
}

} // namespace vitalora
