# Installs both libraries, their public headers, and the package for find_package(KivServices).

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(package_folder "${CMAKE_INSTALL_LIBDIR}/cmake/KivServices")

# Lets libKivServices find libKivPlatform under any prefix.
set_target_properties(KivServices PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS KivPlatform KivServices
    EXPORT KivServicesTargets
    FILE_SET HEADERS DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/KivServices"
    INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/KivServices"
)
install(EXPORT KivServicesTargets NAMESPACE Kiv:: DESTINATION "${package_folder}")

write_basic_package_version_file(KivServicesConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES
    "${CMAKE_CURRENT_LIST_DIR}/KivServicesConfig.cmake"
    "${PROJECT_BINARY_DIR}/KivServicesConfigVersion.cmake"
    DESTINATION "${package_folder}"
)
