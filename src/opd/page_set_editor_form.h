#pragma once
// frmIPDBillSttings, "IPD Bill Settings" (or "<frmtype> Bill Settings"): the page-set editor of one
// PAGESET code. Frame "Margin Settings" (" * * In Inches"): kvTextBox1..5 (header height, footer
// height, top, bottom and left margin) and the buttons "&Header" (Command1) and "&Footer"
// (Command2), which bring the heading or the footer into the rich-text box txtRich; the custom
// width (chkcustomizewid, txtopdwid); frame "Logo on IPD Card" (chklogo, logoleft, logotop,
// logowid, logoht); "Save" (cmdsave) and "Exit" (cmdExit). Exit after a change of the heading, the
// footer or the two heights asks "DO you wish to save data?"; Escape closes without asking.

#include "ui/widget_declarations.h"

#include <QDialog>

namespace vitalora {

class frmIPDBillSttings : public QDialog {
    Q_OBJECT
public:
    explicit frmIPDBillSttings(QWidget* parent = nullptr);

    QString code;
    QString frmtype;

    void Form_Load();
    void savePageSetup();
    void cmdExit_Click();
    // Shows the heading (true) or the footer in the rich-text box.
    void editText(bool heading);
    bool saved() const { return saved_; }

    QLineEdit* kvTextBox1;
    QLineEdit* kvTextBox2;
    QLineEdit* kvTextBox3;
    QLineEdit* kvTextBox4;
    QLineEdit* kvTextBox5;
    QPushButton* Command1;
    QPushButton* Command2;
    QTextEdit* txtRich;
    QCheckBox* chkcustomizewid;
    QLineEdit* txtopdwid;
    QGroupBox* Frame1;
    QCheckBox* chklogo;
    QLineEdit* logoleft;
    QLineEdit* logotop;
    QLineEdit* logowid;
    QLineEdit* logoht;
    QPushButton* cmdsave;
    QPushButton* cmdExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keepEditedText();
    QString head_;
    QString foot_;
    bool editingHead_ = true;
    bool loading_ = false;
    bool saved_ = true;
};

void registerPageSetEditorForm();

}  // namespace vitalora
