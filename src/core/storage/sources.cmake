# Sources of the estimate's files: vessel profiles, tugs scenarios and the keyed record files they live in.
target_sources(tarvex_core PRIVATE
    storage/DatafileRecordFile.cpp
    storage/DatafileRecordFile.h
    storage/FolderEntries.cpp
    storage/FolderEntries.h
    storage/FolderSnapshot.cpp
    storage/FolderSnapshot.h
    storage/IRecordFile.h
    storage/TugsScenarios.cpp
    storage/TugsScenarios.h
    storage/VesselProfiles.cpp
    storage/VesselProfiles.h
)
