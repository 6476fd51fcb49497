/*
 * Checks a new party or item and inserts it into the table of its kind. The kind also selects the
 * group table that the record's group must be found in. saveNewAccountRecord() repeats the whole
 * check itself, so a caller that has not asked newAccountRecordRefusal() beforehand still cannot
 * store a refused record.
 */
#include "masters/new_account_record.h"

#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "masters/code_rules.h"

namespace vitalora {

QString accountRecordTable(AccountRecordKind kind)
{
    return kind == AccountRecordKind::Party ? QStringLiteral("CLIENT") : QStringLiteral("ITEM");
}

QString accountGroupTable(AccountRecordKind kind)
{
    return kind == AccountRecordKind::Party ? QStringLiteral("PGROUP") : QStringLiteral("IGROUP");
}

// Answers with the first rule broken, in the order code, name, group; an empty text means the
// record is accepted. The flags after the text tell the caller what the refusal concerns: the
// first is set for the code, the second for the name, and neither for the group.
AccountRecordRefusal newAccountRecordRefusal(const NewAccountRecord& record)
{
    const QString table = accountRecordTable(record.kind);
    const QString code = storedCode(record.code);
    if (code.trimmed().isEmpty())
        return {QStringLiteral("Cannot leave CODE empty"), true};
    if (const QString refusal =
            newCodeRefusal(code, {record.kind == AccountRecordKind::Party ? "CLIENT" : "ITEM"}, QStringLiteral("code"));
        !refusal.isEmpty())
        return {refusal, true};
    // Compares the code in the form in which it will be saved, converted by storedCode() and
    // trimmed, so surrounding blanks cannot hide a duplicate.
    if (countRows(QStringLiteral("*"), table, SqlFragment(QStringLiteral("code = ?"), {code.trimmed()})) > 0)
        return {record.kind == AccountRecordKind::Party ? QStringLiteral("Ledger Code already exists")
                                                        : QStringLiteral("Item Code already exists"),
                true};
    if (record.name.trimmed().isEmpty())
        return {QStringLiteral("Cannot leave name empty"), false, true};
    const QString group = record.group.trimmed();
    if (group.isEmpty())
        return {QStringLiteral("Cannot leave group empty")};
    if (countRows(QStringLiteral("*"), accountGroupTable(record.kind),
                  SqlFragment(QStringLiteral("code = ?"), {group})) == 0)
        return {QStringLiteral("There is no group ") + group};
    return {};
}

void saveNewAccountRecord(const NewAccountRecord& record)
{
    Transaction scope;
    // The check runs inside the transaction and before the buffer is filled, so a refusal leaves
    // by the exception with nothing written.
    if (const AccountRecordRefusal refusal = newAccountRecordRefusal(record); !refusal.text.isEmpty())
        throw Error(5, refusal.text);
    RecordBuffer buffer;
    addUpdateField(buffer, QStringLiteral("code"), storedCode(record.code).trimmed());
    addUpdateField(buffer, QStringLiteral("name"), record.name.trimmed());
    addUpdateField(buffer, QStringLiteral("grp"), record.group.trimmed());
    // A party also stores the subgroup of its group: if group G1 has subgrp S1 in PGROUP, the
    // record gets grp G1 and sgrp S1. Items are saved without sgrp.
    if (record.kind == AccountRecordKind::Party)
        addUpdateField(buffer, QStringLiteral("sgrp"),
                       lookupField(QStringLiteral("code"), record.group.trimmed(), QStringLiteral("PGROUP"),
                                   QStringLiteral("subgrp"))
                           .trimmed());
    updatedatatable(accountRecordTable(record.kind), QStringLiteral("I"), buffer);
    scope.commit();
}

} // namespace vitalora
