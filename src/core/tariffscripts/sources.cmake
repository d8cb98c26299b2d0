# The tariff side of scripts: the host the tariff scripts run in, the scripts grid and its records and cached
# results, the script template, the .spt file and the scripting reference.
target_sources(tarvex_core PRIVATE
    tariffscripts/GridScriptTable.cpp
    tariffscripts/GridScriptTable.h
    tariffscripts/ScriptFile.cpp
    tariffscripts/ScriptFile.h
    tariffscripts/ScriptReference.cpp
    tariffscripts/ScriptReference.h
    tariffscripts/ScriptRecords.cpp
    tariffscripts/ScriptRecords.h
    tariffscripts/ScriptTemplate.cpp
    tariffscripts/ScriptTemplate.h
    tariffscripts/TariffScriptHost.cpp
    tariffscripts/TariffScriptHost.h
    tariffscripts/TariffScripts.cpp
    tariffscripts/TariffScripts.h
)
