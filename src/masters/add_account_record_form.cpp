/*
 * Adds a new party or stock item from a small window and hands its code back to the control that
 * asked for it. One base class does the work for both: the kind it is built with picks the group
 * table and travels in the record to the shared refusal check and save. The group is looked up
 * when its box is left, and the save runs the record's own refusal check before it writes. The two
 * derived classes only fix the kind, object name and heading, and the register function makes them
 * creatable by name.
 */
#include "masters/add_account_record_form.h"

#include "core/handler_guard.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "masters/check_helpers.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace vitalora {

AddAccountRecordForm::AddAccountRecordForm(AccountRecordKind kind, const char* objectName, const QString& heading,
                                           QWidget* parent)
    : QWidget(parent), kind_(kind)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QStringLiteral("Form2"));
    setFixedSize(470, 210);
    QLabel* title = named(new QLabel(heading, this), "Label5");
    title->setGeometry(20, 10, 300, 24);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // Captions and boxes share a pitch of 36 pixels: i = 2 gives Label3 at y = 44 + 2 * 36 = 116,
    // the row of Text3. Label4 and Label5 stay free for the group's name and the heading.
    const char* captions[] = {"Code", "Name", "Group"};
    for (int i = 0; i < 3; ++i)
        named(new QLabel(QString::fromLatin1(captions[i]), this), QByteArray("Label" + QByteArray::number(i + 1)))
            ->setGeometry(20, 44 + i * 36, 100, 24);
    Text1 = edit(this, "Text1", 125, 44, 120);
    Text2 = edit(this, "Text2", 125, 80, 320);
    Text3 = edit(this, "Text3", 125, 116, 120);
    Label4 = place(new QLabel(this), "Label4", 255, 116, 190);
    Command1 = button(QStringLiteral("&Save"), "Command1", this);
    Command1->setGeometry(125, 162, 100, 30);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    Command2->setGeometry(235, 162, 100, 30);
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    Text3->installEventFilter(this);
    installFormKeys(this);
}

void AddAccountRecordForm::checkGroup()
{
    runHandler(this, QStringLiteral("Form2 group"), [this] {
        const QString table = accountGroupTable(kind_);
        CodeLookup lookup;
        lookup.code = Text3->text().trimmed();
        lookup.keyField = QStringLiteral("code");
        lookup.table = table;
        lookup.listQuery = SqlFragment(QStringLiteral("select code,name from ") + table);
        lookup.orderField = QStringLiteral("name");
        lookup.orderChoices = QStringLiteral("code`name");
        lookup.callingForm = this;
        const QString code = validateCode(lookup).trimmed();
        Text3->setText(code);
        // An empty answer also clears the label, so the name of an earlier group does not stay
        // beside an empty box.
        Label4->setText(code.isEmpty() ? QString() : lookupByCode(code, table));
    });
}

void AddAccountRecordForm::save()
{
    NewAccountRecord record;
    record.kind = kind_;
    record.code = Text1->text();
    record.name = Text2->text();
    record.group = Text3->text();
    // Stays false both after a refusal and after a failed write, which leaves the form open with
    // the typed text.
    bool saved = false;
    runGuarded(
        [&] {
            const AccountRecordRefusal refusal = newAccountRecordRefusal(record);
            if (!refusal.text.isEmpty()) {
                msgBox(refusal.text);
                trySetFocus(refusal.atCode ? Text1 : refusal.atName ? Text2 : Text3);
                return;
            }
            saveNewAccountRecord(record);
            saved = true;
        },
        [this](const Error& e) {
            setCurrentError(e);
            writeLog(this, 1, QStringLiteral("Form2 save"), false);
            msgBox(e.description() + QStringLiteral("\nNot saved"));
        });
    if (!saved)
        return;
    // A QPointer: null when no control was given or when it was destroyed while the window stood
    // open, and the hand-over is then skipped.
    if (retcont)
        setControlText(retcont, record.code.trimmed());
    closeFormWindow(this);
}

bool AddAccountRecordForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text3 && event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command2)) {
        // Anything checkGroup shows can move the focus again; the flag keeps a further FocusOut of
        // Text3 from starting the check inside itself.
        checking_ = true;
        checkGroup();
        checking_ = false;
    }
    // The event is only watched, so Text3 still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

void AddAccountRecordForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        closeFormWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

FRMADDLEDGER::FRMADDLEDGER(QWidget* parent)
    : AddAccountRecordForm(AccountRecordKind::Party, "FRMADDLEDGER", QStringLiteral("New Party"), parent)
{
}

frmadditem::frmadditem(QWidget* parent)
    : AddAccountRecordForm(AccountRecordKind::Item, "frmadditem", QStringLiteral("New Item"), parent)
{
}

void registerAddAccountRecordForms()
{
    const auto withReturn = [](AddAccountRecordForm* form, const QVariantMap& members) -> QWidget* {
        // A missing member reads as a null pointer, and the form then saves without handing a code
        // on.
        form->retcont = members.value(QStringLiteral("retcont")).value<QObject*>();
        return form;
    };
    registerForm(QStringLiteral("FRMADDLEDGER"),
                 {[withReturn](const QVariantMap& m) -> QWidget* { return withReturn(new FRMADDLEDGER, m); }, {}});
    registerForm(QStringLiteral("frmadditem"),
                 {[withReturn](const QVariantMap& m) -> QWidget* { return withReturn(new frmadditem, m); }, {}});
}

} // namespace vitalora
