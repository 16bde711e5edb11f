# Build helpers shared by every layer: one for libraries, one for plug-ins,
# one for tests. Warnings are errors in our own code only.

set(QEL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)

set(QEL_SANITIZER_FLAGS "")
if(QEL_SANITIZE)
  set(QEL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(QEL_TSAN)
  set(QEL_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
endif()
if(QEL_SANITIZER_FLAGS)
  add_compile_options(${QEL_SANITIZER_FLAGS})
  add_link_options(${QEL_SANITIZER_FLAGS})
endif()

# qel_add_library(NAME SOURCES ... [DEPS ...])
# A static layer library, position independent so the plug-ins can take it in.
function(qel_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QEL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# qel_add_plugin(TARGET OUTPUT NAME SOURCES ... DEPS ...)
# A VST 2.4 plug-in: exports only VSTPluginMain and main, binds its own
# symbols and carries its own C++ runtime so a host's cannot clash with it.
function(qel_add_plugin name)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;DEPS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/host/PluginEntry.cpp)
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${ARG_OUTPUT})
  target_compile_options(${name} PRIVATE ${QEL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set(exports ${PROJECT_SOURCE_DIR}/host/exports.map)
  # Never unmapped once loaded: a host that unloads and reloads plug-ins
  # would otherwise pull the code from under what outlives a close here
  # (thread-exit hooks of the editor's loop thread, the static data of
  # cairo and fontconfig registered with our code).
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${exports} -Wl,-Bsymbolic -Wl,--no-undefined
    -Wl,--exclude-libs,ALL -Wl,-z,nodelete)
  if(NOT QEL_SANITIZER_FLAGS)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${exports})
endfunction()

# qel_add_test(NAME SOURCES ... [DEPS ...])
# A GoogleTest program registered with ctest. Tests never see the user's
# real settings: XDG_CONFIG_HOME points into the build tree.
find_package(GTest QUIET)
function(qel_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QEL_WARNINGS} -Wno-conversion)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config"
               LABELS "${ARG_LABELS}")
endfunction()
