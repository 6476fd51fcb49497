/*
 * Registers administrative procedures by name in the main procedure table and holds the dialogue
 * around each one. A procedure asks what it needs through message boxes, forms or a code list,
 * hands the data work to routines declared elsewhere, and then reports the outcome where it has
 * one. The work runs inside guardedProcedure, so a failure ends that procedure under its own name.
 * Nothing here keeps state between runs.
 */
#include "admin/admin_procedures.h"

#include "admin/data_checks.h"
#include "admin/old_records.h"
#include "core/modify_restrictions.h"
#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/conversions.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/table_creation.h"
#include "data/ui_ports.h"
#include "printing/report_runs.h"
#include "ui/code_validation.h"

namespace vitalora {

namespace {

constexpr const char* kNoTableName = "xx";   // matches no table: the list opens at once

// A list of the rows in the report viewer under its title, with two columns (caption, field and
// width each), every other option at its default.
void showTwoColumnReport(const SqlFragment& sql, const QString& title, const char* caption1, const char* field1,
                         int width1, const char* caption2, const char* field2, int width2)
{
    // The recordset stays in this function until showReportViewer returns, since the viewer is
    // given the open recordset and not a copy of the rows made here.
    Recordset rs = openRecordset(sql);
    reportColumnList columns;
    addReportColumn(columns, QString::fromLatin1(caption1), QString::fromLatin1(field1), width1);
    addReportColumn(columns, QString::fromLatin1(caption2), QString::fromLatin1(field2), width2);
    ReportRunOptions options;
    options.headings[0] = title;
    showReportViewer(columns, rs, options, false);
}

// A procedure's work: a failure is logged under its name and said, and the procedure ends.
template <typename Work> void guardedProcedure(const char* name, Work&& work)
{
    // There is no owning window to pass, as these procedures are started by name and not from a
    // form of their own.
    runHandler(nullptr, QString::fromLatin1(name), std::forward<Work>(work));
}

void selfDiagnosis()
{
    const MsgResult answer =
        msgBox(QStringLiteral("Do you want to run self diagnosis test "), MsgButtons::YesNo, MsgIcon::None, {}, 2);
    guardedProcedure("mnuslfdiagnose_Click", [answer] {
        // Earlier findings are cleared whatever the answer was, so a No also empties the previous
        // result; only the checks and the report depend on a Yes.
        clearSelfDiagnosis();
        if (answer != MsgResult::Yes)
            return;
        {
            // The inner block ends the wait display before the report opens; without it the
            // display would last as long as the viewer call.
            const auto wait = dialogs().showWait(QStringLiteral("Self Diagnosis"), {});
            runSelfDiagnosisChecks();
        }
        showTwoColumnReport(selfDiagnosisReportQuery(), QStringLiteral("Problematic Things"), "Item", "item", 20,
                            "Description", "Descr", 40);
    });
}

void dropLeftoverTables()
{
    guardedProcedure("dropTempTables", [] {
        // The pick list below reads TMPTABLIST, so the leftover tables have to be listed before
        // the lookup runs.
        listLeftoverWorkTables();
        CodeLookup lookup;
        lookup.kind = QStringLiteral("S");
        lookup.code = QString::fromLatin1(kNoTableName);
        lookup.keyField = QStringLiteral("NAme");
        lookup.table = QStringLiteral("TMPTABLIST");
        lookup.listQuery = SqlFragment(QStringLiteral("Select name,name as tabname from TMPTABLIST"));
        lookup.orderField = QStringLiteral("Name");
        lookup.orderChoices = QStringLiteral("Name");
        lookup.listCaption = QStringLiteral("Select tables to delete ");
        lookup.multiSelect = true;
        lookup.selectedCodes = std::make_shared<Collection<QString>>();
        const QString first = validateCode(lookup);
        QString outcome;
        if (!first.trimmed().isEmpty()) {
            // The returned code leads the list and the other selected ones follow, compared
            // without regard to case so that no table is named twice: "TMPA" returned with "tmpa"
            // and "TMPB" selected gives TMPA, TMPB. The collection counts from 1, hence the loop
            // up to and including its count.
            QStringList names{first};
            for (qsizetype i = 1; i <= lookup.selectedCodes->count(); ++i)
                if (!names.contains(lookup.selectedCodes->item(i), Qt::CaseInsensitive))
                    names.append(lookup.selectedCodes->item(i));
            outcome = droppedTablesText(dropWorkTables(names));
        }
        msgBox(outcome.isEmpty() ? QStringLiteral(" Done") : QStringLiteral(" Done\n") + outcome, MsgButtons::Ok,
               MsgIcon::Information);
    });
}

// Several gates come before the deletion, in this order: the permission, the run check form, the
// date form and a final question. A refusal at any of them returns before deleteOldRecords is
// called.
void deleteOld(OldRecords which, const char* name)
{
    // The role, then SYOPDELRECT: the routine's own row, asked again inside its transaction.
    if (!askMoneyAct(MoneyAct::DeleteOldRecords))
        return;
    guardedProcedure(name, [which] {
        // A result without "allowrun" gives an invalid QVariant, which reads as false, so closing
        // the form without an answer stops the run. The "ok" test on the date form works the same
        // way.
        if (!forms().open(QStringLiteral("FRMCHKRUN"), {}, true).value(QStringLiteral("allowrun")).toBool())
            return;
        const OldRecordTexts texts = oldRecordTexts(which);
        const QVariantMap chosen = forms().open(
            QStringLiteral("frmDateDelete"),
            {{QStringLiteral("cap"), texts.cap}, {QStringLiteral("formcap"), texts.formcap}}, true);
        if (!chosen.value(QStringLiteral("ok")).toBool())
            return;
        // The question, the deletion and the closing message all use this one value, so the user
        // confirms exactly the day that is applied.
        const QDate day = chosen.value(QStringLiteral("kvdate1")).toDate();
        if (msgBox(oldRecordsQuestion(which, day), MsgButtons::YesNo, MsgIcon::None, {}, 2) != MsgResult::Yes)
            return;
        // Declared outside the block so that the counts outlive the wait display, which must be
        // gone before the message appears.
        OldRecordsDeleted done;
        {
            const auto wait = dialogs().showWait(texts.formcap, {});
            done = deleteOldRecords(which, day);
        }
        msgBox(oldRecordsDeletedText(done, day));
    });
}

void removeSpaces(SpacedCodes which, const char* name)
{
    guardedProcedure(name, [which] {
        // The routine gets a bare pointer to the wait display; ownership stays here, and the
        // display lasts until the routine has returned.
        const auto wait = dialogs().showWait(QStringLiteral("Checking "), {});
        removeSpacesInCodes(which, wait.get());
    });
}

void unmappedLabCodes()
{
    guardedProcedure("showUnmappedLabCodes", [] {
        // The join drops codes that have no row in service, so the report can be shorter than
        // unmappedcodes.
        showTwoColumnReport(SqlFragment(QStringLiteral("select unmappedcodes.code,name from unmappedcodes,service "
                                                       "where unmappedcodes.code=service.code")),
                            QStringLiteral("Unmapped Zq Codes To That of Lab"), "Code", "code", 12, "Name", "name", 30);
    });
}

void restrictionsReport(const QVariantList& arguments)
{
    // QList::value gives an invalid QVariant when no argument was passed, so a missing kind
    // becomes empty text instead of an out-of-range access.
    const QString kind = arguments.value(0).toString();
    // The work captures kind by reference, which holds only while it runs before this function
    // returns.
    guardedProcedure(kRestrictionsReportProcedure, [&kind] {
        showTwoColumnReport(SqlFragment(QStringLiteral("select * from modirct where typ = ?"), {kind}),
                            QStringLiteral(" User wise Hidden controls while modification"), "User", "username", 25,
                            "Hidden Contols", "toHide", 25);
    });
}

}  // namespace

void registerAdminProcedures()
{
    const std::pair<const char*, std::function<void()>> procedures[] = {
        {"mnuslfdiagnose_Click", selfDiagnosis},
        {"dropTempTables", dropLeftoverTables},
        {"deleteOldDischargedPatients", [] { deleteOld(OldRecords::DischargedIpd, "deleteOldDischargedPatients"); }},
        {"deleteOldOpdRecords", [] { deleteOld(OldRecords::Opd, "deleteOldOpdRecords"); }},
        {"removeSpacesInDeptCodes", [] { removeSpaces(SpacedCodes::Departments, "removeSpacesInDeptCodes"); }},
        {"removeSpacesInServiceCodes", [] { removeSpaces(SpacedCodes::Services, "removeSpacesInServiceCodes"); }},
        {"showUnmappedLabCodes", unmappedLabCodes},
        {"writeTableDefinitions", [] { guardedProcedure("writeTableDefinitions", [] { writeTableDefinitionsFile(); }); }},
    };
    // Each registered function keeps its own copy of the procedure, because the array is local and
    // gone once registration ends. The arguments are discarded, as none of these procedures takes
    // any.
    for (const auto& [name, procedure] : procedures)
        mainProcedures().add(QString::fromLatin1(name), [procedure](const QVariantList&) { procedure(); });
    // Added outside the table because it reads its arguments, which the wrapper above would drop.
    mainProcedures().add(QString::fromLatin1(kRestrictionsReportProcedure), restrictionsReport);
}

}  // namespace vitalora
