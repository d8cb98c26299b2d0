/*
 * Keeps a number between 0 and a maximum as fixed-decimal text in the machine's regional form.
 * setValue and focusInEvent record the value on entry in m_onEntry. leave(), reached on focus out,
 * Enter or commit, then either restores that value or rounds the typed value to the edit's
 * decimals and emits valueAccepted only when it differs from the value on entry.
 */
#include "TFloatEdit.h"

#include "common/RegionalSettings.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace tarvex::gui {

TFloatEdit::TFloatEdit(int decimals, double maximum, QWidget* parent)
    : QLineEdit(parent), m_decimals(decimals), m_maximum(maximum)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0.0);
}

std::optional<double> TFloatEdit::parse(const QString& text)
{
    const RegionalSettings& regional = RegionalSettings::machine();
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The thousands separator is dropped only when it differs from the decimal one. For example,
    // with "." for thousands and "," for decimals, "1.234,5" becomes "1234,5", then "1234.5",
    // which reads as 1234.5.
    if (regional.thousandsSeparator != regional.decimalSeparator)
        t.remove(regional.thousandsSeparator);
    t.replace(regional.decimalSeparator, QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Texts that read as infinity or NaN are refused like non-numbers.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double TFloatEdit::value() const
{
    return parse(text()).value_or(0.0);
}

QString TFloatEdit::textOf(double value) const
{
    // The value is clamped to the range before formatting. With a maximum of 100 and 2 decimals,
    // -3 shows as "0.00" and 150 as "100.00".
    QString t = QString::number(std::clamp(value, 0.0, m_maximum), 'f', m_decimals);
    t.replace(QLatin1Char('.'), RegionalSettings::machine().decimalSeparator);
    return t;
}

void TFloatEdit::setValue(double value)
{
    const QString t = textOf(value);
    if (t != text())
        setText(t);
    // The entry value is read back from the rounded text, so a later refusal restores exactly what
    // is shown.
    m_onEntry = parse(t).value_or(0.0);
}

int TFloatEdit::widthFor(const QLineEdit* edit, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QMargins textMargins = edit->textMargins();
    const QMargins contentsMargins = edit->contentsMargins();
    const QFontMetrics metrics = edit->fontMetrics();
    // The 2 * 2 covers the 2-pixel blank on each side of the text; the final 1 adds one more
    // pixel.
    const int width = metrics.horizontalAdvance(text) + 2 * 2 + textMargins.left() + textMargins.right() +
                      contentsMargins.left() + contentsMargins.right() + 1;
    return edit->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, metrics.height()), edit)
        .width();
}

QSize TFloatEdit::minimumSizeHint() const
{
    QSize hint = QLineEdit::minimumSizeHint();
    hint.setWidth(std::max(hint.width(), widthFor(this, textOf(m_maximum))));
    return hint;
}

void TFloatEdit::focusInEvent(QFocusEvent* event)
{
    m_onEntry = value();
    QLineEdit::focusInEvent(event);
}

void TFloatEdit::focusOutEvent(QFocusEvent* event)
{
    leave();
    QLineEdit::focusOutEvent(event);
}

void TFloatEdit::keyPressEvent(QKeyEvent* event)
{
    // leave() runs before the base class handles Enter, so signals the base emits for Enter
    // already see the accepted or restored text.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        leave();
    QLineEdit::keyPressEvent(event);
}

void TFloatEdit::leave()
{
    const std::optional<double> typed = parse(text());
    if (!typed || *typed < 0.0 || *typed > m_maximum) {
        setText(textOf(m_onEntry));
        return;
    }
    // The value as shown, with this edit's decimals.
    const double shown = parse(textOf(*typed)).value_or(0.0);
    setText(textOf(shown));
    const bool changed = shown != m_onEntry;
    m_onEntry = shown;
    if (changed)
        Q_EMIT valueAccepted(shown);
}

} // namespace tarvex::gui
