#pragma once

#include <QSpinBox>

namespace tarvex::gui {

// A spin edit for a whole number with a number of digits and limits: the operator may type any number of
// up to `digits` digits, so that a value outside the limits stays in view and can be refused with a
// message (no silent correction when the edit loses the focus); the arrows and the Up and Down keys step
// within the limits.
class TSpinEdit final : public QSpinBox
{
    Q_OBJECT
public:
    TSpinEdit(int minimum, int maximum, int digits, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TSpinEdit)

    int minimumLimit() const { return m_minimum; }
    int maximumLimit() const { return m_maximum; }
    // Whether the value typed lies within the limits.
    bool withinLimits() const { return value() >= m_minimum && value() <= m_maximum; }

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_minimum;
    int m_maximum;
};

} // namespace tarvex::gui
