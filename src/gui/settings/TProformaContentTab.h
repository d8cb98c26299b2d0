#pragma once

#include <QWidget>

#include <array>

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace tarvex::gui {

class SettingsBinder;
class TClickLabel;

// The settings tab "Proforma content": a drawing of a page whose parts are clickable labels (navy when the
// part is printed, grey when not) with the check boxes that switch the parts on and small buttons that do
// what a click on the label does; beside it, one part at a time, the part's text (`mmINTR`...), its
// "Font..." button and its options; and "Back to &Default".
//
// A click on "Proforma D/A" or on "page #" asks for the proforma's print options (the window opens them).
class TProformaContentTab final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TProformaContentTab)

public:
    enum class Part { Introduction, Items, Sections, Note, Ending };

    TProformaContentTab(SettingsBinder& binder, QWidget* parent);

    // Shows the part's text, font button and options, and hides the others'.
    void showPart(Part part);
    Part shownPart() const;
    // Brings the colours of the part labels up to the print check boxes.
    void refreshLabels();

    QPushButton* btBackDefault() const { return m_btBackDefault; }

Q_SIGNALS:
    // "Proforma D/A" or its small button: the print options on the header text.
    void titleClicked();
    // "page #" or its small button: the print options on the page number text.
    void pageNumberClicked();

private:
    QWidget* buildPageDrawing();
    TClickLabel* addPrintOptionsRow(QGridLayout* grid, int row, const char* name, const QString& caption,
                                    const char* buttonName, const QString& hint);
    int addPartRows(QGridLayout* grid, int firstRow);
    QWidget* buildPartEditor(int part);
    TClickLabel* partLabel(QWidget* parent, const char* name, const QString& caption);
    QPushButton* smallButton(QWidget* parent, const char* name, const QString& hint);

    SettingsBinder& m_binder;
    QStackedWidget* m_parts = nullptr;
    QLabel* m_partTitle = nullptr;
    // The labels each print check box colours, by part.
    std::array<QList<QLabel*>, 5> m_partLabels;
    QPushButton* m_btBackDefault = nullptr;
};

} // namespace tarvex::gui
