/*
 * Finds a host class's method or property by name, ignoring case, through a linear scan that
 * returns the first match or null.
 */
#include "HostApi.h"

namespace tarvex::script {

const HostRoutine* HostClass::method(QStringView name) const
{
    for (const HostRoutine& m : m_methods) {
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

const HostClass::Property* HostClass::property(QStringView name) const
{
    for (const Property& p : m_properties) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

} // namespace tarvex::script
