// The help map, the help file and WinHelpA's commands, reached as a dialog reaches them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/help_file.h"
#include "framework/help_map.h"
#include "framework/text_file.h"
#include "tests/framework/poleline_fixture.h"

namespace fennimar::test {
namespace {

// The ids that must find nothing are a label, two buttons and 0. The last matters because the map
// ends with a pair of zeros: a lookup that read the end as an entry would answer 0 in place of no
// topic.
TEST(HelpMap, GivesEachBoxItsContextId) {
    const std::vector<std::pair<int, std::optional<DWORD>>> cases = {
        {1010, 55},           {1011, 511},       {-1, 499},         {1002, 502},
        {1005, 505},          {1008, 508},       {1018, 518},       {1019, 519},
        {1020, 520},          {1021, 521},       {1022, 522},       {1025, 525},
        {1003, std::nullopt}, {1, std::nullopt}, {3, std::nullopt}, {0, std::nullopt}};
    for (const auto& [controlId, contextId] : cases) {
        EXPECT_EQ(helpContextOf(polelineHelpMap, controlId), contextId) << controlId;
    }
    // A dialog may have no map at all; the lookup then finds nothing for any id.
    EXPECT_EQ(helpContextOf(nullptr, 1010), std::nullopt);
}

// Walks the parameter table itself, so a parameter added there without an entry in the help map
// fails here.
TEST(HelpMap, HasATopicForTheBoxOfEveryParameter) {
    for (const ParameterRow& row : kParameterTable) {
        EXPECT_TRUE(helpContextOf(polelineHelpMap, row.controlId).has_value()) << row.name;
    }
}

// The array holds 26 values, which makes 13 pairs: twelve entries and the closing pair of zeros at
// indexes 24 and 25. Code that walks the map has no other sign of its end, so a new entry must go
// before that pair and this count must change with it.
TEST(HelpMap, EndsAfterTwelvePairs) {
    constexpr std::size_t pairs = sizeof(polelineHelpMap) / sizeof(polelineHelpMap[0]) / 2;
    EXPECT_EQ(pairs, 13U);
    EXPECT_EQ(polelineHelpMap[24], 0U);
    EXPECT_EQ(polelineHelpMap[25], 0U);
}

// Reads and parses the real help file of the source tree. The checks do not stop the test: on a
// failure the caller gets an empty HelpFile, and the parser's error has already been reported.
HelpFile polelineHelp() {
    const std::optional<std::string> text = readTextFile(resourcesDir() / "poleline.hlp.txt");
    EXPECT_TRUE(text.has_value());
    HelpFileResult parsed = parseHelpFile(text.value_or(""), "poleline.hlp.txt");
    EXPECT_TRUE(parsed.file.has_value()) << parsed.error;
    return parsed.file.value_or(HelpFile{});
}

// The boxes' topics give typical values; the commands' topics are titled with their names.
TEST(HelpFile, HasATopicForEveryContextIdOfTheMapAndForEveryCommand) {
    const HelpFile file = polelineHelp();
    EXPECT_EQ(file.contents.title, "Poleline Parameters Help");
    EXPECT_FALSE(file.contents.text.empty());
    std::vector<DWORD> mapped;
    // Stops only where both halves of a pair are zero, and steps by two because control ids and
    // context ids alternate.
    for (std::size_t i = 0; polelineHelpMap[i] != 0 || polelineHelpMap[i + 1] != 0; i += 2) {
        mapped.push_back(polelineHelpMap[i + 1]);
    }
    std::vector<DWORD> boxTopics;
    std::vector<std::string> commandTopics;
    std::vector<std::string> fileTopics;
    for (const HelpTopic& topic : file.topics) {
        EXPECT_FALSE(topic.title.empty()) << topic.contextId;
        // The files the weather design reads have a topic each, beside the commands'.
        if (topic.title == "Conductors" || topic.title == "Criteria") {
            fileTopics.push_back(topic.title);
            continue;
        }
        // A topic whose context id is not in the map belongs to no box, so it is taken for a
        // command's topic and needs no typical values.
        if (std::find(mapped.begin(), mapped.end(), topic.contextId) == mapped.end()) {
            commandTopics.push_back(topic.title);
            continue;
        }
        boxTopics.push_back(topic.contextId);
        EXPECT_NE(topic.text.find("Typical"), std::string::npos)
            << "topic " << topic.contextId << " gives typical values";
    }
    // Both lists are sorted because the map and the file may order the boxes differently.
    // Comparing them whole finds a box without a topic. The command and file topics are not
    // sorted, so their order in the help file counts.
    std::sort(mapped.begin(), mapped.end());
    std::sort(boxTopics.begin(), boxTopics.end());
    EXPECT_EQ(boxTopics, mapped);
    EXPECT_EQ(commandTopics,
              (std::vector<std::string>{"Sag", "Poleload", "Sagtable", "SpanData", "Clearance",
                                        "Stringchart", "Sagtension"}));
    EXPECT_EQ(fileTopics, (std::vector<std::string>{"Conductors", "Criteria"}));
}

// Follows one text through the parser's trimming. Under topic 7, the blank lines at both ends go,
// the line starting with a semicolon goes, and the blank line between the two paragraphs stays.
// The space before first is kept and the spaces after second are dropped, which leaves first and
// second with one empty line between them. The carriage return after the contents title must not
// become part of the title.
TEST(HelpFile, KeepsTheTextBetweenHeadings) {
    const HelpFileResult parsed = parseHelpFile(
        "; comment\n\n@contents Index Page\r\nWelcome.\n\n@topic 7 Seven \n\n first\n; skipped\n\n"
        "second  \n\n\n@topic 4294967295 Last\n",
        "t.hlp.txt");
    ASSERT_TRUE(parsed.file.has_value()) << parsed.error;
    EXPECT_EQ(parsed.file->contents.title, "Index Page");
    EXPECT_EQ(parsed.file->contents.text, "Welcome.");
    ASSERT_EQ(parsed.file->topics.size(), 2U);
    EXPECT_EQ(parsed.file->topics[0].title, "Seven");
    EXPECT_EQ(parsed.file->topics[0].text, " first\n\nsecond");
    // The largest context id a DWORD can hold, so the id must be read as unsigned.
    EXPECT_EQ(parsed.file->topics[1].contextId, 4294967295U);
    EXPECT_EQ(parsed.file->topics[1].text, "");
}

TEST(HelpFile, RefusesABadFileWithTheLine) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Hello\n@contents C\n", "t.hlp.txt line 1: text before the first @contents or @topic"},
        {"@contents C\n@topic x Title\n",
         "t.hlp.txt line 2: @topic needs a context id (a whole number from 1 to 4294967295), "
         "found 'x'"},
        {"@contents C\n@topic 0 Zero\n",
         "t.hlp.txt line 2: @topic needs a context id (a whole number from 1 to 4294967295), "
         "found '0'"},
        {"@contents C\n@topic 4294967296 Big\n",
         "t.hlp.txt line 2: @topic needs a context id (a whole number from 1 to 4294967295), "
         "found '4294967296'"},
        {"@contents C\n@topic 5\n", "t.hlp.txt line 2: topic 5 needs a title"},
        {"@contents C\n@topic 5 A\n@topic 5 B\n", "t.hlp.txt line 3: topic 5 is defined twice"},
        {"@contents C\n@contents D\n", "t.hlp.txt line 2: a second @contents"},
        {"@contents\n", "t.hlp.txt line 1: @contents needs a title"},
        {"@contents C\n@index\n",
         "t.hlp.txt line 2: unknown heading '@index' (@contents or @topic)"},
        {"@topic 5 A\ntext\n", "t.hlp.txt line 2: the file has no @contents topic"}};
    for (const auto& [text, error] : cases) {
        const HelpFileResult parsed = parseHelpFile(text, "t.hlp.txt");
        EXPECT_FALSE(parsed.file.has_value());
        EXPECT_EQ(parsed.error, error);
    }
}

using WinHelp = PolelineFixture;

// The presenter records the displays in the order of the clicks, so each one is matched by its
// position. The help file is named without an extension, and the context ids come from the help
// map, for example 55 for control 1010.
TEST_F(WinHelp, RightClickOnABoxShowsItsTopicAsWhatsThis) {
    PolelineTestDialog dialog;
    run(dialog, [](DialogSession& session) {
        session.contextMenuOnControl(indexOf(session, 1010));
        session.contextMenuOnControl(indexOf(session, 1011));
        session.contextMenuOnControl(indexOf(session, -1));
        session.cancel();
    });
    ASSERT_EQ(presenter_.helps.size(), 3U);
    const std::vector<std::pair<DWORD, const char*>> expected = {
        {55, "X Scale"}, {511, "Y Scale"}, {499, "Weight per Foot"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const HelpDisplay& help = presenter_.helps[i];
        EXPECT_EQ(help.style, HelpStyle::ContextMenu);
        EXPECT_EQ(help.helpFile, "poleline");
        EXPECT_EQ(help.contextId, expected[i].first);
        EXPECT_EQ(help.title, expected[i].second);
        EXPECT_FALSE(help.text.empty());
    }
    // The third display is that of the weight box; finding its unit shows that the topic's own
    // text arrived, not only its title.
    EXPECT_NE(presenter_.helps[2].text.find("lb/ft"), std::string::npos);
}

// F1 and a right click reach the same topics by different commands, and the display style tells
// them apart: Popup here, ContextMenu for the right click.
TEST_F(WinHelp, F1OnABoxShowsItsPopUpTopic) {
    PolelineTestDialog dialog;
    BOOL handled = FALSE;
    run(dialog, [&](DialogSession& session) {
        handled = session.helpOnControl(indexOf(session, 1002));
        session.cancel();
    });
    EXPECT_EQ(handled, TRUE);
    ASSERT_EQ(presenter_.helps.size(), 1U);
    EXPECT_EQ(presenter_.helps[0].style, HelpStyle::Popup);
    EXPECT_EQ(presenter_.helps[0].contextId, 502U);
    EXPECT_EQ(presenter_.helps[0].title, "Coefficient of Expansion");
}

TEST_F(WinHelp, TheHelpButtonShowsTheContentsAndIndex) {
    PolelineTestDialog dialog;
    run(dialog, [](DialogSession& session) {
        // The dialog's own Help button has the id 3. It must not close the dialog, which the next
        // line cancels.
        session.pressButton(3);
        session.cancel();
    });
    ASSERT_EQ(presenter_.helps.size(), 1U);
    const HelpDisplay& help = presenter_.helps[0];
    EXPECT_EQ(help.style, HelpStyle::Contents);
    // The contents page is not a numbered topic, so its context id stays 0.
    EXPECT_EQ(help.contextId, 0U);
    EXPECT_EQ(help.title, "Poleline Parameters Help");
    EXPECT_TRUE(help.text.starts_with("The Poleline Parameters dialog holds"));
    // The index follows the contents text after an empty line and is sorted by title. In the help
    // file Sag is the first of the commands' topics, yet Clearance leads here, so the order of the
    // file is not the one shown.
    EXPECT_NE(
        help.text.find(
            "\n\nIndex:\n  Clearance\n  Coefficient of Creepage\n  Coefficient of Expansion\n"),
        std::string::npos)
        << "the index lists the topics by title";
    // The loop binds to a member of the returned temporary, which keeps the whole HelpFile alive
    // until the loop ends. Going through a function that returns a reference would not give that
    // guarantee in every language version.
    for (const HelpTopic& topic : polelineHelp().topics) {
        EXPECT_NE(help.text.find("\n  " + topic.title), std::string::npos) << topic.title;
    }
}

// A control without an entry still gets an answer: a display with context id 0, no title and a
// fixed sentence. The style keeps showing which way the user asked.
TEST_F(WinHelp, AControlOutsideTheMapHasNoTopic) {
    PolelineTestDialog dialog;
    run(dialog, [](DialogSession& session) {
        session.contextMenuOnControl(indexOf(session, 1003));  // a label
        session.helpOnControl(indexOf(session, IDOK));
        session.cancel();
    });
    ASSERT_EQ(presenter_.helps.size(), 2U);
    for (const HelpDisplay& help : presenter_.helps) {
        EXPECT_EQ(help.contextId, 0U);
        EXPECT_EQ(help.title, "");
        EXPECT_EQ(help.text, "No help topic is associated with this item.");
    }
    EXPECT_EQ(presenter_.helps[0].style, HelpStyle::ContextMenu);
    EXPECT_EQ(presenter_.helps[1].style, HelpStyle::Popup);
}

// Calls WinHelpA directly, with no dialog open. The file is found with or without its extension
// and in either case of letters. Of the first four calls only the two that ask for a topic produce
// a display: HELP_QUIT succeeds silently, and an unknown command answers FALSE.
TEST_F(WinHelp, AnsweringByContextIdAndRefusingWhatItCannotDo) {
    EXPECT_EQ(WinHelpA(nullptr, "poleline.hlp", HELP_CONTEXT, 520), TRUE);
    EXPECT_EQ(WinHelpA(nullptr, "POLELINE.HLP", HELP_CONTEXTPOPUP, 9999), TRUE);
    EXPECT_EQ(WinHelpA(nullptr, "poleline", HELP_QUIT, 0), TRUE);
    EXPECT_EQ(WinHelpA(nullptr, "poleline", 0x4242, 0), FALSE);
    ASSERT_EQ(presenter_.helps.size(), 2U);
    EXPECT_EQ(presenter_.helps[0].style, HelpStyle::Topic);
    EXPECT_EQ(presenter_.helps[0].title, "Number of Conductors");
    // A topic that is missing from a file that was found is explained in the help display, with
    // the file named as the caller wrote it. The call still counts as answered, and no message box
    // appears.
    EXPECT_EQ(presenter_.helps[1].text, "The help file POLELINE.HLP has no topic 9999.");
    EXPECT_TRUE(presenter_.messages.empty());

    // A stale or foreign window has no topic.
    EXPECT_EQ(WinHelpA(nullptr, "poleline", HELP_WM_HELP, 0), TRUE);
    EXPECT_EQ(presenter_.helps.back().text, "No help topic is associated with this item.");
}

// Without a help file there is nothing to display, so the failure goes to a message box and the
// call answers FALSE, unlike a missing topic, which is shown as help.
TEST_F(WinHelp, AHelpFileThatCannotBeFoundIsReported) {
    EXPECT_EQ(WinHelpA(nullptr, "nosuchfile", HELP_FINDER, 0), FALSE);
    EXPECT_EQ(WinHelpA(nullptr, "", HELP_FINDER, 0), FALSE);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"Cannot find the help file nosuchfile.",
                                                        "No help file is available."}));
    EXPECT_TRUE(presenter_.helps.empty());
}

TEST_F(WinHelp, TheFrameworksOwnHelpCommandsUseTheProgramsHelpFile) {
    PolelineTestDialog dialog;
    run(dialog, [](DialogSession& session) {
        // No help file has been set for the program yet, so the command can only report that. The
        // ids are UINT constants and pressButton takes an int, hence the cast.
        session.pressButton(static_cast<int>(ID_HELP));
        session.cancel();
    });
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"No help file is available."});

    framework_->setApplicationHelpFile("poleline");
    // The presenter keeps its records from one run to the next. Without this the message of the
    // first run would fail the check that the second gives none.
    presenter_.messages.clear();
    run(dialog, [](DialogSession& session) {
        for (const UINT command : {ID_HELP, ID_HELP_INDEX, ID_DEFAULT_HELP, ID_HELP_FINDER}) {
            EXPECT_EQ(session.pressButton(static_cast<int>(command)), TRUE);
        }
        session.cancel();
    });
    EXPECT_TRUE(presenter_.messages.empty());
    // One display for each of the four commands, all of them the contents page: none of these
    // commands asks about a particular control.
    ASSERT_EQ(presenter_.helps.size(), 4U);
    for (const HelpDisplay& help : presenter_.helps) {
        EXPECT_EQ(help.style, HelpStyle::Contents);
    }
}

}  // namespace
}  // namespace fennimar::test
