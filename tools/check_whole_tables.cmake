# Fails when a source of src/ deletes the rows of a table that its saves replace, anywhere but
# src/data/whole_tables.cpp, whose replaceTableRows deletes them under their lock.
#
#   cmake -DSOURCE_DIR=<src> [-DSTAMP=<file>] -P tools/check_whole_tables.cmake
#
# The tables are those the schema registry declares replaced (`.replacedAs(` on the definition of a
# table in src/data/schema/). A deletion is a statement `delete from T` or `truncate [table] T`,
# matched as whole names in any case, over adjacent string literals and line breaks, quotes around
# the name and a schema before it. Comment lines are passed over. Each is named with its file and
# line.

cmake_policy(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_whole_tables: SOURCE_DIR is needed")
endif()

set(routine data/whole_tables.cpp)

# The tables declared replaced, read from the registry's sources.
file(GLOB registry_sources ${SOURCE_DIR}/data/schema/*.cpp)
set(tables "")
foreach(registry_source IN LISTS registry_sources)
  file(READ ${registry_source} text)
  string(REGEX MATCHALL "TableDef::make\\([ \t\r\n]*QStringLiteral\\(\"[A-Za-z_0-9]+\"\\)[^;]*\\.replacedAs\\(" declared
         "${text}")
  foreach(declaration IN LISTS declared)
    string(REGEX REPLACE "^TableDef::make\\([ \t\r\n]*QStringLiteral\\(\"([A-Za-z_0-9]+)\"\\).*" "\\1" table
           "${declaration}")
    string(TOLOWER "${table}" table)
    list(APPEND tables ${table})
  endforeach()
endforeach()
if(NOT tables)
  message(FATAL_ERROR "check_whole_tables: no table declared replaced found in ${SOURCE_DIR}/data/schema")
endif()
list(JOIN tables "|" names)
set(names "(${names})")

set(sep "[ \t\r\n]+")
set(before "(^|[^a-z0-9_])")
set(after "([^a-z0-9_]|$)")
set(pattern "${before}(delete${sep}(\\*${sep})?from|truncate(${sep}table)?(${sep}only)?)${sep}${names}${after}")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(problems "")
foreach(source IN LISTS sources)
  if(source STREQUAL routine)
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${source} text)
  string(TOLOWER "${text}" text)
  if(NOT text MATCHES "${names}")
    continue()
  endif()
  # Comment lines keep their line break, so that lines are counted as the file has them; adjacent
  # literals are joined, a quoted name stands for the name and a schema before it is passed.
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "\n" text "${text}")
  string(REGEX REPLACE "^[ \t]*//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\"([ \t\r\n]*)\"" "\\1" text "${text}")
  string(REPLACE "\\n" "  " text "${text}")
  string(REPLACE "\\\"" "" text "${text}")
  string(REGEX REPLACE "${before}(main|temp|public)\\.(${names}${after})" "\\1\\3" text "${text}")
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
    string(REGEX MATCH "^[^a-z0-9_]" lead "${found}")
    string(APPEND head "${lead}")
    string(REGEX REPLACE "[^\n]" "" breaks "${head}")
    string(LENGTH "${breaks}" count)
    math(EXPR line "${line} + ${count}")
    string(LENGTH "${lead}" lead_length)
    string(SUBSTRING "${found}" ${lead_length} -1 statement)
    string(REGEX REPLACE "[ \t\r\n]+" " " shown "${statement}")
    string(REGEX REPLACE "[^a-z0-9_]$" "" shown "${shown}")
    string(APPEND problems "  src/${source}:${line}: ${shown}\n")
    string(REGEX REPLACE "[^\n]" "" breaks "${statement}")
    string(LENGTH "${breaks}" count)
    math(EXPR line "${line} + ${count}")
    string(LENGTH "${found}" found_length)
    math(EXPR past "${at} + ${found_length}")
    string(SUBSTRING "${rest}" ${past} -1 rest)
  endwhile()
endforeach()

if(problems)
  message(FATAL_ERROR "Rows of a table its saves replace deleted outside replaceTableRows (src/data/whole_tables.cpp):\n"
                      "${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
