# Sources of the estimate session: the call wizard, its model and flow, the call description and report.
target_sources(tarvex_core PRIVATE
    wizard/CallDescription.cpp
    wizard/CallDescription.h
    wizard/CallWizard.cpp
    wizard/CallWizard.h
    wizard/EstimateMatrix.cpp
    wizard/EstimateMatrix.h
    wizard/EstimateModel.cpp
    wizard/EstimateModel.h
    wizard/EstimateReport.cpp
    wizard/EstimateReport.h
    wizard/EstimateSession.cpp
    wizard/EstimateSession.h
    wizard/EstimateSettings.cpp
    wizard/EstimateSettings.h
    wizard/MatrixCall.cpp
    wizard/MatrixCall.h
    wizard/ParticularFields.cpp
    wizard/TariffsImpact.cpp
    wizard/TariffsImpact.h
    wizard/ParticularFields.h
    wizard/PortComparison.cpp
    wizard/PortComparison.h
    wizard/WizardFlow.cpp
    wizard/WizardFlow.h
)
