# Windows tests run under a private Wine prefix and Xvfb owned by this build tree.
set(LUMENHALL_WINE_STATE ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run ${LUMENHALL_WINE_STATE})

add_test(NAME wine_up COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-up ${LUMENHALL_WINE_STATE})
set_tests_properties(wine_up PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
add_test(NAME wine_down COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-down ${LUMENHALL_WINE_STATE})
set_tests_properties(wine_down PROPERTIES FIXTURES_CLEANUP wine)

# Native tools (signing, and later pack and description authoring) make keys and fixtures.
set(LUMENHALL_HOST_BIN "" CACHE PATH "bin folder of the native build (authoring tools)")
if(NOT LUMENHALL_HOST_BIN OR NOT EXISTS ${LUMENHALL_HOST_BIN}/lhsign)
  message(FATAL_ERROR "The Windows build needs the native authoring tools: build the 'native' preset first "
                      "(make native), or set LUMENHALL_HOST_BIN to their folder.")
endif()
set(LHSIGN ${LUMENHALL_HOST_BIN}/lhsign)

# Wine sees the Linux file system as drive Z:.
function(lumenhall_windows_path out path)
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()
