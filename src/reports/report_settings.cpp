/*
 * Expands the shared flag list once in each function, turning member names into text, so a flag
 * added to VITALORA_REPORT_FLAGS appears in both results with no edit here.
 */
#include "reports/report_settings.h"

namespace vitalora {

QStringList repSettings::setFlags() const
{
    QStringList names;
#define VITALORA_REPORT_FLAG_SET(name) \
    if (name)                          \
        names << QStringLiteral(#name);
    VITALORA_REPORT_FLAGS(VITALORA_REPORT_FLAG_SET)
#undef VITALORA_REPORT_FLAG_SET
    return names;
}

QStringList reportFlagNames()
{
    QStringList names;
#define VITALORA_REPORT_FLAG_NAME(name) names << QStringLiteral(#name);
    VITALORA_REPORT_FLAGS(VITALORA_REPORT_FLAG_NAME)
#undef VITALORA_REPORT_FLAG_NAME
    return names;
}

}  // namespace vitalora
