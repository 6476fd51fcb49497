#pragma once
// frmDiscSummary ("Discharge Summary"): the summary of a discharged in-patient. Header: "Regn No."
// tpatno (checked when left: a registration of BILLS, else the list of discharged ones), patname,
// "&Save", "Save && Pre&view" (the preview opens only after a save that went through), "&Cancel"
// (starts afresh), "E&xit". Tab strip SSTab1: ten sections under their headings HD1 .. HD10 (the
// fifth is the lab results: "&Import" Command1 and the grid fglab), "Signatory" (RT12, Command9)
// and "General" (the admission and txtdig, txtcond, txtnextapp); the visible tabs stand in rows
// (SSTab1Rows, ui/tab_rows.h), as many to a row as set_tabs says, their captions whole. Section boxes are read-only and
// change through the rich-text editor ("&Update", or a double-click) and the "&Format Master"
// buttons. Keys: F2 next tab (0 .. 7), F5 the heading settings Frame1 ("Set" cmdOK, "Cancel"
// cmdcan, six font buttons), F6 the page set-up, Esc closes, Enter moves on. Rules in
// discharge_summary.h and discharge_lab_import.h.

#include "clinical/discharge_summary.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;

namespace vitalora {

class TabRows;

class frmDiscSummary : public QWidget {
    Q_OBJECT
public:
    explicit frmDiscSummary(QWidget* parent = nullptr);

    // The load: empty boxes, default headings, the settings row applied; also after a save and Cancel.
    void Form_Load();
    void tpatno_Validate();
    // Edits section 1 .. 10 or the signatory (12) in the rich-text editor.
    void editSection(int section);
    bool savebtn_Click();
    void prvbtn_Click();
    void cancelbtn_Click();
    void Command1_Click();   // lab import
    void cmdOK_Click();      // "Set"
    void cmdcan_Click();
    void set_tabs();
    // The format buttons: the kind's format replaces the section ("D": inserted at the cursor). A
    // format form left without a text changes nothing.
    void formatButton_Click(int section);
    // The text the format form hands back for the kind (empty: none).
    QString chooseFormat(const QString& kind);
    void insertFormat(QTextEdit* box, const QString& kind);
    void openPageSetup();
    void chooseFont(int index);

    // The document of a section (RTF as stored).
    QString sectionText(int section) const;
    void setSectionText(int section, const QString& rtf);
    QTextEdit* sectionBox(int section) const;
    QLineEdit* headingBox(int section) const { return HD[section - 1]; }

    QLineEdit* tpatno;
    QLabel* patname;
    QPushButton *savebtn, *prvbtn, *cancelbtn, *xitbtn;
    QTabWidget* SSTab1;
    TabRows* SSTab1Rows;   // SSTab1's tabs in rows, as set_tabs lays them
    std::array<QLineEdit*, 10> HD{};
    std::array<QPushButton*, 13> updButtons{};   // by section; [12] is Command9
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command9;
    QTableWidget* fglab;
    QLabel *lblName, *lblAge, *lblsex, *lblWard, *lblunit, *lblgname, *lbladd, *lbldischarge, *lblcons;
    QLineEdit *txtdig, *txtcond, *txtnextapp;
    QGroupBox* Frame1;
    std::array<QLineEdit*, 10> Text{};
    std::array<QCheckBox*, 11> Check{};
    QComboBox* Combo1;
    QLineEdit* tgap;
    QPushButton *cmdOK, *cmdcan, *Command7, *Command8, *Command10, *Command11, *Command12, *Command13;
    // The fonts of the dialogs cd1, cd2, CD3 .. CD6 (summaryFontPrefix order).
    std::array<SummaryFont, kSummaryFonts> fonts;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSectionTab(int section);
    void buildSignatoryTab();
    void buildLabTab();
    void buildGeneralTab();
    void buildSettingsFrame();
    void fillLabGrid();
    void clearEntry();
    void SSTab1_Click(int index);
    DischargeSummaryEntry entry() const;

    std::array<QTextEdit*, 12> RT{};   // by section - 1; [4] and [10] unused
    bool validating_ = false;
};

// Registers frmDiscSummary, frmDissumset, frmdiagformat and PrintDiscSumm with the form opener.
void registerDischargeSummaryForms();

}  // namespace vitalora
