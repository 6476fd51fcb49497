// The e-mail forms.

#include "printing/mail_forms.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/mail_sender.h"
#include "data/ui_ports.h"
#include "printing/mail_settings.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QFrame>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vitalora {

namespace {

// The public mail provider the help panel speaks of: a setting of the installation.
QString providerHost()
{
    // The help text and copySettings() both take the host from here, so what the panel advises and
    // what the button fills in agree.
    return getTuning(QStringLiteral("symailhost"), QStringLiteral("smtp.mail.example"));
}

// Builds one row of a form: the caption spans x 16 to 136 and the box starts at 140, so rows line
// up when callers vary only top. Label and box are children of the form and are deleted with it.
QLineEdit* labelledBox(QWidget* form, const QString& caption, const char* name, int top, int width = 300)
{
    auto* label = new QLabel(caption, form);
    label->setGeometry(16, top, 120, 22);
    auto* box = named(new QLineEdit(form), name);
    box->setGeometry(140, top, width, 22);
    return box;
}

// Both mail forms come here for their settings button. The form is found by its registered name,
// so the string must match the one in registerMailForms().
void openSettings()
{
    openForm(QStringLiteral("frmmailsettings"), {}, true);
}

}  // namespace

// Only builds and connects the widgets. The boxes stay empty until loadMailSettings() runs, which
// registerMailForms() registers as the load step.
frmmailsettings::frmmailsettings(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmmailsettings"));
    setWindowTitle(QStringLiteral("Email Setting"));
    setFixedSize(470, 330);
    txthost = labelledBox(this, QStringLiteral("SMTP Host"), "txthost", 16);
    txtport = labelledBox(this, QStringLiteral("Port No"), "txtport", 44, 80);
    txtport->setAlignment(Qt::AlignRight);
    // Limits typing to the range of a TCP port. An empty box can still be saved and then counts as
    // 0; text set by code, as in loadMailSettings(), is not held back by the validator.
    txtport->setValidator(new QIntValidator(0, 65535, txtport));
    txtclientaddress = labelledBox(this, QStringLiteral("SMTP Client Address"), "txtclientaddress", 72);
    txtusername = labelledBox(this, QStringLiteral("User Name"), "txtusername", 100);
    txtpassword = labelledBox(this, QStringLiteral("Password"), "txtpassword", 128);
    txtpassword->setEchoMode(QLineEdit::Password);
    chkEnabledSSL = named(new QCheckBox(QStringLiteral("Enabled SSL"), this), "chkEnabledSSL");
    chkEnabledSSL->setGeometry(140, 158, 140, 22);
    chkoutlook = named(new QCheckBox(QStringLiteral("Use Outlook"), this), "chkoutlook");
    chkoutlook->setGeometry(290, 158, 140, 22);
    auto* note = new QLabel(
        QStringLiteral("Use Outlook only if your computer has Microsoft Outlook installed on your machine"), this);
    note->setGeometry(16, 184, 440, 22);
    note->setStyleSheet(QStringLiteral("color: red"));
    cmdsave = button(QStringLiteral("Save"), "cmdsave", this);
    cmdsave->setGeometry(140, 214, 90, 28);
    cmdCancel = button(QStringLiteral("Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(240, 214, 90, 28);
    Image1 = button(QStringLiteral("?"), "Image1", this);
    Image1->setGeometry(420, 16, 28, 28);
    // The help panel is created after the boxes and buttons, so it stacks above them, and its
    // filled background keeps them from showing through. While open it also covers Image1, which
    // is why it carries its own Hide button.
    Frame1 = named(new QFrame(this), "Frame1");
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setGeometry(16, 16, 440, 300);
    Frame1->setAutoFillBackground(true);
    auto* frameTitle = new QLabel(QStringLiteral("Mail Settings Help"), Frame1);
    frameTitle->setGeometry(8, 4, 300, 20);
    lblHelp = named(new QLabel(Frame1), "lblHelp");
    lblHelp->setGeometry(8, 28, 420, 200);
    lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdcopySettings = button(QStringLiteral("Copy Setting to Main"), "cmdcopySettings", Frame1);
    cmdcopySettings->setGeometry(8, 240, 180, 28);
    cmdhide = button(QStringLiteral("Hide"), "cmdhide", Frame1);
    cmdhide->setGeometry(200, 240, 90, 28);
    Frame1->hide();

    connect(cmdsave, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(cmdcopySettings, &QPushButton::clicked, this, [this] { copySettings(); });
    connect(Image1, &QPushButton::clicked, this, [this] {
        // Toggles the panel, then moves the focus into it only if this click opened it.
        Frame1->setVisible(!Frame1->isVisible());
        if (Frame1->isVisible())
            setFocusIfVisible(cmdcopySettings);
    });
    connect(cmdhide, &QPushButton::clicked, this, [this] {
        Frame1->hide();
        // The focused button has just vanished with the panel, so the focus goes back to a box of
        // the form.
        setFocusIfVisible(txtport);
    });
    installFormKeys(this);
}

void frmmailsettings::loadMailSettings()
{
    // The qualifier picks the free function that reads the table; the bare name would find this
    // member instead.
    const MailSettingsRow row = vitalora::loadMailSettings();
    txtport->setText(row.port);
    txthost->setText(row.host);
    txtclientaddress->setText(row.clientAddress);
    txtusername->setText(row.userName);
    // The stored password is never shown: left blank, the save keeps it.
    txtpassword->clear();
    // The placeholder tells the user that a password exists without putting anything in the box:
    // text() still returns an empty string, which save() passes on as "keep the stored one".
    txtpassword->setPlaceholderText(row.hasPassword ? QStringLiteral("(stored)") : QString());
    // Shows a stored number as a tick: 0 is off, 1 is on, and another value such as 2 appears as
    // partly ticked. The third state is allowed only in that last case, so a box loaded with 0 or
    // 1 switches between on and off alone.
    const auto tick = [](QCheckBox* box, int value) {
        box->setTristate(value != 0 && value != 1);
        box->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
    };
    tick(chkEnabledSSL, row.enableSsl);
    tick(chkoutlook, row.useOutlook);
    const QString host = providerHost();
    // Account names use the domain without the server prefix: "smtp.mail.example" gives
    // "mail.example", 5 being the length of "smtp.". A host without that prefix is used whole.
    QString domain = host;
    if (domain.startsWith(QStringLiteral("smtp.")))
        domain = domain.mid(5);
    // The port and the SSL advice repeat the values that copySettings() fills in, so change both
    // together.
    lblHelp->setText(QStringLiteral("SMTP Host: ") + host + QStringLiteral("\r\nEnable SSL: True \r\n Port: 587 \r\n")
                     + QStringLiteral("Account Name: name@") + domain + QStringLiteral("\r\nEmail Address:name@") + domain
                     + QStringLiteral("\r\nType the password of your account at ") + domain);
}

void frmmailsettings::save()
{
    // Set as the last step inside the handler, so it stays false when the write does not complete.
    // The message and the closing below depend on it.
    bool saved = false;
    runHandler(this, QStringLiteral("frmmailsettings save"), [this, &saved] {
        MailSettingsRow row;
        row.port = txtport->text();
        row.host = txthost->text();
        row.clientAddress = txtclientaddress->text();
        row.userName = txtusername->text();
        row.password = txtpassword->text();
        // Only a full tick counts as 1. Unticked and partly ticked both give 0, so another stored
        // number shown as partly ticked is not written back.
        const auto value = [](const QCheckBox* box) {
            return box->checkState() == Qt::Checked ? 1 : 0;
        };
        row.enableSsl = value(chkEnabledSSL);
        row.useOutlook = value(chkoutlook);
        saveMailSettings(row);
        saved = true;
    });
    if (!saved)
        return;
    msgBox(QStringLiteral("Email Setting Saved"));
    closeFormWindow(this);
}

// Changes the boxes only; the table is untouched until save(). The account boxes are emptied
// because they belong to the account used before, but an empty password box still means "keep the
// stored one", so the new account's password has to be typed.
void frmmailsettings::copySettings()
{
    txtport->setText(QStringLiteral("587"));
    txthost->setText(providerHost());
    chkEnabledSSL->setCheckState(Qt::Checked);
    txtusername->clear();
    txtpassword->clear();
    txtclientaddress->clear();
}

// Builds an empty mail. The attachment arrives separately, through setAttachment().
Frmmail::Frmmail(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frmmail"));
    setWindowTitle(QStringLiteral("E-Mail"));
    setFixedSize(470, 400);
    txtTo = labelledBox(this, QStringLiteral("To"), "txtTo", 16);
    txtCC = labelledBox(this, QStringLiteral("CC"), "txtCC", 44);
    Txtbccc = labelledBox(this, QStringLiteral("BCC"), "Txtbccc", 72);
    txtsubject = labelledBox(this, QStringLiteral("Subject"), "txtsubject", 100);
    txtattachFile = labelledBox(this, QStringLiteral("Attach File"), "txtattachFile", 128);
    // The path is chosen by whoever opens the form; the user can see it but not change it.
    txtattachFile->setReadOnly(true);
    auto* label = new QLabel(QStringLiteral("Message"), this);
    label->setGeometry(16, 156, 120, 22);
    txtmsg = named(new QPlainTextEdit(this), "txtmsg");
    txtmsg->setGeometry(140, 156, 300, 180);
    // Long lines scroll sideways instead of folding, so the line breaks on screen are the ones
    // that toPlainText() hands to the mail.
    txtmsg->setLineWrapMode(QPlainTextEdit::NoWrap);
    cmdSend = button(QStringLiteral("Send"), "cmdSend", this);
    cmdSend->setGeometry(140, 350, 90, 28);
    cmdCancel = button(QStringLiteral("Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(240, 350, 90, 28);
    cmdSettings = button(QStringLiteral("Settings"), "cmdSettings", this);
    cmdSettings->setGeometry(340, 350, 90, 28);
    connect(cmdSend, &QPushButton::clicked, this, [this] { send(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(cmdSettings, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("Frmmail cmdSettings"), [] { openSettings(); }); });
}

// The box itself holds the path, so the property, the screen and send() cannot differ.
QString Frmmail::attachment() const
{
    return txtattachFile->text();
}

void Frmmail::setAttachment(const QString& path)
{
    txtattachFile->setText(path);
}

void Frmmail::send()
{
    // The arguments do not follow the screen order: the attachment comes second and BCC after the
    // message. All of them are strings, so the compiler would not notice a swap. The boxes are
    // read before the form is closed.
    sendMail(txtTo->text(), txtattachFile->text(), txtCC->text(), txtsubject->text(), txtmsg->toPlainText(),
             Txtbccc->text(), QString(), false);
    closeFormWindow(this);
}

// The caller's texts are only starting values and stay editable. There is no box for the
// attachment, since send() picks the file itself.
frmEmailCommonReport::frmEmailCommonReport(const QString& strTo, const QString& strCC, const QString& strSubject,
                                           const QString& strMsg, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmEmailCommonReport"));
    setWindowTitle(QStringLiteral("Email Reports"));
    setFixedSize(470, 360);
    txtTo = labelledBox(this, QStringLiteral("To"), "txtTo", 16);
    txtCC = labelledBox(this, QStringLiteral("CC"), "txtCC", 44);
    txtsubject = labelledBox(this, QStringLiteral("Subject"), "txtsubject", 72);
    auto* label = new QLabel(QStringLiteral("Message"), this);
    label->setGeometry(16, 100, 120, 22);
    txtMessage = named(new QPlainTextEdit(this), "txtMessage");
    txtMessage->setGeometry(140, 100, 300, 190);
    // The ampersand gives the button Alt+S. The F2 in the caption is plain text; keyPressEvent()
    // makes it work.
    cmdSend = button(QStringLiteral("F2: &Send"), "cmdSend", this);
    cmdSend->setGeometry(140, 310, 90, 28);
    cmdCancel = button(QStringLiteral("Esc: &Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(240, 310, 90, 28);
    cmdMailSettings = button(QStringLiteral("Mail Settings"), "cmdMailSettings", this);
    cmdMailSettings->setGeometry(340, 310, 110, 28);
    txtTo->setText(strTo);
    txtCC->setText(strCC);
    txtsubject->setText(strSubject);
    txtMessage->setPlainText(strMsg);
    connect(cmdSend, &QPushButton::clicked, this, [this] { send(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(cmdMailSettings, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("frmEmailCommonReport cmdMailSettings"), [] { openSettings(); }); });
    installFormKeys(this);
    closeOnEscape(this);
}

void frmEmailCommonReport::send()
{
    // The path is worked out at each send, so the mail carries whatever Report.pdf is in the
    // program folder at that moment, and the report must be written before. The first empty string
    // stands where Frmmail passes BCC. Since the form stays open, another click sends another
    // mail.
    runHandler(this, QStringLiteral("frmEmailCommonReport send"), [this] {
        sendMail(txtTo->text(), programFile(QStringLiteral("Report.pdf")), txtCC->text(), txtsubject->text(),
                 txtMessage->toPlainText(), QString(), QString(), false);
    });
}

// Qt gives a key to the focused widget first and passes it up to the form if it is left unused, so
// F2 sends from the text boxes too. Other keys go on to the base class, which lets them travel
// further.
void frmEmailCommonReport::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        send();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Has to run before these forms can be opened by name. Each entry pairs a name with a function
// that creates the form; only the settings form adds a load step.
void registerMailForms()
{
    registerForm(QStringLiteral("frmmailsettings"), {[](const QVariantMap&) -> QWidget* { return new frmmailsettings; },
                                                     {},
                                                     loadOf(&frmmailsettings::loadMailSettings)});
    registerForm(QStringLiteral("Frmmail"), {[](const QVariantMap& members) -> QWidget* {
                                                 auto* form = new Frmmail;
                                                 // A caller that leaves the member out gets an empty
                                                 // path, because a missing key yields an invalid
                                                 // QVariant whose text is empty.
                                                 form->setAttachment(members.value(QStringLiteral("txtattachFile")).toString());
                                                 return form;
                                             },
                                             {}});
    registerForm(QStringLiteral("frmEmailCommonReport"),
                 {[](const QVariantMap& m) -> QWidget* {
                      // These keys are the contract with callers. A missing or misspelt one does
                      // not fail; the box just starts empty.
                      return new frmEmailCommonReport(m.value(QStringLiteral("strTo")).toString(),
                                                      m.value(QStringLiteral("strCC")).toString(),
                                                      m.value(QStringLiteral("strSubject")).toString(),
                                                      m.value(QStringLiteral("strMsg")).toString());
                  },
                  {}});
}

}  // namespace vitalora
