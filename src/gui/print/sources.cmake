# The print layer, the proforma's and the tariffs sections' printing, the print options dialog and the
# windows' side of the proforma export (clipboard, opening the result).
target_sources(tarvex_gui PRIVATE
    print/PrintOptionsDialog.cpp
    print/PrintOptionsDialog.h
    print/ProformaExportRunner.cpp
    print/ProformaExportRunner.h
    print/ProformaPrinter.cpp
    print/ProformaPrinter.h
    print/TariffsPrintAction.cpp
    print/TariffsPrintAction.h
    print/TariffsSectionsPrinter.cpp
    print/TariffsSectionsPrinter.h
    print/TPreviewPrinter.cpp
    print/TPreviewPrinter.h
)
