#pragma once

#include "common/FileChooser.h"

namespace tarvex::gui {

// Answers file requests with the toolkit's file dialog, over the modal window in use (else the active
// window).
class DialogFileChooser final : public FileChooser
{
public:
    QStringList choose(const FileRequest& request) override;

    // The chooser the windows ask: a DialogFileChooser unless another was set (tests set a scripted one).
    static FileChooser& current();
    // Makes `chooser` the one the windows ask until it is set back to null; it must outlive that time.
    static void setCurrent(FileChooser* chooser);
};

// Makes a chooser the one the windows ask while it lives (a test's scripted answers), then puts the one
// before back.
class ScopedFileChooser final
{
public:
    explicit ScopedFileChooser(FileChooser& chooser);
    ~ScopedFileChooser();
    ScopedFileChooser(const ScopedFileChooser&) = delete;
    ScopedFileChooser& operator=(const ScopedFileChooser&) = delete;

private:
    FileChooser* m_before;
};

} // namespace tarvex::gui
