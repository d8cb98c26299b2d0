# Sources of the settings subsystem.
target_sources(tarvex_core PRIVATE
    settings/FileAssociations.cpp
    settings/FileAssociations.h
    settings/MruList.cpp
    settings/MruList.h
    settings/ProformaTemplates.cpp
    settings/ProformaTemplates.h
    settings/RecentTexts.cpp
    settings/RecentTexts.h
    settings/RegistryIni.cpp
    settings/RegistryIni.h
    settings/SettingsModel.cpp
    settings/SettingsModel.h
    settings/SettingsKeys.h
    settings/WindowPlacement.cpp
    settings/WindowPlacement.h
)

# The desktop entry, MIME packages and icons, registered for the user by the file associations.
include(${PROJECT_SOURCE_DIR}/data/desktop/desktop-files.cmake)
set(desktop_resources)
foreach(file IN ITEMS ${TARVEX_DESKTOP_ENTRY} ${TARVEX_MIME_PACKAGES} ${TARVEX_APP_ICON} ${TARVEX_MIME_ICONS})
    list(APPEND desktop_resources ${TARVEX_DESKTOP_DIR}/${file})
endforeach()
qt_add_resources(tarvex_core tarvex_desktop PREFIX /desktop BASE ${TARVEX_DESKTOP_DIR}
                 FILES ${desktop_resources})
