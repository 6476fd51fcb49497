#pragma once
// Registers the forms of print templates and expressions by name (command help, text macros,
// template editor, field picker, alignment dialog and the two value prompts) and the text writer's
// printer-ready dialog and draft preview.

namespace vitalora {

void registerPrintingForms();

}  // namespace vitalora
