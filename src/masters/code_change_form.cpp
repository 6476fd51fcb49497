/*
 * Takes an old and a new code, checks each as its box loses focus, and passes both to the rename
 * on request. The event filter starts the checks, and the check of the new code leaves its verdict
 * in newCodeAccepted, which change() relies on. load() must come first, because it sets the mode
 * that decides the table, the search list and the rename used by everything after it.
 */
#include "masters/code_change_form.h"

#include "core/handler_guard.h"
#include "data/collection.h"
#include "data/error_log.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

namespace vitalora {

frmchnscode::frmchnscode(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmchnscode"));
    setWindowTitle(QStringLiteral("Change Service Code"));
    setFixedSize(500, 150);

    Label1_0 = named(new QLabel(QStringLiteral("Original Service Code"), this), "Label1_0");
    Label1_0->setGeometry(20, 20, 160, 24);
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setGeometry(185, 20, 120, 24);
    Label1_2 = named(new QLabel(this), "Label1_2");
    Label1_2->setGeometry(315, 20, 170, 24);
    Label1_1 = named(new QLabel(QStringLiteral("New Service Code"), this), "Label1_1");
    Label1_1->setGeometry(20, 56, 160, 24);
    Text2 = named(new QLineEdit(this), "Text2");
    Text2->setGeometry(185, 56, 120, 24);

    btnchn = button(QStringLiteral("&Change"), "btnchn", this);
    btnchn->setGeometry(140, 100, 100, 30);
    Command1 = button(QStringLiteral("E&xit"), "Command1", this);
    Command1->setGeometry(250, 100, 100, 30);

    connect(btnchn, &QPushButton::clicked, this, [this] { change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { closeForm(); });
    // Without the filters neither box would be checked, and newCodeAccepted would stay false.
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this, [this] { closeForm(); });
}

void frmchnscode::load()
{
    // Set here and not in showEvent, so an opener that calls load() itself does not get a second
    // load when the form is shown.
    loaded_ = true;
    newCodeAccepted = false;
    mode_ = codeChangeMode(typform);
    if (!orgservcode.trimmed().isEmpty())
        Text1->setText(orgservcode);
    if (mode_.departments) {
        Label1_0->setText(QStringLiteral("Old Department Name"));
        Label1_1->setText(QStringLiteral("New  Department Name"));
    }
    Text1->setFocus();
}

void frmchnscode::showEvent(QShowEvent* event)
{
    // A widget can be shown more than once; loading again would put the proposed code over what
    // was typed.
    if (!loaded_)
        load();
    QWidget::showEvent(event);
}

void frmchnscode::checkOldCode()
{
    runHandler(this, QStringLiteral("frmchnscode Text1"), [this] {
        CodeLookup lookup;
        lookup.code = Text1->text();
        lookup.keyField = QStringLiteral("code");
        lookup.table = mode_.table;
        lookup.listQuery = SqlFragment(mode_.listQuery);
        lookup.orderField = QStringLiteral("Name");
        lookup.orderChoices = QStringLiteral("Code`Name");
        lookup.fetchFields = true;
        // The list goes in holding one field name, and validateCode adds the value it fetched
        // behind it.
        lookup.fields = std::make_shared<Collection<QVariant>>();
        lookup.fields->add(QStringLiteral("Name"));
        lookup.listCaption = mode_.listCaption;
        Text1->setText(validateCode(lookup));
        // Two entries mean that a value came back: item 1 is the requested "Name", item 2 its
        // content.
        if (lookup.fields->count() == 2)
            Label1_2->setText(lookup.fields->item(2).toString());
    });
}

void frmchnscode::checkNewCode()
{
    // Cleared before anything else, so a blank text or an error during the lookup leaves the code
    // unaccepted.
    newCodeAccepted = false;
    if (Text2->text().trimmed().isEmpty())
        return;
    runHandler(this, QStringLiteral("frmchnscode Text2"), [this] {
        if (codeIsFree(mode_, Text2->text()))
            newCodeAccepted = true;
        else
            msgBox(QStringLiteral("Sorry this code already exists"));
    });
}

void frmchnscode::change()
{
    // Change does not repeat the lookup; it trusts the verdict from when Text2 was last checked.
    if (!newCodeAccepted || Text1->text().isEmpty()) {
        msgBox(QStringLiteral("To change, please type appropriate code in New Service Code"));
        return;
    }
    // Stays false when the rename throws or declines, and the typed codes then remain in the boxes
    // for another try.
    bool changed = false;
    // A failed statement has shown the database's message already; the rename went back whole.
    runGuarded([this, &changed] { changed = changeCode(mode_, Text1->text(), Text2->text()); },
               [this](const Error& e) {
                   setCurrentError(e);
                   writeLog(this, 1, QStringLiteral(" inside change service code "), false);
               });
    if (!changed)
        return;
    msgBox(QStringLiteral("Updated Successfully"));
    Text1->clear();
    Text2->clear();
    Label1_2->clear();
    // The accepted code is now in use, so the next change needs a new check.
    newCodeAccepted = false;
}

void frmchnscode::closeForm()
{
    closeFormWindow(this);
}

bool frmchnscode::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command1)) {
        // A check can open a message or a search list, which takes the focus and may raise another
        // FocusOut; the flag keeps checks from nesting.
        checking_ = true;
        if (watched == Text1)
            checkOldCode();
        else if (watched == Text2)
            checkNewCode();
        checking_ = false;
    }
    // The event is passed on, so the line edit still does its own work on losing focus.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vitalora
