# Host build: sanitizers for the tests, libFuzzer targets (clang only).
option(LUMENHALL_SANITIZE "Build native tests with AddressSanitizer and UBSan" OFF)

if(LUMENHALL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

set(LUMENHALL_FUZZ OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(LUMENHALL_FUZZ ON)
endif()

# The libraries a fuzzer links are where its input goes, so they carry the coverage counters too;
# without them libFuzzer only sees the few lines of the target itself. The sanitizer runtime
# provides the counters' callbacks for the test programs that link no fuzzer.
if(LUMENHALL_FUZZ AND LUMENHALL_SANITIZE)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# lumenhall_add_fuzzer(NAME SOURCE LIBS... CORPUS dir)
# Builds a libFuzzer target and registers a ctest entry that replays its seed corpus,
# so every test run checks the known inputs; `make fuzz` runs the targets for real.
function(lumenhall_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT LUMENHALL_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set_property(GLOBAL APPEND PROPERTY LUMENHALL_FUZZERS "${name}|${F_CORPUS}")
  add_test(NAME ${name}_corpus COMMAND ${name} -runs=0 ${F_CORPUS})
endfunction()
