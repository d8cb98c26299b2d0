# `cpack -G DEB` in the build folder makes tarvex_VERSION_ARCH.deb from the install rules. Its dependencies
# are those of the shared libraries the programs link (Qt, QScintilla, libharu), found by dpkg-shlibdeps, plus
# what is loaded at run time and so invisible to it: Qt's platform plugins.
set(TARVEX_PACKAGE_MAINTAINER "Tarvex developers <tarvex@localhost>" CACHE STRING "Maintainer of the .deb")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvex)
set(CPACK_PACKAGE_VENDOR Brantok)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Port call cost estimates and proforma Disbursement Accounts")
set(CPACK_PACKAGE_DESCRIPTION "Tarvex keeps a port's tariff rules, estimates what a ship's call will cost \
from her particulars and the operations ticked in a wizard, and issues the proforma Disbursement Account, \
printed or exported.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVEX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform plugins and the SQLite driver are loaded at run time, so no library dependency names them; the
# history of issued proformas is kept in SQLite unless a PostgreSQL server is set.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql")
include(CPack)
