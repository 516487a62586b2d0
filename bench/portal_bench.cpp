// The desktop portal backend's own work per frame and per capture, without a
// session: taking a 1280 x 1024 frame in from the PipeWire buffer (on the
// stream's thread, once per changed frame), and cutting a game-window-sized
// capture out of the kept frame (on the user-interface thread).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/portal/stream_frame.h"

namespace tallowin::portal {
namespace {

constexpr int kWidth = 1280, kHeight = 1024, kStride = kWidth * 4 + 64;

std::vector<std::uint8_t> Buffer() {
  std::vector<std::uint8_t> bytes(std::size_t(kStride) * kHeight);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7);
  return bytes;
}

void TakeFrameIn(benchmark::State& state) {
  const std::vector<std::uint8_t> buffer = Buffer();
  for (auto _ : state) {
    StreamFrame frame =
        FrameFromBuffer(buffer.data(), buffer.size(), kWidth, kHeight, kStride, PixelOrder::kBgrx);
    benchmark::DoNotOptimize(frame.bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(TakeFrameIn)->Unit(benchmark::kMillisecond);

void CaptureGameWindowFromFrame(benchmark::State& state) {
  const std::vector<std::uint8_t> buffer = Buffer();
  const StreamFrame frame =
      FrameFromBuffer(buffer.data(), buffer.size(), kWidth, kHeight, kStride, PixelOrder::kBgrx);
  const Rect area{100, 100, 100 + 850 - 1, 100 + 650 - 1};  // inclusive
  Bitmap shot;
  for (auto _ : state) {
    CopyFrameRegion(frame, area, shot);
    benchmark::DoNotOptimize(shot.Bytes().data());
  }
  state.SetBytesProcessed(state.iterations() * 850 * 650 * 3);
}
BENCHMARK(CaptureGameWindowFromFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin::portal
