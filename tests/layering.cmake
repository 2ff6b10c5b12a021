# The layering of src/: a folder includes only the folders below it.
#
#   text                          CP437 tables, opt_string
#   platform   (text)             the terminal, keys, files
#   ui         (platform)         windows, lists, fields, the text editor
#   format     (text)             the area file format: input, reader, writer
#   area       (format)           the area model
#   lists      (ui, format)       the list files and their pickers
#   editors    (area, lists)      the forms and record lists
#   walk       (editors)          the walk-through
#   shell      (walk)             start-up, main menu, batch commands
#
# The file format and the model know no screen and no terminal, and the
# list files and the model know nothing of each other. Run with
# -DSRC=<the src folder>; fails naming every include that breaks a rule
# ("..." and <...> includes alike). With -DLINKS=<file> (set(links_<folder>
# "<the libraries qm_<folder> links to>") for each folder, as the build
# writes it), every folder must have its library, and each library may link
# only to the libraries of the folders its folder may include.
set(allowed_text text)
set(allowed_platform text platform)
set(allowed_ui text platform ui)
set(allowed_format text format)
set(allowed_area text format area)
set(allowed_lists text platform ui format lists)
set(allowed_editors text platform ui format area lists editors)
set(allowed_walk text platform ui format area lists editors walk)
set(allowed_shell text platform ui format area lists editors walk shell)

file(GLOB folders RELATIVE ${SRC} ${SRC}/*)
set(broken "")
set(checked 0)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${SRC}/${folder})
    continue()
  endif()
  if(NOT DEFINED allowed_${folder})
    string(APPEND broken "  src/${folder}/: a folder the layering does not know\n")
    continue()
  endif()
  file(GLOB sources ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp ${SRC}/${folder}/*.h.in)
  foreach(source ${sources})
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">/]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">/]+)/.*" "\\1" target "${line}")
      # A library's own folders (<sys/stat.h>, <valgrind/...>) are no layer.
      if(NOT IS_DIRECTORY ${SRC}/${target})
        continue()
      endif()
      list(FIND allowed_${folder} ${target} at)
      if(at EQUAL -1)
        file(RELATIVE_PATH shown ${SRC}/.. ${source})
        string(APPEND broken "  ${shown}: ${line}  (${folder} may include: ${allowed_${folder}})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(DEFINED LINKS)
  include(${LINKS})
  foreach(folder ${folders})
    if(NOT IS_DIRECTORY ${SRC}/${folder} OR NOT DEFINED allowed_${folder})
      continue()
    endif()
    if(NOT DEFINED links_${folder})
      string(APPEND broken "  src/${folder}/: no library qm_${folder}\n")
      continue()
    endif()
    foreach(lib ${links_${folder}})
      if(NOT lib MATCHES "^qm_(.+)$")
        continue()   # outside libraries (curses, threads, CLI11)
      endif()
      set(to ${CMAKE_MATCH_1})
      list(FIND allowed_${folder} ${to} at)
      if(at EQUAL -1 OR to STREQUAL folder)
        string(APPEND broken "  qm_${folder} links to ${lib}  (${folder} may link to: ${allowed_${folder}} but itself)\n")
      endif()
    endforeach()
  endforeach()
endif()
if(checked EQUAL 0)
  message(FATAL_ERROR "no sources found under ${SRC}")
endif()
if(broken)
  message(FATAL_ERROR "includes and links against the layering:\n${broken}")
endif()
if(DEFINED LINKS)
  message(STATUS "layering: ${checked} sources, every include and every library link goes down")
else()
  message(STATUS "layering: ${checked} sources, every include goes down")
endif()
