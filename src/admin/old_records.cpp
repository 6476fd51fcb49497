/*
 * Deletes old registrations up to a chosen day, renames department and service codes that hold a
 * space, and writes a text description of the database's tables. The deletion checks the day,
 * opens one transaction, asks the user's right inside it, leaves the removal to MoneyDoor and
 * commits last. The renaming walks the matching codes and hands each new code that is still free
 * to changeDeptCode or changeServiceCode. The table description is put together in memory from the
 * column catalogue before its file is opened.
 */
#include "admin/old_records.h"

#include "admin/code_changes.h"
#include "billing/money_door.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/private_files.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

#include <QLocale>
#include <QSaveFile>

namespace vitalora {

namespace {

// Codes hold no trailing blanks; a blank inside or in front is what goes.
QString withoutSpaces(const QString& code)
{
    QString out = code;
    out.remove(QLatin1Char(' '));
    return out;
}

// The lines of one table in "tabdef".
void describeTable(QStringList& lines, Connection& connection, const QString& table)
{
    // A table's block starts with these framing lines, goes on with one line per column and ends
    // with the closing lines below. The catalogue query's cells are read by position: 0 the name,
    // 1 the type, 2 the length, 3 the default, 4 whether null is allowed.
    lines << QStringLiteral("'''''' FOR ") + table << QStringLiteral("set colltab= new collection");
    Recordset rs = connection.select(SqlFragment(connection.dialect().columnCatalogueQuery(), {table}));
    lines << QStringLiteral(" create table ") + table + QStringLiteral(" ( ");
    const qsizetype columns = rs.recordCount();
    for (qsizetype n = 1; !rs.eof(); rs.moveNext(), ++n) {
        const QString type = nullToText(rs.value(1)).trimmed();
        QString line = QLatin1Char('[') + nullToText(rs.value(0)).trimmed() + QStringLiteral("] ") + type;
        const QString upper = type.toUpper();
        // These two types alone carry a length: a varchar column "code" of length 8 gives "[code]
        // varchar(8)".
        if (upper == u"CHAR" || upper == u"VARCHAR")
            line += QLatin1Char('(') + nullToText(rs.value(2)).trimmed() + QLatin1Char(')');
        const QVariant def = rs.value(3);
        // A null cell and the word NULL, in any case, both mean that the column has no default.
        if (!def.isNull() && nullToText(def).trimmed().toUpper() != u"NULL") {
            QString text = nullToText(def);
            // Single quotes become double and parentheses go, so a default of ('N') is written as
            // DEFAULT "N".
            text.replace(QLatin1Char('\''), QLatin1Char('"')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
            line += QStringLiteral(" DEFAULT ") + text;
        }
        line += nullToText(rs.value(4)).trimmed().toUpper() == u"YES" ? QStringLiteral(" null ")
                                                                          : QStringLiteral(" NOT null ");
        if (n < columns)
            line += QLatin1Char(',');
        lines << line;
    }
    lines << QStringLiteral(")") << QStringLiteral(" ")
          << QStringLiteral("changetableAccess (colltab,\"") + table + QStringLiteral("\")")
          << QStringLiteral("set colltab=nothing");
}

}  // namespace

OldRecordTexts oldRecordTexts(OldRecords which)
{
    if (which == OldRecords::DischargedIpd)
        return {QStringLiteral("Delete All discharged patient where admissions before "),
                QStringLiteral("Delete all discharged patients "),
                QStringLiteral("Are you sure you want to delete all discharge patients before ")};
    return {QStringLiteral("Delete All OPD  before "), QStringLiteral("Delete OPD patients "),
            QStringLiteral("Are you sure you want to delete all OPD records before ")};
}

QDateTime oldRecordsCutOff(const QDate& day)
{
    // This time is for display. deleteOldRecords works out its own bound, the midnight after the
    // day, so a row at 23:59:30 still belongs to the chosen day.
    return localDateTime(day, QTime(23, 59));
}

QString oldRecordsQuestion(OldRecords which, const QDate& day)
{
    // The C locale keeps the month's short name in English whatever the workstation's regional
    // settings are.
    return oldRecordTexts(which).question +
           QLocale::c().toString(oldRecordsCutOff(day), QStringLiteral("dd/MMM/yyyy h:mm"));
}

OldRecordsDeleted deleteOldRecords(OldRecords which, const QDate& lastDay)
{
    // Stops an invalid day before a bound is worked out from it and before a transaction is
    // opened.
    if (!lastDay.isValid())
        throw Error(err::InvalidProcedureCall, QStringLiteral("No date was chosen"));
    // The whole of the last day: up to the next midnight, its last minute included.
    const QDateTime end = localDateTime(lastDay.addDays(1), QTime(0, 0));
    // Lines, payments and registrations stand or fall together: a registration is never left
    // without its lines or a line without its registration.
    Transaction t;
    if (const QString refusal = moneyActRefusal(MoneyAct::DeleteOldRecords); !refusal.isEmpty())
        throw SaveRefused(refusal);
    const bool ipd = which == OldRecords::DischargedIpd;
    // For 31 March 2024 the bound passed is 1 April 2024 00:00. The dialog's caption goes along
    // without its trailing blank, and billsOPD is named as a further table for IPD only.
    const MoneyDoor::OldRegistrationsRemoved done = MoneyDoor::removeWholeRegistrations(
        ipd ? MoneyDoor::OldRegistrations::DischargedIpd : MoneyDoor::OldRegistrations::Opd, end,
        oldRecordTexts(which).formcap.trimmed(), ipd ? QStringList{QStringLiteral("billsOPD")} : QStringList{});
    t.commit();
    return {done.removed, done.kept};
}

QString oldRecordsDeletedText(const OldRecordsDeleted& done, const QDate& lastDay)
{
    QString text = QString::number(done.removed) + QStringLiteral(" registrations removed");
    // With 12 removed, 3 kept and 31 March 2024 this gives "12 registrations removed, 3 kept
    // because they hold money after 31/Mar/2024"; with none kept, the second half is left out.
    if (done.kept > 0)
        text += QStringLiteral(", ") + QString::number(done.kept) +
                QStringLiteral(" kept because they hold money after ") +
                QLocale::c().toString(lastDay, QStringLiteral("dd/MMM/yyyy"));
    return text;
}

QStringList removeSpacesInCodes(SpacedCodes which, WaitWindow* wait)
{
    const QString table = which == SpacedCodes::Departments ? QStringLiteral("DMAST") : QStringLiteral("service");
    // The pattern also matches codes whose only blanks are padding at the end; the loop passes
    // over those.
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select code from %1 where code like '% %' order by code").arg(table)));
    QStringList renamed;
    for (; !rs.eof(); rs.moveNext()) {
        // The code as stored goes to the rename; the right-trimmed form is for the wait window and
        // the comparison.
        const QString code = nullToText(rs.value(0));
        const QString shown = rightTrimmed(code);
        if (wait)
            wait->setText(QStringLiteral("Checking ") + shown);
        QString target = withoutSpaces(shown);
        // "LAB 1" gives "LAB1" and goes on. "LAB" followed by padding equals its target, and a
        // code of blanks alone leaves nothing to rename to, so both are skipped.
        if (target == shown || target.isEmpty())
            continue;
        // The lookup works on a copy, so target reaches the rename unchanged whatever the lookup
        // does to its argument.
        QString probe = target;
        if (!noRecordFound(QStringLiteral("S"), probe, QStringLiteral("code"), table))
            continue;   // the code without its spaces is taken: this one stays as it is
        const bool done = which == SpacedCodes::Departments ? changeDeptCode(code, target)
                                                            : changeServiceCode(code, target);
        // The list holds the new codes, and only those whose rename reported success.
        if (done)
            renamed.append(target);
    }
    return renamed;
}

QStringList tableDefinitionTables()
{
    return {QStringLiteral("bills"),    QStringLiteral("BILLTR"),   QStringLiteral("CONSMAST"),
            QStringLiteral("COUNTER"),  QStringLiteral("DISEASE"),  QStringLiteral("DMAST"),
            QStringLiteral("DTYPE"),    QStringLiteral("GSMAST"),   QStringLiteral("MEDIMAST"),
            QStringLiteral("PANEL"),    QStringLiteral("PANELTR"),  QStringLiteral("PATIENT"),
            QStringLiteral("PAYMENT"),  QStringLiteral("CONSDETL"), QStringLiteral("ROOMMAST"),
            QStringLiteral("ROOMTR"),   QStringLiteral("RTYPE"),    QStringLiteral("SERVICE"),
            QStringLiteral("SRTWISE"),  QStringLiteral("SYSTUN"),   QStringLiteral("ZQINFO"),
            QStringLiteral("USERROLE"), QStringLiteral("DTYPE"),    QStringLiteral("PAYTYPE"),
            QStringLiteral("SXMAS"),    QStringLiteral("RECPMAS"),  QStringLiteral("opdtype"),
            QStringLiteral("CONSSERV")};
}

QString tableDefinitionsText()
{
    Connection& connection = dbConnection();
    QStringList lines;
    for (const QString& table : tableDefinitionTables())
        describeTable(lines, connection, table);
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString writeTableDefinitionsFile()
{
    const QString path = programFile(QStringLiteral("tabdef"));
    // The whole text is built before the file is opened, so a failing catalogue query leaves an
    // existing "tabdef" alone.
    const QByteArray text = tableDefinitionsText().toUtf8();
    QSaveFile file(path);
    // QSaveFile replaces the old file at commit only; a failed open, a short write or a failed
    // commit raises the error and leaves the previous file in place.
    if (!openOwnerOnly(file, QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: ") + path);
    return path;
}

}  // namespace vitalora
