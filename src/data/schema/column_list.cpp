#include "data/schema/column_list.h"

#include "data/app_state.h"

namespace vitalora {

QStringList columnList(std::initializer_list<const char*> definitions)
{
    const QString patnoType = QStringLiteral("char(%1)").arg(app().patnoWidth);
    QStringList out;
    out.reserve(qsizetype(definitions.size()));
    for (const char* d : definitions) {
        QString text = QString::fromLatin1(d).trimmed();
        text.replace(QStringLiteral("$patno"), patnoType);
        const QString name = text.section(u' ', 0, 0);
        out.append(name + u',' + text);
    }
    return out;
}

}  // namespace vitalora
