#include "printing/print_templates.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/transaction.h"
#include "data/xml_export.h"

namespace vitalora {

namespace {

const QString kTemplateTable = QStringLiteral("BILLSETT");

}  // namespace

std::optional<PrintTemplate> loadPrintTemplate(const QString& code)
{
    const Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select * from BILLSETT where code = ?"), {code.trimmed()}));
    if (rs.eof())
        return std::nullopt;
    auto text = [&rs](const char* column) { return nullToText(rs.value(QString::fromLatin1(column))); };
    auto number = [&rs](const char* column) { return toNumber(rs.value(QString::fromLatin1(column))); };
    PrintTemplate tpl;
    tpl.code = text("code");
    tpl.deschead = text("deschead");
    tpl.descnxthead = text("descnxthead");
    tpl.descbody = text("descbody");
    tpl.descfoot = text("descfoot");
    tpl.descOTHER = text("descOTHER");
    tpl.descnxtfoot = text("descnxtfoot");
    tpl.lastpgfooter = text("lastpgfooter");
    tpl.detlen = number("detlen");
    tpl.pgln = number("pgln");
    tpl.pgtop = number("pgtop");
    tpl.pglft = number("pglft");
    tpl.lastpgftln = number("lastpgftln");
    return tpl;
}

void savePrintTemplate(const PrintTemplate& tpl)
{
    // The delete and the insert stand or fall together: a failed insert keeps the old template.
    Transaction transaction;
    executeQuery(SqlFragment(QStringLiteral("delete from BILLSETT where code = ?"), {tpl.code.trimmed()}));
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("code"), tpl.code);
    addUpdateField(row, QStringLiteral("descfoot"), tpl.descfoot);
    addUpdateField(row, QStringLiteral("descbody"), tpl.descbody);
    addUpdateField(row, QStringLiteral("deschead"), tpl.deschead);
    addUpdateField(row, QStringLiteral("descOTHER"), tpl.descOTHER);
    addUpdateField(row, QStringLiteral("descnxthead"), tpl.descnxthead);
    addUpdateField(row, QStringLiteral("descnxtfoot"), tpl.descnxtfoot);
    addUpdateField(row, QStringLiteral("lastpgfooter"), tpl.lastpgfooter);
    addUpdateField(row, QStringLiteral("detlen"), tpl.detlen);
    addUpdateField(row, QStringLiteral("pgln"), tpl.pgln);
    addUpdateField(row, QStringLiteral("pgtop"), tpl.pgtop);
    addUpdateField(row, QStringLiteral("pglft"), tpl.pglft);
    addUpdateField(row, QStringLiteral("lastpgftln"), tpl.lastpgftln);
    updatedatatable(kTemplateTable, QStringLiteral("I"), row);
    transaction.commit();
}

QString plainLines(const QString& stored)
{
    return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString storedLines(const QString& plain)
{
    return QString(plain).replace(u'\n', QStringLiteral("\r\n"));
}

void exportPrintTemplates()
{
    exportTableXml(kTemplateTable);
}

}  // namespace vitalora
