# console_program(NAME SOURCES file... LIBRARIES target...)
# A program, built twice over, alike but for the last line of its help: the
# one in build/bin, which the tests run, also says how to read the manual
# page the build made before it is installed (man -l build/man/NAME.1); the
# one that the install and the package put in place, built in
# build/installed/bin, names the installed page alone. Both carry the C++
# runtime within them (CONSOLE_PROGRAM_LINK_OPTIONS).
function(console_program name)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${program_SOURCES})
  add_executable(${name}_installed ${program_SOURCES})
  target_compile_definitions(${name} PRIVATE
    "CONSOLE_MANUAL_NOTE=\" (not installed: man -l build/man/${name}.1)\"")
  target_compile_definitions(${name}_installed PRIVATE "CONSOLE_MANUAL_NOTE=\"\"")
  set_target_properties(${name}_installed PROPERTIES
    OUTPUT_NAME ${name}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/installed/bin)
  foreach(target ${name} ${name}_installed)
    target_link_libraries(${target} PRIVATE ${program_LIBRARIES})
    target_link_options(${target} PRIVATE ${CONSOLE_PROGRAM_LINK_OPTIONS})
  endforeach()
  install(TARGETS ${name}_installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
