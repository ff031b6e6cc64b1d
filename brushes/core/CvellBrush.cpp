/*
 * Holds a brush's values and moves them to and from an archive. The two Serialize overloads must
 * handle the same fields in the same order, name, kind, then parameters, since nothing in the
 * record labels them.
 */
#include "brushes/core/CvellBrush.h"

#include <algorithm>
#include <cassert>

#include "brushes/core/BrushArchiveReader.h"
#include "brushes/core/BrushArchiveWriter.h"

namespace tv {

int CvellBrush::GetParam(int index) const {
    assert(index >= 0 && index < kBrushParamCount);
    return params[index];
}

void CvellBrush::SetParam(int index, int value) {
    assert(index >= 0 && index < kBrushParamCount);
    params[index] = value;
}

void CvellBrush::SetParams(std::span<const int, kBrushParamCount> values) {
    std::copy(values.begin(), values.end(), params);
}

void CvellBrush::CopyFrom(const CvellBrush& other) {
    name = other.name;
    kind = other.kind;
    std::copy(std::begin(other.params), std::end(other.params), params);
}

void CvellBrush::Serialize(BrushArchiveWriter& archive) const {
    archive.WriteString(name);
    archive.WriteInt32(kind);
    for (const int value : params) {
        archive.WriteInt32(value);
    }
}

// Everything is read into locals first, so a record that ends early cannot leave a new name beside
// old parameters.
bool CvellBrush::Serialize(BrushArchiveReader& archive) {
    const std::string readName = archive.ReadString();
    const int readKind = archive.ReadInt32();
    int readParams[kBrushParamCount];
    for (int& value : readParams) {
        value = archive.ReadInt32();
    }
    // One check after the last read covers the name, the kind and all six parameters.
    if (!archive.Ok()) {
        return false;
    }
    name = readName;
    kind = readKind;
    std::copy(std::begin(readParams), std::end(readParams), params);
    return true;
}

}  // namespace tv
