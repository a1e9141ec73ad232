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
set(icon_files)
foreach(size 16 24 32 48 64 128 256)
    list(APPEND icon_files ${PROJECT_SOURCE_DIR}/data/icons/io.github.torquel.Torquel-${size}.png)
endforeach()
qt_add_resources(torquel icons PREFIX /icons BASE ${PROJECT_SOURCE_DIR}/data/icons
                 FILES ${icon_files})
