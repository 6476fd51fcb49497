#pragma once
// The one place that knows every part of the program: it registers every form the program opens by
// name and installs the multiple-select picker, before the first Main (tests that run Main call it
// too).

namespace vitalora {

void registerProgramForms();

}  // namespace vitalora
