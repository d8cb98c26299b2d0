#include "ReplaceVariable.h"

#include "common/NumberText.h"

namespace tarvex {

bool ReplaceVariable(QString& formula, QStringView name, double value)
{
    if (name.isEmpty() || !formula.contains(name, Qt::CaseInsensitive))
        return false;
    formula.replace(name.toString(), NumberText::fixed(value, 2), Qt::CaseInsensitive);
    return true;
}

} // namespace tarvex
