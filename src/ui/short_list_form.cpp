#include "ui/short_list_form.h"

#include "data/recordset.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace vitalora {

namespace {
}  // namespace

frmShortList::frmShortList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShortList"));
    setWindowTitle(QStringLiteral("ShortList"));
    setFixedSize(px(4935), px(1980));

    Label1 = named(new QLabel(QStringLiteral("ShortList the values"), this), "Label1");
    Label1->setGeometry(px(120), px(120), px(4600), px(300));
    txtfld = named(new QComboBox(this), "txtfld");
    txtfld->setEditable(true);
    txtfld->setGeometry(px(120), px(600), px(2000), px(315));
    txoperator = named(new QComboBox(this), "txoperator");
    txoperator->setEditable(true);
    txoperator->setGeometry(px(2220), px(600), px(800), px(315));
    txval = named(new QLineEdit(this), "txval");
    txval->setGeometry(px(3120), px(600), px(1600), px(315));
    Command1 = button(QStringLiteral("&Ok"), "Command1", this);
    Command1->setGeometry(px(1320), px(1320), px(1100), px(400));
    Command2 = button(QStringLiteral("&Back"), "Command2", this);
    Command2->setGeometry(px(2520), px(1320), px(1100), px(400));

    connect(Command1, &QPushButton::clicked, this, [this] {
        quit = false;
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, &frmShortList::reject);
    installFormKeys(this);
}

void frmShortList::load()
{
    loaded_ = true;
    quit = true;
    txoperator->clear();
    txoperator->addItems({QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">=")});
    txtfld->clear();
    if (rsdata && rsdata->isOpen())
        for (int f = 0; f < rsdata->fieldCount(); ++f)
            txtfld->addItem(rsdata->field(f).name);
}

void frmShortList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!loaded_)
        load();
}

void frmShortList::reject()
{
    // "&Back", Escape and the close box.
    quit = true;
    QDialog::reject();
}

}  // namespace vitalora
