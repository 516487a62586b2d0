/*
 * Wraps GIO's blocking D-Bus calls so that results and errors are held in owning handles.
 * OpenSessionBus makes a connection that CallSync can send on, and GetProperty is a CallSync whose
 * reply is unpacked. A failure shows as a null handle.
 */
#include "platform/portal/gio_handles.h"

namespace tallowin::portal {

ConnectionPtr OpenSessionBus(std::string* why) {
  GError* raw = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
  ErrorPtr error(raw);
  if (!address) {
    if (why) *why = "no session bus: " + MessageOf(error.get());
    return nullptr;
  }
  raw = nullptr;
  // MESSAGE_BUS_CONNECTION makes GIO register with the bus, which gives the connection its unique
  // name.
  ConnectionPtr bus(g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &raw));
  g_free(address);
  error.reset(raw);
  if (!bus && why) *why = "cannot connect to the session bus: " + MessageOf(error.get());
  // Losing the bus must not end the whole process.
  if (bus) g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
  return bus;
}

VariantPtr CallSync(GDBusConnection* bus, const char* name, const char* path, const char* interface,
                    const char* method, GVariant* parameters, const char* replyType, int timeoutMs,
                    std::string* why) {
  GError* raw = nullptr;
  // A floating `parameters` is consumed by this call, so a caller passes the result of
  // g_variant_new without freeing it. A reply of another type than `replyType` counts as an error.
  VariantPtr reply(g_dbus_connection_call_sync(bus, name, path, interface, method, parameters,
                                               replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                               G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, &raw));
  ErrorPtr error(raw);
  if (!reply && why) *why = std::string(method) + ": " + MessageOf(error.get());
  return reply;
}

VariantPtr GetProperty(GDBusConnection* bus, const char* name, const char* path,
                       const char* interface, const char* property) {
  VariantPtr reply = CallSync(bus, name, path, "org.freedesktop.DBus.Properties", "Get",
                              g_variant_new("(ss)", interface, property), "(v)", 5000, nullptr);
  if (!reply) return nullptr;
  GVariant* value = nullptr;
  // Unpacking the variant yields a new reference, so the value outlives the reply.
  g_variant_get(reply.get(), "(v)", &value);
  return VariantPtr(value);
}

}  // namespace tallowin::portal
