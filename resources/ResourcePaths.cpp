/*
 * Builds resource-system paths from picture numbers, so 149 becomes :/bitmap/149.png, while an
 * icon's number names a folder.
 */
#include "resources/ResourcePaths.h"

namespace tv {

std::string BitmapResourcePath(int id) { return ":/bitmap/" + std::to_string(id) + ".png"; }

std::string CursorResourcePath(int id) { return ":/cursor/" + std::to_string(id) + ".png"; }

std::string IconResourceDir(int id) { return ":/icon/" + std::to_string(id); }

}  // namespace tv
