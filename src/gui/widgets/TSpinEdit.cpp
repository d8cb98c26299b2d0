#include "TSpinEdit.h"

#include <algorithm>

namespace tarvex::gui {

namespace {

int largestOf(int digits)
{
    int largest = 9;
    for (int d = 1; d < digits; ++d)
        largest = largest * 10 + 9;
    return largest;
}

} // namespace

TSpinEdit::TSpinEdit(int minimum, int maximum, int digits, QWidget* parent)
    : QSpinBox(parent), m_minimum(minimum), m_maximum(maximum)
{
    setRange(0, largestOf(digits));
    setValue(minimum);
    // The value changes when the typing is done (Enter, leaving the edit, `interpretText`), so that the
    // first digit of "12" does not count as a value of its own.
    setKeyboardTracking(false);
}

void TSpinEdit::stepBy(int steps)
{
    setValue(std::clamp(value() + steps, m_minimum, m_maximum));
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (value() < m_maximum)
        enabled |= StepUpEnabled;
    if (value() > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

} // namespace tarvex::gui
