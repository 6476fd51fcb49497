/*
 * Lets the user pick a database file or a PostgreSQL server and turns the choice into one
 * connection line. The constructor fills the boxes, from an earlier server file where there is
 * one. save reads them back through choice, checks them, probes the database, asks for a first
 * password through frmFirstPassword when the database is new, creates it if missing, and only then
 * builds and stores the line. A refusal or an error along the way leaves the form open with its
 * entries, so the user can correct them and save again.
 */
#include "core/connection_form.h"

#include "core/connection_file.h"
#include "data/connection_string.h"
#include "data/error.h"
#include "data/password_hash.h"
#include "data/ui_ports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace vitalora {

frmVELConnectionStr::frmVELConnectionStr(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVELConnectionStr"));
    setWindowTitle(QStringLiteral("Connection to Vitalora Database"));

    auto* kindBox = named(new QGroupBox(QStringLiteral("Database Kind"), this), "frmKind");
    optKind0_ = named(new QRadioButton(QStringLiteral("Database file"), kindBox), "optKind_0");
    optKind1_ = named(new QRadioButton(QStringLiteral("PostgreSQL server"), kindBox), "optKind_1");
    optKind0_->setChecked(true);
    auto* kindLayout = new QHBoxLayout(kindBox);
    kindLayout->addWidget(optKind0_);
    kindLayout->addWidget(optKind1_);
    kindLayout->addStretch();

    frmAccess_ = named(new QGroupBox(QStringLiteral("Database Location"), this), "frmAccess");
    txtAccessPath_ = named(new QLineEdit(defaultDatabasePath(), frmAccess_), "txtAccessPath");
    // Replaces the text given at construction by the same path with the platform's separators, so
    // on Windows the box shows backslashes, as findDatabase also writes them.
    txtAccessPath_->setText(QDir::toNativeSeparators(defaultDatabasePath()));
    cmdAccessPath_ = button(QStringLiteral("Find Database"), "cmdAccessPath", frmAccess_);
    auto* accessLayout = new QHBoxLayout(frmAccess_);
    accessLayout->addWidget(txtAccessPath_, 1);
    accessLayout->addWidget(cmdAccessPath_);

    frmServer_ = named(new QGroupBox(QStringLiteral("Database Server"), this), "frmServer");
    txtHost_ = named(new QLineEdit(QStringLiteral("localhost"), frmServer_), "txtHost");
    txtPort_ = named(new QLineEdit(QStringLiteral("5432"), frmServer_), "txtPort");
    txtDatabase_ = named(new QLineEdit(QStringLiteral("vitalora"), frmServer_), "txtDatabase");
    txtUser_ = named(new QLineEdit(QStringLiteral("vitalora"), frmServer_), "txtUser");
    txtPassword_ = named(new QLineEdit(frmServer_), "txtPassword");
    txtPassword_->setEchoMode(QLineEdit::Password);
    txtOptions_ = named(new QLineEdit(frmServer_), "txtOptions");
    txtOptions_->setPlaceholderText(QStringLiteral("target_session_attrs=read-write;"));
    txtHost_->setToolTip(QStringLiteral("One host, or a list: db1,db2"));
    txtPort_->setToolTip(QStringLiteral("One port, or one for each host: 5432,5432"));
    auto* serverLayout = new QFormLayout(frmServer_);
    serverLayout->addRow(QStringLiteral("Host"), txtHost_);
    serverLayout->addRow(QStringLiteral("Port"), txtPort_);
    serverLayout->addRow(QStringLiteral("Database"), txtDatabase_);
    serverLayout->addRow(QStringLiteral("User"), txtUser_);
    serverLayout->addRow(QStringLiteral("Password"), txtPassword_);
    serverLayout->addRow(QStringLiteral("Other settings"), txtOptions_);

    auto* notes = new QVBoxLayout;
    const char* const lines[] = {
        "Specify the database of Vitalora. ",
        "By default it is named as vitalora.db. ",
        "If you are working on Multiuser environment be sure to locate the database on Server Machine/ Main Machine",
        "If you are working on Single user environment by default database is installed in defalt directory",
    };
    // The number is raised after use, so the four lines become Label1 to Label4.
    int n = 1;
    for (const char* line : lines) {
        auto* label = new QLabel(QString::fromLatin1(line), this);
        label->setObjectName(QStringLiteral("Label%1").arg(n++));
        label->setWordWrap(true);
        notes->addWidget(label);
    }

    command1_ = button(QStringLiteral("&Save"), "Command1", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command1_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(notes);
    layout->addWidget(kindBox);
    layout->addWidget(frmAccess_);
    layout->addWidget(frmServer_);
    layout->addLayout(buttons);
    resize(520, 440);

    // A server's file starts the form, so that a new save keeps what it holds (the keys written by
    // hand among them).
    if (connectionFileExists()) {
        try {
            const ConnectionFile current = readConnectionFile();
            // Only a server's file fills the form. With any other type the form stays on the
            // database file kind and shows the default path, not the one the file names.
            if (current.databaseType == u"POSTGRES") {
                const DatabaseChoice held = choiceOf(current);
                optKind1_->setChecked(true);
                txtHost_->setText(held.host);
                txtPort_->setText(held.port);
                txtDatabase_->setText(held.database);
                // Host, port, database and options are taken over even when empty, but an empty
                // user leaves the default vitalora in the box.
                if (!held.user.isEmpty())
                    txtUser_->setText(held.user);
                txtOptions_->setText(held.options);
                // Kept out of the password box, which stays empty; choice falls back on this value
                // when nothing is typed there.
                storedPassword_ = current.dbPassword;
            }
        } catch (const Error&) {
            // An unreadable file: the form starts from its defaults.
        }
    }
    // One connection serves both buttons: they share a parent and exclude each other, so choosing
    // either one toggles optKind0_. The connection is made after the file was loaded, so the
    // direct call to kindChanged below is what first enables the right group.
    connect(optKind0_, &QRadioButton::toggled, this, [this] { kindChanged(); });
    connect(cmdAccessPath_, &QPushButton::clicked, this, [this] { findDatabase(); });
    connect(command1_, &QPushButton::clicked, this, [this] { save(); });
    kindChanged();
    installFormKeys(this);
}

// The caption is read here and not in the constructor because the caller can set frmcap only once
// the form exists. A caption of blanks counts as none.
void frmVELConnectionStr::showEvent(QShowEvent* event)
{
    if (!frmcap.trimmed().isEmpty())
        setWindowTitle(frmcap);
    QDialog::showEvent(event);
}

void frmVELConnectionStr::kindChanged()
{
    const bool file = optKind0_->isChecked();
    frmAccess_->setEnabled(file);
    frmServer_->setEnabled(!file);
}

// Copies the boxes of both groups whatever the kind is, so text in the disabled group travels
// along too; kind tells which part counts.
DatabaseChoice frmVELConnectionStr::choice() const
{
    DatabaseChoice c;
    c.kind = optKind0_->isChecked() ? DatabaseKind::File : DatabaseKind::Server;
    c.path = txtAccessPath_->text();
    c.host = txtHost_->text();
    c.port = txtPort_->text();
    c.database = txtDatabase_->text();
    c.user = txtUser_->text();
    // The password box shows nothing: left empty, the file's password stays and is used, as every
    // item the form does not show is kept; a password typed replaces it.
    c.password = txtPassword_->text().isEmpty() ? storedPassword_ : txtPassword_->text();
    c.options = txtOptions_->text();
    return c;
}

// The search starts in the folder of the path now in the box, or in the current directory when the
// box is blank. An empty answer leaves the box as it was.
void frmVELConnectionStr::findDatabase()
{
    const QString current = txtAccessPath_->text().trimmed();
    const QString folder = current.isEmpty() ? QDir::currentPath() : QFileInfo(current).absolutePath();
    const QString chosen = dialogs().openFile(QStringLiteral("Search Zq File"), folder,
                                              QStringLiteral("DB FILES (*.db)"));
    if (!chosen.isEmpty())
        txtAccessPath_->setText(QDir::toNativeSeparators(chosen));
}

// The order of the steps matters: everything that can still stop the save (the check, the probe,
// the question, the first password) comes before the database is created, and the line is written
// last. When the write fails after that, the new database stays, and the next save probes it
// afresh.
void frmVELConnectionStr::save()
{
    try {
        DatabaseChoice c = choice();
        if (const QString problem = choiceProblem(c); !problem.isEmpty()) {
            msgBox(problem, MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        DatabaseState state;
        // Has its own handler so that a failed probe is told apart from later errors by its
        // opening words. Passwords are masked because the error's text may repeat the connection
        // string.
        try {
            state = probeDatabase(c);
        } catch (const Error& e) {
            msgBox(QStringLiteral("The database cannot be opened. ") + maskPasswords(e.description()),
                   MsgButtons::Ok, MsgIcon::Critical);
            return;
        }
        // The user has just chosen the new place: Enter agrees.
        if (state == DatabaseState::Missing && !askYesNo(createDatabaseQuestion(c), windowTitle(), 1))
            return;
        QString firstPassword;
        // A missing database and an empty one both count as new and need a first password; for one
        // in use firstPassword stays empty.
        if (state != DatabaseState::InUse) {
            // The dialog has this form as parent and the unique_ptr as owner. It is deleted at the
            // end of this block, which detaches it from the parent, so the password has to be
            // copied out before then.
            auto ask = std::make_unique<frmFirstPassword>(this);
            runModal(ask.get());
            if (ask->result() != QDialog::Accepted)
                return;
            firstPassword = ask->password;
        }
        // Runs before the connection line is built because it may change c: a server database
        // typed as Clinic is created as clinic, and the line must carry that name. It also runs
        // when the line only goes to COLL.
        if (state == DatabaseState::Missing)
            createDatabase(c);

        ConnectionFile file = connectionFileFor(c);
        file.firstPassword = firstPassword;
        // What the form does not show stays as the file had it.
        if (connectionFileExists()) {
            try {
                file = savedOver(readConnectionFile(), std::move(file));
            } catch (const Error&) {
                // A file that cannot be read keeps nothing.
            }
        }
        const QString line = connectionFileLine(file);
        // Set in both cases below, so with COLL it names a file that this save did not write.
        FILNM = kConnectionFileName;
        // With a collection the caller receives the line, passwords included, and dbspath is left
        // untouched. Without one the file is written, and dbspath gets the path as it stands in
        // the box, or becomes empty for a server.
        if (COLL) {
            COLL->add(line);
        } else {
            writeConnectionFile(line);
            dbspath = c.kind == DatabaseKind::File ? txtAccessPath_->text() : QString();
        }
        // Set before accept so that the flag already holds when the dialog closes and its caller
        // looks at it.
        saved = true;
        accept();
    } catch (const ProgramEnd&) {
        // Passed on so that the end of the program is not turned into a message here.
        throw;
    } catch (const Error& e) {
        // The error is the current one only while its message is open; takeCurrentError removes it
        // afterwards.
        setCurrentError(e);
        msgBox(maskPasswords(e.description()), MsgButtons::Ok, MsgIcon::Critical);
        takeCurrentError();
    }
}

frmFirstPassword::frmFirstPassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFirstPassword"));
    setWindowTitle(QStringLiteral("First Password"));
    auto* note = new QLabel(QStringLiteral("This is a new database. Give the first password of its users ZEV "
                                           "(manager) and USER; each of them can change it later."),
                            this);
    note->setWordWrap(true);
    txtFirstPassword_ = named(new QLineEdit(this), "txtFirstPassword");
    txtConfirmPassword_ = named(new QLineEdit(this), "txtConfirmPassword");
    for (QLineEdit* box : {txtFirstPassword_, txtConfirmPassword_}) {
        box->setEchoMode(QLineEdit::Password);
        // Both boxes get the same limit, so an overlong password is cut alike in each and the two
        // still match.
        box->setMaxLength(kPasswordMaxLength);
    }
    auto* ok = button(QStringLiteral("&Ok"), "cmdOk", this);
    auto* cancel = button(QStringLiteral("&Cancel"), "cmdCancel", this);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Password"), txtFirstPassword_);
    fields->addRow(QStringLiteral("Confirm Password"), txtConfirmPassword_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(380, 170);

    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    installFormKeys(this);
    pressOnEnter(txtConfirmPassword_, ok);
}

// On a problem both boxes are emptied, since masked text gives no hint which of the two was
// mistyped, and the dialog stays open. password is filled only once the pair has passed, so after
// a cancel it is still empty.
void frmFirstPassword::confirm()
{
    if (const QString problem = firstPasswordProblem(txtFirstPassword_->text(), txtConfirmPassword_->text());
        !problem.isEmpty()) {
        msgBox(problem, MsgButtons::Ok, MsgIcon::Exclamation);
        txtFirstPassword_->clear();
        txtConfirmPassword_->clear();
        txtFirstPassword_->setFocus();
        return;
    }
    password = txtFirstPassword_->text();
    accept();
}

}  // namespace vitalora
