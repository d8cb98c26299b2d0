target_sources(tarvex_gui PRIVATE
    AppWindows.cpp
    AppWindows.h
    CrashReporter.cpp
    CrashReporter.h
    DialogPrompt.cpp
    DialogPrompt.h
    Pictures.cpp
    Pictures.h
    TariffsCellDelegate.cpp
    TariffsCellDelegate.h
    TarvexApplication.cpp
    TarvexApplication.h
    TFmAbout.cpp
    TFmAbout.h
    TFmDatePicker.cpp
    TFmDatePicker.h
    TFmMain.cpp
    TFmMain.h
    TFmSplash.cpp
    TFmSplash.h
    TFmTariffs.cpp
    TFmTariffs.h
    TFontSetting.h
    TFormSettings.cpp
    TFormSettings.h
    TMruMenu.cpp
    TMruMenu.h
    TRecentTextBox.cpp
    TRecentTextBox.h
    TXSGSettings.cpp
    TXSGSettings.h
)
include(${CMAKE_CURRENT_LIST_DIR}/print/sources.cmake)
# Where the build puts the default data files generated from the samples (data/CMakeLists.txt).
target_compile_definitions(tarvex_gui PRIVATE TARVEX_DEFAULTS_DIR="${CMAKE_BINARY_DIR}/data")
