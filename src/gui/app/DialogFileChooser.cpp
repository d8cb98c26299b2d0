/*
 * Answers file requests with a QFileDialog and keeps the program-wide chooser in one file-local
 * pointer, which `setCurrent` and ScopedFileChooser change and `current` reads, falling back to a
 * static dialog chooser when it is null.
 */
#include "DialogFileChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace tarvex::gui {
namespace {

FileChooser* g_current = nullptr;

QWidget* owner()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

QStringList DialogFileChooser::choose(const FileRequest& request)
{
    using Mode = FileRequest::Mode;
    const QFileInfo start(request.startPath);
    // A folder as start path opens the dialog there; a file path opens its folder and preselects
    // the file's name.
    QFileDialog dialog(owner(), request.title, start.isDir() ? request.startPath : start.path(),
                       request.filter);
    dialog.setAcceptMode(request.mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mode == Mode::Save       ? QFileDialog::AnyFile
                       : request.mode == Mode::OpenMany ? QFileDialog::ExistingFiles
                                                        : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.startPath.isEmpty() && !start.isDir())
        dialog.selectFile(start.fileName());
    // A cancelled dialog gives an empty list.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

FileChooser& DialogFileChooser::current()
{
    static DialogFileChooser dialogs;
    return g_current ? *g_current : dialogs;
}

void DialogFileChooser::setCurrent(FileChooser* chooser)
{
    g_current = chooser;
}

// The previous chooser is saved, so nested scopes restore in reverse order.
ScopedFileChooser::ScopedFileChooser(FileChooser& chooser) : m_before(g_current)
{
    g_current = &chooser;
}

ScopedFileChooser::~ScopedFileChooser()
{
    g_current = m_before;
}

} // namespace tarvex::gui
