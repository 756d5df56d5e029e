# lp_add_test(NAME SOURCES... LIBS libs...): one Qt Test executable run by CTest offscreen.
function(lp_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test lp_testsupport)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1")
endfunction()

# lp_add_core_test(NAME SOURCES... ): a test of the platform's window-free part. It links the
# core target and Qt Test alone, and a second test checks that the program needs neither Qt
# Widgets nor Qt Gui.
function(lp_add_core_test name)
  cmake_parse_arguments(T "" "" "SOURCES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE lp_platform_core Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "QTEST_DISABLE_STACK_DUMP=1")
  add_test(NAME ${name}_without_widgets
    COMMAND sh -c "! readelf -d \"$1\" | grep -E 'NEEDED.*libQt6(Widgets|Gui)'" ${name}_without_widgets $<TARGET_FILE:${name}>)
endfunction()
