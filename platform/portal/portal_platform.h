#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace tallowin {

// The backend of a GNOME or KDE Wayland session: the screen through the
// desktop portal's screen cast (PipeWire), the pointer and keyboard through
// its remote desktop on the same session, the windows from Tallowin's GNOME
// Shell extension when it runs. The portal asks the user first (once, where
// it keeps the grant); what is asked and why goes to standard error. Null,
// with `why` said, when no cast could be started.
std::unique_ptr<Desktop> OpenPortalPlatform(std::string* why);

}  // namespace tallowin
