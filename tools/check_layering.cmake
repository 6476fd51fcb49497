# Fails when a source of src/ includes a header of a folder that does not sit below its own.
#
#   cmake -DSOURCE_DIR=<src> -DLAYERS="data;ui;..." [-DSTAMP=<file>] -P tools/check_layering.cmake
#
# LAYERS lists the folders of src/ from the bottom up: a folder may include its own headers and
# those of the folders before it in the list, never one after it (a subfolder counts as its
# folder). A folder missing from the list is refused too, so a new folder is placed on purpose.
# Every include that breaks the order is named with its file and line.

if(NOT SOURCE_DIR OR NOT LAYERS)
  message(FATAL_ERROR "check_layering: SOURCE_DIR and LAYERS are needed")
endif()

set(rank 0)
foreach(layer IN LISTS LAYERS)
  set(rank_of_${layer} ${rank})
  math(EXPR rank "${rank} + 1")
endforeach()

file(GLOB folders RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(problems "")
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder})
    continue()
  endif()
  if(NOT DEFINED rank_of_${folder})
    string(APPEND problems "  src/${folder}/ is not in the layer list (src/CMakeLists.txt, VITALORA_LAYERS)\n")
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z_]+)/.*" "\\1" target "${line}")
      if(target STREQUAL folder OR NOT IS_DIRECTORY ${SOURCE_DIR}/${target})
        continue()
      endif()
      if(NOT DEFINED rank_of_${target} OR rank_of_${target} GREATER rank_of_${folder})
        string(STRIP "${line}" shown)
        string(APPEND problems "  src/${source}: ${shown} (${target} sits above ${folder})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  string(REPLACE ";" " < " order "${LAYERS}")
  message(FATAL_ERROR "Includes that run back up the layers (${order}):\n${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
