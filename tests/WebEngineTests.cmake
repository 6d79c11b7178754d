# Qt Test executables that drive the real web engine (offscreen; the test scripts turn its
# sandbox off when they run as root): brisklet_add_webengine_qtest(name file.cpp LIBS ...)
function(brisklet_add_webengine_qtest name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE brisklet_test_support brisklet_webengine Qt6::Test
                        ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
