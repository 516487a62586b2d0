#pragma once

// Owning handles for the GLib and GIO values the D-Bus code holds.

#include <gio/gio.h>
#include <gio/gunixfdlist.h>

#include <memory>
#include <string>

namespace tallowin::portal {

struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using ConnectionPtr = std::unique_ptr<GDBusConnection, ObjectUnref>;
using FdListPtr = std::unique_ptr<GUnixFDList, ObjectUnref>;

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

inline std::string MessageOf(const GError* error) {
  return error && error->message ? error->message : "unknown error";
}

// A connection of this program's own to the session bus, apart from the one
// GTK may share, so that its signals come to the context that asks for them.
// Null (and `why` said) when there is no session bus.
ConnectionPtr OpenSessionBus(std::string* why);

// A synchronous method call; null (and `why` said) on an error.
VariantPtr CallSync(GDBusConnection* bus, const char* name, const char* path, const char* interface,
                    const char* method, GVariant* parameters, const char* replyType, int timeoutMs,
                    std::string* why);

// A property through org.freedesktop.DBus.Properties.Get; null when it
// cannot be read.
VariantPtr GetProperty(GDBusConnection* bus, const char* name, const char* path,
                       const char* interface, const char* property);

}  // namespace tallowin::portal
