/*
 * Defines the global settings object, which starts with its struct's default values.
 */
#include "settings/program_settings.h"

namespace tallowin {

Settings ProgramSettings;

}  // namespace tallowin
