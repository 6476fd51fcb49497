#pragma once
// Procedures that menu commands and other parts call by name (open...Master, launch..., the print
// routines, the maintenance commands named <control>_Click). The parts that own them add them at
// start-up; a caller below the owner's folder reaches it through this registry alone.

#include "data/name_registry.h"

#include <QVariantList>

namespace vitalora {

using MainProcedures = NameRegistry<void(const QVariantList& arguments)>;
MainProcedures& mainProcedures();

}  // namespace vitalora
