/*
 * Turns the form's typform into a mode, and uses that mode to choose the table a new code is
 * tested against and the rename that runs.
 */
#include "masters/code_change.h"

#include "admin/code_changes.h"
#include "data/queries.h"
#include "data/text_utils.h"

namespace vitalora {

CodeChangeMode codeChangeMode(const QString& typform)
{
    // Blanks and case are ignored, so " d " also selects departments.
    if (typform.trimmed().toUpper() == u"D")
        return {true, QStringLiteral("DMAST"), QStringLiteral("select code,name from DMAST"),
                QStringLiteral("Choose Departmnet to Change")};
    return {false, QStringLiteral("service"), QStringLiteral("select code,name,grp from service"),
            QStringLiteral("Choose service to Change")};
}

bool codeIsFree(const CodeChangeMode& mode, const QString& code)
{
    // Only the right end is trimmed: "AB  " is looked up as "AB", while " AB" keeps its leading
    // blank.
    QString value = rightTrimmed(code);   // a char column keeps no trailing blanks
    return noRecordFound(QStringLiteral("S"), value, QStringLiteral("Code"), mode.table);
}

bool changeCode(const CodeChangeMode& mode, const QString& oldCode, const QString& newCode)
{
    return mode.departments ? changeDeptCode(oldCode, newCode) : changeServiceCode(oldCode, newCode);
}

}  // namespace vitalora
