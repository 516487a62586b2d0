#pragma once

#include <cstdint>
#include <span>

namespace tallowin {

// The bytes of corner_model.bin, compiled in at build time.
std::span<const std::uint8_t> BuiltinCornerModelBytes();

}  // namespace tallowin
