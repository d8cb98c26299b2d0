# Sources of the datafile subsystem.
target_sources(tarvex_core PRIVATE
)
