# Sources of the keyed record files that vessel profiles and tugs scenarios live in, and folder listings.
target_sources(tarvex_core PRIVATE
    storage/DatafileRecordFile.cpp
    storage/DatafileRecordFile.h
    storage/FolderEntries.cpp
    storage/FolderEntries.h
    storage/FolderSnapshot.cpp
    storage/FolderSnapshot.h
    storage/IRecordFile.h
)
