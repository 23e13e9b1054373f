/*
 * Checks message boxes that answer themselves in a run without a screen. Each box takes the next
 * word from the AnswerQueue it shares with the test, or its first button when the queue is empty.
 * The queue is passed by reference, so it is declared before the boxes and words pushed later
 * still count. An unanswered repeat or a word that fits no button marks the run as failed.
 */
#include "platform/headless/headless_boxes.h"

#include <gtest/gtest.h>

namespace q {
namespace {

TEST(HeadlessBoxes, UnansweredBoxesGetTheirFirstButton) {
    AnswerQueue answers;
    HeadlessBoxes boxes(answers);
    EXPECT_EQ(boxes.show("QUELON34.EXE", "DirectX", BoxButtons::Ok), BoxAnswer::Ok);
    EXPECT_EQ(boxes.show("Game", "やり直しますか？", BoxButtons::YesNo), BoxAnswer::Yes);
    EXPECT_FALSE(boxes.failed());
    std::vector<BoxRecord> log = boxes.log();
    // Stops the test here if a record is missing, since log[1] below would be out of range.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].caption, "Game");
    EXPECT_EQ(log[1].text, "やり直しますか？");
    EXPECT_EQ(log[1].answer, "yes");
}

TEST(HeadlessBoxes, ScriptedAnswersAreTakenInOrder) {
    AnswerQueue answers;
    HeadlessBoxes boxes(answers);
    answers.push("no");
    answers.push("yes");
    answers.push("ok");
    // The same question comes twice in a row, but both times with a scripted answer, so it does
    // not count as a repeat.
    EXPECT_EQ(boxes.show("C", "retry?", BoxButtons::YesNo), BoxAnswer::No);
    EXPECT_EQ(boxes.show("C", "retry?", BoxButtons::YesNo), BoxAnswer::Yes);
    EXPECT_EQ(boxes.show("C", "done", BoxButtons::Ok), BoxAnswer::Ok);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(boxes.failed());
}

TEST(HeadlessBoxes, TheSameQuestionUnansweredTwiceFailsTheRun) {
    AnswerQueue answers;
    HeadlessBoxes boxes(answers);
    EXPECT_EQ(boxes.show("C", "retry?", BoxButtons::YesNo), BoxAnswer::Yes);
    EXPECT_FALSE(boxes.failed());
    // The second time the program is looping: the last button lets it stop.
    EXPECT_EQ(boxes.show("C", "retry?", BoxButtons::YesNo), BoxAnswer::No);
    EXPECT_TRUE(boxes.failed());
    EXPECT_NE(boxes.failure().find("retry?"), std::string::npos) << boxes.failure();
    EXPECT_EQ(boxes.log().back().answer, "no");
}

TEST(HeadlessBoxes, OnlyAnUnansweredRepeatInARowFails) {
    struct Case {
        const char* name;
        std::vector<const char*> steps;  // "text" shows a box, "=word" scripts the next answer
        bool fails;
    } cases[] = {
        {"different texts", {"a", "b", "a", "b"}, false},
        {"answered in between", {"a", "=yes", "a", "a"}, false},
        {"answered, then twice unanswered", {"=yes", "a", "a", "a"}, true},
        {"repeat after another box", {"a", "b", "b"}, true},
    };
    // In the second case the scripted yes clears the first unanswered "a", so the last "a" counts
    // as the first again and the run passes. One more unanswered "a", as in the third case, fails
    // it.
    for (const Case& c : cases) {
        AnswerQueue answers;
        HeadlessBoxes boxes(answers);
        for (const char* step : c.steps) {
            if (step[0] == '=') answers.push(step + 1);
            else boxes.show("C", step, BoxButtons::YesNo);
        }
        EXPECT_EQ(boxes.failed(), c.fails) << c.name;
    }
}

TEST(HeadlessBoxes, AnAnswerThatIsNoButtonOfTheBoxFails) {
    // A word is judged against the buttons of the box on show: "yes" is valid elsewhere but not
    // for an Ok box.
    for (auto [word, buttons] : {std::pair{"yes", BoxButtons::Ok}, std::pair{"ok", BoxButtons::YesNo},
                                 std::pair{"はい", BoxButtons::YesNo}}) {
        AnswerQueue answers;
        HeadlessBoxes boxes(answers);
        answers.push(word);
        boxes.show("C", "t", buttons);
        EXPECT_TRUE(boxes.failed()) << word;
        EXPECT_NE(boxes.failure().find(word), std::string::npos) << boxes.failure();
    }
}

}  // namespace
}  // namespace q
