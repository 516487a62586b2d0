/*
 * Runs short scripts inside KWin over D-Bus and reads pictures of the screen from it. Open makes a
 * connection with a main context of its own, registers the object that scripts call back on,
 * checks that KWin is on the bus and makes a folder for the script files. RunScript writes, loads
 * and runs one script, then turns the context by hand until OnCall has stored an answer with that
 * script's number. CaptureArea hands KWin the write end of a pipe and reads the pixels from the
 * other end.
 */
#include "platform/kwin/kwin_bus.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace tallowin::kwin {

namespace {

// A script answers within a few milliseconds; a capture of the whole screen
// takes about a frame and a copy.
constexpr int kScriptTimeoutMs = 2000;
constexpr int kCaptureTimeoutMs = 3000;

constexpr const char* kCallbackXml =
    "<node><interface name='org.tallowin.KWinWindows'>"
    "<method name='Windows'><arg type='s' name='json' direction='in'/></method>"
    "</interface></node>";

std::int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;
using Error = std::unique_ptr<GError, ErrorFree>;

// Closes its descriptor at the end of a scope; copying is deleted so that none is closed twice.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

std::string Message(GError* error) {
  if (!error) return "no answer";
  gchar* remote = g_dbus_error_get_remote_error(error);
  std::string text = remote ? std::string(remote) + ": " : std::string();
  g_free(remote);
  std::string message = error->message ? error->message : "";
  // GDBus puts the remote name before the message as well.
  const std::size_t cut = message.find(": ");
  // Cuts the message only when the name is already in `text`. From "GDBus.Error:a.b.C: no such"
  // the first ": " follows the name, so "no such" is left and the result reads "a.b.C: no such".
  if (!text.empty() && message.rfind("GDBus.Error:", 0) == 0 && cut != std::string::npos)
    message.erase(0, cut + 2);
  return text + message;
}

}  // namespace

struct KwinBus::State {
  GMainContext* context = nullptr;
  GDBusConnection* connection = nullptr;
  guint registration = 0;
  std::string uniqueName;
  std::string scriptFolder;
  std::optional<std::string> answer;  // the JSON of the last call not yet read
  unsigned scripts = 0;
  bool scriptsUnderScripting = false;  // where the last script that ran was

  ~State() {
    if (connection) {
      if (registration) g_dbus_connection_unregister_object(connection, registration);
      g_dbus_connection_close_sync(connection, nullptr, nullptr);
      g_object_unref(connection);
    }
    // rmdir removes only an empty folder, so RunScript has to unlink each script file it wrote.
    if (!scriptFolder.empty()) rmdir(scriptFolder.c_str());
    if (context) g_main_context_unref(context);
  }

  // Makes one blocking call and returns its reply, or null with the reason in `error` when the
  // caller gave one. The call consumes a floating `parameters`, so callers must not unref it. A
  // null replyType accepts a reply of any type. NO_AUTO_START keeps the bus from launching a
  // service that is not running.
  Variant Call(const char* service, const char* path, const char* interface, const char* method,
               GVariant* parameters, const char* replyType, int timeoutMs, std::string* error,
               GUnixFDList* fds = nullptr) {
    GError* failure = nullptr;
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        connection, service, path, interface, method, parameters,
        replyType ? G_VARIANT_TYPE(replyType) : nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs,
        fds, nullptr, nullptr, &failure);
    Error owned(failure);
    if (!reply && error) *error = Message(failure);
    return Variant(reply);
  }

  // Dispatched while RunScript iterates the context, on that same thread, so `answer` needs no
  // lock. A later call overwrites an answer not yet read. Every call gets an empty reply, so its
  // sender is not left waiting.
  static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                     const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                     gpointer data) {
    auto* self = static_cast<State*>(data);
    if (std::string_view(method) == "Windows") {
      const gchar* json = nullptr;
      g_variant_get(parameters, "(&s)", &json);
      self->answer = json ? json : "";
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
};

KwinBus::KwinBus() : state_(std::make_unique<State>()) {}
KwinBus::~KwinBus() = default;

std::optional<WindowReport> KwinBus::ListWindows() {
  return RunScript([](const std::string& service, unsigned sequence) {
    return ListingScript(service, sequence);
  });
}

std::optional<WindowReport> KwinBus::Activate(const std::string& uuid) {
  return RunScript([&uuid](const std::string& service, unsigned sequence) {
    return ActivationScript(service, sequence, uuid);
  });
}

std::optional<WindowReport> KwinBus::Move(const std::string& uuid, long pid, Point topLeft) {
  return RunScript([&](const std::string& service, unsigned sequence) {
    return MoveScript(service, sequence, uuid, pid, topLeft);
  });
}

std::unique_ptr<KwinBus> KwinBus::Open(std::string* why) {
  auto fail = [&](std::string what) -> std::unique_ptr<KwinBus> {
    if (why) *why = std::move(what);
    return nullptr;
  };
  std::unique_ptr<KwinBus> bus(new KwinBus());
  State& state = *bus->state_;
  GError* failure = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
  Error addressError(failure);
  if (!address) return fail("no session bus");
  // Calls to this connection are dispatched in the context it was made in.
  state.context = g_main_context_new();
  g_main_context_push_thread_default(state.context);
  failure = nullptr;
  // This connection is not the shared one that g_bus_get returns, so ~State can close it without
  // cutting off other users in the process.
  state.connection = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &failure);
  Error connectError(failure);
  g_free(address);
  if (state.connection) {
    g_dbus_connection_set_exit_on_close(state.connection, FALSE);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kCallbackXml, nullptr);
    static const GDBusInterfaceVTable vtable = {State::OnCall, nullptr, nullptr, {}};
    if (node)
      state.registration = g_dbus_connection_register_object(
          state.connection, kCallbackPath, node->interfaces[0], &vtable, &state, nullptr, nullptr);
    if (node) g_dbus_node_info_unref(node);
  }
  g_main_context_pop_thread_default(state.context);
  // Tested only after the pop, so that a failure still leaves the thread's default context as it
  // was found.
  if (!state.connection) return fail("cannot connect to the session bus");
  if (!state.registration) return fail("cannot take calls on the session bus");
  state.uniqueName = g_dbus_connection_get_unique_name(state.connection);

  std::string error;
  Variant owner =
      state.Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                 "NameHasOwner", g_variant_new("(s)", "org.kde.KWin"), "(b)", 1000, &error);
  // Stays FALSE when the question itself fails, which then counts as KWin being absent.
  gboolean has = FALSE;
  if (owner) g_variant_get(owner.get(), "(b)", &has);
  if (!has) return fail("KWin is not on the session bus");

  // The scripts are files KWin reads: kept in a folder of this process's own.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder =
      std::string(runtime && *runtime ? runtime : "/tmp") + "/tallowin-kwin-XXXXXX";
  if (!mkdtemp(folder.data())) return fail("cannot make a folder for KWin's scripts");
  state.scriptFolder = folder;
  return bus;
}

// Runs the script that `make` builds and returns the report that comes back with the same number.
// The number rises with each call, even one that fails, so a late answer is not taken for that of
// a newer script. Nullopt covers an empty script text, a file that could not be written, a failed
// load or run, and no matching answer in time.
std::optional<WindowReport> KwinBus::RunScript(
    const std::function<std::string(const std::string& service, unsigned sequence)>& make) {
  State& state = *state_;
  const unsigned sequence = ++state.scripts;
  const std::string text = make(state.uniqueName, sequence);
  if (text.empty()) return std::nullopt;
  const std::string name = "tallowin-" + std::to_string(getpid()) + "-" + std::to_string(sequence);
  const std::string path = state.scriptFolder + "/" + name + ".js";
  {
    // The enclosing block closes the file before KWin is told to load it.
    Fd file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file.get() < 0) return std::nullopt;
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = write(file.get(), text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        unlink(path.c_str());
        return std::nullopt;
      }
      done += static_cast<std::size_t>(n);
    }
  }
  std::optional<WindowReport> report;
  Variant loaded = state.Call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                              g_variant_new("(ss)", path.c_str(), name.c_str()), "(i)",
                              kScriptTimeoutMs, nullptr);
  // Stays -1 when the load call fails. A negative id skips the run, but not the unloading and
  // unlinking below.
  gint32 id = -1;
  if (loaded) g_variant_get(loaded.get(), "(i)", &id);
  if (id >= 0) {
    state.answer.reset();
    // KWin 5 puts a loaded script at /<id>, KWin 6 at /Scripting/Script<id>.
    Variant ran;
    for (int attempt = 0; attempt < 2 && !ran; ++attempt) {
      // The first attempt uses the path style that worked last, the second the other one. With
      // scriptsUnderScripting false and id 7, attempt 0 gives false and "/7", attempt 1 gives true
      // and "/Scripting/Script7". The style that ran is remembered, which spares the next script a
      // failed try.
      const bool kwin6 = state.scriptsUnderScripting != (attempt == 1);
      const std::string object = (kwin6 ? "/Scripting/Script" : "/") + std::to_string(id);
      ran = state.Call("org.kde.KWin", object.c_str(), "org.kde.kwin.Script", "run", nullptr,
                       nullptr, kScriptTimeoutMs, nullptr);
      if (ran) state.scriptsUnderScripting = kwin6;
    }
    const std::int64_t until = NowMs() + kScriptTimeoutMs;
    while (ran && !report && NowMs() < until) {
      // FALSE keeps the iteration from blocking, since a script that never answers would otherwise
      // hold the loop past its deadline. The half-millisecond sleep keeps an idle loop from
      // spinning.
      if (!g_main_context_iteration(state.context, FALSE)) g_usleep(500);
      if (!state.answer) continue;
      // An earlier script that answered after its time is not this one.
      auto answer = ParseWindowList(*state.answer);
      state.answer.reset();
      if (answer && answer->sequence == sequence) report = std::move(answer);
    }
  }
  // Unloaded by its name whether it ran or not: a script KWin loaded stays
  // loaded until it is.
  state.Call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
             g_variant_new("(s)", name.c_str()), nullptr, kScriptTimeoutMs, nullptr);
  unlink(path.c_str());
  return report;
}

// The D-Bus reply only describes the picture; the pixels come through the pipe. `image` and
// `bytes` may already have changed when a late step fails, so they are to be used only after a
// true result.
bool KwinBus::CaptureArea(const Rect& area, RawImage& image, std::vector<std::uint8_t>& bytes,
                          std::string* error) {
  State& state = *state_;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    if (error) *error = "no pipe";
    return false;
  }
  Fd readEnd(ends[0]);
  Variant reply;
  {
    Fd writeEnd(ends[1]);
    std::unique_ptr<GUnixFDList, GObjectUnref> fds(g_unix_fd_list_new());
    // The list keeps a duplicate of the descriptor. Both it and writeEnd must be closed before a
    // read can see the end of the pipe, and both go with this block.
    if (g_unix_fd_list_append(fds.get(), writeEnd.get(), nullptr) < 0) {
      if (error) *error = "cannot pass the pipe";
      return false;
    }
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "include-cursor", g_variant_new_boolean(FALSE));
    g_variant_builder_add(&options, "{sv}", "native-resolution", g_variant_new_boolean(FALSE));
    // The last argument, 0, is the pipe's index in `fds`, not a descriptor. Passing &options also
    // ends the builder and releases what it holds.
    reply = state.Call(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureArea",
        g_variant_new("(iiuua{sv}h)", area.left, area.top, static_cast<guint32>(area.Width()),
                      static_cast<guint32>(area.Height()), &options, 0),
        "(a{sv})", kCaptureTimeoutMs, error, fds.get());
    // Our copy of the write end closes here: the pipe ends when KWin's does.
  }
  if (!reply) return false;
  Variant results(g_variant_get_child_value(reply.get(), 0));
  const auto described = RawImageOf(results.get());
  if (!described) {
    if (error) *error = "KWin sent a picture this backend cannot read";
    return false;
  }
  image = *described;
  bytes.resize(image.Size());
  std::size_t got = 0;
  const std::int64_t until = NowMs() + kCaptureTimeoutMs;
  while (got < bytes.size()) {
    // One deadline covers the whole picture, and each poll gets what is left of it: 1200 ms into
    // the 3000, it waits at most 1800 ms.
    const std::int64_t left = until - NowMs();
    pollfd ready{readEnd.get(), POLLIN, 0};
    if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) break;
    const ssize_t n = read(readEnd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got < bytes.size()) {
    if (error) *error = "the picture ended early";
    return false;
  }
  return true;
}

}  // namespace tallowin::kwin
