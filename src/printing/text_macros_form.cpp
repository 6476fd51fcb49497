/*
 * Edits the stored text of one key combination at a time. Leaving the key list, seen through an
 * event filter, loads the text of the chosen key into Text1; save() writes Text1 back under the
 * key then selected. The window remembers no key of its own: both steps read Combo afresh.
 */
#include "printing/text_macros_form.h"

#include "core/handler_guard.h"
#include "printing/text_macros.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"
#include "printing/print_templates.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

namespace vitalora {

frmgenmac::frmgenmac(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmgenmac"));
    setWindowTitle(QStringLiteral("General MAcros"));
    setFixedSize(480, 330);
    Label3 = named(new QLabel(QStringLiteral("Macros Entry"), this), "Label3");
    Label3->setGeometry(16, 8, 300, 28);
    QFont heading = Label3->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    Label3->setFont(heading);
    Label1 = named(new QLabel(QStringLiteral("Select  Key"), this), "Label1");
    Label1->setGeometry(16, 48, 100, 24);
    Combo = named(new QComboBox(this), "Combo");
    Combo->setGeometry(120, 48, 140, 24);
    Combo->addItems(macroKeyNames());
    Combo->setCurrentIndex(0);
    Label2 = named(new QLabel(QStringLiteral("Enter Text ::"), this), "Label2");
    Label2->setGeometry(16, 84, 100, 24);
    Label2->hide();
    Text1 = named(new QPlainTextEdit(this), "Text1");
    Text1->setGeometry(120, 84, 344, 180);
    Text1->hide();
    savecomm = button(QStringLiteral("Save"), "savecomm", this);
    savecomm->setGeometry(264, 280, 96, 30);
    exitcomm = button(QStringLiteral("Exit"), "exitcomm", this);
    exitcomm->setGeometry(368, 280, 96, 30);
    Label4 = named(new QLabel(this), "Label4");
    Label4->setGeometry(16, 280, 230, 24);

    // A combo box has no signal for losing focus, so the form watches its events.
    Combo->installEventFilter(this);
    connect(savecomm, &QPushButton::clicked, this, [this] { save(); });
    connect(exitcomm, &QPushButton::clicked, this, [this] {
        // Inside an MDI area the parent is the sub-window around the form, and that is what must
        // close.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
    installFormKeys(this);
}

bool frmgenmac::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Combo && event->type() == QEvent::FocusOut)
        Combo_LostFocus();
    // The event is passed on, so the combo box still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

void frmgenmac::Combo_LostFocus()
{
    Label2->show();
    Text1->show();
    // Emptied before the load, so a failed load does not leave the previous key's text under the
    // new key. Text not yet saved is replaced as well.
    Text1->clear();
    runHandler(this, QStringLiteral("frmgenmac Combo_LostFocus"),
               [this] { Text1->setPlainText(plainLines(loadMacroText(splitMacroKey(Combo->currentText())))); });
}

void frmgenmac::save()
{
    runHandler(this, QStringLiteral("frmgenmac save"), [this] {
        // The line ends are converted by storedLines before storing, as plainLines converts them
        // after loading.
        saveMacroText(splitMacroKey(Combo->currentText()), storedLines(Text1->toPlainText()));
    });
}

}  // namespace vitalora
