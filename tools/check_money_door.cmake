# Fails when a source of src/ writes a money table outside the apply step (src/billing/money_apply.cpp, and
# money_apply_writers.cpp beside it for the recounts and the writers that need no row checks).
#
#   cmake -DSOURCE_DIR=<src> [-DSTAMP=<file>] [-DPENDING=<list>] -P tools/check_money_door.cmake
#
# The money tables are PAYMENT, BILLTR, CONSDETL, PAYADJUST and BILLS. A write is a statement
# `insert into T` (or `insert or ... into`, `replace into`), `delete from T`, `update T set` (or
# `update or ... T`, `update only T`; BILLS: only when its set list names one of its money columns,
# alone or in a `(a, b) =` list; its labels stay free), `merge into T`, `truncate T`
# and `alter table T`, and a table or view made under a money table's name or a table renamed to it
# (`create [temp] [virtual] table|view [schema.]T`, `rename to T`: a temporary one hides the money
# table), matched as whole names in any case, over adjacent string literals and line
# breaks, comments inside a statement (/* */), quotes around a name and a schema before it, and
# every call of the record writer
# (updatedatatable, callUpdateDataTable, insertRecords) or an updatable recordset (openRecordset with
# a lock other than read-only, Connection::select(..., true)) whose table is T. Comment lines are
# passed over. Every write outside the door is named with its file and line. A table known only at
# run time is refused at run time by the data layer and the engine (data/money_writes.h). The
# money tables' columns and BILLS' labels are read from the schema registry's declaration
# (src/data/schema/tables_billing.cpp): every column of BILLS not declared a label is money.
# Outside src/billing a write of BILLS' labels is named too unless the list below names its file and
# column. In src/billing and src/data outside the registry, a braced list (of a QStringList, an
# initializer, an array) or a << chain of two or more quoted column names of one money table is
# named: a rule that such a list would decide is the declaration's. The setting that the engine's
# wall reads on PostgreSQL (vitalora.money_permit) is named only by the permit and the schema
# upgrade's triggers.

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

# The number of line breaks in a text.
function(line_breaks out text)
  string(REGEX REPLACE "[^\n]" "" breaks "${text}")
  string(LENGTH "${breaks}" count)
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# The next match of the pattern in the caller's rest: found (empty when there is none) and head,
# the text before it; rest goes on after it.
function(take_match pattern)
  string(REGEX MATCH "${pattern}" match "${rest}")
  set(found "${match}" PARENT_SCOPE)
  if(match STREQUAL "")
    return()
  endif()
  string(FIND "${rest}" "${match}" at)
  string(SUBSTRING "${rest}" 0 ${at} text_before)
  string(LENGTH "${match}" length)
  math(EXPR past "${at} + ${length}")
  string(SUBSTRING "${rest}" ${past} -1 text_after)
  set(head "${text_before}" PARENT_SCOPE)
  set(rest "${text_after}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/source_statements.cmake)

set(tables "(payment|billtr|consdetl|payadjust|bills)")
set(tables_but_bills "(payment|billtr|consdetl|payadjust)")
# The money tables' columns and labels, as the schema registry declares them: each table's
# definition and declaration stand between its "// money-table T" and "// money-table-end" lines.
# Every column of BILLS that is not declared a label is money.
set(registry "${CMAKE_CURRENT_LIST_DIR}/../src/data/schema/tables_billing.cpp")
file(READ "${registry}" registry_text)
set(declared_tables "")
set(rest "${registry_text}")
while(TRUE)
  string(FIND "${rest}" "// money-table " at)
  if(at EQUAL -1)
    break()
  endif()
  string(SUBSTRING "${rest}" ${at} -1 rest)
  string(REGEX MATCH "^// money-table ([A-Z]+)" head "${rest}")
  set(table "${CMAKE_MATCH_1}")
  string(TOLOWER "${table}" table)
  string(FIND "${rest}" "// money-table-end" end)
  if(table STREQUAL "" OR end EQUAL -1)
    message(FATAL_ERROR "check_money_door: a money-table block of ${registry} has no table or no end")
  endif()
  string(SUBSTRING "${rest}" 0 ${end} block)
  string(SUBSTRING "${rest}" ${end} -1 rest)
  string(REGEX MATCHALL "\"[A-Za-z_][A-Za-z0-9_]* (\\$patno|char|varchar|memo|int|float|datetime)[ (]" defined "${block}")
  list(TRANSFORM defined REPLACE "^\"([A-Za-z0-9_]+) .*" "\\1")
  string(REGEX MATCHALL "\\{\"[A-Za-z0-9_]+\",[^\"{}]*R::Label" labelled "${block}")
  list(TRANSFORM labelled REPLACE "^\\{\"([A-Za-z0-9_]+)\".*" "\\1")
  list(TRANSFORM defined TOLOWER)
  list(TRANSFORM labelled TOLOWER)
  list(APPEND columns_of_${table} ${defined})
  list(APPEND labels_of_${table} ${labelled})
  list(APPEND declared_tables ${table})
endwhile()
list(REMOVE_DUPLICATES declared_tables)
foreach(table payment billtr consdetl payadjust bills)
  if(NOT table IN_LIST declared_tables OR NOT columns_of_${table})
    message(FATAL_ERROR "check_money_door: no columns of ${table} found in ${registry}")
  endif()
endforeach()
set(bills_money_columns ${columns_of_bills})
list(REMOVE_ITEM bills_money_columns ${labels_of_bills})
if(NOT labels_of_bills OR NOT bills_money_columns)
  message(FATAL_ERROR "check_money_door: no labels or money columns of BILLS found in ${registry}")
endif()
list(JOIN bills_money_columns "|" bills_money)
set(bills_money "(${bills_money})")
list(JOIN labels_of_bills "|" bills_labels)
set(bills_labels "(${bills_labels})")

# The writes of BILLS outside src/billing, each of labels only, and why they stand where they are.
# Any other is named: a write of a BILLS label outside the billing module is made here or not at all.
set(bills_label_writers
  # The finalise marks of the IPD bills (their own menu's right).
  "ipd/bill/bill_finalize.cpp:finalize"
  # The surgery save holds the bill row by rewriting its hold unchanged.
  "ipd/bill/surgery.cpp:locked"
  # A bill number changed, and the bills of the old number held first.
  "ipd/bill/bill_adjustments.cpp:billno"
  # The maintenance commands: the OPD cards' numbers and expiry, a discharged bill's date.
  "core/maintenance_commands.cpp:cardno"
  "core/maintenance_commands.cpp:billdate"
  "core/maintenance_commands.cpp:cardexp"
)

# The folders where a list of a money table's column names would decide a rule: only the registry
# keeps such lists (SQL text that names the columns it reads or writes is no list).
set(list_folders "^(billing|data)/")
set(registry_files "^data/(schema/|schema_registry\\.)")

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

# An update of BILLS counts when its set list's own columns, up to its condition, name a money
# column, or, outside the billing module, a label the list above does not name for its file (the
# caller's source); every other statement found counts.
function(bills_write_counts statement counts)
  if(NOT statement MATCHES "^update${sep}((or${sep}[a-z]+|only)${sep})?bills${sep}")
    return()
  endif()
  string(REGEX REPLACE "^update${sep}((or${sep}[a-z]+|only)${sep})?bills${sep}([a-z_][a-z0-9_]*${sep})?set" "" set_list "${statement}")
  string(REGEX REPLACE "${before}where${after}.*" "" set_list "${set_list}")
  if(set_list MATCHES "(^|[^a-z0-9_.])${bills_money}[ \t\r\n]*=([^=]|$)" OR
     set_list MATCHES "\\([^()]*(^|[^a-z0-9_.])${bills_money}([^a-z0-9_][^()]*)?\\)[ \t\r\n]*=")
    return()
  endif()
  if(NOT source MATCHES "^billing/")
    string(REGEX MATCHALL "(^|[^a-z0-9_.])${bills_labels}[ \t\r\n]*=([^=]|$)" assigned "${set_list}")
    list(TRANSFORM assigned REPLACE "^[^a-z0-9_]*([a-z0-9_]+).*" "\\1")
    foreach(column IN LISTS assigned)
      if(NOT "${source}:${column}" IN_LIST bills_label_writers)
        return()
      endif()
    endforeach()
  endif()
  set(${counts} FALSE PARENT_SCOPE)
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
    line_breaks(count "${head}")
    math(EXPR count "${count} + 1")
    string(APPEND problems "  src/${source}:${count}: names the money permit's setting\n")
  endif()
  # Comment lines keep their line break, so that lines are counted as the file has them.
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "\n" text "${text}")
  string(REGEX REPLACE "^[ \t]*//[^\n]*" "" text "${text}")
  if(source MATCHES "${list_folders}" AND NOT source MATCHES "${registry_files}" AND text MATCHES "\"")
    # A braced list (a QStringList's, an initializer's, an array's) or a << chain of quoted names,
    # of which two or more are columns of one money table. Lists are taken as the code holds them:
    # the list separators of CMake are kept out of the text first.
    string(REPLACE ";" "<s>" listed "${text}")
    string(REPLACE "[" "<(" listed "${listed}")
    string(REPLACE "]" ")>" listed "${listed}")
    string(REGEX REPLACE "(qstringliteral|qlatin1stringview|qlatin1string|qstring::fromlatin1|qstringview)[ \t\r\n]*\\([ \t\r\n]*u?(\"[a-z0-9_]*\")[ \t\r\n]*\\)"
           "\\2" listed "${listed}")
    set(name_item "u?\"[a-z0-9_]*\"[ \t\r\n]*")
    set(rest "${listed}")
    set(line 1)
    while(TRUE)
      take_match("\\{[^{}\"<]*\"[^{}<]*\\}|<<[ \t\r\n]*${name_item}(<<[ \t\r\n]*${name_item})+")
      if(found STREQUAL "")
        break()
      endif()
      set(group "${found}")
      line_breaks(count "${head}")
      math(EXPR line "${line} + ${count}")
      string(REGEX REPLACE "u?\"[a-z0-9_]*\"" "" bare "${group}")
      if(bare MATCHES "^[{}<, \t\r\n]*$")
        string(REGEX MATCHALL "\"[a-z0-9_]*\"" names "${group}")
        list(TRANSFORM names REPLACE "\"" "")
        # Named by the table of which it holds the most columns.
        set(most 1)
        set(most_hits "")
        foreach(table IN LISTS declared_tables)
          set(hits "")
          foreach(name IN LISTS names)
            if(name IN_LIST columns_of_${table})
              list(APPEND hits ${name})
            endif()
          endforeach()
          list(LENGTH hits hit_count)
          if(hit_count GREATER most)
            set(most ${hit_count})
            set(most_hits ${hits})
            string(TOUPPER "${table}" most_table)
          endif()
        endforeach()
        if(most_hits)
          list(JOIN most_hits ", " shown)
          string(APPEND problems "  src/${source}:${line}: a list of ${most_table} columns (${shown}): their roles are "
                                 "declared in the schema registry\n")
        endif()
      endif()
      line_breaks(count "${group}")
      math(EXPR line "${line} + ${count}")
    endwhile()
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
  message(FATAL_ERROR "Writes of the money tables outside the money door (src/billing/money_door*), lists of their "
                      "columns outside the schema registry, or the money permit's setting named:\n${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
