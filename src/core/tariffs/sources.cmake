# Sources of the tariffs subsystem.
target_sources(tarvex_core PRIVATE
    tariffs/FormulaBuildingBlocks.cpp
    tariffs/FormulaBuildingBlocks.h
    tariffs/TariffRecordFields.cpp
    tariffs/TariffRecordFields.h
    tariffs/TariffRowCheck.cpp
    tariffs/TariffRowCheck.h
    tariffs/TariffSections.cpp
    tariffs/TariffSections.h
    tariffs/TariffsBook.cpp
    tariffs/TariffsBook.h
    tariffs/TariffsBookCheck.cpp
    tariffs/TariffsBookCheck.h
    tariffs/TariffsInterchange.cpp
    tariffs/TariffsInterchange.h
    tariffs/TariffsSearch.cpp
    tariffs/TariffsSearch.h
    tariffs/TariffsSearchRule.cpp
    tariffs/TariffsSearchRule.h
    tariffs/TariffText.cpp
    tariffs/TariffText.h
    tariffs/ValidityPeriod.cpp
    tariffs/ValidityPeriod.h
    tariffs/VesselTypes.cpp
    tariffs/VesselTypes.h
)
