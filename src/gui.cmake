# The windows: a thin Qt layer over the core.
set(CMAKE_AUTOMOC ON)

add_library(torquel_gui STATIC
    platform/Controls.cpp
    platform/DataFolder.cpp
    platform/ErrorGuard.cpp
    platform/ExePath.cpp
    platform/KeyEvents.cpp
    platform/MemoView.cpp
    platform/QtDialogs.cpp
    platform/TextPrinter.cpp
    platform/TopLevel.cpp
    results/TemplateResults.cpp
    results/TemplateResults.h
    worksheet/TemplateForm.cpp
    worksheet/TemplateForm.h
)
target_link_libraries(torquel_gui PUBLIC torquel_core Qt6::Widgets Qt6::PrintSupport)

add_executable(torquel app/main.cpp)
target_link_libraries(torquel PRIVATE torquel_gui)
set_target_properties(torquel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
if(TORQUEL_INSTALLED_LAYOUT)
    target_compile_definitions(torquel PRIVATE TORQUEL_INSTALLED_LAYOUT)
endif()
# The window icon's sizes, built into the program (kWindowIconSizes in
# app/main.cpp); the installed icon theme has them all.
function(torquel_add_icons target)
    set(icon_files)
    foreach(size 16 24 32 48)
        list(APPEND icon_files ${PROJECT_SOURCE_DIR}/data/icons/io.github.torquel.Torquel-${size}.png)
    endforeach()
    qt_add_resources(${target} icons PREFIX /icons BASE ${PROJECT_SOURCE_DIR}/data/icons
                     FILES ${icon_files})
endfunction()
torquel_add_icons(torquel)
