# vantrel_module(name dir [DEPS libs...])
# Builds vantrel_<name> from dir/*.cpp (plain C++, no Qt) and, when dir/qt/ has sources,
# vantrel_<name>_qt from dir/qt/*.cpp linked to Qt. Sources are globbed so that adding a file
# needs no edit here.
function(vantrel_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;QT_DEPS" ${ARGN})
  file(GLOB logic_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(logic_sources)
    add_library(vantrel_${name} STATIC ${logic_sources})
    set_target_properties(vantrel_${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    target_include_directories(vantrel_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(vantrel_${name} PUBLIC ${M_DEPS})
  else()
    add_library(vantrel_${name} INTERFACE)
    target_include_directories(vantrel_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(vantrel_${name} INTERFACE ${M_DEPS})
  endif()

  file(GLOB qt_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/qt/*.cpp
       ${CMAKE_SOURCE_DIR}/${dir}/qt/*.h ${CMAKE_SOURCE_DIR}/${dir}/qt/*.qrc)
  if(qt_sources)
    add_library(vantrel_${name}_qt STATIC ${qt_sources})
    target_link_libraries(vantrel_${name}_qt PUBLIC vantrel_${name} ${M_QT_DEPS}
      Qt6::Core Qt6::Gui Qt6::Widgets Qt6::SerialPort Qt6::Network)
    foreach(dep ${M_DEPS})
      if(TARGET ${dep}_qt)
        target_link_libraries(vantrel_${name}_qt PUBLIC ${dep}_qt)
      endif()
    endforeach()
  endif()
endfunction()

# vantrel_tests(name dir LIBS libs...) : one GoogleTest binary from tests/dir/*_test.cpp
function(vantrel_tests name dir)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # The folders whose tests are built: each instrument family's must be among them.
  set_property(GLOBAL APPEND PROPERTY VANTREL_BUILT_TEST_FOLDERS ${dir})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vantrel_test_support GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VANTREL_SIM=$<TARGET_FILE:vantrel-sim>")
endfunction()
