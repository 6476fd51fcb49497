#pragma once
// Keyboard text macros (macrotable): the key names the macros window offers, and reading and
// storing the text of one modifier and key. The window is in text_macros_form.h.

#include <QString>
#include <QStringList>

namespace vitalora {

// "CTRL-1" to "CTRL-9", then "CTRL-A" to "CTRL-Z".
QStringList macroKeyNames();

struct MacroKey {
    QString modifier;   // the text before the first "-"
    QString key;        // the text after it, up to the next "-"
};
MacroKey splitMacroKey(const QString& keyName);

// The stored text of the key; an empty text when there is none (or it is Null).
QString loadMacroText(const MacroKey& key);
// Replaces the key's row (modifier and key trimmed) by one holding the text, in one transaction.
void saveMacroText(const MacroKey& key, const QString& text);

}  // namespace vitalora
