#pragma once
// The one rule for a new master code, shared by Add Service and the code checks of the entry
// forms: a code holds no single quote (the uniqueness lookups read it as a back-quote, so the code
// looked up would not be the code saved) and no more characters than its column (the save would cut
// it, so the code saved would not be the code looked up). The check and the save use one value:
// storedCode.

#include <QString>
#include <initializer_list>

namespace vitalora {

// The code as it is looked up and saved: without trailing blanks (a char column keeps none).
QString storedCode(const QString& code);

// Whether the code holds a character no code may hold (a single quote).
bool holdsRefusedCodeCharacter(const QString& code);
// The message and its caption for such a code, as every code box shows them.
extern const QString kSingleQuoteRefusal;
extern const QString kSingleQuoteCaption;
void showSingleQuoteRefusal();

// Why the code does not fit the column table.column of the schema (empty: it fits, or the schema
// gives the column no width).
QString codeWidthRefusal(const QString& code, const QString& table, const QString& column);

// Both rules for a new code going into column of each table: the first refusal, empty when the
// code may be used.
QString newCodeRefusal(const QString& code, std::initializer_list<const char*> tables, const QString& column);

}  // namespace vitalora
