/*
 * Takes a MenuCommand from guard to result and is where most errors raised by commands end. run()
 * checks the guard and the challenge, then perform() branches on the kind: message, registered
 * procedure, form, or the window's own steps in performOwn(). Some own steps build a MenuCommand
 * themselves and pass it to openCommandForm(), so their forms get members and captions the same
 * way. Shared modeless forms are remembered in shared_ through weak pointers, which turn null when
 * a form is deleted.
 */
#include "core/menu_command_runner.h"

#include "core/admin_challenge_form.h"
#include "core/info_forms.h"
#include "core/main_window.h"
#include "core/menu_rules.h"
#include "core/money_acts.h"
#include "core/startup.h"
#include "data/connection.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/schema_upgrade.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>

namespace vitalora {

namespace {

// Watches, while a form is being opened, for the first showing of a window of that name: sets the
// command's captions on it before the user sees it, and remembers it.
class OpeningForm : public QObject {
public:
    OpeningForm(const QString& formName, const QList<QPair<QString, QString>>& captions)
        : name_(formName), captions_(captions)
    {
        // On the application object the filter sees the events of all widgets, so it can wait for
        // a form that does not exist yet. The watch ends with this object, which must therefore
        // outlive the openForm() call.
        qApp->installEventFilter(this);
    }
    ~OpeningForm() override { qApp->removeEventFilter(this); }

    QWidget* form() const { return form_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An application filter runs before the widget handles the event itself, so the captions
        // are set before the form's own show handling. Once form_ is set, further windows of that
        // name are passed over.
        if (event->type() == QEvent::Show && !form_ && watched->isWidgetType() && isForm(static_cast<QWidget*>(watched)))
            take(static_cast<QWidget*>(watched));
        // False lets the event go on to its widget; true would swallow it.
        return false;
    }

public:
    // The windows of that name now open: as a window of its own or a child window of the main window.
    QList<QWidget*> openNow() const
    {
        // allWidgets() also returns widgets that are not visible, which takeNewOne() needs to find
        // a form that has not shown itself.
        QList<QWidget*> found;
        for (QWidget* w : QApplication::allWidgets())
            if (isForm(w))
                found.append(w);
        return found;
    }

    // A window that was not open before and did not show itself yet (its main window is not on
    // screen): taken now.
    void takeNewOne(const QList<QWidget*>& before)
    {
        if (form_)
            return;
        // Comparing with the earlier list tells the new form from an older one of the same name:
        // with one open before and two now, the one missing from before is taken.
        for (QWidget* w : openNow())
            if (!before.contains(w)) {
                take(w);
                return;
            }
    }

private:
    bool isForm(QWidget* w) const
    {
        // The name alone is not enough, since a control inside another form could share it. The
        // widget must be a top-level window or sit directly in an MDI child window.
        return w->objectName().compare(name_, Qt::CaseInsensitive) == 0 &&
               (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    }

    void take(QWidget* w)
    {
        form_ = w;
        for (const auto& [control, caption] : captions_)
            setCaption(w, control, caption);
    }

private:
    static void setCaption(QWidget* form, const QString& control, const QString& caption)
    {
        if (control.isEmpty()) {
            form->setWindowTitle(caption);
            return;
        }
        // The search goes through all levels but matches the name exactly, case included, unlike
        // isForm(). A caption for a control the form lacks is dropped silently.
        QWidget* target = form->findChild<QWidget*>(control);
        if (!target)
            return;
        if (auto* label = qobject_cast<QLabel*>(target))
            label->setText(caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(target))
            button->setText(caption);
        else if (auto* group = qobject_cast<QGroupBox*>(target))
            group->setTitle(caption);
        else
            target->setProperty("text", caption);
    }

    QString name_;
    QList<QPair<QString, QString>> captions_;
    // Weak, so form() gives null and not a dangling address if the window is deleted while
    // opening.
    QPointer<QWidget> form_;
};

// A new card window for the registration (the reprint flag set), shown without blocking.
void showOpdCardPrint(const QString& patno, bool reprint)
{
    openForm(QStringLiteral("frmOPDcardW"), {{QStringLiteral("patno"), patno}, {QStringLiteral("prev"), reprint}}, false);
}

}  // namespace

void MenuCommandRunner::run(const MenuCommand& command, const QString& context)
{
    try {
        if (!passGuard(command.guard))
            return;
        // Own commands are not challenged here; a step that needs it asks for itself, as
        // widenAddress() does.
        if (command.challenge != Challenge::None && command.kind != CommandKind::Own && !askChallenge(command.challenge))
            return;
        perform(command);
    } catch (const ProgramEnd&) {
        // Rethrown ahead of the handlers below, so a ProgramEnd reaches the caller and is neither
        // logged nor shown.
        throw;
    } catch (const Error& e) {
        // The log call is not handed the error, so it is made the current one first. With a
        // quietErrorContext the error is logged under that name and not shown.
        setCurrentError(e);
        if (!command.quietErrorContext.isEmpty()) {
            writeLog(nullptr, 1, command.quietErrorContext, false);
            return;
        }
        writeLog(nullptr, 1, context, false);
        msgBox(e.description(), MsgButtons::Ok, MsgIcon::Critical);
    } catch (const std::exception& e) {
        setCurrentError(0, QString::fromUtf8(e.what()), context);
        writeLog(nullptr, 1, command.quietErrorContext.isEmpty() ? context : command.quietErrorContext, false);
        if (command.quietErrorContext.isEmpty())
            msgBox(QString::fromUtf8(e.what()), MsgButtons::Ok, MsgIcon::Critical);
    }
}

QWidget* MenuCommandRunner::sharedForm(const QString& formName) const
{
    // An unknown name gives an empty QPointer and a deleted form a null one, so both return
    // nullptr. The case folding must match the key made in openCommandForm().
    return shared_.value(formName.toCaseFolded()).data();
}

void MenuCommandRunner::perform(const MenuCommand& command)
{
    const ModalOpener from(&window_);   // a modal form of the command opens over the main window
    switch (command.kind) {
    case CommandKind::Nothing:
        return;
    case CommandKind::Message:
        msgBox(command.text);
        return;
    case CommandKind::Procedure:
        mainProcedures().call(command.target, command.arguments);
        return;
    case CommandKind::Form:
        // The result is ignored, so thenProcedure runs even when no form was found or closeWhen
        // closed it at once.
        openCommandForm(command);
        if (!command.thenProcedure.isEmpty())
            mainProcedures().call(command.thenProcedure, {});
        return;
    case CommandKind::Own:
        performOwn(command);
        return;
    }
}

QWidget* MenuCommandRunner::openCommandForm(const MenuCommand& command)
{
    const bool shared = command.mode == FormMode::SharedModeless || command.mode == FormMode::SharedModal;
    const bool modal = command.mode == FormMode::NewModal || command.mode == FormMode::SharedModal;
    const QString key = command.target.toCaseFolded();
    if (shared && !modal) {
        // A form already open is only brought to the front; the command's members, captions and
        // closeWhen are not applied again. A null entry left by a deleted form falls through to a
        // new opening.
        if (QWidget* open = shared_.value(key)) {
            bringToFront(open);
            return open;
        }
    }
    // Must stand before openForm(), or the form's Show event would be missed.
    OpeningForm opening(command.target, command.captions);
    const QList<QWidget*> before = modal ? QList<QWidget*>() : opening.openNow();
    openForm(command.target, command.members, modal);
    if (!modal)
        opening.takeNewOne(before);
    // A modal form is over by now, so there is nothing to return, and a SharedModal form is never
    // entered in shared_.
    QWidget* form = modal ? nullptr : opening.form();
    if (!form)
        return nullptr;
    if (shared)
        shared_.insert(key, form);
    // closeWhen names a property by which the opened form can say that it should not stay. A
    // property the form lacks reads as false, and the form stays.
    if (!command.closeWhen.isEmpty() && form->property(command.closeWhen.toLatin1().constData()).toBool()) {
        closeFormWindow(form);
        return nullptr;
    }
    return form;
}

bool MenuCommandRunner::askChallenge(Challenge mode)
{
    FRMCHKRUN challenge;
    challenge.reqRandunnikNumber = mode == Challenge::NumberMode;
    runModal(&challenge);
    return challenge.allowrun;
}

void MenuCommandRunner::performOwn(const MenuCommand& command)
{
    switch (command.own) {
    case OwnCommand::None:
        return;
    case OwnCommand::Exit:
        window_.close();
        return;
    case OwnCommand::Cascade:
        window_.cascadeChildren();
        return;
    case OwnCommand::TileHorizontal:
        window_.tileChildren(Qt::Horizontal);
        return;
    case OwnCommand::TileVertical:
        window_.tileChildren(Qt::Vertical);
        return;
    case OwnCommand::Calculator:
        startCalculator();
        return;
    case OwnCommand::About: {
        frmabout about;
        runModal(&about);
        return;
    }
    case OwnCommand::OpdRegistration:
        showOpdRegistration(QString(), false, true, false, nullptr, QString(), QString());
        return;
    case OwnCommand::TuningGrid:
        tuningGrid();
        return;
    case OwnCommand::ReprintOpdCard:
        // The outer join keeps OPD bills whose pcode has no patient row; their PatientName is
        // null.
        reprintOpdCard(QStringLiteral("select patno,bdate,patient.name as PatientName from (bills left outer join patient "
                                      "on  bills.pcode =patient.code) where  bills.typ in ('O') "),
                       QStringLiteral("Patno`Bdate`Patient.Name"));
        return;
    case OwnCommand::ReprintAnyOpdCard:
        // Takes types O and G, but this join leaves out bills without a patient row.
        reprintOpdCard(QStringLiteral("select patno,bdate,patient.name as name from bills,patient where "
                                      "patient.code=bills.pcode and bills.typ in ('O','G') "),
                       QStringLiteral("Patno`Bdate`name"));
        return;
    case OwnCommand::OpdRevisitByBill:
        opdRevisitByBill();
        return;
    case OwnCommand::WidenAddress:
        widenAddress();
        return;
    case OwnCommand::DeleteReceipt: {
        // The setting first, then the role: the routine's own row.
        if (!askMoneyAct(MoneyAct::DeleteReceipt))
            return;
        MenuCommand form;
        form.kind = CommandKind::Form;
        form.target = QStringLiteral("frmdelReciept");
        form.mode = FormMode::SharedModal;
        openCommandForm(form);
        return;
    }
    case OwnCommand::ChangeEditor:
        changeEditor(command);
        return;
    case OwnCommand::IndexDispatch:
        return;   // chosen without an index: nothing to open
    case OwnCommand::DepartmentWiseBilling:
        window_.dptwisebill();
        return;
    }
}

void MenuCommandRunner::reprintOpdCard(const QString& listQuery, const QString& listColumns)
{
    CodeLookup lookup;
    lookup.kind = QStringLiteral("S");
    lookup.code = QStringLiteral("ddbjd");   // matches no registration: the list opens at once
    lookup.keyField = QStringLiteral("Patno");
    lookup.table = QStringLiteral("Bills");
    lookup.listQuery = SqlFragment(listQuery);
    lookup.orderField = QStringLiteral("Patno");
    lookup.orderChoices = listColumns;
    lookup.listCaption = QStringLiteral("select OPD no to print");
    const QString patno = validateCode(lookup);
    // The card window opens even when the list was left without a choice.
    showOpdCardPrint(patno, true);
}

void MenuCommandRunner::opdRevisitByBill()
{
    CodeLookup lookup;
    lookup.kind = QStringLiteral("S");
    lookup.code = QStringLiteral("XXXXX");
    lookup.keyField = QStringLiteral("patno");
    lookup.table = QStringLiteral("bills");
    lookup.listQuery = SqlFragment(QStringLiteral("select patno,billno,pcode,typ,bdate,cons,amt from bills where typ = 'O'"));
    lookup.orderField = QStringLiteral("patno");
    lookup.orderChoices = QStringLiteral("PATNO`PCODE");
    lookup.listCaption = QStringLiteral("Search form");
    // The choice goes on to the same call that OwnCommand::OpdRegistration makes with an empty
    // number, here with true as the second argument.
    const QString patno = validateCode(lookup);
    showOpdRegistration(patno, true, true, false, nullptr, QString(), QString());
}

void MenuCommandRunner::widenAddress()
{
    // Refused or cancelled, the challenge changes nothing and says nothing more.
    if (!askChallenge(Challenge::NumberMode))
        return;
    // The patient's address columns are brought to their registered widths by the schema
    // upgrade's widening step, on every engine alike.
    upgradeSchema(dbConnection());
    // Reached only when the upgrade did not throw; otherwise run() reports the error instead.
    msgBox(QStringLiteral("Update Address Field"));
}

void MenuCommandRunner::changeEditor(const MenuCommand& command)
{
    Recordset rs;
    // The department list is changed in place; the service lists are only looked through.
    openRecordset(rs, SqlFragment(command.text), command.editable ? adOpenKeyset : adOpenStatic,
                  command.editable ? adLockOptimistic : adLockReadOnly);
    MenuCommand form;
    form.kind = CommandKind::Form;
    form.target = QStringLiteral("chdpt");
    // Must be modal: rs is closed as soon as openCommandForm() returns, so the form has to be
    // finished with it by then.
    form.mode = FormMode::NewModal;
    // With no rows the form opens without the rs1 member.
    if (rs.recordCount() > 0)
        form.members.insert(QStringLiteral("rs1"), QVariant::fromValue(rs));
    // The empty control name stands for the form itself, so the caption becomes its window title.
    form.captions = {{QString(), command.caption}};
    try {
        openCommandForm(form);
    } catch (...) {
        rs.close();
        throw;
    }
    rs.close();
}

void MenuCommandRunner::tuningGrid()
{
    Recordset rs;
    openRecordset(rs, SqlFragment(QStringLiteral("select code,descr,value from SYSTUN order by descr")), adOpenKeyset,
                  adLockOptimistic);
    MenuCommand form;
    form.kind = CommandKind::Form;
    form.target = QStringLiteral("systune");
    form.mode = FormMode::NewModal;
    form.members.insert(QStringLiteral("rsx"), QVariant::fromValue(rs));
    try {
        openCommandForm(form);
    } catch (...) {
        // The recordset is closed on both ways out, and the exception then goes on to run().
        rs.close();
        throw;
    }
    rs.close();
    loadTuningCache();   // changed values take effect at once
}

void MenuCommandRunner::startCalculator()
{
    for (const QString& program : calculatorPrograms()) {
        // The path is empty when the program is not found. A missing program and one that fails to
        // start both lead to the next candidate, so the message appears only when none could be
        // started.
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return;
    }
    msgBox(QStringLiteral("The calculator could not be started"), MsgButtons::Ok, MsgIcon::Exclamation);
}

}  // namespace vitalora
