/*
 * Feeds table positions, written as JSON lines, to SolvePositions, or one at a time to SolveLine,
 * and compares the answer text. An input line gives a 17-character state, the cards and optional
 * points, streak count and settings; the answer is a click point with the streak and a further
 * count, or an error. The two card constants and Line build most of the input. Where the answer is
 * fully predictable the whole text is compared, so a change in field order or spacing fails here
 * too.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/search.h"
#include "tools/solve/positions.h"

namespace tallowin {
namespace {

// The waste top: row and col of -1 put the card outside the tableau, and pivot marks it as the
// card to play onto.
const std::string kWasteFive =
    R"({"rank":5,"suit":"D","row":-1,"col":-1,"x":83,"y":285,"seen":true,"visible":true,"placed":true,"pivot":true})";
// One rank above the waste five, so it can be played at once and the expected click is its own x
// and y. It leaves out seen, placed and pivot, which a card may omit.
const std::string kSixFace =
    R"({"rank":6,"suit":"C","row":0,"col":2,"x":10,"y":20,"visible":true})";

// Both parts are pasted in as they are, so extra must be empty or end with its own comma, and
// cards must not end with one.
std::string Line(const std::string& extra, const std::string& cards) {
  return R"({"state":"...........X.....",)" + extra + R"("cards":[)" + cards + "]}";
}

TEST(Positions, AnswersInOrderAndCarriesTheStreak) {
  // The blank line between the positions yields no answer. The second position has nothing to
  // play, so it answers with the draw point and the streak goes from 1 to 0.
  std::istringstream in(Line("", kWasteFive + "," + kSixFace) + "\n\n" +
                        Line(R"("points":{"draw":[1,2]},)", kWasteFive) + "\n");
  std::ostringstream out;
  EXPECT_TRUE(SolvePositions(in, out));
  EXPECT_EQ(out.str(),
            "{\"click\":[10,20],\"streak\":1,\"explored\":1}\n"
            "{\"click\":[1,2],\"streak\":0,\"explored\":0}\n");
}

TEST(Positions, StreakCountAndSettingsComeFromTheLine) {
  // Nothing follows the 2 but the 9 after a wild card: a run of one.
  const std::string cards =
      R"({"rank":2,"suit":"H","row":-1,"col":-1,"x":83,"y":285,"visible":true,"pivot":true},)"
      R"({"rank":9,"suit":"C","row":0,"col":0,"x":5,"y":6,"visible":true})";
  const std::string points = R"("points":{"draw":[1,1],"wild":[7,7]},)";
  const std::string state = R"({"state":"...........XX....",)";
  auto solve = [&](const std::string& extra) {
    bool ok = false;
    SearchContext search;  // a fresh search: no waste top remembered
    std::string answer =
        SolveLine(search, state + points + extra + R"("cards":[)" + cards + "]}", 1, ok);
    EXPECT_TRUE(ok) << answer;
    return answer;
  };
  // The same cards get three answers: a streak of 9 makes the wild card the choice and stays 9;
  // with streak off the draw wins and the count is 0; wildbadge brings the wild card back with no
  // streak given.
  EXPECT_EQ(solve(R"("streakCount":9,)"), R"({"click":[7,7],"streak":9,"explored":0})");
  EXPECT_EQ(solve(R"("streakCount":9,"settings":{"streak":false},)"),
            R"({"click":[1,1],"streak":0,"explored":0})");
  EXPECT_EQ(solve(R"("settings":{"wildbadge":true},)"),
            R"({"click":[7,7],"streak":0,"explored":0})");
}

// One card left at a peak top over a 5, three cards unread (the stock): the
// expert plays it at once, on every line of the run.
TEST(Positions, ExpertAnswersEveryLineWithItsDecision) {
  std::string cards = kWasteFive +
                      R"(,{"rank":6,"suit":"C","row":3,"col":0,"x":10,"y":20,"seen":true,)"
                      R"("visible":true,"placed":true})";
  // Two cards are listed above and the loop adds 47, so 49 of the 52 are known and three are not.
  int unread = 3;
  for (char suit : std::string("SDHC")) {
    for (int rank = 1; rank <= 13; ++rank) {
      // These two are already listed with their places; adding them here would enter them twice.
      if ((rank == 5 && suit == 'D') || (rank == 6 && suit == 'C')) continue;
      if (suit == 'S' && rank > 13 - unread) continue;  // the spades J, Q, K stay unread
      cards += R"(,{"rank":)" + std::to_string(rank) + R"(,"suit":")" + suit +
               R"(","seen":true,"placed":true})";
    }
  }
  const std::string line = Line(R"("points":{"draw":[1,2]},)", cards);
  std::istringstream in(line + "\n" + line + "\n");
  std::ostringstream out;
  EXPECT_TRUE(SolvePositions(in, out, true));
  const std::string answer = R"({"click":[10,20],"streak":1,"samples":)";
  // Position 0 means the output starts with this text; the number of samples after it is left
  // open.
  EXPECT_EQ(out.str().find(answer), 0u) << out.str();
  // The leading newline ties the match to the start of the second answer.
  EXPECT_NE(out.str().find("\n" + std::string(R"({"click":[10,20],)")), std::string::npos)
      << out.str();

  // The same line without --expert: the move search's answer and fields.
  std::istringstream plain(line + "\n");
  std::ostringstream plainOut;
  EXPECT_TRUE(SolvePositions(plain, plainOut));
  EXPECT_EQ(plainOut.str(), "{\"click\":[10,20],\"streak\":1,\"explored\":1}\n");
}

// An ace onto a king: played with wrap; without it nothing plays and the
// answer is the draw, on every line, whatever settings a line gives.
TEST(Positions, WithoutWrapNoLineTakesAnAceOntoAKing) {
  const std::string cards =
      R"({"rank":13,"suit":"D","row":-1,"col":-1,"x":83,"y":285,"visible":true,"pivot":true},)"
      R"({"rank":1,"suit":"C","row":0,"col":2,"x":10,"y":20,"visible":true})";
  const std::string line = Line(R"("points":{"draw":[1,2]},)", cards);
  const std::string withSettings =
      Line(R"("points":{"draw":[1,2]},"settings":{"streak":false},)", cards);
  // Wrap is an argument for the whole run, so the second line's settings must not bring it back.
  for (const bool wrap : {true, false}) {
    std::istringstream in(line + "\n" + withSettings + "\n");
    std::ostringstream out;
    EXPECT_TRUE(SolvePositions(in, out, false, wrap));
    EXPECT_EQ(out.str(), wrap ? "{\"click\":[10,20],\"streak\":1,\"explored\":1}\n"
                                "{\"click\":[10,20],\"streak\":1,\"explored\":1}\n"
                              : "{\"click\":[1,2],\"streak\":0,\"explored\":0}\n"
                                "{\"click\":[1,2],\"streak\":0,\"explored\":0}\n");
  }
}

TEST(Positions, BadLinesGetAnErrorAndTheRestAreStillAnswered) {
  // The first failing check decides the message: the three-dot state has no cards either, yet its
  // length is what gets reported.
  const struct {
    std::string line;
    std::string error;
  } cases[] = {
      {"nonsense", "not valid JSON"},
      {"[1,2]", "not a JSON object"},
      {R"({"cards":[]})", "state must be a text"},
      {R"({"state":"..."})", "state must have 17 characters"},
      {R"({"state":"...........Y....."})", "state may hold only 'X' and '.'"},
      {Line("", R"({"rank":14,"suit":"S"})"), "unknown card 14 S"},
      {Line("", R"({"rank":"1","suit":"S"})"), "rank must be an integer"},
      {Line("", R"({"rank":1,"suit":"SS"})"), "suit must be one letter"},
      {Line("", R"({"rank":1,"suit":"S","x":1.5})"), "x must be an integer"},
      {Line("", R"({"rank":1,"suit":"S","visible":1})"), "visible must be true or false"},
      {Line("", R"({"rank":1,"suit":"S","colour":1})"), "unknown card field colour"},
      {Line("", R"({"suit":"S"})"), "a card needs rank and suit"},
      {Line("", "7"), "a card must be an object"},
      {Line(R"("streakCount":99999999999,)", ""), "streakCount is out of range"},
      {Line(R"("points":{"draw":[1]},)", ""), "draw must be [x, y]"},
      {Line(R"("settings":[],)", ""), "settings must be an object"},
      {R"({"state":"...........X.....","cards":{}})", "cards must be a list"},
  };
  std::string input;
  std::string expected;
  int number = 0;
  for (const auto& c : cases) {
    input += c.line + "\n";
    expected += R"({"error":"line )" + std::to_string(++number) + ": " + c.error + "\"}\n";
  }
  input += Line("", kWasteFive + "," + kSixFace) + "\n";
  expected += "{\"click\":[10,20],\"streak\":1,\"explored\":1}\n";
  std::istringstream in(input);
  std::ostringstream out;
  // A bad line makes the whole run return false, even though the good line after them is answered.
  EXPECT_FALSE(SolvePositions(in, out));
  EXPECT_EQ(out.str(), expected);
}

TEST(Positions, BinaryGarbageNeverCrashes) {
  std::string garbage;
  // 7919 is odd, so each run of 256 steps yields every byte value once. The 4096 bytes thus hold
  // 16 newlines, and the garbage arrives as several lines.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 256);
  std::istringstream in(garbage);
  std::ostringstream out;
  EXPECT_FALSE(SolvePositions(in, out));
  EXPECT_NE(out.str().find("\"error\""), std::string::npos);
}

}  // namespace
}  // namespace tallowin
