/*
 * Keeps one registry for the whole process, built on the first call.
 */
#include "data/main_procedures.h"

namespace vitalora {

MainProcedures& mainProcedures()
{
    static MainProcedures procedures(QStringLiteral("MDIForm1"));
    return procedures;
}

}  // namespace vitalora
