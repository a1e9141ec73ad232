# The windows: a thin Qt layer over the core.
set(CMAKE_AUTOMOC ON)

# One library a folder under qt/: the platform layer, the printer devices
# (qt/printing, over the platform layer's TextPrinter; on a CUPS system the
# printing module), then each window.
add_library(torquel_qt_platform STATIC
    qt/platform/AccessibleRoles.cpp
    qt/platform/Controls.cpp
    $<IF:$<PLATFORM_ID:Windows>,qt/platform/DataFolderWindows.cpp,qt/platform/DataFolderPosix.cpp>
    qt/platform/ErrorGuard.cpp
    qt/platform/MenuKeys.cpp
    $<IF:$<PLATFORM_ID:Windows>,qt/platform/ExePathWindows.cpp,qt/platform/ExePathPosix.cpp>
    qt/platform/FileDrops.cpp
    qt/platform/KeyEvents.cpp
    qt/platform/MemoView.cpp
    $<$<NOT:$<PLATFORM_ID:Windows>>:qt/platform/PrintingModulePosix.cpp>
    qt/platform/QtDialogs.cpp
    qt/platform/TextUnits.cpp
    $<IF:$<PLATFORM_ID:Windows>,qt/platform/TitleOnlyWindows.cpp,qt/platform/TitleOnlyX11.cpp>
    qt/platform/TopLevel.cpp
)
target_link_libraries(torquel_qt_platform PUBLIC torquel_core Qt6::Widgets)
if(NOT WIN32)
    # The window manager's hints that Qt's flags leave out, asked through xcb.
    find_library(TORQUEL_XCB xcb REQUIRED)
    target_link_libraries(torquel_qt_platform PRIVATE ${TORQUEL_XCB})
endif()

# The printer devices (qt/printing), with Qt's print support. On Windows they
# are the program's own; on a CUPS system they and the libraries they bring
# are the printing module, loaded when the program first makes its printer,
# built beside the program (and installed in the library folder, the path
# from the program's folder in TORQUEL_PRINTING_MODULE).
if(WIN32)
    add_library(torquel_qt_printing STATIC
        qt/printing/QtTextPrinter.cpp qt/printing/SystemPrinterWindows.cpp)
    target_link_libraries(torquel_qt_printing PUBLIC torquel_qt_platform Qt6::PrintSupport)
else()
    # The printer text device of a CUPS system hands its jobs to CUPS. Built
    # for the module (position-independent, nothing exported); whoever links
    # it brings the run time (the module its own copy of the few files the
    # devices need).
    find_package(Cups REQUIRED)
    set(module_code POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    add_library(torquel_qt_printing STATIC
        qt/printing/QtTextPrinter.cpp qt/printing/CupsTextPrinter.cpp)
    set_target_properties(torquel_qt_printing PROPERTIES ${module_code})
    target_include_directories(torquel_qt_printing PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(torquel_qt_printing PUBLIC Qt6::PrintSupport PRIVATE Cups::Cups)
    add_library(torquel_printing_runtime OBJECT
        runtime/RunTimeError.cpp runtime/SystemErrorsPosix.cpp runtime/TextFilePosix.cpp)
    set_target_properties(torquel_printing_runtime PROPERTIES ${module_code})
    target_include_directories(torquel_printing_runtime PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

    add_library(torquel_printing MODULE qt/printing/ModuleEntry.cpp)
    target_link_libraries(torquel_printing PRIVATE torquel_qt_printing torquel_printing_runtime)
    set_target_properties(torquel_printing PROPERTIES
        OUTPUT_NAME torquel-printing PREFIX "" CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    target_link_options(torquel_printing PRIVATE -Wl,--no-undefined)

    set(TORQUEL_PRINTING_MODULE_FILE torquel-printing${CMAKE_SHARED_MODULE_SUFFIX})
    if(TORQUEL_INSTALLED_LAYOUT)
        file(RELATIVE_PATH module_from_program /${CMAKE_INSTALL_BINDIR}
             /${TORQUEL_PRINTING_MODULE_DIR}/${TORQUEL_PRINTING_MODULE_FILE})
    else()
        set(module_from_program ${TORQUEL_PRINTING_MODULE_FILE})
    endif()
    set_source_files_properties(qt/platform/PrintingModulePosix.cpp PROPERTIES
        COMPILE_DEFINITIONS TORQUEL_PRINTING_MODULE="${module_from_program}")
endif()

add_library(torquel_qt_results STATIC qt/results/TemplateResults.cpp qt/results/TemplateResults.h)
target_link_libraries(torquel_qt_results PUBLIC torquel_qt_platform torquel_tables)

add_library(torquel_qt_worksheet STATIC
    qt/worksheet/TemplateForm.cpp qt/worksheet/TemplateForm.h)
target_link_libraries(torquel_qt_worksheet PUBLIC torquel_qt_results torquel_qt_platform)

# Both windows with everything below them, for the program and the window tests.
add_library(torquel_gui INTERFACE)
target_link_libraries(torquel_gui INTERFACE torquel_qt_worksheet)
if(WIN32)
    target_link_libraries(torquel_gui INTERFACE torquel_qt_printing)
endif()

add_executable(torquel qt/app/main.cpp)
target_link_libraries(torquel PRIVATE torquel_gui)
if(TARGET torquel_printing)
    add_dependencies(torquel torquel_printing)
endif()
if(WIN32)
    # Torquel.exe, a windowed program without a console.
    set_target_properties(torquel PROPERTIES OUTPUT_NAME Torquel WIN32_EXECUTABLE ON)
endif()
torquel_add_version_resource(torquel Torquel
    "Torquel: the Satorra-Bentler scaled difference chi-square test")
set_target_properties(torquel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
if(TORQUEL_INSTALLED_LAYOUT)
    target_compile_definitions(torquel PRIVATE TORQUEL_INSTALLED_LAYOUT)
endif()
# The window icon's sizes, built into the program (kWindowIconSizes).
function(torquel_add_icons target)
    set(icon_files)
    foreach(size ${TORQUEL_WINDOW_ICON_SIZES})
        list(APPEND icon_files ${PROJECT_SOURCE_DIR}/data/icons/${TORQUEL_APP_ID}-${size}.png)
    endforeach()
    qt_add_resources(${target} icons PREFIX /icons BASE ${PROJECT_SOURCE_DIR}/data/icons
                     FILES ${icon_files})
endfunction()
torquel_add_icons(torquel)
