# Proforma output: the composed proforma, print options and their store, and the exporters.
target_sources(tarvex_core PRIVATE
    proforma/AgencyFeeCheck.cpp
    proforma/AgencyFeeCheck.h
    proforma/BreakdownFigure.cpp
    proforma/BreakdownFigure.h
    proforma/CostBreakdown.cpp
    proforma/CostBreakdown.h
    proforma/EstimateJson.cpp
    proforma/EstimateJson.h
    proforma/ExportFormat.cpp
    proforma/ExportFormat.h
    proforma/ExportOptions.cpp
    proforma/ExportOptions.h
    proforma/ExportSettings.cpp
    proforma/ExportSettings.h
    proforma/ExportTempFiles.cpp
    proforma/ExportTempFiles.h
    proforma/FontSpec.h
    proforma/HtmlExporter.cpp
    proforma/HtmlExporter.h
    proforma/PdfExporter.cpp
    proforma/PdfExporter.h
    proforma/Placeholders.cpp
    proforma/Placeholders.h
    proforma/PrintOptions.cpp
    proforma/PrintOptions.h
    proforma/PrintOptionsStore.cpp
    proforma/PrintOptionsStore.h
    proforma/Proforma.cpp
    proforma/Proforma.h
    proforma/ProformaComposer.cpp
    proforma/ProformaComposer.h
    proforma/ProformaExporter.cpp
    proforma/ProformaExporter.h
    proforma/ProformaOptions.cpp
    proforma/ProformaOptions.h
    proforma/ProformaSource.cpp
    proforma/ProformaSource.h
    proforma/ProformaText.cpp
    proforma/ProformaText.h
    proforma/ReadableTerms.cpp
    proforma/ReadableTerms.h
    proforma/SecondCurrency.cpp
    proforma/SecondCurrency.h
    proforma/RtfExporter.cpp
    proforma/RtfExporter.h
    proforma/TextExporter.cpp
    proforma/TextExporter.h
)

# libharu writes the PDF.
target_link_libraries(tarvex_core PRIVATE Hpdf::Hpdf)
