/*
 * Holds the fixed message texts for page files and page growth as compile-time constants, so they
 * can be used without an object.
 */
#pragma once

namespace tv {

// What loading, saving and growing the page tell the user.
struct PageMessages {
    static constexpr const char* kLoadImageFailed = "Load image failed.";
    static constexpr const char* kUnableToOpen = "Unable to open file";
    static constexpr const char* kNoLayerCount =
        "Loading images without number of layer attribute.";
    static constexpr const char* kLayerImagesFailed = "Failed to load layer images.";
    static constexpr const char* kLayerLabelFailed = "Failed to load layer label.";
    static constexpr const char* kUnableToSave = "Unable to save file.";
    static constexpr const char* kSaveImageFailed = "Save image failed.";
    static constexpr const char* kSaveLabelFailed = "Save label failed.";
    // The second sentence is true while a failed growth leaves the layers untouched, which
    // PageGrower::Grow ensures by making its pictures apart from them.
    static constexpr const char* kGrowPageFailed =
        "Not enough memory to enlarge the page. The page keeps its size.";
};

}  // namespace tv
