/*
 * Checks from both sides the rules that tell a possible card position from an impossible one.
 * Boards read from played practice games must all pass, while hand-written JSON positions that
 * break a rule must come back as an error carrying the line number and the reason. In the played
 * half, each reading of the table is checked, recorded as seen and searched, and the chosen move
 * is clicked to produce the next board. The JSON half goes through SolveLine, and finally through
 * SolvePositions, which reads a whole stream.
 */
#include "tools/solve/board_checks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/deal.h"
#include "engine/search.h"
#include "practice/practice_game.h"
#include "tools/solve/positions.h"

namespace tallowin {
namespace {

// Every board the practice table shows while the search plays it, deal after
// deal, passes the checks: they refuse only what no game can show.
TEST(BoardChecks, EveryBoardOfPlayedDealsPasses) {
  int boards = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    PracticeGame game(MakeDeal(seed), 1);
    CardBoard board;
    ResetDeck(board);
    // Lives as long as the deal, because ReadTable takes it again on each reading.
    DealLatch latch;
    SearchContext search;  // a fresh search for every deal
    SeenCards seen;
    for (int click = 0; click < 120 && !game.Won(); ++click) {
      const Reading reading = game.ReadTable(board, latch);
      if (reading.newDeal) search.StreakCount = 0;
      const auto problem = ImpossibleBoard(board, reading.cardPoints);
      ASSERT_FALSE(problem.has_value()) << "seed " << seed << ": " << *problem;
      ++boards;
      // Added before the state is built, so that the seen cards include those of the current
      // position.
      seen.Add(reading.position);
      search.state = BoardStateOf(reading.position, seen);
      const Point next = TableMovePoint(RunSearch(search).move, reading);
      // The missing point is tested first, so kNoPoint never reaches Click.
      if (next == kNoPoint || game.Click(next) == PracticeGame::Outcome::kLost) break;
    }
  }
  // Keeps the test from passing on games that stop early: 40 deals must yield more than 800
  // checked boards, over 20 a deal on average.
  EXPECT_GT(boards, 40 * 20);
}

// Each kind of impossible position, as a solver line: refused with its reason
// before any search runs.
TEST(BoardChecks, ImpossiblePositionsAreBadLinesWithTheirReason) {
  // Heads the card list of each case, so a second card marked as pivot, such as 6 H below, clashes
  // with this 5 D.
  const std::string waste = R"({"rank":5,"suit":"D","x":83,"y":285,"visible":true,"pivot":true})";
  auto line = [&](const std::string& cards) {
    return R"({"state":"...........X.....","cards":[)" + waste + "," + cards + "]}";
  };
  const struct {
    std::string line;
    std::string reason;
  } cases[] = {
      {line(R"({"rank":6,"suit":"C","row":0,"col":1,"x":5,"y":5,"visible":true},)"
            R"({"rank":4,"suit":"C","row":0,"col":1,"x":6,"y":5,"visible":true})"),
       "card 4 C and card 6 C are both at row 0, col 1"},
      {line(R"({"rank":6,"suit":"C","row":2,"col":2,"x":5,"y":5})"),
       "card 6 C is at row 2, col 2, which is no tableau slot"},
      {line(R"({"rank":6,"suit":"C","row":4,"col":0,"x":5,"y":5})"),
       "card 6 C is at row 4, col 0, which is no tableau slot"},
      {line(R"({"rank":6,"suit":"C","row":0,"col":-1,"x":5,"y":5})"),
       "card 6 C is at row 0, col -1, which is no tableau slot"},
      {line(R"({"rank":6,"suit":"C","x":5,"y":5,"visible":true})"),
       "card 6 C is face up but neither in the tableau nor the waste top"},
      {line(R"({"rank":6,"suit":"C","row":0,"col":3,"visible":true})"),
       "card 6 C is face up in the tableau but has no click point"},
      {line(R"({"rank":6,"suit":"C","row":0,"col":3,"x":-5,"y":7,"visible":true})"),
       "card 6 C has the click point (-5, 7), outside 0..32767"},
      {line(R"({"rank":6,"suit":"H","pivot":true})"),
       "card 5 D and card 6 H are both the waste top"},
      {line(R"({"rank":6,"suit":"C","row":1,"col":4,"x":5,"y":5,"visible":true},)"
            R"({"rank":7,"suit":"C","row":0,"col":5,"x":6,"y":5,"visible":true})"),
       "card 6 C at row 1, col 4 is face up under face-up card 7 C"},
  };
  for (const auto& c : cases) {
    SearchContext search;
    bool ok = true;
    const std::string answer = SolveLine(search, c.line, 3, ok);
    EXPECT_FALSE(ok) << c.line;
    EXPECT_EQ(answer, R"({"error":"line 3: no game can show this position: )" + c.reason + "\"}");
  }
}

TEST(BoardChecks, PointsCountsAndLinesOutOfReachAreRefused) {
  // Left open after the comma: a case adds its field, then the empty card list closes the object.
  const std::string base = R"({"state":"...........X.....",)";
  const struct {
    std::string extra;
    std::string error;
  } cases[] = {
      {R"("streakCount":54,)", "streakCount must lie in 0..53"},
      {R"("streakCount":-1,)", "streakCount must lie in 0..53"},
      {R"("streakCount":2147483647,)", "streakCount must lie in 0..53"},
      {R"("points":{"draw":[-1,-1]},)", "draw must lie in 0..32767"},
      {R"("points":{"wild":[0,32768]},)", "wild must lie in 0..32767"},
  };
  SearchContext search;
  for (const auto& c : cases) {
    // Starts true, so the refusal itself has to clear it.
    bool ok = true;
    EXPECT_EQ(SolveLine(search, base + c.extra + R"("cards":[]})", 1, ok),
              R"({"error":"line 1: )" + c.error + "\"}");
    EXPECT_FALSE(ok);
  }
  bool ok = false;
  // Both ends are inclusive: streak 53 and the point (0, 32767) are accepted, where 54 and 32768
  // were refused above.
  SolveLine(search, base + R"("streakCount":53,"points":{"draw":[0,32767]},"cards":[]})", 1, ok);
  EXPECT_TRUE(ok);

  // An over-long line is refused without being kept, and the next is read.
  std::istringstream in(std::string(kMaxLineLength + 1, ' ') + "x\n" + base + R"("cards":[]})" +
                        "\n");
  std::ostringstream out;
  // One bad line makes the result false, yet the good second line still gets its answer.
  EXPECT_FALSE(SolvePositions(in, out));
  EXPECT_EQ(out.str(), R"({"error":"line 1: longer than 65536 characters"})"
                       "\n"
                       R"({"click":[-1,-1],"streak":0,"explored":0})"
                       "\n");
}

}  // namespace
}  // namespace tallowin
