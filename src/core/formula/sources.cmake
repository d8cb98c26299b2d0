# Sources of the formula subsystem.
target_sources(tarvex_core PRIVATE
)
