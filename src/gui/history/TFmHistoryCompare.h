#pragma once

#include <QDialog>

class QLabel;
class QTextEdit;

namespace tarvex::history {
struct IssuedProforma;
}

namespace tarvex::gui {

// Two issued proformas side by side, as issued; the lines that differ are highlighted on both sides, and the
// scroll bars move together.
class TFmHistoryCompare final : public QDialog
{
    Q_OBJECT

public:
    TFmHistoryCompare(const history::IssuedProforma& left, const history::IssuedProforma& right,
                      QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TFmHistoryCompare)

    QTextEdit* left() const { return m_left; }
    QTextEdit* right() const { return m_right; }
    // How many lines are highlighted on each side.
    int leftChanges() const { return m_leftChanges; }
    int rightChanges() const { return m_rightChanges; }

    // The highlight of a line that differs.
    static QColor changedColour();

private:
    QTextEdit* m_left = nullptr;
    QTextEdit* m_right = nullptr;
    int m_leftChanges = 0;
    int m_rightChanges = 0;
};

} // namespace tarvex::gui
