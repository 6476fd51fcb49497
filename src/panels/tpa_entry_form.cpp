/*
 * Builds the TPA entry window and carries values between its controls and a TpaEntry. Two tables
 * filled in the constructor, header_ and patient_, bind lower-case column names to controls;
 * showValues and readValues walk them in opposite directions, while the grids go through fillGrids
 * and gridLines. A new entry starts with openEmpty, whose closing setFocus lets eventFilter
 * propose a number. Leaving the number box runs acceptNumber, which records in storedBefore_
 * whether the entry exists. save gathers the controls, runs the blank checks and uses proposed_
 * and storedBefore_ to choose between drawing a number, inserting as typed and updating.
 */
#include "panels/tpa_entry_form.h"

#include "core/handler_guard.h"
#include "panels/panel_forms.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>

namespace vitalora {

namespace {

const QString kTpaSearchCaption = QStringLiteral("Search form");

// An editable box accepts text that is not in its list, which the prefixes need; a box that is not
// editable can only show one of its items, so setCurrentText with an unknown text changes nothing
// there.
QComboBox* tpaCombo(QWidget* parent, const char* name, int x, int y, int w, bool editable)
{
    auto* box = place(new QComboBox(parent), name, x, y, w);
    box->setEditable(editable);
    return box;
}


// The numeric box is handed out as a QLineEdit, and showValues, readValues and openEmpty treat it
// as one through its text.
QLineEdit* tpaNumber(QWidget* parent, const char* name, int x, int y, int w, int decimals)
{
    auto* box = place(new ZevNum(parent), name, x, y, w);
    box->setDecimals(decimals);
    return box;
}

// A cell that was never given an item has a null pointer here and reads as empty text.
QString tpaCell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Creates the item on first use, since a freshly inserted row has none; the grid takes ownership
// of it.
void setTpaCell(QTableWidget* grid, int row, int column, const QString& text)
{
    if (!grid->item(row, column))
        grid->setItem(row, column, new QTableWidgetItem);
    grid->item(row, column)->setText(text);
}

}  // namespace

// The order matters: the build functions assign the control members, and only then can signals be
// connected and the binding tables copy the pointers. A control created after header_ or patient_
// is filled would be bound through an unset pointer.
frmTPA::frmTPA(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTPA"));
    setWindowTitle(QStringLiteral("TPA Entries"));
    resize(820, 560);
    caption("Adm No.", this, 10, 10, 60);
    tadmno = edit(this, "tadmno", 70, 10, 110);
    caption("Date :", this, 200, 10, 50);
    admdate = panelDateBox(this, "admdate", 250, 10);

    SSTab1 = place(new QTabWidget(this), "SSTab1", 10, 40, 800, 460);
    auto* patientTab = new QWidget;
    auto* insuranceTab = new QWidget;
    auto* notesTab = new QWidget;
    auto* historyTab = new QWidget;
    auto* expenseTab = new QWidget;
    SSTab1->addTab(patientTab, QStringLiteral("&Patient Details"));
    SSTab1->addTab(insuranceTab, QStringLiteral("&Insurance Details"));
    SSTab1->addTab(notesTab, QStringLiteral("Clinical &Notes"));
    SSTab1->addTab(historyTab, QStringLiteral("Past &History"));
    SSTab1->addTab(expenseTab, QStringLiteral("Prop &Expense"));
    buildPatientTab(patientTab);
    buildInsuranceTab(insuranceTab);
    buildNotesTab(notesTab);
    caption("History", historyTab, 10, 5);
    fg1 = lineGrid(historyTab, "fg1", {"Disease Code", "Disease Name", "Have(Y/N)", "Since"}, true);
    fg1->setGeometry(10, 28, 380, 390);
    caption("Proposed Treatment", historyTab, 400, 5, 150);
    fg2 = lineGrid(historyTab, "fg2", {"Treat Code", "Treatment", "Req(Y/N)", "Oral/Inject"}, true);
    fg2->setGeometry(400, 28, 380, 390);
    FG3 = lineGrid(expenseTab, "FG3", {"Exp Code", "Expenses", "Expected Amt."}, false);
    FG3->setGeometry(10, 10, 500, 400);
    FG3->setColumnWidth(1, px(5000));
    FG3->setColumnWidth(2, px(2000));

    savebtn = place(button(QStringLiteral("&SAVE"), "savebtn", this), "savebtn", 200, 510, 90, 30);
    cancelbtn = place(button(QStringLiteral("&CANCEL"), "cancelbtn", this), "cancelbtn", 300, 510, 90, 30);
    delbtn = place(button(QStringLiteral("&DELETE"), "delbtn", this), "delbtn", 400, 510, 90, 30);
    xitbtn = place(button(QStringLiteral("E&XIT"), "xitbtn", this), "xitbtn", 500, 510, 90, 30);

    // The form is emptied only after a successful save; after a refusal or an error everything
    // typed stays for correction.
    connect(savebtn, &QPushButton::clicked, this, [this] {
        if (save())
            openEmpty();
    });
    connect(cancelbtn, &QPushButton::clicked, this, [this] { openEmpty(); });
    connect(xitbtn, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    // Passes on the panel and number as they stand in the boxes. The claim form is filled from the
    // stored row, so changes not yet saved do not appear on it, and a number merely proposed has
    // no row yet.
    connect(cmdPrintBlankForm, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmTPA cmdPrintBlankForm"), [this] {
            forms().open(QStringLiteral("frmTPAPrint"),
                         {{QStringLiteral("panelid"), tpanel->text()}, {QStringLiteral("tpano"), tadmno->text()}}, false);
        });
    });
    // Connected after the tabs are added and built: adding the first tab already emits
    // currentChanged, and focusTab would then reach for controls that do not exist.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) { focusTab(index); });
    connect(TClaimType, &QComboBox::currentIndexChanged, this, [this] { showClaimType(); });

    // Each key must equal the lower-case name of a column in tpaHeaderColumns, because a column
    // without a key here is saved as empty. The kind must fit the class of the control: showValues
    // and readValues cast by kind without a check. Tpatcode appears here as "pcode" and is also
    // read separately as the entry's patient code.
    header_ = {{"bdate", {admdate, Kind::Date}},        {"pre", {PreComboemp, Kind::Prefix}},
               {"name", {TempName, Kind::Text}},        {"panel", {tpanel, Kind::Text}},
               {"panelid", {tpanelid, Kind::Text}},     {"pcode", {Tpatcode, Kind::Text}},
               {"sex", {EmpSex, Kind::Sex}},            {"age", {empAge, Kind::Number}},
               {"relation", {Trelation, Kind::Text}},   {"expadm", {ProbAdmDate, Kind::Date}},
               {"expstay", {TDuration, Kind::Text}},    {"rtype", {RoomCat, Kind::Text}},
               {"cons", {Tcons, Kind::Text}},           {"insco", {TNInscomp, Kind::Text}},
               {"authno", {TNauthno, Kind::Text}},      {"claimno", {TNclaimno, Kind::Text}},
               {"fileno", {TNFileno, Kind::Text}},      {"policyno", {TNpolicyno, Kind::Text}},
               {"policyamt", {TNamt, Kind::Number}},    {"pvaliddate", {TNvalidDate, Kind::Date}},
               {"oinsco", {TOInscomp, Kind::Text}},     {"oauthno", {TOauthno, Kind::Text}},
               {"oclaimno", {TOclaimno, Kind::Text}},   {"ofileno", {TOfileno, Kind::Text}},
               {"opolicyno", {TOpolicyno, Kind::Text}}, {"opolicyamt", {TOamt, Kind::Number}},
               {"opvaliddate", {TOvalidDate, Kind::Date}}, {"claimtype", {TClaimType, Kind::Claim}},
               {"mlcno", {tMLCNo, Kind::Text}},         {"lmp", {TLMP, Kind::Text}},
               {"edd", {TEDD, Kind::Text}},             {"noc", {Tchildno, Kind::Number}},
               {"gravia", {tgravia, Kind::Text}},       {"para", {tpara, Kind::Text}},
               {"l", {TL, Kind::Text}},                 {"prcomp", {Tpcomp, Kind::Text}},
               {"invrep", {TInvRep, Kind::Text}},       {"clfind", {TCliFind, Kind::Text}},
               {"medi", {Tmedi, Kind::Text}},           {"prodiag", {tProvDiag, Kind::Text}},
               {"procedures", {Tproc, Kind::Text}},     {"surgtreat", {tsurgery, Kind::Text}},
               {"anesthesia", {tanesthesia, Kind::Text}}, {"symdate", {sympdate, Kind::Date}},
               {"diagdate", {diagdate, Kind::Date}}};
    // The same rules as for header_, against tpaPatientColumns. The patient's code is not bound
    // here: it is the key of the row and travels in patientCode.
    patient_ = {{"pre", {preCombo, Kind::Prefix}},   {"name", {tpname, Kind::Text}},   {"sex", {Sexcombo, Kind::Sex}},
                {"age", {ageYr, Kind::Number}},      {"mons", {ageMn, Kind::Number}},  {"days", {ageDy, Kind::Number}},
                {"fpre", {fpreCombo, Kind::Prefix}}, {"gname", {Fname, Kind::Text}},   {"addr1", {taddr1, Kind::Text}},
                {"addr2", {taddr2, Kind::Text}},     {"city", {tcity, Kind::Text}},    {"state", {tstate, Kind::Text}},
                {"religion", {Treligion, Kind::Text}}, {"nation", {tnation, Kind::Text}},
                {"phone1", {tphone1, Kind::Text}},   {"phone2", {tphone2, Kind::Text}}, {"pin", {TPincode, Kind::Text}},
                {"occ", {tocc, Kind::Text}}};

    // The grids too: F2 selects the next tab before a grid's cell editor sees it.
    for (QWidget* w : std::initializer_list<QWidget*>{tadmno, tpanel, Tcons, RoomCat, Tpatcode, tnation, Treligion, fg1,
                                                      fg2, FG3})
        w->installEventFilter(this);
    installFormKeys(this);
    setTabOrder(tadmno, admdate);
    closeOnEscape(this);
}

// The upper controls, down to the relation, describe the employee and are saved in TPAMAST; those
// from the patient's name to the occupation describe the patient and are saved in PATIENT.
// Positions count from the corner of the tab page.
void frmTPA::buildPatientTab(QWidget* tab)
{
    caption("Panel:", tab, 10, 10, 80);
    tpanel = edit(tab, "tpanel", 100, 10, 90);
    panelname = place(new QLabel(QStringLiteral("..."), tab), "panelname", 200, 10, 250);
    caption("Panel Id No:", tab, 460, 10, 90);
    tpanelid = edit(tab, "tpanelid", 560, 10, 150);
    caption("Emp. Name :", tab, 10, 40, 80);
    PreComboemp = tpaCombo(tab, "PreComboemp", 100, 40, 70, true);
    TempName = edit(tab, "TempName", 175, 40, 220);
    caption("Sex :", tab, 410, 40, 40);
    EmpSex = tpaCombo(tab, "EmpSex", 450, 40, 80, false);
    caption("Age", tab, 540, 40, 30);
    empAge = tpaNumber(tab, "empAge", 575, 40, 50, 0);
    caption("Emp. Relation", tab, 10, 70, 90);
    Trelation = edit(tab, "Trelation", 100, 70, 200);
    caption("Patient Code :", tab, 10, 110, 90);
    Tpatcode = edit(tab, "Tpatcode", 100, 110, 100);
    caption("Patient Name :", tab, 10, 140, 90);
    preCombo = tpaCombo(tab, "preCombo", 100, 140, 70, true);
    tpname = edit(tab, "tpname", 175, 140, 220);
    caption("Sex :", tab, 410, 140, 40);
    Sexcombo = tpaCombo(tab, "Sexcombo", 450, 140, 80, false);
    caption("Age", tab, 540, 120, 30);
    ageYr = tpaNumber(tab, "ageYr", 540, 140, 40, 0);
    ageMn = tpaNumber(tab, "ageMn", 585, 140, 40, 0);
    ageDy = tpaNumber(tab, "ageDy", 630, 140, 40, 0);
    caption("Yr", tab, 545, 165, 30);
    caption("Mn", tab, 590, 165, 30);
    caption("Dys", tab, 635, 165, 30);
    // The caption is too long for one line beside the box, so it wraps within a fixed height of
    // 36.
    QLabel* fatherCaption = caption("Father/Husband :", tab, 10, 182, 88);
    fatherCaption->setWordWrap(true);
    fatherCaption->setFixedHeight(36);
    fpreCombo = tpaCombo(tab, "fpreCombo", 100, 190, 70, true);
    Fname = edit(tab, "Fname", 175, 190, 220);
    caption("Address :", tab, 10, 220, 90);
    taddr1 = edit(tab, "taddr1", 100, 220, 300);
    taddr2 = edit(tab, "taddr2", 100, 245, 300);
    caption("City :", tab, 10, 275, 90);
    tcity = edit(tab, "tcity", 100, 275, 150);
    caption("State :", tab, 260, 275, 50);
    tstate = edit(tab, "tstate", 310, 275, 150);
    caption("Religion :", tab, 10, 305, 90);
    Treligion = edit(tab, "Treligion", 100, 305, 150);
    caption("Phone :", tab, 260, 305, 50);
    tphone1 = edit(tab, "tphone1", 310, 305, 120);
    tphone2 = edit(tab, "tphone2", 440, 305, 120);
    caption("Pin code :", tab, 10, 335, 90);
    TPincode = edit(tab, "TPincode", 100, 335, 100);
    caption("Nationality :", tab, 260, 335, 80);
    tnation = edit(tab, "tnation", 340, 335, 120);
    caption("Occupation :", tab, 10, 365, 90);
    tocc = edit(tab, "tocc", 100, 365, 200);
    cmdPrintBlankForm = place(button(QStringLiteral("Print Blank Format"), "cmdPrintBlankForm", tab), "cmdPrintBlankForm",
                              480, 390, 140, 28);
    Command1 = place(button(QStringLiteral("Print TPA Format"), "Command1", tab), "Command1", 630, 390, 140, 28);
}

// Lays out admission details, the claim type with its dependent controls, and two policy blocks.
// Repeated controls come from tables that hold the address of a member pointer, so the loops both
// create the control and set the member.
void frmTPA::buildInsuranceTab(QWidget* tab)
{
    caption("Cons Code :", tab, 10, 10, 90);
    Tcons = edit(tab, "Tcons", 100, 10, 90);
    Consname = place(new QLabel(QStringLiteral("..."), tab), "Consname", 200, 10, 200);
    caption("Prob Adm Date :", tab, 410, 10, 100);
    ProbAdmDate = panelDateBox(tab, "ProbAdmDate", 510, 10);
    caption("Room Category  :", tab, 10, 40, 90);
    RoomCat = edit(tab, "RoomCat", 100, 40, 90);
    Rtypename = place(new QLabel(QStringLiteral("..."), tab), "Rtypename", 200, 40, 200);
    caption("Likely duration :", tab, 410, 40, 100);
    TDuration = edit(tab, "TDuration", 510, 40, 150);
    caption("Claim type :", tab, 10, 70, 90);
    TClaimType = tpaCombo(tab, "TClaimType", 100, 70, 110, false);
    lblMLCNo = place(new QLabel(QStringLiteral("If Accident, MLC No."), tab), "lblMLCNo", 230, 70, 130);
    tMLCNo = edit(tab, "tMLCNo", 360, 70, 150);
    // All maternity controls are children of this frame, so showClaimType hides them by hiding the
    // frame alone. The MLC label and box lie directly on the tab and are switched one by one.
    Matfrm = place(new QFrame(tab), "Matfrm", 10, 100, 770, 60);
    caption("If Maternity claim:", Matfrm, 0, 0, 120);
    const struct {
        const char* caption;
        const char* name;
        QLineEdit** box;
        int x;
        int y;
    } maternity[] = {{"LMP:", "TLMP", &TLMP, 120, 0},      {"EDD:", "TEDD", &TEDD, 300, 0},
                     {"Gravia:", "tgravia", &tgravia, 120, 30}, {"Para:", "tpara", &tpara, 300, 30},
                     {"L:", "TL", &TL, 480, 30}};
    for (const auto& m : maternity) {
        caption(m.caption, Matfrm, m.x, m.y, 50);
        *m.box = edit(Matfrm, m.name, m.x + 50, m.y, 110);
    }
    caption("No. of children :", Matfrm, 480, 0, 100);
    Tchildno = tpaNumber(Matfrm, "Tchildno", 585, 0, 50, 0);

    // The two blocks differ only in members, object names and height on the page. Frame4 covers
    // 170 to 295 and Frame3 starts at 300, so a taller frame would need a new start for the
    // second.
    const struct {
        QFrame** frame;
        const char* name;
        const char* title;
        int y;
        std::array<QLineEdit**, 6> boxes;
        std::array<const char*, 6> names;
        QDateEdit** valid;
        const char* validName;
    } policies[] = {{&Frame4, "Frame4", "Present Policy Details :", 170,
                     {&TNInscomp, &TNauthno, &TNclaimno, &TNFileno, &TNpolicyno, &TNamt},
                     {"TNInscomp", "TNauthno", "TNclaimno", "TNFileno", "TNpolicyno", "TNamt"}, &TNvalidDate, "TNvalidDate"},
                    {&Frame3, "Frame3", "Previous Policy Details :", 300,
                     {&TOInscomp, &TOauthno, &TOclaimno, &TOfileno, &TOpolicyno, &TOamt},
                     {"TOInscomp", "TOauthno", "TOclaimno", "TOfileno", "TOpolicyno", "TOamt"}, &TOvalidDate, "TOvalidDate"}};
    // Shared by both blocks and matched by position with boxes and names; reordering one of the
    // three lists alone would put a caption beside the wrong box.
    const char* captions[] = {"Insurance Company :", "Authorisation No.", "Claim No.", "File No.", "Policy No.",
                              "Total Policy Amt :"};
    for (const auto& p : policies) {
        *p.frame = place(new QFrame(tab), p.name, 10, p.y, 770, 125);
        caption(p.title, *p.frame, 0, 0, 200);
        // Two columns, filled row by row: i = 3 gives x = 1 * 380 = 380 and y = 25 + 1 * 30 = 55.
        // Index 5 is the policy amount and becomes a numeric box with two decimals; the others are
        // plain text.
        for (int i = 0; i < 6; ++i) {
            const int x = (i % 2) * 380;
            const int y = 25 + (i / 2) * 30;
            caption(captions[i], *p.frame, x, y, 130);
            *p.boxes[i] = i == 5 ? tpaNumber(*p.frame, p.names[i], x + 135, y, 120, 2) : edit(*p.frame, p.names[i], x + 135, y, 200);
        }
        caption("End Date of Insurance :", *p.frame, 0, 95, 130);
        *p.valid = panelDateBox(*p.frame, p.validName, 135, 95);
    }
}

// One row per note, 35 apart from 10 on. After the eight notes y is 10 + 8 * 35 = 290, where the
// two dates are placed, so a note added to the table moves them down by itself.
void frmTPA::buildNotesTab(QWidget* tab)
{
    const struct {
        const char* caption;
        const char* name;
        QLineEdit** box;
    } notes[] = {{"Present Complaints :", "Tpcomp", &Tpcomp},
                 {"Investigation Report:", "TInvRep", &TInvRep},
                 {"Relevant Clinical Findings", "TCliFind", &TCliFind},
                 {"Previous/ Ongoing Medications", "Tmedi", &Tmedi},
                 {"Prov. Diagnosis :", "tProvDiag", &tProvDiag},
                 {"Procedures :", "Tproc", &Tproc},
                 {"Surgical Treatments :", "tsurgery", &tsurgery},
                 {"Anesthesia :", "tanesthesia", &tanesthesia}};
    int y = 10;
    for (const auto& n : notes) {
        caption(n.caption, tab, 10, y, 190);
        *n.box = edit(tab, n.name, 200, y, 570);
        y += 35;
    }
    caption("First Onset of symptoms:", tab, 10, y, 190);
    sympdate = panelDateBox(tab, "sympdate", 200, y);
    caption("First Diagnosis :", tab, 330, y, 110);
    diagdate = panelDateBox(tab, "diagdate", 440, y);
}

// Builds a grid whose hidden column 0 holds the code, column 1 the name and column 2 the value
// entered. With yesNo, column 2 takes Y or N and column 3 free text; without it, column 2 takes an
// amount. Cells are edited through a GridCellEditor, and each finished edit is reported to
// lineEdited.
QTableWidget* frmTPA::lineGrid(QWidget* parent, const char* name, const QStringList& headings, bool yesNo)
{
    auto* grid = named(new QTableWidget(parent), name);
    grid->setColumnCount(int(headings.size()));
    grid->setHorizontalHeaderLabels(headings);
    grid->verticalHeader()->hide();
    grid->setColumnHidden(0, true);
    grid->setColumnWidth(1, px(2500));
    if (yesNo)
        grid->setColumnWidth(3, px(1500));
    auto* cells = new GridCellEditor(grid);
    if (yesNo) {
        GridColumnEditor answer;
        answer.kind = CellEditorKind::FreeText;
        // The value is put in upper case before the test, so a typed "y" is accepted and kept as
        // "Y". Any other answer, an empty one included, brings the message, sets the open editor
        // to "N" and returns false, leaving the user to confirm or change it.
        answer.check = [cells](const QModelIndex&, QVariant& value) {
            const QString text = value.toString().toUpper();
            value = text;
            if (text.trimmed() == u"Y" || text.trimmed() == u"N")
                return true;
            msgBox(QStringLiteral("VALUE CAN EITHER BE Y/N"), MsgButtons::Ok, MsgIcon::Exclamation);
            if (auto* box = qobject_cast<QLineEdit*>(cells->editor()))
                box->setText(QStringLiteral("N"));
            return false;
        };
        cells->setColumn(2, answer);
        GridColumnEditor free;
        free.kind = CellEditorKind::FreeText;
        cells->setColumn(3, free);
    } else {
        // The box limits the typing to a number with two decimals, but the cell still holds text;
        // gridLines has it read by the money rule.
        GridColumnEditor amount;
        amount.kind = CellEditorKind::Plain;
        amount.create = [](QWidget* p) {
            auto* box = new ZevNum(p);
            box->setObjectName(QStringLiteral("TXT3"));
            box->setDecimals(2);
            return box;
        };
        cells->setColumn(2, amount);
    }
    // The grid itself is captured rather than its kind. lineEdited compares it with FG3 when an
    // edit happens, by which time the member is set; during this function it is not.
    connect(cells, &GridCellEditor::cellEdited, this,
            [this, grid](const QModelIndex& index) { lineEdited(grid, index.row(), index.column()); });
    return grid;
}

// Moves the cursor the way a list is filled in: in fg1 and fg2 from the answer in column 2 to the
// text in column 3 of the same row, then to column 2 of the next row. FG3 has no column 3 and goes
// straight down. An edit of row 4, column 3 leads to row 5, column 2.
void frmTPA::lineEdited(QTableWidget* grid, int row, int column)
{
    const bool yesNo = grid != FG3;
    // The blank closing row counts as a row: with three codes rowCount() is 4 and the last index
    // is 3, so after the third code the cursor still moves down once.
    const bool last = row >= grid->rowCount() - 1;
    if (yesNo && column == 2)
        grid->setCurrentCell(row, 3);
    else if (!last)
        grid->setCurrentCell(row + 1, 2);
    grid->setFocus();
}

// The rows come from the three master tables, not from the entry: every code in a master gets a
// row, and the entry's lines only fill in the answers. A line whose code is in no master is not
// shown, and so not gathered on a save either; its stored row stays as it is.
void frmTPA::fillGrids(const QList<TpaLine>& lines)
{
    // Keyed by kind, separator and upper-case code, as the same code may exist in more than one
    // master. If a key comes twice, the later line replaces the earlier.
    QHash<QString, TpaLine> byCode;
    for (const TpaLine& l : lines)
        byCode.insert(l.typ + u'\x1f' + l.icode.trimmed().toUpper(), l);
    const struct {
        QTableWidget* grid;
        const char* master;
        const char* typ;
    } grids[] = {{fg1, "disease", "H"}, {fg2, "PropTreatM", "T"}, {FG3, "PropExpM", "E"}};
    for (const auto& g : grids) {
        g.grid->setRowCount(0);
        int row = 0;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("SELECT code, name FROM ") + QString::fromLatin1(g.master) +
                                                      QStringLiteral(" ORDER BY NAME")));
             !rs.eof(); rs.moveNext(), ++row) {
            g.grid->insertRow(row);
            const QString code = nullToText(rs.value(0)).trimmed();
            setTpaCell(g.grid, row, 0, code);
            setTpaCell(g.grid, row, 1, nullToText(rs.value(1)));
            // Code and name belong to the master table and must not be edited here, as gridLines
            // takes the code back from column 0.
            for (int c = 0; c < 2; ++c)
                g.grid->item(row, c)->setFlags(g.grid->item(row, c)->flags() & ~Qt::ItemIsEditable);
            const auto line = byCode.constFind(QString::fromLatin1(g.typ) + u'\x1f' + code.toUpper());
            if (g.grid == FG3) {
                setTpaCell(g.grid, row, 2,
                           line == byCode.cend() ? QString() : numberText(line->expense.value.toDouble()));
            } else {
                // A disease or treatment without a stored line starts as "N" with no text, so a
                // new entry needs typing only where the answer is yes.
                setTpaCell(g.grid, row, 2, line == byCode.cend() ? QStringLiteral("N") : line->val);
                setTpaCell(g.grid, row, 3, line == byCode.cend() ? QString() : line->descr);
            }
        }
        g.grid->insertRow(row);   // the empty row after the last
        for (int c = 0; c < g.grid->columnCount(); ++c)
            setTpaCell(g.grid, row, c, QString());
        // Row 0 exists even when the master table is empty, because the blank row has been added
        // by now.
        g.grid->setCurrentCell(0, 2);
    }
}

// Returns a line for each row that has a code, the "N" answers and blank amounts included, so a
// save writes one TPATR row per code in the masters. The blank closing row has no code and drops
// out.
QList<TpaLine> frmTPA::gridLines() const
{
    QList<TpaLine> lines;
    const std::pair<const QTableWidget*, const char*> grids[] = {{fg1, "H"}, {fg2, "T"}, {FG3, "E"}};
    for (const auto& [grid, typ] : grids) {
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QString code = tpaCell(grid, r, 0).trimmed();
            if (code.isEmpty())
                continue;
            // A refused amount does not stop the gathering: the refusal travels inside the line,
            // and saveTpaEntry raises it before writing.
            if (grid == FG3)
                lines.append({QString::fromLatin1(typ), code, QString(), QString(), readTpaExpense(tpaCell(grid, r, 2), code)});
            else
                lines.append({QString::fromLatin1(typ), code, tpaCell(grid, r, 2), tpaCell(grid, r, 3)});
        }
    }
    return lines;
}

// Sets only the controls whose key is in the values, so a partial map leaves the others alone.
// Maps from tpaRead hold a key for every column of their list and thus reach every bound control.
void frmTPA::showValues(const QHash<QString, Bound>& bound, const TpaValues& values)
{
    for (auto it = bound.cbegin(); it != bound.cend(); ++it) {
        if (!values.contains(it.key()))
            continue;
        const QVariant v = values.value(it.key());
        QWidget* w = it->control;
        switch (it->kind) {
        case Kind::Text:
            static_cast<QLineEdit*>(w)->setText(nullToText(v));
            break;
        case Kind::Number:
            static_cast<QLineEdit*>(w)->setText(numberText(toNumber(v)));
            break;
        case Kind::Date:
            static_cast<QDateEdit*>(w)->setDate(toDateValue(v, QDateTime()).date());
            break;
        // These boxes are editable, so a stored prefix that is no longer in PrefixMas is still
        // shown as stored.
        case Kind::Prefix:
            static_cast<QComboBox*>(w)->setCurrentText(nullToText(v).trimmed());
            break;
        case Kind::Sex:
            if (nullToText(v).trimmed().toUpper() == u"F")
                static_cast<QComboBox*>(w)->setCurrentText(QStringLiteral("Female"));
            break;
        case Kind::Claim: {
            const QString claim = nullToText(v).trimmed().toUpper();
            if (claim == u"A")
                static_cast<QComboBox*>(w)->setCurrentText(QStringLiteral("Accident"));
            else if (claim == u"M")
                static_cast<QComboBox*>(w)->setCurrentText(QStringLiteral("Maternity"));
            break;
        }
        }
    }
}

// The counterpart of showValues, with a key for every bound control, hidden ones too. Numbers are
// returned as their text, since tpaWritten converts them by the kind of the column.
TpaValues frmTPA::readValues(const QHash<QString, Bound>& bound) const
{
    TpaValues values;
    for (auto it = bound.cbegin(); it != bound.cend(); ++it) {
        QWidget* w = it->control;
        switch (it->kind) {
        case Kind::Text:
        case Kind::Number:
            values.insert(it.key(), static_cast<QLineEdit*>(w)->text());
            break;
        case Kind::Date:
            // A date box has no time of day, so the value is midnight local time of the chosen
            // day.
            values.insert(it.key(), localDateTime(static_cast<QDateEdit*>(w)->date(), QTime(0, 0)));
            break;
        case Kind::Prefix:
            values.insert(it.key(), static_cast<QComboBox*>(w)->currentText());
            break;
        // The first letter of the item is what gets stored: "Female" becomes "F", "Maternity"
        // becomes "M". Items within one box must therefore differ in their first letter, or two
        // choices would be stored alike.
        case Kind::Sex:
        case Kind::Claim:
            values.insert(it.key(), static_cast<QComboBox*>(w)->currentText().left(1).toUpper());
            break;
        }
    }
    return values;
}

// Puts the window in the state for a new entry; it runs on load, after a save and on Cancel. The
// number box has to be empty and enabled before the closing setFocus, as eventFilter proposes a
// number only under those conditions.
void frmTPA::openEmpty()
{
    tadmno->clear();
    for (const QHash<QString, Bound>* bound : {&header_, &patient_}) {
        for (const Bound& b : *bound) {
            if (b.kind == Kind::Text || b.kind == Kind::Number)
                static_cast<QLineEdit*>(b.control)->clear();
        }
    }
    for (QLabel* label : {panelname, Consname, Rtypename})
        label->setText(QStringLiteral("..."));
    tadmno->setEnabled(true);
    // Without these two resets the next save could take the new entry for the previous one:
    // storedBefore_ selects the update, and proposed_ whether a number is drawn.
    proposed_.clear();
    storedBefore_ = false;
    // The day comes from the server, so a wrong clock on the workstation does not date the entry.
    const QDate today = serverDate().date();
    for (QDateEdit* d : {admdate, ProbAdmDate, TNvalidDate, TOvalidDate, sympdate, diagdate})
        d->setDate(today);
    SSTab1->setCurrentIndex(0);
    for (QComboBox* c : {fpreCombo, preCombo, PreComboemp})
        c->clear();
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select Code from PrefixMas"))); !rs.eof(); rs.moveNext()) {
        const QString code = nullToText(rs.value(0)).trimmed();
        if (!code.isEmpty()) {
            for (QComboBox* c : {fpreCombo, preCombo, PreComboemp})
                c->addItem(code);
        }
    }
    // With no prefixes in the table the index is -1, no selection, instead of an item that does
    // not exist.
    for (QComboBox* c : {fpreCombo, preCombo, PreComboemp})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    for (QComboBox* c : {Sexcombo, EmpSex}) {
        c->clear();
        c->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    }
    // The first item is the default of a new entry, so "General" has to stay first for a form that
    // opens without the maternity and accident controls. showClaimType also works on the first
    // letter of these texts.
    TClaimType->clear();
    TClaimType->addItems({QStringLiteral("General"), QStringLiteral("Maternity"), QStringLiteral("Accident")});
    showClaimType();
    fillGrids({});
    tadmno->setFocus();
}

// Matches on the first letter of the item, the same letter that is stored. While the box is being
// refilled the text is empty, which hides both groups. Hiding does not clear: text typed in a
// group remains in its boxes and is still read by readValues.
void frmTPA::showClaimType()
{
    const QString letter = TClaimType->currentText().left(1).toUpper();
    Matfrm->setVisible(letter == u"M");
    lblMLCNo->setVisible(letter == u"A");
    tMLCNo->setVisible(letter == u"A");
}

// An unknown code leaves the patient's boxes as they are, so a new patient can be typed in under
// it; saveTpaEntry then inserts the row.
void frmTPA::patinfo(QString& code)
{
    const TpaValues values = tpaPatient(code);
    if (!values.isEmpty())
        showValues(patient_, values);
}

// Takes the state of the controls without checking it. The undecided part is a fresh one here;
// save replaces it with the one kept by the window.
TpaEntry frmTPA::gathered() const
{
    TpaEntry e;
    e.admno = tadmno->text().trimmed();
    e.header = readValues(header_);
    e.patientCode = Tpatcode->text().trimmed();
    e.patient = readValues(patient_);
    e.lines = gridLines();
    return e;
}

// Fixes the number for the rest of the entry. A stored number brings its header, names, patient
// and lines onto the form; a new one changes only the patient's part, if the patient code is
// known. An empty number gives a message and returns the focus, with the box left open.
void frmTPA::acceptNumber()
{
    const QString number = tadmno->text().trimmed();
    const TpaEntry stored = number.isEmpty() ? TpaEntry() : loadTpaEntry(number);
    // tpaRead fills the header for any row it finds, so an empty header means that there is no
    // such entry.
    storedBefore_ = !stored.header.isEmpty();
    if (storedBefore_) {
        showValues(header_, stored.header);
        showClaimType();
        // Panel, consultant and room category are stored as codes; the names beside them are
        // looked up again from the codes just shown.
        const std::tuple<QLineEdit*, QLabel*, const char*> named[] = {
            {tpanel, panelname, "Panel"}, {Tcons, Consname, "Consmast"}, {RoomCat, Rtypename, "rtype"}};
        for (const auto& [box, label, table] : named)
            label->setText(lookupByCode(box->text().trimmed(), QString::fromLatin1(table)));
    }
    // This must follow showValues, which for a stored entry has just put its patient code into the
    // box.
    QString code = Tpatcode->text();
    patinfo(code);
    if (storedBefore_)
        fillGrids(stored.lines);
    if (number.isEmpty()) {
        msgBox(QStringLiteral("Admission No. Can't Be Blank"), MsgButtons::Ok, MsgIcon::Exclamation);
        tadmno->setFocus();
        return;
    }
    // Once disabled, the box no longer triggers a proposal or another acceptNumber, so
    // storedBefore_ keeps matching the number shown until openEmpty enables it again.
    tadmno->setEnabled(false);
}

// Returns true only when saveTpaEntry has come back with a number. An exception skips the
// assignment to saved, so the caller keeps the form as it is.
bool frmTPA::save()
{
    TpaEntry e = gathered();
    if (const QString refusal = tpaEntryRefusal(e); !refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    bool saved = false;
    // e is a local copy, so the window's pending save is handed in here and taken back by the
    // guard below on every way out, an exception included.
    e.undecided = undecided_;
    // A save whose outcome is unknown stays with the window: its next Ok and its close ask first.
    const auto kept = qScopeGuard([&] { undecided_ = e.undecided; });
    runHandler(this, QStringLiteral("frmTPA save"), [&] {
        // Draws only for a new entry whose proposal was left unchanged. With AD-0000042 proposed,
        // saving it as is draws from the series; typing AD-0000050 over it saves that number and
        // leaves the series alone.
        const bool draw = !storedBefore_ && !proposed_.isEmpty() && e.admno == proposed_;
        const QString number = saveTpaEntry(e, draw, storedBefore_);
        saved = true;
        // The number can differ when another workstation drew first, or when an earlier undecided
        // save turns out to be stored; the user has to learn the number that counts.
        if (number != tadmno->text().trimmed())
            msgBox(QStringLiteral("The entry has been saved as Adm No. ") + number);
    });
    return saved;
}

// undecided_ goes away with the window, so this is the last chance to settle it; the base class
// gets the event afterwards.
void frmTPA::closeEvent(QCloseEvent* event)
{
    runHandler(this, QStringLiteral("frmTPA close"), [this] { undecided_.closeAndTell({}); });
    QWidget::closeEvent(event);
}

// Validates the code in one of the three boxes and shows its name beside it. An empty box is left
// alone, its label included, and a box not in the table matches no row.
void frmTPA::checkCode(QLineEdit* box)
{
    const struct {
        QLineEdit* box;
        const char* table;
        const char* query;
        const char* columns;
        QLabel* label;
    } fields[] = {{tpanel, "Panel", "Select Code,Name from Panel", "Code`Name", panelname},
                  {Tcons, "Consmast", "Select Code,Name From Consmast", "Code", Consname},
                  {RoomCat, "Rtype", "Select Code,Name From Rtype", "Code`Name", Rtypename}};
    for (const auto& f : fields) {
        if (f.box != box || box->text().trimmed().isEmpty())
            continue;
        CodeLookup lookup;
        lookup.code = box->text().trimmed();
        lookup.keyField = QStringLiteral("Code");
        lookup.table = QString::fromLatin1(f.table);
        lookup.listQuery = SqlFragment(QString::fromLatin1(f.query));
        lookup.orderField = QStringLiteral("Name");
        lookup.orderChoices = QString::fromLatin1(f.columns);
        lookup.fetchFields = true;
        // The collection carries data both ways: the wanted field name goes in as its only
        // element, so a count above 1 after validateCode means that a result was added. The name
        // shown is the second part of item 2, split at the backquote.
        lookup.fields = std::make_shared<Collection<QVariant>>();
        lookup.fields->add(QStringLiteral("Name"));
        lookup.listCaption = kTpaSearchCaption;
        lookup.callingForm = this;
        const QString code = validateCode(lookup);
        box->setText(code);
        if (lookup.fields->count() > 1)
            f.label->setText(nthToken(2, lookup.fields->item(2).toString(), QStringLiteral("`")));
    }
}

// Puts the number that validateCode returns into the box and loads it at once. setText does not
// count as leaving the box, so acceptNumber has to be called here; with an empty result it shows
// its message for a blank number.
void frmTPA::findEntry()
{
    CodeLookup lookup;
    lookup.code = QStringLiteral("~~~~~~~~~~");
    lookup.keyField = QStringLiteral("Admno");
    lookup.table = QStringLiteral("TPAmast");
    lookup.listQuery = SqlFragment(QStringLiteral("Select admno,Bdate, Name,Panel, Panelid,Pcode from TPAmast"));
    lookup.orderField = QStringLiteral("Admno");
    lookup.orderChoices = QStringLiteral("Admno`Name`Bdate`Panel`Pcode");
    lookup.listCaption = kTpaSearchCaption;
    lookup.callingForm = this;
    tadmno->setText(validateCode(lookup));
    acceptNumber();
}

// Fills in only the code. The patient's data follow when the box is left, through the focus
// handling in eventFilter.
void frmTPA::findPatient()
{
    Tpatcode->setText(validateMasterCode(this, QStringLiteral("~~~~~~~~"), QStringLiteral("code"), QStringLiteral("patient"),
                                         QStringLiteral("Select code,Name,gname from patient"), QStringLiteral("Name"),
                                         QStringLiteral("Code`Name`Gname"), {}, kTpaSearchCaption));
}

// The array follows the order in which the constructor adds the tabs. A new tab needs an entry
// here and a higher bound; -1, which Qt reports for no current tab, is ignored.
void frmTPA::focusTab(int index)
{
    QWidget* const first[] = {tpanel, TNInscomp, Tpcomp, fg1, FG3};
    if (index >= 0 && index < 5)
        setFocusIfVisible(first[index]);
}

// Handles the keys and focus changes of the widgets the constructor installs it on. F2 and F3 are
// consumed when acted on; focus events are passed on afterwards, so that the widgets still react
// to them.
bool frmTPA::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        // Wraps around: from the last of five tabs, (4 + 1) % 5 is 0, the first.
        SSTab1->setCurrentIndex((SSTab1->currentIndex() + 1) % SSTab1->count());
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        if (watched == tadmno) {
            runHandler(this, QStringLiteral("frmTPA tadmno F3"), [this] { findEntry(); });
            return true;
        }
        if (watched == Tpatcode) {
            runHandler(this, QStringLiteral("frmTPA Tpatcode F3"), [this] { findPatient(); });
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        // Proposes only into an empty, enabled box, so coming back to it does not replace a typed
        // number. The proposal is also kept in proposed_, against which save compares the text
        // later.
        if (watched == tadmno && tadmno->text().trimmed().isEmpty() && tadmno->isEnabled()) {
            runHandler(this, QStringLiteral("frmTPA tadmno"), [this] {
                proposed_ = proposedTpaNumber();
                tadmno->setText(proposed_);
                selectDrawnNumber(tadmno);
            });
        } else if ((watched == tnation || watched == Treligion)) {
            auto* box = static_cast<QLineEdit*>(watched);
            // The default appears when the empty box is entered; a box never visited stays empty.
            // Selecting the text lets the first key typed replace it.
            if (box->text().isEmpty())
                box->setText(watched == tnation ? QStringLiteral("Indian") : QStringLiteral("Hindu"));
            box->selectAll();
        }
    }
    // Leaving a box runs its check unless one is already running. The checks can open messages and
    // lists that move the focus themselves, and without checking_ such a move would start a second
    // check inside the first.
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), xitbtn)) {
        checking_ = true;
        if (watched == tadmno && tadmno->isEnabled())
            runHandler(this, QStringLiteral("frmTPA tadmno"), [this] { acceptNumber(); });
        else if (watched == Tpatcode)
            runHandler(this, QStringLiteral("frmTPA Tpatcode"), [this] {
                QString code = Tpatcode->text();
                patinfo(code);
            });
        else if (watched == tpanel || watched == Tcons || watched == RoomCat)
            runHandler(this, QStringLiteral("frmTPA code"), [&] { checkCode(static_cast<QLineEdit*>(watched)); });
        // Reached only if nothing escapes from runHandler; a flag left set would switch off all
        // further checks in this window.
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

// Covers F2 from controls without the event filter: a key they do not use travels up to the
// window.
void frmTPA::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        SSTab1->setCurrentIndex((SSTab1->currentIndex() + 1) % SSTab1->count());
        return;
    }
    QWidget::keyPressEvent(event);
}

// Any members passed by the opener are ignored; openEmpty runs as the load step, so the window
// starts with a new entry.
void registerTpaEntryForm()
{
    registerForm(QStringLiteral("frmTPA"),
                 {[](const QVariantMap&) -> QWidget* { return new frmTPA; }, {}, loadOf(&frmTPA::openEmpty)});
}

}  // namespace vitalora
