# Fails when a source of src/ deletes the rows of a table that its saves replace, anywhere but
# src/data/whole_tables.cpp, whose replaceTableRows deletes them under their lock.
#
#   cmake -DSOURCE_DIR=<src> [-DSTAMP=<file>] -P tools/check_whole_tables.cmake
#
# The tables are those the schema registry declares replaced (`.replacedAs(` on the definition of a
# table in src/data/schema/). A deletion is a statement `delete from T` or `truncate [table] T`,
# matched as whole names in any case, read as the money door's check reads statements
# (tools/source_statements.cmake: over adjacent string literals and line breaks, comments, quotes
# around the name and a schema before it). Each is named with its file and line.

cmake_policy(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_whole_tables: SOURCE_DIR is needed")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/source_statements.cmake)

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

set(pattern "${before}(delete${sep}(\\*${sep})?from|truncate(${sep}table)?(${sep}only)?)${sep}${names}${after}")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(REMOVE_ITEM sources ${routine})
set(problems "")
foreach(source IN LISTS sources)
  file(READ ${SOURCE_DIR}/${source} text)
  string(TOLOWER "${text}" text)
  if(text MATCHES "${names}")
    source_statement_text(text "${text}" "${names}")
    report_statements(problems "${text}" "${pattern}" "${source}")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "Rows of a table its saves replace deleted outside replaceTableRows (src/data/whole_tables.cpp):\n"
                      "${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
