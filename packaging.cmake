# Installation and the Debian package.
include(GNUInstallDirs)

set(TORQUEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/torquel)

# The manual pages name the project's version; they and the changelog go in
# compressed, as Debian wants them.
foreach(page torquel-cli.1 torquel.1)
    configure_file(docs/${page}.in ${CMAKE_BINARY_DIR}/docs/${page} @ONLY)
endforeach()
set(compressed)
foreach(source ${CMAKE_BINARY_DIR}/docs/torquel-cli.1 ${CMAKE_BINARY_DIR}/docs/torquel.1
               ${PROJECT_SOURCE_DIR}/data/changelog)
    get_filename_component(name ${source} NAME)
    set(output ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
        COMMAND gzip -9 -n -c ${source} > ${output}
        DEPENDS ${source} VERBATIM)
    list(APPEND compressed ${output})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})

install(TARGETS torquel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/compressed/torquel-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TORQUEL_BUILD_GUI)
    install(TARGETS torquel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(TARGET torquel_printing)
        install(TARGETS torquel_printing LIBRARY DESTINATION ${TORQUEL_PRINTING_MODULE_DIR})
    endif()
    install(FILES ${CMAKE_BINARY_DIR}/compressed/torquel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES data/${TORQUEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES data/${TORQUEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES data/icons/${TORQUEL_APP_ID}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size ${TORQUEL_ICON_SIZES})
        install(FILES data/icons/${TORQUEL_APP_ID}-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${TORQUEL_APP_ID}.png)
    endforeach()
endif()
install(FILES data/copyright DESTINATION ${TORQUEL_DOC_DIR})
install(FILES ${CMAKE_BINARY_DIR}/compressed/changelog.gz DESTINATION ${TORQUEL_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torquel)
set(CPACK_PACKAGE_VENDOR "The Torquel developers")
set(CPACK_PACKAGE_CONTACT "The Torquel developers <torquel@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Satorra-Bentler scaled difference chi-square test calculator")
set(CPACK_PACKAGE_DESCRIPTION
    "Torquel computes the Satorra-Bentler scaled difference chi-square test of two\n nested confirmatory factor analytic models from their scaled and normal chi\n squares and degrees of freedom, and keeps the results in a plain-text report\n that can be saved, printed, cleared or added to. The package also holds\n torquel-cli, which prints the same report from the command line.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/torquel/torquel")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
