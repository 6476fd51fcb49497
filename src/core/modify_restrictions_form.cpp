#include "core/modify_restrictions_form.h"

#include "core/handler_guard.h"
#include "core/modify_restrictions.h"
#include "data/conversions.h"
#include "data/main_procedures.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vitalora {

frmmodify::frmmodify(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmmodify"));
    setFixedSize(500, 390);

    Check1 = named(new QCheckBox(this), "Check1");
    Check1->setGeometry(20, 16, 260, 22);
    // All users to begin with: clearing the box then lists the users to choose from.
    Check2 = named(new QCheckBox(QStringLiteral("All Users"), this), "Check2");
    Check2->setGeometry(20, 46, 200, 22);
    Check2->setChecked(true);
    Command1 = button(QStringLiteral("&Advanced Settings"), "Command1", this);
    Command1->setGeometry(320, 14, 160, 28);

    Frame1 = named(new QGroupBox(QStringLiteral("Select User"), this), "Frame1");
    Frame1->setGeometry(20, 80, 225, 220);
    named(new QLabel(QStringLiteral("Users"), Frame1), "Label1")->setGeometry(10, 22, 200, 20);
    lstuser = named(new QListWidget(Frame1), "lstuser");
    lstuser->setGeometry(10, 44, 205, 128);
    TXTUSER = named(new QLineEdit(Frame1), "TXTUSER");
    TXTUSER->setGeometry(10, 182, 205, 24);
    Frame1->hide();

    Frame2 = named(new QGroupBox(QStringLiteral("Select Fields To Hide"), this), "Frame2");
    Frame2->setGeometry(255, 80, 225, 220);
    named(new QLabel(QStringLiteral("Fields"), Frame2), "Label2")->setGeometry(10, 22, 200, 20);
    lstfld = named(new QListWidget(Frame2), "lstfld");
    lstfld->setGeometry(10, 44, 205, 128);
    lstfld->setSelectionMode(QAbstractItemView::MultiSelection);
    txtfld = named(new QLineEdit(Frame2), "txtfld");
    txtfld->setGeometry(10, 182, 205, 24);
    Frame2->hide();

    named(new QLabel(QStringLiteral("Days Back"), this), "Label3")->setGeometry(20, 312, 90, 22);
    kvTextBox1 = named(new QLineEdit(this), "kvTextBox1");
    kvTextBox1->setGeometry(110, 312, 80, 22);

    Command2 = button(QStringLiteral("&OK"), "Command2", this);
    Command2->setGeometry(150, 350, 100, 28);
    Command3 = button(QStringLiteral("&Cancel"), "Command3", this);
    Command3->setGeometry(260, 350, 100, 28);
    Command4 = button(QStringLiteral("&Report"), "Command4", this);
    Command4->setGeometry(370, 350, 100, 28);

    connect(Command1, &QPushButton::clicked, this, [this] { advancedSettings(); });
    connect(Check2, &QCheckBox::clicked, this, [this](bool checked) { allUsersClicked(checked); });
    connect(lstuser, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        if (current)
            TXTUSER->setText(current->text());
    });
    connect(lstfld, &QListWidget::itemSelectionChanged, this, [this] { fieldsChosen(); });
    connect(Command2, &QPushButton::clicked, this, [this] { save(); });
    connect(Command3, &QPushButton::clicked, this, [this] { close(); });
    connect(Command4, &QPushButton::clicked, this, [this] { report(); });
    kvTextBox1->installEventFilter(this);
    installFormKeys(this);
}

void frmmodify::LOADUSERS()
{
    lstuser->clear();
    lstuser->addItems(restrictableUsers());
}

void frmmodify::loadflds()
{
    lstfld->clear();
    lstfld->addItems(restrictableFields());
}

void frmmodify::advancedSettings()
{
    Frame2->show();
    Frame1->show();
    loadflds();
}

void frmmodify::allUsersClicked(bool checked)
{
    if (checked)
        return;
    Frame1->show();
    Frame2->hide();
    runHandler(this, QStringLiteral("Check2"), [this] { LOADUSERS(); });
}

void frmmodify::fieldsChosen()
{
    QStringList chosen;
    for (int i = 0; i < lstfld->count(); ++i)
        if (lstfld->item(i)->isSelected())
            chosen.append(lstfld->item(i)->text());
    txtfld->setText(hiddenFieldsText(chosen));
}

void frmmodify::save()
{
    if (!Check1->isChecked()) {
        close();
        return;
    }
    if (txtfld->text().trimmed().isEmpty()) {
        msgBox(QStringLiteral("You Have't Select Controls To Hide"));
        return;
    }
    bool saved = false;
    runHandler(this, QStringLiteral("frmmodify save"), [this, &saved] {
        QStringList users;
        if (Check2->isChecked()) {
            LOADUSERS();
            for (int i = 0; i < lstuser->count(); ++i)
                users.append(lstuser->item(i)->text());
        } else {
            const QString user = TXTUSER->text().trimmed();
            if (user.isEmpty()) {
                msgBox(QStringLiteral("You Have't Select user "));
                return;
            }
            users.append(user);
        }
        saveRestrictions(users, restrictionKind(frmtype), txtfld->text(), daysBackValue(kvTextBox1->text()));
        saved = true;
    });
    if (!saved)
        return;
    msgBox(QStringLiteral("DONE"));
    close();
}

void frmmodify::report()
{
    const QString kind = restrictionReportKind(frmtype);
    close();
    runHandler(nullptr, QStringLiteral("frmmodify report"),
               [&kind] { mainProcedures().call(QString::fromLatin1(kRestrictionsReportProcedure), {kind}); });
}

bool frmmodify::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == kvTextBox1 && event->type() == QEvent::FocusOut && toNumber(kvTextBox1->text()) == 0)
        kvTextBox1->setText(QStringLiteral("1"));
    return QDialog::eventFilter(watched, event);
}

}  // namespace vitalora
