# Shared pieces: regional settings, the "ask the user" and "choose a file" interfaces, the one file writer
# and the input limits.
target_sources(tarvex_core PRIVATE
    common/AtomicFileWriter.cpp
    common/AtomicFileWriter.h
    common/FileChooser.h
    common/InputFile.cpp
    common/InputFile.h
    common/InputLimits.h
    common/Money.cpp
    common/Money.h
    common/OutputPath.cpp
    common/OutputPath.h
    common/Period.cpp
    common/Period.h
    common/PeriodBounds.h
    common/ProgramNames.cpp
    common/ProgramNames.h
    common/ScratchFolder.cpp
    common/ScratchFolder.h
    common/RegionalSettings.cpp
    common/RegionalSettings.h
    common/UserPrompt.cpp
    common/UserPrompt.h
    common/Windows1252.cpp
    common/Windows1252.h
    common/ScriptedFileChooser.cpp
    common/ScriptedFileChooser.h
    common/ScriptedPrompt.cpp
    common/ScriptedPrompt.h
    common/Clock.cpp
    common/Clock.h
    common/DateFormat.cpp
    common/DateFormat.h
    common/DataFolder.cpp
    common/DataFolder.h
    common/NumberText.cpp
    common/NumberText.h
    common/Result.h
)
# Where the default data is found: generated in the build tree, or installed beside the bin folder.
file(RELATIVE_PATH tarvex_bin_to_data ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/tarvex)
set_property(SOURCE common/DataFolder.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    TARVEX_DEFAULTS_DIR="${CMAKE_BINARY_DIR}/data" TARVEX_BIN_TO_DATA="${tarvex_bin_to_data}")
