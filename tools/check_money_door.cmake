# Fails when a source of src/ writes a money table outside the apply step (src/billing/money_apply.cpp).
#
#   cmake -DSOURCE_DIR=<src> [-DSTAMP=<file>] [-DPENDING=<list>] -P tools/check_money_door.cmake
#
# The money tables are PAYMENT, BILLTR, CONSDETL, PAYADJUST and BILLS. A write is a statement
# `insert into T` (or `replace into`), `delete from T`, `update T set` (BILLS: only when its set list
# names one of its money columns; the edit and finalize marks stay free), matched as whole names in
# any case, over adjacent string literals and line breaks, and every call of the record writer
# (updatedatatable, callUpdateDataTable, insertRecords) or an updatable recordset (openRecordset with
# a lock other than read-only, Connection::select(..., true)) whose table is T. Comment lines are
# passed over. Every write outside the door is named with its file and line. A table known only at
# run time is refused at run time by the data layer (data/money_writes.h).

cmake_policy(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_money_door: SOURCE_DIR is needed")
endif()

# The apply step: the one code that checks and writes every change of the money tables (the door's
# operations build their changes and hand them to it).
set(door_pattern "^billing/money_apply\\.cpp$")

# Writers allowed outside the door, each with its reason.
set(exceptions
  # The schema upgrade's table rebuild copies a table's rows unchanged into the table built anew;
  # data sits below billing, and the copy changes no money.
  data/schema_upgrade.cpp
)

# Every file is checked. PENDING given on the command line names files to pass over (the check's
# own test).
set(pending "")
if(DEFINED PENDING)
  set(pending ${PENDING})
endif()

set(tables "(payment|billtr|consdetl|payadjust|bills)")
set(tables_but_bills "(payment|billtr|consdetl|payadjust)")
# Between two words of a statement: spaces and line breaks (the joints of adjacent string literals
# and a \n inside one are made spaces first).
set(sep "[ \t\r\n]+")
set(before "(^|[^a-z0-9_])")
set(after "([^a-z0-9_]|$)")
set(bills_money "(amt|totalamt|paid|consp|consa|dptcons|orgbillamt|taxablep|servicetaxamt|taxableamt|typ|status|cancel|discharge|disdate)")

set(patterns
  "${before}(insert${sep}(or${sep}[a-z]+${sep})?|replace${sep})into${sep}${tables}${after}"
  "${before}delete${sep}(\\*${sep})?from${sep}${tables}${after}"
  "${before}update${sep}${tables_but_bills}${sep}([a-z_][a-z0-9_]*${sep})?set${after}"
  "${before}update${sep}bills${sep}([a-z_][a-z0-9_]*${sep})?set${sep}[^;]*"
  "${before}(updatedatatable|callupdatedatatable|insertrecords)[ \t\r\n]*\\([ \t\r\n]*(qstringliteral\\([ \t\r\n]*)?\"${tables}\""
  "${before}openrecordset[ \t\r\n]*\\([^;]*from${sep}${tables}${after}[^;]*adlock(optimistic|pessimistic|batchoptimistic)"
  "\\.select[ \t\r\n]*\\([^;]*from${sep}${tables}${after}[^;]*,[ \t\r\n]*true[ \t\r\n]*\\)"
)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(problems "")
foreach(source IN LISTS sources)
  if(source MATCHES "${door_pattern}" OR source IN_LIST exceptions OR source IN_LIST pending)
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${source} text)
  string(TOLOWER "${text}" text)
  if(NOT text MATCHES "(payment|billtr|consdetl|payadjust|bills)")
    continue()
  endif()
  # Comment lines keep their line break, so that lines are counted as the file has them.
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "\n" text "${text}")
  string(REGEX REPLACE "^[ \t]*//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\"([ \t\r\n]*)\"" "\\1" text "${text}")
  string(REPLACE "\\n" "  " text "${text}")
  foreach(pattern IN LISTS patterns)
    set(rest "${text}")
    set(line 1)
    while(TRUE)
      string(REGEX MATCH "${pattern}" found "${rest}")
      if(found STREQUAL "")
        break()
      endif()
      string(FIND "${rest}" "${found}" at)
      string(SUBSTRING "${rest}" 0 ${at} head)
      # A leading character of the match that is no part of the statement.
      string(REGEX MATCH "^[^a-z0-9_.]" lead "${found}")
      string(LENGTH "${lead}" lead_length)
      string(SUBSTRING "${found}" 0 ${lead_length} lead)
      string(APPEND head "${lead}")
      string(REGEX REPLACE "[^\n]" "" breaks "${head}")
      string(LENGTH "${breaks}" count)
      math(EXPR line "${line} + ${count}")
      string(LENGTH "${found}" found_length)
      math(EXPR past "${at} + ${found_length}")
      string(SUBSTRING "${rest}" ${past} -1 next)
      string(SUBSTRING "${found}" ${lead_length} -1 statement)
      set(counts TRUE)
      if(statement MATCHES "^update${sep}bills${sep}")
        # An update of BILLS: only its set list's own columns count, up to its condition.
        string(REGEX REPLACE "^update${sep}bills${sep}([a-z_][a-z0-9_]*${sep})?set" "" set_list "${statement}")
        string(REGEX REPLACE "${before}where${after}.*" "" set_list "${set_list}")
        set(counts FALSE)
        if(set_list MATCHES "(^|[^a-z0-9_.])${bills_money}[ \t\r\n]*=([^=]|$)")
          set(counts TRUE)
        endif()
      endif()
      if(counts)
        string(REGEX REPLACE "[ \t\r\n\"]+" " " shown "${statement}")
        string(SUBSTRING "${shown}" 0 60 shown)
        string(STRIP "${shown}" shown)
        string(APPEND problems "  src/${source}:${line}: ${shown}\n")
      endif()
      string(REGEX REPLACE "[^\n]" "" breaks "${statement}")
      string(LENGTH "${breaks}" count)
      math(EXPR line "${line} + ${count}")
      set(rest "${next}")
    endwhile()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Writes of the money tables outside the money door (src/billing/money_door*):\n${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
