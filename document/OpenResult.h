#pragma once

namespace tv {

// How an open of a file ended.
enum class OpenResult {
    Opened,
    // The file could not be read, or only in part; the user has been told why.
    Failed,
    // Nothing was opened: the user asked for the current page to be saved first and it was not,
    // so the page stays as it was.
    Kept,
};

}  // namespace tv
