/*
 * Builds the window of the balance payment report and, from the same widgets, its patient balance
 * variant: it gathers the choices, shows the result in a grid and hands the shown rows to
 * printing. The constructor only lays out and connects the controls; load() must follow it to set
 * the starting choices, the remembered values and the widths. Show turns the widgets into a
 * BalanceSelection, has it checked, fetches the rows and keeps rows and selection together in
 * rows_ and shownSelection_, after which the main choices are locked until Cancel. Printing works
 * from those two members and from widths read at that moment, not from the grid. Whether cmdshow
 * and cmdAdvance are enabled is also read as state by the handlers that switch the panel box and
 * the advanced pickers.
 */
#include "reports/balance_report_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "reportkit/report_form_widgets.h"
#include "ui/code_validation.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

namespace vitalora {

namespace {

// Converts twips to pixels at 15 to the pixel and cuts off the fraction: 12200 gives 813 and 8700
// gives 580.
constexpr int balanceTwips(double value) { return int(value / 15); }

// Headings of the sixteen grid columns in the balance payment layout. The cells in fillGrid()
// follow this order, and fitColumns(), the right-aligned range 7 to 12 and the hidden column 15
// refer to it by index, so a column moved here must be moved there too.
const char* const kBalanceGridColumns[] = {"pcode",     "PatNo",   "PatientName", "BillNo",    "OPD Date",
                                           "Discharge Date", "Type", "Amount",   "Paid",      "Credit",
                                           "Refund",    "DebitNote", "Balance",   "PanelName", "OPDReceipt",
                                           "COLMARK"};
// Captions of the first thirteen width boxes, in the order of BalanceWidths::len.
// patientBalanceLayout() finds some of these labels by their text, so a caption changed here has
// to be changed there as well.
const char* const kBalanceWidthLabels[] = {"Patno",   "Name",  "Bdate",  "Type",    "Amount", "Paid Amt.", "Credit Amt.",
                                           "Refund",  "Balance", "Billno", "DisDate", "Pcode", "Panel"};
const QColor kOwedToPatient(255, 255, 0);
const QColor kPatientTotal(224, 224, 224);
const QColor kGrandTotal(0, 255, 0);

QRadioButton* balanceOption(QWidget* parent, const QString& caption, const char* name, int x, int y, int w = 120)
{
    return place(new QRadioButton(caption, parent), name, x, y, w);
}

// Lays a row of controls out from x, each at least as wide as its text needs, so that no caption
// runs into the control beside it.
void layRow(const QList<QWidget*>& row, int x)
{
    for (QWidget* w : row) {
        // The set width is a lower limit only. In a row starting at 6, a control set to 110 whose
        // text needs 130 becomes 130 wide, and the next one starts at 6 + 130 + 4 = 140.
        const int width = std::max(w->width(), w->sizeHint().width());
        w->setGeometry(x, w->y(), width, w->height());
        x += width + 4;
    }
}

QDateEdit* balanceDate(QWidget* parent, const char* name, int x, int y)
{
    auto* d = place(new QDateEdit(QDate::currentDate(), parent), name, x, y, 110);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// Formats the amounts of both grid layouts, so its fixed arguments apply to both. The patient
// balance layout passes showZero as true, the balance payment layout as false.
QString balanceAmountCell(double value, bool showZero)
{
    return formatAmount(value, amount::Decimals, false, showZero, 0, false, true, 2);
}

}  // namespace

// Creates the widgets of the balance payment layout whatever the layout asked for; the patient
// balance layout is made afterwards by changing and hiding them. No radio button of the balance
// payment layout is checked here, which is why load() has to run before the form is used.
frmrepbalance::frmrepbalance(BalanceReportLayout layout, QWidget* parent) : QWidget(parent), layout_(layout)
{
    setObjectName(QStringLiteral("frmrepbalance"));
    setWindowTitle(QStringLiteral("Balance Payment Report"));
    // This comes to 813 by 580 pixels, just above the limits of 808 by 578 that followSize()
    // tests, so the layout is adjusted once at the built size as well.
    resize(balanceTwips(12200), balanceTwips(8700));

    auto* title = place(new QLabel(QStringLiteral("Balance Payment Report"), this), "Label3", 16, 6, 400, 24);
    QFont big = title->font();
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    place(new QLabel(QStringLiteral("This report gives the balance payment of OPD or IPD patients depending on the "
                                    "users choice."),
                     this),
          "Label4", 16, 30, 700, 20);

    place(new QLabel(QStringLiteral("From Date"), this), "Label5", 16, 56, 70);
    fdate1 = balanceDate(this, "fdate1", 90, 56);
    place(new QLabel(QStringLiteral("To "), this), "Label6", 210, 56, 30);
    tdate1 = balanceDate(this, "tdate1", 240, 56);
    place(new QLabel(QStringLiteral("As On"), this), "Label7", 360, 56, 50);
    kvdate1 = balanceDate(this, "kvdate1", 410, 56);
    place(new QLabel(QStringLiteral("Type"), this), "Label8", 16, 86, 70);
    PTYPE = place(new QComboBox(this), "PTYPE", 90, 86, 110);
    PTYPE->addItems({QStringLiteral("BOTH"), QStringLiteral("OPD"), QStringLiteral("IPD")});
    place(new QLabel(QStringLiteral("Patient Type"), this), "Label9", 210, 86, 90);
    PatTyp = place(new QComboBox(this), "PatTyp", 300, 86, 110);
    PatTyp->addItems({QStringLiteral("BOTH"), QStringLiteral("CASH"), QStringLiteral("CREDIT")});

    // The four options share this box as parent, and Qt makes radio buttons of one parent
    // exclusive, so they need no button group.
    auto* panels = place(new QGroupBox(this), "Frame1", 16, 112, 640, 40);
    panelFrame_ = panels;
    optall = balanceOption(panels, QStringLiteral("All Patient"), "optall", 8, 10);
    optreg = balanceOption(panels, QStringLiteral("Regular"), "optreg", 130, 10);
    optpanel = balanceOption(panels, QStringLiteral("Select Panel"), "optpanel", 252, 10);
    optallpanel = balanceOption(panels, QStringLiteral("All Panels"), "optallpanel", 374, 10);
    cmdpanel = button(QStringLiteral("Select Panel"), "cmdpanel", panels);
    cmdpanel->setGeometry(500, 8, 120, 26);

    const int buttonsY = 160;
    cmdAdvance = button(QStringLiteral("Advance"), "cmdAdvance", this);
    cmdAdvance->setGeometry(16, buttonsY, 90, 28);
    cmdshow = button(QStringLiteral("Show"), "cmdshow", this);
    cmdshow->setGeometry(116, buttonsY, 90, 28);
    cmdcancel = button(QStringLiteral("Cancel"), "cmdcancel", this);
    cmdcancel->setGeometry(216, buttonsY, 90, 28);
    Command2 = button(QStringLiteral("Exit"), "Command2", this);
    Command2->setGeometry(316, buttonsY, 90, 28);
    place(new QLabel(QStringLiteral("Payable: Paid to Patients    Receivable: Received From Patient"), this),
          "Label10", 420, buttonsY + 4, 400);

    // Below the buttons and the legend, over the grid's place.
    frameAdvanceOPDIPD = place(new QGroupBox(this), "frameAdvanceOPDIPD", balanceTwips(2160), 196, 560, 276);
    auto* opdFrame = place(new QGroupBox(QStringLiteral("Filter OPD Selection"), frameAdvanceOPDIPD), "Frame4", 8, 8,
                           544, 110);
    auto* opdKinds = new QButtonGroup(this);
    optOPDAll = balanceOption(opdFrame, QStringLiteral("All OPD"), "optOPDAll", 8, 20);
    optOPDCardAll = balanceOption(opdFrame, QStringLiteral("All Card Patients "), "optOPDCardAll", 130, 20, 140);
    optOPDGeneral = balanceOption(opdFrame, QStringLiteral("OPD Billing"), "optOPDGeneral", 280, 20);
    for (QRadioButton* o : {optOPDAll, optOPDCardAll, optOPDGeneral})
        opdKinds->addButton(o);
    // Speciality and Users each sit in a group box of their own, so that their pairs of options
    // are exclusive among themselves and leave the OPD kind above untouched.
    auto* speciality = place(new QGroupBox(QStringLiteral("Speciality"), opdFrame), "Frame5", 8, 46, 260, 56);
    optopdSplityAll = balanceOption(speciality, QStringLiteral("All OPD"), "optopdSplityAll", 6, 22, 80);
    optopdSplitySel = balanceOption(speciality, QStringLiteral("Selected"), "optopdSplitySel", 90, 22, 80);
    cmdSelectSpeciality = button(QStringLiteral("&Select"), "cmdSelectSpeciality", speciality);
    cmdSelectSpeciality->setGeometry(176, 20, 76, 26);
    auto* users = place(new QGroupBox(QStringLiteral("Users"), opdFrame), "Frame6", 276, 46, 260, 56);
    optAllUser = balanceOption(users, QStringLiteral("All User"), "optAllUser", 6, 22, 80);
    optSelUser = balanceOption(users, QStringLiteral("Selected"), "optSelUser", 90, 22, 80);
    cmdSelectUser = button(QStringLiteral("&Select"), "cmdSelectUser", users);
    cmdSelectUser->setGeometry(176, 20, 76, 26);
    auto* ipdFrame = place(new QGroupBox(QStringLiteral("Filter IPD Selection"), frameAdvanceOPDIPD), "Frame7", 8,
                           122, 544, 60);
    // Departments and case types are two separate choices within one parent. Without a button
    // group for each pair, Qt would treat the four buttons as one choice, and picking a case type
    // option would clear the department option.
    auto* departments = new QButtonGroup(this);
    optIPDDepAll = balanceOption(ipdFrame, QStringLiteral("All Departments"), "optIPDDepAll", 6, 24, 110);
    optIPDDepSel = balanceOption(ipdFrame, QStringLiteral("Selected"), "optIPDDepSel", 118, 24, 76);
    departments->addButton(optIPDDepAll);
    departments->addButton(optIPDDepSel);
    cmdSelDep = button(QStringLiteral("&Select"), "cmdSelDep", ipdFrame);
    cmdSelDep->setGeometry(196, 22, 70, 26);
    auto* cases = new QButtonGroup(this);
    optIPDCaseAll = balanceOption(ipdFrame, QStringLiteral("All Case Types"), "optIPDCaseAll", 276, 24, 110);
    optIPDCaseSel = balanceOption(ipdFrame, QStringLiteral("Selected"), "optIPDCaseSel", 388, 24, 76);
    cases->addButton(optIPDCaseAll);
    cases->addButton(optIPDCaseSel);
    cmdCaseSel = button(QStringLiteral("&Select"), "cmdCaseSel", ipdFrame);
    cmdCaseSel->setGeometry(466, 22, 70, 26);
    // Replaces the x positions given above with ones worked out from the captions; the widths
    // given there remain as the least widths. It has to run after all six controls exist.
    layRow({optIPDDepAll, optIPDDepSel, cmdSelDep, optIPDCaseAll, optIPDCaseSel, cmdCaseSel}, 6);
    auto* show = place(new QGroupBox(QStringLiteral("Show Payment"), frameAdvanceOPDIPD), "Frame8", 8, 186, 270, 56);
    optallpay = balanceOption(show, QStringLiteral("All"), "optallpay", 6, 24, 50);
    optpayable = balanceOption(show, QStringLiteral("Payable"), "optpayable", 60, 24, 90);
    optreceivable = balanceOption(show, QStringLiteral("Receivable"), "optreceivable", 154, 24, 100);
    auto* consultants = place(new QGroupBox(QStringLiteral("Consultant"), frameAdvanceOPDIPD), "Frame9", 282, 186,
                              270, 56);
    optallcons = balanceOption(consultants, QStringLiteral("All Consultant"), "optallcons", 6, 24, 110);
    optselcons = balanceOption(consultants, QStringLiteral("Selected"), "optselcons", 118, 24, 76);
    cmdconsdel = button(QStringLiteral("Select"), "cmdconsdel", consultants);
    cmdconsdel->setGeometry(196, 22, 66, 26);
    chkshowpcode =
        place(new QCheckBox(QStringLiteral("Show Patient Wise"), frameAdvanceOPDIPD), "chkshowpcode", 14, 248, 150);
    cmdHideAdvanced = button(QStringLiteral("Hide"), "cmdHideAdvanced", frameAdvanceOPDIPD);
    cmdHideAdvanced->setGeometry(470, 0, 80, 20);
    frameAdvanceOPDIPD->hide();

    // The grid lies where the advanced frame opens, and as the later sibling it is stacked above
    // that frame. The two are kept from showing together: cmdshow_Click() hides the frame and
    // disables cmdAdvance before the grid appears.
    flexgrid = place(new QTableWidget(this), "flexgrid", 16, 196, balanceTwips(11800), balanceTwips(5400));
    flexgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexgrid->setWordWrap(false);
    flexgrid->verticalHeader()->hide();
    flexgrid->hide();

    // Created after the grid, so Qt stacks it on top and F5 can open it over a filled grid.
    widthPanel = place(new QGroupBox(QStringLiteral("SaveLength For Report"), this), "Frame10", balanceTwips(1500),
                       balanceTwips(2000), 560, 190);
    // Allows up to three digits and also an empty box, so a width is typed as 0 to 999 or left
    // blank, with no sign and no decimals.
    auto* numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this);
    // Places box i in rows of five, its caption above it. Box 13 (OPD Receipt) falls in column 13
    // % 5 = 3 and row 13 / 5 = 2, so x = 8 + 3 * 110 = 338 and y = 22 + 2 * 44 = 110.
    auto widthBox = [&](const char* name, const char* label, int i) {
        const int x = 8 + (i % 5) * 110;
        const int y = 22 + (i / 5) * 44;
        place(new QLabel(QString::fromLatin1(label), widthPanel), "", x, y, 100, 18);
        auto* box = edit(widthPanel, name, x, y + 18, 90);
        box->setValidator(numbers);
        return box;
    };
    for (int i = 0; i < 13; ++i)
        len[i] = widthBox(QStringLiteral("len%1").arg(i + 1).toLatin1().constData(), kBalanceWidthLabels[i], i);
    kvoprec = widthBox("kvoprec", "OPD Receipt", 13);
    txtdb = widthBox("txtdb", "Debit Note", 14);
    // Sets the names len1 to len13 from strings that the objects hold themselves; the bytes passed
    // to widthBox() above live only until the end of that statement.
    for (int i = 0; i < 13; ++i)
        len[i]->setObjectName(QStringLiteral("len%1").arg(i + 1));
    auto* saveWidths = button(QStringLiteral("Save"), "Command1", widthPanel);
    saveWidths->setGeometry(460, 150, 90, 28);
    widthPanel->hide();

    framebottoom = place(new QWidget(this), "framebottoom", 16, height() - 46, 560, 40);
    PrintFrame1 = new ZevPrintFrame(framebottoom);
    PrintFrame1->setGeometry(0, 4, 360, 34);
    PrintFrame1->reportForm = this;
    // The print frame calls back with the chosen output kinds; printreport() uses the first of
    // them. The frame stays hidden until DisableALL() shows it, so printing is offered only once
    // there are rows.
    PrintFrame1->printreport = [this](const QList<qint16>& kinds) { printreport(kinds); };
    PrintFrame1->hide();
    place(new QLabel(QStringLiteral("F5: Adjust Widths"), framebottoom), "Label11", 384, 10, 160);

    // The button depends on optpanel alone. Moving from it to optallpanel needs no connection of
    // its own, because optpanel then toggles off and its own handler runs.
    connect(optall, &QRadioButton::toggled, this, [this] { cmdpanel->setEnabled(optpanel->isChecked()); });
    connect(optreg, &QRadioButton::toggled, this, [this] { cmdpanel->setEnabled(optpanel->isChecked()); });
    connect(optpanel, &QRadioButton::toggled, this, [this] { cmdpanel->setEnabled(optpanel->isChecked()); });
    // Both buttons of a pair report a change, so the handler runs twice for one click. That is
    // harmless, as it works out the enabled states afresh from what is checked.
    for (QRadioButton* o : {optopdSplityAll, optopdSplitySel, optIPDDepAll, optIPDDepSel, optIPDCaseAll,
                            optIPDCaseSel, optallcons, optselcons})
        connect(o, &QRadioButton::toggled, this, [this] { AdvanceCollectionEnabled(); });
    connect(cmdAdvance, &QPushButton::clicked, this, [this] {
        frameAdvanceOPDIPD->setVisible(!frameAdvanceOPDIPD->isVisible());
        setFocusIfVisible(frameAdvanceOPDIPD->isVisible() ? static_cast<QWidget*>(optOPDAll) : cmdAdvance);
    });
    connect(cmdHideAdvanced, &QPushButton::clicked, this, [this] { frameAdvanceOPDIPD->hide(); });
    connect(cmdshow, &QPushButton::clicked, this, [this] { cmdshow_Click(); });
    connect(cmdcancel, &QPushButton::clicked, this, [this] { cmdcancel_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(saveWidths, &QPushButton::clicked, this, [this] {
        // The explicit this-> is needed: the local button is also called saveWidths and would
        // otherwise hide the method of that name.
        this->saveWidths();
        widthPanel->hide();
    });
    // A new pick replaces the earlier list instead of adding to it, and a pick that yields no code
    // leaves the list empty. The other pickers below work the same way, each with its own list
    // that selection() copies.
    connect(cmdpanel, &QPushButton::clicked, this, [this] {
        panelList_ = pick(QStringLiteral("panel"), QStringLiteral("code"), QStringLiteral("select code,name from panel "),
                          QStringLiteral("code"), QStringLiteral("code`name"), QStringLiteral("Search form"),
                          QStringLiteral("abc344"));
    });
    connect(cmdSelDep, &QPushButton::clicked, this, [this] {
        departmentList_ = pick(QStringLiteral("DMAST"), QStringLiteral("Code"), QStringLiteral("Select code,name from Dmast "),
                               QStringLiteral("Name"), QStringLiteral("Code`Name"), QStringLiteral("Select Department"),
                               QStringLiteral("Ssnjsnjsn"));
    });
    connect(cmdSelectSpeciality, &QPushButton::clicked, this, [this] {
        specialityList_ = pick(QStringLiteral("SPLMAST"), QStringLiteral("Code"), QStringLiteral("Select code,name from SPLMAST"),
                               QStringLiteral("Name"), QStringLiteral("Code`Name"), QStringLiteral("Select Speciality"),
                               QStringLiteral("Ssnjsnjsn"));
    });
    connect(cmdCaseSel, &QPushButton::clicked, this, [this] {
        caseTypeList_ = pick(QStringLiteral("SURGERYTYP"), QStringLiteral("Code"),
                             QStringLiteral("Select code,name from SURGERYTYP"), QStringLiteral("Name"),
                             QStringLiteral("Code`Name"), QStringLiteral("Select Case Type"), QStringLiteral("Ssnjsnjsn"));
    });
    connect(cmdSelectUser, &QPushButton::clicked, this, [this] {
        userList_ = pick(QStringLiteral("userrole"), QStringLiteral("Username"), QStringLiteral("Select username from userrole"),
                         QStringLiteral("username"), QStringLiteral("username"), QStringLiteral("Select User Name"),
                         QStringLiteral("Ssnjsnjsn"));
    });
    // The condition on notinuse is given twice, once inside the list query and once as the
    // condition of the lookup. Both have to be changed together if the rule for consultants in use
    // changes.
    connect(cmdconsdel, &QPushButton::clicked, this, [this] {
        consultantList_ = pick(QStringLiteral("consmast"), QStringLiteral("code"),
                               QStringLiteral("select Code,Name,Grp from consmast where (notinuse = 0 or notinuse is null) "),
                               QStringLiteral("code"), QStringLiteral("Code`Name"), QStringLiteral("Search form"),
                               QStringLiteral("!@#!"), QStringLiteral(" (notinuse = 0 or notinuse is null) "));
    });
    installFormKeys(this);
    // The order of these last steps matters. The variant changes widgets that must already exist,
    // and it creates txtpanel and orderFrame, which the event filter and followSize() take into
    // account.
    if (patientBalance())
        patientBalanceLayout();
    optpanel->installEventFilter(this);
    followSize();
}

// Leads from the "Select Panel" option on to where the panel is given: the typed box in the
// patient balance layout, the picker button in the other. The event is passed on in either case,
// so the option still handles its own loss of focus.
bool frmrepbalance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == optpanel && event->type() == QEvent::FocusOut && optpanel->isChecked()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup also takes the focus away, but the user
        // has not moved on within the form then, so the focus is left alone.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            QWidget* next = txtpanel ? static_cast<QWidget*>(txtpanel) : cmdpanel;
            // A disabled target is skipped, and so is one that already has the focus, for instance
            // when the user clicked it directly.
            if (next->isEnabled() && next != QApplication::focusWidget())
                setFocusIfVisible(next);
        }
    }
    return QWidget::eventFilter(watched, event);
}

frmrepbalance::~frmrepbalance() = default;

// Turns the built form into the patient balance layout. Runs once, from the constructor; later
// code recognises this layout by patientBalance() or by txtpanel and orderFrame being set.
void frmrepbalance::patientBalanceLayout()
{
    // The name also goes into the handler title that balreport() passes on, so print runs of the
    // two layouts can be told apart there.
    setObjectName(QStringLiteral("balreport"));
    setWindowTitle(QString());
    PTYPE->clear();
    // The order of the entries differs from the other layout, which does no harm because
    // selection() reads the text, not the index. BOTH has to stay first, since load() picks index
    // 0.
    PTYPE->addItems({QStringLiteral("BOTH"), QStringLiteral("IPD"), QStringLiteral("OPD")});
    if (auto* label = findChild<QLabel*>(QStringLiteral("Label9")))
        label->setText(QStringLiteral("Pat. Type"));
    // Gives up the name Frame1, which the print order box below takes over. The frame is reached
    // through panelFrame_ from here on, not by name.
    panelFrame_->setObjectName(QStringLiteral("Frame3"));
    panelFrame_->setTitle(QStringLiteral(" "));
    optpanel->setText(QStringLiteral("Panel"));
    // One panel, typed: "Regular" and "All Patient" empty the box and lock it.
    place(new QLabel(QStringLiteral("Panel"), panelFrame_), "lblpanel", 374, 12, 40);
    // The label and the box lie over the places of optallpanel and cmdpanel, both of which are
    // hidden below.
    txtpanel = edit(panelFrame_, "txtpanel", 418, 8, 100);
    txtpanel->setEnabled(false);
    // cmdshow is disabled while a result is shown, so testing it keeps the box locked until
    // Cancel. Choosing another option empties the box, so that a code typed earlier does not stay
    // behind in selection().
    const auto panelChosen = [this] {
        txtpanel->setEnabled(optpanel->isChecked() && cmdshow->isEnabled());
        if (!optpanel->isChecked())
            txtpanel->clear();
    };
    for (QRadioButton* o : {optall, optreg, optpanel})
        connect(o, &QRadioButton::toggled, this, panelChosen);
    // Leaving "Panel" while it is chosen and no panel is typed goes on to the panel box.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == optpanel && now != txtpanel && optpanel->isChecked() && txtpanel->isEnabled() &&
            txtpanel->text().trimmed().isEmpty() && now && isAncestorOf(now))
            txtpanel->setFocus();
    });
    // Qt sends editingFinished on Enter as well as on leaving the box, so the code is looked up in
    // both cases.
    connect(txtpanel, &QLineEdit::editingFinished, this, [this] {
        checkReportCode(this, txtpanel, "code", "panel", "select code,name from panel", "code", "code`name",
                        "Search form");
    });
    // These are hidden, not deleted, because load(), selection() and balreport() go on reading
    // several of them. With cmdAdvance out of sight the advanced frame cannot be opened, so its
    // choices stay at the "All" defaults that load() sets.
    for (QWidget* w : std::initializer_list<QWidget*>{optallpanel, cmdpanel, cmdAdvance, chkshowpcode, kvoprec, txtdb,
                                                      len[10], len[11], len[12]})
        w->hide();
    // The captions of the width boxes were given no object name, so they are recognised by their
    // text. Their boxes are hidden in the list above; both places must agree on which widths this
    // layout offers.
    for (QLabel* label : widthPanel->findChildren<QLabel*>()) {
        if (label->text() == u"Bdate")
            label->setText(QStringLiteral("Date"));
        else if (label->text() == u"DisDate" || label->text() == u"Pcode" || label->text() == u"Panel" ||
                 label->text() == u"OPD Receipt" || label->text() == u"Debit Note")
            label->hide();
    }
    if (auto* label = findChild<QLabel*>(QStringLiteral("Label10")))
        label->hide();
    widthPanel->setObjectName(QStringLiteral("Frame2"));

    orderFrame = place(new QGroupBox(QStringLiteral("Print Report order by"), this), "Frame1", 400, height() - 90,
                       300, 46);
    ptno = place(new QRadioButton(QStringLiteral("Pat No."), orderFrame), "ptno", 10, 20, 100);
    bdate = place(new QRadioButton(QStringLiteral("Bill Date"), orderFrame), "bdate", 140, 20, 100);
    ptno->setChecked(true);
    // Shown by DisableALL() together with the print frame and hidden again by Cancel, as the print
    // order matters only once there are rows to print.
    orderFrame->hide();
}

void frmrepbalance::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followSize();
}

// Fits the layout to the window: the title centred, the print frame at the bottom, the order box
// above it if there is one, and the grid in the space left. Runs at the end of the constructor and
// on each resize.
void frmrepbalance::followSize()
{
    // At 578 pixels high or less, or 808 wide or less, the controls keep their last places and do
    // not move into each other. The null test covers a resize that arrives before the bottom frame
    // has been created.
    if (height() <= balanceTwips(8670) || width() <= balanceTwips(12120) || !framebottoom)
        return;
    const int left = flexgrid->x();
    if (auto* title = findChild<QLabel*>(QStringLiteral("Label3")))
        title->move((width() - title->width()) / 2, title->y());
    framebottoom->move(left, height() - framebottoom->height() - balanceTwips(200));
    if (orderFrame)
        orderFrame->move(framebottoom->x() + 384, framebottoom->y() - orderFrame->height());
    // The grid ends 4 pixels above whatever lies below it. At the built height of 580 the print
    // frame starts at 580 - 40 - 13 = 527, so the grid ends at 523; with the order box, 46 high,
    // it ends at 477.
    const int gridBottom = (orderFrame ? orderFrame->y() : framebottoom->y()) - 4;
    flexgrid->setGeometry(left, flexgrid->y(), width() - 2 * left, std::max(60, gridBottom - flexgrid->y()));
    fitColumns();
}

// Makes the columns up to Balance fit the width of the grid, so that the amounts are seen without
// scrolling. PanelName and OPDReceipt are not counted and may lie beyond the right edge.
void frmrepbalance::fitColumns()
{
    // The patient balance layout keeps its own column widths.
    constexpr int last = 12;
    constexpr int nameColumn = 2;
    // The column count also tells whether the grid has been filled yet: followSize() calls this
    // from the constructor, when the table has no columns.
    if (patientBalance() || flexgrid->columnCount() <= last)
        return;
    // Starts from the natural widths each time, not from those left by the last call, so columns
    // narrowed earlier can grow again.
    flexgrid->resizeColumnsToContents();
    int used = 0;
    for (int c = 0; c <= last; ++c)
        used += flexgrid->columnWidth(c);
    // The grid may still be hidden: its room is its width less the frame and a vertical scroll bar.
    const int room =
        flexgrid->width() - 2 * flexgrid->frameWidth() - flexgrid->verticalScrollBar()->sizeHint().width();
    const int name = flexgrid->columnWidth(nameColumn);
    // Spare room goes to the patient name, the column whose text varies most in length.
    if (used <= room) {
        flexgrid->setColumnWidth(nameColumn, name + (room - used));
        return;
    }
    // The name gives way first, but not below 80. With 900 used, 780 of room and a name of 150, it
    // would have to shrink to 30; it stops at 80, which leaves 830 used and 50 still to be saved
    // by the steps below.
    const int shortName = std::max(80, name - (used - room));
    flexgrid->setColumnWidth(nameColumn, shortName);
    used -= name - shortName;
    // Still too wide for the window: the code, number, date and kind columns give way alike (their
    // texts cut short with an ellipsis), the amounts only when that is not enough; the window
    // enlarged gives them their room again.
    const auto shrink = [&](auto shrinkable) {
        int part = 0;
        for (int c = 0; c <= last; ++c)
            part += shrinkable(c) ? flexgrid->columnWidth(c) : 0;
        if (used <= room || part == 0)
            return;
        // The chosen columns are scaled to what they may take together. If they hold 430 and 50
        // must go, the target is 380, and a column of 100 becomes 100 * 380 / 430 = 88. Integer
        // division rounds down, so the sum does not overshoot, apart from columns held at the
        // minimum of 12.
        const int target = std::max(0, part - (used - room));
        for (int c = 0; c <= last; ++c)
            if (shrinkable(c)) {
                const int before = flexgrid->columnWidth(c);
                flexgrid->setColumnWidth(c, std::max(12, before * target / part));
                // The width is read back after it is set, so that used follows what the table
                // really gave the column.
                used -= before - flexgrid->columnWidth(c);
            }
    };
    // Both calls share used, so the second returns at once when the first has saved enough.
    shrink([](int c) { return c < 7; });
    shrink([](int) { return true; });
}

// Sets the defaults first, then lets the remembered values replace them, and only then works out
// what depends on both: the stored widths and the enabled states.
void frmrepbalance::load()
{
    PTYPE->setCurrentIndex(0);
    PatTyp->setCurrentIndex(0);
    optall->setChecked(true);
    optOPDAll->setChecked(true);
    optopdSplityAll->setChecked(true);
    optAllUser->setChecked(true);
    optIPDDepAll->setChecked(true);
    optIPDCaseAll->setChecked(true);
    optallpay->setChecked(true);
    optallcons->setChecked(true);
    const BalanceWidths start;
    // The boxes start from the defaults of BalanceWidths. The last one, Panel, has the default 0
    // and is shown empty.
    for (int i = 0; i < 13; ++i)
        len[i]->setText(i == 12 ? QString() : QString::number(start.len[i]));
    kvoprec->setText(QStringLiteral("0"));
    txtdb->clear();
    // The patient balance layout brings back dates, lists and widths, never the options.
    loadTagMemo(this, QString(), !patientBalance());
    // The memo may have put a panel code back into the box. With optall already checked,
    // setChecked(true) sends no signal and panelChosen does not run, so the box is emptied here
    // explicitly.
    if (patientBalance()) {
        optall->setChecked(true);
        ptno->setChecked(true);
        txtpanel->clear();
    }
    saveWidths();
    cmdpanel->setEnabled(optpanel->isChecked());
    // This order is required. The first call enables all the advanced controls, cmdAdvance among
    // them, and the second then disables the pickers whose "Selected" option is not checked. The
    // other way round, the pickers would all end up enabled.
    enableddisabled(true);
    AdvanceCollectionEnabled();
}

// Runs a code lookup with multiple selection and returns the chosen codes: those gathered in
// selectedCodes first, then the one returned by validateCode(). With A and B gathered and C
// returned the list is A, B, C; a code present in both would appear twice.
QStringList frmrepbalance::pick(const QString& table, const QString& keyField, const QString& listQuery,
                                const QString& orderField, const QString& orderChoices, const QString& caption,
                                const QString& placeholder, const QString& condition)
{
    QStringList codes;
    runHandler(this, QStringLiteral("frmrepbalance picker"), [&] {
        CodeLookup lookup;
        lookup.code = placeholder;
        lookup.keyField = keyField;
        lookup.table = table;
        lookup.listQuery = SqlFragment(listQuery);
        lookup.orderField = orderField;
        lookup.orderChoices = orderChoices;
        lookup.listCaption = caption;
        if (!condition.isEmpty())
            lookup.condition = SqlFragment(condition);
        lookup.callingForm = this;
        lookup.multiSelect = true;
        // The collection is created here and handed over by shared pointer, so that what the
        // lookup adds to it can be read after the call.
        lookup.selectedCodes = std::make_shared<Collection<QString>>();
        const QString first = validateCode(lookup);
        for (const auto& entry : *lookup.selectedCodes)
            codes.append(entry.value);
        // The consultant picker keeps even an empty first code (matching a blank consultant).
        if (!first.trimmed().isEmpty() || table == u"consmast")
            codes.append(first);
    });
    return codes;
}

// Switches the advanced controls as a block. cmdAdvance is part of it because
// AdvanceCollectionEnabled() reads its state to see whether the block is in use.
void frmrepbalance::enableddisabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{optOPDAll, optOPDCardAll, optOPDGeneral, optopdSplityAll,
                                                      optopdSplitySel, cmdSelectSpeciality, optIPDCaseAll, optIPDCaseSel,
                                                      cmdCaseSel, optIPDDepAll, optselcons, optallcons, optIPDDepSel,
                                                      cmdSelDep, cmdHideAdvanced, cmdAdvance})
        w->setEnabled(on);
}

void frmrepbalance::AdvanceCollectionEnabled()
{
    // While the block is disabled the pickers must stay disabled too; without this test a change
    // of option would enable single buttons again.
    if (!cmdAdvance->isEnabled())
        return;
    cmdSelectSpeciality->setEnabled(optopdSplitySel->isChecked());
    cmdCaseSel->setEnabled(optIPDCaseSel->isChecked());
    cmdSelDep->setEnabled(optIPDDepSel->isChecked());
    cmdconsdel->setEnabled(optselcons->isChecked());
}

// Locks the main choices once a result is up and offers printing. Cancel and Exit stay usable.
// cmdcancel_Click() enables the same list of controls, so a control added to one list belongs in
// the other.
void frmrepbalance::DisableALL()
{
    for (QWidget* w : std::initializer_list<QWidget*>{fdate1, tdate1, kvdate1, PTYPE, PatTyp, cmdshow, optall, optreg,
                                                      optpanel, optallpanel, optallpay, optpayable, optreceivable})
        w->setEnabled(false);
    // A panel picked while a result is shown counts only for the next Show, because printing uses
    // the stored shownSelection_.
    cmdpanel->setEnabled(optpanel->isChecked());
    PrintFrame1->show();
    if (patientBalance()) {
        txtpanel->setEnabled(false);
        orderFrame->show();
    }
}

// Copies the state of the widgets into a plain value, so that later changes on the form do not
// alter a selection already made. The picked lists are passed along even when their "Selected"
// option is off; the flag beside each list tells which case applies.
BalanceSelection frmrepbalance::selection() const
{
    BalanceSelection s;
    s.from = fdate1->date();
    s.to = tdate1->date();
    s.asOn = kvdate1->date();
    s.ptype = PTYPE->currentText();
    s.patType = PatTyp->currentText();
    // The last branch is the fallback: with none of the other three options checked, the selection
    // covers all patients.
    s.panels = optreg->isChecked()        ? BalancePanels::Regular
               : optpanel->isChecked()    ? BalancePanels::SelectedPanels
               : optallpanel->isChecked() ? BalancePanels::AllPanels
                                          : BalancePanels::AllPatients;
    s.panelCodes = panelList_;
    if (patientBalance()) {
        s.layout = BalanceReportLayout::PatientBalance;
        // This layout has one typed panel instead of a picked list. A blank box gives an empty
        // list, not a list with an empty code, so that a missing panel can be recognised by
        // isEmpty().
        s.panelCodes.clear();
        if (!txtpanel->text().trimmed().isEmpty())
            s.panelCodes.append(txtpanel->text().trimmed());
        s.printOrder = bdate->isChecked() ? BalancePrintOrder::BillDate : BalancePrintOrder::Patno;
    }
    s.opdKind = optOPDCardAll->isChecked()   ? BalanceOpdKind::CardPatients
                : optOPDGeneral->isChecked() ? BalanceOpdKind::OpdBilling
                                             : BalanceOpdKind::AllOpd;
    s.specialitiesSelected = optopdSplitySel->isChecked();
    s.specialities = specialityList_;
    s.usersSelected = optSelUser->isChecked();
    s.users = userList_;
    s.departmentsSelected = optIPDDepSel->isChecked();
    s.departments = departmentList_;
    s.caseTypesSelected = optIPDCaseSel->isChecked();
    s.caseTypes = caseTypeList_;
    s.consultantsSelected = optselcons->isChecked();
    s.consultants = consultantList_;
    s.show = optpayable->isChecked()      ? BalanceShow::Payable
             : optreceivable->isChecked() ? BalanceShow::Receivable
                                          : BalanceShow::All;
    s.patientWise = chkshowpcode->isChecked();
    return s;
}

// Checks the selection, fetches and shows the rows, and locks the form only when there is
// something to show. On a refusal, an empty result or a failure it returns before DisableALL(), so
// the dates and Show stay usable for another try.
void frmrepbalance::cmdshow_Click()
{
    frameAdvanceOPDIPD->hide();
    // clear() removes cells and headings but keeps the numbers of rows and columns, so the rows
    // are set to zero separately and fillGrid() writes the headings again.
    flexgrid->clear();
    flexgrid->setRowCount(0);
    enableddisabled(false);
    const BalanceSelection s = selection();
    const QString refusal = balanceSelectionRefusal(s);
    if (!refusal.isEmpty()) {
        msgBox(refusal);
        // Only the patient balance layout has a box to go back to. Its focus is set after the
        // message has been closed.
        if (txtpanel && s.panels == BalancePanels::SelectedPanels && s.panelCodes.isEmpty())
            txtpanel->setFocus();
        return;
    }
    bool shown = false;
    runHandler(this, QStringLiteral("frmrepbalance cmdshow"), [&] {
        // Held until the end of the handler, so the wait window also covers the filling of the
        // grid.
        const std::unique_ptr<WaitWindow> wait = dialogs().showWait(QStringLiteral("Please wait..."), QString());
        QList<BalanceRow> rows = balanceRows(s);
        if (rows.isEmpty()) {
            msgBox(QStringLiteral("No Record Found."));
            return;
        }
        // Stored as a pair and only when rows were found, so that printing matches what is on
        // screen.
        rows_ = rows;
        shownSelection_ = s;
        // The total rows go to the grid only; rows_ keeps the plain bill rows, from which the
        // printed report is defined.
        fillGrid(s.patientWise ? withPatientTotals(rows) : rows);
        shown = true;
    });
    if (!shown)
        return;
    DisableALL();
    flexgrid->show();
}

void frmrepbalance::fillGrid(const QList<BalanceRow>& rows)
{
    // Repainting is off while the cells are created, and each of the two layouts has to switch it
    // on again before it returns.
    flexgrid->setUpdatesEnabled(false);
    if (patientBalance()) {
        // Ten columns: the bill date is the registration's (OPD) or the discharge's (IPD).
        static const std::pair<const char*, int> headings[] = {
            {"Pat No.", 1350}, {"Name ", 2200}, {"Bill No. ", 1200}, {"Bill Date", 1300}, {"Type", 900},
            {"Bill Amt.", 1000}, {"Paid", 900}, {"Credit", 900},     {"Refund", 900},     {"Balance", 1200}};
        flexgrid->setColumnCount(10);
        for (int c = 0; c < 10; ++c) {
            flexgrid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(headings[c].first)));
            flexgrid->setColumnWidth(c, balanceTwips(headings[c].second));
        }
        flexgrid->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const BalanceRow& row = rows[r];
            // An IPD row carries its discharge date and other rows the registration date, so one
            // column serves both. A date that is invalid or not later than zeroDate() gives an
            // empty cell.
            const QDateTime billDate = row.type == u"IPD" ? row.disdate : row.bdate;
            const QString cells[] = {row.patno,
                                     row.name,
                                     row.billno,
                                     billDate.isValid() && billDate > zeroDate()
                                         ? QLocale(QLocale::English).toString(billDate, QStringLiteral("dd/MMM/yyyy"))
                                         : QString(),
                                     row.type,
                                     balanceAmountCell(row.amount, true),
                                     balanceAmountCell(row.paid, true),
                                     balanceAmountCell(row.credit, true),
                                     balanceAmountCell(row.refund, true),
                                     balanceAmountCell(row.balance, true)};
            for (int c = 0; c < 10; ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                // Columns 5 to 9 hold the amounts, from the bill amount to the balance.
                if (c >= 5)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (row.highlighted)
                    item->setBackground(kOwedToPatient);
                flexgrid->setItem(r, c, item);
            }
        }
        flexgrid->setUpdatesEnabled(true);
        return;
    }
    // The column count comes from the heading table, and the loop below reads one cell for each
    // column. The cells array therefore needs an entry for every heading, or the loop would read
    // past its end.
    flexgrid->setColumnCount(int(std::size(kBalanceGridColumns)));
    for (int c = 0; c < flexgrid->columnCount(); ++c)
        flexgrid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(kBalanceGridColumns[c])));
    flexgrid->setRowCount(int(rows.size()));
    const QString dateFormat = dateFormatForWidth(false, 11);
    const auto dateText = [&](const QDateTime& d) {
        return d.isValid() && d > zeroDate() ? QLocale::c().toString(d, dateFormat) : QString();
    };
    for (int r = 0; r < rows.size(); ++r) {
        const BalanceRow& row = rows[r];
        const QString cells[] = {row.pcode,
                                 row.patno,
                                 row.name,
                                 row.billno,
                                 dateText(row.bdate),
                                 dateText(row.disdate),
                                 row.type,
                                 balanceAmountCell(row.amount, false),
                                 balanceAmountCell(row.paid, false),
                                 balanceAmountCell(row.credit, false),
                                 balanceAmountCell(row.refund, false),
                                 balanceAmountCell(row.debit, false),
                                 balanceAmountCell(row.balance, false),
                                 row.panel,
                                 row.opdReceipt,
                                 row.totalRow ? QStringLiteral("Y") : QString()};
        for (int c = 0; c < flexgrid->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 7 && c <= 12)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grand total is tested first because totalRow can be set on that row as well;
            // with the tests swapped it could take the colour of a patient total.
            if (row.grandTotal)
                item->setBackground(kGrandTotal);
            else if (row.totalRow)
                item->setBackground(kPatientTotal);
            else if (row.highlighted)
                item->setBackground(kOwedToPatient);
            flexgrid->setItem(r, c, item);
        }
    }
    // Column 15 is COLMARK, which holds "Y" on total rows. It stays in the table but is not shown.
    flexgrid->setColumnHidden(15, true);
    // Has to come after the cells are filled, since the column widths are measured from their
    // contents.
    fitColumns();
    flexgrid->setUpdatesEnabled(true);
}

// Undoes DisableALL() and clears the result, but keeps the dates, options and picked lists, so the
// user can change one choice and show the report again.
void frmrepbalance::cmdcancel_Click()
{
    for (QWidget* w : std::initializer_list<QWidget*>{fdate1, tdate1, kvdate1, PTYPE, PatTyp, cmdshow, optall, optreg,
                                                      optpanel, optallpanel, optallpay, optpayable, optreceivable})
        w->setEnabled(true);
    flexgrid->clear();
    flexgrid->setRowCount(0);
    // shownSelection_ is left as it is; the print frame is hidden in the next step, and the next
    // successful Show replaces both members.
    rows_.clear();
    PrintFrame1->hide();
    flexgrid->hide();
    widthPanel->hide();
    if (patientBalance()) {
        orderFrame->hide();
        txtpanel->setEnabled(optpanel->isChecked());
    }
    enableddisabled(true);
    // Comes after enableddisabled(true) for the same reason as in load(): it needs cmdAdvance
    // enabled and takes back the pickers that are not in use.
    AdvanceCollectionEnabled();
}

// Reads the thirteen boxes into widths_. The OPD receipt and debit note widths are not kept there;
// balreport() reads them from their boxes for each run.
void frmrepbalance::saveWidths()
{
    for (int i = 0; i < 13; ++i)
        widths_.len[i] = int(roundHalfEven(toNumber(len[i]->text())));
}

void frmrepbalance::printreport(const QList<qint16>& kinds)
{
    // Widths typed but not confirmed with the Save button are thus used as well.
    saveWidths();
    // value(0) gives 0 for an empty list, where indexing would be invalid.
    balreport(kinds.value(0));
}

void frmrepbalance::balreport(int kind)
{
    BalanceWidths w = widths_;
    w.opdReceipt = int(roundHalfEven(toNumber(kvoprec->text())));
    w.debitNote = int(roundHalfEven(toNumber(txtdb->text())));
    // The stored selection is used, not the present state of the form, so the report describes the
    // rows it prints.
    BalanceSelection s = shownSelection_;
    // The order is read again because its box appears only after Show; a choice made there is not
    // yet part of shownSelection_.
    if (patientBalance())
        s.printOrder = bdate->isChecked() ? BalancePrintOrder::BillDate : BalancePrintOrder::Patno;
    runHandler(this, objectName() + QStringLiteral(" balreport"), [&] { printBalanceReport(kind, rows_, s, w); });
}

// F5 opens or closes the width panel and Escape closes the window. Both return without calling the
// base class, so the key goes no further; other keys are passed on.
void frmrepbalance::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        widthPanel->setVisible(!widthPanel->isVisible());
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        closeFormWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmrepbalance::closeEvent(QCloseEvent* event)
{
    // Saving in the close event covers the ways of closing that send one, not just the Exit
    // button. load() brings the values back the next time the form is opened.
    saveTagMemo(this);
    QWidget::closeEvent(event);
}

// Registers both layouts under the names by which they are opened. Each factory calls load()
// straight after construction, because the constructor leaves the options without a choice and the
// width boxes empty.
void registerBalanceReportForm()
{
    registerForm(QStringLiteral("frmrepbalance"), {[](const QVariantMap&) -> QWidget* {
                                                       auto* form = new frmrepbalance;
                                                       form->load();
                                                       return form;
                                                   },
                                                   {}});
    registerForm(QStringLiteral("balreport"), {[](const QVariantMap&) -> QWidget* {
                                                   auto* form = new balreport;
                                                   form->load();
                                                   return form;
                                               },
                                               {}});
}

}  // namespace vitalora
