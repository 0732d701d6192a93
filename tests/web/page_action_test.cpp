/*
 * Checks how the JSON body of a page's request becomes an action or a refusal. parsePageAction
 * returns a variant: the first test takes the PageAction out of it and compares its fields, the
 * second expects an ActionRefusal with a message. Which fields of an action matter depends on its
 * kind and, for a dialog, on its operation.
 */
#include "web/page_action.h"

#include <gtest/gtest.h>

namespace fennimar {
namespace {

TEST(PageAction, ReadsEachAction) {
    // std::get throws if the body was refused, so a wrong refusal fails the test here, before any
    // field is compared.
    const auto line = std::get<PageAction>(parsePageAction(R"({"action":"line","text":"@1,2"})"));
    EXPECT_EQ(line.kind, ActionKind::line);
    EXPECT_EQ(line.text, "@1,2");

    // 2.3000000000000003 is the double next to 2.3, so the exact comparison below shows that no
    // digit is lost on the way.
    const auto point = std::get<PageAction>(
        parsePageAction(R"({"action":"point","x":2.3000000000000003,"y":-1e3,"pickBox":0.05})"));
    EXPECT_EQ(point.kind, ActionKind::point);
    EXPECT_EQ(point.x, 2.3000000000000003);
    EXPECT_EQ(point.y, -1000.0);
    EXPECT_EQ(point.pickBoxHalfSize, 0.05);

    const auto press = std::get<PageAction>(parsePageAction(
        R"({"action":"dialog","op":"press","id":1,"texts":{"4":"1.2","9":"abc"},"focus":9})"));
    EXPECT_EQ(press.kind, ActionKind::dialog);
    EXPECT_EQ(press.dialogOp, DialogOp::press);
    EXPECT_EQ(press.buttonId, 1);
    // The keys of "texts" are strings in JSON and become numbers. The size is asserted first
    // because the next line reads the second entry.
    ASSERT_EQ(press.texts.size(), 2U);
    EXPECT_EQ(press.texts[1], (std::pair<std::size_t, std::string>(9, "abc")));
    EXPECT_EQ(press.focus, 9U);

    const auto help =
        std::get<PageAction>(parsePageAction(R"({"action":"dialog","op":"help","index":23})"));
    EXPECT_EQ(help.dialogOp, DialogOp::help);
    EXPECT_EQ(help.control, 23U);

    const auto typed = std::get<PageAction>(
        parsePageAction(R"({"action":"dialog","op":"type","texts":{"9":"20005"}})"));
    EXPECT_EQ(typed.dialogOp, DialogOp::type);
    EXPECT_EQ(typed.texts, (std::vector<std::pair<std::size_t, std::string>>{{9, "20005"}}));
}

TEST(PageAction, RefusesWhatIsNoActionWithAMessage) {
    // In these raw strings \n stays a JSON escape, so "Sag\nQUIT" turns into a line break only
    // when parsed: one action would then carry two command lines. The id 99999999999 is a whole
    // number but too large for 32 bits.
    const char* const bodies[] = {
        "",
        "{",
        "[]",
        R"({"text":"Sag"})",
        R"({"action":7})",
        R"({"action":"shell","text":"rm"})",
        R"({"action":"line"})",
        R"({"action":"line","text":5})",
        R"({"action":"line","text":"Sag\nQUIT"})",
        R"({"action":"point","x":1,"y":2})",
        R"({"action":"point","x":"1","y":2,"pickBox":1})",
        R"({"action":"point","x":1,"y":2,"pickBox":-1})",
        R"({"action":"dialog","op":"press"})",
        R"({"action":"dialog","op":"press","id":1.5})",
        R"({"action":"dialog","op":"press","id":99999999999})",
        R"({"action":"dialog","op":"help","index":-1})",
        R"({"action":"dialog","op":"explode"})",
        R"({"action":"dialog","op":"press","id":1,"texts":{"x":"1"}})",
        R"({"action":"dialog","op":"press","id":1,"texts":{"4":2}})",
        R"({"action":"dialog","op":"press","id":1,"texts":[]})",
    };
    for (const char* body : bodies) {
        const auto parsed = parsePageAction(body);
        // An assertion, since std::get below would throw on a body that was accepted; the body is
        // printed to tell which one it was.
        ASSERT_TRUE(std::holds_alternative<ActionRefusal>(parsed)) << body;
        EXPECT_FALSE(std::get<ActionRefusal>(parsed).message.empty()) << body;
    }
    // Well formed in every other way, so it is the length of the text that gets it refused.
    const std::string longLine = R"({"action":"line","text":")" + std::string(5000, 'x') + R"("})";
    EXPECT_TRUE(std::holds_alternative<ActionRefusal>(parsePageAction(longLine)));
}

}  // namespace
}  // namespace fennimar
