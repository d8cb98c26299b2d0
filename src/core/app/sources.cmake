# Sources of the application shell that need no windows: the file hand-over and the start parameters.
target_sources(tarvex_core PRIVATE
    app/FileHandOver.cpp
    app/FileHandOver.h
    app/HandOverMessage.cpp
    app/HandOverMessage.h
    app/InstanceFolder.cpp
    app/InstanceFolder.h
    app/StartParameters.cpp
    app/StartParameters.h
)
