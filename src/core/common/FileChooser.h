#pragma once

#include <QString>
#include <QStringList>

namespace tarvex {

// A request for file names: one existing file to open, several, or a name to save under.
struct FileRequest
{
    enum class Mode { Open, OpenMany, Save };

    Mode mode = Mode::Open;
    QString title;
    // The kinds of file offered, "Tariffs files (*.trf);;Any file (*)"; empty: any file.
    QString filter;
    // Added to a name typed without one when saving ("trf"); may be empty.
    QString defaultSuffix;
    // The file (or folder) the choice starts at; may be empty.
    QString startPath;
};

// The one way the program asks the user for file names, beside UserPrompt for questions. The windowed
// program answers with the toolkit's file dialog; tests answer from a script (ScriptedFileChooser).
class FileChooser
{
public:
    virtual ~FileChooser() = default;

    // The names chosen (one at most unless the mode is OpenMany); empty when the user cancelled.
    virtual QStringList choose(const FileRequest& request) = 0;
    // The first name chosen, or an empty text when the user cancelled.
    QString chooseOne(const FileRequest& request) { return choose(request).value(0); }
};

} // namespace tarvex
