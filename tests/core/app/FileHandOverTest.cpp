#include "app/FileHandOver.h"
#include "TestText.h"

#include <gtest/gtest.h>

using namespace tarvex::app;

namespace {

using tarvex::testtext::q;

} // namespace

// One program's life: files handed over one after the other (a double-click in the file manager, a second
// start, a recent file picked), with the state of the windows at that moment.
TEST(FileHandOver, ProcessParamsAlongTheProgramsLife)
{
    using A = FileHandOver::Action;
    FileHandOver h;
    const QStringList startedWith{q("/d/Atlantic.vdt"), q("ignored.trf")};
    const struct
    {
        const char* pending;    // handed over ("" keeps what is pending)
        bool newEstimateBefore; // "Calculate D/A" pressed before
        const char* current;    // the current tariffs file
        bool wizardVisible;
        A action;
        const char* path;
        bool resetWizard;
    } steps[] = {
        // The first start parameter, at the first activation: the wizard opens on the profile.
        {"", false, "/d/Default.trf", false, A::ShowWizard, "/d/Atlantic.vdt", false},
        // The same profile again while its wizard is still open: nothing.
        {"/d/Atlantic.vdt", false, "/d/Default.trf", true, A::None, "", false},
        // ... and after that wizard was closed: it opens again (a second double-click is never lost).
        {"/d/Atlantic.vdt", false, "/d/Default.trf", false, A::ShowWizard, "/d/Atlantic.vdt", false},
        // Another profile while the wizard is open: reset onto it.
        {"/d/Baltic.vdt", false, "/d/Default.trf", true, A::ResetWizard, "/d/Baltic.vdt", false},
        // Letter case counts: another file.
        {"/d/Baltic.VDT", false, "/d/Default.trf", true, A::ResetWizard, "/d/Baltic.VDT", false},
        // A new estimate is open on no profile: the last profile handed over resets it.
        {"/d/Baltic.VDT", true, "/d/Default.trf", true, A::ResetWizard, "/d/Baltic.VDT", false},
        // The tariffs file already loaded: nothing; another one is loaded.
        {"/d/Default.trf", false, "/d/Default.trf", false, A::None, "", false},
        {"/d/Other.TRF", false, "/d/Default.trf", false, A::LoadTariffs, "/d/Other.TRF", false},
        // A tariffs file while the wizard is open: loaded, and the wizard is reset to reread the tariffs.
        {"/d/Third.trf", false, "/d/Other.TRF", true, A::LoadTariffs, "/d/Third.trf", true},
        // A recent tariffs file that is the last one handed over and still loaded: nothing.
        {"/d/Third.trf", false, "/d/Third.trf", false, A::None, "", false},
        // ... but once the settings chose another tariffs file, it is loaded again.
        {"/d/Third.trf", false, "/d/Default.trf", false, A::LoadTariffs, "/d/Third.trf", false},
        // Other kinds of file, the tugs scenario among them, do nothing.
        {"/d/T1in.tdt", false, "/d/Default.trf", false, A::None, "", false},
        {"/d/notes.txt", false, "/d/Default.trf", true, A::None, "", false},
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << n++ << " " << s.pending);
        if (*s.pending)
            h.PendingFile = q(s.pending);
        if (s.newEstimateBefore)
            h.newEstimate();
        const FileHandOver::Decision d = h.ProcessParams(startedWith, q(s.current), s.wizardVisible);
        EXPECT_EQ(d.action, s.action);
        EXPECT_EQ(d.path, q(s.path));
        EXPECT_EQ(d.resetWizard, s.resetWizard);
    }
    EXPECT_EQ(h.ProfileToOpen, q("/d/Baltic.VDT"));
    EXPECT_EQ(h.LastHandedFile, q("/d/notes.txt"));
}

TEST(FileHandOver, NothingPendingAndNoParameterDoesNothing)
{
    FileHandOver h;
    EXPECT_EQ(h.ProcessParams({}, q("/d/Default.trf"), false).action, FileHandOver::Action::None);
    EXPECT_TRUE(h.LastHandedFile.isEmpty());
}
