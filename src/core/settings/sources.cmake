# Sources of the settings subsystem.
target_sources(tarvex_core PRIVATE
)
