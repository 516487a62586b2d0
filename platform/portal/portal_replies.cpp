/*
 * Turns raw portal values into plain C++ ones and predicts where a request will answer. The
 * readers accept a null or wrongly typed value and give nothing for it, so a caller can pass on
 * whatever a request brought before checking its answer. None of them takes over the reference it
 * is given.
 */
#include "platform/portal/portal_replies.h"

namespace tallowin::portal {

Answer AnswerOf(std::uint32_t code) {
  switch (code) {
    case 0:
      return Answer::kGranted;
    case 1:
      return Answer::kCancelled;
    case 2:
      return Answer::kFailed;
    default:
      return Answer::kNoAnswer;
  }
}

namespace {

bool IsDictionary(GVariant* value) {
  return value && g_variant_is_of_type(value, G_VARIANT_TYPE_VARDICT);
}

}  // namespace

std::optional<std::string> StringOf(GVariant* results, const char* key) {
  if (!IsDictionary(results)) return std::nullopt;
  // Points into `results` and is not freed here; the returned string is a copy that outlives them.
  const gchar* text = nullptr;
  // "&s" takes strings only; an object path or another type is not found.
  if (!g_variant_lookup(results, key, "&s", &text) || !text || !*text) return std::nullopt;
  return std::string(text);
}

std::optional<std::uint32_t> UintOf(GVariant* results, const char* key) {
  if (!IsDictionary(results)) return std::nullopt;
  guint32 value = 0;
  if (!g_variant_lookup(results, key, "u", &value)) return std::nullopt;
  return value;
}

std::vector<CastStream> StreamsOf(GVariant* results) {
  std::vector<CastStream> streams;
  if (!IsDictionary(results)) return streams;
  GVariant* list = g_variant_lookup_value(results, "streams", G_VARIANT_TYPE("a(ua{sv})"));
  if (!list) return streams;
  GVariantIter iter;
  g_variant_iter_init(&iter, list);
  guint32 node = 0;
  GVariant* properties = nullptr;
  // Each round hands out a new reference to the properties, which is dropped before the next one.
  while (g_variant_iter_next(&iter, "(u@a{sv})", &node, &properties)) {
    CastStream stream;
    stream.node = node;
    gint32 x = 0, y = 0, width = 0, height = 0;
    if (g_variant_lookup(properties, "position", "(ii)", &x, &y)) stream.position = {x, y};
    // A size counts only when both sides are positive: 1920 x 0 leaves the stream at 0 x 0.
    if (g_variant_lookup(properties, "size", "(ii)", &width, &height) && width > 0 && height > 0) {
      stream.width = width;
      stream.height = height;
    }
    g_variant_unref(properties);
    streams.push_back(stream);
  }
  g_variant_unref(list);
  return streams;
}

std::string RequestPath(const std::string& uniqueName, const std::string& token) {
  std::string sender = uniqueName.rfind(':', 0) == 0 ? uniqueName.substr(1) : uniqueName;
  for (char& c : sender)
    if (c == '.') c = '_';
  return "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
}

}  // namespace tallowin::portal
