# Sources of the estimate session: the call wizard, its model and flow, the call description and report.
target_sources(tarvex_core PRIVATE
    wizard/CallDescription.cpp
    wizard/CallDescription.h
    wizard/CallWizard.cpp
    wizard/CallWizard.h
    wizard/EstimateModel.cpp
    wizard/EstimateModel.h
    wizard/EstimateReport.cpp
    wizard/EstimateReport.h
    wizard/EstimateSession.cpp
    wizard/EstimateSession.h
    wizard/EstimateSettings.cpp
    wizard/EstimateSettings.h
    wizard/FeeBasisReport.cpp
    wizard/FeeBasisReport.h
    wizard/ParticularFields.cpp
    wizard/ParticularFields.h
    wizard/WizardFlow.cpp
    wizard/WizardFlow.h
)
