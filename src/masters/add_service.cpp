/*
 * Creates a billable service together with the master row its department type asks for. The entry
 * passes newServiceRefusal first, which returns the first broken rule and the box it concerns;
 * saveNewService then writes the rows in one transaction. The code goes through the same
 * conversion in the uniqueness check and in the save, so the value looked up is the value stored.
 */
#include "masters/add_service.h"

#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/transaction.h"
#include "masters/code_rules.h"

namespace vitalora {

namespace {

const QString kDepartments = QStringLiteral("dmast");

// The master table that a department's type calls for; empty for none.
QString serviceMasterTable(const QString& departmentType)
{
    const QString type = departmentType.trimmed();
    if (type == u"1")
        return QStringLiteral("gsmast");
    if (type == u"2")
        return QStringLiteral("medimast");
    if (type == u"3")
        return QStringLiteral("consmast");
    // Type 4 and an empty or unknown type end here; saveNewService then writes the SERVICE row
    // alone.
    return {};
}

}  // namespace

QString serviceCodeRefusal(const QString& code)
{
    // SERVICE and every master it goes into beside it.
    return newCodeRefusal(code, {"service", "gsmast", "medimast", "consmast"}, QStringLiteral("code"));
}

bool serviceCodeTaken(const QString& code)
{
    QString value = storedCode(code);
    return !noRecordFound(QStringLiteral("S"), value, QStringLiteral("code"), QStringLiteral("service"));
}

QString departmentName(const QString& code)
{
    return lookupByCode(code, kDepartments, nullptr, nullptr, QStringLiteral("Name"));
}

QString departmentType(const QString& code)
{
    return lookupField(QStringLiteral("code"), code, kDepartments, QStringLiteral("type"));
}

ServiceRefusal newServiceRefusal(const NewService& entry)
{
    if (entry.code.trimmed().isEmpty())
        return {QStringLiteral("First Enter the service code"), false};
    // Blank and malformed codes are turned away before serviceCodeTaken looks the code up in
    // SERVICE.
    if (const QString refusal = serviceCodeRefusal(entry.code); !refusal.isEmpty())
        return {refusal, false};
    if (entry.department.trimmed().isEmpty())
        return {QStringLiteral("First Enter the Deptt. code"), true};
    if (serviceCodeTaken(entry.code))
        return {QStringLiteral("This Code Already Exists,Give Some other code or press Esc to Exit"), false};
    if (entry.departmentType.trimmed() == u"4")
        return {QStringLiteral("Rooms are added in the Room Master: choose a department that is not a room department"),
                true};
    return {};
}

void saveNewService(const NewService& entry)
{
    // Repeated for callers that skip newServiceRefusal; the throw comes before the transaction
    // starts, so there is nothing to undo.
    if (const QString refusal = serviceCodeRefusal(entry.code); !refusal.isEmpty())
        throw Error(err::InvalidProcedureCall, refusal);
    const QString code = storedCode(entry.code);   // the value the uniqueness check looked up
    Transaction transaction;
    const QString type = entry.departmentType.trimmed();
    const QString master = serviceMasterTable(type);
    // Type "2", for example, inserts a MEDIMAST row with a single blank as its pack, then the
    // SERVICE row with the same code, name, group and rate.
    if (!master.isEmpty()) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("code"), code);
        addUpdateField(row, QStringLiteral("name"), entry.name);
        addUpdateField(row, QStringLiteral("grp"), entry.department);
        addUpdateField(row, QStringLiteral("rate"), entry.rate);
        if (type == u"1")
            addUpdateField(row, QStringLiteral("comm"), QString());
        else if (type == u"2")
            addUpdateField(row, QStringLiteral("pack"), QStringLiteral(" "));
        updatedatatable(master, QStringLiteral("I"), row);
    }
    RecordBuffer service;
    addUpdateField(service, QStringLiteral("code"), code);
    addUpdateField(service, QStringLiteral("name"), entry.name);
    addUpdateField(service, QStringLiteral("grp"), entry.department);
    addUpdateField(service, QStringLiteral("type"), entry.departmentType);
    addUpdateField(service, QStringLiteral("rate"), entry.rate);
    updatedatatable(QStringLiteral("service"), QStringLiteral("I"), service);
    // A throw from either insert skips this call, and neither row is then kept.
    transaction.commit();
}

}  // namespace vitalora
