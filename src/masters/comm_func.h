#pragma once
// commfunc, the second check library of the entry engine, called by name with the arguments of
// masters/named_checks.h when GlobalFunc has no member of the name, and by the master-hook
// dispatcher as "chk" + action + tag. Its members:
// - choice checks: the text upper-cased and one of a few values (chkYesNo, chkamt, chkamtp,
//   chkdorc, chkvalforbillty, chkfontbold, chklabtype, chkcaptype, chktypesaletax);
// - uniqueness of a new code: chkunique (in the form's own table, with a jump to the existing
//   record) and chkuniqueService (free in SERVICE and CONSMAST);
// - code lookups that replace the typed code by a stored one or one picked from the search list
//   (chkAreaCode, chkfldform, chkLabourType, chkCCode, the sales-tax and link lookups, and chkfd /
//   chkfdempty, whose lookup is written in the field definition's parameter);
// - REMchkCodesforbill and chGrpArea, which always refuse, and the table probe chkTableexist.

#include <QString>
#include <QVariant>

namespace vitalora {

class Connection;

// The lookup that a chkfd / chkfdempty parameter describes: tokens separated by "|", read by
// position from 1 (a position past the last token reads as the last token).
struct FieldLookupParameter {
    QString kind;           // 1: "S" a text code, anything else a number
    QString keyField;       // 3
    QString table;          // 4
    QString listQuery;      // 5
    QString orderField;     // 6
    QString orderChoices;   // 7, back-quote separated
    QString condition;      // 9, joined to the key test
    QString caption;        // 10
    QString addFunction;    // 11
};
FieldLookupParameter parseFieldLookupParameter(const QString& parameter);

// True when the table exists on the connection (the main one when null); False on any error.
bool chkTableexist(const QString& table, Connection* connection = nullptr);

// Fills commFunc() with the members.
void registerCommFunc();

}  // namespace vitalora
