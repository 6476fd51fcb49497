#include "ui/tag_memo.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"

namespace vitalora {

void deleteTagRows(const QString& tagName)
{
    dbConnection().execute(SqlFragment(QStringLiteral("DELETE FROM TAGMEMO WHERE tagname = ?"), {tagName}));
}

void insertTagRow(const QString& tagName, const QString& tagType, const QString& value)
{
    dbConnection().execute(SqlFragment(QStringLiteral("INSERT INTO TAGMEMO (tagname, tagtype, tagval) VALUES (?, ?, ?)"),
                                       {tagName, tagType, value}));
}

std::optional<QString> readTagValue(const QString& tagName)
{
    const Recordset rs =
        dbConnection().select(SqlFragment(QStringLiteral("SELECT tagval FROM TAGMEMO WHERE tagname = ?"), {tagName}));
    if (rs.eof())
        return std::nullopt;
    return nullToText(rs.value(0));
}

void rememberTagValue(const QString& tagName, const QVariant& value)
{
    RecordBuffer buffer;
    addUpdateField(buffer, QStringLiteral("TAGNAME"), tagName);
    addUpdateField(buffer, QStringLiteral("TAGVAL"), value);
    QString key = tagName;
    if (noRecordFound(QStringLiteral("S"), key, QStringLiteral("tagname"), QStringLiteral("tagmemo")))
        updatedatatable(QStringLiteral("TAGMEMO"), QStringLiteral("I"), buffer);
    else
        updatedatatable(QStringLiteral("TAGMEMO"), QStringLiteral("U"), buffer,
                        SqlFragment(QStringLiteral("TAGNAME = ?"), {tagName}));
}

QList<std::pair<QString, QString>> readTagRowsStartingWith(const QString& prefix)
{
    QString pattern = prefix;
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    pattern += QLatin1Char('%');
    Recordset rs = dbConnection().select(SqlFragment(
        QStringLiteral("SELECT tagname, tagval FROM TAGMEMO WHERE tagname LIKE ? ESCAPE '\\' ORDER BY tagname"), {pattern}));
    QList<std::pair<QString, QString>> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.append({nullToText(rs.value(0)), nullToText(rs.value(1))});
    return rows;
}

}  // namespace vitalora
