# What `cmake --install` puts under the prefix: the shared library with its version links, the public
# headers, the resources, a CMake package (`find_package(QuorAssets)` gives `QuorAssets::core`) and a
# pkg-config file. Boost is linked privately into the shared library, so neither package mentions it.
include(CMakePackageConfigHelpers)

set(QUOR_ASSETS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QuorAssets)
set(QUOR_ASSETS_RESOURCE_DIR ${CMAKE_INSTALL_DATADIR}/QuorAssets/resources)

install(TARGETS quorassetscore2 EXPORT QuorAssetsTargets)
install(DIRECTORY include/QuorAssets DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
if(EXISTS ${PROJECT_SOURCE_DIR}/resources)
    install(DIRECTORY resources/ DESTINATION ${QUOR_ASSETS_RESOURCE_DIR} PATTERN README.md EXCLUDE)
endif()

install(EXPORT QuorAssetsTargets NAMESPACE QuorAssets:: DESTINATION ${QUOR_ASSETS_CMAKE_DIR})
configure_package_config_file(cmake/QuorAssetsConfig.cmake.in ${PROJECT_BINARY_DIR}/QuorAssetsConfig.cmake
    INSTALL_DESTINATION ${QUOR_ASSETS_CMAKE_DIR}
    PATH_VARS QUOR_ASSETS_RESOURCE_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorAssetsConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorAssetsConfig.cmake ${PROJECT_BINARY_DIR}/QuorAssetsConfigVersion.cmake
    DESTINATION ${QUOR_ASSETS_CMAKE_DIR})

# The pkg-config file finds the prefix from its own place, so the tree may be installed with
# `--prefix` or moved afterwards. Directories given as absolute paths stay as they are.
function(quor_assets_pc_dir result dir)
    if(IS_ABSOLUTE "${dir}")
        set(${result} "${dir}" PARENT_SCOPE)
    else()
        set(${result} "\${prefix}/${dir}" PARENT_SCOPE)
    endif()
endfunction()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(QUOR_ASSETS_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
    file(RELATIVE_PATH up "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
    string(REGEX REPLACE "/$" "" up "${up}")
    set(QUOR_ASSETS_PC_PREFIX "\${pcfiledir}/${up}")
endif()
quor_assets_pc_dir(QUOR_ASSETS_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
quor_assets_pc_dir(QUOR_ASSETS_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
quor_assets_pc_dir(QUOR_ASSETS_PC_RESOURCEDIR "${QUOR_ASSETS_RESOURCE_DIR}")
configure_file(cmake/quorassetscore2.pc.in ${PROJECT_BINARY_DIR}/quorassetscore2.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorassetscore2.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
