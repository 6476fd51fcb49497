#include "masters/add_service.h"

#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"

namespace vitalora {

namespace {

const QString kDepartments = QStringLiteral("dmast");

}  // namespace

bool serviceCodeTaken(const QString& code)
{
    QString value = rightTrimmed(code);   // a char column keeps no trailing blanks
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
    Transaction transaction;
    const QString type = entry.departmentType.trimmed();
    QString master;
    if (type == u"1")
        master = QStringLiteral("gsmast");
    else if (type == u"2")
        master = QStringLiteral("medimast");
    else if (type == u"3")
        master = QStringLiteral("consmast");
    if (!master.isEmpty()) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("code"), entry.code);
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
    addUpdateField(service, QStringLiteral("code"), entry.code);
    addUpdateField(service, QStringLiteral("name"), entry.name);
    addUpdateField(service, QStringLiteral("grp"), entry.department);
    addUpdateField(service, QStringLiteral("type"), entry.departmentType);
    addUpdateField(service, QStringLiteral("rate"), entry.rate);
    updatedatatable(QStringLiteral("service"), QStringLiteral("I"), service);
    transaction.commit();
}

}  // namespace vitalora
