/*
 * Sets up one portal session over D-Bus and sends pointer and key events through it. Open reads
 * what the portal offers, creates a session, selects devices and a monitor, starts it and fetches
 * the PipeWire descriptor, in that order, since each step needs the session handle or the state
 * left by the one before. The steps up to the start go through CallRequest, which blocks until the
 * portal's Response signal or a timeout. The Send methods then work on the session's handle and
 * stream, and the destructor closes it. A refused start is remembered for the whole process, so
 * later calls to Open fail without a dialog.
 */
#include "platform/portal/portal_session.h"

#include <unistd.h>

#include <atomic>
#include <functional>

#include "platform/portal/restore_token.h"

namespace tallowin::portal {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kScreenCast = "org.freedesktop.portal.ScreenCast";
constexpr const char* kRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr int kCallTimeoutMs = 30000;

// Source types and cursor modes of the ScreenCast portal.
constexpr std::uint32_t kMonitorSource = 1;
constexpr std::uint32_t kCursorHidden = 1, kCursorMetadata = 4;
// Kept until the user revokes it.
constexpr std::uint32_t kPersistUntilRevoked = 2;

// Set when Start is cancelled or fails, and not cleared again; a timeout leaves it false, so Open
// may then ask anew.
std::atomic<bool> refusedThisRun{false};

// Results can be null when no Response came. CallRequest fills `why` for an answer other than
// kGranted.
struct Reply {
  Answer answer = Answer::kNoAnswer;
  VariantPtr results;  // a{sv}
  std::string why;
};

// A token for a request or a session, unique in this process.
std::string NewToken() {
  // Shared by requests and sessions and atomic, so two threads cannot draw the same number.
  // Process 1234 gets tallowin1234_1 first, then tallowin1234_2; letters, digits and underscores
  // alone keep it valid as part of an object path.
  static std::atomic<unsigned> next{0};
  return "tallowin" + std::to_string(getpid()) + "_" + std::to_string(++next);
}

// An a{sv} of the given entries plus "handle_token".
GVariant* OptionsWith(const std::string& token, const std::function<void(GVariantBuilder*)>& more) {
  // The result is a floating reference, which the g_variant_new call around it takes over through
  // "@a{sv}". `more` may be empty, as it is for Start.
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&builder, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  if (more) more(&builder);
  return g_variant_builder_end(&builder);
}

// Lives on CallRequest's stack and is written by the two callbacks below. They run inside that
// call's own loop, on its thread, so no lock is needed.
struct Waiting {
  bool done = false;
  bool timedOut = false;
  std::uint32_t code = 0;
  VariantPtr results;
};

void OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                GVariant* parameters, gpointer data) {
  auto* waiting = static_cast<Waiting*>(data);
  // The first well-formed Response stands; a later one or one of another type changes nothing.
  if (waiting->done || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
  guint32 code = 0;
  GVariant* results = nullptr;
  // "@a{sv}" yields a new reference, which `waiting->results` then owns.
  g_variant_get(parameters, "(u@a{sv})", &code, &results);
  waiting->code = code;
  waiting->results.reset(results);
  waiting->done = true;
}

// Runs once and only raises the flag; the loop in CallRequest sees it and stops.
gboolean OnTimeout(gpointer data) {
  static_cast<Waiting*>(data)->timedOut = true;
  return G_SOURCE_REMOVE;
}

// A portal method that answers through a Request object: the Response
// signal is listened for on the request's path, known before the call, on a
// main context of this call's own, so that nothing else runs meanwhile.
Reply CallRequest(GDBusConnection* bus, const char* interface, const char* method,
                  const std::function<GVariant*(const std::string& token)>& parameters,
                  int timeoutMs) {
  Reply reply;
  const std::string token = NewToken();
  const char* unique = g_dbus_connection_get_unique_name(bus);
  std::string path = RequestPath(unique ? unique : "", token);

  // GLib delivers a signal to the context that was the thread's default when it was subscribed to,
  // so the push has to come before subscribe. Otherwise the Response would go to another context
  // and the loop below would not see it.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  Waiting waiting;
  auto subscribe = [&](const std::string& on) {
    return g_dbus_connection_signal_subscribe(bus, nullptr, kRequest, "Response", on.c_str(),
                                              nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnResponse,
                                              &waiting, nullptr);
  };
  guint subscription = subscribe(path);
  // kCallTimeoutMs limits only the method's own return, which brings the request's path. The wait
  // for the user's decision comes afterwards and is limited by timeoutMs. A Response that arrives
  // during this call stays queued in the context until the loop runs.
  VariantPtr handle = CallSync(bus, kPortal, kPortalPath, interface, method, parameters(token),
                               "(o)", kCallTimeoutMs, &reply.why);
  if (handle) {
    const gchar* given = nullptr;
    g_variant_get(handle.get(), "(&o)", &given);
    // A portal older than the predicted paths names another one.
    if (given && path != given) {
      g_dbus_connection_signal_unsubscribe(bus, subscription);
      path = given;
      subscription = subscribe(path);
    }
    // Attached to the private context, so that the blocking iteration wakes up even when the
    // portal stays silent.
    GSource* timeout = g_timeout_source_new(static_cast<guint>(timeoutMs));
    g_source_set_callback(timeout, OnTimeout, &waiting, nullptr);
    g_source_attach(timeout, context);
    while (!waiting.done && !waiting.timedOut) g_main_context_iteration(context, TRUE);
    g_source_destroy(timeout);
    g_source_unref(timeout);
    // If the signal and the timer both came in, the signal wins.
    if (waiting.done) {
      reply.answer = AnswerOf(waiting.code);
      reply.results = std::move(waiting.results);
    } else {
      reply.why = std::string(method) + ": no answer from the portal";
      // Tells the portal to give up the request, so that its dialog does not stay open with nobody
      // listening. The outcome does not matter here.
      CallSync(bus, kPortal, path.c_str(), kRequest, "Close", nullptr, nullptr, 2000, nullptr);
    }
  }
  // `waiting` is a local whose address the handler holds, so the subscription must end before this
  // function returns.
  g_dbus_connection_signal_unsubscribe(bus, subscription);
  // Whatever the subscription still had queued is dropped with the context.
  while (g_main_context_iteration(context, FALSE)) {
  }
  // Undoes the push above, on the same thread; the thread's former default context is in force
  // again.
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  // An error already noted by the call or the timeout is more exact and is kept.
  if (reply.answer != Answer::kGranted && reply.why.empty())
    reply.why = std::string(method) + (reply.answer == Answer::kCancelled
                                           ? ": the user said no"
                                           : ": the portal ended the request");
  return reply;
}

// A missing property, a failed call and another type all give 0, which Open reads as "not
// offered".
std::uint32_t UintProperty(GDBusConnection* bus, const char* interface, const char* property) {
  VariantPtr value = GetProperty(bus, kPortal, kPortalPath, interface, property);
  if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32)) return 0;
  return g_variant_get_uint32(value.get());
}

}  // namespace

bool PortalRefusedThisRun() {
  return refusedThisRun.load();
}

// Failures leave through `fail`, which sets `why` and returns null. Once the session object
// exists, such a return also destroys it, and its destructor closes the session at the portal.
std::unique_ptr<PortalSession> PortalSession::Open(const Options& options, std::string* why) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<PortalSession> {
    if (why) *why = what;
    return nullptr;
  };
  auto say = [&](const std::string& line) {
    if (options.say) options.say(line);
  };
  if (refusedThisRun)
    return fail("the screen share was refused earlier; start Tallowin again to be asked again");

  std::string busWhy;
  ConnectionPtr bus = OpenSessionBus(&busWhy);
  if (!bus) return fail(busWhy);
  const std::uint32_t castVersion = UintProperty(bus.get(), kScreenCast, "version");
  // Needed even with remote input, because the monitor is selected through ScreenCast in both
  // cases.
  if (castVersion == 0) return fail("the desktop portal offers no ScreenCast");
  const std::uint32_t remoteVersion = UintProperty(bus.get(), kRemoteDesktop, "version");
  const std::uint32_t deviceTypes =
      remoteVersion ? UintProperty(bus.get(), kRemoteDesktop, "AvailableDeviceTypes") : 0;
  const std::uint32_t cursorModes = UintProperty(bus.get(), kScreenCast, "AvailableCursorModes");
  // Hidden is preferred, as it keeps the pointer out of the picture, then metadata, which sends it
  // beside the picture. Modes 7 give 1, modes 6 give 4, and modes 2 give 0, which leaves the
  // option out of SelectSources.
  const std::uint32_t cursorMode = (cursorModes & kCursorHidden)     ? kCursorHidden
                                   : (cursorModes & kCursorMetadata) ? kCursorMetadata
                                                                     : 0;
  // A portal that offers a keyboard but no pointer counts as having no remote input, and a plain
  // cast is made.
  const bool remote = remoteVersion >= 1 && (deviceTypes & kPointerDevice);
  // The portal keeps a grant of a RemoteDesktop session from version 2 on
  // (SelectDevices' persist_mode); a ScreenCast session keeps it from
  // version 4. A cast on a RemoteDesktop session may not ask for it itself.
  const bool persists = remote ? remoteVersion >= 2 : castVersion >= 4;
  const std::optional<std::string> token =
      persists ? LoadRestoreToken(options.tokenPath) : std::nullopt;

  if (token) {
    say("tallowin: asking the desktop portal for the screen share allowed before");
  } else if (remote) {
    say(std::string("tallowin: Tallowin asks to see the screen and use the mouse: allow it in "
                    "the dialog that comes up (switch on \"Allow remote interaction\" so that "
                    "it can play; without it, it only shows hints)") +
        (persists ? "; the choice is remembered."
                  : "; this desktop asks this at every start of Tallowin."));
  } else {
    say("tallowin: Tallowin asks to see the screen: allow it in the dialog that comes up "
        "(this desktop's portal offers no remote input, so Tallowin shows hints only)");
  }

  // CreateSession and Start must go to the same interface; it decides what kind of session this
  // is.
  const char* sessionInterface = remote ? kRemoteDesktop : kScreenCast;
  Reply created = CallRequest(
      bus.get(), sessionInterface, "CreateSession",
      [](const std::string& t) {
        // A second token, apart from the request's: one names the Request object, this one the
        // session.
        const std::string sessionToken = NewToken();
        return g_variant_new("(@a{sv})", OptionsWith(t, [&](GVariantBuilder* b) {
                               g_variant_builder_add(b, "{sv}", "session_handle_token",
                                                     g_variant_new_string(sessionToken.c_str()));
                             }));
      },
      kCallTimeoutMs);
  const std::optional<std::string> handle = StringOf(created.results.get(), "session_handle");
  // A grant without a handle is a failure too, since the later calls all name the session by it.
  if (created.answer != Answer::kGranted || !handle)
    return fail("the portal made no session: " + created.why);

  std::unique_ptr<PortalSession> session(new PortalSession());
  // `bus` is null from here on; the code below uses `b`. `h` points into handle_, which must not
  // change while it is in use.
  session->bus_ = std::move(bus);
  session->handle_ = *handle;
  GDBusConnection* b = session->bus_.get();
  const char* h = session->handle_.c_str();
  // Goes into exactly one call when grants persist: SelectDevices for a remote session,
  // SelectSources for a plain cast. The mode is sent even without a token, so that a first grant
  // can be kept.
  auto withToken = [&](GVariantBuilder* builder) {
    g_variant_builder_add(builder, "{sv}", "persist_mode",
                          g_variant_new_uint32(kPersistUntilRevoked));
    if (token)
      g_variant_builder_add(builder, "{sv}", "restore_token", g_variant_new_string(token->c_str()));
  };

  if (remote) {
    Reply devices = CallRequest(
        b, kRemoteDesktop, "SelectDevices",
        [&](const std::string& t) {
          return g_variant_new(
              "(o@a{sv})", h, OptionsWith(t, [&](GVariantBuilder* builder) {
                // Asks for the pointer, and for the keyboard only if the portal offers one; other
                // device kinds are masked out.
                g_variant_builder_add(
                    builder, "{sv}", "types",
                    g_variant_new_uint32(deviceTypes & (kPointerDevice | kKeyboardDevice)));
                if (persists) withToken(builder);
              }));
        },
        kCallTimeoutMs);
    if (devices.answer != Answer::kGranted) return fail("SelectDevices: " + devices.why);
  }
  Reply sources = CallRequest(
      b, kScreenCast, "SelectSources",
      [&](const std::string& t) {
        return g_variant_new(
            "(o@a{sv})", h, OptionsWith(t, [&](GVariantBuilder* builder) {
              g_variant_builder_add(builder, "{sv}", "types", g_variant_new_uint32(kMonitorSource));
              // One monitor only, which is why the first stream is taken after Start.
              g_variant_builder_add(builder, "{sv}", "multiple", g_variant_new_boolean(FALSE));
              if (cursorMode)
                g_variant_builder_add(builder, "{sv}", "cursor_mode",
                                      g_variant_new_uint32(cursorMode));
              if (!remote && persists) withToken(builder);
            }));
      },
      kCallTimeoutMs);
  if (sources.answer != Answer::kGranted) return fail("SelectSources: " + sources.why);

  // This is the step that may wait for a person, hence the caller's own timeout instead of
  // kCallTimeoutMs.
  Reply started = CallRequest(
      b, sessionInterface, "Start",
      [&](const std::string& t) { return g_variant_new("(os@a{sv})", h, "", OptionsWith(t, {})); },
      options.dialogTimeoutMs);
  // kNoAnswer is left to the check further down: nobody said no, so it must not block later
  // attempts.
  if (started.answer == Answer::kCancelled || started.answer == Answer::kFailed) {
    refusedThisRun = true;
    say("tallowin: the screen share was not allowed, so Tallowin cannot see the game. To let it "
        "see and play, start Tallowin again and allow it in the dialog; it does not ask again "
        "until then.");
    return fail("the screen share was not allowed");
  }
  if (started.answer != Answer::kGranted) return fail("Start: " + started.why);

  const std::vector<CastStream> streams = StreamsOf(started.results.get());
  if (streams.empty()) return fail("the portal started a session with no stream");
  session->stream_ = streams.front();
  // What was granted, which can be less than what was asked for. Without an entry it is 0, and the
  // cast still goes on without input.
  session->devices_ = remote ? UintOf(started.results.get(), "devices").value_or(0) : 0;
  if (remote && !session->HasPointer())
    say("tallowin: remote interaction was not allowed: Tallowin shows hints but does not play");
  if (persists) {
    // Restore tokens are good for one use, so the new one has to replace the one just spent. A
    // failed save costs only another dialog at the next start and does not end the session.
    if (const std::optional<std::string> kept = StringOf(started.results.get(), "restore_token")) {
      if (FileWriteResult saved = SaveRestoreToken(options.tokenPath, *kept); !saved)
        say("tallowin: the screen share is asked for again next time: " + saved.message);
    }
  }

  // The PipeWire connection for the cast's node comes with a descriptor.
  GError* raw = nullptr;
  GUnixFDList* fdsOut = nullptr;
  VariantPtr remoteReply(g_dbus_connection_call_with_unix_fd_list_sync(
      b, kPortal, kPortalPath, kScreenCast, "OpenPipeWireRemote",
      g_variant_new("(o@a{sv})", h, g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)),
      G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &fdsOut, nullptr,
      &raw));
  ErrorPtr error(raw);
  FdListPtr fds(fdsOut);
  if (!remoteReply || !fds) return fail("OpenPipeWireRemote: " + MessageOf(error.get()));
  // The reply carries an index into the descriptor list, not the descriptor itself.
  gint32 index = -1;
  g_variant_get(remoteReply.get(), "(h)", &index);
  // `error` owns the earlier value by now, and GLib expects a null GError going in.
  raw = nullptr;
  // This returns a duplicate that the caller must close; the list closes its own copy. The session
  // keeps the duplicate in pipewire_.
  const int fd = g_unix_fd_list_get(fds.get(), index, &raw);
  error.reset(raw);
  if (fd < 0) return fail("OpenPipeWireRemote gave no descriptor: " + MessageOf(error.get()));
  session->pipewire_.Reset(fd);
  return session;
}

// Closing ends the cast and the remote input at the portal. It can block for up to two seconds,
// and a failure is ignored.
PortalSession::~PortalSession() {
  if (bus_ && !handle_.empty())
    CallSync(bus_.get(), kPortal, handle_.c_str(), "org.freedesktop.portal.Session", "Close",
             nullptr, nullptr, 2000, nullptr);
}

// Waits for the portal's reply, up to two seconds, so events sent one after another from a thread
// keep their order. The return value tells that the portal took the call, not that a window
// reacted.
bool PortalSession::Notify(const char* method, GVariant* parameters) {
  return CallSync(bus_.get(), kPortal, kPortalPath, kRemoteDesktop, method, parameters, nullptr,
                  2000, nullptr) != nullptr;
}

namespace {
// A floating value that the surrounding g_variant_new consumes, so each call needs a fresh one.
GVariant* NoOptions() {
  return g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0);
}
}  // namespace

// The point is relative to the stream, not to the desktop: with the monitor at x 1920, desktop x
// 2000 is sent as 80. The node tells the portal which stream is meant.
bool PortalSession::SendPointerMotion(double x, double y) {
  if (!HasPointer()) return false;
  return Notify("NotifyPointerMotionAbsolute",
                g_variant_new("(o@a{sv}udd)", handle_.c_str(), NoOptions(), stream_.node, x, y));
}

// A press stays down until a second call with `press` false, so callers must send both.
bool PortalSession::SendPointerButton(std::int32_t evdevCode, bool press) {
  if (!HasPointer()) return false;
  return Notify("NotifyPointerButton", g_variant_new("(o@a{sv}iu)", handle_.c_str(), NoOptions(),
                                                     evdevCode, press ? 1u : 0u));
}

// Takes a keysym, not a key code, so the caller need not know the keyboard layout. As with
// buttons, each press needs its release.
bool PortalSession::SendKeysym(std::int32_t keysym, bool press) {
  if (!HasKeyboard()) return false;
  return Notify("NotifyKeyboardKeysym", g_variant_new("(o@a{sv}iu)", handle_.c_str(), NoOptions(),
                                                      keysym, press ? 1u : 0u));
}

}  // namespace tallowin::portal
