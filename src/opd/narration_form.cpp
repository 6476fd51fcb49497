/*
 * Asks for one line of text in a modal dialog and returns either the new or the old text.
 * askNarration sets the input members, runs the dialog and then reads quit and the box; showEvent
 * carries the members into the widgets at the first showing, so they must be set before that.
 */
#include "opd/narration_form.h"

#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace vitalora {

FrmGetNarration::FrmGetNarration(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmGetNarration"));
    setWindowTitle(QStringLiteral("Narration"));
    setFixedSize(420, 130);
    lblCaption = named(new QLabel(QStringLiteral("Narration"), this), "lblCaption");
    lblCaption->setGeometry(12, 10, 396, 22);
    TxtNarration = named(new QLineEdit(this), "TxtNarration");
    TxtNarration->setGeometry(12, 36, 396, 24);
    cmdOK = button(QStringLiteral("OK"), "cmdOK", this);
    cmdOK->setGeometry(224, 84, 88, 30);
    cmdCancel = button(QStringLiteral("Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(320, 84, 88, 30);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (!chkBlankAllowed())
            return;
        quit = false;
        hide();
    });
    // Cancel obeys the blank check too: where a blank is not allowed, it does nothing while the
    // box is empty.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        if (!chkBlankAllowed())
            return;
        quit = true;
        hide();
    });
    installFormKeys(this);
}

bool FrmGetNarration::chkBlankAllowed() const
{
    return !(isblankNOtAllowed && TxtNarration->text().trimmed().isEmpty());
}

void FrmGetNarration::showEvent(QShowEvent* event)
{
    // Done once only, so showing the dialog again keeps what was typed.
    if (!loaded_) {
        loaded_ = true;
        TxtNarration->setText(oldnarration.trimmed());
        if (!labelCaption.trimmed().isEmpty())
            lblCaption->setText(labelCaption);
        if (isblankNOtAllowed) {
            // With a narration required there is nothing to cancel, so OK takes the place of the
            // hidden button.
            cmdOK->move(cmdCancel->pos());
            cmdCancel->hide();
        }
        // Closed by its close box, the dialog counts as cancelled.
        quit = true;
    }
    QDialog::showEvent(event);
}

QString askNarration(const QString& caption, const QString& oldText, bool captionAsGiven)
{
    auto dialog = std::make_unique<FrmGetNarration>();
    dialog->oldnarration = oldText;
    dialog->labelCaption = captionAsGiven ? caption : QStringLiteral("Narration For ") + caption;
    runModal(dialog.get());
    // Cancelling returns oldText untouched, while OK returns the box's text. The box was filled
    // with the trimmed old text, so OK without an edit drops the outer blanks.
    return dialog->quit ? oldText : dialog->TxtNarration->text();
}

} // namespace vitalora
