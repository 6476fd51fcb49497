#pragma once
// The administration procedures of the main window, called by name through mainProcedures():
//   mnuslfdiagnose_Click        Self Diagnosis: the question "Do you want to run self diagnosis
//                               test ", Errdesc emptied whatever the answer, on Yes the checks
//                               (data_checks.h) and the report "Problematic Things"; also run by
//                               the bill printing when a bill and its lines disagree
//   dropTempTables              the leftover work tables offered in a multiple choice, the chosen
//                               ones dropped, " Done" with what became of each
//   deleteOldDischargedPatients, deleteOldOpdRecords
//                               managers only, setting SYOPDELRECT Y, the administrator challenge,
//                               the day from frmDateDelete and the question, then one transaction
//                               (old_records.h)
//   removeSpacesInDeptCodes, removeSpacesInServiceCodes
//                               the codes renamed without their spaces, under the wait window
//   showUnmappedLabCodes        the codes the lab link met without a lab test code, with names
//   writeTableDefinitions       "tabdef" in the program folder
//   showModifyRestrictionsReport
//                               the modification restrictions of one kind (its argument, "O" or
//                               "I"): users and hidden fields in the report viewer
// No menu item calls the last seven. A failure ends the procedure with its message, never the
// program.

namespace vitalora {

void registerAdminProcedures();

}  // namespace vitalora
