#pragma once

#include <string>

namespace tv {

// Where the compiled-in pictures live in the resource system.
std::string BitmapResourcePath(int id);
std::string CursorResourcePath(int id);
// The folder that holds an icon's pictures, one for each size.
std::string IconResourceDir(int id);

}  // namespace tv
