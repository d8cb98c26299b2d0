/*
 * Builds the main window and routes every command through its menu actions: a toolbar button only
 * triggers its menu item, and the item calls a std::function handed in from outside, so a command
 * that is not set leaves both disabled. Files to open arrive as start parameters, from a second
 * start of the program or from the recent-files menu, and all of them go through ProcessParams.
 * There FileHandOver picks an action, and the HandOverActions carry it out. The status bar shows
 * the tariffs path shortened to fit and redraws it when the label is resized or the font or style
 * changes. A splash window is shown during construction and freed after it reports that it has
 * gone.
 */
#include "TFmMain.h"

#include "HandOverLog.h"
#include "Pictures.h"
#include "TFmSplash.h"
#include "TMruMenu.h"
#include "TarvexApplication.h"
#include "common/UserPrompt.h"
#include "settings/RegistryIni.h"
#include "settings/TFormSettings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

namespace tarvex::gui {
namespace {

// Receives the simulated error's event and throws, so that the error travels the way a real one does: out
// of an event handler into the application's handler.
class SimulatedErrorRaiser final : public QObject
{
    Q_OBJECT
public:
    // registerEventType hands out a number no other event type uses; the static local keeps that
    // one value, so the sender and event() compare the same type.
    static QEvent::Type eventType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

protected:
    // Only the registered type throws; any other event gets QObject's usual handling.
    bool event(QEvent* e) override
    {
        if (e->type() == eventType())
            throw std::runtime_error("Send debugging info only !");
        return QObject::event(e);
    }
};

// The question asked by mopSendBugReportClick, where Yes is the default button.
const QString kSendBugReportQuestion = QStringLiteral(
    "In order to send the debugging info to our\r\nSupport department, please press [ Yes ].\r\n"
    "An error will be simulated so that previous\r\nbug reports will also be sent over together.");

} // namespace

// The buttons are made before buildMenu, but they are connected to the actions after it, because
// the actions exist only from then on. updateCommands then runs once, so each command's button and
// item start disabled until the command is given.
TFmMain::TFmMain(UserPrompt& prompt, const QString& dataFolder, QWidget* parent)
    : QMainWindow(parent), m_prompt(prompt)
{
    setObjectName(QStringLiteral("FmMain"));
    setWindowTitle(QStringLiteral("Tarvex"));

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(0);
    // The hidden button keeps its slot in the creation order; "Settings" and "Exit" move left over it.
    m_sbtUpdateTariffs = addButton(central, QStringLiteral("sbtUpdateTariffs"), QStringLiteral("Tariffs"),
                                   Pictures::tariffs(), 96);
    m_sbtCalcNewCall = addButton(central, QStringLiteral("sbtCalcNewCall"), QStringLiteral("Calculate D/A"),
                                 Pictures::calculator(), 96);
    m_sbtEMailViewer = addButton(central, QStringLiteral("sbtEMailViewer"), QString(), QIcon(), 96);
    m_sbtEMailViewer->hide();
    m_sbtHistory = addButton(central, QStringLiteral("sbtHistory"), QStringLiteral("History"),
                             style()->standardIcon(QStyle::SP_FileDialogDetailedView), 96);
    m_sbtPrincipals = addButton(central, QStringLiteral("sbtPrincipals"), QStringLiteral("Principals"),
                                style()->standardIcon(QStyle::SP_DirHomeIcon), 96);
    m_sbtOptions = addButton(central, QStringLiteral("sbtOptions"), QStringLiteral("Settings"),
                             Pictures::settings(), 96);
    m_sbtClose = addButton(central, QStringLiteral("sbtClose"), QStringLiteral("Exit"), Pictures::exit(), 97);
    for (QToolButton* b : {m_sbtUpdateTariffs, m_sbtCalcNewCall, m_sbtEMailViewer, m_sbtHistory,
                           m_sbtPrincipals, m_sbtOptions, m_sbtClose})
        row->addWidget(b);
    setCentralWidget(central);

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    m_statusText = new QLabel(bar);
    m_statusText->setObjectName(QStringLiteral("lblTariffsPath"));
    // The Ignored horizontal policy lets the label shrink below its text's width, so a long path
    // cannot widen the fixed-size window; showTariffsPath shortens the text instead.
    m_statusText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_statusText, 1);
    // This window filters the label's events so it can shorten the path again whenever the label
    // is resized.
    m_statusText->installEventFilter(this);

    buildMenu();
    // This has to come after buildMenu, which creates m_agencyMenu, and after setObjectName, whose
    // "FmMain" it uses.
    m_mru = new TMruMenu(m_agencyMenu, TMruMenu::defaultIniPath(dataFolder), objectName(), 8);
    m_mru->ShowPath = true;
    // The window takes the size of its button row and menu, and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Each button triggers its menu action rather than the command itself, so the two share one
    // handler.
    connect(m_sbtUpdateTariffs, &QToolButton::clicked, m_mopUpdateTariffs, &QAction::trigger);
    connect(m_sbtCalcNewCall, &QToolButton::clicked, m_mopCalcNewCall, &QAction::trigger);
    connect(m_sbtOptions, &QToolButton::clicked, m_mopSettings, &QAction::trigger);
    connect(m_sbtHistory, &QToolButton::clicked, m_mopHistory, &QAction::trigger);
    connect(m_sbtPrincipals, &QToolButton::clicked, m_mopPrincipals, &QAction::trigger);
    // Exit closes the window, which runs closeEvent and saves the window's state.
    connect(m_sbtClose, &QToolButton::clicked, this, &QWidget::close);
    updateCommands();

    m_formSettings = new TFormSettings(this);
    m_formSettings->KeyName = settings::RegistryIni::windowKey(objectName());
    m_formSettings->SavePosition = true;
    // The state is read back here and written in closeEvent, under a key built from "FmMain".
    m_formSettings->LoadWindowState();

    m_splash = std::make_unique<TFmSplash>();
    // gone is emitted from inside the splash's own goAway. Resetting the pointer on a zero-delay
    // timer frees the splash only after that call has returned, not while one of its member
    // functions is still running.
    connect(m_splash.get(), &TFmSplash::gone, this,
            [this] { QTimer::singleShot(0, this, [this] { m_splash.reset(); }); });
    // showNow paints the splash and handles the pending non-input events before construction goes
    // on.
    m_splash->showNow();
}

TFmMain::~TFmMain() = default;

// Makes a flat tool button (raised on hover) with a 24-pixel icon above its caption, `width`
// pixels wide and 50 high; the caller adds it to the layout.
QToolButton* TFmMain::addButton(QWidget* parent, const QString& name, const QString& caption,
                                const QIcon& icon, int width)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(width, 50);
    return button;
}

void TFmMain::buildMenu()
{
    m_agencyMenu = menuBar()->addMenu(QStringLiteral("&Agency operations"));
    m_agencyMenu->setObjectName(QStringLiteral("mopAgencyOperations"));
    // A QMainWindow shows an action's status tip in its status bar while the item is hovered.
    auto addItem = [](QMenu* menu, const char* name, const QString& caption, const QString& hint) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setStatusTip(hint);
        return action;
    };
    m_mopUpdateTariffs = addItem(m_agencyMenu, "mopUpdateTariffs", QStringLiteral("&Update tariff rules"),
                                 QStringLiteral("Open an existing file"));
    m_mopCalcNewCall = addItem(m_agencyMenu, "mopCalcNewCall", QStringLiteral("&Calculate new call - vessel"),
                               QStringLiteral("Save the current loading plan"));
    m_mopHistory = addItem(m_agencyMenu, "mopHistory", QStringLiteral("&History of issued proformas"),
                           QStringLiteral("The proformas issued, their final D/A and variance"));
    m_mopHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_mopPrincipals = addItem(m_agencyMenu, "mopPrincipals", QStringLiteral("&Principals"),
                              QStringLiteral("The principals and the rates agreed with them"));
    m_agencyMenu->addSeparator();
    m_mopSettings = addItem(m_agencyMenu, "mopSettings", QStringLiteral("&Settings"),
                            QStringLiteral("Set up the program"));
    m_agencyMenu->addSeparator();
    QAction* exit = addItem(m_agencyMenu, "mopExit", QStringLiteral("E&xit"), QString());
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help  "));
    help->setObjectName(QStringLiteral("mopHelpMenu"));
    QAction* helpItem = addItem(help, "mopHelp", QStringLiteral("Help"), QString());
    helpItem->setShortcut(QKeySequence(Qt::Key_F1));
    m_mopSendBugReport = addItem(help, "mopSendBugReport", QStringLiteral("&Send debugging info"), QString());
    m_mopAbout =
        addItem(help, "mopAbout", QStringLiteral("&About"), QStringLiteral("Show program information"));

    // Calling an empty std::function throws std::bad_function_call, so each handler checks its
    // command first.
    connect(m_mopUpdateTariffs, &QAction::triggered, this, [this] {
        if (m_tariffsCommand)
            m_tariffsCommand();
    });
    // New call goes through sbtCalcNewCallClick, which also tells the hand-over and records the
    // saved profile.
    connect(m_mopCalcNewCall, &QAction::triggered, this, &TFmMain::sbtCalcNewCallClick);
    connect(m_mopSettings, &QAction::triggered, this, [this] {
        if (m_settingsCommand)
            m_settingsCommand();
    });
    connect(m_mopHistory, &QAction::triggered, this, [this] {
        if (m_historyCommand)
            m_historyCommand();
    });
    connect(m_mopPrincipals, &QAction::triggered, this, [this] {
        if (m_principalsCommand)
            m_principalsCommand();
    });
    connect(m_mopSendBugReport, &QAction::triggered, this, &TFmMain::mopSendBugReportClick);
    connect(m_mopAbout, &QAction::triggered, this, [this] {
        if (m_aboutCommand)
            m_aboutCommand();
    });
}

// Each button and its menu item are enabled exactly when their command is set. About has no
// button, Exit and Help are never disabled here, and the bug report needs a TarvexApplication
// instance for its crash reporter.
void TFmMain::updateCommands()
{
    const bool tariffs = bool(m_tariffsCommand);
    const bool newCall = bool(m_newCallCommand);
    const bool settingsWindow = bool(m_settingsCommand);
    m_sbtUpdateTariffs->setEnabled(tariffs);
    m_mopUpdateTariffs->setEnabled(tariffs);
    m_sbtCalcNewCall->setEnabled(newCall);
    m_mopCalcNewCall->setEnabled(newCall);
    m_sbtOptions->setEnabled(settingsWindow);
    m_mopSettings->setEnabled(settingsWindow);
    m_sbtHistory->setEnabled(bool(m_historyCommand));
    m_mopHistory->setEnabled(bool(m_historyCommand));
    m_sbtPrincipals->setEnabled(bool(m_principalsCommand));
    m_mopPrincipals->setEnabled(bool(m_principalsCommand));
    m_mopAbout->setEnabled(bool(m_aboutCommand));
    m_mopSendBugReport->setEnabled(TarvexApplication::instance() != nullptr);
}

// Each setter refreshes the enabled states, so passing an empty function disables its command
// again.
void TFmMain::setTariffsCommand(std::function<void()> command)
{
    m_tariffsCommand = std::move(command);
    updateCommands();
}

void TFmMain::setSettingsCommand(std::function<void()> command)
{
    m_settingsCommand = std::move(command);
    updateCommands();
}

void TFmMain::setHistoryCommand(std::function<void()> command)
{
    m_historyCommand = std::move(command);
    updateCommands();
}

void TFmMain::setPrincipalsCommand(std::function<void()> command)
{
    m_principalsCommand = std::move(command);
    updateCommands();
}

void TFmMain::setNewCallCommand(std::function<QString()> command)
{
    m_newCallCommand = std::move(command);
    updateCommands();
}

// With any required action missing, nothing is hooked to the recent-files menu. Otherwise, picking
// a recent file makes it the pending file and runs ProcessParams.
void TFmMain::setHandOverActions(HandOverActions actions)
{
    m_actions = std::move(actions);
    if (!canHandOver())
        return;
    m_mru->setOnSelectFile([this](const QString& path) {
        m_handOver.PendingFile = path;
        ProcessParams();
    });
}

bool TFmMain::canHandOver() const
{
    // wizardInputsUnsaved is not required; the other five are.
    return m_actions.currentTariffsPath && m_actions.loadTariffs && m_actions.wizardVisible &&
           m_actions.resetWizard && m_actions.runWizard;
}

// Only the file's name goes into the question: "/data/ships/aurora.vdt" gives "aurora.vdt".
QString TFmMain::replaceCallQuestion(const QString& path)
{
    return QStringLiteral(
               "The particulars of this call are not saved.\r\nDo you want to discard them and open "
               "\"%1\" ?")
        .arg(QFileInfo(path).fileName());
}

// The whole path is shown, with the platform's separators.
QString TFmMain::handOverDroppedText(const QString& path)
{
    return QStringLiteral("\"%1\" was not opened: the call in the wizard is kept.")
        .arg(QDir::toNativeSeparators(path));
}

// A file handed over while the wizard shows a call that is not saved replaces it only when the operator
// agrees, as Esc asks before it discards the call; "&No" is the default.
bool TFmMain::mayReplaceCall(const app::FileHandOver::Decision& decision)
{
    // The file goes ahead without asking when it would not replace the call, when no
    // wizardInputsUnsaved action was given, or when nothing is unsaved.
    if (!decision.replacesCall() || !m_actions.wizardInputsUnsaved || !m_actions.wizardInputsUnsaved())
        return true;
    if (m_prompt.confirm(replaceCallQuestion(decision.path), DialogButton::Yes | DialogButton::No,
                         DialogButton::No) == DialogButton::Yes)
        return true;
    // On No, the hand-over is told through decline(), the status bar gets the dropped-file line,
    // and ProcessParams stops before any action.
    m_handOver.decline();
    statusBar()->showMessage(handOverDroppedText(decision.path));
    qCInfo(lcHandOver) << "kept the call; not opened" << decision.path;
    return false;
}

void TFmMain::ProcessParams()
{
    if (!canHandOver())
        return;
    using Action = app::FileHandOver::Action;
    // Clearing first keeps an earlier "was not opened" line from staying up over this file.
    statusBar()->clearMessage();
    // The decision comes from the start parameters, the current tariffs path and whether the
    // wizard is visible, together with the PendingFile that callers set beforehand.
    const app::FileHandOver::Decision decision = m_handOver.ProcessParams(
        m_startParameters, m_actions.currentTariffsPath(), m_actions.wizardVisible());
    qCInfo(lcHandOver) << "ProcessParams" << m_handOver.PendingFile << "action" << int(decision.action);
    if (!mayReplaceCall(decision))
        return;
    switch (decision.action) {
    case Action::None:
        break;
    case Action::ShowWizard: {
        // runWizard is modal; a non-empty profile it returns goes into the recent files.
        const QString saved = m_actions.runWizard(decision.path);
        if (!saved.isEmpty())
            m_mru->AddRecentFile(saved);
        break;
    }
    case Action::ResetWizard:
        m_actions.resetWizard(decision.path);
        break;
    // decision.path is the tariffs file here, so the wizard is reset onto the hand-over's
    // ProfileToOpen instead.
    case Action::LoadTariffs:
        m_actions.loadTariffs(decision.path);
        if (decision.resetWizard)
            m_actions.resetWizard(m_handOver.ProfileToOpen);
        break;
    }
}

void TFmMain::RunParamOtherInstance(const QStringList& files)
{
    // raise and activateWindow do not restore a minimized window, so it is shown normally first.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // A modal window shown from this one is the one to work with.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
    qCInfo(lcHandOver) << "brought to the front with" << files;
    // An empty list only brings the window forward. Otherwise only the first file is processed and
    // the rest are ignored.
    if (files.isEmpty())
        return;
    m_handOver.PendingFile = files.first();
    ProcessParams();
}

void TFmMain::setAboutCommand(std::function<void()> command)
{
    m_aboutCommand = std::move(command);
    updateCommands();
}

void TFmMain::setTariffsPath(const QString& path)
{
    m_tariffsPath = path;
    // The tool tip keeps the whole path, while the label may show it shortened.
    m_statusText->setToolTip(QDir::toNativeSeparators(path));
    showTariffsPath();
}

// A long path is shortened in its middle to the status bar's width; the tool tip holds it whole.
void TFmMain::showTariffsPath()
{
    const QString shown = QDir::toNativeSeparators(m_tariffsPath);
    // The floor of 40 pixels keeps a few characters visible while the label has no width yet,
    // before it is laid out.
    const int width = std::max(40, m_statusText->contentsRect().width());
    m_statusText->setText(m_statusText->fontMetrics().elidedText(shown, Qt::ElideMiddle, width));
}

bool TFmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_statusText && event->type() == QEvent::Resize)
        showTariffsPath();
    // The base result is passed on, so the resize still reaches the label.
    return QMainWindow::eventFilter(watched, event);
}

void TFmMain::sbtCalcNewCallClick()
{
    // This is reached from the button or the menu item; with no command set it does nothing.
    if (!m_newCallCommand)
        return;
    statusBar()->clearMessage();
    // The hand-over is told that a new estimate starts before the command runs; an empty returned
    // path adds nothing to the recent files.
    m_handOver.newEstimate();
    const QString savedProfile = m_newCallCommand();
    if (!savedProfile.isEmpty())
        m_mru->AddRecentFile(savedProfile);
}

void TFmMain::mopSendBugReportClick()
{
    TarvexApplication* app = TarvexApplication::instance();
    if (!app)
        return;
    CrashReporter& reporter = app->crashReporter();
    // The reporter's own setting is kept so it can be put back after either answer.
    const bool remembered = reporter.includePreviousReports();
    if (m_prompt.confirm(kSendBugReportQuestion, DialogButton::Yes | DialogButton::No, DialogButton::Yes) ==
        DialogButton::Yes) {
        reporter.setIncludePreviousReports(true);
        // sendEvent delivers the event at once, inside this call, so a raiser and an event on the
        // stack live long enough; a posted event would need both to outlive the function.
        SimulatedErrorRaiser raiser;
        QEvent event(SimulatedErrorRaiser::eventType());
        QCoreApplication::sendEvent(&raiser, &event);
    }
    reporter.setIncludePreviousReports(remembered);
}

void TFmMain::closeEvent(QCloseEvent* event)
{
    // The state is saved before the base handler decides whether to close.
    m_formSettings->SaveWindowState();
    QMainWindow::closeEvent(event);
}

void TFmMain::changeEvent(QEvent* event)
{
    // The base runs first, so isActiveWindow already reflects the change.
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        firstActivation();
    // A new font or style changes how wide the text is, so the path is shortened again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        showTariffsPath();
}

void TFmMain::showEvent(QShowEvent* event)
{
    // Each show schedules firstActivation, but m_activatedOnce lets only the first call act.
    QMainWindow::showEvent(event);
    // Some window managers never activate a window shown from a script; run the first-activation work
    // once the window is up in any case.
    QTimer::singleShot(0, this, &TFmMain::firstActivation);
}

// Runs its work once, from whichever comes first: the activation change or the zero-delay timer
// after the window is shown; without start parameters it only sets the flag.
void TFmMain::firstActivation()
{
    if (m_activatedOnce)
        return;
    m_activatedOnce = true;
    if (!m_startParameters.isEmpty())
        ProcessParams();
}

} // namespace tarvex::gui

#include "TFmMain.moc"
