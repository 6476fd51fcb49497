#include "core/admin_challenge_form.h"

#include "core/admin_challenge.h"
#include "data/error.h"
#include "data/password_hash.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora {

FRMCHKRUN::FRMCHKRUN(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FRMCHKRUN"));
    setWindowTitle(QStringLiteral("Authenticating running command"));
    setFixedSize(360, 170);

    Label2 = named(new QLabel(QStringLiteral("Enter PassWord"), this), "Label2");
    Label2->setGeometry(16, 20, 110, 22);
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setGeometry(130, 20, 210, 22);
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setMaxLength(kPasswordMaxLength);
    Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
    Label1 = named(new QLabel(this), "Label1");
    Label1->setGeometry(130, 50, 210, 22);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Label1->setFont(big);
    Label1->hide();
    Label3 = named(new QLabel(QStringLiteral("Please Tell the Number as Displayed to your System Administartor"), this),
                   "Label3");
    Label3->setGeometry(16, 78, 328, 36);
    Label3->setWordWrap(true);
    Label3->hide();
    Command1 = button(QStringLiteral("&OK"), "Command1", this);
    Command1->setGeometry(130, 126, 96, 28);
    Command2 = button(QStringLiteral("&Cancel"), "Command2", this);
    Command2->setGeometry(244, 126, 96, 28);

    connect(Command1, &QPushButton::clicked, this, [this] { ok(); });
    connect(Command2, &QPushButton::clicked, this, [this] { cancel(); });
    installFormKeys(this);
}

void FRMCHKRUN::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        loaded_ = true;
        load();
    }
    QDialog::showEvent(event);
    Text1->setFocus();
}

void FRMCHKRUN::load()
{
    allowrun = false;
    if (!reqRandunnikNumber)
        return;
    Label1->setText(getUniqueNo());
    Label1->show();
    Label3->show();
}

QString FRMCHKRUN::getUniqueNo() const
{
    QDateTime server;
    try {
        server = serverDate();
    } catch (const Error&) {
        server = QDateTime::currentDateTime();   // the number needs no server, only some clock
    }
    return QString::number(challengeNumber(QDateTime::currentDateTime(), server));
}

bool FRMCHKRUN::chkrun()
{
    const bool numberMode = !Label1->isHidden();
    if (challengeAccepts(Text1->text(), numberMode ? Label1->text() : QString(), QDate::currentDate()))
        return true;
    msgBox(challengeRefusal(numberMode));
    return false;
}

void FRMCHKRUN::ok()
{
    if (!chkrun())
        return;
    allowrun = true;
    hide();
}

void FRMCHKRUN::cancel()
{
    hide();
}

}  // namespace vitalora
