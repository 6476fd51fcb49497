# Fails when a source of src/ writes a money table outside the apply step (src/billing/money_apply.cpp, and
# money_apply_writers.cpp beside it for the recounts and the writers that need no row checks).
#
#   cmake -DSOURCE_DIR=<src> [-DSTAMP=<file>] [-DPENDING=<list>] -P tools/check_money_door.cmake
#
# The money tables are PAYMENT, BILLTR, CONSDETL, PAYADJUST and BILLS. A write is a statement
# `insert into T` (or `insert or ... into`, `replace into`), `delete from T`, `update T set` (or
# `update or ... T`, `update only T`; BILLS: only when its set list names one of its money columns,
# alone or in a `(a, b) =` list; the edit and finalize marks stay free), `merge into T`, `truncate T`
# and `alter table T`, and a table or view made under a money table's name or a table renamed to it
# (`create [temp] [virtual] table|view [schema.]T`, `rename to T`: a temporary one hides the money
# table), matched as whole names in any case, over adjacent string literals and line
# breaks, comments inside a statement (/* */), quotes around a name and a schema before it, and
# every call of the record writer
# (updatedatatable, callUpdateDataTable, insertRecords) or an updatable recordset (openRecordset with
# a lock other than read-only, Connection::select(..., true)) whose table is T. Comment lines are
# passed over. Every write outside the door is named with its file and line. A table known only at
# run time is refused at run time by the data layer and the engine (data/money_writes.h). The
# columns of BILLS are the schema registry's list (src/data/schema/tables_billing.cpp). The setting
# that the engine's wall reads on PostgreSQL (vitalora.money_permit) is named only by the permit
# and the schema upgrade's triggers.

cmake_policy(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_money_door: SOURCE_DIR is needed")
endif()

# The apply step: the one code that checks and writes every change of the money tables (the door's
# operations build their changes and hand them to it).
set(door_pattern "^billing/money_apply(_writers)?\\.cpp$")

# Writers allowed outside the door, each with its reason.
set(exceptions
  # The schema upgrade's table rebuild copies a table's rows unchanged into the table built anew,
  # and its column additions alter the money tables; data sits below billing, and neither changes
  # any money.
  data/schema_upgrade.cpp
)

# The files that may name the permit's setting: the permit itself and the triggers that read it.
set(permit_files data/money_writes.cpp data/schema_upgrade.cpp)

# Every file is checked. PENDING given on the command line names files to pass over (the check's
# own test).
set(pending "")
if(DEFINED PENDING)
  set(pending ${PENDING})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/source_statements.cmake)

set(tables "(payment|billtr|consdetl|payadjust|bills)")
set(tables_but_bills "(payment|billtr|consdetl|payadjust)")
# The money columns of BILLS, as the schema registry declares them.
set(registry "${CMAKE_CURRENT_LIST_DIR}/../src/data/schema/tables_billing.cpp")
file(READ "${registry}" registry_text)
string(REGEX MATCH "money-columns-begin(.*)money-columns-end" registry_columns "${registry_text}")
string(REGEX MATCHALL "QStringLiteral\\(\"[a-z_0-9]+\"\\)" registry_columns "${CMAKE_MATCH_1}")
list(TRANSFORM registry_columns REPLACE "QStringLiteral\\(\"([a-z_0-9]+)\"\\)" "\\1")
if(NOT registry_columns)
  message(FATAL_ERROR "check_money_door: no money columns of BILLS found in ${registry}")
endif()
list(JOIN registry_columns "|" bills_money)
set(bills_money "(${bills_money})")

set(patterns
  "${before}(insert${sep}(or${sep}[a-z]+${sep})?|replace${sep})into${sep}${tables}${after}"
  "${before}delete${sep}(\\*${sep})?from${sep}${tables}${after}"
  "${before}update${sep}((or${sep}[a-z]+|only)${sep})?${tables_but_bills}${sep}([a-z_][a-z0-9_]*${sep})?set${after}"
  "${before}update${sep}((or${sep}[a-z]+|only)${sep})?bills${sep}([a-z_][a-z0-9_]*${sep})?set${sep}[^;]*"
  "${before}merge${sep}into${sep}(only${sep})?${tables}${after}"
  "${before}truncate${sep}(table${sep})?(only${sep})?${tables}${after}"
  "${before}alter${sep}table${sep}(only${sep})?${tables}${after}"
  "${before}create${sep}((temp|temporary)${sep})?(virtual${sep})?(table|view)${sep}(if${sep}not${sep}exists${sep})?${tables}${after}"
  "${before}rename${sep}to${sep}${tables}${after}"
  "${before}(updatedatatable|callupdatedatatable|insertrecords)[ \t\r\n]*\\([ \t\r\n]*(qstringliteral\\([ \t\r\n]*)?\"${tables}\""
  "${before}openrecordset[ \t\r\n]*\\([^;]*from${sep}${tables}${after}[^;]*adlock(optimistic|pessimistic|batchoptimistic)"
  "\\.select[ \t\r\n]*\\([^;]*from${sep}${tables}${after}[^;]*,[ \t\r\n]*true[ \t\r\n]*\\)"
)

# An update of BILLS counts only when its set list's own columns, up to its condition, name a money
# column; every other statement found counts.
function(bills_write_counts statement counts)
  if(statement MATCHES "^update${sep}((or${sep}[a-z]+|only)${sep})?bills${sep}")
    string(REGEX REPLACE "^update${sep}((or${sep}[a-z]+|only)${sep})?bills${sep}([a-z_][a-z0-9_]*${sep})?set" "" set_list "${statement}")
    string(REGEX REPLACE "${before}where${after}.*" "" set_list "${set_list}")
    if(NOT set_list MATCHES "(^|[^a-z0-9_.])${bills_money}[ \t\r\n]*=([^=]|$)" AND
       NOT set_list MATCHES "\\([^()]*(^|[^a-z0-9_.])${bills_money}([^a-z0-9_][^()]*)?\\)[ \t\r\n]*=")
      set(${counts} FALSE PARENT_SCOPE)
    endif()
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(problems "")
foreach(source IN LISTS sources)
  if(source IN_LIST pending)
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${source} text)
  string(TOLOWER "${text}" text)
  if(text MATCHES "money_permit" AND NOT source IN_LIST permit_files)
    string(REGEX REPLACE "money_permit.*" "" head "${text}")
    string(REGEX REPLACE "[^\n]" "" breaks "${head}")
    string(LENGTH "${breaks}" count)
    math(EXPR count "${count} + 1")
    string(APPEND problems "  src/${source}:${count}: names the money permit's setting\n")
  endif()
  if(source MATCHES "${door_pattern}" OR source IN_LIST exceptions)
    continue()
  endif()
  if(NOT text MATCHES "(payment|billtr|consdetl|payadjust|bills)")
    continue()
  endif()
  source_statement_text(text "${text}" "${tables}")
  foreach(pattern IN LISTS patterns)
    report_statements(problems "${text}" "${pattern}" "${source}" bills_write_counts)
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Writes of the money tables outside the money door (src/billing/money_door*), or the money "
                      "permit's setting named:\n${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
