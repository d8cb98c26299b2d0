# Sources of the datafile subsystem: the keyed data file and the grid records stored in it.
target_sources(tarvex_core PRIVATE
    datafile/Crc32.cpp
    datafile/Crc32.h
    datafile/DatafileCheck.cpp
    datafile/DatafileCheck.h
    datafile/DatafileCipher.cpp
    datafile/DatafileCipher.h
    datafile/DatafileFormat.cpp
    datafile/DatafileFormat.h
    datafile/DatafileKey.cpp
    datafile/DatafileKey.h
    datafile/GridImageCodec.cpp
    datafile/GridImageCodec.h
    datafile/GridImageIndex.cpp
    datafile/GridImageIndex.h
    datafile/GridRecordStore.cpp
    datafile/GridRecordStore.h
    datafile/GridRow.cpp
    datafile/GridRow.h
    datafile/GridRowFilter.cpp
    datafile/GridRowFilter.h
    datafile/TXSGDatafile.cpp
    datafile/TXSGDatafile.h
    datafile/TXStringColumn.cpp
    datafile/TXStringColumn.h
    datafile/TXStringGrid.cpp
    datafile/TXStringGrid.h
)
# The CRC of the records comes from zlib.
find_package(ZLIB REQUIRED)
target_link_libraries(tarvex_core PRIVATE ZLIB::ZLIB)
