#pragma once
// frmRichtxt: the rich-text document editor that every form opens through editRichText
// (src/masters/opened_forms.h). The caption is the opener's. Tool bar NEW, OPEN, SAVE, PRINT, CUT,
// COPY, PASTE, BOLD, ITALIC, UNDER, LEFT, CENTER, RIGHT, PAINT, BULLET, SPELL; the font and size
// boxes; "Special Character(F9)", "&OK(F8)", "E&xit(ESC)", "S&entence Case"; "Fin&d Next" and
// "Re&place" with "Find whole word only" and "Match Case"; the panels "Tab Settings" (F5),
// special characters and "Details" with "Copy To Main Remark". Keys: Escape, F1, F2 and F4 (in the
// editing box), F5, F7 (spell check), F8, F9, Ctrl+B, Ctrl+I, Ctrl+U, Ctrl+L, Ctrl+R.
// The rules are in src/clinical/rich_text_documents.h.

#include "masters/opened_forms.h"
#include "ui/widget_declarations.h"

#include <QDialog>
#include <QList>

class QAction;

namespace vitalora {

class frmRichtxt : public QDialog {
    Q_OBJECT
public:
    // The opener's members: the document, the details and the editing box's width in twips.
    explicit frmRichtxt(const QString& rtf, const RichTextDetails& details = {}, double width = 10920,
                        QWidget* parent = nullptr);
    ~frmRichtxt() override;

    QString txtrtf;              // the opener's text; the edited document after OK
    QString selfind;             // kept for callers; never used
    double maxwid = 10920;       // the editing box's width in twips, clamped at load
    QString TESTCODE;
    bool detcapvisible = false;  // something was offered for the details panel

    // Prints the document (or the selection) on the printer the user chooses.
    void PRINTTXT();

    QToolBar* Toolbar1;
    QComboBox* fontcombo;
    QComboBox* sizecombo;
    QPushButton* cmdspecial;
    QPushButton* cmdok;
    QPushButton* cmdcancel;
    QPushButton* cmdsentence;
    QLineEdit* txtfind;
    QPushButton* cmdfind;
    QLineEdit* txtreplace;
    QPushButton* cmdreplace;
    QCheckBox* Check2;   // Find whole word only
    QCheckBox* Check1;   // Match Case
    QTextEdit* RTB1;
    QGroupBox* Frame6;   // Tab Settings
    QLineEdit* kvspaces;
    QWidget* frmadvance;   // the special characters
    QGroupBox* Frame4;     // Details
    QTableWidget* fg1;
    QTextEdit* Detailtxt;
    QPushButton* Cmdcopydetail;
    QGroupBox* Frame8;     // the test library
    QPushButton* cmdUpdate;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar();
    void buildSpecialCharacters();
    void fillDetails(const RichTextDetails& details);
    bool formKey(QKeyEvent* key, QWidget* focused);
    void toolbarCommand(const QString& tag);
    void selectionChanged();
    void toggleAttribute(int which, bool fromKeyboard);
    void setAlignment(Qt::Alignment alignment);
    void chooseColour();
    void toggleBullet();
    void insertSpecial(int index);
    void insertBlanks(bool everyLine);
    void newDocument();
    void openDocument();
    bool saveDocument();
    void copySelection(bool cut);
    void pasteClipboard();
    void findNext();
    void replaceSelection();
    void sentenceCaseDocument();
    void spellCheck();
    void showSelectedDetail();
    void copyDetail();
    // "Update Test Library": the document into the test's view of the detail chosen in the grid.
    void updateLibrary();
    void ok();
    void focusEditor();

    QList<QAction*> toolbarActions_;
    bool keyboardBold_ = false;
    bool keyboardItalic_ = false;
    bool keyboardUnderline_ = false;
    bool loading_ = true;
    bool firstActivation_ = true;
};

void registerRichTextEditor();

}  // namespace vitalora
