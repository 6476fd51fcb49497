#pragma once
// The expression function library of print templates and report headings (DYNFUNC): the template
// variables of one print, and the r_ functions that expressions call by name ("{'tavo'@'6'|r_padl}").
// Every function takes the five argument texts of its expression and returns one text. The
// functions live in one registry keyed by name (any letter case), filled when first used.

#include "data/collection.h"
#include "data/name_registry.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>

namespace vitalora {

// The argument texts of a call: position 0 the running value, 1 to 4 those after "@", "#", "$"
// and "%".
using ExpressionArgs = std::array<QString, 5>;

class DYNFUNC;
using ExpressionFunctions = NameRegistry<QString(DYNFUNC&, const ExpressionArgs&)>;

// The r_ functions. A name it lacks raises error 438.
ExpressionFunctions& expressionFunctions();
// Puts the registry back to the library's own functions.
void registerExpressionFunctions();

class DYNFUNC {
public:
    DYNFUNC();

    // The template variables, by name (any letter case). A caller may put its own collection here
    // so that variables outlive the object (the report writers' valcoll).
    std::shared_ptr<Collection<QString>> varcoll;
    // The names given to addvarcoll, in order, repeats included.
    QStringList varcollkeys;

    // A quoted literal's value: the text itself, or, when it holds "^", the variable named between
    // the first "^" and the next one (or the end), trimmed; an empty text for an absent variable.
    QString getval(const QString& STR1) const;
    // Sets a variable (replacing its value) and lists its name in varcollkeys.
    void addvarcoll(const QString& colcode, const QVariant& colval);
    // Sets a variable without listing it (r_addvar).
    void setVariable(const QString& name, const QString& value);
    // A variable's value; an empty text when absent.
    QString variable(const QString& name) const;

    // Calls an r_ function by name; error 438 when there is none. Other failures raise their error.
    QString call(const QString& name, const ExpressionArgs& args);
};

// Settings that hold a password or a secret rule; r_gettunval never prints them.
bool isSecretSetting(const QString& code);

}  // namespace vitalora
