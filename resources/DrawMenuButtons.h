#pragma once

#include <QString>

// Draws the 35 x 35 buttons of the two menu palettes, normal and pressed, and the cursors of the
// sampler, move and zoom modes, as PNG files named by their ids into the folder.
bool DrawMenuButtons(const QString& dir);
