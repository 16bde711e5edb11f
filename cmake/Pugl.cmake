# pugl, the plug-in window library, compiled from the sources Debian's
# dpf-source package installs. It becomes a static library with hidden
# visibility inside every plug-in that has an editor: each library carries its
# own copy, and no pugl symbol leaves it. PUGL_API is defined empty (the
# headers otherwise export every function) and HAVE_XSYNC is set, as pugl's
# timers need the X sync extension. Its headers declare no C linkage, so C++
# includes them inside extern "C".
include_guard(GLOBAL)

set(QEL_PUGL_DIR /usr/share/dpf/dgl/src/pugl-upstream CACHE PATH "pugl sources from dpf-source")
if(NOT EXISTS ${QEL_PUGL_DIR}/src/x11.c)
  message(FATAL_ERROR "pugl sources not found under ${QEL_PUGL_DIR}: install dpf-source (scripts/setup.sh)")
endif()

find_package(PkgConfig REQUIRED)
find_package(X11 REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo cairo-xlib)
enable_language(C)

add_library(qel_pugl STATIC
  ${QEL_PUGL_DIR}/src/common.c ${QEL_PUGL_DIR}/src/internal.c
  ${QEL_PUGL_DIR}/src/x11.c ${QEL_PUGL_DIR}/src/x11_cairo.c)
set_target_properties(qel_pugl PROPERTIES C_STANDARD 99 C_VISIBILITY_PRESET hidden POSITION_INDEPENDENT_CODE ON)
target_include_directories(qel_pugl SYSTEM PUBLIC ${QEL_PUGL_DIR}/include)
target_compile_definitions(qel_pugl PUBLIC PUGL_API= PRIVATE HAVE_XSYNC _POSIX_C_SOURCE=200809L)
# Not our code: built as shipped, without our warning set.
target_compile_options(qel_pugl PRIVATE -w)
target_link_libraries(qel_pugl PUBLIC X11::X11 X11::Xext PkgConfig::CAIRO m)
