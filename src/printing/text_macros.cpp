/*
 * Keeps one text per key combination in macrotable. A name from macroKeyNames is split by
 * splitMacroKey into the two columns that identify a row, and loadMacroText and saveMacroText work
 * on that pair.
 */
#include "printing/text_macros.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"

namespace vitalora {

QStringList macroKeyNames()
{
    QStringList names;
    for (char c = '1'; c <= '9'; ++c)
        names.append(QStringLiteral("CTRL-") + QLatin1Char(c));
    for (char c = 'A'; c <= 'Z'; ++c)
        names.append(QStringLiteral("CTRL-") + QLatin1Char(c));
    return names;
}

// "CTRL-A" gives the modifier "CTRL" and the key "A".
MacroKey splitMacroKey(const QString& keyName)
{
    const QString dash = QStringLiteral("-");
    return {nthToken(1, keyName, dash), nthToken(2, keyName, dash)};
}

QString loadMacroText(const MacroKey& key)
{
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from macrotable where cntrl = ? and mkey = ?"),
                                                   {key.modifier, key.key}));
    // If several rows match, the first one counts.
    return rs.eof() ? QString() : nullToText(rs.value(QStringLiteral("descr")));
}

// An empty text is stored as a row too, and reads back the same as no row.
void saveMacroText(const MacroKey& key, const QString& text)
{
    const QString modifier = key.modifier.trimmed();
    const QString letter = key.key.trimmed();
    // One row per modifier and key: the delete and the insert stand or fall together.
    Transaction transaction;
    executeQuery(SqlFragment(QStringLiteral("delete from macrotable where cntrl = ? and mkey = ?"), {modifier, letter}));
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("cntrl"), modifier);
    addUpdateField(row, QStringLiteral("mkey"), letter);
    addUpdateField(row, QStringLiteral("descr"), text);
    updatedatatable(QStringLiteral("macrotable"), QStringLiteral("I"), row);
    // An error thrown above leaves before this line, so the delete is not committed without its
    // insert.
    transaction.commit();
}

}  // namespace vitalora
