#include "core/menu_rights.h"

#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/whole_tables.h"

namespace vitalora {

QStringList hiddenMenuNames(const QString& user)
{
    QStringList names;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from menuitem where code=?"), {rightTrimmed(user)}));
    for (; !rs.eof(); rs.moveNext())
        names.append(nullToText(rs.value(QStringLiteral("name"))).trimmed());
    return names;
}

QList<int> rowsNamedIn(const QList<MenuRightsRow>& rows, const QStringList& hiddenNames)
{
    QList<int> marked;
    for (const QString& hidden : hiddenNames) {
        const QString name = hidden.trimmed().toUpper();
        if (name.isEmpty())
            continue;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].name.trimmed().toUpper() == name && !marked.contains(i))
                marked.append(i);
    }
    return marked;
}

void saveMenuRights(const QString& user, const QList<MenuRightsRow>& rows)
{
    const QString code = user.trimmed();
    // The right is asked inside the save's transaction, which the replace of the user's rows joins.
    Transaction save;
    if (const QString refusal = moneyActRefusal(MoneyAct::SaveMenuRights); !refusal.isEmpty())
        throw SaveRefused(refusal);
    QList<RecordBuffer> hidden;
    for (const MenuRightsRow& row : rows) {
        const QString name = row.name.trimmed();
        if (name.isEmpty() || !isYes(row.hide))
            continue;
        RecordBuffer buffer;
        addUpdateField(buffer, QStringLiteral("code"), code);
        addUpdateField(buffer, QStringLiteral("name"), name);
        hidden.append(std::move(buffer));
    }
    // The user's rows are replaced in one transaction under their lock: a failure half-way leaves
    // the rights as they were, and two administrators saving one user's rights at once leave one
    // set, one row per menu name. Other users' rows stay as they are.
    replaceTableRows(QStringLiteral("MENUITEM"), {code}, hidden);
    save.commit();
}

const QStringList& managerMenuItems()
{
    static const QStringList items{QStringLiteral("mnuuserrghts"), QStringLiteral("mnuuser"),
                                   QStringLiteral("mnusecset"), QStringLiteral("utils")};
    return items;
}

void applyUserMenuRights(const MenuItemVisibility& setItemVisible)
{
    QStringList names;
    try {
        names = hiddenMenuNames(app().currentUser);
    } catch (const Error& e) {
        setHiddenMenuItems({});
        setCurrentError(e);
        writeLog(nullptr, 1, QStringLiteral("applyMenuRights"), false);
        return;
    }
    setHiddenMenuItems(names);
    for (const QString& name : names)
        if (!setItemVisible(name, false))
            writeLog(nullptr, 1, QStringLiteral("Menu item ") + name + QStringLiteral(" not found "), false);
    if (moneyActFree(MoneyAct::KeepManagerMenuItems))
        for (const QString& name : managerMenuItems())
            setItemVisible(name, true);
}

}  // namespace vitalora
