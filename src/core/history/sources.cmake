# The history: issued proformas, their final D/As and the variance report, kept through Qt SQL.
target_sources(tarvex_core PRIVATE
    history/AccuracyExporter.cpp
    history/AccuracyExporter.h
    history/AccuracyRows.cpp
    history/AccuracyRows.h
    history/CallDigest.cpp
    history/CallDigest.h
    history/EstimateAccuracy.cpp
    history/EstimateAccuracy.h
    history/FinalLine.h
    history/IssuedCall.cpp
    history/IssuedCall.h
    history/FinalLines.cpp
    history/FundRequest.cpp
    history/FundRequest.h
    history/HistoryConnection.cpp
    history/HistoryConnection.h
    history/HistoryRows.cpp
    history/HistoryRows.h
    history/HistorySchema.cpp
    history/HistorySchema.h
    history/HistoryStore.cpp
    history/HistoryStore.h
    history/IssuedProformaBuilder.cpp
    history/IssuedProformaBuilder.h
    history/IssuedProforma.cpp
    history/IssuedProforma.h
    history/PrincipalStore.cpp
    history/PrincipalStore.h
    history/VarianceExporter.cpp
    history/ReportFile.h
    history/VarianceExporter.h
    history/VarianceReport.cpp
    history/VarianceReport.h
)

# SQLite and PostgreSQL through their Qt SQL drivers (loaded at run time).
target_link_libraries(tarvex_core PUBLIC Qt6::Sql)
