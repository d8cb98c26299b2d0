# Sources of the calc subsystem.
target_sources(tarvex_core PRIVATE
)
