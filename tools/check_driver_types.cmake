# Fails when a file of src/ outside src/data names the database driver's types (the token QSql, as in
# QSqlQuery, QSqlDatabase and <QtSql/...>, or the module's name QtSql) or includes
# data/driver_handle.h, the data layer's own header of them: the program's other folders reach the
# database through Connection, its kept statements' cursor and Recordset alone.
#
#   cmake -DSOURCE_DIR=<src> [-DSTAMP=<file>] -P tools/check_driver_types.cmake
#
# Every file is read whole, comments and build files too (a precompiled header names its headers
# there). Each finding is named with its file and line.

cmake_policy(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_driver_types: SOURCE_DIR is needed")
endif()

set(pattern "QSql|QtSql|data/driver_handle\\.h")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(problems "")
foreach(file IN LISTS files)
  if(file MATCHES "^data/")
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${file} rest)
  set(line 1)
  while(TRUE)
    string(REGEX MATCH "${pattern}" found "${rest}")
    if(found STREQUAL "")
      break()
    endif()
    string(FIND "${rest}" "${found}" at)
    string(SUBSTRING "${rest}" 0 ${at} head)
    string(REGEX REPLACE "[^\n]" "" breaks "${head}")
    string(LENGTH "${breaks}" count)
    math(EXPR line "${line} + ${count}")
    # The finding's whole line, as the file has it.
    string(REGEX MATCH "[^\n]*$" before "${head}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
    string(REGEX MATCH "^[^\n]*" after "${rest}")
    string(STRIP "${before}${after}" shown)
    string(SUBSTRING "${shown}" 0 80 shown)
    string(APPEND problems "  src/${file}:${line}: ${shown}\n")
    # On to the next line.
    string(LENGTH "${after}" skip)
    string(SUBSTRING "${rest}" ${skip} -1 rest)
  endwhile()
endforeach()

if(problems)
  message(FATAL_ERROR "The database driver's types named outside src/data (use Connection, KeptRows and Recordset "
                      "of data/connection.h):\n${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
