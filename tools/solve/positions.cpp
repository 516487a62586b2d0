/*
 * Turns lines of JSON into board positions, runs the search on them and writes the clicks as JSON.
 * SolvePositions reads line by line and hands each non-blank one to SolveLine, which parses and
 * checks it completely before it touches the shared SearchContext. Faults travel as exceptions up
 * to SolveLine, which makes them an error answer, so one bad line does not end the run. Since the
 * context outlives a line, the order of the lines can change the answers.
 */
#include "tools/solve/positions.h"

#include <climits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/card.h"
#include "engine/expert.h"
#include "engine/search.h"
#include "engine/tableau.h"
#include "games/reading.h"
#include "games/screen_state.h"
#include "tools/solve/board_checks.h"

namespace tallowin {

namespace {

using nlohmann::json;

// Thrown only inside this file, to leave a line at its first fault.
struct LineError {
  std::string what;
};

int ToInt(const json& value, const std::string& name) {
  if (!value.is_number_integer()) throw LineError{name + " must be an integer"};
  const auto n = value.get<long long>();
  // An unsigned value above the range of long long would wrap in the read above:
  // 18446744073709551615 becomes -1 and would pass the signed test below. Hence the test on the
  // unsigned value first.
  if (value.is_number_unsigned() && value.get<unsigned long long>() > INT_MAX) {
    throw LineError{name + " is out of range"};
  }
  if (n < INT_MIN || n > INT_MAX) throw LineError{name + " is out of range"};
  return static_cast<int>(n);
}

bool ToBool(const json& value, const std::string& name) {
  if (!value.is_boolean()) throw LineError{name + " must be true or false"};
  return value.get<bool>();
}

// Null means the key is absent. A key with the JSON value null still gives a pointer, and the
// typed readers then reject it. The pointer goes into `object` and lives no longer than it.
const json* Member(const json& object, const char* name) {
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// The key must exist, as at() throws json's own exception otherwise; ParsePosition asks Member
// first.
const json& ObjectMember(const json& object, const char* name) {
  const json& value = object.at(name);
  if (!value.is_object()) throw LineError{std::string(name) + " must be an object"};
  return value;
}

// A fallback click point: inside the game window.
Point ToPoint(const json& value, const std::string& name) {
  if (!value.is_array() || value.size() != 2) throw LineError{name + " must be [x, y]"};
  const Point point{ToInt(value[0], name + " x"), ToInt(value[1], name + " y")};
  // The lower bound also refuses (-1, -1), so a line cannot spell out "no click" for a fallback
  // point; it has to leave the point out.
  if (point.x < 0 || point.y < 0 || point.x > kMaxClickCoordinate ||
      point.y > kMaxClickCoordinate) {
    throw LineError{name + " must lie in 0.." + std::to_string(kMaxClickCoordinate)};
  }
  return point;
}

// Changes the matching card of the deck in place and never adds one. Fields the record leaves out
// keep their values, so a second record for the same card builds on the first.
void ApplyCard(const json& record, CardBoard& board, CardPoints& points) {
  if (!record.is_object()) throw LineError{"a card must be an object"};
  const json* rank = Member(record, "rank");
  const json* suit = Member(record, "suit");
  if (rank == nullptr || suit == nullptr) throw LineError{"a card needs rank and suit"};
  const int r = ToInt(*rank, "rank");
  if (!suit->is_string() || suit->get<std::string>().size() != 1) {
    throw LineError{"suit must be one letter"};
  }
  const char s = suit->get<std::string>()[0];
  Card* card = nullptr;
  for (Card& c : board) {
    if (c.rank == r && c.suit == s) card = &c;
  }
  if (card == nullptr) {
    throw LineError{"unknown card " + std::to_string(r) + " " + std::string(1, s)};
  }
  // Starts from the stored point because x and y may come singly. If that is (-1, -1) and the
  // record gives only x 100, the result is (100, -1), which is not "no click" and which
  // ImpossibleBoard later rejects as outside the window.
  Point point = points.Of(*card);
  for (const auto& [key, value] : record.items()) {
    if (key == "rank" || key == "suit") continue;
    if (key == "x")
      point.x = ToInt(value, key);
    else if (key == "y")
      point.y = ToInt(value, key);
    else if (key == "row")
      card->row = ToInt(value, key);
    else if (key == "col")
      card->col = ToInt(value, key);
    else if (key == "seen")
      card->seen = ToBool(value, key);
    else if (key == "visible")
      card->visible = ToBool(value, key);
    else if (key == "placed")
      card->placed = ToBool(value, key);
    else if (key == "pivot")
      card->pivot = ToBool(value, key);
    else
      throw LineError{"unknown card field " + key};
  }
  points.Set({r, s}, point);
}

// Everything a line sets, checked before any of it reaches the search.
struct LinePosition {
  std::string state;
  SearchRules rules;
  FallbackPoints points;
  std::optional<int> streakCount;
  CardBoard board;
  CardPoints cardPoints;  // each card's click point, as the line gives it
};

// Starts from a fresh LinePosition, so settings and fallback points a line omits take their
// defaults, not the values of the line before. Throws LineError at the first fault.
LinePosition ParsePosition(const json& line) {
  if (!line.is_object()) throw LineError{"not a JSON object"};
  LinePosition p;
  const json* state = Member(line, "state");
  if (state == nullptr || !state->is_string()) throw LineError{"state must be a text"};
  p.state = state->get<std::string>();
  if (p.state.size() != kScreenElementCount) throw LineError{"state must have 17 characters"};
  if (p.state.find_first_not_of("X.") != std::string::npos) {
    throw LineError{"state may hold only 'X' and '.'"};
  }
  if (Member(line, "settings") != nullptr) {
    const json& settings = ObjectMember(line, "settings");
    if (const json* v = Member(settings, "streak")) p.rules.streak = ToBool(*v, "streak");
    if (const json* v = Member(settings, "win")) p.rules.win = ToBool(*v, "win");
    if (const json* v = Member(settings, "wildbadge")) p.rules.wildbadge = ToBool(*v, "wildbadge");
  }
  if (Member(line, "points") != nullptr) {
    const json& points = ObjectMember(line, "points");
    if (const json* v = Member(points, "draw")) p.points.DrawPoint = ToPoint(*v, "draw");
    if (const json* v = Member(points, "eye")) p.points.EyePoint = ToPoint(*v, "eye");
    if (const json* v = Member(points, "wild")) p.points.WildPoint = ToPoint(*v, "wild");
  }
  // Left empty when absent, which is different from 0: SolveLine then lets the counter run on from
  // the line before.
  if (const json* v = Member(line, "streakCount")) {
    // Tableau cards played since the last draw: never more than the deck.
    p.streakCount = ToInt(*v, "streakCount");
    if (*p.streakCount < 0 || *p.streakCount > kDeckSize) {
      throw LineError{"streakCount must lie in 0.." + std::to_string(kDeckSize)};
    }
  }
  // The deck has to be filled first, since ApplyCard looks up its card there. The board check
  // comes after the last record, because it compares cards with each other.
  ResetDeck(p.board);
  if (const json* cards = Member(line, "cards")) {
    if (!cards->is_array()) throw LineError{"cards must be a list"};
    for (const json& record : *cards) ApplyCard(record, p.board, p.cardPoints);
  }
  // The search would take a board no game can show at its word, and some
  // such boards (many face-up cards) have more runs than it can ever finish.
  if (const std::optional<std::string> problem = ImpossibleBoard(p.board, p.cardPoints)) {
    throw LineError{"no game can show this position: " + *problem};
  }
  return p;
}

// What the search reads of a line: its board, with the waste top read when
// the pivot has a click point, and the stock and the wild card by the state.
BoardState LineState(const LinePosition& p) {
  const ScreenElements elements = ElementsFromText(p.state);
  BoardState state;
  state.board = p.board;
  const Card pivot = FindPivot(p.board);
  state.wasteRead = p.cardPoints.Of(pivot) != kNoPoint;
  // The draw button wins when the state shows both it and the eye marker. With neither, the stock
  // stays unknown instead of counting as spent.
  state.stock = elements.drawButton  ? StockState::kDraws
                : elements.eyeMarker ? StockState::kSpent
                                     : StockState::kUnknown;
  state.wildInHand = elements.wildCardAvailable;
  return state;
}

// The point a move clicks on a line's board: the card at its slot, the draw
// button (the eye marker once the stock is spent), the wild card.
Point LinePoint(const Move& move, const LinePosition& p, StockState stock) {
  switch (move.kind) {
    case MoveKind::kCard:
      for (const Card& card : p.board) {
        // The slot is worked out from row and col. A card outside the tableau gives a negative
        // slot, and the test for 0 or more keeps it from matching a move whose slot is negative as
        // well.
        const int slot = TableauSlot(card.row, card.col);
        if (card.visible && !card.pivot && slot >= 0 && slot == move.slot)
          return p.cardPoints.Of(card);
      }
      return kNoPoint;
    case MoveKind::kDraw:
      return stock == StockState::kSpent ? p.points.EyePoint : p.points.DrawPoint;
    case MoveKind::kWild:
      return p.points.WildPoint;
    default:
      return kNoPoint;
  }
}

}  // namespace

std::string SolveLine(SearchContext& search, const std::string& line, int lineNumber, bool& ok) {
  // With exceptions turned off, broken JSON comes back as a discarded value, which the first test
  // in the try block turns into an ordinary line error.
  const json parsed = json::parse(line, nullptr, false);
  try {
    if (parsed.is_discarded()) throw LineError{"not valid JSON"};
    const LinePosition p = ParsePosition(parsed);
    // Expert play and the wrap rule belong to the whole run, but the line's rules replace the full
    // struct. They are saved here and put back after the assignment; without that, each line would
    // reset them to the defaults.
    const bool expert = search.rules.expert;
    const bool wrap = search.rules.wrap;
    search.rules = p.rules;
    search.rules.expert = expert;
    search.rules.wrap = wrap;
    if (p.streakCount) search.StreakCount = *p.streakCount;
    search.state = LineState(p);
    ok = true;
    // The answer is the point the move clicks on this position.
    auto click = [&](const Move& move) {
      const Point point = LinePoint(move, p, search.state.stock);
      return nlohmann::ordered_json::array({point.x, point.y});
    };
    if (expert) {
      const ExpertOutcome outcome = RunExpert(search);
      // The streak is read after the run, so it shows the count the search left behind, where the
      // next line goes on unless it gives its own.
      return nlohmann::ordered_json{{"click", click(outcome.move)},
                                    {"streak", search.StreakCount.load()},
                                    {"samples", outcome.samples}}
          .dump();
    }
    const SearchOutcome outcome = RunSearch(search);
    return nlohmann::ordered_json{{"click", click(outcome.move)},
                                  {"streak", search.StreakCount.load()},
                                  {"explored", outcome.explored}}
        .dump();
  } catch (const LineError& e) {
    ok = false;
    return json{{"error", "line " + std::to_string(lineNumber) + ": " + e.what}}.dump();
  } catch (const json::exception& e) {
    // Also undoes the `ok = true` set above, in case json throws while the answer is being built.
    ok = false;
    return json{{"error", "line " + std::to_string(lineNumber) + ": " + e.what()}}.dump();
  }
}

namespace {

enum class LineRead { kLine, kTooLong, kEnd };

// The next line without its break, at most kMaxLineLength characters; a
// longer line is skipped to its end without being kept.
LineRead ReadLine(std::istream& in, std::string& line) {
  line.clear();
  // Reading from the buffer bypasses the stream's own bookkeeping, so the end and error bits are
  // set by hand below. SolvePositions relies on the bad bit to report a read error.
  std::streambuf* buffer = in.rdbuf();
  bool tooLong = false;
  bool any = false;
  for (;;) {
    int c = 0;
    try {
      c = buffer->sbumpc();
    } catch (...) {  // a file buffer throws on a read error
      in.setstate(std::ios::badbit);
      return LineRead::kEnd;
    }
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      // A last line without a break still counts: "ab\ncd" gives "ab", then "cd", then the end.
      // After a closing break nothing has been read, so no extra empty line appears.
      if (!any) return LineRead::kEnd;
      break;
    }
    any = true;
    if (c == '\n') break;
    // A line of exactly 65536 characters passes and one more makes it too long. Reading goes on
    // regardless, so the next call starts at the next line and not in the middle of this one.
    if (line.size() < kMaxLineLength) {
      line.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
    }
  }
  return tooLong ? LineRead::kTooLong : LineRead::kLine;
}

}  // namespace

bool SolvePositions(std::istream& in, std::ostream& out, bool expert, bool wrap) {
  SearchContext search;
  search.rules.expert = expert;
  search.rules.wrap = wrap;
  bool allOk = true;
  std::string line;
  // The number goes up for blank and overlong lines too, so that error messages match the line
  // numbers of the input.
  for (int number = 1; out; ++number) {
    const LineRead read = ReadLine(in, line);
    if (read == LineRead::kEnd) break;
    if (read == LineRead::kTooLong) {
      const std::string error = "line " + std::to_string(number) + ": longer than " +
                                std::to_string(kMaxLineLength) + " characters";
      out << json{{"error", error}}.dump() << '\n' << std::flush;
      allOk = false;
      continue;
    }
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank line
    bool ok = false;
    // Flushed per line, so a program that sends one position and waits gets its answer before the
    // next line is read.
    out << SolveLine(search, line, number, ok) << '\n' << std::flush;
    allOk = allOk && ok;
  }
  // A read error ends the loop just like the end of the input, so only the bad bit tells them
  // apart here.
  return allOk && static_cast<bool>(out) && !in.bad();
}

}  // namespace tallowin
