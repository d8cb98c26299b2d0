# The principals of the agency and the rates agreed with them.
target_sources(tarvex_core PRIVATE
    principals/AgreedRates.cpp
    principals/AgreedRates.h
    principals/RuleNumbers.h
    principals/Principal.cpp
    principals/Principal.h
    principals/PrincipalSettings.cpp
    principals/PrincipalSettings.h
    principals/PrincipalTsv.cpp
    principals/PrincipalTsv.h
)
