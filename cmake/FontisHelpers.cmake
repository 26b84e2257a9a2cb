# fontis_add_test(NAME SOURCES a.cpp b.cpp LIBS x y [WORKDIR dir])
# One executable per test file group, so process-wide statics of the library
# start fresh for every scenario.
function(fontis_add_test name)
  cmake_parse_arguments(T "" "WORKDIR" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  # Shared fixtures and recording handlers (tests/support/README.md).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    FONTIS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FONTIS_PLUGIN_DIR="${FONTIS_PLUGIN_DIR}"
    FONTIS_PROBE_DIR="${FONTIS_PROBE_DIR}")
  if(NOT T_WORKDIR)
    set(T_WORKDIR ${CMAKE_CURRENT_BINARY_DIR}/work/${name})
  endif()
  file(MAKE_DIRECTORY ${T_WORKDIR})
  # The test moves into its folder at start, wherever it is started from.
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/test_support/own_folder.cpp)
  target_compile_definitions(${name} PRIVATE FONTIS_TEST_FOLDER="${T_WORKDIR}")
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${T_WORKDIR})
  # Leak reports are off: pools, their fields and the object-type tables live
  # for the whole process by design and are never freed.
  # Multicast joins and sends stay on the loopback interface.
  set_tests_properties(${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "KESTRA_PLUGIN_PATH=${FONTIS_PLUGIN_DIR};ASAN_OPTIONS=detect_leaks=0;FONTIS_MULTICAST_INTERFACE=127.0.0.1")
endfunction()

# fontis_add_program_test(NAME SOURCES a.cpp [LIBS ...] MODULES x y)
# A test that runs the kestra-host program (KESTRA_HOST_PROGRAM), built
# before it together with the modules its scenes load.
function(fontis_add_program_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;MODULES" ${ARGN})
  fontis_add_test(${name} SOURCES ${T_SOURCES} LIBS ${T_LIBS})
  add_dependencies(${name} kestra-host ${T_MODULES})
  target_compile_definitions(${name} PRIVATE KESTRA_HOST_PROGRAM="$<TARGET_FILE:kestra-host>")
endfunction()

# fontis_add_plugin(NAME SOURCES ... [LIBS ...])
# A plug-in module: a shared object with only its PLUGIN_* entry points visible
# (hidden visibility and a version script), so the frame and wrapper sources
# every module carries never interpose and the module can be unloaded. Real
# plug-ins are listed in the global property FONTIS_PLUGINS (the registration
# test checks each one against its golden text).
function(fontis_add_plugin name)
  fontis_add_module(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY FONTIS_PLUGINS ${name})
endfunction()

function(fontis_add_module name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${FONTIS_PLUGIN_DIR}
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  # Only the entry points are exported: a library template instance exported
  # as a unique symbol would keep the module in memory after unloading.
  set(exports ${PROJECT_SOURCE_DIR}/cmake/module_exports.map)
  target_link_options(${name} PRIVATE "LINKER:--version-script=${exports}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${exports})
endfunction()

# fontis_add_probe(NAME SOURCES ... [LIBS ...])
# A test-only module: built like a plug-in but into the probe folder, so the
# plug-in folder holds only real plug-ins.
function(fontis_add_probe name)
  fontis_add_module(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${FONTIS_PROBE_DIR})
endfunction()
