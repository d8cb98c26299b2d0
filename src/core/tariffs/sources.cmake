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
