/*
 * Copies both names onto QCoreApplication, where Qt's default settings location reads them.
 */
#include "ProgramNames.h"

#include <QCoreApplication>

namespace tarvex {

void ProgramNames::apply()
{
    QCoreApplication::setOrganizationName(organisation());
    QCoreApplication::setApplicationName(application());
}

} // namespace tarvex
