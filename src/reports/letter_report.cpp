/*
 * Reads the letters of a code range and lays them out for printing in two separate steps, so that
 * a caller can look at the rows before it builds a report over them.
 */
#include "reports/letter_report.h"

#include "data/queries.h"

namespace vitalora {

Recordset letterRows(const QString& firstCode, const QString& lastCode)
{
    // The condition that holds for every row lets each bound be added as " and ...", whether or
    // not the other one is there.
    SqlFragment sql(QStringLiteral("select code, descr, detail from LETMAS where 1 = 1"));
    if (!firstCode.trimmed().isEmpty())
        sql += SqlFragment(QStringLiteral(" and code >= ?"), {firstCode.trimmed()});
    if (!lastCode.trimmed().isEmpty())
        sql += SqlFragment(QStringLiteral(" and code <= ?"), {lastCode.trimmed()});
    sql += QStringLiteral(" order by code");
    return openRecordset(sql);
}

std::unique_ptr<Report> letterReport(const Recordset& rows)
{
    auto report = std::make_unique<Report>();
    report->setDataSource(rows);
    for (const char* area : {"RH", "PH", "PF", "RF"})
        report->Areas(QString::fromLatin1(area)).Sections(1).Height = 0;
    Section& band = report->Areas(QStringLiteral("D")).Sections(1);
    // The text reaches lowest, to 1872 + 5475 = 7347, just inside the 7350; a field made longer
    // needs a higher band.
    band.Height = 7350;
    struct Field {
        const char* name;
        const char* reference;
        int left, top, width, height;
    };
    for (const Field& f : {Field{"Text1", "{ado.code}", 1584, 144, 2880, 432},
                           Field{"Text2", "{ado.descr}", 1584, 864, 5616, 720},
                           Field{"Text3", "{ado.detail}", 1584, 1872, 5610, 5475}}) {
        ReportObject& object = band.AddFieldObject(QString::fromLatin1(f.reference), f.left, f.top);
        object.Name = QString::fromLatin1(f.name);
        object.Width = f.width;
        object.Height = f.height;
        object.Font.name = QStringLiteral("arial");
        object.Font.size = 8.25;
        object.HorAlignment = crystal::LeftAlign;
    }
    return report;
}

}  // namespace vitalora
