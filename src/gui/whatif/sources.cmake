# The what-if windows: tariffs compared, their impact on the calls, and one call over several ports.
target_sources(tarvex_gui PRIVATE
    whatif/MatrixRun.cpp
    whatif/MatrixRun.h
    whatif/TFmComparePorts.cpp
    whatif/TFmComparePorts.h
    whatif/TFmCompareTariffs.cpp
    whatif/TFmCompareTariffs.h
    whatif/TImpactPage.cpp
    whatif/TImpactPage.h
)
