/*
 * Switches between a read-only browse state and an edit state, with newRecord_ telling an addition
 * from a change. A state has two halves that callers set together: enablestate() for the fields
 * and displayokFrmae() for the row of buttons. loddata() is the common way back to browsing, used
 * by the list, the steps, a save and a cancel. On "&OK" the boxes are gathered by entry(), checked
 * by userRefusal() and written by saveUser(). An event filter on the name box checks a new name as
 * soon as the focus leaves it.
 */
#include "core/user_roles_form.h"

#include "core/handler_guard.h"
#include "core/user_roles.h"
#include "data/password_hash.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora {

namespace {

// A code longer than any user name or department code, so that the lists always open.
const QString kNeverACode = QStringLiteral("~~~~~~~~~~~~");

QLabel* label(const QString& text, int y, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(20, y, 120, 22);
    return l;
}

}  // namespace

frmuserroletrans::frmuserroletrans(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmuserroletrans"));
    setWindowTitle(QStringLiteral("Define Users and Roles"));
    setFixedSize(520, 320);

    named(label(QStringLiteral("User"), 20, this), "Label1");
    txtCode = named(new QLineEdit(this), "txtCode");
    txtCode->setGeometry(150, 20, 200, 22);
    named(label(QStringLiteral("Role"), 52, this), "Label2");
    txtRole = named(new QComboBox(this), "txtRole");
    txtRole->setGeometry(150, 52, 200, 22);
    named(label(QStringLiteral("Departments"), 84, this), "Label3");
    txtDep = named(new QLineEdit(this), "txtDep");
    txtDep->setGeometry(150, 84, 200, 22);
    cmdSeldept = button(QStringLiteral("Select Department"), "cmdSeldept", this);
    cmdSeldept->setGeometry(360, 83, 140, 24);
    named(label(QStringLiteral("Desk"), 116, this), "Label4");
    txtRecep = named(new QLineEdit(this), "txtRecep");
    txtRecep->setGeometry(150, 116, 200, 22);
    named(label(QStringLiteral("Password"), 148, this), "Label5");
    txtpass = named(new QLineEdit(this), "txtpass");
    txtpass->setGeometry(150, 148, 200, 22);
    named(label(QStringLiteral("ReType Password"), 180, this), "Label6");
    txtretypepass = named(new QLineEdit(this), "txtretypepass");
    txtretypepass->setGeometry(150, 180, 200, 22);
    for (QLineEdit* box : {txtpass, txtretypepass}) {
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
        // Both boxes share one limit, so a long text pasted into each is cut at the same place and
        // the two still compare equal.
        box->setMaxLength(kPasswordMaxLength);
    }
    chkhide = named(new QCheckBox(QStringLiteral("Hide Admitted Patient List"), this), "chkhide");
    chkhide->setGeometry(150, 212, 250, 22);

    frameAdd = named(new QFrame(this), "frameAdd");
    frameAdd->setGeometry(10, 252, 500, 52);
    frameAdd->setFrameShape(QFrame::StyledPanel);
    cmdNew = button(QStringLiteral("&Add"), "cmdNew", frameAdd);
    cmdEdit = button(QStringLiteral("&Edit"), "cmdEdit", frameAdd);
    cmdList = button(QStringLiteral("&List"), "cmdList", frameAdd);
    cmdNext = button(QStringLiteral("&Next"), "cmdNext", frameAdd);
    cmdBack = button(QStringLiteral("&Back"), "cmdBack", frameAdd);
    cmdExit = button(QStringLiteral("E&xit"), "cmdExit", frameAdd);
    int x = 10;
    for (QPushButton* b : {cmdNew, cmdEdit, cmdList, cmdNext, cmdBack, cmdExit}) {
        b->setGeometry(x, 12, 72, 28);
        x += 81;
    }

    // Lies exactly over frameAdd; displayokFrmae() keeps just one of the two visible.
    frameOk = named(new QFrame(this), "frameOk");
    frameOk->setGeometry(10, 252, 500, 52);
    frameOk->setFrameShape(QFrame::StyledPanel);
    cmdOK = button(QStringLiteral("&OK"), "cmdOK", frameOk);
    cmdOK->setGeometry(160, 12, 80, 28);
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel", frameOk);
    cmdCancel->setGeometry(260, 12, 80, 28);
    frameOk->hide();

    // The order matters: the position in this list is the role index that roleIndexOf() and
    // roleForIndex() use, 0 for User and 1 for Manager.
    txtRole->addItems({QStringLiteral("User"), QStringLiteral("Manager")});
    txtRole->setCurrentIndex(0);
    // Touches most of the input widgets, so it must come after they have been created.
    enablestate(false);

    connect(cmdNew, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { editClicked(); });
    connect(cmdList, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("cmdList"), [this] { getList(); }); });
    connect(cmdNext, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("cmdNext"), [this] { nextrec(); }); });
    connect(cmdBack, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("cmdBack"), [this] { backrec(); }); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancelClicked(); });
    connect(cmdSeldept, &QPushButton::clicked, this, [this] { selectDepartments(); });
    // Lets eventFilter() see the name box lose the focus, which starts the check of a new name.
    txtCode->installEventFilter(this);
    installFormKeys(this);
}

void frmuserroletrans::load()
{
    // The name box takes as many characters as its column holds.
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from userrole where 1=2")));
    // The condition 1=2 returns no rows, just the column descriptions. If the column is not found
    // or reports no size, the box keeps its default limit.
    const int at = rs.fieldIndex(QStringLiteral("username"));
    if (at >= 0 && rs.field(at).definedSize > 0)
        txtCode->setMaxLength(rs.field(at).definedSize);
}

// The texts are taken as typed, without trimming; userRefusal() and saveUser() both work from this
// copy.
UserEntry frmuserroletrans::entry() const
{
    UserEntry e;
    e.username = txtCode->text();
    e.roleIndex = txtRole->currentIndex();
    e.dptbill = txtDep->text();
    e.recpno = txtRecep->text();
    e.hideAdmission = chkhide->isChecked();
    e.password = txtpass->text();
    e.retypedPassword = txtretypepass->text();
    return e;
}

void frmuserroletrans::loddata(const QString& name)
{
    // Done before the lookup, so the fields are locked and the addition is over even when no row
    // has the name.
    enablestate(false);
    newRecord_ = false;
    const std::optional<UserEntry> user = loadUser(name);
    if (!user)
        return;
    txtCode->setText(user->username);
    txtRole->setCurrentIndex(user->roleIndex);
    txtDep->setText(user->dptbill);
    txtRecep->setText(user->recpno);
    chkhide->setChecked(user->hideAdmission);
    // The stored password is never shown. Empty boxes also mean that a later edit which does not
    // touch them keeps it.
    txtpass->clear();
    txtretypepass->clear();
}

void frmuserroletrans::getList()
{
    CodeLookup lookup;
    lookup.kind = QStringLiteral("S");
    lookup.code = kNeverACode;
    lookup.keyField = QStringLiteral("Username");
    lookup.table = QStringLiteral("userrole");
    lookup.listQuery = SqlFragment(QStringLiteral("select username,role from userrole"));
    lookup.orderField = QStringLiteral("username");
    lookup.orderChoices = QStringLiteral("username`role");
    lookup.listCaption = QStringLiteral("Choose User");
    lookup.callingForm = this;
    // A result that matches no row only locks the fields; what they showed remains.
    loddata(validateCode(lookup));
}

void frmuserroletrans::makeBlank()
{
    for (QLineEdit* box : {txtCode, txtDep, txtpass, txtretypepass, txtRecep})
        box->clear();
    txtRole->setCurrentIndex(0);
    chkhide->setChecked(false);
}

void frmuserroletrans::nextrec()
{
    // The name box is the only record of the position. With BOB shown, the query looks for the
    // smallest name above BOB; when there is none, the current user stays on screen.
    if (const std::optional<QString> next = nextUserName(txtCode->text()))
        loddata(*next);
    else
        msgBox(QStringLiteral("This is last record"));
}

void frmuserroletrans::backrec()
{
    if (const std::optional<QString> previous = previousUserName(txtCode->text()))
        loddata(*previous);
    else
        msgBox(QStringLiteral("This is First record"));
}

void frmuserroletrans::displayokFrmae(bool editMode)
{
    frameOk->setVisible(editMode);
    frameAdd->setVisible(!editMode);
}

void frmuserroletrans::enablestate(bool editable)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtDep, txtpass, txtretypepass, txtRecep, chkhide, txtRole, cmdSeldept})
        w->setEnabled(editable);
    // The name box is locked here but never unlocked. addClicked() enables it on its own, so
    // editing an existing user leaves the name, which identifies the row, fixed.
    if (!editable)
        txtCode->setEnabled(false);
}

bool frmuserroletrans::isvaliddata()
{
    // newRecord_ must already be right at this point: it decides whether a name that exists is a
    // refusal.
    const QString refusal = userRefusal(entry(), newRecord_);
    if (refusal.isEmpty())
        return true;
    msgBox(refusal);
    return false;
}

bool frmuserroletrans::Savedata()
{
    // The user sees two messages in turn: the reason from isvaliddata(), then this one.
    if (!isvaliddata()) {
        msgBox(QStringLiteral("Data not saved"));
        return false;
    }
    saveUser(entry(), newRecord_);
    return true;
}

void frmuserroletrans::addClicked()
{
    makeBlank();
    // From here until a save, a cancel or a load, "&OK" inserts a row instead of updating one.
    newRecord_ = true;
    enablestate(true);
    // Must follow enablestate(), which does not open this box, and precede the focus call, since a
    // disabled widget cannot take the focus.
    txtCode->setEnabled(true);
    setFocusIfVisible(txtCode);
    displayokFrmae(true);
}

void frmuserroletrans::editClicked()
{
    // Without a name there is no row to update, so the form stays in browse mode.
    if (txtCode->text().trimmed().isEmpty())
        return;
    newRecord_ = false;
    enablestate(true);
    displayokFrmae(true);
}

void frmuserroletrans::okClicked()
{
    // A failed write leaves the form in edit mode with the fields as typed.
    runHandler(this, QStringLiteral("cmdOK"), [this] {
        if (!Savedata())
            return;
        // Cleared before the reload: if reading the row back fails, the user just inserted is no
        // longer treated as new.
        newRecord_ = false;
        displayokFrmae(false);
        // Reads the row back, which shows the values as stored, empties the password boxes and
        // locks the fields.
        loddata(txtCode->text());
    });
}

void frmuserroletrans::cancelClicked()
{
    runHandler(this, QStringLiteral("cmdCancel"), [this] {
        // A name typed for an addition has no row to return to, so the first user is shown
        // instead. For an edit, reloading the same name discards the changes.
        if (newRecord_) {
            if (const std::optional<QString> first = firstUserName())
                loddata(*first);
        } else {
            loddata(txtCode->text());
        }
    });
    // Kept outside the handler, so that the form leaves edit mode even when the reload failed.
    newRecord_ = false;
    displayokFrmae(false);
}

void frmuserroletrans::selectDepartments()
{
    runHandler(this, QStringLiteral("cmdSeldept"), [this] {
        CodeLookup lookup;
        lookup.kind = QStringLiteral("S");
        lookup.code = kNeverACode;
        lookup.keyField = QStringLiteral("Code");
        lookup.table = QStringLiteral("Dmast");
        lookup.listQuery = SqlFragment(QStringLiteral("Select code,Name from Dmast"));
        lookup.orderField = QStringLiteral("Name");
        lookup.orderChoices = QStringLiteral("Code`Name");
        lookup.listCaption = QStringLiteral("Select Departments for User");
        lookup.callingForm = this;
        lookup.multiSelect = true;
        // The choice comes back in two parts: one code as the return value and the others in this
        // collection, which is created here and shared with the lookup.
        lookup.selectedCodes = std::make_shared<Collection<QString>>();
        const QString first = validateCode(lookup);
        // Replaces the box's text instead of adding to it: {01} followed by a choice of 07 alone
        // leaves {07}.
        txtDep->setText(departmentsText(first, *lookup.selectedCodes));
    });
}

void frmuserroletrans::checkUserName()
{
    // An empty name is not fixed: the box stays open for the name still to come.
    if (txtCode->text().trimmed().isEmpty())
        return;
    // The message box below takes the focus from the name box, and that would start this check
    // again from within itself. The flag makes eventFilter() ignore such events until the handler
    // has ended.
    checkingName_ = true;
    runHandler(this, QStringLiteral("txtCode"), [this] {
        if (userNameTaken(txtCode->text())) {
            msgBox(QStringLiteral("User already exists. Please try using different Name"));
            trySetFocus(txtCode);
        } else {
            // A free name is fixed for the rest of this addition; only another "&Add" opens the
            // box again. The save checks the name once more, as another user may have taken it
            // meanwhile.
            txtCode->setEnabled(false);
        }
    });
    checkingName_ = false;
}

bool frmuserroletrans::eventFilter(QObject* watched, QEvent* event)
{
    // The box is open only during an addition, so a name that is already fixed starts no check.
    if (watched == txtCode && event->type() == QEvent::FocusOut && txtCode->isEnabled() && !checkingName_) {
        // Leaving for "&Cancel" gives the addition up: no check then.
        if (isCheckedLeave(static_cast<QFocusEvent*>(event), cmdCancel))
            checkUserName();
    }
    // The event is always passed on, so the name box still does its own work on losing the focus.
    return QWidget::eventFilter(watched, event);
}

void showUserRoles()
{
    openForm(QStringLiteral("frmuserroletrans"), {}, true);
}

}  // namespace vitalora
