# Where the plug-ins go and how they are packaged. Linux hosts look for
# VST 2.4 plug-ins in lib/vst folders (/usr/lib/vst, /usr/local/lib/vst,
# ~/.vst) unless VST_PATH or LXVST_PATH says otherwise, so `cmake --install`
# puts the three libraries in lib/vst under its prefix and the Debian
# package puts them in /usr/lib/vst. Nothing else is installed: qelhost and
# the demo tools stay in the build tree.

# Installing and packaging take what is already built; they do not start a
# build of every test and benchmark first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS QelAmbermill2 QelAmbermill QelPebblemill
        LIBRARY DESTINATION lib/vst
        PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qel-plugins)
set(CPACK_PACKAGE_VENDOR Qel-sonics)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Qel Ambermill2, Ambermill and Pebblemill: analog saturation and compression VST 2.4 plug-ins")
set(CPACK_PACKAGE_DESCRIPTION
    "Three VST 2.4 audio-effect plug-ins for Linux hosts, installed in /usr/lib/vst: Ambermill2, an analog saturation and compression emulator with single-band and three-band look-ahead compression; Ambermill, its first edition; Pebblemill, a track-sized variant.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Qel-sonics <plugins@qel-sonics.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Users get the code without the debugging information of a RelWithDebInfo
# build, a tenth of the size.
set(CPACK_STRIP_FILES ON)
# The runtime dependencies are read from the libraries themselves
# (dpkg-shlibdeps), so the package names exactly what the built files link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
