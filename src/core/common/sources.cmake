# Shared pieces: regional settings and the "ask the user" interface.
target_sources(tarvex_core PRIVATE
    common/RegionalSettings.cpp
    common/RegionalSettings.h
    common/UserPrompt.cpp
    common/UserPrompt.h
    common/Windows1252.cpp
    common/Windows1252.h
    common/ScriptedPrompt.cpp
    common/ScriptedPrompt.h
    common/DateFormat.cpp
    common/DateFormat.h
    common/DataFolder.cpp
    common/DataFolder.h
    common/NumberText.cpp
    common/NumberText.h
)
