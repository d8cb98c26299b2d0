# Sources of the proforma subsystem.
target_sources(tarvex_core PRIVATE
)
