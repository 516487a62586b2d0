#pragma once

#include "games/reading.h"
#include "games/screen_pictures.h"
#include "games/table/game_locator.h"

namespace tallowin {

// Keeps what a reading of `frame` showed for the board display: the table
// at this reading, and each element as it first showed (the Continue
// buttons, which move about, afresh each time).
void KeepTablePictures(ScreenPictures& pictures, Frame& frame, const Reading& reading);

}  // namespace tallowin
