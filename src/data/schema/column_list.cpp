/*
 * Turns column definitions into "name,definition" texts; the overload for literals converts them
 * and hands them to the QStringList one. With a patnoWidth of 12, " Patno $patno" becomes
 * "Patno,Patno char(12)".
 */
#include "data/schema/column_list.h"

#include "data/app_state.h"

namespace vitalora {

QStringList columnList(const QStringList& definitions)
{
    const QString patnoType = QStringLiteral("char(%1)").arg(app().patnoWidth);
    QStringList out;
    out.reserve(definitions.size());
    for (const QString& d : definitions) {
        QString text = d.trimmed();
        text.replace(QStringLiteral("$patno"), patnoType);
        // The name ends at the first space, so a tab there would be taken into it.
        const QString name = text.section(u' ', 0, 0);
        out.append(name + u',' + text);
    }
    return out;
}

QStringList columnList(std::initializer_list<const char*> definitions)
{
    QStringList texts;
    texts.reserve(qsizetype(definitions.size()));
    for (const char* d : definitions)
        texts.append(QString::fromLatin1(d));
    return columnList(texts);
}

}  // namespace vitalora
