/*
 * Picks a save format from a path by cutting out the file name, then its extension, then looking
 * that up in a table. The returned views point into the caller's text and must not outlive it.
 */
#include "document/SaveFormatTable.h"

#include <array>

namespace tv {

namespace {

struct ExtensionRow {
    std::string_view extension;
    SaveFormat format;
};

constexpr std::array<ExtensionRow, 12> kExtensionTable = {{
    {"tif", SaveFormat::Layered},
    {"tiff", SaveFormat::Layered},
    {"TIF", SaveFormat::Layered},
    {"TIFF", SaveFormat::Layered},
    {"jpg", SaveFormat::FlatJpeg},
    {"jpeg", SaveFormat::FlatJpeg},
    {"JPG", SaveFormat::FlatJpeg},
    {"JPEG", SaveFormat::FlatJpeg},
    {"bmp", SaveFormat::FlatBmp},
    {"BMP", SaveFormat::FlatBmp},
    {"png", SaveFormat::FlatPng},
    {"PNG", SaveFormat::FlatPng},
}};

}  // namespace

std::string_view FileNamePart(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FileExtension(std::string_view path) {
    // Directories go first, so the dot in "/a.b/page" is not taken for an extension; "x.tar.gz"
    // gives "gz".
    const std::string_view name = FileNamePart(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

SaveFormat SaveFormatForExtension(std::string_view extension) {
    for (const ExtensionRow& row : kExtensionTable) {
        if (row.extension == extension) {
            return row.format;
        }
    }
    // A mixed spelling such as "Tif" has no row and ends up here.
    return SaveFormat::FlatJpeg;
}

}  // namespace tv
