target_sources(tarvex_gui PRIVATE
    DialogPrompt.cpp
    DialogPrompt.h
)
