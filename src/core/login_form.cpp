/*
 * Runs three modal password dialogs whose rules live in core/login.h. Each button handler passes
 * the typed text to its check, closes the dialog through accept() on success, and otherwise shows
 * a message and stays open. Leaving without success differs: the login form and the older password
 * dialog set a quit flag for the caller, while the lock screen refuses to close. The overrides of
 * reject() and closeEvent() exist to bring Escape and the window frame under the same rules as the
 * buttons.
 */
#include "core/login_form.h"

#include "core/login.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/password_hash.h"
#include "data/ui_ports.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitalora {

namespace {

QLineEdit* passwordBox(const char* name, QWidget* parent)
{
    auto* box = named(new QLineEdit(parent), name);
    box->setEchoMode(QLineEdit::Password);
    // One limit for the password boxes of all three dialogs.
    box->setMaxLength(kPasswordMaxLength);
    return box;
}

}  // namespace

// ---- LoginFrm

LoginFrm::LoginFrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoginFrm"));
    setWindowTitle(QStringLiteral("Security Check"));

    label3_ = named(new QLabel(QStringLiteral("Welcome to Orvanta"), this), "Label3");
    label3_->setAlignment(Qt::AlignCenter);
    QFont big = label3_->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    label3_->setFont(big);

    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setMaxLength(10);
    Text2 = passwordBox("Text2", this);
    auto* label1 = named(new QLabel(QStringLiteral("User Name"), this), "Label1");
    auto* label2 = named(new QLabel(QStringLiteral("PassWord"), this), "Label2");
    label1->setBuddy(Text1);
    label2->setBuddy(Text2);
    auto* fields = new QFormLayout;
    fields->addRow(label1, Text1);
    fields->addRow(label2, Text2);

    auto* login = button(QStringLiteral("&Login"), "Command1", this);
    auto* quitButton = button(QStringLiteral("&Quit"), "Command2", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(login);
    buttons->addWidget(quitButton);
    buttons->addStretch();

    label5_ = named(new QLabel(this), "Label5");
    label4_ = named(new QLabel(this), "Label4");
    for (QLabel* line : {label5_, label4_}) {
        line->setWordWrap(true);
        QFont small = line->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        line->setFont(small);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label3_);
    layout->addSpacing(8);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addSpacing(8);
    layout->addWidget(label5_);
    layout->addWidget(label4_);
    resize(400, 250);

    // Written with this-> because the local button named login hides the method of that name.
    connect(login, &QPushButton::clicked, this, [this] { this->login(); });
    connect(quitButton, &QPushButton::clicked, this, [this] { quitLogin(); });
    installFormKeys(this);
    // Comes last because it writes into the labels created above.
    loadTexts();
}

void LoginFrm::loadTexts()
{
    quit = false;
    const QString title = app().productTitle.trimmed();
    // A blank product title leaves the greeting set in the constructor.
    if (!title.isEmpty())
        label3_->setText(QStringLiteral("Welcome To ") + title);
    label5_->setText(QStringLiteral("Executable File: ") +
                     QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
    QString database;
    // Without an open connection the name stays empty and the label ends after the database type,
    // so the form can still be shown.
    if (dbConnection().isOpen())
        database = dbConnection().driverDatabaseName();
    label4_->setText(QStringLiteral("Target Database: (") + app().databaseType + QLatin1Char(')') + database);
}

void LoginFrm::showEvent(QShowEvent* event)
{
    // Cleared at each show, so an earlier login does not count when the same form is shown again.
    loggedIn_ = false;
    QDialog::showEvent(event);
    Text1->setFocus();
}

void LoginFrm::login()
{
    quit = false;
    try {
        // An unknown name and a wrong password both return with the form open and the typed text
        // untouched, ready for correction. Only an accepted login leaves the switch by break and
        // reaches accept().
        switch (checkLogin(Text1->text(), Text2->text())) {
        case LoginCheck::NoUser: msgBox(QStringLiteral("Sorry No User exist in userrole table")); return;
        case LoginCheck::WrongPassword: msgBox(QStringLiteral("Sorry Password doesnot match")); return;
        case LoginCheck::Accepted: break;
        }
    } catch (const Error& e) {
        // A database failure is not a verdict on the password: its description is added to the
        // message and the form stays open for another try.
        msgBox(QStringLiteral("Sorry No connection,Either User Name or PAssword is incorrect, Please try again ") +
               e.description());
        return;
    }
    // Set ahead of accept(), so that closeEvent does not take a completed login for a quit.
    loggedIn_ = true;
    accept();
}

void LoginFrm::quitLogin()
{
    quit = true;
    // The base class is named on purpose. This class's own reject() calls quitLogin, so an
    // unqualified call would recurse without end.
    QDialog::reject();
}

void LoginFrm::reject()
{
    // Escape: as Quit, never as a login.
    quitLogin();
}

void LoginFrm::closeEvent(QCloseEvent* event)
{
    // Closed through the window frame: whoever closes it has not logged in.
    if (!loggedIn_)
        quit = true;
    // For a visible dialog the base class calls the virtual reject(), which leads back to
    // quitLogin.
    QDialog::closeEvent(event);
}

// ---- logscreen

logscreen::logscreen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("logscreen"));
    setWindowTitle(QStringLiteral("Orvanta"));
    // Removes only the button from the frame. Close requests that arrive another way, such as from
    // the keyboard, are stopped in closeEvent.
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    // Filled in for convenience but editable; unlock compares it exactly with the current user, so
    // a changed letter case is refused.
    Text1 = named(new QLineEdit(app().currentUser, this), "Text1");
    Text2 = passwordBox("Text2", this);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("This Screen Currently Locked by User  :"), Text1);
    fields->addRow(QStringLiteral("Enter Password  To Return To Main Screen:"), Text2);
    auto* ok = button(QStringLiteral("&Ok"), "Command1", this);
    auto* cancel = button(QStringLiteral("&Cancel"), "Command2", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(480, 130);

    connect(ok, &QPushButton::clicked, this, [this] { unlock(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelTyping(); });
    installFormKeys(this);
}

void logscreen::unlock()
{
    // Starts as refused, so an Error raised during the check keeps the screen locked.
    bool accepted = false;
    try {
        accepted = lockScreenAccepts(Text1->text(), Text2->text());
    } catch (const Error& e) {
        // Recorded first because writeLog is not handed the error, then taken off again so that it
        // does not remain the current error after this handler. The user sees the same message as
        // for a wrong password.
        setCurrentError(e);
        writeLog(this, 1, QStringLiteral("lock screen"), false);
        takeCurrentError();
    }
    if (!accepted) {
        msgBox(QStringLiteral("Sorry , PAssword is incorrect, Please try again "));
        return;
    }
    // Has to precede accept(): closeEvent turns away a close for as long as this is false.
    unlocked_ = true;
    accept();
}

void logscreen::cancelTyping()
{
    // Cancel only empties the password box; the lock and the user name stay.
    Text2->clear();
}

void logscreen::reject()
{
    // Escape does not end the lock.
}

void logscreen::closeEvent(QCloseEvent* event)
{
    if (!unlocked_) {
        // An ignored close event leaves the window open, and with it the modal lock.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// ---- passwdfrm

passwdfrm::passwdfrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("passwdfrm"));
    setWindowTitle(QStringLiteral("Security Checking"));
    auto* prompt = new QLabel(QStringLiteral("Please enter the password"), this);
    Text1 = passwordBox("Text1", this);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Password"), Text1);
    auto* okButton = button(QStringLiteral("&Ok"), "okbt", this);
    auto* cancelButton = button(QStringLiteral("&Cancel"), "canc", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    installFormKeys(this);
}

void passwdfrm::ok()
{
    // Both passwords are members that must be filled before the user presses Ok. An empty optional
    // means neither matched, and control falls through to the message.
    if (const auto role = roleForPassword(Text1->text(), passwd, manpass)) {
        // The role is set before the dialog closes, so it is in force when the caller continues.
        setLoggedInRole(*role);
        quitform = false;
        accept();
        return;
    }
    msgBox(QStringLiteral("Wrong Password please try again"));
    Text1->clear();
    Text1->setFocus();
}

void passwdfrm::cancel()
{
    quitform = true;
    // Calls the base version because reject() below leads back here.
    QDialog::reject();
}

void passwdfrm::reject()
{
    // Escape takes the same path as the Cancel button, so quitform is set in both cases.
    cancel();
}

}  // namespace vitalora
