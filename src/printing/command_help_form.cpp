/*
 * Fills a read-only help window once, in its constructor, and closes either the window itself or
 * the MDI frame around it.
 */
#include "printing/command_help_form.h"

#include "printing/command_help.h"
#include "ui/form_widgets.h"

#include <QMdiSubWindow>
#include <QPlainTextEdit>

namespace vitalora {

frmhlpcommand::frmhlpcommand(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmhlpcommand"));
    setWindowTitle(QStringLiteral("Commands that can be used in Settins"));
    resize(620, 460);
    Text1 = named(new QPlainTextEdit(this), "Text1");
    Text1->setGeometry(8, 8, 604, 400);
    Text1->setReadOnly(true);
    Text1->setPlainText(commandHelpText());
    Command1 = button(QStringLiteral("&Ok"), "Command1", this);
    Command1->setGeometry(266, 418, 88, 30);
    connect(Command1, &QPushButton::clicked, this, [this] {
        // As an MDI child the form has the subwindow frame as its parent, so the frame is what
        // closes; standing alone, the form closes itself.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
}

}  // namespace vitalora
