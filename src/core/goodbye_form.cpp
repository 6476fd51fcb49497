/*
 * Builds the closing dialog and turns the user's click into either a flag for the caller or the
 * end of the program. The caller sets the public text and button fields between construction and
 * showing; the first show copies them into the widgets through Form_Load, so later changes to
 * those fields do not reach the screen. The backup button answers through dobackup and hides the
 * dialog, while the other button goes straight to endProgram.
 */
#include "core/goodbye_form.h"

#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vitalora {

frmGoodBye::frmGoodBye(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGoodBye"));
    setWindowTitle(QStringLiteral("Good Bye..."));
    resize(500, 210);

    Label1 = named(new QLabel(this), "Label1");
    QFont title = Label1->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.4);
    Label1->setFont(title);
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = named(new QLabel(this), "Label2");
    Label3 = named(new QLabel(QStringLiteral("Back up Path:"), this), "Label3");
    lblbackpath = named(new QLabel(this), "lblbackpath");
    cmdBAckpath = button(QStringLiteral(".."), "cmdBAckpath", this);
    cmdBAckpath->setFixedWidth(28);
    Label5 = named(new QLabel(QStringLiteral("Its Highly recommandable to restore backup on some different computer on "
                                             "regualr basis"),
                              this),
                   "Label5");
    cmdBackUp = button(QStringLiteral("B&ack Up"), "cmdBackUp", this);
    Command1 = button(QStringLiteral("&Bye"), "Command1", this);
    for (QLabel* l : {Label2, lblbackpath, Label5})
        l->setWordWrap(true);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);

    auto* folder = new QHBoxLayout;
    folder->addWidget(Label3, 0, Qt::AlignTop);
    folder->addWidget(lblbackpath, 1);
    folder->addWidget(cmdBAckpath, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBackUp);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addSpacing(6);
    layout->addWidget(Label2);
    layout->addSpacing(6);
    layout->addLayout(folder);
    layout->addWidget(Label5);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(cmdBackUp, &QPushButton::clicked, this, &frmGoodBye::cmdBackUp_Click);
    connect(Command1, &QPushButton::clicked, this, &frmGoodBye::Command1_Click);
    connect(cmdBAckpath, &QPushButton::clicked, this, &frmGoodBye::cmdBAckpath_Click);
    installFormKeys(this);
}

void frmGoodBye::showEvent(QShowEvent* event)
{
    // Show events can come more than once for the same object; the flag limits Form_Load to the
    // first, before the base class handles the event.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmGoodBye::Form_Load()
{
    cmdBAckpath->setEnabled(isManager(false));
    dobackup = false;
    Label1->setText(showcaption);
    Label2->setText(warnmsg);
    backupFolder_ = getTuning(QStringLiteral("sybakdir"), QString());
    // A setting made only of blanks counts as missing and gives way to the program folder. The
    // trimmed text is used just for this test; the folder is kept as stored and trimmed again when
    // the file box opens.
    if (backupFolder_.trimmed().isEmpty())
        backupFolder_ = programFolder();
    lblbackpath->setText(backupFolder_);
    cmdBackUp->setVisible(showbackupbutton);
}

void frmGoodBye::cmdBackUp_Click()
{
    dobackup = true;
    // Hiding a dialog ends its exec() loop with the result of a rejected one, so the caller has to
    // read dobackup and not the return value.
    hide();
}

void frmGoodBye::Command1_Click()
{
    endProgram(0);   // inside the event loop it closes this screen too and returns
}

void frmGoodBye::cmdBAckpath_Click()
{
    dialogs().openFile(QStringLiteral("Back up Path"), backupFolder_.trimmed(), QString());
}

}  // namespace vitalora
