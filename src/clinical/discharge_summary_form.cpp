// The discharge summary form.

#include "clinical/discharge_summary_form.h"

#include "clinical/discharge_lab_import.h"
#include "clinical/discharge_print_form.h"
#include "clinical/discharge_settings_forms.h"
#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/ui_ports.h"
#include "masters/opened_forms.h"
#include "printing/rtf_text.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/tab_rows.h"
#include "ui/key_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace vitalora {

namespace discharge_summary_form {

// The fixed texts of one section tab. box, update and formatButton become object names. tab and
// label write an ampersand as "&&", because a tab title takes a single one as the mark of a
// shortcut key. formatButton and formatKind are set together or both nullptr, and the fifth row
// uses its tab text only.
struct SectionDesign {
    const char* box;
    const char* update;
    const char* tab;
    const char* label;
    const char* formatButton;   // nullptr: none
    // Handed to the format dialog as its code. "D" also decides that the chosen format is inserted
    // at the cursor; the other kinds replace the whole section.
    const char* formatKind;
};

// Sections 1 .. 10 (the fifth is the lab tab, built apart).
const SectionDesign kSections[10] = {
    {"RT1", "upd1", "Symptoms && Duration", "SYMPTOMS && DURATIONS", nullptr, nullptr},
    {"RT2", "UPD2", "Provsional Diagnosis", "PROVISIONAL DIAGNOIS", nullptr, nullptr},
    {"RT3", "upd3", "Final Diagnosis", "FINAL DIAGNOSIS", "Command3", "D"},
    {"rt4", "upd4", "Summary of Treatment Given", "COURSES UNDERTAKEN IN HOSPITAL", "Command4", "C"},
    {nullptr, nullptr, "Tests && Examinations", "TESTS AND EXMINATIONS HELD", nullptr, nullptr},
    {"RT6", "UPD6", "Procedures Done", "PROCEDURES DONE", nullptr, nullptr},
    {"RT7", "upd7", "Result", "RESULT", "Command6", "A"},
    {"RT8", "upd8", "Medication Adviced", "MEDICATION ADVICED", "Command2", "M"},
    {"rt9", "upd9", "Diet Adviced", "DIET ADVICED", "Command5", "T"},
    {"RT10", "upd10", "Follw Up", "FOLLOW UP", nullptr, nullptr},
};

// Page indexes count from 0 in the order in which the constructor adds the pages: sections 1 to 10
// are 0 to 9, so the signatory is page 10 although its section number is 12. Adding or moving a
// page shifts these constants and the object names SSTab1_n.
constexpr int kSignatoryTab = 10;
constexpr int kGeneralTab = 11;
// Tabs to a row while no settings row says which tabs show (all twelve: two rows).
constexpr int kTabsPerRow = 6;
// Page 7 is section 8, "Medication Adviced"; F2 goes from here, and from the pages behind it, back
// to page 0.
constexpr int kLastCycledTab = 7;

// Indexed like the fonts array, so the position decides which font a button edits. Command13
// stands before Command12 because font 4 is the lab's test heads and font 5 its "Head 2".
const char* const kFontButtons[kSummaryFonts] = {"Command7", "Command8", "Command10", "Command11", "Command13",
                                                 "Command12"};

// A section is held twice: its RTF source in the property "rtf", which is what gets saved, and the
// rendered document, which is only shown. The box is read-only so that typing cannot make the two
// differ; changes go through setSectionText or insertFormat.
QTextEdit* makeSectionBox(QWidget* parent, const char* name)
{
    auto* box = place(new QTextEdit(parent), name, px(500), px(1200), 900, 320);
    box->setReadOnly(true);
    box->setProperty("rtf", QString());
    return box;
}

// Falls back to Arial for a blank name and to 10 points for a size of 0 or less, since Qt refuses
// a point size that is not positive. A settings row with empty font columns therefore still opens
// the font dialog on a usable font.
QFont qfontOf(const SummaryFont& f)
{
    QFont font(f.name.trimmed().isEmpty() ? QStringLiteral("Arial") : f.name.trimmed());
    font.setPointSizeF(f.size > 0 ? f.size : 10);
    font.setBold(f.bold);
    font.setUnderline(f.underline);
    return font;
}

SummaryFont summaryFontOf(const QFont& font)
{
    return {font.family(), font.pointSizeF(), font.bold(), font.underline()};
}

SummaryFont arialFont(double size)
{
    return {QStringLiteral("ARIAL"), size, false, false};
}

}  // namespace discharge_summary_form

using namespace discharge_summary_form;

// Builds widgets and connections only; the settings are read later by Form_Load, which the form's
// registration names as its load step. tpatno has to exist before the tabs are built, because
// buildLabTab fills the grid and that reads the number.
frmDiscSummary::frmDiscSummary(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDiscSummary"));
    setWindowTitle(QStringLiteral("Discharge Summary"));
    resize(980, 600);
    auto* title = caption("Discharge Summary", this, 12, 8, 220);
    QFont big = title->font();
    big.setPointSize(14);
    big.setBold(true);
    title->setFont(big);
    caption("Regn No.", this, 12, 44, 60);
    tpatno = edit(this, "tpatno", 76, 44, 110);
    patname = place(new QLabel(this), "patname", 196, 44, 230);
    savebtn = place(button(QStringLiteral("&Save"), "savebtn", this), "savebtn", 650, 8, 70, 28);
    prvbtn = place(button(QStringLiteral("Save && Pre&view"), "prvbtn", this), "prvbtn", 724, 8, 110, 28);
    cancelbtn = place(button(QStringLiteral("&Cancel"), "cancelbtn", this), "cancelbtn", 838, 8, 64, 28);
    xitbtn = place(button(QStringLiteral("E&xit"), "xitbtn", this), "xitbtn", 906, 8, 64, 28);
    caption("F5: Headings Settings    F6: Extra Options", this, 650, 44, 320);

    SSTab1 = place(new QTabWidget(this), "SSTab1", 8, 76, 964, 516);
    // The order of these calls fixes the page indexes that set_tabs, SSTab1_Click and the F2 key
    // rely on, so the lab tab must be built in fifth place.
    for (int section = 1; section <= 10; ++section)
        section == 5 ? buildLabTab() : buildSectionTab(section);
    buildSignatoryTab();
    buildGeneralTab();
    SSTab1Rows = new TabRows(SSTab1);
    buildSettingsFrame();

    tpatno->installEventFilter(this);
    // Connected after the pages are in: adding the first page already makes it current and emits
    // currentChanged, which would otherwise run SSTab1_Click during construction.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) { SSTab1_Click(index); });
    connect(savebtn, &QPushButton::clicked, this, [this] { savebtn_Click(); });
    connect(prvbtn, &QPushButton::clicked, this, [this] { prvbtn_Click(); });
    connect(cancelbtn, &QPushButton::clicked, this, [this] { cancelbtn_Click(); });
    connect(xitbtn, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

// Builds the page of a section other than 5, whose row in kSections has no box name. The section
// number counts from 1, and its widgets are kept at section - 1 in HD, RT and updButtons.
void frmDiscSummary::buildSectionTab(int section)
{
    const SectionDesign& d = kSections[section - 1];
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SSTab1_%1").arg(section - 1));
    // A label without a buddy prints "&&" as it stands, so the doubled ampersand is reduced here:
    // "SYMPTOMS && DURATIONS" is shown as "SYMPTOMS & DURATIONS".
    auto* label = new QLabel(QString::fromLatin1(d.label).replace(QStringLiteral("&&"), QStringLiteral("&")), page);
    label->setGeometry(16, 8, 400, 22);
    caption("Heading", page, 16, 40, 70);
    HD[section - 1] = edit(page, QStringLiteral("HD%1").arg(section).toLatin1().constData(), 90, 40, 420);
    HD[section - 1]->setText(defaultSectionHeading(section));
    QTextEdit* box = makeSectionBox(page, d.box);
    // A text edit receives its mouse events on the viewport, so the filter that opens the editor
    // on a double click has to sit there and not on the box.
    box->viewport()->installEventFilter(this);
    RT[section - 1] = box;
    QPushButton* update = place(button(QStringLiteral("&Update"), d.update, page), d.update, px(500), 420, 100, 28);
    connect(update, &QPushButton::clicked, this, [this, section] { editSection(section); });
    updButtons[section - 1] = update;
    if (d.formatButton) {
        QPushButton* format = place(button(QStringLiteral("&Format Master"), d.formatButton, page), d.formatButton,
                                    px(500) + 110, 420, 120, 28);
        connect(format, &QPushButton::clicked, this, [this, section] { formatButton_Click(section); });
        // Stores the button in the member of the same name. The last branch takes whatever name is
        // left, so a further format button in kSections needs a branch of its own or it would
        // replace Command6.
        const QString name = QString::fromLatin1(d.formatButton);
        if (name == u"Command2")
            Command2 = format;
        else if (name == u"Command3")
            Command3 = format;
        else if (name == u"Command4")
            Command4 = format;
        else if (name == u"Command5")
            Command5 = format;
        else
            Command6 = format;
    }
    SSTab1->addTab(page, QString::fromLatin1(d.tab));
}

// Section 5 shows a grid of results in place of a rich text box, so nothing is put into RT[4] here
// and the loops over the section texts leave 5 out.
void frmDiscSummary::buildLabTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SSTab1_4"));
    caption("TESTS AND EXMINATIONS HELD", page, 16, 8, 400);
    caption("Heading", page, 16, 40, 70);
    HD[4] = edit(page, "HD5", 90, 40, 420);
    HD[4]->setText(defaultSectionHeading(5));
    fglab = place(new QTableWidget(page), "fglab", 16, 76, 930, 330);
    fglab->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fglab->verticalHeader()->hide();
    Command1 = place(button(QStringLiteral("&Import"), "Command1", page), "Command1", 16, 420, 100, 28);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    SSTab1->addTab(page, QString::fromLatin1(kSections[4].tab));
    // tpatno is still empty at this point, so this draws the heading row without asking for any
    // results.
    fillLabGrid();
}

// The signatory counts as section 12 and uses RT[11], which lets it share sectionText,
// setSectionText and editSection with the numbered sections. Its viewport gets no event filter, so
// the editor opens from Command9 and not by a double click.
void frmDiscSummary::buildSignatoryTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SSTab1_10"));
    caption("SIGNATORY", page, 16, 8, 200);
    RT[11] = makeSectionBox(page, "RT12");
    Command9 = place(button(QStringLiteral("&Update"), "Command9", page), "Command9", px(500), 420, 100, 28);
    updButtons[12] = Command9;
    connect(Command9, &QPushButton::clicked, this, [this] { editSection(12); });
    SSTab1->addTab(page, QStringLiteral("Signatory"));
}

// The labels show the registration's particulars and are not saved with the summary, though the
// lab import reads sex and age from them. The three edit boxes below belong to the summary row and
// are saved.
void frmDiscSummary::buildGeneralTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SSTab1_11"));
    caption("GENERAL INFORMATION", page, 16, 8, 300);
    int y = 40;
    // Both helpers capture y by reference and move it on, so the order of the calls is the order
    // on the page.
    const auto row = [&](const char* text, const char* name) {
        caption(text, page, 16, y, 120);
        QLabel* value = place(new QLabel(page), name, 140, y, 560);
        y += 26;
        return value;
    };
    lblName = row("Name", "lblName");
    lblAge = row("Age", "lblAge");
    lblsex = row("Sex", "lblsex");
    lblWard = row("Ward", "lblWard");
    lblunit = row("Unit", "lblunit");
    lblgname = row("Guardian", "lblgname");
    lbladd = row("Addmission", "lbladd");
    lbldischarge = row("Discharge", "lbldischarge");
    lblcons = row("Consultant", "lblcons");
    // Nine rows of 26 have taken y from 40 to 274, so with this gap the first edit box stands at
    // 282 and the next ones at 312 and 342.
    y += 8;
    const auto text = [&](const char* captionText, const char* name) {
        caption(captionText, page, 16, y, 230);
        QLineEdit* box = edit(page, name, 250, y, 450);
        y += 30;
        return box;
    };
    txtdig = text("Daignosis", "txtdig");
    txtcond = text("Condition at the time of Discharge", "txtcond");
    txtnextapp = text("Next Appointment", "txtnextapp");
    SSTab1->addTab(page, QStringLiteral("General"));
}

// The frame lies over the tabs and is shown by F5. Its Text boxes hold the default headings of the
// settings row, while the HD boxes on the tabs hold the headings of the summary being edited;
// cmdOK_Click copies the first into the second.
void frmDiscSummary::buildSettingsFrame()
{
    Frame1 = place(new QGroupBox(QStringLiteral("F5: Settings for Captions"), this), "Frame1", 8, px(2520), 964, 400);
    static const char* const names[10] = {"Symptoms & Duration", "Provisional Diagnosis", "Final Diagnosis",
                                          "Summary of Treatment", "Tests & Examinations", "Procedures Done",
                                          "Result",           "Medication Adviced",    "Diet Adviced",
                                          "Follow Up"};
    for (int n = 1; n <= 10; ++n) {
        // The rows run from y = 22 to 22 + 9 * 28 = 274, which leaves the line at 306 free for the
        // signatory, lab and gap settings.
        const int y = 22 + (n - 1) * 28;
        auto* label = new QLabel(QString::fromLatin1(names[n - 1]), Frame1);
        label->setGeometry(12, y, 150, 22);
        const QByteArray textName = n == 3 ? QByteArray("TEXT3") : QStringLiteral("Text%1").arg(n).toLatin1();
        Text[n - 1] = edit(Frame1, textName.constData(), 166, y, 300);
        Check[n - 1] = place(new QCheckBox(QStringLiteral("Used"), Frame1),
                             QStringLiteral("Check%1").arg(n).toLatin1().constData(), 474, y, 70);
        Check[n - 1]->setChecked(true);
    }
    Check[10] = place(new QCheckBox(QStringLiteral("Signatory Required"), Frame1), "Check11", 12, 306, 170);
    Check[10]->setChecked(true);
    caption("Lab Results Printed In", Frame1, 190, 306, 140);
    Combo1 = place(new QComboBox(Frame1), "Combo1", 334, 306, 80);
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("CODE"), QStringLiteral("NAME")});
    caption("Gap in Headings", Frame1, 424, 306, 100);
    tgap = edit(Frame1, "tgap", 526, 306, 50);
    caption("Inches", Frame1, 580, 306, 50);
    cmdOK = place(button(QStringLiteral("Set"), "cmdOK", Frame1), "cmdOK", 12, 360, 80, 28);
    cmdcan = place(button(QStringLiteral("Cancel"), "cmdcan", Frame1), "cmdcan", 98, 360, 80, 28);
    Command7 = place(button(QStringLiteral("Font Setting for Headings"), "Command7", Frame1), "Command7", 552, 22,
                     180, 28);
    Command8 = place(button(QStringLiteral("Font for Other Captions"), "Command8", Frame1), "Command8", 552, 54, 180,
                     28);
    auto* frame2 = place(new QGroupBox(QStringLiteral("Font Setting for Lab Results"), Frame1), "Frame2", 552, 90,
                         180, 160);
    Command10 = place(button(QStringLiteral("Head 1"), "Command10", frame2), "Command10", 10, 22, 160, 28);
    Command12 = place(button(QStringLiteral("Head 2"), "Command12", frame2), "Command12", 10, 54, 160, 28);
    Command13 = place(button(QStringLiteral("Test Heads"), "Command13", frame2), "Command13", 10, 86, 160, 28);
    Command11 = place(button(QStringLiteral("Results"), "Command11", frame2), "Command11", 10, 118, 160, 28);
    // The buttons are looked up by object name, and the search also goes into the nested Frame2.
    // They must all exist by now, under the names in kFontButtons. The index is captured by value
    // so that each button keeps its own font.
    for (int f = 0; f < kSummaryFonts; ++f)
        connect(findChild<QPushButton*>(QString::fromLatin1(kFontButtons[f])), &QPushButton::clicked, this,
                [this, f] { chooseFont(f); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdcan, &QPushButton::clicked, this, [this] { cmdcan_Click(); });
    // Without a filled background the tabs underneath would show through the frame.
    Frame1->setAutoFillBackground(true);
    Frame1->hide();
}

// ---- load and lookup ----------------------------------------------------------------------------

void frmDiscSummary::clearEntry()
{
    // The number goes first because fillLabGrid below reads it: with the box empty the grid is
    // reduced to its heading row. Enabling the box again ends the lock that tpatno_Validate sets
    // once a registration is loaded.
    tpatno->clear();
    tpatno->setEnabled(true);
    patname->clear();
    for (int n = 1; n <= 10; ++n)
        HD[n - 1]->setText(defaultSectionHeading(n));
    // 12 is the signatory. 5 is left out because it is the lab grid, and 11 because no box belongs
    // to it.
    for (int section : {1, 2, 3, 4, 6, 7, 8, 9, 10, 12})
        setSectionText(section, QString());
    for (QLabel* l : {lblName, lblAge, lblsex, lblWard, lblunit, lblgname, lbladd, lbldischarge, lblcons})
        l->clear();
    for (QLineEdit* e : {txtdig, txtcond, txtnextapp})
        e->clear();
    // Tabs hidden by earlier settings come back first, so that page 0 can be made current at the
    // end. Form_Load hides the unused ones again when there is a settings row.
    for (int t = 0; t < SSTab1->count(); ++t)
        SSTab1->setTabVisible(t, true);
    SSTab1Rows->setTabsPerRow(kTabsPerRow);
    fglab->clear();
    fillLabGrid();
    Frame1->hide();
    SSTab1->setCurrentIndex(0);
}

// Runs on opening, after a successful save and on Cancel. It works in layers: a blank entry with
// the design headings and Arial 10, then the settings row over it. Without a row the first layer
// stands and all tabs stay visible.
void frmDiscSummary::Form_Load()
{
    clearEntry();
    for (int f = 0; f < kSummaryFonts; ++f)
        fonts[f] = arialFont(10);
    // Without a settings row the frame offers the design headings, so that "Set" keeps them.
    for (int n = 1; n <= 10; ++n)
        Text[n - 1]->setText(defaultSectionHeading(n));
    try {
        const SummaryHeadings h = loadSummaryHeadings();
        if (!h.found)
            return;
        for (int n = 1; n <= 10; ++n) {
            // The stored default goes into both the settings frame and the current entry; a
            // summary loaded later may replace the entry's heading but not the one in the frame.
            Text[n - 1]->setText(h.hd[n - 1]);
            HD[n - 1]->setText(h.hd[n - 1]);
            Check[n - 1]->setChecked(h.ishd[n - 1] == 1);
        }
        Check[10]->setChecked(h.ishd[10] == 1);
        Combo1->setCurrentText(h.lab);
        tgap->setText(numberText(h.gaplines));
        // set_tabs works from the check boxes, so it has to come after they have taken the stored
        // switches.
        set_tabs();
        fonts = h.fonts;
    } catch (const Error& e) {
        passServerAwayToLoad(e); // opening, the window goes whole or not at all
        msgBox(e.description());
        // Reached when the settings could not be read: headings then use 11 points, and the four
        // lab fonts keep the 10 points set above.
        fonts[0] = arialFont(11);
        fonts[1] = arialFont(10);
    }
}

// Checks the typed number and fills the form from it. It does nothing once the box is disabled,
// because a registration is then already loaded and a second run would overwrite what has been
// typed since.
void frmDiscSummary::tpatno_Validate()
{
    if (validating_ || !tpatno->isEnabled())
        return;
    // Choosing from the list can take the focus from the box, which sends another FocusOut to
    // eventFilter; the flag stops that from starting a second check inside the first.
    validating_ = true;
    runHandler(this, QStringLiteral("frmDiscSummary.tpatno_Validate"), [this] {
        CodeLookup lookup;
        lookup.code = tpatno->text();
        lookup.keyField = QStringLiteral("patno");
        lookup.table = QStringLiteral("BILLS");
        // The pick list offers only registrations marked as discharged that have a patient record,
        // since the inner join drops the others.
        lookup.listQuery = SqlFragment(QStringLiteral(
            "select BILLS.Patno, BILLS.BillNo, PATIENT.Name, BILLS.Admission, BILLS.Disdate, BILLS.pcode from BILLS "
            "inner join PATIENT on PATIENT.code = BILLS.pcode where BILLS.Discharge = 'Y'"));
        lookup.orderField = QStringLiteral("Name");
        lookup.orderChoices = QStringLiteral("PatNo`BillNo`Name");
        lookup.listCaption = QStringLiteral("Select Patient Regn. No.");
        lookup.callingForm = this;
        const QString patno = validateCode(lookup).trimmed();
        // The accepted number is written back, because saving, the preview and the lab import all
        // read it from this box.
        tpatno->setText(patno);
        // Left with Escape: the box stays open for another number.
        if (patno.isEmpty())
            return;
        const SummaryPatient p = lookupSummaryPatient(patno);
        if (p.found) {
            lblName->setText(p.name);
            lblAge->setText(p.age);
            lblsex->setText(p.sex);
            lblWard->setText(p.ward);
            lblunit->setText(p.unit);
            lblgname->setText(p.guardian);
            lbladd->setText(p.admission);
            lbldischarge->setText(p.discharge);
            lblcons->setText(p.consultant);
        }
        // Set even when the particulars were not found, in which case the labels on the General
        // tab stay blank.
        patname->setText(p.patientName);
        // A registration without a stored row keeps the cleared texts and default headings and
        // starts as a new summary.
        if (const auto stored = loadDischargeSummary(patno)) {
            // A blank stored heading does not erase the default: if only hd[2] is blank, section 3
            // keeps the heading from the settings and the other nine take the stored ones.
            for (int n = 1; n <= 10; ++n)
                if (!stored->hd[n - 1].trimmed().isEmpty())
                    HD[n - 1]->setText(stored->hd[n - 1]);
            for (int section : {1, 2, 3, 4, 6, 7, 8, 9, 10, 12})
                setSectionText(section, stored->rep[section - 1]);
            txtdig->setText(stored->dig);
            txtcond->setText(stored->cond);
            txtnextapp->setText(stored->nextapp);
        }
        fillLabGrid();
        // Done last, so an error on the way leaves the box open for another try. From here the
        // number is locked to the loaded data until Form_Load clears the form, which keeps a save
        // from going to another registration.
        tpatno->setEnabled(false);
    });
    // The early return above leaves only the lambda, so the flag is cleared on that path too.
    validating_ = false;
}

// ---- sections -------------------------------------------------------------------------------------

QTextEdit* frmDiscSummary::sectionBox(int section) const
{
    // Section n is kept at RT[n - 1], so 12 gives RT[11]. Any number outside 1 to 12 gives
    // nullptr, which the callers test for.
    return section >= 1 && section <= 12 ? RT[section - 1] : nullptr;
}

// Returns the RTF source kept beside the box and not an export of the displayed document, so a
// section that was only looked at is saved exactly as it was loaded.
QString frmDiscSummary::sectionText(int section) const
{
    QTextEdit* box = sectionBox(section);
    return box ? box->property("rtf").toString() : QString();
}

// The one place that sets source and display together. Changing only one of them would make the
// screen differ from what entry() saves.
void frmDiscSummary::setSectionText(int section, const QString& rtf)
{
    QTextEdit* box = sectionBox(section);
    if (!box)
        return;
    box->setProperty("rtf", rtf);
    readRtf(rtf, *box->document());
}

void frmDiscSummary::editSection(int section)
{
    if (!sectionBox(section))
        return;
    runHandler(this, QStringLiteral("frmDiscSummary.editSection"), [this, section] {
        // The editor starts from the kept RTF, and whatever it returns becomes the section's new
        // text.
        setSectionText(section, editRichText(sectionText(section), sectionEditorCaption(section)));
    });
}

// The index counts from 0, so 4 is the lab grid; it and the pages from 10 on have no section box
// to focus. -1 comes when no page is current.
void frmDiscSummary::SSTab1_Click(int index)
{
    if (index < 0 || index >= 10 || index == 4)
        return;
    QTextEdit* box = RT[index];
    box->setFocus();
    QTextCursor cursor = box->textCursor();
    // insertFormat inserts at this cursor, so after a change of tab a format is added at the end
    // unless the user has clicked elsewhere in the text.
    cursor.movePosition(QTextCursor::End);
    box->setTextCursor(cursor);
}

// Returns the format text the dialog leaves in "retval". A result without that key reads as an
// empty string, which both callers take as nothing chosen.
QString frmDiscSummary::chooseFormat(const QString& kind)
{
    return openForm(QStringLiteral("frmdiagformat"), {{QStringLiteral("code"), kind}}, true)
        .value(QStringLiteral("retval"))
        .toString();
}

void frmDiscSummary::insertFormat(QTextEdit* box, const QString& kind)
{
    const QString chosen = chooseFormat(kind);
    if (chosen.isEmpty())
        return;
    // The format goes through the clipboard, which keeps it afterwards.
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText(chosen);
    // The RTF is parsed in a document of its own so that it can be inserted as a fragment with its
    // formatting, leaving the text around the cursor in place. The box being read-only does not
    // matter, as that restricts only the user's input.
    QTextDocument part;
    readRtf(clipboard->text(), part);
    QTextCursor cursor = box->textCursor();
    cursor.insertFragment(QTextDocumentFragment(&part));
    // The merged text exists only in the document at this point, so the source is written anew
    // from it; without this the save would store the section as it was before the insertion.
    box->setProperty("rtf", writeRtf(*box->document()));
}

void frmDiscSummary::formatButton_Click(int section)
{
    const SectionDesign& d = kSections[section - 1];
    if (!d.formatKind)
        return;
    const QString kind = QString::fromLatin1(d.formatKind);
    // A diagnosis format is added to what the section already holds. The kinds "C", "A", "M" and
    // "T" replace it: Command2 on section 8 passes "M" and the chosen text becomes the whole
    // section.
    if (kind == u"D") {
        insertFormat(sectionBox(section), kind);
        return;
    }
    // Left without a format: the section stays as it was.
    const QString chosen = chooseFormat(kind);
    if (!chosen.isEmpty())
        setSectionText(section, chosen);
}

// ---- save, preview, cancel ----------------------------------------------------------------------

DischargeSummaryEntry frmDiscSummary::entry() const
{
    // rep[4] and rep[10] stay empty, since sections 5 and 11 have no text here. The signatory,
    // section 12, goes to rep[11].
    DischargeSummaryEntry e;
    e.patno = tpatno->text().trimmed();
    for (int n = 1; n <= 10; ++n)
        e.hd[n - 1] = HD[n - 1]->text();
    for (int section : {1, 2, 3, 4, 6, 7, 8, 9, 10, 12})
        e.rep[section - 1] = sectionText(section);
    e.dig = txtdig->text();
    e.cond = txtcond->text();
    e.nextapp = txtnextapp->text();
    return e;
}

// Returns true only when the row has been written; a missing number, a "No" to the question and an
// error all give false. prvbtn_Click relies on this to decide whether to print.
bool frmDiscSummary::savebtn_Click()
{
    if (tpatno->text().trimmed().isEmpty()) {
        msgBox(QStringLiteral("Please Enter The Patient's Regn. No."), MsgButtons::Ok, MsgIcon::Critical);
        if (tpatno->isEnabled())
            tpatno->setFocus();
        return false;
    }
    if (!askYesNo(QStringLiteral("Are You Sure You Want To Save")))
        return false;
    bool saved = false;
    runHandler(this, QStringLiteral("frmDiscSummary.savebtn"), [this, &saved] {
        saveDischargeSummary(entry());
        saved = true;
    });
    // A save that failed keeps everything typed on the form.
    if (saved)
        Form_Load();
    return saved;
}

void frmDiscSummary::prvbtn_Click()
{
    // Read before saving, because a successful save runs Form_Load, which empties the box.
    const QString patno = tpatno->text();
    if (savebtn_Click())
        showDischargeSummaryPreview(patno);
}

void frmDiscSummary::cancelbtn_Click()
{
    Form_Load();
    // The focus comes after Form_Load, because a disabled box cannot take it and the load is what
    // enables it again.
    tpatno->setFocus();
}

// ---- lab results ----------------------------------------------------------------------------------

void frmDiscSummary::fillLabGrid()
{
    // The rows are fetched before the grid is cleared. With an empty number nothing is asked for
    // and only the heading row is drawn.
    const QList<QStringList> rows =
        tpatno->text().trimmed().isEmpty() ? QList<QStringList>() : labGridRows(tpatno->text().trimmed());
    fglab->clear();
    fglab->setColumnCount(4);
    // Row 0 carries the captions in place of the hidden header, so three results need four rows
    // and result r goes to row r + 1.
    fglab->setRowCount(static_cast<int>(rows.size()) + 1);
    fglab->horizontalHeader()->hide();
    const int widths[4] = {4500, 2000, 2000, 2000};
    const char* captions[4] = {"Tests", "Result", "Low Range", "High Range"};
    for (int c = 0; c < 4; ++c) {
        fglab->setColumnWidth(c, px(widths[c]));
        auto* item = new QTableWidgetItem(QString::fromLatin1(captions[c]));
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        fglab->setItem(0, c, item);
    }
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            fglab->setItem(r + 1, c, new QTableWidgetItem(rows[r].value(c)));
}

// Sex and age are taken from the General tab, so they are there only after the number has been
// checked. The lab naming comes from the combo box as it stands, even if "Set" has not stored it
// yet.
void frmDiscSummary::Command1_Click()
{
    runHandler(this, QStringLiteral("frmDiscSummary.Command1"), [this] {
        LabImportRequest request;
        request.patno = tpatno->text().trimmed();
        request.sex = lblsex->text();
        request.age = toNumber(lblAge->text());
        request.display = Combo1->currentText();
        LabImportOutcome outcome;
        {
            // The wait notice lives as long as this block, so it is gone before a message box
            // appears.
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            outcome = importLabResults(request);
        }
        switch (outcome) {
        case LabImportOutcome::NoLabNumbers:
            msgBox(QStringLiteral("Sorry, No Tests For the Patient is Performed"), MsgButtons::Ok,
                   MsgIcon::Information);
            break;
        case LabImportOutcome::Imported:
            fillLabGrid();
            break;
        case LabImportOutcome::NotReached:
            break;
        }
    });
}

// ---- settings -------------------------------------------------------------------------------------

void frmDiscSummary::set_tabs()
{
    // Works from the check boxes and not from the table, so callers set those first. The General
    // tab has no switch and stays visible, which keeps the count below at 1 or more.
    for (int n = 1; n <= 10; ++n)
        SSTab1->setTabVisible(n - 1, Check[n - 1]->isChecked());
    SSTab1->setTabVisible(kSignatoryTab, Check[10]->isChecked());
    SSTab1->setTabVisible(kGeneralTab, true);
    // The visible tabs stand in one row.
    int visible = 0;
    // With two of the ten sections unticked and the signatory required, 8 + 1 + 1 = 10 tabs share
    // the row.
    for (int t = 0; t < SSTab1->count(); ++t)
        visible += SSTab1->isTabVisible(t) ? 1 : 0;
    SSTab1Rows->setTabsPerRow(visible);
}

// Stores the frame as the settings row and applies it at once. If the save fails the frame stays
// open with its input, and the headings and tabs of the entry are left alone.
void frmDiscSummary::cmdOK_Click()
{
    SummaryHeadings h;
    for (int n = 1; n <= 10; ++n) {
        h.hd[n - 1] = Text[n - 1]->text();
        h.ishd[n - 1] = Check[n - 1]->isChecked() ? 1 : 0;
    }
    h.ishd[10] = Check[10]->isChecked() ? 1 : 0;
    // The combo box is editable, so typed text is brought to the stored form: " name " becomes
    // "NAME".
    h.lab = Combo1->currentText().trimmed().toUpper();
    h.fonts = fonts;
    h.gaplines = toNumber(tgap->text());
    bool saved = false;
    runHandler(this, QStringLiteral("frmDiscSummary.cmdOK"), [&h, &saved] {
        saveSummaryHeadings(h);
        saved = true;
    });
    if (!saved)
        return;
    // The new defaults replace the headings of the current entry as well, including those that
    // came from a stored summary.
    for (int n = 1; n <= 10; ++n)
        HD[n - 1]->setText(Text[n - 1]->text());
    Frame1->hide();
    set_tabs();
}

// Only hides the frame. The boxes, ticks and fonts keep what was entered until Form_Load reads the
// stored row again.
void frmDiscSummary::cmdcan_Click()
{
    Frame1->hide();
}

// Changes the font in memory only; "Set" stores it. When the dialog is left without a choice the
// font stays as it was.
void frmDiscSummary::chooseFont(int index)
{
    if (const auto chosen = dialogs().chooseFont(qfontOf(fonts[index])))
        fonts[index] = summaryFontOf(*chosen);
}

// Opens the page set-up under the code "DS". The form is deleted here after the modal run, so
// nothing may keep a pointer to it.
void frmDiscSummary::openPageSetup()
{
    QWidget* form = makeLoadedForm(QStringLiteral("frmDissumset"), {{QStringLiteral("code"), QStringLiteral("DS")}});
    if (!form)
        return;
    form->setWindowTitle(QStringLiteral("Discharge Summary Settings......"));
    runModal(form);
    delete form;
}

// ---- keys -----------------------------------------------------------------------------------------

void frmDiscSummary::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        closeFormWindow(this);
        return;
    case Qt::Key_F2: {
        // From "Medication Adviced" (and the tabs after it) back to the first; hidden tabs are passed.
        int index = SSTab1->currentIndex();
        // Moves on until a visible tab is found: from page 2 with page 3 hidden it stops at 4, and
        // from 7 it goes to 0. The limit on the steps ends the search even when no page from 0 to
        // 7 is visible.
        for (int step = 0; step < SSTab1->count(); ++step) {
            index = (index >= kLastCycledTab) ? 0 : index + 1;
            if (SSTab1->isTabVisible(index))
                break;
        }
        SSTab1->setCurrentIndex(index);
        return;
    }
    case Qt::Key_F5:
        if (Frame1->isVisible()) {
            Frame1->hide();
        } else {
            Frame1->show();
            Frame1->raise();
            Text[0]->setFocus();
        }
        return;
    case Qt::Key_F6:
        openPageSetup();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Handles two things: leaving the number box, and a double click on a section text. The FocusOut
// is passed on afterwards, because the line edit needs it as well.
bool frmDiscSummary::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tpatno && event->type() == QEvent::FocusOut) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        // One test for each button: leaving the number for Exit or Cancel should not start the
        // check, which could open the pick list over a form that is being closed or cleared.
        if (isCheckedLeave(focus, xitbtn) && isCheckedLeave(focus, cancelbtn))
            tpatno_Validate();
    }
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int section : {1, 2, 3, 4, 6, 7, 8, 9, 10})
            if (watched == RT[section - 1]->viewport()) {
                editSection(section);
                // Swallows the double click, so the box does not also select the word under the
                // mouse.
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

// Makes the forms known by name, so that callers can open them without their classes. Each entry
// gives a function that creates the widget and, separately, the load step.
void registerDischargeSummaryForms()
{
    registerForm(QStringLiteral("frmDiscSummary"), {[](const QVariantMap&) -> QWidget* {
                                                        auto* form = new frmDiscSummary;
                                                        return form;
                                                    },
                                                    {},
                                                    loadOf(&frmDiscSummary::Form_Load)});
    registerForm(QStringLiteral("PrintDiscSumm"), {[](const QVariantMap& members) -> QWidget* {
                                                       auto* form = new PrintDiscSumm;
                                                       // Set while the form is created, so that the number
                                                       // is already there when its Form_Load runs.
                                                       form->patno = members.value(QStringLiteral("patno")).toString();
                                                       return form;
                                                   },
                                                   {},
                                                   loadOf(&PrintDiscSumm::Form_Load)});
    registerDischargeSettingsForms();
}

}  // namespace vitalora
