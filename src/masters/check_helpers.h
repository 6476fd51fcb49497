#pragma once
// What the two check libraries (GlobalFunc, commfunc) share: the description of a code lookup on a
// field (where the typed code is looked for, what the search list offers, when the check acts),
// the small moves on the field's control, and the uniqueness test of a new record's code.

#include "ui/code_validation.h"
#include "ui/function_libraries.h"

#include <QString>

namespace vitalora {

class dbformgrid;

// When a check acts on its control: always, when enabled, when the trimmed text is not blank,
// both, or enabled with a blank text.
enum class LookupGuard { None, Enabled, NotBlank, EnabledNotBlank, EnabledBlank };

// One code lookup: where the typed code is looked for and what the search list offers.
struct Lookup {
    const char* member;
    bool answersTrue;
    LookupGuard guard;
    const char* key;
    const char* table;
    const char* listQuery;
    const char* order;
    const char* orders;      // back-quote separated
    const char* condition;   // joined to the existence test
    const char* caption;
};

inline QString latin(const char* s)
{
    return QString::fromLatin1(s);
}

bool isEnabled(const QObject* control);
void setControlText(QObject* control, const QString& value);
void focus(QObject* control);
bool guardHolds(LookupGuard guard, const QObject* control, const QString& typed);
// validateCode's arguments for the lookup of the code.
CodeLookup codeLookup(const Lookup& l, const QString& code);
// Element 0 as the entry form; error 91 when it is not one.
dbformgrid* entryForm(const NamedCallArgs& args);

// Whether a row of the table holds the code in the column, apostrophes read as back-quotes (the
// test of noRecordFound), through the connection's kept statements: a new code is tested every
// time a code field is left.
bool codeTaken(const QString& table, const QString& column, const QString& code);

// The uniqueness test of the code typed into control while form adds a new record, after the
// blank and apostrophe tests: accepted when no row of the form's table holds it in column;
// otherwise an updatable form refuses ("This value ... already exists "), and any other form offers
// to show the existing record ("... Do you want to view Details"): No refuses, Yes abandons the new
// record, puts the form on the existing row and accepts.
bool acceptNewCode(dbformgrid& form, QObject* control, const QString& column);

}  // namespace vitalora
