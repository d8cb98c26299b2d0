#pragma once

#include "common/UserPrompt.h"

class QWidget;

namespace tarvex::gui {

// Answers the core's questions with modal dialogs: the toolkit's message box for standard dialogs, and a
// box centred on the desktop with the program's titles and button captions for the program's own box.
class DialogPrompt final : public UserPrompt
{
public:
    // `parent` may be null; the dialogs are then application-modal.
    explicit DialogPrompt(QWidget* parent = nullptr);

    DialogButton ask(const UserMessage& message) override;
    std::optional<QString> askText(const TextRequest& request) override;

private:
    QWidget* m_parent;
};

} // namespace tarvex::gui
