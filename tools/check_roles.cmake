# Fails when the logged-in role can be read, or a role tested, outside the table of acts
# (src/core/money_acts.cpp), which holds the role and every rule that tests it.
#
#   cmake -DSOURCE_DIR=<src> [-DSTAMP=<file>] -P tools/check_roles.cmake
#
# Named with file and line (the first of each kind in a file):
#   - the name currentRole, which the program-wide state no longer holds (anywhere but the table);
#   - a comparison with a role's text (== or != beside "MANAGER", "ADMIN", "USER" or "SUPERVISOR" in
#     any case, bare or in QStringLiteral, u"", QLatin1String, QString(...)), or a compare() call on
#     one;
#   - the text "MANAGER" or "ADMIN" outside the files that store or show a role (the table tests a
#     role given as text with roleMayAct);
#   - a declaration in the table's header of a function that hands a role out as text.
# Comment lines are passed over.

cmake_policy(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_roles: SOURCE_DIR is needed")
endif()

set(table core/money_acts.cpp)
set(table_header core/money_acts.h)

# The files that write or show a role's text, each with its reason; none of them compares one.
set(role_writers
  core/login.cpp           # the older password dialog hands over the role its password matched
  core/user_roles.cpp      # the users form stores the role it offers
  admin/setup_wizard.cpp   # the roles a user of the set-up wizard may take
  data/default_data.cpp    # the default users' rows
  ipd/print/ipd_receipt_print.cpp # a signature line of the printed receipt
)

set(role "(manager|admin|user|supervisor)")
set(literal "(u|qstringliteral[ \t]*\\(|qlatin1string[ \t]*\\(|qstring[ \t]*\\(|qstring::fromlatin1[ \t]*\\()?[ \t]*\"${role}\"")
set(patterns
  "(^|[^a-z0-9_])currentrole([^a-z0-9_]|$)"
  "(==|!=)[ \t\r\n]*${literal}"
  "\"${role}\"[ \t]*\\)?[ \t\r\n]*(==|!=)"
  "compare[ \t]*\\([^;]*\"${role}\""
)

# Appends "src/<source>:<line>: <what>" to problems for the first match of pattern in text (the
# line of its first character past any leading blanks and line breaks).
function(find_first text pattern source what)
  string(REGEX MATCH "${pattern}" found "${text}")
  if(found STREQUAL "")
    return()
  endif()
  string(FIND "${text}" "${found}" at)
  string(SUBSTRING "${text}" 0 ${at} head)
  string(REGEX MATCH "^[ \t\r\n]+" lead "${found}")
  string(REGEX REPLACE "[^\n]" "" breaks "${head}${lead}")
  string(LENGTH "${breaks}" count)
  math(EXPR line "${count} + 1")
  set(problems "${problems}  src/${source}:${line}: ${what}\n" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(problems "")
foreach(source IN LISTS sources)
  if(source STREQUAL table)
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${source} text)
  # Comment lines keep their line break, so that lines are counted as the file has them.
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "\n" text "${text}")
  string(REGEX REPLACE "^[ \t]*//[^\n]*" "" text "${text}")
  set(cased "${text}")
  string(TOLOWER "${text}" text)
  if(NOT text MATCHES "(role|manager|admin|user|supervisor)")
    continue()
  endif()
  foreach(pattern IN LISTS patterns)
    find_first("${text}" "${pattern}" "${source}" "a role read or tested outside the table of acts")
  endforeach()
  if(NOT source IN_LIST role_writers)
    find_first("${cased}" "\"(MANAGER|ADMIN)\"" "${source}" "a role's text outside the table of acts")
  endif()
  if(source STREQUAL table_header)
    find_first("${text}" "qstring[ \t&]+[a-z_]*role[a-z_]*[ \t]*\\(" "${source}" "the role handed out as text")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "The logged-in role is held and tested by the table of acts (src/core/money_acts.cpp) "
                      "alone:\n${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
