#pragma once

#include <QTableView>

namespace tarvex::gui {

class TTugsGridModel;

// The table of one movement's tugs: cell editors that accept numbers only, and the row keys Ctrl+Insert
// (a row below the current one), Ctrl+Shift+Insert (a row at the current one) and Ctrl+Delete.
class TTugsGrid final : public QTableView
{
    Q_OBJECT
public:
    explicit TTugsGrid(TTugsGridModel* model, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TTugsGrid)

    TTugsGridModel* tugsModel() const { return m_model; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TTugsGridModel* m_model;
};

} // namespace tarvex::gui
