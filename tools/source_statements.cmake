# What the build's checks of the statements in src/ share (tools/check_money_door.cmake,
# tools/check_whole_tables.cmake): a source's text as its statements read, and each statement of
# a pattern found in it, named with its file and line.

# Between two words of a statement: spaces and line breaks; a name stands whole between before
# and after.
set(sep "[ \t\r\n]+")
set(before "(^|[^a-z0-9_])")
set(after "([^a-z0-9_]|$)")

# The source's text lower-cased as its statements read: comment lines blanked (their line break
# kept, so that lines are counted as the file has them), adjacent string literals joined, an SQL
# comment, a \n inside a literal and a comment inside a statement made blanks, a quoted name
# (\"x\", `x`, [x]) made the name, and a schema before one of the tables (a regex group of names)
# passed.
function(source_statement_text out text tables)
  string(TOLOWER "${text}" text)
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "\n" text "${text}")
  string(REGEX REPLACE "^[ \t]*//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\"([ \t\r\n]*)\"" "\\1" text "${text}")
  # An SQL comment runs to the statement's line end (a \n of the literal), or to the literal's end.
  string(REGEX REPLACE "--[^\n\"\\\\]*" " " text "${text}")
  string(REPLACE "\\n" "  " text "${text}")
  string(REGEX REPLACE "/\\*([^*\n]|\\*+[^*/\n])*\\*+/" " " text "${text}")
  string(REPLACE "\\\"" "" text "${text}")
  string(REPLACE "`" "" text "${text}")
  string(REGEX REPLACE "\\[([a-z_]+)\\]" "\\1" text "${text}")
  string(REGEX REPLACE "${before}(main|temp|public|[a-z_][a-z0-9_]*_db)\\.(${tables}${after})" "\\1\\3" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Appends to the variable named problems_var a line "  src/SOURCE:LINE: statement" for each match of
# pattern in text (a leading character of the match that is no part of the statement left off).
# With a judge, a function called with the statement and the name of a variable to set TRUE or
# FALSE, only the statements it leaves TRUE count.
function(report_statements problems_var text pattern source)
  set(found_problems "${${problems_var}}")
  set(rest "${text}")
  set(line 1)
  while(TRUE)
    string(REGEX MATCH "${pattern}" found "${rest}")
    if(found STREQUAL "")
      break()
    endif()
    string(FIND "${rest}" "${found}" at)
    string(SUBSTRING "${rest}" 0 ${at} head)
    string(REGEX MATCH "^[^a-z0-9_.]" lead "${found}")
    string(LENGTH "${lead}" lead_length)
    string(APPEND head "${lead}")
    string(REGEX REPLACE "[^\n]" "" breaks "${head}")
    string(LENGTH "${breaks}" count)
    math(EXPR line "${line} + ${count}")
    string(LENGTH "${found}" found_length)
    math(EXPR past "${at} + ${found_length}")
    string(SUBSTRING "${rest}" ${past} -1 next)
    string(SUBSTRING "${found}" ${lead_length} -1 statement)
    set(counts TRUE)
    if(ARGC GREATER 4)
      cmake_language(CALL ${ARGV4} "${statement}" counts)
    endif()
    if(counts)
      string(REGEX REPLACE "[ \t\r\n\"]+" " " shown "${statement}")
      string(SUBSTRING "${shown}" 0 60 shown)
      string(STRIP "${shown}" shown)
      string(APPEND found_problems "  src/${source}:${line}: ${shown}\n")
    endif()
    string(REGEX REPLACE "[^\n]" "" breaks "${statement}")
    string(LENGTH "${breaks}" count)
    math(EXPR line "${line} + ${count}")
    set(rest "${next}")
  endwhile()
  set(${problems_var} "${found_problems}" PARENT_SCOPE)
endfunction()
