# Small helpers shared by the module, test and benchmark folders.

# Sources of a folder, picked up by pattern so that adding a file needs no
# edit here. CONFIGURE_DEPENDS makes the build notice new files.
function(lonta_glob out)
  file(GLOB _files CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" ${ARGN})
  list(SORT _files)
  set(${out} ${_files} PARENT_SCOPE)
endfunction()

# One Qt Quick module per ui/ folder: a static library with its C++ and QML.
#   lonta_add_ui_module(target URI Lonta.Core [DEPENDS targets...] [IMPORTS uris...])
function(lonta_add_ui_module target)
  cmake_parse_arguments(M "" "URI" "DEPENDS;IMPORTS" ${ARGN})
  lonta_glob(_cpp "*.cpp" "*.h")
  lonta_glob(_qml "*.qml")
  lonta_glob(_js "*.js" "*.mjs")
  # QML singletons are named *Singleton.qml or listed in LONTA_QML_SINGLETONS.
  foreach(_f IN LISTS _qml)
    if(_f MATCHES "Singleton\\.qml$" OR _f IN_LIST LONTA_QML_SINGLETONS)
      set_source_files_properties(${_f} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
  endforeach()
  qt_add_library(${target} STATIC)
  qt_add_qml_module(${target}
    URI ${M_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    QML_FILES ${_qml} ${_js}
    SOURCES ${_cpp}
    IMPORTS ${M_IMPORTS}
    NO_LINT)
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 ${M_DEPENDS})
endfunction()

# A GoogleTest executable from every test_*.cpp of the folder, under CTest.
#   lonta_add_gtest(name LIBS targets...)
function(lonta_add_gtest name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  lonta_glob(_src "test_*.cpp" "*_fixture.h" "*_fixture.cpp" "fakes*.h" "fakes*.cpp")
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE LONTA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software"
    DISCOVERY_TIMEOUT 60)
endfunction()
