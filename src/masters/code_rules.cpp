/*
 * Tests a proposed code against the forbidden character and the width of its column, and answers
 * with the message to show, or an empty string if nothing objects. The width comes from the schema
 * registry, so no database query is made.
 */
#include "masters/code_rules.h"

#include "data/schema_registry.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"

namespace vitalora {

const QString kSingleQuoteRefusal = QStringLiteral(
    "This Software Does Not Allow using ' (Single Quote),Please Don't Use it Again, This May Cause Fatal Errors");
const QString kSingleQuoteCaption = QStringLiteral("Don't Use '  (Single Quote)");

QString storedCode(const QString& code)
{
    return rightTrimmed(code);
}

bool holdsRefusedCodeCharacter(const QString& code)
{
    return code.contains(QLatin1Char('\''));
}

void showSingleQuoteRefusal()
{
    msgBox(kSingleQuoteRefusal, MsgButtons::Ok, MsgIcon::Critical, kSingleQuoteCaption);
}

QString codeWidthRefusal(const QString& code, const QString& table, const QString& column)
{
    const TableDef* t = schema().table(table);
    const ColumnDef* c = t ? t->column(column) : nullptr;
    // An unknown table or column, a column that is not text, or one without a width sets no limit.
    if (!c || !c->isText() || c->width <= 0)
        return {};
    // Trailing blanks do not count: at width 4 "AB12  " fits, while "AB123" is refused as having 5
    // characters.
    const QString stored = storedCode(code);
    if (stored.size() <= c->width)
        return {};
    return QStringLiteral("The code %1 has %2 characters: a code here may have at most %3.")
        .arg(stored)
        .arg(stored.size())
        .arg(c->width);
}

QString newCodeRefusal(const QString& code, std::initializer_list<const char*> tables, const QString& column)
{
    if (holdsRefusedCodeCharacter(code))
        return kSingleQuoteRefusal;
    // Tables are tried in the given order, and the first refusal ends the search.
    for (const char* table : tables) {
        const QString refusal = codeWidthRefusal(code, QString::fromLatin1(table), column);
        if (!refusal.isEmpty())
            return refusal;
    }
    return {};
}

}  // namespace vitalora
