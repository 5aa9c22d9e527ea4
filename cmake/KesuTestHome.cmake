# A home of its own for a test: the programs of this system keep the
# user's settings (the registry store), the user's material catalogue and
# their other per-user files below HOME and the XDG folders, so a test that
# ran with the real ones would change the data of whoever runs it.
#
# kesu_test_home(<test>)
#   Gives the CTest test <test> the folder <homes>/<test> as HOME, with
#   XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME inside it and the
#   registry store (KESU_REGISTRY) where the programs would put it, and its
#   temporary files in <homes>/<test>/tmp (TMPDIR, TEST_TMPDIR). <homes>
#   is KESU_TEST_HOMES when set, else <build>/Testing/home. The folder is
#   made empty each time ctest starts, so every run begins as a new user.
#   Call it after add_test(), in a CMakeLists.txt or in a file that CTest
#   includes when it starts (TEST_INCLUDE_FILES, as cmake/KesuSuites.cmake).
#   In a CMakeLists.txt it appends to the test's ENVIRONMENT; when CTest
#   includes it, it sets the test's ENVIRONMENT.

# The commands that make `home` empty, as text for a file CTest includes.
function(kesu_fresh_home_script home out)
  set(${out} "file(REMOVE_RECURSE [==[${home}]==])
file(MAKE_DIRECTORY [==[${home}/.config]==] [==[${home}/.local/share]==] [==[${home}/.cache]==] [==[${home}/tmp]==])
" PARENT_SCOPE)
endfunction()

function(kesu_test_home test)
  if(KESU_TEST_HOMES)
    set(homes "${KESU_TEST_HOMES}")
  else()
    set(homes "${CMAKE_BINARY_DIR}/Testing/home")
  endif()
  string(REPLACE "/" "_" name "${test}")
  set(home "${homes}/${name}")
  set(environment
    "HOME=${home}"
    "XDG_CONFIG_HOME=${home}/.config"
    "XDG_DATA_HOME=${home}/.local/share"
    "XDG_CACHE_HOME=${home}/.cache"
    "KESU_REGISTRY=${home}/.config/kesu/registry"
    # The folders a test makes for itself go with its home, so that the
    # next run clears what a test left behind.
    "TMPDIR=${home}/tmp"
    "TEST_TMPDIR=${home}/tmp")
  kesu_fresh_home_script("${home}" fresh)
  get_property(role GLOBAL PROPERTY CMAKE_ROLE)
  if(role STREQUAL "CTEST")
    # CTest is starting: the home is emptied now.
    cmake_language(EVAL CODE "${fresh}")
    set_tests_properties("${test}" PROPERTIES ENVIRONMENT "${environment}")
  else()
    set_property(TEST "${test}" APPEND PROPERTY ENVIRONMENT ${environment})
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_home.cmake")
    file(WRITE "${script}" "${fresh}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
  endif()
endfunction()
