# lantern_import_library(DEF OUTPUT): writes the decorated-name .def (Name@bytes @ordinal) from the
# export .def (Name = Symbol@bytes @ordinal) and runs dlltool -k on it. Target lantern_import, and
# the imported library Lantern::import for clients.
function(lantern_import_library def output)
  file(STRINGS ${def} lines)
  set(decorated "LIBRARY Lantern.dll\nEXPORTS\n")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*([A-Za-z0-9_]+)[ \t]*=[ \t]*[A-Za-z0-9_]+@([0-9]+)[ \t]+@([0-9]+)")
      string(APPEND decorated "  ${CMAKE_MATCH_1}@${CMAKE_MATCH_2} @${CMAKE_MATCH_3}\n")
    endif()
  endforeach()
  set(import_def ${CMAKE_CURRENT_BINARY_DIR}/LanternImport.def)
  file(WRITE ${import_def} "${decorated}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})

  find_program(LANTERN_DLLTOOL NAMES i686-w64-mingw32-dlltool REQUIRED)
  get_filename_component(dir ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${LANTERN_DLLTOOL} -k -d ${import_def} -l ${output} -D Lantern.dll
    DEPENDS ${import_def}
    COMMENT "Making the Lantern import library")
  add_custom_target(lantern_import ALL DEPENDS ${output})
  add_library(Lantern::import STATIC IMPORTED GLOBAL)
  set_target_properties(Lantern::import PROPERTIES IMPORTED_LOCATION ${output})
  add_dependencies(Lantern::import lantern_import)
endfunction()
