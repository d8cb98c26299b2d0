# The program's desktop files: its desktop entry, the shared-mime-info packages of its four file types and the
# icons. The program carries them as resources (":/desktop/...") to register them for a user, and the install
# puts them in the usual places.
set(TARVEX_DESKTOP_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TARVEX_DESKTOP_ENTRY tarvex.desktop)
set(TARVEX_MIME_PACKAGES
    mime/tarvex-tariffs.xml
    mime/tarvex-vessel-profile.xml
    mime/tarvex-tugs-scenario.xml
    mime/tarvex-tariff-script.xml)
set(TARVEX_APP_ICON icons/tarvex.svg)
set(TARVEX_MIME_ICONS
    icons/application-x-tarvex-tariffs.svg
    icons/application-x-tarvex-vessel-profile.svg
    icons/application-x-tarvex-tugs-scenario.svg
    icons/application-x-tarvex-tariff-script.svg)
