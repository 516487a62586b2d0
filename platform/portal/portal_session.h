#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/unique_fd.h"
#include "platform/portal/gio_handles.h"
#include "platform/portal/portal_replies.h"

namespace tallowin::portal {

// A started session of the desktop portal: a screen cast of one monitor and,
// where the portal has it and the user allowed it, remote input on the same
// session (org.freedesktop.portal.RemoteDesktop). Input goes through the
// portal's Notify* calls; a libei connection (ConnectToEIS) would take the
// place of those calls in Send* below.
class PortalSession {
 public:
  struct Options {
    std::string tokenPath;                        // the kept restore token; empty: none kept
    std::function<void(const std::string&)> say;  // a line for the user
    int dialogTimeoutMs = 5 * 60 * 1000;          // how long the user has to answer
  };
  // Null, with `why` said, when no session could be started.
  static std::unique_ptr<PortalSession> Open(const Options& options, std::string* why);
  ~PortalSession();
  PortalSession(const PortalSession&) = delete;
  PortalSession& operator=(const PortalSession&) = delete;

  GDBusConnection* Bus() const { return bus_.get(); }
  const CastStream& Stream() const { return stream_; }
  // The PipeWire connection the cast's node is reached on, given up to the
  // caller once; -1 after.
  int TakePipeWireFd() { return pipewire_.Release(); }
  bool HasPointer() const { return (devices_ & kPointerDevice) != 0; }
  bool HasKeyboard() const { return (devices_ & kKeyboardDevice) != 0; }

  // Input in the stream's coordinates; false when it could not be sent.
  bool SendPointerMotion(double x, double y);
  bool SendPointerButton(std::int32_t evdevCode, bool press);
  bool SendKeysym(std::int32_t keysym, bool press);

  static constexpr std::uint32_t kKeyboardDevice = 1, kPointerDevice = 2;

 private:
  PortalSession() = default;
  bool Notify(const char* method, GVariant* parameters);

  ConnectionPtr bus_;
  std::string handle_;  // the session's object path
  CastStream stream_;
  UniqueFd pipewire_{-1};
  std::uint32_t devices_ = 0;
};

// Whether the user refused the portal's dialog earlier in this run: the
// dialog is not brought up again until the program starts anew.
bool PortalRefusedThisRun();

}  // namespace tallowin::portal
