#pragma once
// The two modal forms the discharge summary form opens (rules in discharge_summary.h):
// - frmDissumset (caption "Form1"; the opener sets "Discharge Summary Settings......"): the page
//   set-up row of dpageset for its code: "&Header" and "&Footer" (rich text through the editor),
//   the heights and left margin in twips (kvTextBox1 .. kvTextBox3), five switches, "&Save" (saves
//   and closes) and "&Exit" (asks "DO you wish to save data?" when something changed); Esc closes.
// - frmdiagformat ("Diagnosis Formats"): the formats of one kind (code, "D" unless the opener
//   sets it) in FORMATS: Frame1 "&Add", "&Edit", "&Back", "&Next", "&List", "&Delete", "E&xit";
//   Frame2 "&OK", "&Cancel"; "&Update" (and a double-click on RTB) edits the text, "&Return" hands
//   it back in retval; Esc is Exit.

#include "ui/widget_declarations.h"

#include <QString>
#include <QWidget>

namespace vitalora {

class frmDissumset : public QWidget {
    Q_OBJECT
public:
    explicit frmDissumset(QWidget* parent = nullptr);

    QString code;   // the dpageset row edited; set before Form_Load

    void Form_Load();
    void Command1_Click();   // header
    void Command2_Click();   // footer
    void savebtn_Click();
    void xitbtn_Click();
    bool isSaved() const { return saved_; }
    const QString& header() const { return head_; }
    const QString& footer() const { return foot_; }

    QPushButton *Command1, *Command2, *savebtn, *xitbtn;
    QLineEdit *kvTextBox1, *kvTextBox2, *kvTextBox3;
    QCheckBox *chkward, *chkunit, *chkgeninfo, *chkrange, *chkcomnt;

protected:

private:
    bool savePageSetup();
    QString head_, foot_;
    bool saved_ = true;
    bool loading_ = false;
};

class frmdiagformat : public QWidget {
    Q_OBJECT
public:
    explicit frmdiagformat(QWidget* parent = nullptr);

    QString code = QStringLiteral("D");   // the kind of format
    QString retval;                       // the text handed back (empty: none)

    // The window's load (run by the opener): the first format shown.
    void Form_Load();
    void showFormat(const QString& formatCode);
    void Addbtn_Click();
    void editbtn_Click();
    void backbtn_Click();
    void nextbtn_Click();
    void listbtn_Click();
    void delbtn_Click();
    void xitbtn_Click();
    void okbtn_Click();
    void cancelbtn_Click();
    void updbtn_Click();
    void RetBtn_Click();
    // The RTF the rich-text box shows.
    QString text() const;

    QLineEdit *Fcode, *fname;
    QTextEdit* RTB;
    QGroupBox *Frame1, *Frame2;
    QPushButton *Addbtn, *editbtn, *backbtn, *nextbtn, *listbtn, *delbtn, *xitbtn, *okbtn, *cancelbtn, *updbtn,
        *RetBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFormat(const QString& formatCode);
    void browseState();
    void editState();
    void startState();
    void setText(const QString& rtf);
    bool codeAccepted();
};

// Registers frmDissumset and frmdiagformat with the form opener.
void registerDischargeSettingsForms();

}  // namespace vitalora
