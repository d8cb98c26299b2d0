target_sources(tarvex_gui PRIVATE
    DialogPrompt.cpp
    DialogPrompt.h
)
include(${CMAKE_CURRENT_LIST_DIR}/print/sources.cmake)
