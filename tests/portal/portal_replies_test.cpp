/*
 * Checks the decoding of portal replies without a portal or a bus: replies are written as GVariant
 * text, parsed, and handed to lookups that pick out streams, strings and numbers. Two further
 * mappings are covered, from a response code to an answer and from a bus name and token to a
 * request path.
 */
#include "platform/portal/portal_replies.h"

#include <gtest/gtest.h>

#include <memory>

namespace tallowin::portal {
namespace {

struct Unref {
  void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, Unref>;

// g_variant_new_parsed returns a floating reference; sinking it makes it owned, so the deleter's
// one unref balances it. The text is a format string: a percent sign would ask for an argument,
// and malformed text aborts the program.
Variant Parsed(const char* text) {
  return Variant(g_variant_ref_sink(g_variant_new_parsed(text)));
}

TEST(PortalReplies, StartsResultsGiveTheStreamsAndTheToken) {
  const Variant results = Parsed(
      "{'streams': <[(uint32 44, {'position': <(0, 0)>, 'size': <(1280, 1024)>,"
      " 'source_type': <uint32 1>}), (uint32 51, {'position': <(1280, -20)>})]>,"
      " 'devices': <uint32 3>, 'restore_token': <'5f1c-44'>}");
  const std::vector<CastStream> streams = StreamsOf(results.get());
  ASSERT_EQ(streams.size(), 2u);
  EXPECT_EQ(streams[0].node, 44u);
  EXPECT_EQ(streams[0].position, (Point{0, 0}));
  EXPECT_EQ(streams[0].width, 1280);
  EXPECT_EQ(streams[0].height, 1024);
  EXPECT_EQ(streams[1].node, 51u);
  EXPECT_EQ(streams[1].position, (Point{1280, -20}));
  EXPECT_EQ(streams[1].width, 0);  // no size said
  EXPECT_EQ(StringOf(results.get(), "restore_token"), std::optional<std::string>("5f1c-44"));
  EXPECT_EQ(UintOf(results.get(), "devices"), std::optional<std::uint32_t>(3));
}

TEST(PortalReplies, MissingOrMistypedEntriesAreNotFound) {
  // In turn: no entries, wrong types, an empty token (counted as none) beside a number sent as a
  // string, then an empty stream list and an object path, which does not pass for a string.
  for (const char* text : {"@a{sv} {}", "{'streams': <'none'>, 'restore_token': <uint32 4>}",
                           "{'restore_token': <''>, 'devices': <'3'>}",
                           "{'streams': <@a(ua{sv}) []>, 'restore_token': <objectpath '/a'>}"}) {
    SCOPED_TRACE(text);
    const Variant results = Parsed(text);
    EXPECT_TRUE(StreamsOf(results.get()).empty());
    EXPECT_FALSE(StringOf(results.get(), "restore_token"));
    EXPECT_FALSE(UintOf(results.get(), "devices"));
  }
  // Not a dictionary at all, or nothing.
  const Variant number = Parsed("uint32 7");
  EXPECT_TRUE(StreamsOf(number.get()).empty());
  EXPECT_FALSE(StringOf(number.get(), "session_handle"));
  EXPECT_TRUE(StreamsOf(nullptr).empty());
  EXPECT_FALSE(UintOf(nullptr, "devices"));
}

TEST(PortalReplies, ResponseCodesTellGrantFromRefusal) {
  EXPECT_EQ(AnswerOf(0), Answer::kGranted);
  EXPECT_EQ(AnswerOf(1), Answer::kCancelled);
  EXPECT_EQ(AnswerOf(2), Answer::kFailed);
  EXPECT_EQ(AnswerOf(3), Answer::kNoAnswer);
  EXPECT_EQ(AnswerOf(0xFFFFFFFF), Answer::kNoAnswer);
}

TEST(PortalReplies, TheRequestPathIsPredictedFromTheUniqueName) {
  // The leading colon is dropped and dots become underscores, so ":1.42" turns into "1_42".
  EXPECT_EQ(RequestPath(":1.42", "tallowin7_1"),
            "/org/freedesktop/portal/desktop/request/1_42/tallowin7_1");
  EXPECT_EQ(RequestPath(":1.2.3", "t"), "/org/freedesktop/portal/desktop/request/1_2_3/t");
}

}  // namespace
}  // namespace tallowin::portal
