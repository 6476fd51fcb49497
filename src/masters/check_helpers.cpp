/*
 * Gives the check libraries their common steps: deciding whether a check acts, turning a lookup
 * definition into validateCode's arguments, and testing whether a code is already used. The
 * control helpers accept a plain QObject and find the widget type by cast, so a null or foreign
 * object needs no test by the caller. acceptNewCode builds on codeTaken and may move the form to
 * another record.
 */
#include "masters/check_helpers.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/ui_ports.h"
#include "masters/entry_form.h"

#include <QComboBox>
#include <QLineEdit>

namespace vitalora {

bool isEnabled(const QObject* control)
{
    // qobject_cast yields null for a null pointer or a non-widget, and both count as not enabled.
    const auto* w = qobject_cast<const QWidget*>(control);
    return w && w->isEnabled();
}

void setControlText(QObject* control, const QString& value)
{
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setEditText(value);
    else if (control)
        control->setProperty("text", value);
}

void focus(QObject* control)
{
    if (auto* w = qobject_cast<QWidget*>(control))
        w->setFocus();
}

bool guardHolds(LookupGuard guard, const QObject* control, const QString& typed)
{
    // Text made only of blanks counts as blank, so "  " passes EnabledBlank and fails NotBlank.
    const bool blank = typed.trimmed().isEmpty();
    switch (guard) {
    case LookupGuard::None: return true;
    case LookupGuard::Enabled: return isEnabled(control);
    case LookupGuard::NotBlank: return !blank;
    case LookupGuard::EnabledNotBlank: return isEnabled(control) && !blank;
    case LookupGuard::EnabledBlank: return isEnabled(control) && blank;
    }
    return false;
}

CodeLookup codeLookup(const Lookup& l, const QString& code)
{
    CodeLookup lookup;
    lookup.kind = QStringLiteral("S");
    lookup.code = code;
    lookup.keyField = latin(l.key);
    lookup.table = latin(l.table);
    lookup.listQuery = SqlFragment(latin(l.listQuery));
    lookup.orderField = latin(l.order);
    lookup.orderChoices = latin(l.orders);
    lookup.condition = SqlFragment(latin(l.condition));
    lookup.listCaption = latin(l.caption);
    return lookup;
}

dbformgrid* entryForm(const NamedCallArgs& args)
{
    return requireArg<dbformgrid>(args, 0);
}

bool codeTaken(const QString& table, const QString& column, const QString& code)
{
    // Table and column become part of the statement's text and must come from code, not from
    // typing; only the code is bound as a parameter.
    const SqlFragment count(QStringLiteral("select count(1) from ") + table + QStringLiteral(" where ") + column +
                                QStringLiteral(" = ?"),
                            {quoteToTick(code)});
    return toNumber(dbConnection().runCached(count)) > 0;
}

bool acceptNewCode(dbformgrid& form, QObject* control, const QString& column)
{
    // The messages quote the text as typed, while the search uses it trimmed: " A1 " is looked up
    // as "A1".
    const QString shown = controlText(control);
    const QString code = shown.trimmed();
    if (!codeTaken(form.tabname, column, code))
        return true;
    if (form.RSETTYPE == u"U") {
        msgBox(QStringLiteral("This value ") + shown + QStringLiteral(" already exists "), MsgButtons::Ok,
               MsgIcon::Information);
        return false;
    }
    if (!askYesNo(QStringLiteral("This value ") + shown + QStringLiteral(" already exists. Do you want to view Details")))
        return false;
    // The new record is abandoned first, since the form is about to move to an existing row.
    form.cancel_Click();
    Recordset& rs = form.rs1;
    if (rs.isOpen() && rs.recordCount() > 0) {
        // Forward from the current row first; an existing record before it is found from the top,
        // so that the form always ends on it.
        const qsizetype start = rs.absolutePosition();
        if (!rs.find(column, code)) {
            rs.moveFirst();
            // If the search from the top fails too, the row held before is restored, provided
            // there was one (positions start at 1).
            if (!rs.find(column, code) && start > 0)
                rs.setAbsolutePosition(start);
        }
        form.showRecord({});
    }
    return true;
}

}  // namespace vitalora
