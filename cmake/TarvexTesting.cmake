find_package(GTest REQUIRED)
include(GoogleTest)

# tarvex_add_core_test(NAME SOURCES...): a GoogleTest executable over the core library.
# Every test runs with its own temporary HOME and XDG folders so that QSettings and data folders never
# touch the user's real ones.
function(tarvex_add_core_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE tarvex_core tarvex_test_support GTest::gtest tarvex_test_main
                                         tarvex_build_settings)
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVEX_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                   LABELS core)
endfunction()

# tarvex_add_gui_test(NAME SOURCES...): a QtTest executable over the windows, run offscreen.
function(tarvex_add_gui_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE tarvex_gui tarvex_core tarvex_test_support Qt6::Test
                                         tarvex_build_settings)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVEX_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        LABELS gui TIMEOUT 300)
endfunction()
