// The discharge summary's page set-up and section format forms.

#include "clinical/discharge_settings_forms.h"

#include "clinical/discharge_summary.h"
#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/ui_ports.h"
#include "masters/opened_forms.h"
#include "printing/rtf_text.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace vitalora {

namespace discharge_settings_forms {

// A code no format has (longer than the column), so that the list always opens.
const QString kNoFormatCode = QStringLiteral("~~~~~~~~~~~~~~~~~~~~~~");

// The RTF source is kept as a property beside the rendered document, because text() must hand back
// exactly the string that was loaded or edited, not a new export of what the box displays.
// Changing the document without the property would make the two differ.
void showRtf(QTextEdit* box, const QString& rtf)
{
    box->setProperty("rtf", rtf);
    readRtf(rtf, *box->document());
}

}  // namespace discharge_settings_forms

using namespace discharge_settings_forms;

// ---- frmDissumset ---------------------------------------------------------------------------------

frmDissumset::frmDissumset(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDissumset"));
    setWindowTitle(QStringLiteral("Form1"));
    resize(480, 330);
    Command1 = place(button(QStringLiteral("&Header"), "Command1", this), "Command1", 20, 16, 120, 28);
    Command2 = place(button(QStringLiteral("&Footer"), "Command2", this), "Command2", 160, 16, 120, 28);
    caption("Header Height :", this, 20, 62, 110);
    kvTextBox1 = edit(this, "kvTextBox1", 140, 62, 100);
    caption("Footer Height :", this, 20, 92, 110);
    kvTextBox2 = edit(this, "kvTextBox2", 140, 92, 100);
    caption("Left Margin :", this, 20, 122, 110);
    kvTextBox3 = edit(this, "kvTextBox3", 140, 122, 100);
    caption("Scaling :", this, 270, 62, 80);
    caption("1440 Pixels = 1 Inch", this, 270, 86, 180);
    caption("Values in Pixels", this, 270, 110, 180);
    chkward = place(new QCheckBox(QStringLiteral("Required Ward"), this), "chkward", 20, 156, 420);
    chkunit = place(new QCheckBox(QStringLiteral("Required Department/Unit"), this), "chkunit", 20, 180, 420);
    chkgeninfo = place(new QCheckBox(QStringLiteral("Required General Information on Every Page"), this),
                       "chkgeninfo", 20, 204, 420);
    chkrange = place(new QCheckBox(QStringLiteral("Required Range of Lab Tests Performed"), this), "chkrange", 20,
                     228, 420);
    chkcomnt = place(new QCheckBox(QStringLiteral("Required Comments of Lab Tests Performed"), this), "chkcomnt", 20,
                     252, 420);
    savebtn = place(button(QStringLiteral("&Save"), "savebtn", this), "savebtn", 250, 288, 100, 28);
    xitbtn = place(button(QStringLiteral("&Exit"), "xitbtn", this), "xitbtn", 360, 288, 100, 28);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(savebtn, &QPushButton::clicked, this, [this] { savebtn_Click(); });
    connect(xitbtn, &QPushButton::clicked, this, [this] { xitbtn_Click(); });
    // Any change of a height or the margin is a change to save.
    for (QLineEdit* box : {kvTextBox1, kvTextBox2, kvTextBox3})
        connect(box, &QLineEdit::textChanged, this, [this] {
            // setText also emits textChanged, so without the loading_ test the filling of the
            // boxes in Form_Load would count as typing.
            if (!loading_)
                saved_ = false;
        });
    installFormKeys(this);
    closeOnEscape(this);
}

void frmDissumset::Form_Load()
{
    // When code has no dpageset row the boxes, switches and texts keep their initial state, and
    // the first save then inserts the row.
    loading_ = true;
    if (const auto s = loadDischargePageSetup(code)) {
        kvTextBox1->setText(pageMeasureText(s->headerHT));
        kvTextBox2->setText(pageMeasureText(s->footerHT));
        kvTextBox3->setText(pageMeasureText(s->lmargin));
        head_ = s->head;
        foot_ = s->foot;
        chkward->setChecked(s->reqward);
        chkunit->setChecked(s->requnit);
        chkgeninfo->setChecked(s->reqgeninfo);
        chkrange->setChecked(s->reqrange);
        chkcomnt->setChecked(s->reqcomnt);
    }
    loading_ = false;
    loading_ = false;
    // What was just loaded equals what is stored, so Exit asks nothing until something is changed.
    saved_ = true;
}

// The header has no box on this form: head_ carries the RTF from the load through the editor to
// the save. Coming back from the editor counts as a change even when the text is the same.
void frmDissumset::Command1_Click()
{
    head_ = editRichText(head_, QStringLiteral("Rich Text Box"));
    saved_ = false;
}

void frmDissumset::Command2_Click()
{
    foot_ = editRichText(foot_, QStringLiteral("Rich Text Box"));
    saved_ = false;
}

// Gathers the whole form into one DischargePageSetup and stores it under code. The result tells
// the callers whether they may close the form.
bool frmDissumset::savePageSetup()
{
    bool done = false;
    runHandler(this, QStringLiteral("frmDissumset.savePageSetup"), [this, &done] {
        DischargePageSetup s;
        s.head = head_;
        s.foot = foot_;
        s.headerHT = toNumber(kvTextBox1->text());
        s.footerHT = toNumber(kvTextBox2->text());
        s.lmargin = toNumber(kvTextBox3->text());
        s.reqward = chkward->isChecked();
        s.requnit = chkunit->isChecked();
        s.reqgeninfo = chkgeninfo->isChecked();
        s.reqrange = chkrange->isChecked();
        s.reqcomnt = chkcomnt->isChecked();
        saveDischargePageSetup(code, s);
        // Reached only when saveDischargePageSetup returned normally. An error leaves the lambda
        // earlier, done stays false, and neither the message nor the saved_ mark follows.
        done = true;
    });
    if (done) {
        msgBox(QStringLiteral("Data saved"));
        saved_ = true;
    }
    return done;
}

void frmDissumset::savebtn_Click()
{
    // Closes only after a successful save, so a failed one leaves the typed values on the screen
    // for another try.
    if (savePageSetup())
        closeFormWindow(this);
}

void frmDissumset::xitbtn_Click()
{
    // The conditions run from left to right: the question appears only with unsaved changes, and
    // the save runs only after Yes. Answering No goes straight on to the close and drops the
    // changes.
    if (!saved_ && askYesNo(QStringLiteral("DO you wish to save data?")) && !savePageSetup())
        return;   // a save that failed keeps the form open with what was typed
    closeFormWindow(this);
}

// ---- frmdiagformat --------------------------------------------------------------------------------

frmdiagformat::frmdiagformat(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmdiagformat"));
    setWindowTitle(QStringLiteral("Diagnosis Formats"));
    resize(640, 470);
    caption("Format Code", this, 16, 14, 90);
    Fcode = edit(this, "Fcode", 110, 14, 140);
    caption("Format Name", this, 270, 14, 90);
    fname = edit(this, "fname", 364, 14, 260);
    RTB = place(new QTextEdit(this), "RTB", 16, 48, 608, 300);
    RTB->setReadOnly(true);
    // A QTextEdit receives its mouse events on the viewport, not on the widget itself, so the
    // double-click in eventFilter can be seen only there.
    RTB->viewport()->installEventFilter(this);
    Fcode->installEventFilter(this);

    // Frame1 and Frame2 lie on the same rectangle. The state methods show one and hide the other,
    // so a new state must set both.
    Frame1 = place(new QGroupBox(this), "Frame1", 16, 356, 608, 50);
    int x = 8;
    // Places a button at the running x and moves on by 85, which is the width of 80 and a gap of
    // 5. Seven buttons from 8 therefore start at 8, 93, 178 and so on to 518, and the last ends at
    // 598 inside the frame's 608. x is captured by reference, so the order of the calls is the
    // order on the screen.
    const auto frameButton = [&x](const char* text, const char* name, QWidget* frame, const char* tip) {
        QPushButton* b = place(button(QString::fromLatin1(text), name, frame), name, x, 12, 80, 28);
        b->setToolTip(QString::fromLatin1(tip));
        x += 85;
        return b;
    };
    Addbtn = frameButton("&Add", "Addbtn", Frame1, "Add a new record");
    editbtn = frameButton("&Edit", "editbtn", Frame1, "Edit the existing record");
    backbtn = frameButton("&Back", "backbtn", Frame1, "Get the previous record");
    nextbtn = frameButton("&Next", "nextbtn", Frame1, "Get the Next Record");
    listbtn = frameButton("&List", "listbtn", Frame1, "List all the records");
    delbtn = frameButton("&Delete", "delbtn", Frame1, "Delete the current record");
    xitbtn = frameButton("E&xit", "xitbtn", Frame1, "Closes this screen");
    Frame2 = place(new QGroupBox(this), "Frame2", 16, 356, 608, 50);
    // Frame2 starts its own row at the left edge again.
    x = 8;
    okbtn = frameButton("&OK", "okbtn", Frame2, "Save the changes");
    cancelbtn = frameButton("&Cancel", "cancelbtn", Frame2, "Cancel changes");
    updbtn = place(button(QStringLiteral("&Update"), "updbtn", this), "updbtn", 16, 420, 100, 28);
    RetBtn = place(button(QStringLiteral("&Return"), "RetBtn", this), "RetBtn", 124, 420, 100, 28);

    connect(Addbtn, &QPushButton::clicked, this, [this] { Addbtn_Click(); });
    connect(editbtn, &QPushButton::clicked, this, [this] { editbtn_Click(); });
    connect(backbtn, &QPushButton::clicked, this, [this] { backbtn_Click(); });
    connect(nextbtn, &QPushButton::clicked, this, [this] { nextbtn_Click(); });
    connect(listbtn, &QPushButton::clicked, this, [this] { listbtn_Click(); });
    connect(delbtn, &QPushButton::clicked, this, [this] { delbtn_Click(); });
    connect(xitbtn, &QPushButton::clicked, this, [this] { xitbtn_Click(); });
    connect(okbtn, &QPushButton::clicked, this, [this] { okbtn_Click(); });
    connect(cancelbtn, &QPushButton::clicked, this, [this] { cancelbtn_Click(); });
    connect(updbtn, &QPushButton::clicked, this, [this] { updbtn_Click(); });
    connect(RetBtn, &QPushButton::clicked, this, [this] { RetBtn_Click(); });
    installFormKeys(this);
    // Needs every button and box above to exist, as it sets them all.
    startState();
    // Esc takes the same way as the Exit button, so the question about returning the text is asked
    // there too.
    closeOnEscape(this, [this] { xitbtn_Click(); });
}

// Reads the source kept by showRtf. Saving, editing and returning all go through here, so they
// work on the same string.
QString frmdiagformat::text() const
{
    return RTB->property("rtf").toString();
}

void frmdiagformat::setText(const QString& rtf)
{
    showRtf(RTB, rtf);
}

// The state with no format on the screen: of Frame1's buttons only Add and Exit can be used, as
// there is nothing to edit, delete, step from or return. It stays like this when the kind has no
// formats, because fillFormat leaves the state alone if it finds none.
void frmdiagformat::startState()
{
    Frame1->show();
    Frame2->hide();
    Addbtn->setEnabled(true);
    for (QPushButton* b : {editbtn, backbtn, nextbtn, listbtn, delbtn})
        b->setEnabled(false);
    xitbtn->setEnabled(true);
    okbtn->setEnabled(true);
    cancelbtn->setEnabled(true);
    updbtn->setEnabled(false);
    RetBtn->setEnabled(false);
    fname->setEnabled(false);
    Fcode->setEnabled(false);
}

// The state with a stored format on the screen. Fcode is not touched here: whoever ends an entry
// must disable it first, as okbtn_Click and cancelbtn_Click do.
void frmdiagformat::browseState()
{
    Frame1->show();
    Frame2->hide();
    for (QPushButton* b : {Addbtn, editbtn, backbtn, nextbtn, listbtn, delbtn, xitbtn})
        b->setEnabled(true);
    okbtn->setEnabled(false);
    cancelbtn->setEnabled(false);
    updbtn->setEnabled(false);
    RetBtn->setEnabled(true);
    fname->setEnabled(false);
}

// The state for both adding and editing. The difference between them lies in Fcode alone:
// Addbtn_Click enables it, while an edit leaves it disabled so that the key of a stored format
// cannot change.
void frmdiagformat::editState()
{
    Frame1->hide();
    Frame2->show();
    for (QPushButton* b : {Addbtn, editbtn, backbtn, nextbtn, listbtn, delbtn})
        b->setEnabled(false);
    okbtn->setEnabled(true);
    cancelbtn->setEnabled(true);
    updbtn->setEnabled(true);
    RetBtn->setEnabled(false);
    fname->setEnabled(true);
}

void frmdiagformat::Form_Load()
{
    setWindowTitle(QStringLiteral("Diagnosis Formats"));
    // A blank code makes findDiagnosisFormat take the first format of the kind. fillFormat is
    // called without runHandler here, so an error while loading goes on to the caller of
    // Form_Load.
    fillFormat(QString());
}

// The guarded form of fillFormat for use from the buttons. A blank code shows the first format of
// the kind.
void frmdiagformat::showFormat(const QString& formatCode)
{
    runHandler(this, QStringLiteral("frmdiagformat.showFormat"), [this, &formatCode] { fillFormat(formatCode); });
}

void frmdiagformat::fillFormat(const QString& formatCode)
{
    // Without a match the boxes, the text and the button state all stay as they are. With one, the
    // three parts are filled before browseState opens the buttons that act on them.
    if (const auto f = findDiagnosisFormat(code, formatCode)) {
        Fcode->setText(f->code);
        fname->setText(f->name);
        setText(f->val);
        browseState();
    }
}

void frmdiagformat::Addbtn_Click()
{
    // Enabled before the setFocus below, because a disabled widget does not take the focus. An
    // enabled Fcode is also what codeAccepted reads as the sign of a new format.
    Fcode->setEnabled(true);
    editState();
    Fcode->clear();
    fname->clear();
    setText(QString());
    Fcode->setFocus();
}

void frmdiagformat::editbtn_Click()
{
    // fname must be enabled by editState before it can take the focus. Fcode stays disabled and
    // keeps the key that okbtn_Click will update.
    editState();
    fname->setFocus();
}

void frmdiagformat::backbtn_Click()
{
    runHandler(this, QStringLiteral("frmdiagformat.backbtn"), [this] {
        // The step starts from the code in the box, not from a remembered position, so it still
        // works after other formats were added or deleted. With no smaller code the shown format
        // stays and the user is told.
        if (const auto previous = neighbourFormatCode(code, Fcode->text(), false))
            showFormat(*previous);
        else
            msgBox(QStringLiteral("This Is First Record"), MsgButtons::Ok, MsgIcon::Exclamation);
    });
}

void frmdiagformat::nextbtn_Click()
{
    runHandler(this, QStringLiteral("frmdiagformat.nextbtn"), [this] {
        // The mirror of backbtn_Click: the smallest code above the shown one, or the message when
        // there is none.
        if (const auto next = neighbourFormatCode(code, Fcode->text(), true))
            showFormat(*next);
        else
            msgBox(QStringLiteral("This Is Last Record"), MsgButtons::Ok, MsgIcon::Exclamation);
    });
}

void frmdiagformat::listbtn_Click()
{
    // Declared outside the lambda so that the choice outlives the handler. It stays empty if the
    // lookup fails.
    QString chosen;
    runHandler(this, QStringLiteral("frmdiagformat.listbtn"), [this, &chosen] {
        CodeLookup lookup;
        lookup.code = kNoFormatCode;
        lookup.keyField = QStringLiteral("Code");
        lookup.table = QStringLiteral("FORMATS");
        // The kind restricts the list query here and the condition below. Both must name the same
        // kind, or formats of another kind could enter the selection.
        lookup.listQuery = SqlFragment(QStringLiteral("select code, Name from FORMATS where typ = ?"), {code});
        lookup.orderField = QStringLiteral("Name");
        lookup.orderChoices = QStringLiteral("code`Name");
        lookup.condition = SqlFragment(QStringLiteral("typ = ?"), {code});
        lookup.listCaption = QStringLiteral("Select Formats");
        lookup.callingForm = this;
        chosen = validateCode(lookup);
    });
    // An empty choice is passed on as well, and showFormat then goes to the first format of the
    // kind.
    showFormat(chosen);
}

void frmdiagformat::delbtn_Click()
{
    if (msgBox(QStringLiteral("Are You Sure You Want to Delete This Format"), MsgButtons::YesNo, MsgIcon::Question, {},
               2) != MsgResult::Yes)
        return;
    // Set only after the delete returned, so a failed delete leaves the format on the screen with
    // its buttons as they were.
    bool deleted = false;
    runHandler(this, QStringLiteral("frmdiagformat.delbtn"), [this, &deleted] {
        deleteDiagnosisFormat(code, Fcode->text());
        deleted = true;
    });
    if (!deleted)
        return;
    // The deleted format leaves the screen, so that nothing stores it again by mistake.
    Fcode->clear();
    fname->clear();
    setText(QString());
    // Set before the next format is looked up: if another format remains, showFormat moves on to
    // browseState, and if the last one was deleted the form rests here with only Add and Exit in
    // Frame1.
    startState();
    showFormat(QString());
}

void frmdiagformat::xitbtn_Click()
{
    // On No, retval keeps its value, which is empty unless it was set before, and the opener reads
    // that as no text handed back. The form closes after either answer.
    if (msgBox(QStringLiteral("Do You Want To Return With The Text Shown"), MsgButtons::YesNo, MsgIcon::Question, {},
               1) == MsgResult::Yes)
        retval = text();
    closeFormWindow(this);
}

// Tells whether the code in the box may be used, and if not gives the reason and puts the focus
// back. It runs both when the focus leaves Fcode and again from OK, since leaving the box towards
// OK skips the first check.
bool frmdiagformat::codeAccepted()
{
    // A disabled box means a stored format is being edited. Its code exists by definition, so the
    // duplicate check would refuse every edit.
    if (!Fcode->isEnabled())
        return true;
    QString refusal;
    runHandler(this, QStringLiteral("frmdiagformat.Fcode"),
               [this, &refusal] { refusal = formatCodeRefusal(code, Fcode->text()); });
    if (refusal.isEmpty())
        return true;
    // A blank code gets the critical icon, a code already in use the exclamation icon.
    msgBox(refusal, MsgButtons::Ok, Fcode->text().trimmed().isEmpty() ? MsgIcon::Critical : MsgIcon::Exclamation);
    Fcode->setFocus();
    return false;
}

void frmdiagformat::okbtn_Click()
{
    // Must come before the save: saveDiagnosisFormat updates when the code exists, so a new entry
    // with a used code would overwrite the stored format.
    if (!codeAccepted())
        return;
    bool saved = false;
    runHandler(this, QStringLiteral("frmdiagformat.okbtn"), [this, &saved] {
        saveDiagnosisFormat(code, {Fcode->text(), fname->text(), text()});
        saved = true;
    });
    if (!saved)
        return;
    // The new format is now a stored one. With Fcode disabled, a later Edit and OK passes
    // codeAccepted and updates this row.
    Fcode->setEnabled(false);
    browseState();
}

void frmdiagformat::cancelbtn_Click()
{
    Fcode->setEnabled(false);
    browseState();
    // Reads the stored row back over what was typed during an edit. After an Add that is given up
    // with the code still blank, this shows the first format of the kind.
    showFormat(Fcode->text());
}

void frmdiagformat::updbtn_Click()
{
    // Only the text on the screen changes here. It reaches FORMATS when OK saves it, or the opener
    // when the form returns it.
    runHandler(this, QStringLiteral("frmdiagformat.updbtn"),
               [this] { setText(editRichText(text(), QStringLiteral("Rich Text Box"))); });
}

void frmdiagformat::RetBtn_Click()
{
    // Hands back the text without the question that Exit asks. retval must be set before the
    // close, as the opener collects it from the form.
    retval = text();
    closeFormWindow(this);
}

bool frmdiagformat::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == RTB->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        updbtn_Click();
        // The double-click is used up here, so the text box does not also select the word under
        // the mouse.
        return true;
    }
    // The code check runs when the focus leaves the code box, but not for OK (which checks it
    // itself) or Cancel (which gives the entry up).
    if (watched == Fcode && event->type() == QEvent::FocusOut) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        // The result is not needed: codeAccepted itself shows the message and returns the focus to
        // the box.
        if (isCheckedLeave(focus, cancelbtn) && isCheckedLeave(focus, okbtn))
            codeAccepted();
    }
    // The focus event goes on to the normal handling, so that the code box still finishes losing
    // the focus.
    return QWidget::eventFilter(watched, event);
}

void registerDischargeSettingsForms()
{
    // The factory copies code from the opener's members before Form_Load reads it. The empty
    // braces stand where frmdiagformat gives its result function: this form hands nothing back.
    registerForm(QStringLiteral("frmDissumset"), {[](const QVariantMap& members) -> QWidget* {
                                                      auto* form = new frmDissumset;
                                                      form->code = members.value(QStringLiteral("code")).toString();
                                                      return form;
                                                  },
                                                  {},
                                                  loadOf(&frmDissumset::Form_Load)});
    registerForm(QStringLiteral("frmdiagformat"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new frmdiagformat;
                      // The default is repeated here because the assignment replaces the member's
                      // own initial value: an opener that leaves code out would otherwise get a
                      // blank kind.
                      form->code = members.value(QStringLiteral("code"), QStringLiteral("D")).toString();
                      return form;
                  },
                  [](QWidget* w) {
                      // The opener receives the text under the name retval.
                      return QVariantMap{{QStringLiteral("retval"), static_cast<frmdiagformat*>(w)->retval}};
                  },
                  loadOf(&frmdiagformat::Form_Load)});
}

}  // namespace vitalora
