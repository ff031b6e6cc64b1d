#pragma once

#include <string>

namespace tv {

// Where the compiled-in pictures live in the resource system.
std::string BitmapResourcePath(int id);
std::string CursorResourcePath(int id);

}  // namespace tv
