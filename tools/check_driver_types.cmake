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
  file(READ ${SOURCE_DIR}/${file} text)
  if(NOT text MATCHES "${pattern}")
    continue()
  endif()
  # One list element a line: the list's own separators and brackets are made blanks first.
  string(REGEX REPLACE "[][;]" " " text "${text}")
  string(REGEX MATCHALL "[^\n]*\n|[^\n]+$" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${pattern}")
      string(STRIP "${line}" shown)
      string(APPEND problems "  src/${file}:${number}: ${shown}\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "The database driver's types named outside src/data (use Connection, KeptRows and Recordset "
                      "of data/connection.h):\n${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
