#include "ui/wait_texts.h"

namespace vitalora {

QString msgformMainLine(const QString& tname)
{
    return QStringLiteral("Importing Table ") + tname.toUpper() + QStringLiteral("...");
}

bool msgformShowsFooter(const QString& ftrcaption)
{
    return !ftrcaption.trimmed().isEmpty();
}

QString nextSpinnerText(const QString& current)
{
    if (current == QStringLiteral("/"))
        return QStringLiteral("-");
    if (current == QStringLiteral("-"))
        return QStringLiteral("\\");
    if (current == QStringLiteral("\\"))
        return QStringLiteral("_");
    if (current == QStringLiteral("_"))
        return QStringLiteral("/");
    return current;
}

}  // namespace vitalora
