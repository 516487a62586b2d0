#include "settings/program_settings.h"

namespace tallowin {

Settings ProgramSettings;
bool OptionsChanged = false;
bool AutoPlayOn = false;
bool PlayHintOnce = false;

}  // namespace tallowin
