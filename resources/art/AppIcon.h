#pragma once

#include <QIcon>

namespace tv {

// The application icon from the compiled-in pictures, with every size that was drawn, for the
// windows and the About box.
class AppIcon {
public:
    static QIcon Load();
};

}  // namespace tv
