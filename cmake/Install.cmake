# Installation: the module, its public header, the tools, the schema scripts, a CMake package and a
# pkg-config file for host programs, and the Debian package (./build.sh package).
include(CMakePackageConfigHelpers)

install(TARGETS mercalis LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS zel-host zel-dbinit zel-webserver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES include/mercalis/plugin.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/mercalis)
install(DIRECTORY schema/ DESTINATION ${MERCALIS_SCHEMA_DIR} FILES_MATCHING PATTERN "*.sql")

# zel-host loads every module of its modules folder: there the module is a link to the library.
file(RELATIVE_PATH module_link_target ${CMAKE_INSTALL_PREFIX}/${MERCALIS_MODULES_DIR}
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/libmercalis.so)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links)
file(CREATE_LINK ${module_link_target} ${CMAKE_BINARY_DIR}/install-links/libmercalis.so SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install-links/libmercalis.so DESTINATION ${MERCALIS_MODULES_DIR})

# find_package(Mercalis): Mercalis::plugin (the header), Mercalis_MODULE, Mercalis_MODULES_DIR.
set(MERCALIS_MODULE_FILE ${CMAKE_INSTALL_LIBDIR}/libmercalis.so)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Mercalis)
configure_package_config_file(cmake/MercalisConfig.cmake.in ${CMAKE_BINARY_DIR}/MercalisConfig.cmake
  INSTALL_DESTINATION ${package_dir}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR MERCALIS_MODULE_FILE MERCALIS_MODULES_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/MercalisConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/MercalisConfig.cmake ${CMAKE_BINARY_DIR}/MercalisConfigVersion.cmake
        DESTINATION ${package_dir})

# pkg-config: the prefix is found from the .pc file's own place, so the tree may move.
set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH MERCALIS_PC_TO_PREFIX ${CMAKE_INSTALL_PREFIX}/${pkgconfig_dir} ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" MERCALIS_PC_TO_PREFIX "${MERCALIS_PC_TO_PREFIX}")
configure_file(cmake/mercalis.pc.in ${CMAKE_BINARY_DIR}/mercalis.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/mercalis.pc DESTINATION ${pkgconfig_dir})

# The Debian package: its dependencies come from the libraries it links, plus the embedded engine
# what the screens need to show on any display, and Qt's own texts in Portuguese.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mercalis)
set(CPACK_PACKAGE_VENDOR "ZEL")
set(CPACK_PACKAGE_CONTACT "ZEL <suporte@zel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ZEL product-register module (libmercalis) with zel-host and zel-dbinit")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, qt6-qpa-plugins, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
