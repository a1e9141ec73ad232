# Window tests: the real widgets on Qt's offscreen platform (the Windows build
# runs them under wine on Qt's windows platform: scripts/build-windows.sh).
find_package(Qt6 REQUIRED COMPONENTS Test)
# The suites that need a POSIX system (an ordinary user, CUPS and the PDF
# tools, the user's data folder) stay out of the Windows build.
set(gui_sources ClipboardTest.cpp DesktopTest.cpp GuiMain.cpp OutputsWindowTest.cpp QtDialogsTest.cpp
    ResultsWindowTest.cpp SmallScreenTest.cpp WorksheetTest.cpp)
if(NOT WIN32)
    list(APPEND gui_sources AsUserTest.cpp DataFolderTest.cpp PrintingTest.cpp)
endif()
add_executable(gui_tests ${gui_sources})
target_link_libraries(gui_tests PRIVATE torquel_gui torquel_test_support Qt6::Test GTest::gtest)
target_include_directories(gui_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
if(NOT WIN32)
    # The printer devices themselves, and the printing module as the program loads it.
    target_link_libraries(gui_tests PRIVATE torquel_qt_printing)
    add_dependencies(gui_tests torquel_printing)
    target_compile_definitions(gui_tests PRIVATE
        TORQUEL_PRINTING_MODULE_PATH="$<TARGET_FILE:torquel_printing>")
endif()
gtest_discover_tests(gui_tests
    DISCOVERY_TIMEOUT 60
    TEST_FILTER "-*AsUser.*:NoPrinter.*:RealPrinter.*:SmallScreen.*"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C")

# At a display scale of 2 the screen (offscreen 800x600, under wine the
# 1280x1024 display) is smaller than the windows. wine passes no QT_ variable
# from Linux: WINEQT_ gives the program QT_.
add_test(NAME gui_tests_small_screen
    COMMAND gui_tests --gtest_filter=SmallScreen.*)
set_tests_properties(gui_tests_small_screen PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C;QT_SCALE_FACTOR=2;WINEQT_SCALE_FACTOR=2")

if(WIN32)
    return()
endif()

# The tests that need an ordinary user (permissions that root would bypass).
add_test(NAME gui_tests_as_user
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run-as-user.sh $<TARGET_FILE:gui_tests>
            --gtest_filter=*AsUser.*)
set_tests_properties(gui_tests_as_user PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C")

# Without any printer: the printing system is pointed at a server that is not there.
add_test(NAME gui_tests_no_printer
    COMMAND $<TARGET_FILE:gui_tests> --gtest_filter=NoPrinter.*)
set_tests_properties(gui_tests_no_printer PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C;CUPS_SERVER=127.0.0.1:9"
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")

# With the real default printer that scripts/setup-printer.sh sets up.
add_test(NAME gui_tests_real_printer
    COMMAND $<TARGET_FILE:gui_tests> --gtest_filter=RealPrinter.*)
set_tests_properties(gui_tests_real_printer PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C;TORQUEL_CUPS_PDF_DIR=/var/spool/torquel-cups-pdf"
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")

# The long session: memory over 10,000 Compute / Return cycles (not timed). Its
# figures are meaningless under the sanitizers' own bookkeeping, so it runs in
# the plain build only.
add_executable(long_session LongSession.cpp)
target_link_libraries(long_session PRIVATE torquel_gui torquel_test_support Qt6::Test GTest::gtest)
target_include_directories(long_session PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
if(NOT TORQUEL_SANITIZE)
    add_test(NAME long_session COMMAND long_session)
    set_tests_properties(long_session PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
