#pragma once

#include <QLineEdit>

#include <functional>
#include <optional>

namespace tarvex::gui {

// An edit for a number from 0 to a maximum with a fixed number of decimals, shown in fixed notation with the
// machine's decimal separator (RegionalSettings::machine(), the settings the program started with).
//
// While the operator types, any text is allowed. When the operator leaves the edit (focus lost or Enter),
// a text that is not a number or lies outside the range is refused: the value the edit had when the
// operator entered it comes back. A text that is not a number reads as 0.
class TFloatEdit final : public QLineEdit
{
    Q_OBJECT
public:
    explicit TFloatEdit(int decimals, double maximum, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TFloatEdit)

    int decimals() const { return m_decimals; }
    double maximum() const { return m_maximum; }

    // The value the text reads as (0 when it is not a number).
    double value() const;
    // Shows the value (clamped to the range); no accept event.
    void setValue(double value);
    // Leaves the edit now: the typed text is accepted or refused as when the focus goes.
    void commit() { leave(); }

    // The text of a value as this edit shows it.
    QString textOf(double value) const;
    // Never narrower than the largest value with its decimals.
    QSize minimumSizeHint() const override;
    // The width a line edit needs to show `text` whole (frame, margins and its 2-pixel blanks included).
    static int widthFor(const QLineEdit* edit, const QString& text);

    // Reads a text typed in the regional form (thousands separators allowed); nothing when not a number.
    static std::optional<double> parse(const QString& text);

Q_SIGNALS:
    // The operator left the edit with an accepted value that differs from the one on entry.
    void valueAccepted(double value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void leave();

    int m_decimals;
    double m_maximum;
    double m_onEntry = 0.0;
};

} // namespace tarvex::gui
