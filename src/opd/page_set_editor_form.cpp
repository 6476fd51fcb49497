// The page-set editor.

#include "opd/page_set_editor_form.h"

#include "core/handler_guard.h"
#include "data/ui_ports.h"
#include "opd/page_set_editor.h"
#include "printing/rtf_text.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace vitalora {

namespace {

// Runs the dialog that edits one page set, from filling its boxes to writing them back. Form_Load
// must run after code and frmtype are set, since it reads the row for the one and words the
// captions from the other. Heading and footer share a single rich text box: head_ and foot_ hold
// both texts, editingHead_ tells which one is on screen, and keepEditedText copies the screen back
// before a swap or a save. saved_ decides whether Exit asks about saving, and loading_ keeps text
// set by the code from counting as an edit.
QLineEdit* numberBox(QWidget* parent, const char* name)
{
    auto* box = named(new QLineEdit(parent), name);
    box->setAlignment(Qt::AlignRight);
    return box;
}

}  // namespace

frmIPDBillSttings::frmIPDBillSttings(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIPDBillSttings"));
    setWindowTitle(QStringLiteral("IPD Bill Settings"));
    auto* Frame2 = named(new QGroupBox(QStringLiteral("Margin Settings"), this), "Frame2");
    auto* margins = new QGridLayout(Frame2);
    kvTextBox1 = numberBox(Frame2, "kvTextBox1");
    kvTextBox2 = numberBox(Frame2, "kvTextBox2");
    kvTextBox3 = numberBox(Frame2, "kvTextBox3");
    kvTextBox4 = numberBox(Frame2, "kvTextBox4");
    kvTextBox5 = numberBox(Frame2, "kvTextBox5");
    const QList<std::pair<const char*, QLineEdit*>> rows = {{"Header Height ", kvTextBox1},
                                                            {"Footer Height ", kvTextBox2},
                                                            {"Top Margin", kvTextBox3},
                                                            {"Bottom Margin", kvTextBox4},
                                                            {"Left Margin ", kvTextBox5}};
    for (int i = 0; i < rows.size(); ++i) {
        margins->addWidget(new QLabel(QString::fromLatin1(rows[i].first), Frame2), i, 0);
        margins->addWidget(rows[i].second, i, 1);
    }
    Command1 = button(QStringLiteral("&Header"), "Command1", Frame2);
    Command2 = button(QStringLiteral("&Footer"), "Command2", Frame2);
    // The five boxes above fill grid rows 0 to 4, so the buttons start at row 5.
    margins->addWidget(Command1, 5, 0);
    margins->addWidget(Command2, 5, 1);
    margins->addWidget(new QLabel(QStringLiteral(" * * In Inches"), Frame2), 6, 0, 1, 2);

    txtRich = named(new QTextEdit(this), "txtRich");
    // The text is stored as RTF, so formatting in pasted text is accepted too.
    txtRich->setAcceptRichText(true);

    chkcustomizewid = named(new QCheckBox(QStringLiteral("Use Customized IPD Card Width"), this), "chkcustomizewid");
    txtopdwid = numberBox(this, "txtopdwid");
    Frame1 = named(new QGroupBox(QStringLiteral("Logo on IPD Card"), this), "Frame1");
    auto* logo = new QGridLayout(Frame1);
    chklogo = named(new QCheckBox(QStringLiteral("Require Logo on IPD Card"), Frame1), "chklogo");
    logo->addWidget(chklogo, 0, 0, 1, 2);
    logoleft = numberBox(Frame1, "logoleft");
    logotop = numberBox(Frame1, "logotop");
    logowid = numberBox(Frame1, "logowid");
    logoht = numberBox(Frame1, "logoht");
    const QList<std::pair<const char*, QLineEdit*>> logoRows = {
        {"Logo Left:", logoleft}, {"Logo Top:", logotop}, {"Logo width:", logowid}, {"Logo Height:", logoht}};
    // Row 0 holds the check box, hence i + 1: the four boxes take rows 1 to 4 and the note below
    // them row 5.
    for (int i = 0; i < logoRows.size(); ++i) {
        logo->addWidget(new QLabel(QString::fromLatin1(logoRows[i].first), Frame1), i + 1, 0);
        logo->addWidget(logoRows[i].second, i + 1, 1);
    }
    logo->addWidget(new QLabel(QStringLiteral("in inches; the logo is the file logo.bmp in the program folder"), Frame1),
                    5, 0, 1, 2);
    cmdsave = button(QStringLiteral("Save"), "cmdsave", this);
    cmdExit = button(QStringLiteral("Exit"), "cmdExit", this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Frame2, 0, 0);
    layout->addWidget(txtRich, 0, 1, 3, 2);
    layout->addWidget(chkcustomizewid, 1, 0);
    auto* width = new QHBoxLayout;
    width->addWidget(txtopdwid);
    width->addWidget(new QLabel(QStringLiteral("If not standard Specify Width in inches"), this));
    layout->addLayout(width, 2, 0);
    layout->addWidget(Frame1, 3, 0);
    layout->addWidget(cmdsave, 4, 1);
    layout->addWidget(cmdExit, 4, 2);
    resize(760, 460);

    // textChanged also fires on setText, so without the loading_ test Form_Load's own filling
    // would look like an edit.
    for (QLineEdit* height : {kvTextBox1, kvTextBox2})
        connect(height, &QLineEdit::textChanged, this, [this] {
            if (!loading_)
                saved_ = false;
        });
    // Needed here as well because readRtf refills this document both on load and on each swap
    // between heading and footer.
    connect(txtRich, &QTextEdit::textChanged, this, [this] {
        if (!loading_)
            saved_ = false;
    });
    connect(Command1, &QPushButton::clicked, this, [this] { editText(true); });
    connect(Command2, &QPushButton::clicked, this, [this] { editText(false); });
    // accept comes after the save inside the same handler, so an exception from the save skips it
    // and the dialog is not accepted.
    connect(cmdsave, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmIPDBillSttings cmdsave"), [this] {
            savePageSetup();
            accept();
        });
    });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

// Fills the dialog from the row of code and starts with the heading on screen. When there is no
// row the boxes are left as they are, while head_ and foot_ take the empty defaults.
void frmIPDBillSttings::Form_Load()
{
    loading_ = true;
    bool found = false;
    const PageSetValues v = loadPageSetValues(code, found);
    if (found) {
        kvTextBox1->setText(v.headerHT);
        kvTextBox2->setText(v.footerHT);
        kvTextBox3->setText(v.tmargin);
        kvTextBox4->setText(v.bottommargin);
        kvTextBox5->setText(v.lmargin);
        chkcustomizewid->setChecked(v.custwid);
        chklogo->setChecked(v.reqimg);
        txtopdwid->setText(v.pagewid);
        logoleft->setText(v.imgleft);
        logowid->setText(v.imgwid);
        logotop->setText(v.imgtop);
        logoht->setText(v.imght);
    }
    head_ = v.head;
    foot_ = v.foot;
    // Set together with showing head_, because keepEditedText relies on this flag to know where
    // the screen text belongs.
    editingHead_ = true;
    readRtf(head_, *txtRich->document());
    // A blank frmtype keeps the IPD wording from the constructor. With "OPD" the title becomes
    // "OPD Bill Settings" and the check box "Use Customized OPD Card Width".
    if (!frmtype.trimmed().isEmpty()) {
        chkcustomizewid->setText(QStringLiteral("Use Customized ") + frmtype + QStringLiteral(" Card Width"));
        Frame1->setTitle(QStringLiteral(" Logo on ") + frmtype + QStringLiteral(" Card"));
        chklogo->setText(QStringLiteral("Require Logo on ") + frmtype + QStringLiteral(" Card"));
        setWindowTitle(frmtype + QStringLiteral(" Bill Settings"));
    }
    // Cleared once all the filling is done; from here on a change signal means an edit.
    loading_ = false;
    saved_ = true;
}

// Writes the screen text as RTF into head_ or foot_, whichever editingHead_ names. The other text
// is left alone.
void frmIPDBillSttings::keepEditedText()
{
    (editingHead_ ? head_ : foot_) = writeRtf(*txtRich->document());
}

// Swaps the shared text box to the heading (true) or the footer (false). Choosing the text already
// shown stores it and reads it back.
void frmIPDBillSttings::editText(bool heading)
{
    const bool wasSaved = saved_;
    // Must come before editingHead_ changes; otherwise a heading on screen would be stored in
    // foot_ and overwrite the footer.
    keepEditedText();
    loading_ = true;
    editingHead_ = heading;
    readRtf(heading ? head_ : foot_, *txtRich->document());
    loading_ = false;
    // Swapping is not an edit, so the state from before it is put back: unsaved changes stay
    // unsaved and a saved page set stays saved.
    saved_ = wasSaved;
    txtRich->setFocus();
}

void frmIPDBillSttings::savePageSetup()
{
    // Head_ and foot_ lag behind the screen until this call, so without it the latest typing would
    // be missing from the row.
    keepEditedText();
    PageSetValues v;
    v.head = head_;
    v.foot = foot_;
    v.headerHT = kvTextBox1->text();
    v.footerHT = kvTextBox2->text();
    v.tmargin = kvTextBox3->text();
    v.bottommargin = kvTextBox4->text();
    v.lmargin = kvTextBox5->text();
    v.custwid = chkcustomizewid->isChecked();
    v.pagewid = txtopdwid->text();
    v.reqimg = chklogo->isChecked();
    v.imgleft = logoleft->text();
    v.imgtop = logotop->text();
    v.imgwid = logowid->text();
    v.imght = logoht->text();
    // The namespace is spelled out because inside the class the plain name finds this method,
    // which takes no arguments.
    vitalora::savePageSetup(code, v);
    msgBox(QStringLiteral("Data saved"));
    // Reached just when the write has returned without an exception, so a failed save does not
    // mark the data as saved.
    saved_ = true;
}

// Asks only when saved_ is false, and saves on a yes. The dialog then ends through reject, so its
// result is Rejected even after saving here; an opener cannot tell from the result alone that
// nothing was written.
void frmIPDBillSttings::cmdExit_Click()
{
    runHandler(this, QStringLiteral("frmIPDBillSttings cmdExit"), [this] {
        if (!saved_ && askYesNo(QStringLiteral("DO you wish to save data?")))
            savePageSetup();
    });
    reject();
}

void frmIPDBillSttings::keyPressEvent(QKeyEvent* event)
{
    // Escape goes straight to reject and does not pass through the question in cmdExit_Click.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter has to stay a line break in the rich text box, so the move to the next field applies
    // when the focus is elsewhere.
    if (focusWidget() != txtRich && enterAsTab(this, event->key()))
        return;
    QDialog::keyPressEvent(event);
}

void registerPageSetEditorForm()
{
    registerForm(QStringLiteral("frmIPDBillSttings"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new frmIPDBillSttings;
                      // The members are copied in while creating the form, ahead of the load step
                      // below that depends on them. A missing one becomes an empty string.
                      form->code = members.value(QStringLiteral("code")).toString();
                      form->frmtype = members.value(QStringLiteral("frmtype")).toString();
                      return form;
                  },
                  {},
                  [](QWidget* w, const QVariantMap& members) {
                      // Form_Load may set the title from frmtype, so a given caption is applied
                      // after it and wins.
                      static_cast<frmIPDBillSttings*>(w)->Form_Load();
                      if (members.contains(QStringLiteral("caption")))
                          w->setWindowTitle(members.value(QStringLiteral("caption")).toString());
                  }});
}

}  // namespace vitalora
