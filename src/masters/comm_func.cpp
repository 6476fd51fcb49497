/*
 * Fills the commfunc library with field checks that forms call by name. Two tables describe the
 * simple ones, choices from a fixed list and code lookups, and a loop turns each row into a
 * closure; the uniqueness tests are written as functions. By convention argument 0 is the form,
 * argument 1 the control and argument 2 an optional parameter. A check answers True to accept, and
 * it may rewrite the control's text on the way. registerCommFunc has to run before a form calls
 * one of these checks.
 */
#include "masters/comm_func.h"

#include "masters/account_masters.h"
#include "data/connection.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "masters/check_helpers.h"
#include "masters/code_rules.h"
#include "masters/entry_form.h"

#include <QRegularExpression>

namespace vitalora {

namespace {

const char* const kBlank = "Cannot enter blank value here ";

// ---- choice checks -------------------------------------------------------------------------------

// When a choice check looks at the text at all; otherwise it accepts.
enum class ActsWhen { Always, NotBlank, Adding, Enabled };

struct Choice {
    const char* member;
    ActsWhen when;
    // Must be written in capitals, because the typed text is converted to capitals before it is
    // compared.
    QStringList accepted;
    const char* blankMessage;   // an empty text is refused with this, untouched; nullptr: no such rule
    const char* message;
    bool empties;               // a refused text is emptied
};

// Rows without a blank message still refuse an empty text if they act on it: chkYesNo finds ""
// missing from its list and shows its ordinary message. chkdorc accepts it, since it acts only on
// text that is not blank.
const Choice kChoices[] = {
    {"chkYesNo", ActsWhen::Always, {"Y", "N"}, nullptr, "Please Enter Yes/No (Y/N)", false},
    {"chkamt", ActsWhen::Always, {"Y", "N"}, kBlank, "Can only enter Y or N here ", true},
    {"chkamtp", ActsWhen::Always, {"Y", "N"}, kBlank, "Can only enter Y or N here ", true},
    {"chkdorc", ActsWhen::NotBlank, {"C", "D"}, nullptr, "Can only enter C or D here ", true},
    {"chkvalforbillty", ActsWhen::Adding, {"C", "N"}, kBlank, "Can only enter (C)haracter  or  (N)umeric ", true},
    {"chkfontbold", ActsWhen::Enabled, {"Y", "N"}, nullptr, "FontBOld (Y)YES/(N)NO", false},
    {"chklabtype", ActsWhen::Enabled, {"LABEL", "LINE"}, nullptr, "Enter Label Type (LABEL)/(LINE)", false},
    {"chkcaptype", ActsWhen::Enabled, {"CAPTION", "VALUE"}, nullptr, "Enter  Cap Type (CAPTION)/(VALUE)", false},
    {"chktypesaletax", ActsWhen::Always, {"C", "L", "T", "E", "F"}, nullptr,
     "Please enter one of the following :-  C (for Central) or L (for Local)or T(for Tax Paid) or E(for "
     "Exports)or F(for Sale Transfer)",
     true},
};

bool choiceActs(const Choice& c, const NamedCallArgs& args, const QObject* control)
{
    switch (c.when) {
    case ActsWhen::Always: return true;
    case ActsWhen::NotBlank: return !controlText(control).trimmed().isEmpty();
    // Only this case needs argument 0 to be an entry form; the others look at the control alone or
    // at nothing.
    case ActsWhen::Adding: return entryForm(args)->addnew;
    case ActsWhen::Enabled: return isEnabled(control);
    }
    return true;
}

void addChoice(const Choice& c)
{
    // The row is captured by value, so the closure does not depend on the caller's reference.
    commFunc().add(latin(c.member), [c](NamedCallArgs& args) -> QVariant {
        QObject* control = argObject(args, 1);
        if (!choiceActs(c, args, control))
            return true;
        // Tests for empty, not for blank: in chkamt, "" gets the blank message and is left alone,
        // while "  " goes on to the list, is refused there and is emptied.
        if (c.blankMessage && controlText(control).isEmpty()) {
            msgBox(latin(c.blankMessage));
            return false;
        }
        const QString upper = controlText(control).toUpper();
        // Written back before the test, so "y" is stored as "Y", and a refused text that is not
        // emptied stays visible in capitals.
        setControlText(control, upper);
        if (c.accepted.contains(upper))
            return true;
        msgBox(latin(c.message));
        if (c.empties)
            setControlText(control, QString());
        return false;
    });
}

// ---- uniqueness of a new code --------------------------------------------------------------------

// The refusals every new code of the form's table meets first: an apostrophe, a blank code, a code
// longer than the table's CODE column. True: refused.
bool refusedNewCode(const dbformgrid& form, const QString& typed)
{
    // The order decides which message appears when several rules are broken: a lone apostrophe is
    // reported as such before any width is considered.
    if (holdsRefusedCodeCharacter(typed)) {
        showSingleQuoteRefusal();
        return true;
    }
    if (typed.trimmed().isEmpty()) {
        msgBox(latin(kBlank), MsgButtons::Ok, MsgIcon::Information);
        return true;
    }
    // The form's own table sets the limit; if the schema gives its CODE column no width, no length
    // is refused here.
    if (const QString refusal = codeWidthRefusal(typed, form.tabname, QStringLiteral("CODE")); !refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Information);
        return true;
    }
    return false;
}

QVariant chkunique(NamedCallArgs& args)
{
    dbformgrid* form = entryForm(args);
    // When an existing record is edited its code is already in the table, and the test would find
    // the record itself.
    if (!form->addnew)
        return true;
    QObject* control = argObject(args, 1);
    if (refusedNewCode(*form, controlText(control)))
        return false;
    return acceptNewCode(*form, control, QStringLiteral("CODE"));
}

QVariant chkuniqueService(NamedCallArgs& args)
{
    const dbformgrid* form = entryForm(args);
    if (!form->addnew)
        return true;
    const QString typed = controlText(argObject(args, 1));
    // Runs before the lookups, so neither table is queried for a code that is refused anyway.
    if (refusedNewCode(*form, typed))
        return false;
    // A service code is also a bill line's item code: it must be free among services and consultants.
    const std::pair<const char*, const char*> tables[] = {{"service", " already exists In Service Table"},
                                                          {"Consmast", " already exists In Consultant Table"}};
    // Services are searched first, so a code held by both tables is reported for the service
    // table. Unlike chkunique, a taken code is refused outright, with no offer to show the record.
    for (const auto& [table, suffix] : tables) {
        if (codeTaken(latin(table), QStringLiteral("CODE"), typed.trimmed())) {
            msgBox(QStringLiteral("This value ") + typed + latin(suffix), MsgButtons::Ok, MsgIcon::Information);
            return false;
        }
    }
    return true;
}

QVariant REMchkCodesforbill(NamedCallArgs& args)
{
    if (!entryForm(args)->addnew)
        return false;
    QObject* control = argObject(args, 1);
    const QString typed = controlText(control);
    if (typed.isEmpty()) {
        msgBox(latin(kBlank));
        focus(control);
        return false;
    }
    // The lookup gets a copy, so the message below can still quote the text exactly as typed.
    QString code = typed;
    if (!noRecordFound(QStringLiteral("S"), code, QStringLiteral("CODE"), QStringLiteral("billhdma"))) {
        msgBox(QStringLiteral("This value ") + typed + QStringLiteral(" already exists "));
        setControlText(control, QString());
        focus(control);
    }
    return false;
}

// ---- code lookups --------------------------------------------------------------------------------

const char* const kSearch = "Search form";

// The fixed lookups; each answers True. addFunction: called when the list would be empty, handed
// the entry form.
struct CommLookup {
    Lookup lookup;
    // An empty string means none; it must not be a null pointer, because addLookup reads its first
    // character.
    const char* addFunction;
};

// The guard decides what a blank text does: with EnabledNotBlank, as in chkAreaCode, the check
// accepts without a lookup, while with Enabled, as in chkAcodelinksale, the blank still goes to
// validateCode.
const CommLookup kLookups[] = {
    {{"chkAreaCode", true, LookupGuard::EnabledNotBlank, "CODE", "AREA", "select * from area", "CODE", "CODE`NAME", "", kSearch}, ""},
    {{"chkfldform", true, LookupGuard::EnabledNotBlank, "CODE", "SALEMASTER", "select * from salemaster ", "CODE", "CODE`NAME", "",
      "Choose Sale Tax Form Type..."}, ""},
    {{"chkLabourType", true, LookupGuard::NotBlank, "code", "lbrtyp", "select * from lbrtyp", "Name", "Code`Name", "", kSearch}, ""},
    {{"chkCCode", true, LookupGuard::EnabledNotBlank, "CODE", "CLIENT", "select * from client ", "CODE", "CODE`NAME", "",
      "Choose Party Group..."}, "addGrpClient"},
    // chkstaxcatgvalidate also lets the word ALL through (registered below).
    {{"chkstaxcatgvalidate", true, LookupGuard::EnabledNotBlank, "code", "STAX", "select code,name from stax", "name", "code`name", "",
      kSearch}, ""},
    {{"CHKCODEPARTYSTAX", true, LookupGuard::Enabled, "code", "CLIENT", "select code,name from client ", "name", "code`name", "",
      "Select ledger ACCOUNT"}, ""},
    {{"CHKCNOTEPARTYSTAX", true, LookupGuard::Enabled, "code", "CLIENT", "select code,name from client ", "name", "code`name", "",
      "Select ledger ACCOUNT"}, ""},
    {{"CHKSTAXHEADPARTYSTAX", true, LookupGuard::Enabled, "code", "STAX", "select code,name from stax ", "name", "code`name", "",
      "Select Sales Tax Head"}, ""},
    {{"chkAcodelinksale", true, LookupGuard::Enabled, "CODE", "CLIENT", "select * from Client", "CODE", "CODE`NAME", "", kSearch}, ""},
    {{"chkTaxCatlinksale", true, LookupGuard::Enabled, "CODE", "STAX", "select * from STAX", "CODE", "CODE`NAME", "", kSearch}, ""},
    {{"chkformlinksale", true, LookupGuard::EnabledNotBlank, "CODE", "SALEMASTER", "select * from SALEMASTER", "CODE", "CODE`NAME", "",
      kSearch}, ""},
};

void addLookup(const CommLookup& c)
{
    // Worked out once at registration, so the member name is not compared on each call.
    const bool allowsAll = latin(c.lookup.member) == u"chkstaxcatgvalidate";
    commFunc().add(latin(c.lookup.member), [c, allowsAll](NamedCallArgs& args) -> QVariant {
        QObject* control = argObject(args, 1);
        const QString typed = controlText(control);
        if (!guardHolds(c.lookup.guard, control, typed))
            return true;
        // "all" and " All " both pass, and the text is left as typed.
        if (allowsAll && typed.trimmed().compare(u"ALL", Qt::CaseInsensitive) == 0)
            return true;
        CodeLookup lookup = codeLookup(c.lookup, typed);
        // The form is handed over only together with an add function; chkCCode is the one row that
        // has it.
        if (*c.addFunction) {
            lookup.addFunction = latin(c.addFunction);
            lookup.callingForm = argObject(args, 0);
        }
        // The result of validateCode replaces the text, so the control can end up with a different
        // code from the one typed.
        setControlText(control, validateCode(lookup));
        return true;
    });
}

// Accepts letters, digits and underscores, not starting with a digit: "dmast" and "_t1" pass,
// while "", "1t", "a b" and "x.dmast" do not.
bool isPlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// chkfd and chkfdempty: the lookup written in the field definition. Only a text parameter, which
// comes from a definition in code, is read; its table and key column must be plain names.
void addParameterLookup(const char* member, LookupGuard guard)
{
    commFunc().add(latin(member), [guard](NamedCallArgs& args) -> QVariant {
        QObject* control = argObject(args, 1);
        const QString typed = controlText(control);
        const QVariant parameter = args.value(2);
        // With no text parameter there is nothing to look up, and the field is accepted as it
        // stands.
        if (!guardHolds(guard, control, typed) || parameter.typeId() != QMetaType::QString)
            return true;
        const FieldLookupParameter p = parseFieldLookupParameter(parameter.toString());
        // A bad name is a mistake in the field definition and not in the typing, so it raises an
        // error instead of showing a refusal.
        if (!isPlainName(p.table) || !isPlainName(p.keyField))
            throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"),
                        QStringLiteral("commfunc.chkfd"));
        CodeLookup lookup;
        lookup.kind = p.kind;
        lookup.code = typed;
        lookup.keyField = p.keyField;
        lookup.table = p.table;
        lookup.listQuery = SqlFragment(p.listQuery);
        lookup.orderField = p.orderField;
        lookup.orderChoices = p.orderChoices;
        lookup.condition = SqlFragment(p.condition);
        lookup.listCaption = p.caption;
        lookup.addFunction = p.addFunction;
        lookup.callingForm = argObject(args, 0);
        // Becomes null if the control is not a widget.
        lookup.returnControl = qobject_cast<QWidget*>(control);
        setControlText(control, validateCode(lookup));
        return true;
    });
}

}  // namespace

FieldLookupParameter parseFieldLookupParameter(const QString& parameter)
{
    const QString bar = QStringLiteral("|");
    auto token = [&](int n) { return nthToken(n, parameter, bar); };
    // Tokens 2 and 8 are not read: "a|b|c|d|e|f|g|h|i|j|k" yields a, c, d, e, f, g, i, j, k. The
    // values fill the struct by position, so its member order must match this line.
    return {token(1), token(3), token(4), token(5), token(6), token(7), token(9), token(10), token(11)};
}

bool chkTableexist(const QString& table, Connection* connection)
{
    try {
        // A null connection selects the application's own one.
        return (connection ? *connection : dbConnection()).tableExists(table);
    } catch (const Error&) {
        // False therefore means either that the table is absent or that the question failed with
        // an Error; callers cannot tell the two apart.
        return false;
    }
}

void registerCommFunc()
{
    for (const Choice& c : kChoices)
        addChoice(c);
    for (const CommLookup& c : kLookups)
        addLookup(c);
    // The two differ only in the guard: chkfd also looks up a blank text, chkfdempty accepts it
    // untouched.
    addParameterLookup("chkfd", LookupGuard::Enabled);
    addParameterLookup("chkfdempty", LookupGuard::EnabledNotBlank);
    commFunc().add(QStringLiteral("chkunique"), chkunique);
    commFunc().add(QStringLiteral("chkuniqueService"), chkuniqueService);
    commFunc().add(QStringLiteral("REMchkCodesforbill"), REMchkCodesforbill);
    commFunc().add(QStringLiteral("chGrpArea"), [](NamedCallArgs&) -> QVariant { return false; });
    commFunc().add(QStringLiteral("chkTableexist"), [](NamedCallArgs& args) -> QVariant {
        return chkTableexist(args.value(0).toString());
    });
    // The account masters' checks are registered along with these, so one call at startup covers
    // both sets.
    registerAccountMasterChecks();
}

}  // namespace vitalora
