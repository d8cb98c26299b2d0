# Sources of the settings subsystem.
target_sources(tarvex_core PRIVATE
    settings/MruList.cpp
    settings/MruList.h
    settings/PeriodText.cpp
    settings/PeriodText.h
    settings/ProformaTemplates.cpp
    settings/ProformaTemplates.h
    settings/RecentTexts.cpp
    settings/RecentTexts.h
    settings/RegistryIni.cpp
    settings/RegistryIni.h
    settings/SettingsModel.cpp
    settings/SettingsModel.h
    settings/WindowPlacement.cpp
    settings/WindowPlacement.h
)
