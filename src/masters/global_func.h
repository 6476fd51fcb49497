#pragma once
// GlobalFunc, the check library of the entry engine: the members that master definitions name in
// their fields (cvalidate, cwhen, cvalid) and side-grid columns (colValidate, colValid), called
// by name with the arguments of masters/named_checks.h. Most look a typed code up in its code
// table and replace it by one that exists (or one picked from the search list); others check a
// new code is not taken yet, take one of a few letters, open a dialog, or complete a grid row.
// Every lookup and grid check answers True (correcting rather than refusing); the uniqueness
// checks, chkvalidtypePACKMAST and chkuniqueUser may refuse.

namespace vitalora {

// Fills globalFunc() with the members.
void registerGlobalFunc();

}  // namespace vitalora
