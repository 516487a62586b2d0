// Cost of loading and saving the settings file: one load reads the file once
// per setting; one save rewrites it (temporary file, fsync, rename) for every
// value that changed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "settings/settings_file.h"

namespace tallowin {
namespace {

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tallowin-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  std::string File() const { return path_ + "/Marrowick.ini"; }

 private:
  std::string path_;
};

void BM_LoadSettings(benchmark::State& state) {
  BenchFolder folder;
  const CConfig config(folder.File());
  SaveSettings(config, Settings{});
  Settings settings;
  for (auto _ : state) {
    LoadSettings(config, settings);
    benchmark::DoNotOptimize(settings.PlaySpeed);
  }
}
BENCHMARK(BM_LoadSettings);

// The options dialog's OK with one changed setting: eleven writes, one of
// them a real rewrite.
void BM_SaveOneChange(benchmark::State& state) {
  BenchFolder folder;
  const CConfig config(folder.File());
  Settings settings;
  SaveSettings(config, settings);
  for (auto _ : state) {
    settings.PlaySpeed = settings.PlaySpeed == 4 ? 5 : 4;
    SaveSettings(config, settings);
  }
}
BENCHMARK(BM_SaveOneChange)->Unit(benchmark::kMicrosecond);

// A first save: every write creates its key.
void BM_SaveFreshFile(benchmark::State& state) {
  BenchFolder folder;
  const CConfig config(folder.File());
  const Settings settings;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(folder.File());
    state.ResumeTiming();
    SaveSettings(config, settings);
  }
}
BENCHMARK(BM_SaveFreshFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tallowin
