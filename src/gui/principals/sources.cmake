# The principals' windows: the list with the agreed rules, their settings, and the e-mail of a proforma.
target_sources(tarvex_gui PRIVATE
    principals/PrincipalDirectory.cpp
    principals/PrincipalDirectory.h
    principals/ProformaMailer.cpp
    principals/ProformaMailer.h
    principals/TFmPrincipalSettings.cpp
    principals/TFmPrincipalSettings.h
    principals/TFmPrincipals.cpp
    principals/TFmPrincipals.h
)
