/*
 * Drives the Add Service window: it checks the code and department boxes as they are left, gathers
 * the entry and hands it to the rules and the save of add_service. Leaving the department box also
 * stores the department's type in a member, which the save sends along and which decides the
 * master table. A refusal or an error keeps the window open with what was typed, while a completed
 * save closes it. Focus changes during a running check are ignored, so its own messages cannot
 * start another.
 */
#include "masters/add_service_form.h"

#include "core/handler_guard.h"
#include "data/error_log.h"
#include "data/ui_ports.h"
#include "masters/add_service.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

namespace vitalora {

frmaddservice::frmaddservice(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmaddservice"));
    setWindowTitle(QStringLiteral("Add Service"));
    setFixedSize(470, 220);

    // The labels step 36 pixels like the boxes: i = 3 gives Label4 at y = 20 + 3 * 36 = 128, level
    // with Text4.
    const char* captions[] = {"Service Code", "Service Name", "Deptt. Code", "Rate"};
    for (int i = 0; i < 4; ++i)
        named(new QLabel(QString::fromLatin1(captions[i]), this), QByteArray("Label" + QByteArray::number(i + 1)))
            ->setGeometry(20, 20 + i * 36, 110, 24);
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setGeometry(135, 20, 120, 24);
    Text2 = named(new QLineEdit(this), "Text2");
    Text2->setGeometry(135, 56, 310, 24);
    Text3 = named(new QLineEdit(this), "Text3");
    Text3->setGeometry(135, 92, 120, 24);
    Label5 = named(new QLabel(this), "Label5");
    Label5->setGeometry(265, 92, 180, 24);
    Text4 = named(new ZevNum(this), "Text4");
    Text4->setDecimals(2);
    Text4->setAlignment(Qt::AlignRight);
    Text4->setGeometry(135, 128, 120, 24);
    Text4->setText(0);

    Command1 = button(QStringLiteral("&Save"), "Command1", this);
    Command1->setGeometry(135, 172, 100, 30);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    Command2->setGeometry(245, 172, 100, 30);

    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeForm(); });
    Text1->installEventFilter(this);
    Text3->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this, [this] { closeForm(); });
}

void frmaddservice::checkCode()
{
    runHandler(this, QStringLiteral("frmaddservice Text1"), [this] {
        if (const QString refusal = serviceCodeRefusal(Text1->text()); !refusal.isEmpty()) {
            msgBox(refusal);
            trySetFocus(Text1);
            return;
        }
        if (serviceCodeTaken(Text1->text())) {
            msgBox(QStringLiteral("This Code Already Exists,Give Some other code or press Esc to Exit"));
            // The cleared box also meets the blank test below, which asks for a valid code and
            // brings the focus back.
            Text1->clear();
        }
        if (Text1->text().trimmed().isEmpty()) {
            msgBox(QStringLiteral("Please enter a Valid Code"));
            trySetFocus(Text1);
        }
    });
}

void frmaddservice::checkDepartment()
{
    runHandler(this, QStringLiteral("frmaddservice Text3"), [this] {
        CodeLookup lookup;
        lookup.code = Text3->text();
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("dmast");
        // The list leaves out room departments (type 4); newServiceRefusal refuses one that still
        // reaches the save.
        lookup.listQuery = SqlFragment(QStringLiteral("select * from dmast where type<>'4'"));
        lookup.orderField = QStringLiteral("code");
        lookup.orderChoices = QStringLiteral("code`name");
        lookup.listCaption = QStringLiteral("Search form");
        lookup.callingForm = this;
        const QString code = validateCode(lookup);
        Text3->setText(code);
        Label5->setText(code.isEmpty() ? QString() : departmentName(code));
        // The member hides the function of the same name inside the class, hence the vitalora::
        // prefix. An empty code is looked up as well, so the type of an earlier department does
        // not linger.
        departmentType = vitalora::departmentType(code);
    });
}

void frmaddservice::save()
{
    NewService entry;
    entry.code = Text1->text();
    entry.name = Text2->text();
    entry.department = Text3->text();
    // The type found when Text3 was last checked; it is not read again here.
    entry.departmentType = departmentType;
    entry.rate = Text4->value();
    bool saved = false;
    runGuarded(
        [&] {
            const ServiceRefusal refusal = newServiceRefusal(entry);
            if (!refusal.text.isEmpty()) {
                msgBox(refusal.text);
                trySetFocus(refusal.atDepartment ? Text3 : Text1);
                return;
            }
            saveNewService(entry);
            saved = true;
        },
        [this](const Error& e) {
            setCurrentError(e);
            writeLog(this, 1, QStringLiteral("frmaddservice save"), false);
            msgBox(QStringLiteral(" can't save"));
        });
    if (saved)
        closeForm();
}

void frmaddservice::closeForm()
{
    closeFormWindow(this);
}

bool frmaddservice::eventFilter(QObject* watched, QEvent* event)
{
    // checking_ stops focus changes caused by a check's own message or list from nesting a second
    // check, and a form that is no longer visible runs none.
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command2)) {
        checking_ = true;
        if (watched == Text1)
            checkCode();
        else if (watched == Text3)
            checkDepartment();
        checking_ = false;
    }
    // The event is not consumed: the box still does its own focus-out work.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vitalora
