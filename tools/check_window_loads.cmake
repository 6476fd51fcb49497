# Fails when a source of src/ runs a window's load itself: a window's load is declared where its
# form is registered (FormFactory::load) and only the opener runs it, through runLoad
# (src/ui/window_load.h, called by src/ui/form_runner.cpp), before the window is shown.
#
#   cmake -DSOURCE_DIR=<src> [-DSTAMP=<file>] -P tools/check_window_loads.cmake
#
# Every call of runLoad outside those two files is named with its file and line. Comment lines
# are passed over.

cmake_policy(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_window_loads: SOURCE_DIR is needed")
endif()

set(allowed "ui/window_load.h" "ui/form_runner.cpp")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(problems "")
foreach(source IN LISTS sources)
  if(source IN_LIST allowed)
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "runLoad[ \t]*\\(")
  if(NOT lines)
    continue()
  endif()
  # The line numbers, read once for the files that name it.
  file(READ ${SOURCE_DIR}/${source} text)
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" all "${text}")
  set(number 0)
  foreach(line IN LISTS all)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    if(line MATCHES "runLoad[ \t]*\\(")
      string(STRIP "${line}" shown)
      string(APPEND problems "  src/${source}:${number}: ${shown}\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "A window's load runs only through its opener: declare it where the form is registered "
                      "(FormFactory::load) instead of calling runLoad:\n${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
