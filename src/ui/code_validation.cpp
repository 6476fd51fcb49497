#include "ui/code_validation.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/schema_registry.h"
#include "data/text_utils.h"
#include "ui/form_runner.h"
#include "ui/function_libraries.h"
#include "ui/search_list_form.h"

#include <QComboBox>
#include <QLineEdit>

#include <optional>

namespace vitalora {

namespace {

MultiSelectPicker& installedPicker()
{
    static MultiSelectPicker picker;
    return picker;
}

// The joined values of the current row: a back-quote before each requested value. lenient: a name
// that is not a column of the row gives the back-quote alone; otherwise it raises the recordset's
// error.
QString joinedValues(const Recordset& rs, const Collection<QVariant>& names, bool lenient)
{
    QString joined;
    for (const auto& entry : names) {
        const QString name = entry.value.toString().trimmed();
        joined += QLatin1Char('`');
        if (lenient && rs.fieldIndex(name) < 0)
            continue;
        const QVariant value = rs.value(name);
        if (!isNull(value))
            joined += nullToText(value);
    }
    return joined;
}

Collection<QVariant>& requireFields(const CodeLookup& lookup)
{
    if (!lookup.fields)
        throw Error(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"),
                    QStringLiteral("validateCode"));
    return *lookup.fields;
}

// The nested single-choice call that validates a code taken from the chosen codes.
QString validateChosen(const CodeLookup& lookup, const QString& code)
{
    CodeLookup single;
    single.kind = lookup.kind;
    single.code = code;
    single.keyField = lookup.keyField;
    single.table = lookup.table;
    single.listQuery = lookup.listQuery;
    single.orderField = lookup.orderField;
    single.orderChoices = lookup.orderChoices;
    single.fetchFields = lookup.fetchFields;
    single.fields = lookup.fields;
    single.condition = lookup.condition;
    single.listCaption = lookup.listCaption;
    single.addFunction = lookup.addFunction;
    single.callingForm = lookup.callingForm;
    single.connection = lookup.connection;
    return validateCode(single);
}

QString takeFirst(Collection<QString>& codes)
{
    const QString first = codes.item(1);
    codes.remove(1);
    return first;
}

// The columns read with a found code: the key and the values asked (the name, when one value is
// asked) where the master's registry names them all, else every column.
QString askedColumns(const CodeLookup& lookup)
{
    if (!lookup.fetchFields)
        return lookup.keyField;
    const TableDef* table = schema().table(lookup.table);
    if (!table || !lookup.fields)
        return QStringLiteral("*");
    QStringList asked;
    if (lookup.fields->count() == 1)
        asked.append(QStringLiteral("name"));
    else
        for (const auto& entry : *lookup.fields)
            asked.append(entry.value.toString().trimmed());
    QStringList columns{lookup.keyField};
    for (const QString& column : asked) {
        if (!table->column(column))
            return QStringLiteral("*");
        if (!columns.contains(column, Qt::CaseInsensitive))
            columns.append(column);
    }
    return table->column(lookup.keyField) ? columns.join(QStringLiteral(", ")) : QStringLiteral("*");
}

// Those columns and the kept ones after them.
QString fetchedColumns(const CodeLookup& lookup)
{
    const QString asked = askedColumns(lookup);
    return lookup.keptColumns.isEmpty() ? asked : asked + QStringLiteral(", ") + lookup.keptColumns;
}

// The code as the master holds it: the key as stored, and the row's values when asked; nothing
// when the master has no such row. The row is read once, its key with it.
std::optional<QString> foundDirectly(CodeLookup& lookup)
{
    Recordset row = selectByKey(lookup.kind, lookup.code, lookup.keyField, lookup.table, fetchedColumns(lookup),
                                lookup.condition, lookup.connection);
    if (row.eof())
        return std::nullopt;
    if (!lookup.keptColumns.isEmpty())
        lookup.foundRow = std::make_shared<Recordset>(row);
    if (!lookup.fetchFields)
        return nullToText(row.value(0));
    // A key that names no column of the row (an expression) is read on its own.
    const QString stored = row.fieldIndex(lookup.keyField) >= 0
                               ? nullToText(row.value(lookup.keyField))
                               : storedKeyValue(lookup.kind, lookup.code, lookup.keyField, lookup.table,
                                                lookup.condition, lookup.connection);
    Collection<QVariant>& fields = requireFields(lookup);
    if (fields.count() == 1)
        fields.add(row.value(QStringLiteral("name")));
    else
        fields.add(joinedValues(row, fields, true));
    row.close();
    return stored;
}

// The list was empty: the add-new function, when one is named. Its errors end the lookup; what
// failed is logged and said.
void callAddFunction(const CodeLookup& lookup)
{
    const QString name = lookup.addFunction.trimmed();
    if (name.isEmpty())
        return;
    NamedCallArgs args = addFunctionArguments(nullptr, nullptr, lookup.returnControl);
    runGuarded(
        [&] {
            if (globalFunc().has(name))
                globalFunc().call(name, args);
            else if (commFunc().has(name))
                commFunc().call(name, args);
        },
        [&](const Error& e) { tellAddFailure(e, name); });
}

QString chooseSeveral(CodeLookup& lookup, Recordset& rows)
{
    if (!installedPicker())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The form MULSEL is not available"),
                    QStringLiteral("validateCode"));
    MultiSelectRequest request;
    request.EDITCOL = lookup.editColumns.get();
    request.TMPCONN = lookup.connection;
    request.coll_AlreadySelectedItemsinCaseofMultiple = lookup.preselectedCodes.get();
    request.TAGNAME = lookup.memoryTag;
    request.QUERY = lookup.listQuery;
    request.prevvalue = lookup.code;
    request.addfunc = lookup.addFunction;
    request.currord = lookup.orderField;
    request.ordstr = lookup.orderChoices;
    request.codefld = lookup.codeColumn;
    request.rs2 = &rows;
    request.retcoll = lookup.selectedCodes.get();
    request.deflens = lookup.columnWidths;
    request.caption = lookup.listCaption;
    installedPicker()(request);
    rows.close();
    if (lookup.selectedCodes->isEmpty())
        return {};
    return validateChosen(lookup, takeFirst(*lookup.selectedCodes));
}

QString chooseOne(CodeLookup& lookup, Recordset& rows)
{
    auto list = std::make_unique<lISTfORM>();
    list->TMPCONN = lookup.connection;
    list->deflens = lookup.columnWidths;
    list->rs1 = &rows;
    list->inchkfl = true;
    list->ordstr = lookup.orderChoices;
    list->sqlquery = lookup.listQuery;
    list->prevvalue = lookup.code;
    list->corder = lookup.orderField;
    // The list's direction follows the rows', so that type-ahead searches them the right way.
    list->ordtype = lookup.orderDirection.trimmed().compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0
                        ? QStringLiteral("DESC")
                        : QStringLiteral("ASC");
    list->TAGNAME = lookup.memoryTag;
    list->setWindowTitle(lookup.listCaption);
    list->funccall = lookup.addFunction;
    list->callform = lookup.callingForm;
    list->retcontrol = lookup.returnControl;
    list->formloadx();
    runModal(list.get());

    if (list->newadd) {
        if (!lookup.returnControl)
            throw Error(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"),
                        QStringLiteral("validateCode"));
        const QString added = controlText(lookup.returnControl);
        list->unload();
        list.reset();
        rows.close();
        CodeLookup again = lookup;
        again.code = added;
        again.escaped = false;
        again.preselectedCodes.reset();
        return validateCode(again);
    }

    QString result = rows.eof() || rows.bof() ? QString() : nullToText(rows.value(lookup.keyField));
    if (list->isEscapePress) {
        lookup.escaped = true;
        result.clear();
    }
    list->unload();
    list.reset();
    if (lookup.fetchFields && !lookup.escaped) {
        Collection<QVariant>& fields = requireFields(lookup);
        fields.add(joinedValues(rows, fields, false));
    }
    rows.close();
    return result;
}

}  // namespace

void installMultiSelectPicker(MultiSelectPicker picker)
{
    installedPicker() = std::move(picker);
}

QString controlText(const QObject* control)
{
    if (!control)
        return {};
    if (auto* line = qobject_cast<const QLineEdit*>(control))
        return line->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    return control->property("text").toString();
}

QString validateCode(CodeLookup& lookup)
{
    if (!lookup.connection)
        lookup.connection = &dbConnection();
    lookup.kind = lookup.kind.toUpper();

    // Codes chosen before are taken out one by one, without the picker.
    if (lookup.multiSelect) {
        if (!lookup.selectedCodes)
            lookup.selectedCodes = std::make_shared<Collection<QString>>();
        if (!lookup.selectedCodes->isEmpty())
            lookup.code = validateChosen(lookup, takeFirst(*lookup.selectedCodes));
    }

    // A code the master holds.
    lookup.code = quoteToTick(lookup.code);
    if (const std::optional<QString> stored = foundDirectly(lookup))
        return *stored;

    // The pick list's rows.
    QString orderBy = lookup.orderField;
    if (lookup.orderField.contains(QStringLiteral("||"))) {
        orderBy = splitPart(1, lookup.orderField, QStringLiteral("||"));
        lookup.orderField = splitPart(2, lookup.orderField, QStringLiteral("||"));
    }
    if (lookup.orderDirection.isEmpty())
        lookup.orderDirection = QStringLiteral(" ASC ");
    Recordset rows;
    openRecordset(rows,
                  lookup.listQuery + QStringLiteral(" order by ") + orderBy + QStringLiteral(" ") + lookup.orderDirection,
                  adOpenStatic, adLockReadOnly, lookup.connection);

    // Nothing to choose from.
    if (rows.recordCount() == 0) {
        callAddFunction(lookup);
        return {};
    }
    return lookup.multiSelect ? chooseSeveral(lookup, rows) : chooseOne(lookup, rows);
}

QString validateMasterCode(QObject* form, const QString& code, const QString& keyField, const QString& table,
                           const QString& listQuery, const QString& orderField, const QString& columns,
                           const SqlFragment& condition, const QString& caption)
{
    CodeLookup lookup;
    lookup.code = code;
    lookup.keyField = keyField;
    lookup.table = table;
    lookup.listQuery = SqlFragment(listQuery);
    lookup.orderField = orderField;
    lookup.orderChoices = columns;
    lookup.condition = condition;
    lookup.listCaption = caption;
    lookup.callingForm = form;
    return validateCode(lookup);
}

}  // namespace vitalora
