# Sources of the tariffs subsystem.
target_sources(tarvex_core PRIVATE
)
