#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "canvas/BrushKind.h"

namespace tv {

class BrushArchiveReader;
class BrushArchiveWriter;

// One named brush: a kind and the six parameters that shape its dabs. The values are not
// checked: a record read from a file may hold any kind and any parameters, and keeps them.
class CvellBrush {
public:
    // The name and schema under which the record is stored in a brush archive.
    static constexpr std::string_view kClassName = "CvellBrush";
    static constexpr std::uint16_t kSchema = 0;

    CvellBrush() = default;
    // Copies are made only through CopyFrom, so that no slot is ever copied by accident.
    CvellBrush(const CvellBrush&) = delete;
    CvellBrush& operator=(const CvellBrush&) = delete;

    // Callers pass indexes 0..5 only.
    int GetParam(int index) const;
    void SetParam(int index, int value);
    void SetParams(std::span<const int, kBrushParamCount> values);

    int GetKind() const { return kind; }
    void SetKind(int value) { kind = value; }

    std::string GetName() const { return name; }
    void SetName(std::string_view text) { name = text; }

    void CopyFrom(const CvellBrush& other);

    // Writes the record: the name with its length prefix, the kind, the six parameters.
    void Serialize(BrushArchiveWriter& archive) const;
    // Reads a record. On failure (the data ends early) the brush is left unchanged and the
    // archive holds the error.
    bool Serialize(BrushArchiveReader& archive);

private:
    int params[kBrushParamCount] = {};
    int kind = Eraser;
    std::string name;
};

}  // namespace tv
