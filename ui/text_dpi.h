#pragma once

namespace tallowin {

// The dots per inch the toolkit sets text at (the desktop's font scaling:
// Xft.dpi, GDK_DPI_SCALE); 96 when the toolkit does not say.
int ToolkitTextDpi();

}  // namespace tallowin
