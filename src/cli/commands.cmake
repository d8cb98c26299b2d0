# One source pair per subcommand.
target_sources(tarvex_cli_lib PRIVATE
)
# TODO(tariffs): unconditional once the keyed data file is on main.
if(TARVEX_HAVE_DATAFILE)
    target_sources(tarvex_cli_lib PRIVATE
        TariffsCommand.cpp
        TariffsCommand.h
    )
    target_compile_definitions(tarvex_cli_lib PRIVATE TARVEX_HAVE_TARIFFS_COMMAND)
endif()
