# One source pair per subcommand.
target_sources(tarvex_cli_lib PRIVATE
    EvalCommand.cpp
    EvalCommand.h
    DatafileCommand.cpp
    DatafileCommand.h
    TariffsCommand.cpp
    TariffsCommand.h
    TariffsFileCopy.cpp
    TariffsFileCopy.h
    TariffsFindCommand.cpp
    TariffsFindCommand.h
    ScriptCommand.cpp
    ScriptCommand.h
    EstimateCommand.cpp
    EstimateCommand.h
    ScenariosCommand.cpp
    ScenariosCommand.h
)
