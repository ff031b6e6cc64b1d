#pragma once

#include <string>

namespace tv {

// Which file a message is about and why it failed, as far as the code that failed knew: the
// system's text for the call that failed, or the last message of the image library. The reason
// is empty when nothing more is known than the message itself says.
struct FileProblem {
    std::string path;
    std::string reason;
};

}  // namespace tv
