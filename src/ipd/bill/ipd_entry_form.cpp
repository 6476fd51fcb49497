/*
 * Runs the IPD bill window around one bill in memory, bill_. The grids show that bill directly
 * through their models, while the other boxes are copied into it by gather() before a rule or a
 * save and filled from it by scatter() and showTotals() afterwards. load() sets the rights and
 * decides between a new and an existing registration, checkRegistration() judges the number, and
 * openBill() reads the bill and reveals the pages. Focus changes reach enter() and leave() through
 * the event filter, and closing gives back unused numbers and the edit mark.
 */
#include "ipd/bill/ipd_entry_form.h"

#include "billing/bill_checks.h"
#include "billing/billing_pickers.h"
#include "billing/payment_documents.h"
#include "billing/room_lookups.h"
#include "core/handler_guard.h"
#include "core/login_form.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/db_error.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/formatting.h"
#include "data/main_procedures.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "ipd/bill/ipd_bill_forms.h"
#include "ipd/bill/ipd_bill_grid_model.h"
#include "ipd/bill/ipd_bill_header.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ipd/bill/ipd_bill_packages.h"
#include "ipd/bill/ipd_bill_save.h"
#include "ipd/bill/package_form.h"
#include "ipd/bill/service_tax_form.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <cmath>

namespace vitalora {

namespace {

// The hour has no leading zero and runs to 23, so five past nine in the morning shows as 9:05.
const QString kDateTimeShown = QStringLiteral("dd/MM/yyyy H:mm");
// Starts with a space because notBuilt puts it straight after the name of the missing part.
const QString kEntryNotBuilt = QStringLiteral(" is not built yet.");

QDateTimeEdit* dateTime(QWidget* parent, const char* name, int x, int y)
{
    auto* box = place(new QDateTimeEdit(parent), name, x, y, 150);
    box->setDisplayFormat(kDateTimeShown);
    box->setCalendarPopup(true);
    return box;
}

QPushButton* push(QWidget* parent, const char* name, const char* text, int x, int y, int w = 130)
{
    return place(button(QString::fromLatin1(text), name, parent), name, x, y, w, 26);
}

// Places a grid at the spot that the grid pages share and ties it to its model. The view opens no
// editor of its own on a click or key, so editing has to be started by other code.
QTableView* grid(QWidget* parent, const char* name, BillGridModel* model)
{
    auto* view = place(new QTableView(parent), name, 8, 24, 860, 330);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

// Column widths given in twips (15 to a pixel).
void setWidths(QTableView* view, std::initializer_list<std::pair<int, int>> widths)
{
    // Whole-number division: 2000 twips become 133 pixels.
    for (const auto& [column, twips] : widths)
        view->setColumnWidth(column, twips / 15);
}

void hideColumns(QTableView* view, std::initializer_list<int> columns)
{
    // A hidden column stays in the model, so code that reads the cells by column number still
    // finds its values.
    for (int column : columns)
        view->setColumnHidden(column, true);
}

} // namespace

// Builds the pages, then connects the buttons, then installs the event filter. No bill is read
// here: rights, settings and the registration number are dealt with in load(), after ipdno has
// been set.
ipdfrm::ipdfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ipdfrm"));
    setWindowTitle(QStringLiteral("IPD Entry"));
    resize(900, 560);
    setAutoFillBackground(true);

    // The models are given the addresses of the grids inside bill_, so the bill is changed in
    // place and refresh() is called after code has altered its rows.
    serviceModel_ = new BillGridModel(&bill_.services, this);
    roomModel_ = new BillGridModel(&bill_.rooms, this);
    packageModel_ = new BillGridModel(&bill_.packages, this);
    paymentModel_ = new BillGridModel(&bill_.payments, this);

    caption("Regd no", this, 10, 10, 60);
    Text1 = edit(this, "Text1", 70, 10, 110);
    gobt = push(this, "gobt", "&Go", 185, 8, 60);
    SRCH = push(this, "SRCH", "&Search", 250, 8, 70);
    cmdUnlock = push(this, "cmdUnlock", "&Unlock Records", 330, 8, 140);
    TabStrip1 = place(new QTabBar(this), "TabStrip1", 8, 40, 880, 26);
    // The order of these tabs must match the order in which the frames are made below, because
    // TabStrip1_Click picks a frame by its tab's position.
    for (const char* tab : {"&General", "&Admission info", "&Room(s)", "&Services Availed", "&Payment Details",
                            "&Discharge Status", "Discharge Notes", "Pac&kages Taken"})
        TabStrip1->addTab(QString::fromLatin1(tab));
    // The frames all lie on the same spot and one is shown at a time. Each is appended to frames_
    // as it is made, which gives it its position among the tabs.
    const auto frame = [this](const char* name, const char* text) {
        auto* box = place(new QGroupBox(QString::fromLatin1(text), this), name, 8, 68, 880, 440);
        frames_.append(box);
        return box;
    };

    frmBill = frame("frmBill", "General Information");
    caption("Date", frmBill, 10, 24, 110);
    tbdttime = dateTime(frmBill, "tbdttime", 130, 24);
    caption("Patient Code", frmBill, 10, 54, 110);
    tpcode = edit(frmBill, "tpcode", 130, 54, 100);
    tpname = edit(frmBill, "tpname", 240, 54, 330);
    caption("Referred By", frmBill, 10, 84, 110);
    Tccode = edit(frmBill, "Tccode", 130, 84, 100);
    tcname = edit(frmBill, "tcname", 240, 84, 330);
    caption("Disease", frmBill, 10, 114, 110);
    Tdisease = edit(frmBill, "Tdisease", 130, 114, 100);
    caption("Panel", frmBill, 10, 144, 110);
    tpanel = edit(frmBill, "tpanel", 130, 144, 100);
    caption("Panel ID No.", frmBill, 250, 144, 90);
    tpanelid = edit(frmBill, "tpanelid", 340, 144, 150);
    caption("Insurance Company", frmBill, 10, 174, 120);
    txtInsCompCode = edit(frmBill, "txtInsCompCode", 130, 174, 100);
    txtInsCompName = edit(frmBill, "txtInsCompName", 240, 174, 330);
    caption("Policy No.", frmBill, 10, 204, 110);
    tpolicyno = edit(frmBill, "tpolicyno", 130, 204, 200);
    cmdAttachment = push(frmBill, "cmdAttachment", "Attachments", 130, 240);

    frmAdm = frame("frmAdm", "Admission Details");
    caption("Admission ", frmAdm, 10, 24, 110);
    tadmdttime = dateTime(frmAdm, "tadmdttime", 130, 24);
    caption("Room no.", frmAdm, 10, 54, 110);
    troomno = edit(frmAdm, "troomno", 130, 54, 100);
    caption("F8: Room Change", frmAdm, 240, 54, 110);
    caption("Room Charges", frmAdm, 360, 54, 90);
    troomcharges = edit(frmAdm, "troomcharges", 450, 54, 100);
    caption("Room Category", frmAdm, 560, 54, 100);
    Txtroomcat = edit(frmAdm, "Txtroomcat", 660, 54, 100);
    caption("Dept. Under", frmAdm, 10, 84, 110);
    tdept = edit(frmAdm, "tdept", 130, 84, 100);
    caption("Source", frmAdm, 360, 84, 90);
    Text2 = edit(frmAdm, "Text2", 450, 84, 100);
    sname = place(new QLabel(frmAdm), "sname", 560, 84, 300);
    caption("Case Type", frmAdm, 10, 114, 110);
    tcasetype = edit(frmAdm, "tcasetype", 130, 114, 100);
    caption("Package", frmAdm, 10, 144, 110);
    tpackage = edit(frmAdm, "tpackage", 130, 144, 100);
    lblpackage = place(new QLabel(frmAdm), "lblpackage", 240, 144, 300);
    caption("Under Package from", frmAdm, 10, 174, 120);
    tpackdatefrom = dateTime(frmAdm, "tpackdatefrom", 130, 174);
    caption("to", frmAdm, 290, 174, 30);
    tpackdateto = dateTime(frmAdm, "tpackdateto", 320, 174);
    caption("Consultant ", frmAdm, 10, 204, 110);
    tconscharge = edit(frmAdm, "tconscharge", 130, 204, 100);
    lblconsname = place(new QLabel(frmAdm), "lblconsname", 240, 204, 300);
    caption("Surgeon", frmAdm, 10, 234, 110);
    tsurcharge = edit(frmAdm, "tsurcharge", 130, 234, 100);
    lblsurname = place(new QLabel(frmAdm), "lblsurname", 240, 234, 300);
    caption("Weight ", frmAdm, 10, 264, 110);
    twt = edit(frmAdm, "twt", 130, 264, 60);
    caption("Hyper Tension", frmAdm, 200, 264, 90);
    thyp = edit(frmAdm, "thyp", 290, 264, 80);
    caption("Diabetes", frmAdm, 380, 264, 60);
    Tdiab = edit(frmAdm, "Tdiab", 440, 264, 80);
    caption("Known Allergies", frmAdm, 530, 264, 100);
    Tallergy = edit(frmAdm, "Tallergy", 630, 264, 230);
    caption("Consent Form", frmAdm, 10, 300, 110);
    caption("Operation/Procedure", frmAdm, 10, 324, 120);
    Tprocedure = edit(frmAdm, "Tprocedure", 130, 324, 330);
    caption("Witness NAme", frmAdm, 10, 354, 110);
    twitness = edit(frmAdm, "twitness", 130, 354, 250);
    caption("Address", frmAdm, 10, 384, 110);
    Twaddress = edit(frmAdm, "Twaddress", 130, 384, 330);
    caption("RelationShip with Patient", frmAdm, 470, 354, 150);
    Twrelation = edit(frmAdm, "Twrelation", 620, 354, 200);

    frmRoom = frame("frmRoom", "Rooms Entry");
    MSHFlexGridRoom = grid(frmRoom, "MSHFlexGridRoom", roomModel_);
    setWidths(MSHFlexGridRoom, {{room_col::RoomNo, 2000},
                                {room_col::Date, 2500},
                                {room_col::Vacant, 2500},
                                {room_col::Rate, 1500},
                                {room_col::Charges, 1500},
                                {room_col::Package, 1000},
                                {room_col::PackStart, 1500},
                                {room_col::PackEnd, 1500},
                                {room_col::Consultant, 1500}});
    // These columns hold data that the bill needs and the user does not see. The service grid's
    // columns are hidden in load() instead, since some of them depend on a setting.
    hideColumns(MSHFlexGridRoom, {room_col::Discount, room_col::OldEntry, room_col::User});
    thalfday = place(new QCheckBox(QStringLiteral("Half Day"), frmRoom), "thalfday", 8, 364, 100);
    TrnsRoom = push(frmRoom, "TrnsRoom", "Room &Transfer", 120, 362);
    undotrns = push(frmRoom, "undotrns", "&Undo Transfer", 260, 362);
    cmdrefrate = push(frmRoom, "cmdrefrate", "&Refresh RAtes", 400, 362);
    caption("F2: Move to Next Details Tab", frmRoom, 560, 364, 200);

    frmdet = frame("frmdet", "Details frame");
    MSHFlexGrid1 = grid(frmdet, "MSHFlexGrid1", serviceModel_);
    {
        using namespace service_col;
        // The using directive above is kept to this block because the column namespaces share
        // names such as Date and Package.
        setWidths(MSHFlexGrid1, {{Date, 2000},
                                 {Name, 3500},
                                 {Discount, 1000},
                                 {InRoom, 1200},
                                 {ConsCode, 1000},
                                 {ConsName, 1500},
                                 {Package, 1000},
                                 {RefNo, 1000},
                                 {DailySno, 1000},
                                 {UserName, 700},
                                 {DocType, 500},
                                 {LabNo, 1500},
                                 {TransId, 1500}});
    }
    caption("Total:", frmdet, 640, 364, 50);
    lbamtser = place(new QLabel(frmdet), "lbamtser", 690, 364, 170);
    caption("F3: Next  Service  F4: All services  F6: Delete Service  F7: Search Service  F11: Sort By Date  "
            "F12: Sort By Service",
            frmdet, 8, 394, 860);

    frmPay = frame("frmPay", "Payment");
    MSHFlexGridPay = grid(frmPay, "MSHFlexGridPay", paymentModel_);
    setWidths(MSHFlexGridPay, {{payment_col::Date, 2000}, {payment_col::Chqdt, 1500}});
    addPay = push(frmPay, "addPay", "Add &New Payment", 8, 362, 150);
    prinrcpt = push(frmPay, "prinrcpt", "Print Re&ceipt", 170, 362, 150);

    Frmdis = frame("Frmdis", "Discharge");
    // Makes a caption and, 120 pixels to its right, a right-aligned box, so that the figures line
    // up in one column.
    const auto amountBox = [this](const char* label, const char* name, int x, int y) {
        caption(label, Frmdis, x, y, 120);
        auto* box = edit(Frmdis, name, x + 120, y, 110);
        box->setAlignment(Qt::AlignRight);
        return box;
    };
    tothser = amountBox("Other Services", "tothser", 10, 24);
    troomfac = amountBox("Room Facilities", "troomfac", 10, 52);
    troomrent = amountBox("Total Room Charges", "troomrent", 10, 80);
    ttotamt = amountBox("Total Payable", "ttotamt", 10, 108);
    tconsp = amountBox("Concession(%)", "tconsp", 10, 136);
    // Takes the caption that amountBox has just made, as the newest label in the frame. Another
    // label created between the two lines would be taken in its place. The label is kept so that
    // it can be hidden together with its box.
    lblconsp = Frmdis->findChildren<QLabel*>().last();
    tconsa = amountBox("Concession Amt", "tconsa", 10, 164);
    lblconsa = Frmdis->findChildren<QLabel*>().last();
    tdptcons = amountBox("Dpt wise Concessions", "tdptcons", 10, 192);
    Lbltaxblechage = push(Frmdis, "Lbltaxblechage", "Tax Amount", 10, 220, 110);
    Lbltaxblechage->setFlat(true);
    lblservicetaxamount = place(new QLabel(Frmdis), "lblservicetaxamount", 130, 220, 110);
    tnetp = amountBox("Net Payable", "tnetp", 10, 248);
    TPAID = amountBox("Paid", "TPAID", 10, 276);
    tcrnote = amountBox("Credit Note", "tcrnote", 10, 304);
    trefamt = amountBox("Refund Amount", "trefamt", 10, 332);
    tbal = amountBox("Balance", "tbal", 10, 360);
    // These figures are worked out from the bill. The concession percentage and amount are left
    // out of the list because the user may type them.
    for (QLineEdit* total : {tothser, troomfac, troomrent, ttotamt, tdptcons, tnetp, TPAID, tcrnote, trefamt, tbal})
        total->setReadOnly(true);
    tdisch = place(new QCheckBox(QStringLiteral("Disc&harge"), Frmdis), "tdisch", 270, 24, 100);
    caption("Date", Frmdis, 270, 52, 60);
    tdisdttime = dateTime(Frmdis, "tdisdttime", 340, 52);
    caption("No. of Days", Frmdis, 270, 80, 70);
    tnodays = edit(Frmdis, "tnodays", 340, 80, 60);
    caption("Dis. By", Frmdis, 410, 80, 50);
    tdisby = edit(Frmdis, "tdisby", 460, 80, 90);
    lblbillno = caption("Bill Number", Frmdis, 270, 108, 70);
    tbillno = edit(Frmdis, "tbillno", 340, 108, 110);
    lblbilldate = caption("Bill Date", Frmdis, 460, 108, 60);
    lblbilldate->setObjectName(QStringLiteral("lblbilldate"));
    tbilldate = dateTime(Frmdis, "tbilldate", 520, 108);
    procBill = push(Frmdis, "procBill", "&Done && Proceed", 270, 140, 140);
    chkbillprint = place(new QCheckBox(QStringLiteral("Print &Bill "), Frmdis), "chkbillprint", 270, 172, 140);
    tsum = place(new QCheckBox(QStringLiteral(" Print Su&mmerised Bill"), Frmdis), "tsum", 270, 196, 180);
    chkconsshare = place(new QCheckBox(QStringLiteral("Consultant S&hare"), Frmdis), "chkconsshare", 270, 220, 160);
    Frame1 = place(new QGroupBox(QStringLiteral("Printing Format"), Frmdis), "Frame1", 460, 164, 180, 80);
    optwinprint = place(new QRadioButton(QStringLiteral("Windows"), Frame1), "optwinprint", 10, 22, 150);
    optdraftprint = place(new QRadioButton(QStringLiteral("Draft"), Frame1), "optdraftprint", 10, 48, 150);
    // Draft is the starting choice, so okbt_Click prints the bill to a window only after the user
    // has picked Windows.
    optdraftprint->setChecked(true);
    cmdaddpay = push(Frmdis, "cmdaddpay", "Add New &Payment", 660, 24, 210);
    cmdprvpayment = push(Frmdis, "cmdprvpayment", "Adjust Against previous Payments", 660, 54, 210);
    cmdprevpaymentlist = push(Frmdis, "cmdprevpaymentlist", "Show Adjustments", 660, 84, 210);
    mnushowrefunds = push(Frmdis, "mnushowrefunds", "Show Refunds", 660, 114, 210);
    btnshwcrnote = push(Frmdis, "btnshwcrnote", "Show Credit Notes", 660, 144, 210);
    btncrnote = push(Frmdis, "btncrnote", "Credit Note", 660, 174, 210);
    rfnd = push(Frmdis, "rfnd", " &Refund", 660, 204, 210);
    consdet = push(Frmdis, "consdet", "&Concession Details", 660, 234, 210);
    mnudptcons = push(Frmdis, "mnudptcons", "Department WIse Concessions", 660, 264, 210);

    frmsumm = frame("frmsumm", "Notes");
    caption("Operation Date", frmsumm, 10, 24, 110);
    topdttime = dateTime(frmsumm, "topdttime", 130, 24);
    caption("Discussion", frmsumm, 10, 54, 110);
    tdiscussion = edit(frmsumm, "tdiscussion", 130, 54, 500);
    caption("Discharge Notes", frmsumm, 10, 84, 110);
    tdissumm = place(new QPlainTextEdit(frmsumm), "tdissumm", 130, 84, 700, 200);
    caption("Weight", frmsumm, 10, 294, 110);
    twtdis = edit(frmsumm, "twtdis", 130, 294, 60);
    caption("Patient Status", frmsumm, 10, 324, 110);
    tpatstatus = edit(frmsumm, "tpatstatus", 130, 324, 100);
    caption("Comments", frmsumm, 10, 354, 110);
    tcommbill = edit(frmsumm, "tcommbill", 130, 354, 700);

    frmPackage = frame("frmPackage", "Package");
    MSHFlexGridPAckAGE = grid(frmPackage, "MSHFlexGridPAckAGE", packageModel_);
    setWidths(MSHFlexGridPAckAGE, {{package_col::Package, 2000},
                                   {package_col::Name, 3000},
                                   {package_col::DateFrom, 2200},
                                   {package_col::DateTo, 2200},
                                   {package_col::Consultant, 1000}});
    hideColumns(MSHFlexGridPAckAGE, {package_col::OldEntry});
    cmdPAck = push(frmPackage, "cmdPAck", "Add &New Package", 8, 362, 150);
    cmddelpack = push(frmPackage, "cmddelpack", "&Remove Package", 170, 362, 150);

    // Dates the bill has not set yet stand on day zero, as they are stored.
    for (QDateTimeEdit* box : {tbilldate, topdttime, tpackdatefrom, tpackdateto})
        box->setDateTime(zeroDate());

    okbt = push(this, "okbt", "&Ok", 420, 520, 100);
    savecont = push(this, "savecont", "&Save and Continue", 530, 520, 150);
    cancbt = push(this, "cancbt", "&Cancel", 690, 520, 100);
    delbt = push(this, "delbt", "&Delete", 800, 520, 90);

    connect(gobt, &QPushButton::clicked, this, [this] { gobt_Click(); });
    connect(SRCH, &QPushButton::clicked, this, [this] { SRCH_Click(); });
    connect(okbt, &QPushButton::clicked, this, [this] { okbt_Click(); });
    connect(savecont, &QPushButton::clicked, this, [this] { savecont_Click(); });
    // The flag tells closeEvent that the entry was given up, so the numbers drawn for it go back
    // to their counters. The Escape key does the same.
    connect(cancbt, &QPushButton::clicked, this, [this] {
        cancelPressed = true;
        closeWindow();
    });
    connect(delbt, &QPushButton::clicked, this, [this] { delbt_Click(); });
    connect(cmdUnlock, &QPushButton::clicked, this, [this] { cmdUnlock_Click(); });
    connect(procBill, &QPushButton::clicked, this, [this] { procBill_Click(); });
    // The tab bar counts from 0 and TabStrip1_Click from 1. The signal is connected after the tabs
    // have been added, so adding them does not run the handler.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this](int tab) { TabStrip1_Click(tab + 1); });
    connect(Lbltaxblechage, &QPushButton::clicked, this, [this] { Lbltaxblechage_Click(); });
    // The payment page takes a payment of type PA with no amount proposed, whereas the discharge
    // page's button takes one of type FI and proposes the balance.
    connect(addPay, &QPushButton::clicked, this, [this] { openPaymentForm(QStringLiteral("PA"), false); });
    connect(cmdaddpay, &QPushButton::clicked, this, [this] { openPaymentForm(QStringLiteral("FI"), true); });
    connect(prinrcpt, &QPushButton::clicked, this, [this] {
        // The receipt printed is the one in the last payment row, whichever row is selected. An
        // empty grid gives an empty number and nothing happens.
        const QString receipt =
            bill_.payments.rows().isEmpty() ? QString() : bill_.payments.rows().last().text(payment_col::ReceiptNo);
        if (receipt.trimmed().isEmpty())
            return;
        if (!mainProcedures().has(QStringLiteral("printIpdReceipt"))) {
            notBuilt(QStringLiteral("The receipt print"));
            return;
        }
        runHandler(this, QStringLiteral("ipdfrm prinrcpt"), [&] {
            mainProcedures().call(QStringLiteral("printIpdReceipt"),
                                  {Text1->text(), receipt, false, QStringLiteral("Advance Deposit"), false});
        });
    });
    // Opens the payment of the clicked row for viewing or change, as newentry is false. A row
    // without a receipt number is ignored.
    connect(MSHFlexGridPay, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const QString receipt = bill_.payments.cell(index.row(), payment_col::ReceiptNo).trimmed();
        if (receipt.isEmpty())
            return;
        runHandler(this, QStringLiteral("ipdfrm MSHFlexGridPay"), [&] {
            if (!forms().isBuilt(QStringLiteral("frmNewpay"))) {
                notBuilt(QStringLiteral("The payment window"));
                return;
            }
            forms().open(QStringLiteral("frmNewpay"),
                         {{QStringLiteral("newentry"), false},
                          {QStringLiteral("patno"), Text1->text()},
                          {QStringLiteral("pcode"), tpcode->text()},
                          {QStringLiteral("billno"), receipt},
                          {QStringLiteral("typex"), bill_.payments.cell(index.row(), payment_col::Paymode)}},
                         true);
            // The payment may have been changed in its window, so the grid and the balance are
            // read again.
            refreshPayments();
        });
    });
    connect(cmdAttachment, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("ipdfrm cmdAttachment"), [this] {
            if (!forms().isBuilt(QStringLiteral("frmAttachment"))) {
                notBuilt(QStringLiteral("The attachments window"));
                return;
            }
            // Nothing is read again afterwards, since attachments do not enter into the bill's
            // figures.
            forms().open(QStringLiteral("frmAttachment"),
                         {{QStringLiteral("ipd"), ipdno},
                          {QStringLiteral("PNAME"), tpname->text()},
                          {QStringLiteral("frmtype"), QStringLiteral("D")}},
                         false);
        });
    });
    // Adjust Against previous Payments: an earlier receipt credited to this registration, then
    // the lists of refunds and credits read again.
    connect(cmdprvpayment, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("ipdfrm cmdprvpayment"), [this] {
            // The adjustment is tied to the registration number, so a new registration is offered
            // for saving first.
            if (chknewentry())
                return;
            showPrevAdjustmentForm(QString(), 0, true, Text1->text(), tpcode->text());
            refreshPayments();
        });
    });
    // "&Concession Details": the registration's concession lines; their total becomes the
    // concession amount when the user leaves them with OK.
    connect(consdet, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("ipdfrm consdet_Click"), [this] {
            if (!forms().isBuilt(QStringLiteral("consdetails"))) {
                notBuilt(QStringLiteral("The concession details window"));
                return;
            }
            const QVariantMap back =
                forms().open(QStringLiteral("consdetails"), {{QStringLiteral("ipdno"), Text1->text().trimmed()}}, true);
            // Leaving the window with quit set keeps the concession as it was.
            if (back.value(QStringLiteral("quit")).toBool())
                return;
            // Must come before the new amount is set: gather() copies the old text of the
            // concession box into tconsa and would otherwise overwrite it.
            gather();
            bill_.tconsa = Amount::of(back.value(QStringLiteral("Label2")));
            // Marks the amount as set by the program; without this showTotals would leave the old
            // text in the box.
            bill_.concessionShown = ConcessionShown::WorkedOut;
            concessionAmountLeft(bill_);
            showTotals();
        });
    });

    // A new credit note or refund for the open registration, the balance proposed as its amount.
    const auto moneyDocument = [this](bool creditNote) {
        runHandler(this, QStringLiteral("ipdfrm credit note or refund"), [&] {
            if (chknewentry())
                return;
            refreshPayments();
            // A refund is proposed as a positive amount, so a balance of -250 is offered as 250.
            // The credit note gets the balance with its sign.
            if (creditNote)
                showCreditNoteForm(QString(), bill_.tbal, true, Text1->text(), tpcode->text());
            else
                showRefundForm(QString(), bill_.tbal.isNegative() ? -bill_.tbal : bill_.tbal, true, Text1->text(),
                               tpcode->text(), QString());
            refreshPayments();
        });
    };
    // The lambda is copied into each connection because the local variable ends with the
    // constructor.
    connect(btncrnote, &QPushButton::clicked, this, [moneyDocument] { moneyDocument(true); });
    connect(rfnd, &QPushButton::clicked, this, [moneyDocument] { moneyDocument(false); });

    connectRooms();
    connectServices();
    connectRoomGrid();
    connectPackages();
    // The service grid is watched for its function keys, which it would otherwise handle itself
    // before the window sees them.
    MSHFlexGrid1->installEventFilter(this);
    // Watching these boxes is what makes enter() and leave() run for them. A new box with a check
    // needs an entry here or in one of the connect methods, besides its branch in leave().
    for (QWidget* checked :
         std::initializer_list<QWidget*>{Text1, tpcode, Text2, tdept, tcasetype, tpatstatus, Tdisease, tpanel, Tccode,
                                         tconscharge, tconsp, tconsa, tbillno, tdisdttime, troomno, tsurcharge,
                                         Twrelation})
        checked->installEventFilter(this);
    installFormKeys(this);
}

ipdfrm::~ipdfrm() = default;

// Tells the user that a window or print is not available; the callers end their action after it.
void ipdfrm::notBuilt(const QString& what)
{
    msgBox(what + kEntryNotBuilt);
}

// Sets the rights and switches from the user and the settings, hides the pages, and then starts a
// new registration, waits for a number or opens the one given in ipdno. The rights come first
// because openBill narrows some of them for the bill it reads.
void ipdfrm::load()
{
    newRegistration = false;
    // Assumed until checkRegistration finds a discharged patient and asks for the user's right.
    bill_.canEditDischarged = true;
    // Stays set until openBill has filled the window.
    formLoading = true;
    canChangeAdmissionTime = moneyActFree(MoneyAct::IpdAdmissionTime);
    canChangeRoomRate = moneyActFree(MoneyAct::IpdRoomRent);
    // The right to change the admission time covers the discharge time as well.
    tdisdttime->setEnabled(canChangeAdmissionTime);
    tadmdttime->setEnabled(canChangeAdmissionTime);
    billNoEditable = isYes(getTuning(QStringLiteral("SYIPBLCHN")));
    tbillno->setEnabled(billNoEditable);
    thalfday->setChecked(isYes(getTuning(QStringLiteral("sychkalhalf"), QStringLiteral("N"))));
    recordsUnlocked = upperY("syipallwprv", "");
    // Deleting takes both: unlocked records and the right tested below. With either one missing
    // the button is disabled.
    delbt->setEnabled(recordsUnlocked);
    cmdUnlock->setText(recordsUnlocked ? QStringLiteral("&2 Lock Records") : QStringLiteral("&1 Unlock Records"));
    if (!moneyActFree(MoneyAct::IpdDeleteButton))
        delbt->setEnabled(false);
    canChangeServiceName = upperY("syipchnserv", "");
    setServiceEditableColumns();
    askServiceConsultant = upperY("syipaskcon", "");
    showDischarged = upperY("syipshowdis", "");
    hideColumns(MSHFlexGrid1, {service_col::FromDate, service_col::ToDate, service_col::OldEntry});
    // The consultant columns are shown just where the user is asked for a service's consultant.
    MSHFlexGrid1->setColumnHidden(service_col::ConsCode, !askServiceConsultant);
    MSHFlexGrid1->setColumnHidden(service_col::ConsName, !askServiceConsultant);
    // The save buttons, tabs and pages stay hidden until openBill has a bill to show, so nothing
    // can be saved before that.
    savecont->hide();
    okbt->hide();
    TabStrip1->hide();
    for (QGroupBox* frame : frames_)
        frame->hide();
    // The bill number and its date come back in openBill once the bill has a number or is
    // discharged.
    for (QWidget* w : std::initializer_list<QWidget*>{tbillno, tbilldate, lblbilldate, lblbillno})
        w->hide();

    bool answer = false;
    if (ipdno.trimmed().isEmpty()) {
        // Without SYIPNEWDET at Y the question is not asked, answer stays false and the window
        // waits for an existing number.
        if (upperY("SYIPNEWDET", "N"))
            answer = msgBox(QStringLiteral("New Registration Number"), MsgButtons::YesNo, MsgIcon::Question,
                            QStringLiteral("IPD Entry")) == MsgResult::Yes;
        if (answer) {
            newRegistration = true;
            // newIPD ends with gather(), so the bill already holds its number and admission time
            // when the default services are added to it.
            newIPD();
            addDefaultAdmissionServices(bill_, app().currentUser);
            // The services were added to bill_ behind the model's back, so the grid has to be
            // told.
            serviceModel_->refresh();
        } else {
            oldIPD();
        }
    } else {
        Text1->setText(ipdno);
        bool openNow = false;
        // The opening does not depend on this check's result: openBill stops by itself at a number
        // the check left in refusedNumber_.
        checkRegistration(openNow);
        // Guards against reading the bill a second time over one that is already open.
        if (!billOpen_)
            openBill();
    }
    // With N the concession boxes, their captions and the details button are hidden. An openBill
    // that runs after this shows them again for a bill that has a concession.
    if (getTuning(QStringLiteral("SYDCONSP")).toUpper() == u"N") {
        for (QWidget* w : std::initializer_list<QWidget*>{tconsp, tconsa, lblconsp, lblconsa, consdet})
            w->hide();
    }
}

// Waits for the user to type or search for a number; "&Go" or the check of the box leads on from
// there.
void ipdfrm::oldIPD()
{
    SRCH->show();
    Text1->setEnabled(true);
    gobt->setEnabled(true);
}

// Draws a number for a new registration and fills in the starting times. Nothing is stored yet.
void ipdfrm::newIPD()
{
    // The counter's earlier value is kept beside the drawn number, since closeEvent needs both to
    // give the number back.
    reservedIpdNo = nextCounter(QStringLiteral("IPD"), ipdCounterBefore);
    Text1->setText(reservedIpdNo);
    // The server's clock is used so that workstations with differing clocks enter comparable
    // times.
    const QDateTime now = serverDate();
    tadmdttime->setDateTime(now);
    tdisdttime->setDateTime(now);
    gather();
    SRCH->hide();
}

// Makes the window read-only as far as its push buttons go, those inside the pages included.
// Cancel stays so that the window can be left, and "&Go" so that the bill can still be looked at.
// Check boxes are not push buttons and must be disabled separately.
void ipdfrm::disableallbutons()
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b != cancbt && b != gobt)
            b->setEnabled(false);
    }
}

// Checks the number when Text1 is left. An error during the check leaves accepted false, so the
// number then counts as not accepted.
bool ipdfrm::Text1_Validate()
{
    bool accepted = false;
    bool openNow = false; // Yes to editing a discharged patient opens the bill at once
    runHandler(this, QStringLiteral("ipdfrm Text1"), [&] { accepted = checkRegistration(openNow); });
    // Called after the guarded check has ended; gobt_Click has a guard of its own.
    if (accepted && openNow)
        gobt_Click();
    return accepted;
}

// Judges the number in Text1 and returns whether it may be used. A new registration must have a
// number nobody uses, an existing one must be found and, if discharged, be open to this user.
// openNow is set when the user has already agreed to edit, so that the caller need not wait for
// "&Go".
bool ipdfrm::checkRegistration(bool& openNow)
{
    // An empty box is refused for a new registration only; for an existing one it goes on to the
    // lookup with its list.
    if (newRegistration && Text1->text().trimmed().isEmpty()) {
        msgBox(QStringLiteral("PLEASE ENTER AN IPD NO."), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    // The number is padded before the comparison with stored numbers, so a short form typed by the
    // user finds its registration.
    Text1->setText(paddedRegistration(Text1->text()));
    if (newRegistration) {
        // The number was drawn from the counter, but the user can type another one over it, so it
        // is checked against the stored registrations.
        if (registrationExists(Text1->text())) {
            msgBox(QStringLiteral("Bill number already exists"), MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
        ipdno = Text1->text();
    } else {
        CodeLookup lookup;
        lookup.code = Text1->text();
        lookup.keyField = QStringLiteral("PATNO");
        lookup.table = QStringLiteral("bills");
        const QString list = QStringLiteral(
            "select bills.patno AS PATNO,bills.billno,patient.name as name,bills.bdate,bills.cons,discharge from "
            "bills,patient where patient.code=bills.pcode and typ='I' ");
        // The list and the condition below carry the same restriction. With only one of them
        // changed, a number could be typed that the list hides, or picked and then refused.
        lookup.listQuery = SqlFragment(showDischarged ? list : list + QStringLiteral("and discharge <>'Y' "));
        lookup.condition = SqlFragment(showDischarged ? QStringLiteral(" bills.typ='I' ")
                                                      : QStringLiteral(" bills.typ='I' and discharge<>'Y' "));
        lookup.orderField = QStringLiteral("PATNO");
        lookup.listCaption = QStringLiteral("Choose IPD number");
        // A discharged registration that IPD Details does not take is said so, not emptied unasked.
        if (!showDischarged && !Text1->text().trimmed().isEmpty() &&
            lookupField(QStringLiteral("patno"), Text1->text().trimmed(), QStringLiteral("bills"),
                        QStringLiteral("discharge"))
                    .trimmed()
                    .toUpper() == u"Y")
            msgBox(QStringLiteral("This patient is already discharged. Discharged patients are not opened in IPD "
                                  "Details while the setting syipshowdis (\"Show DIscharge PAtient in IPD "
                                  "Details\") is N."),
                   MsgButtons::Ok, MsgIcon::Exclamation);
        const QString chosen = validateCode(lookup);
        // Nothing was chosen, so the box is emptied and there is no number to open.
        if (chosen.trimmed().isEmpty()) {
            Text1->clear();
            return false;
        }
        Text1->setText(paddedRegistration(chosen));
        // Asked for the chosen number, which may differ from the one typed when the user picked
        // from the list.
        const bool discharged =
            lookupField(QStringLiteral("patno"), chosen.trimmed(), QStringLiteral("bills"), QStringLiteral("discharge"))
                .trimmed()
                .toUpper() == u"Y";
        if (discharged) {
            // Kept in the bill, so the answer stays with it after this check.
            bill_.canEditDischarged = mayEditDischarged();
            if (bill_.canEditDischarged) {
                if (msgBox(QStringLiteral("This patient is already discharged. Do you want to edit "),
                           MsgButtons::YesNo, MsgIcon::Question, {}, 2) != MsgResult::Yes) {
                    refusedNumber_ = Text1->text(); // "&Go" does not open it either
                    return false;
                }
                // The box took the click that would have pressed "&Go".
                openNow = true;
            } else {
                msgBox(QStringLiteral("This patient is already discharged. Please consult manager to change "),
                       MsgButtons::Ok, MsgIcon::Exclamation);
                // The user may still look at the bill: the check goes on and accepts the number,
                // but with "&Go" and Cancel as the remaining buttons.
                disableallbutons();
                // The discharge check box is not reached by disableallbutons. openBill does not
                // enable it again, as it can only narrow its state.
                tdisch->setEnabled(false);
                procBill->setEnabled(false);
            }
        }
        gobt->setEnabled(true);
        ipdno = Text1->text();
    }
    // A number that passes clears an earlier refusal, so answering Yes at a second try lets the
    // same registration open.
    refusedNumber_.clear();
    return !Text1->text().trimmed().isEmpty();
}

// Asks whether to take a bill from the user who holds it. Without the right the answer is No and
// no question is shown.
bool ipdfrm::takeOverMark(const EditMark& mark)
{
    if (!moneyActFree(MoneyAct::TakeOverEditMark))
        return false;
    // The C locale writes English month names whatever the workstation's language, and a mark
    // without a valid time is still described in words.
    const QString since = mark.since.isValid() ? QLocale::c().toString(mark.since, QStringLiteral("dd/MMM/yyyy H:mm"))
                                               : QStringLiteral("an unknown time");
    return msgBox(QStringLiteral("The bill has been held by ") + mark.holder.trimmed() + QStringLiteral(" since ") +
                      since + QStringLiteral(". If that workstation has stopped, do you want to take the bill over?"),
                  MsgButtons::YesNo, MsgIcon::Question, {}, 2) == MsgResult::Yes;
}

// Opens the bill once. A second press would otherwise read it again over the user's changes.
void ipdfrm::gobt_Click()
{
    if (billOpen_)
        return;
    runHandler(this, QStringLiteral("ipdfrm gobt"), [this] { openBill(); });
}

// Brings the chosen bill into the window and reveals the pages. Each early return leaves Text1
// enabled and billOpen_ false, so another number can be tried.
void ipdfrm::openBill()
{
    if (newRegistration) {
        const QDateTime now = serverDate();
        // Seconds are dropped, as the box shows minutes: 14:37:52 is entered as 14:37.
        tbdttime->setDateTime(localDateTime(now.date(), QTime(now.time().hour(), now.time().minute())));
    } else {
        // A number the check refused (the discharged patient's "Do you want to edit" answered No)
        // is not opened by "&Go" either.
        if (!refusedNumber_.isEmpty() && Text1->text() == refusedNumber_) {
            trySetFocus(Text1);
            return;
        }
        if (moneyActFree(MoneyAct::DeleteIpdRegistration))
            delbt->show();
        // Opening needs just the number in the bill; the rest of bill_ is filled by the call.
        bill_.Text1 = Text1->text();
        IpdOpening opening = openIpdBill(bill_, app().currentUser);
        // Nothing is shown here and the window goes on waiting for a number.
        if (opening.outcome == OpenOutcome::NotFound)
            return;
        if (opening.outcome == OpenOutcome::Held) {
            msgBox(heldMessage(opening.mark), MsgButtons::Ok, MsgIcon::Critical);
            if (!takeOverMark(opening.mark)) {
                trySetFocus(Text1);
                return;
            }
            // The second call carries the very mark the user was shown and agreed to take over. A
            // copy is made because opening is assigned from that call.
            const EditMark shown = opening.mark;
            opening = openIpdBill(bill_, app().currentUser, &shown);
            if (opening.outcome != OpenOutcome::Opened)
                return;
        }
        // Kept in the window as well, because gather() writes the window's value back into the
        // bill.
        consauth = bill_.consauth;
        // scatter() fills the header boxes and totals; refreshFromBill() then redraws the grids.
        scatter();
        refreshFromBill();
        // Can disable the box but not enable it: a box that checkRegistration has already disabled
        // stays so.
        tdisch->setEnabled(!opening.dischargeClosed && tdisch->isEnabled());
        const bool hasBillNo = !bill_.tbillno.trimmed().isEmpty();
        // A stored bill number is fixed. A disabled box also tells closeEvent that there is no
        // drawn number to give back.
        if (hasBillNo)
            tbillno->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{tbillno, tbilldate, lblbilldate, lblbillno})
            w->setVisible(hasBillNo || bill_.tdisch);
        // A concession already on the bill has to be visible, even where the setting normally
        // hides these boxes.
        if (bill_.tconsa > Amount()) {
            for (QWidget* w : std::initializer_list<QWidget*>{tconsp, tconsa, lblconsp, lblconsa, consdet})
                w->show();
        }
        // The package dates can be changed only while the bill has a package.
        const bool package = !bill_.tpackage.trimmed().isEmpty();
        tpackdatefrom->setEnabled(package);
        tpackdateto->setEnabled(package);
        if (!bill_.tpname.isEmpty())
            setWindowTitle(QStringLiteral("IPD Entry for ") + bill_.tpname.trimmed());
    }
    // From here the number belongs to the open bill, and changing it would save the bill under
    // another registration.
    Text1->setEnabled(false);
    TabStrip1->show();
    TabStrip1->setCurrentIndex(0);
    // Called directly because the tab bar sends no signal when its index is already 0, which would
    // leave every page hidden.
    TabStrip1_Click(1);
    gobt->hide();
    SRCH->hide();
    okbt->show();
    savecont->show();
    cancbt->show();
    formLoading = false;
    // Set at the very end, so an error on the way leaves "&Go" usable for another try.
    billOpen_ = true;
}

// Shows the page of the tab, counted from 1, hides the others and puts the focus on the page's
// first control. Some pages bring their figures up to date first.
void ipdfrm::TabStrip1_Click(int tab)
{
    // Frame 0 belongs to tab 1, hence the difference of one.
    for (int i = 0; i < frames_.size(); ++i)
        frames_[i]->setVisible(i == tab - 1);
    switch (tab) {
    case 1:
        setFocusIfVisible(tbdttime);
        break;
    case 2:
        setFocusIfVisible(tadmdttime);
        break;
    case 3:
        setFocusIfVisible(TrnsRoom);
        break;
    case 4: {
        // Every line's amount, used or not.
        Amount total;
        for (const BillRow& row : bill_.services.rows())
            total += row.amount(service_col::Amount);
        // The total is worked out when the page is shown and is written to the label alone, not to
        // the bill.
        lbamtser->setText(total.text());
        // A current cell is needed so that the keyboard acts on the first line at once.
        MSHFlexGrid1->setCurrentIndex(serviceModel_->index(0, service_col::Service));
        setFocusIfVisible(MSHFlexGrid1);
        break;
    }
    case 5:
    case 6:
        // The money pages show the payments as they stand now. A failure here is only logged: the
        // page is shown all the same.
        runGuarded(
            [this] { refreshPayments(); },
            [this](const Error& e) {
                setCurrentError(e);
                writeLog(this, 1, QStringLiteral("INSIDE TABSTIP CLICK "), false);
            });
        // The casts give both branches one type; a push button and a check box pointer have no
        // common type by themselves.
        setFocusIfVisible(tab == 5 ? static_cast<QWidget*>(addPay) : static_cast<QWidget*>(tdisch));
        break;
    case 7:
        setFocusIfVisible(topdttime);
        break;
    default:
        break;
    }
}

// Pairs a member of IpdBill with its box, so that gather() and scatter() walk one list and cannot
// drift apart. A new text box that is plainly copied needs one line here.
QList<std::pair<QString IpdBill::*, QLineEdit*>> ipdfrm::textFields() const
{
    // The header boxes and the bill fields they stand for, both ways.
    return {{&IpdBill::tpcode, tpcode},
            {&IpdBill::tpname, tpname},
            {&IpdBill::Text2, Text2},
            {&IpdBill::tcommbill, tcommbill},
            {&IpdBill::txtInsCompCode, txtInsCompCode},
            {&IpdBill::tpolicyno, tpolicyno},
            {&IpdBill::tcasetype, tcasetype},
            {&IpdBill::tpanel, tpanel},
            {&IpdBill::tdept, tdept},
            {&IpdBill::Txtroomcat, Txtroomcat},
            {&IpdBill::Tdisease, Tdisease},
            {&IpdBill::Tccode, Tccode},
            {&IpdBill::tcname, tcname},
            {&IpdBill::tpanelid, tpanelid},
            {&IpdBill::Tdiab, Tdiab},
            {&IpdBill::Tallergy, Tallergy},
            {&IpdBill::tpatstatus, tpatstatus},
            {&IpdBill::thyp, thyp},
            {&IpdBill::tconscharge, tconscharge},
            {&IpdBill::tsurcharge, tsurcharge},
            {&IpdBill::Tprocedure, Tprocedure},
            {&IpdBill::twitness, twitness},
            {&IpdBill::Twaddress, Twaddress},
            {&IpdBill::Twrelation, Twrelation},
            {&IpdBill::twt, twt},
            {&IpdBill::twtdis, twtdis},
            {&IpdBill::tdiscussion, tdiscussion},
            {&IpdBill::tdisby, tdisby},
            {&IpdBill::tnodays, tnodays},
            {&IpdBill::tbillno, tbillno},
            {&IpdBill::tpackage, tpackage},
            {&IpdBill::troomno, troomno},
            {&IpdBill::troomcharges, troomcharges}};
}

// Copies the boxes into bill_ and returns it, so that a caller can write panelChanged(gather()).
// The grids need no copying, as they work on the bill itself, and the calculated totals are left
// as they are.
IpdBill& ipdfrm::gather()
{
    IpdBill& b = bill_;
    b.Text1 = Text1->text();
    b.tbdttime = tbdttime->dateTime();
    b.tadmdttime = tadmdttime->dateTime();
    b.tdisdttime = tdisdttime->dateTime();
    b.topdttime = topdttime->dateTime();
    b.tbilldate = tbilldate->dateTime();
    b.tpackdatefrom = tpackdatefrom->dateTime();
    b.tpackdateto = tpackdateto->dateTime();
    for (const auto& [field, box] : textFields())
        b.*field = box->text();
    // The concession boxes as typed: the percentage as its number, the amount by the amount it
    // reads as (a text that reads as none counts 0, as the net payable has always taken it).
    b.tconsp = toNumber(tconsp->text());
    b.tconsa = Amount::rounded(toNumber(tconsa->text()));
    // An empty concession box is told apart from a typed 0, although both read as an amount of
    // zero. This also replaces a WorkedOut mark, so a rule that sets the amount must run after
    // gather().
    b.concessionShown = tconsa->text().isEmpty() ? ConcessionShown::Blank : ConcessionShown::Typed;
    b.tdissumm = tdissumm->toPlainText();
    b.tdisch = tdisch->isChecked();
    // Written back from the window's copy, which openBill took from the bill.
    b.consauth = consauth;
    return b;
}

// The reverse of gather(), used after a bill has been read. It also fills the names beside the
// codes, which gather() does not read back.
void ipdfrm::scatter()
{
    const IpdBill& b = bill_;
    Text1->setText(b.Text1);
    tbdttime->setDateTime(b.tbdttime);
    tadmdttime->setDateTime(b.tadmdttime);
    tdisdttime->setDateTime(b.tdisdttime);
    topdttime->setDateTime(b.topdttime);
    tbilldate->setDateTime(b.tbilldate);
    tpackdatefrom->setDateTime(b.tpackdatefrom);
    tpackdateto->setDateTime(b.tpackdateto);
    for (const auto& [field, box] : textFields())
        box->setText(b.*field);
    tconsp->setText(numberText(b.tconsp));
    // A concession left blank is shown blank and not as 0, so that the next gather() finds it
    // blank again.
    tconsa->setText(b.concessionShown == ConcessionShown::Blank ? QString() : b.tconsa.text());
    tdissumm->setPlainText(b.tdissumm);
    sname->setText(b.sname);
    lblconsname->setText(b.lblconsname);
    lblsurname->setText(b.lblsurname);
    lblpackage->setText(b.lblpackage);
    tdisch->setChecked(b.tdisch);
    // Once a room is on the bill its number is no longer typed here; the room page has the
    // transfer for that.
    if (!b.troomno.isEmpty())
        troomno->setEnabled(false);
    showTotals();
}

// Writes the calculated figures into their boxes and works nothing out itself, so the rules must
// have run on bill_ before it. It does not read the boxes either.
void ipdfrm::showTotals()
{
    IpdBill& b = bill_;
    // The fields are held as pointers beside their boxes, so one loop serves them all and reads
    // the values as they are now.
    const std::pair<const Amount*, QLineEdit*> totals[] = {
        {&b.tothser, tothser},   {&b.troomfac, troomfac}, {&b.troomrent, troomrent}, {&b.ttotamt, ttotamt},
        {&b.tdptcons, tdptcons}, {&b.tnetp, tnetp},       {&b.TPAID, TPAID},         {&b.tcrnote, tcrnote},
        {&b.trefamt, trefamt},   {&b.tbal, tbal}};
    for (const auto& [field, box] : totals)
        box->setText(field->text());
    lblservicetaxamount->setText(b.lblservicetaxamount.text());
    // The concession box keeps the clerk's text until a rule writes the amount.
    if (b.concessionShown == ConcessionShown::WorkedOut)
        tconsa->setText(b.tconsa.text());
    else if (b.concessionShown == ConcessionShown::MadeZero)
        tconsa->setText(QStringLiteral("0"));
    // The mark is used up after one showing. An amount of 150 set by a rule is written once, and
    // text typed after that is not overwritten by the next call. Blank stays Blank, since nothing
    // was typed.
    if (b.concessionShown != ConcessionShown::Blank)
        b.concessionShown = ConcessionShown::Typed;
}

// Used after rules or reads that changed the bill's rows. The header boxes are not touched, so
// text typed there survives.
void ipdfrm::refreshFromBill()
{
    for (BillGridModel* model : {serviceModel_, roomModel_, packageModel_, paymentModel_})
        model->refresh();
    showTotals();
}

// Shows a rule's message and puts the focus on the box it concerns, which the rule names by the
// widget's object name.
void ipdfrm::showRefusal(const Refusal& refusal)
{
    msgBox(refusal.message, MsgButtons::Ok, refusal.icon);
    // The patient code lies on the first page. That page is shown first, because a box on a hidden
    // page cannot take the focus.
    if (refusal.field == u"tpcode")
        frmBill->setVisible(true);
    // The name has to match the one given when the box was built; renaming a box there means
    // changing the rules that mention it.
    if (!refusal.field.isEmpty())
        setFocusIfVisible(findChild<QWidget*>(refusal.field));
}

// Gathers the boxes, saves the bill and reports what went wrong. It returns true only when the
// save went through; a refusal or a handled error is shown here, so the callers simply stop on
// false.
bool ipdfrm::billsave()
{
    bool saved = false;
    gather();
    try {
        // The namespace must be written out: inside the class the bare name finds this method and
        // not the save function. undecided_ goes along so that a save whose outcome is not known
        // can be settled when the window closes.
        const IpdBillSave result = vitalora::billsave(bill_, app().currentUser, &undecided_);
        if (result.refusal.refused())
            showRefusal(result.refusal);
        // Taken from the result and not from the absence of a refusal, so the save itself has the
        // last word.
        saved = result.saved;
    } catch (const Error& e) {
        // Nothing of the save stays; the window keeps every line it had. A rule's refusal (a rate
        // the rate row refuses, a closed day) is only shown, in its own words.
        if (isRefusal(e)) {
            // A refusal is an expected answer of a rule and is therefore not logged as an error.
            msgBox(e.description(), MsgButtons::Ok, MsgIcon::Exclamation);
            refreshFromBill();
            return false;
        }
        setCurrentError(e);
        writeLog(this, 1, QStringLiteral("inside save IPD patno ") + Text1->text(), false);
        // A full disk gets its own wording; for other errors the text is empty and the description
        // and source are shown.
        const QString full = diskFullLine(e);
        msgBox(full.isEmpty() ? QStringLiteral("inside save bill err.Description ") + e.description() + QLatin1Char(' ') +
                                    e.source()
                              : full,
               MsgButtons::Ok, MsgIcon::Critical);
    }
    // Reached after a success, a refusal and an error alike, so the window shows the bill in the
    // state the save left it.
    refreshFromBill();
    return saved;
}

// Sees the events of the watched controls before they do. It takes the service grid's function
// keys and turns focus changes into enter() and leave().
bool ipdfrm::eventFilter(QObject* watched, QEvent* event)
{
    // A key that functionKey has used ends here; other keys go on to the grid.
    if (watched == MSHFlexGrid1 && event->type() == QEvent::KeyPress && functionKey(static_cast<QKeyEvent*>(event)))
        return true;
    // Skipped while a check runs: a message box that closes gives the focus back to a box, which
    // must not count as the user entering it.
    if (event->type() == QEvent::FocusIn && !checking_)
        runHandler(this, QStringLiteral("ipdfrm ") + watched->objectName(), [&] { enter(watched); });
    // The check is left out while another one runs, when the window is not visible, and where
    // isCheckedLeave says no; it is given the Cancel button, so that leaving for it can be told
    // apart.
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), cancbt)) {
        // leave() may open messages and lists that move the focus. The flag keeps those moves from
        // starting a check within the check.
        checking_ = true;
        runHandler(this, QStringLiteral("ipdfrm ") + watched->objectName(), [&] { leave(watched); });
        checking_ = false;
    }
    // The event goes on in any case, so the box still draws its cursor and handles the focus as
    // usual.
    return QWidget::eventFilter(watched, event);
}

// Handles keys that the focused control has not used. Escape acts exactly as the Cancel button
// does.
void ipdfrm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancelPressed = true;
        closeWindow();
        return;
    }
    // Function keys pressed outside the service grid arrive here; those pressed in the grid are
    // taken by eventFilter first.
    if (functionKey(event))
        return;
    QWidget::keyPressEvent(event);
}

void ipdfrm::closeWindow()
{
    // Set and not cleared again, since the window does not come back after this.
    checking_ = true; // no leave check while the window goes
    closeFormWindow(this);
}

// Gives back what the window holds: drawn numbers that were not used, and then the edit mark. Each
// step has its own guard, so a failure in one does not keep the others from running.
void ipdfrm::closeEvent(QCloseEvent* event)
{
    // The event can arrive more than once for the same window, and the numbers must be given back
    // a single time.
    if (!closed_) {
        closed_ = true;
        // A bill whose outcome the server has not told yet is asked after first: saved, its
        // numbers stay with it.
        const auto giveNumbersBack = [this] {
            runHandler(this, QStringLiteral("ipdfrm close"), [this] {
                // Three things must hold: the user cancelled, there is a bill number, and its box
                // is still enabled. A stored number has its box disabled in openBill, and "&Done
                // && Proceed" disables it after the save.
                if (cancelPressed && !tbillno->text().trimmed().isEmpty() && tbillno->isEnabled())
                    releaseCounter(QStringLiteral("BIL"), billCounterBefore, reservedBillNo);
            });
            runHandler(this, QStringLiteral("ipdfrm close"), [this] {
                // An existing registration drew no number from the IPD counter.
                if (!newRegistration)
                    return;
                if (cancelPressed) {
                    // After a cancel the drawn number is given back, whatever was typed in the
                    // box.
                    releaseCounter(QStringLiteral("IPD"), ipdCounterBefore, reservedIpdNo);
                    return;
                }
                // The comparison is between texts, so it follows the numbers only when both are
                // padded to the same length: "0100" is above "0099", but "100" is below "99".
                const QString typed = Text1->text().trimmed().toUpper();
                const QString reserved = reservedIpdNo.trimmed().toUpper();
                // The drawn number was kept, so the counter already stands where it should.
                if (typed == reserved)
                    return;
                // With a higher number typed, that number is passed on in place of the counter's
                // earlier value; with a lower one the earlier value is passed, as after a cancel.
                if (typed > reserved)
                    releaseCounter(QStringLiteral("IPD"), Text1->text(), reservedIpdNo);
                else
                    releaseCounter(QStringLiteral("IPD"), ipdCounterBefore, reservedIpdNo);
            });
            return QStringList();
        };
        // The numbers are not released directly but through undecided_, which first settles
        // whether an uncertain save went through.
        runHandler(this, QStringLiteral("ipdfrm close"), [&] { undecided_.closeAndTell(giveNumbersBack); });
        // Comes after the numbers. The token is the one this window received when it opened the
        // bill, and it is empty after a deletion.
        runHandler(this, QStringLiteral("ipdfrm close"), [this] { releaseEditMark(Text1->text(), bill_.markToken); });
    }
    QWidget::closeEvent(event);
}

// Makes the window available by name, together with the windows that belong to it, so that forms()
// can open them.
void registerIpdEntryForm()
{
    registerServiceTaxForm();
    registerPackageForm();
    registerFinalizeAndSummaryForms();
    registerForm(QStringLiteral("ipdfrm"), {[](const QVariantMap& members) -> QWidget* {
                                                auto* form = new ipdfrm;
                                                // The number is set while the window is being made,
                                                // because load() chooses between a new and an
                                                // existing registration by it. A missing member
                                                // gives an empty number.
                                                form->ipdno = members.value(QStringLiteral("ipdno")).toString();
                                                return form;
                                            },
                                            {},
                                            loadOf(&ipdfrm::load)});
}

} // namespace vitalora
