#include "admin/code_changes.h"

#include "billing/money_door.h"
#include "billing/rate_locks.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

namespace vitalora {

namespace {

// (table, column) pairs a rename rewrites, in the order it rewrites them.
struct CodeColumn {
    const char* table;
    const char* column;
};

const CodeColumn kServiceReferences[] = {
    {"billtr", "icode"},        {"billtr", "power"},    {"billtr", "packcode"}, {"paneltr", "icode"},
    {"roomtr", "icode"},        {"roomtr", "rcode"},    {"srtwise", "icode"},   {"opdtype", "FCHCODE"},
    {"opdtype", "recHCODE"},    {"opdtype", "refcode"}, {"CONSSERV", "scode"},  {"CONSSERV", "ccode"},
    {"panelservrate", "icode"}, {"maplab", "acode"},
    // The cuts of a consultant (a consultant is an item too) and on a service, in every cut table.
    {"refbyCONSSERV", "scode"}, {"refbyCONSSERV", "ccode"}, {"DPTCONSCUT", "Ccode"}, {"refbyDPTCONSCUT", "Ccode"},
    {"dptcutroomwise", "ccode"}, {"refBycutroomwise", "ccode"}, {"REFBYCUT", "icode"}, {"REFBYCUT", "ccode"},
    {"REFBYCUTGROUP", "ccode"},
};

const CodeColumn kDepartmentColumns[] = {
    {"DMAST", "code"},   {"service", "grp"},  {"GSMAST", "grp"},   {"CONSMAST", "grp"},     {"ROOMMAST", "grp"},
    {"MEDIMAST", "grp"}, {"PACKMAST", "grp"}, {"PACKtr", "dcode"}, {"DPTCONSCUT", "dcode"}, {"DPTRTYPEPERC", "dcode"},
    // The referred-by and room-type cuts of the department.
    {"refbyDPTCONSCUT", "dcode"}, {"dptcutroomwise", "dcode"}, {"refBycutroomwise", "dcode"}, {"REFBYCUTGROUP", "grp"},
};

// The master that keeps the items of a department type.
const char* masterOfType(const QString& type)
{
    switch (type.trimmed().toInt()) {
    case 1:
        return "GSMAST";
    case 2:
        return "MEDIMAST";
    case 3:
        return "CONSMAST";
    case 4:
        return "ROOMMAST";
    default:
        return nullptr;
    }
}

// Codes are kept in char columns: trailing blanks are no part of them; leading ones are.
void renameIn(const CodeColumn& where, const QString& oldCode, const QString& newCode)
{
    const QString table = QString::fromLatin1(where.table);
    const QString column = QString::fromLatin1(where.column);
    // A line's codes are written by the money door, like the rest of the line.
    if (MoneyDoor::holdsMoney(table)) {
        LineLabels labels;
        labels.column = column;
        labels.value = rightTrimmed(newCode);
        labels.matchColumn = column;
        labels.matchValue = rightTrimmed(oldCode);
        MoneyDoor::relabelLines(labels);
        return;
    }
    executeQuery(SqlFragment(QStringLiteral("update %1 set %2=? where %2=?").arg(table, column),
                             {rightTrimmed(newCode), rightTrimmed(oldCode)}));
}

// The surgery form's service groups (STOREGROUPS of form "frmsurgery"): "OT Charges" and "GAS"
// hold service codes, every other group department codes.
const QString kSurgeryForm = QStringLiteral("frmsurgery");
const QStringList kServiceGroups{QStringLiteral("OT Charges"), QStringLiteral("GAS")};

void renameInSurgeryGroups(bool services, const QString& oldCode, const QString& newCode)
{
    executeQuery(SqlFragment(QStringLiteral("update STOREGROUPS set codeval=? where codeval=? and formname=? and code ") +
                                 (services ? QStringLiteral("in (?,?)") : QStringLiteral("not in (?,?)")),
                             {rightTrimmed(newCode), rightTrimmed(oldCode), kSurgeryForm, kServiceGroups[0],
                              kServiceGroups[1]}));
}

// The panels whose discounts or rates hold the service, by code.
QStringList panelsOfService(const QString& code)
{
    QStringList panels;
    for (Recordset rs =
             openRecordset(SqlFragment(QStringLiteral("select panel from PANELSERVRATE where icode = ? union "
                                                      "select pcode from PANELTR where icode = ?"),
                                       {rightTrimmed(code), rightTrimmed(code)}));
         !rs.eof(); rs.moveNext())
        if (const QString panel = nullToText(rs.value(0)).trimmed(); !panel.isEmpty())
            panels.append(panel);
    return panels;
}

// The rename rewrites the service's rates in every panel and room type: it takes their locks as
// every writer of them does (billing/rate_locks.h). A panel that took the service while the locks
// were being taken is locked too.
void lockRatesOfService(const QString& code)
{
    QStringList locked;
    for (QStringList panels = panelsOfService(code); !panels.isEmpty();) {
        lockRates({locked.isEmpty(), panels, locked.isEmpty()});
        locked += panels;
        panels = panelsOfService(code);
        panels.removeIf([&](const QString& panel) { return locked.contains(panel, Qt::CaseInsensitive); });
    }
    if (locked.isEmpty())
        lockRates({true, {}, true});
}

// The wait window while the tables are rewritten (a large bill table takes a while).
std::unique_ptr<WaitWindow> showRenameWait(const QString& oldCode, const QString& newCode)
{
    return dialogs().showWait(QStringLiteral("Changing code ") + oldCode + QStringLiteral(" to ") + newCode, {});
}

}  // namespace

bool changeServiceCode(const QString& oldCode, const QString& newCode)
{
    const Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select dmast.type from dmast, service where dmast.code = service.grp and service.code = ?"),
        {rightTrimmed(oldCode)}));
    if (rs.eof()) {
        msgBox(QStringLiteral("sorry no details exist for this service ") + oldCode);
        return false;
    }
    const char* master = masterOfType(rs.value(0).toString());

    const auto wait = showRenameWait(oldCode, newCode);
    Transaction transaction;
    lockRatesOfService(oldCode);
    renameIn({"service", "code"}, oldCode, newCode);
    if (master)
        renameIn({master, "code"}, oldCode, newCode);
    for (const CodeColumn& reference : kServiceReferences)
        renameIn(reference, oldCode, newCode);
    renameInSurgeryGroups(true, oldCode, newCode);
    transaction.commit();
    return true;
}

bool changeDeptCode(const QString& oldCode, const QString& newCode)
{
    const auto wait = showRenameWait(oldCode, newCode);
    Transaction transaction;
    for (const CodeColumn& column : kDepartmentColumns)
        renameIn(column, oldCode, newCode);
    renameInSurgeryGroups(false, oldCode, newCode);
    transaction.commit();
    return true;
}

}  // namespace vitalora
