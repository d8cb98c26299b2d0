# Sources of the tariffs subsystem.
target_sources(tarvex_core PRIVATE
    tariffs/TariffSections.cpp
    tariffs/TariffSections.h
    tariffs/TariffText.cpp
    tariffs/TariffText.h
    tariffs/ValidityPeriod.cpp
    tariffs/ValidityPeriod.h
    tariffs/VesselTypes.cpp
    tariffs/VesselTypes.h
)
# The tariffs book stores its grids in the keyed data file.
# TODO(tariffs): drop this guard once the keyed data file is on main.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../datafile/TXStringGrid.cpp)
    set(TARVEX_HAVE_DATAFILE ON CACHE INTERNAL "")
    target_sources(tarvex_core PRIVATE
        tariffs/TariffsBook.cpp
        tariffs/TariffsBook.h
        tariffs/TariffsInterchange.cpp
        tariffs/TariffsInterchange.h
    )
else()
    set(TARVEX_HAVE_DATAFILE OFF CACHE INTERNAL "")
endif()
