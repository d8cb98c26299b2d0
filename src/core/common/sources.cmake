# Shared pieces: regional settings, the "ask the user" interface, the one file writer and the input limits.
target_sources(tarvex_core PRIVATE
    common/AtomicFileWriter.cpp
    common/AtomicFileWriter.h
    common/InputFile.cpp
    common/InputFile.h
    common/InputLimits.h
    common/OutputPath.cpp
    common/OutputPath.h
    common/RegionalSettings.cpp
    common/RegionalSettings.h
    common/UserPrompt.cpp
    common/UserPrompt.h
    common/ScriptedPrompt.cpp
    common/ScriptedPrompt.h
    common/DateFormat.cpp
    common/DateFormat.h
    common/DataFolder.cpp
    common/DataFolder.h
)
