# Sources of the script subsystem.
target_sources(tarvex_core PRIVATE
)
