# The windows: a thin Qt layer over the core.
set(CMAKE_AUTOMOC ON)

add_library(torquel_gui STATIC
    platform/ErrorGuard.cpp
    platform/ExePath.cpp
    platform/KeyEvents.cpp
    platform/MemoView.cpp
    platform/QtDialogs.cpp
    platform/TextPrinter.cpp
    results/TemplateResults.cpp
    results/TemplateResults.h
    worksheet/TemplateForm.cpp
    worksheet/TemplateForm.h
)
target_link_libraries(torquel_gui PUBLIC torquel_core Qt6::Widgets Qt6::PrintSupport)

add_executable(torquel app/main.cpp)
target_link_libraries(torquel PRIVATE torquel_gui)
set_target_properties(torquel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
