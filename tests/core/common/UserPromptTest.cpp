#include "common/ScriptedFileChooser.h"
#include "common/ScriptedPrompt.h"

#include <gtest/gtest.h>

using namespace tarvex;

TEST(ScriptedPrompt, AnswersInOrderAndFallsBackToTheDefault)
{
    // Answers match buttons by name, ignoring "&" and case, so "no" answers No.
    ScriptedPrompt prompt({QStringLiteral("&Ignore"), QStringLiteral("Retry"), QStringLiteral("no")});
    UserMessage m;
    m.kind = MessageKind::Error;
    m.text = QStringLiteral("broken");
    m.buttons = DialogButton::Abort | DialogButton::Ignore;
    m.defaultButton = DialogButton::Abort;

    EXPECT_EQ(prompt.ask(m), DialogButton::Ignore);
    // An answer that names no offered button still uses up its queue slot, which is why the next
    // ask gets "no".
    EXPECT_EQ(prompt.ask(m), DialogButton::Abort) << "Retry is not offered: the default answers";
    m.buttons = DialogButton::Yes | DialogButton::No;
    m.defaultButton = DialogButton::None;
    EXPECT_EQ(prompt.ask(m), DialogButton::No);
    // With no default and an empty queue, the first offered button answers.
    EXPECT_EQ(prompt.ask(m), DialogButton::Yes) << "no answers left: first offered button";
    // Every call is logged, fallbacks included, and the logged answer has its "&" removed.
    ASSERT_EQ(prompt.log().size(), 4u);
    EXPECT_EQ(prompt.log()[0].answer, QStringLiteral("Ignore"));
}

TEST(ScriptedPrompt, TextRequests)
{
    // "<cancel>" yields no text. Once the queue is empty, the request's own default text "7" is
    // returned.
    ScriptedPrompt prompt({QStringLiteral("12.5"), QStringLiteral("<cancel>")});
    TextRequest r{QStringLiteral("Title"), QStringLiteral("Value?"), QStringLiteral("7")};
    EXPECT_EQ(prompt.askText(r), QStringLiteral("12.5"));
    EXPECT_FALSE(prompt.askText(r).has_value());
    EXPECT_EQ(prompt.askText(r), QStringLiteral("7"));
}

TEST(ScriptedFileChooser, AnswersInOrderAndCancelsWithoutAnAnswer)
{
    ScriptedFileChooser chooser;
    chooser.addAnswer(QStringLiteral("/data/a.trf"));
    // An empty string queued as an answer cancels the dialog, giving an empty list.
    chooser.addAnswer(QString());
    chooser.addAnswer(QStringList{QStringLiteral("/data/b.trf"), QStringLiteral("/data/c.trf")});
    chooser.addAnswer(QStringList{QStringLiteral("/data/d.trf"), QStringLiteral("/data/e.trf")});
    const FileRequest open{FileRequest::Mode::Open, QStringLiteral("Other tariffs file"),
                           QStringLiteral("Tariffs files (*.trf)"), QString(), QStringLiteral("/data")};
    FileRequest many = open;
    many.mode = FileRequest::Mode::OpenMany;

    EXPECT_EQ(chooser.chooseOne(open), QStringLiteral("/data/a.trf"));
    EXPECT_TRUE(chooser.choose(open).isEmpty()) << "an empty answer cancels";
    EXPECT_EQ(chooser.choose(many).size(), 2);
    // In Open mode, a queued list of two files yields only its first file.
    EXPECT_EQ(chooser.choose(open), QStringList{QStringLiteral("/data/d.trf")})
        << "one file asked: one given";
    EXPECT_TRUE(chooser.choose(open).isEmpty()) << "no answers left: cancelled";
    // Five calls were made, including the last one with no answers left, and each one is logged.
    ASSERT_EQ(chooser.log().size(), 5u);
    EXPECT_EQ(chooser.log().front().title, QStringLiteral("Other tariffs file"));
    EXPECT_EQ(chooser.log().back().startPath, QStringLiteral("/data"));
}

TEST(UserPrompt, CaptionsAndTitles)
{
    // Captions carry an "&" accelerator, while buttonFromName takes a plain name in any case, such
    // as "OK" for Ok.
    EXPECT_EQ(buttonCaption(DialogButton::YesToAll), QStringLiteral("&Yes to all"));
    EXPECT_EQ(buttonFromName(QStringLiteral("yes to all")), DialogButton::YesToAll);
    EXPECT_EQ(buttonFromName(QStringLiteral("OK")), DialogButton::Ok);
    EXPECT_EQ(buttonCaption(DialogButton::All), QStringLiteral("&All"));
    EXPECT_EQ(buttonFromName(QStringLiteral("all")), DialogButton::All);
    EXPECT_EQ(messageTitle(MessageKind::Confirmation), QStringLiteral("Please Confirm"));
}
