/*
 * Asks for an OPD type, an OPD number of that type and a visit, then prints that visit's card and
 * closes. Each box is checked by the event filter as the focus leaves it, and the checks build on
 * each other: the number is looked up within the type, and the record it fetches leaves
 * reprintTypeCode_, from which the visit check works out the charge codes it accepts. checking_ is
 * shared by the filter and the ways of closing, so that no check starts inside another or while
 * the form goes away.
 */
#include "opd/opd_reprint_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "opd/opd_visit_card_print.h"
#include "opd/visit_cancel.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora {

FRMRPOPD::FRMRPOPD(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FRMRPOPD"));
    setWindowTitle(QStringLiteral("Reprint OPD"));
    setFixedSize(420, 210);
    lblheading = place(new QLabel(QStringLiteral("Receipt OPD"), this), "lblheading", 16, 8, 300, 26);
    QFont bold = lblheading->font();
    bold.setBold(true);
    lblheading->setFont(bold);
    place(new QLabel(QStringLiteral("OPD Type"), this), "Label1", 16, 46, 100);
    topdtype = edit(this, "topdtype", 120, 46, 100);
    place(new QLabel(QStringLiteral("OPD Number"), this), "Label2", 16, 76, 100);
    topdno = edit(this, "topdno", 120, 76, 140);
    place(new QLabel(QStringLiteral("Vistno"), this), "Label3", 16, 106, 100);
    tvisitno = edit(this, "tvisitno", 120, 106, 60);
    okbt = place(button(QStringLiteral("&Print OPD"), "okbt", this), "okbt", 16, 150, 120, 32);
    Back = place(button(QStringLiteral("&Back"), "Back", this), "Back", 146, 150, 120, 32);
    connect(okbt, &QPushButton::clicked, this, [this] { printOpd(); });
    connect(Back, &QPushButton::clicked, this, [this] {
        // Set before closing, because a closing window takes the focus from its box and that loss
        // would otherwise start a check.
        checking_ = true;
        closeFormWindow(this);
    });
    // Only these three boxes are watched, so the focus events reaching eventFilter from here are
    // theirs.
    for (QLineEdit* box : {topdtype, topdno, tvisitno})
        box->installEventFilter(this);
    installFormKeys(this);
}

void FRMRPOPD::topdtype_Validate()
{
    topdtype->setText(validateMasterCode(this, topdtype->text(), QStringLiteral("code"), QStringLiteral("opdtype"),
                                         QStringLiteral("select * from opdtype"), QStringLiteral("code"),
                                         QStringLiteral("CODE`NAME")));
}

void FRMRPOPD::topdno_Validate()
{
    // The number is searched within one type, so a blank type ends the check before any lookup.
    if (topdtype->text().trimmed().isEmpty()) {
        msgBox(QStringLiteral("PLEASE ENTER OPDTYPE "));
        return;
    }
    CodeLookup lookup;
    lookup.code = topdno->text();
    lookup.keyField = QStringLiteral("PATNO");
    lookup.table = QStringLiteral("bills");
    lookup.listQuery = opdRegistrationsOfType(topdtype->text());
    lookup.condition = SqlFragment(QStringLiteral(" BILLS.typ = 'O' and BILLS.typeopd = ?"), {topdtype->text().trimmed()});
    lookup.orderField = QStringLiteral("BILLS.patno||PATNO");
    lookup.orderChoices = QStringLiteral("PATNO");
    // Two field names go into the collection. More than two entries afterwards means a record was
    // fetched, and its values are read from the last entry as one text parted by backticks.
    lookup.fetchFields = true;
    lookup.fields = std::make_shared<Collection<QVariant>>();
    lookup.fields->add(QStringLiteral("TYPEOPD"));
    lookup.fields->add(QStringLiteral("PATNO"));
    lookup.callingForm = this;
    topdno->setText(validateCode(lookup));
    if (lookup.fields->count() > 2)
        reprintTypeCode_ = nthToken(2, lookup.fields->item(lookup.fields->count()).toString(), QStringLiteral("`")).trimmed();
}

void FRMRPOPD::tvisitno_Validate()
{
    if (topdno->text().trimmed().isEmpty()) {
        msgBox(QStringLiteral("PLEASE ENTER OPDNO "));
        return;
    }
    if (toNumber(tvisitno->text()) == 0)
        tvisitno->setText(QStringLiteral("0"));
    // First visits and revisits only: a re-registration is not reprinted.
    const QStringList codes = visitChargeCodes(reprintTypeCode_);
    // value() gives an empty string for a place the list does not have, so a type with fewer than
    // three charge codes does not fail here.
    const QStringList reprintable{codes.value(0), codes.value(2)};
    CodeLookup lookup;
    lookup.kind = QStringLiteral("I");
    lookup.code = tvisitno->text();
    lookup.keyField = QStringLiteral("visitno");
    lookup.table = QStringLiteral("billtr");
    // The search list and the condition get the same number and the same codes, so the visits
    // offered and the visits accepted are held to one rule.
    lookup.listQuery = visitChargeLinesQuery(topdno->text(), reprintable);
    lookup.condition = visitChargeLinesCondition(topdno->text(), reprintable);
    lookup.orderField = QStringLiteral("visitno");
    lookup.orderChoices = QStringLiteral("visitno");
    lookup.callingForm = this;
    tvisitno->setText(validateCode(lookup));
}

void FRMRPOPD::printOpd()
{
    runHandler(this, QStringLiteral("FRMRPOPD okbt"), [this] {
        if (topdno->text().trimmed().isEmpty() || tvisitno->text().trimmed().isEmpty()) {
            msgBox(QStringLiteral("PLease enter opdno and visitno"));
            return;
        }
        // The box is filled with "0" when it is entered, so zero means that no visit was chosen.
        if (toNumber(tvisitno->text()) == 0) {
            msgBox(QStringLiteral("PLease enter  visitno"));
            return;
        }
        // The visit number is rounded to a whole one, so 2.6 would go as visit 3.
        printOpdVisitCard(topdno->text(), static_cast<qint16>(qRound(toNumber(tvisitno->text()))), false);
        checking_ = true;
        closeFormWindow(this);
    });
}

bool FRMRPOPD::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == tvisitno && toNumber(tvisitno->text()) == 0)
        tvisitno->setText(QStringLiteral("0"));
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Back)) {
        // A check can open a message or a search list, which takes the focus again; the flag stops
        // that second loss from starting another check.
        checking_ = true;
        runHandler(this, QStringLiteral("FRMRPOPD ") + watched->objectName(), [&] {
            if (watched == topdtype)
                topdtype_Validate();
            else if (watched == topdno)
                topdno_Validate();
            else if (watched == tvisitno)
                tvisitno_Validate();
        });
        checking_ = false;
    }
    // The event is passed on in every case, so the box still does its own focus handling.
    return QWidget::eventFilter(watched, event);
}

void FRMRPOPD::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // As with Back, the flag goes up first so that leaving with a half-filled box raises no
        // message.
        checking_ = true;
        closeFormWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void registerReprintOpdForm()
{
    registerForm(QStringLiteral("FRMRPOPD"), {[](const QVariantMap&) -> QWidget* { return new FRMRPOPD; }, {}});
}

}  // namespace vitalora
