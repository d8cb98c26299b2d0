# Sources of the settings subsystem.
target_sources(tarvex_core PRIVATE
    settings/ProformaTemplates.cpp
    settings/ProformaTemplates.h
    settings/SettingsModel.cpp
    settings/SettingsModel.h
)
