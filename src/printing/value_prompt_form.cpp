/*
 * Lays out a small fixed-size prompt in the constructor and fills it from the opener's fields when
 * it is first shown, so the opener must set those fields between construction and showing. When
 * the text box loses focus, its code goes through the lookup and the result is written back into
 * the box. Both buttons and Tab record the outcome in quit and then hide the dialog, so the
 * controls can still be read afterwards. The derived form adds a combo box and extends the loading
 * step through a virtual call.
 */
#include "printing/value_prompt_form.h"

#include "core/handler_guard.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace vitalora {

frmstax::frmstax(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmstax"));
    setFixedSize(360, 150);
    Label1 = named(new QLabel(this), "Label1");
    Label1->setGeometry(16, 16, 328, 24);
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setGeometry(16, 44, 160, 24);
    cmdOK = button(QStringLiteral("&Ok"), "cmdOK", this);
    cmdOK->setGeometry(160, 108, 88, 30);
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(256, 108, 88, 30);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        quit = true;
        hide();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        quit = false;
        hide();
    });
    Text1->installEventFilter(this);
    installFormKeys(this);
}

void frmstax::showEvent(QShowEvent* event)
{
    // Loading happens once: a second show keeps what was typed and ignores later changes to the
    // opener's fields.
    if (!loaded_) {
        loaded_ = true;
        loadValues();
    }
    QDialog::showEvent(event);
}

void frmstax::loadValues()
{
    setWindowTitle(formcap);
    Label1->setText(formcap);
    Text1->setText(prvvalue);
}

void frmstax::Text1_Validate()
{
    runHandler(this, QStringLiteral("frmstax Text1_Validate"), [this] {
        CodeLookup lookup;
        lookup.code = Text1->text();
        lookup.keyField = codefld;
        lookup.table = tablename;
        lookup.listQuery = SqlFragment(chkfldqry);
        lookup.orderField = codefld;
        lookup.listCaption = formcap;
        Text1->setText(validateCode(lookup));
    });
}

bool frmstax::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        // A Tab that reaches the prompt ends it as "&Cancel" does.
        quit = false;
        hide();
        return true;
    }
    // The visibility test keeps a focus loss that arrives after the prompt is hidden from starting
    // a lookup.
    if (watched == Text1 && event->type() == QEvent::FocusOut && isVisible())
        Text1_Validate();
    return QDialog::eventFilter(watched, event);
}

FRMVFIT::FRMVFIT(QWidget* parent) : frmstax(parent)
{
    setObjectName(QStringLiteral("FRMVFIT"));
    auto* label = new QLabel(QStringLiteral("Valid for Input Tax"), this);
    label->setGeometry(16, 76, 140, 24);
    Combo1 = named(new QComboBox(this), "Combo1");
    Combo1->setGeometry(160, 76, 60, 24);
    Combo1->setEditable(true);
}

void FRMVFIT::loadValues()
{
    frmstax::loadValues();
    Combo1->clear();
    Combo1->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    Combo1->setCurrentIndex(0);
    // The box is editable, so prvvfit replaces the preselected Y as it stands, and an empty value
    // leaves it blank.
    Combo1->setCurrentText(prvvfit);
}

}  // namespace vitalora
