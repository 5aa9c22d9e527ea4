# Helpers shared by every folder of the project.

include(${CMAKE_CURRENT_LIST_DIR}/KesuTestHome.cmake)

# Adds every direct subfolder of DIR that has a CMakeLists.txt.
function(kesu_add_subdirectories dir)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# kesu_compile_in_groups(<target> <list variable> <sources>...)
# Compiles the target's files in groups of eight. A file named in the list
# (its path from the source tree's root) is compiled on its own, as is one
# generated into the build tree (the embedded resources repeat their
# library's names).
function(kesu_compile_in_groups target alone)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(source ${ARGN})
    get_filename_component(full ${source} ABSOLUTE)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${full})
    if(relative IN_LIST ${alone} OR full MATCHES "^${CMAKE_BINARY_DIR}/")
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# kesu_library(NAME <target> [SHARED|STATIC] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# The folder's include/ (when present) and the folder itself are public include
# directories.
function(kesu_library)
  cmake_parse_arguments(K "SHARED;STATIC" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(kind STATIC)
  if(K_SHARED)
    set(kind SHARED)
  endif()
  add_library(${K_NAME} ${kind} ${K_SOURCES})
  # Compiled in groups, a library's files parse the platform's headers once
  # a group instead of once a file.
  if(KESU_UNITY_LIBS)
    kesu_compile_in_groups(${K_NAME} KESU_UNITY_LIBS_ALONE ${K_SOURCES})
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${K_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  else()
    target_include_directories(${K_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(K_DEPS)
    target_link_libraries(${K_NAME} PUBLIC ${K_DEPS})
  endif()
  if(K_PRIVATE_DEPS)
    target_link_libraries(${K_NAME} PRIVATE ${K_PRIVATE_DEPS})
  endif()
endfunction()

# kesu_add_suites(<target>)
# Registers every test suite of the test program <target> as one CTest test,
# named after the suite (cmake/KesuSuites.cmake). The program lists its
# suites when it is linked, beside the other builds' work, instead of one
# program after the other when ctest starts; the listing allocates nothing
# worth a leak check.
function(kesu_add_suites target)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.txt")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:${target}> --kesu_list_suites=${list_file}
    BYPRODUCTS ${list_file} VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(KESU_SUITE_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(KESU_SUITE_TARGET [==[${target}]==])
set(KESU_SUITE_LIST [==[${list_file}]==])
set(KESU_SUITE_RESULTS [==[${CMAKE_BINARY_DIR}/Testing/gtest]==])
set(KESU_SUITE_SECONDS [==[${PROJECT_SOURCE_DIR}/cmake/suite_seconds.txt]==])
set(KESU_TEST_HOMES [==[${CMAKE_BINARY_DIR}/Testing/home]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/KesuSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# kesu_tests(NAME <executable> SOURCES ... DEPS ...)
# One GoogleTest executable; its suites are registered with CTest when ctest
# runs, one test each.
# Its main is cmake/test_main.cpp; the shared helpers of testsupport/ are on its
# include path.
function(kesu_tests)
  cmake_parse_arguments(K "" "NAME" "SOURCES;DEPS" ${ARGN})
  # A folder whose tests are not written yet adds no test target.
  if(NOT KESU_TESTS OR NOT K_SOURCES)
    return()
  endif()
  # The shared test main is compiled once for all test programs: with the
  # test framework's header under the sanitizers it took seconds a program.
  if(NOT TARGET kesu_test_main)
    add_library(kesu_test_main OBJECT ${PROJECT_SOURCE_DIR}/cmake/test_main.cpp)
    target_link_libraries(kesu_test_main PRIVATE GTest::gtest)
    target_compile_definitions(kesu_test_main PRIVATE KESU_DATA_DIR="${KESU_DATA_DIR}")
  endif()
  add_executable(${K_NAME} ${K_SOURCES} $<TARGET_OBJECTS:kesu_test_main>)
  # Test files share most of what they instantiate (the test framework, the
  # platform's strings and collections); compiled in groups, that code is made
  # once a group instead of once a file, which halves the time of a test build.
  if(KESU_UNITY_TESTS)
    kesu_compile_in_groups(${K_NAME} KESU_UNITY_ALONE ${K_SOURCES})
    # A fixture in an unnamed namespace is not a fault in a file that is
    # compiled within another.
    target_compile_options(${K_NAME} PRIVATE -Wno-subobject-linkage)
  endif()
  target_link_libraries(${K_NAME} PRIVATE ${K_DEPS} kesu_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(${K_NAME} PRIVATE KESU_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KESU_DATA_DIR="${KESU_DATA_DIR}")
  # The test main sets KESU_TEST and KESU_ROOT; CTest gives every suite a
  # home of its own (kesu_test_home), and the test main makes one when the
  # program runs without it.
  kesu_add_suites(${K_NAME})
endfunction()

# Test files that give their helpers the same names as another file of their
# program: each is compiled on its own.
set(KESU_UNITY_ALONE
  base/tests/execprog_display_test.cpp
  base/tests/pointtypes_test.cpp
  geometry/tests/funktionen_test.cpp
  geometry/tests/gerade_test.cpp
  geometry/tests/kreisbogen_schnitt_test.cpp
  geometry/tests/kreisbogen_test.cpp
  geometry/tests/matrix_test.cpp
  geometry/tests/polygon_test.cpp
  geometry/tests/punkt_test.cpp
  geometry/tests/vektor_test.cpp
  gridui/tests/GridEdit_test.cpp
  gridui/tests/buttonst_test.cpp
  gridui/tests/dlgbase_test.cpp
  gridui/tests/maindlg_test.cpp
  kesu/dialogs/tests/catalogue/geometrytexts_test.cpp
  kesu/dialogs/tests/catalogue/soilpages_texts_test.cpp
  kesu/dialogs/tests/catalogue/texts_test.cpp
  kesu/dialogs/tests/module/userwalk_test.cpp
  kesu/dialogs/tests/preview_test.cpp
  kesu/dialogs/tests/soilpages_test.cpp
  loads/tests/transfer_sources_test.cpp
  platform/bexareg/tests/database_test.cpp
  platform/gdi/tests/shapes_test.cpp
  platform/gdi/tests/text_test.cpp
  platform/gdi/tests/window_test.cpp
  platform/wincore/tests/cstring_test.cpp
  position/tests/basedocument_test.cpp
  position/tests/baseresults_test.cpp
  position/tests/basesketch_test.cpp
  position/tests/bearingpressure_test.cpp
  position/tests/kesucheck_test.cpp
  position/tests/kesudata_test.cpp
  position/tests/plaudlg_test.cpp
  printout/editor/tests/formulaeval_test.cpp
  printout/tests/vardef_test.cpp
  printout/tests/vardefrtf_test.cpp
)

# Library files that give their helpers the same names as another file of
# their library: each is compiled on its own.
set(KESU_UNITY_LIBS_ALONE
  base/src/FormulaEvaluator.cpp
  base/src/ZUXParser.cpp
  base/src/texttools.cpp
  catalogues/src/StdProfile.cpp
  gridui/src/GridSelect.cpp
  kesu/dialogs/src/KesuBomeSubDlgs.cpp
  kesu/dialogs/src/KesuBowaDlg.cpp
  kesu/dialogs/src/KesuDlg.cpp
  kesu/dialogs/src/KesuExpoDlg.cpp
  kesu/dialogs/src/KesuGebrDlg.cpp
  kesu/dialogs/src/KesuGeomBemeDlg.cpp
  kesu/dialogs/src/KesuGeomDlg.cpp
  kesu/dialogs/src/KesuLastDlg.cpp
  kesu/dialogs/src/KesuLastTeilsicherheitDlg.cpp
  kesu/dialogs/src/KesuPreviewDlg.cpp
  kesu/dialogs/src/KesuPreviewPages.cpp
  kesu/dialogs/src/KesuSteuAusgabesteuerungDlg.cpp
  kesu/dialogs/src/KesuSteuDlg.cpp
  kesu/drawings/src/SectionSketches.cpp
  kesu/drawings/src/Wall3DSketch.cpp
  kesu/drawings/src/WallSketchParams.cpp
  platform/bexareg/src/Section.cpp
  platform/controls/src/commondlg.cpp
  platform/controls/src/imagelist.cpp
  platform/system/src/shellfolders.cpp
  platform/vistrel2d/src/control.cpp
  platform/vistrel2d/src/shapes.cpp
  platform/vistrel3d/src/render.cpp
  position/src/KesuDataSections.cpp
  position/src/PosConverter.cpp
  printout/dialogs/src/DlgImportVal.cpp
  printout/dialogs/src/DlgSimpleImportVal.cpp
  printout/dialogs/src/VarDefGrid.cpp
  printout/editor/page/src/oRIXDlgImportDoc.cpp
  printout/editor/src/HeaderTables.cpp
  printout/editor/src/oRIXRichEditCtrl_Control.cpp
  printout/src/ImportData.cpp
  printout/src/OleRichEditFormat.cpp
  printout/src/OleRichEditTables.cpp
)
