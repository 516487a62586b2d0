#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "vision/glyph_table.h"

namespace tallowin::glyph_test {

inline constexpr Colour kInk = Rgb(51, 51, 51);
inline constexpr Colour kPaper = Rgb(255, 255, 255);

// A picture drawn as text: '#' is ink, anything else paper.
inline Bitmap Picture(const std::vector<std::string>& rows, Colour ink = kInk,
                      Colour paper = kPaper) {
  const int height = static_cast<int>(rows.size());
  const int width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.SetPixel(
          x, y,
          rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#' ? ink : paper);
    }
  }
  return bitmap;
}

// Paints a glyph record (rows of runs, each ended by 0, background first)
// onto `canvas` with its top-left corner at (left, top); background runs are
// left as they are. Returns the record's size.
inline Point PaintRecord(Bitmap& canvas, int left, int top, std::span<const int> record,
                         Colour ink = kInk) {
  int y = 0;
  int x = 0;
  int width = 0;
  bool isInk = false;
  for (int value : record) {
    if (value < 0) break;
    if (value == 0) {
      width = std::max(width, x);
      ++y;
      x = 0;
      isInk = false;
      continue;
    }
    if (isInk) {
      for (int i = 0; i < value; ++i) canvas.SetPixel(left + x + i, top + y, ink);
    }
    x += value;
    isInk = !isInk;
  }
  return {width, y};
}

// A glyph record from picture rows, closed by the character's code.
inline std::vector<int> Record(const std::vector<std::string>& rows, int code) {
  std::vector<int> record;
  for (const std::string& row : rows) {
    int run = 0;
    bool isInk = false;
    for (char c : row) {
      if ((c == '#') != isInk) {
        record.push_back(run);
        run = 0;
        isInk = !isInk;
      }
      ++run;
    }
    record.push_back(run);
    record.push_back(0);
  }
  record.push_back(code);
  return record;
}

// A glyph table of sets given as (id, threshold, records).
struct TestSet {
  int id;
  int threshold;
  std::vector<std::vector<int>> records;
};

inline std::vector<int> Table(const std::vector<TestSet>& sets) {
  std::vector<int> table;
  for (const TestSet& set : sets) {
    table.insert(table.end(), {set.id, set.threshold, 0});
    for (const auto& record : set.records) table.insert(table.end(), record.begin(), record.end());
    table.push_back(2000);
  }
  return table;
}

// The records of a set of `table`, each with its closing code.
inline std::vector<std::span<const int>> RecordsOf(std::span<const int> table, int id) {
  std::vector<std::span<const int>> records;
  const auto set = FindGlyphSet(table, id);
  if (!set) return records;
  std::size_t start = 0;
  bool rowStart = true;
  for (std::size_t i = 0; i < set->records.size(); ++i) {
    if (set->records[i] < 0 && rowStart) {
      records.push_back(set->records.subspan(start, i + 1 - start));
      start = i + 1;
    }
    rowStart = set->records[i] <= 0;
  }
  return records;
}

}  // namespace tallowin::glyph_test
