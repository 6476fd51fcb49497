#include "masters/opened_forms.h"

#include "data/error.h"
#include "data/ui_ports.h"

namespace vitalora {

QString groupRtfUnderline(const QString& rtf)
{
    if (!rtf.contains(QStringLiteral("\\ulnone"), Qt::CaseInsensitive))
        return rtf;
    QString text = rtf;
    text.replace(QStringLiteral("\\ulnone"), QStringLiteral("\\uuulnone"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("\\ul"), QStringLiteral("{\\ul"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("\\uuulnone"), QStringLiteral("\\ulnone}"), Qt::CaseInsensitive);
    return text;
}

QString editRichText(const QString& rtf, const QString& caption)
{
    const QString editor = QStringLiteral("frmRichtxt");
    if (!forms().isBuilt(editor))
        throw Error(err::InvalidProcedureCall, QStringLiteral("The rich-text editor is not available yet."), editor);
    const QVariantMap back = forms().open(
        editor, {{QStringLiteral("txtrtf"), rtf}, {QStringLiteral("caption"), caption}}, true);
    return groupRtfUnderline(back.value(QStringLiteral("txtrtf"), rtf).toString());
}

void showMasterPrint(const SqlFragment& query, const QVariantList& columns, const SqlFragment& where,
                     const QString& defaultOrder, const QString& caption)
{
    const QString print = QStringLiteral("frmdbformPrint");
    if (!forms().isBuilt(print))
        throw Error(err::InvalidProcedureCall, QStringLiteral("The master list print is not available yet."), print);
    forms().open(print,
                 {{QStringLiteral("FROMMASTERFORM"), true},
                  {QStringLiteral("mastercoll"), columns},
                  {QStringLiteral("masterdeforder"), defaultOrder},
                  {QStringLiteral("masterQry"), query.text},
                  {QStringLiteral("masterQryValues"), query.values},
                  {QStringLiteral("masterwherecl"), where.text},
                  {QStringLiteral("masterwhereclValues"), where.values},
                  {QStringLiteral("mastercaption"), caption}},
                 false);
}

}  // namespace vitalora
