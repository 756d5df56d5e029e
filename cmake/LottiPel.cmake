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

# Qt headers that bring windows or painting: a windowless part includes none of them.
set(LP_WINDOW_HEADERS "QtWidgets|QtGui|QWidget|QApplication|QGuiApplication|QColor|QPainter|QDialog|QMessageBox")
# Qt libraries as a link line names them: the windows, and the windows with painting.
set(LP_WIDGETS_LIBRARY "libQt6Widgets[.]")
set(LP_WINDOW_LIBRARIES "libQt6(Widgets|Gui)[.]")
set(LP_CHECK_LINK_LINE ${CMAKE_SOURCE_DIR}/tests/layers/check_link_line.py)

# lp_split_windowless(SOURCES files... CORE_NAMES names... [CORE_FILES files...] CORE var
# WINDOWED var WINDOWED_NAMES var): a folder's files split into its windowless core (the files
# whose base name is one of CORE_NAMES, and the CORE_FILES) and its windowed part (every other
# file), with the base names of the windowed files for the include check of the core.
function(lp_split_windowless)
  cmake_parse_arguments(S "" "CORE;WINDOWED;WINDOWED_NAMES" "SOURCES;CORE_NAMES;CORE_FILES" ${ARGN})
  set(core ${S_CORE_FILES})
  set(windowed)
  set(names)
  foreach(f ${S_SOURCES})
    get_filename_component(n ${f} NAME_WE)
    if(n IN_LIST S_CORE_NAMES)
      list(APPEND core ${f})
    elseif(NOT f IN_LIST S_CORE_FILES)
      list(APPEND windowed ${f})
      list(APPEND names ${n})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${S_CORE} ${core} PARENT_SCOPE)
  set(${S_WINDOWED} ${windowed} PARENT_SCOPE)
  set(${S_WINDOWED_NAMES} ${names} PARENT_SCOPE)
endfunction()

# lp_add_include_check(NAME FORBIDDEN regex SOURCES files...): a test that fails, naming the
# lines, when one of the files includes a header whose name (after "#include <" or "#include \"")
# starts with a match of the regex.
function(lp_add_include_check name)
  cmake_parse_arguments(C "" "FORBIDDEN" "SOURCES" ${ARGN})
  add_test(NAME ${name}
    COMMAND sh -c "! grep -nE '#include [<\"](${C_FORBIDDEN})' \"$@\"" ${name} ${C_SOURCES})
endfunction()

# lp_add_link_check(NAME TARGET FORBID regex): a test that fails when the link line of the target
# names a library matching the regex. The line is read from the build (Ninja's build file, or
# link.txt of a build of Makefiles), not from the linked file, whose needed libraries lose what
# the program does not use.
function(lp_add_link_check name target forbid)
  if(CMAKE_GENERATOR MATCHES "Ninja")
    add_test(NAME ${name} COMMAND python3 ${LP_CHECK_LINK_LINE} --forbid ${forbid}
      --ninja ${CMAKE_MAKE_PROGRAM} ${CMAKE_BINARY_DIR} $<TARGET_FILE:${target}>)
  else()
    add_test(NAME ${name} COMMAND python3 ${LP_CHECK_LINK_LINE} --forbid ${forbid}
      --link-file ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir/link.txt)
  endif()
endfunction()

# lp_check_windowless(TARGET [GUI]): TARGET_without_widgets, a link check that nothing the target
# links brings Qt Widgets, nor Qt Gui unless GUI is given. The target joins the programs that the
# link check's own test checks again with Qt Widgets in the platform's core.
function(lp_check_windowless target)
  cmake_parse_arguments(W "GUI" "" "" ${ARGN})
  if(W_GUI)
    lp_add_link_check(${target}_without_widgets ${target} ${LP_WIDGETS_LIBRARY})
  else()
    lp_add_link_check(${target}_without_widgets ${target} ${LP_WINDOW_LIBRARIES})
  endif()
  set_property(GLOBAL APPEND PROPERTY LP_WINDOWLESS_PROGRAMS ${target})
endfunction()

# lp_add_windowless_test(NAME SOURCES... LIBS libs... [GUI] [TIMEOUT seconds]): a test of a part
# without windows. It links the given parts and Qt Test alone (not the test support with its
# message boxes), and NAME_without_widgets checks its link line (lp_check_windowless).
function(lp_add_windowless_test name)
  cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1")
  if(T_GUI)
    lp_check_windowless(${name} GUI)
  else()
    lp_check_windowless(${name})
  endif()
endfunction()

# lp_add_core_test(NAME SOURCES... ): a test of the platform's window-free part. It links the
# core target and Qt Test alone, and a second test checks that the program needs neither Qt
# Widgets nor Qt Gui.
function(lp_add_core_test name)
  cmake_parse_arguments(T "" "" "SOURCES" ${ARGN})
  lp_add_windowless_test(${name} SOURCES ${T_SOURCES} LIBS lp_platform_core)
endfunction()
