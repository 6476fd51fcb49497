/*
 * Shows the small window that copies one room type's rates onto another. An event filter on both
 * boxes sees them lose focus and has checkRoomType replace the typed text with the code that
 * validateCode returns. Ok then checks the pair, asks for confirmation and runs the copy. Both
 * steps run inside runHandler, under a name that tells which one was at work.
 */
#include "masters/room_type_rates_form.h"

#include "core/handler_guard.h"
#include "masters/room_type_rates.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

namespace vitalora {

frmaddrtyperate::frmaddrtyperate(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmaddrtyperate"));
    setWindowTitle(QStringLiteral("Room type wise Rates"));
    setFixedSize(440, 150);

    named(new QLabel(QStringLiteral("Room type rates to be changed"), this), "Label1")->setGeometry(20, 20, 210, 24);
    txtrtypechn = named(new QLineEdit(this), "txtrtypechn");
    txtrtypechn->setGeometry(240, 20, 120, 24);
    named(new QLabel(QStringLiteral("Chane to Room type "), this), "Label2")->setGeometry(20, 56, 210, 24);
    txtnewroomtype = named(new QLineEdit(this), "txtnewroomtype");
    txtnewroomtype->setGeometry(240, 56, 120, 24);

    cmdOK = button(QStringLiteral("&Ok"), "cmdOK", this);
    cmdOK->setGeometry(120, 100, 100, 30);
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(230, 100, 100, 30);

    connect(cmdOK, &QPushButton::clicked, this, [this] { copy(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { closeForm(); });
    txtrtypechn->installEventFilter(this);
    txtnewroomtype->installEventFilter(this);
    installFormKeys(this);
}

void frmaddrtyperate::checkRoomType(QLineEdit* box)
{
    runHandler(this, QStringLiteral("frmaddrtyperate ") + box->objectName(), [box] {
        CodeLookup lookup;
        lookup.code = box->text();
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("rtype");
        lookup.listQuery = SqlFragment(QStringLiteral("select * from rtype"));
        lookup.orderField = QStringLiteral("code");
        lookup.orderChoices = QStringLiteral("code");
        lookup.listCaption = QStringLiteral("Search form");
        box->setText(validateCode(lookup));
    });
}

void frmaddrtyperate::copy()
{
    // Both codes are read once, so the pair that was checked and confirmed is the pair that is
    // copied.
    const QString target = txtrtypechn->text();
    const QString source = txtnewroomtype->text();
    runHandler(this, QStringLiteral("frmaddrtyperate copy"), [&] {
        const QString refusal = rateCopyRefusal(target, source);
        if (!refusal.isEmpty()) {
            msgBox(refusal);
            return;
        }
        if (msgBox(QStringLiteral("Are you sure you want to change rate"), MsgButtons::YesNo, MsgIcon::Question, {},
                   2) != MsgResult::Yes)
            return;
        // When the copy throws, the lines below are skipped: Done is not shown and both boxes keep
        // their codes.
        copyRoomTypeRates(target, source);
        msgBox(QStringLiteral("Done"));
        txtrtypechn->clear();
        txtnewroomtype->clear();
    });
}

void frmaddrtyperate::closeForm()
{
    closeFormWindow(this);
}

bool frmaddrtyperate::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first because the cast to QFocusEvent holds only for focus events.
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), cmdCancel)) {
        // The check may open a list, which takes the focus and can send another FocusOut; the flag
        // keeps that from starting a second check.
        checking_ = true;
        // The cast holds because the filter is installed on the two line edits alone.
        checkRoomType(static_cast<QLineEdit*>(watched));
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vitalora
