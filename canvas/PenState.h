#pragma once

#include "canvas/BrushKind.h"
#include "canvas/PagePoint.h"
#include "raster/Color.h"
#include "raster/NamedColors.h"

namespace tv {

// The working brush: the current brush's six parameters and kind, the painting colour, and the
// current and previous pen sample.
class PenState {
public:
    virtual ~PenState() = default;

    // Index 0..5 a parameter, 6 the kind, -1 for any other index.
    int GetParam(int index) const;
    // Ignores indexes outside 0..5.
    void SetParam(int index, int value);
    int GetKind() const { return kind; }
    void SetKind(int value) { kind = value; }

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }

    PagePoint GetPoint() const { return point; }
    PagePoint GetPrevPoint() const { return prevPoint; }
    int GetPressure() const { return pressure; }
    int GetPrevPressure() const { return prevPressure; }
    void SetPoint(int x, int y) { point = PagePoint{x, y}; }
    void SetPrevPoint(int x, int y) { prevPoint = PagePoint{x, y}; }
    void SetPressure(int value) { pressure = value; }
    void SetPrevPressure(int value) { prevPressure = value; }
    void CommitPoint() { prevPoint = point; }
    void CommitPressure() { prevPressure = pressure; }

private:
    // The last parameter and the kind are filled by the brush selection made at start-up, before
    // any stroke; they start at values that paint nothing surprising.
    int params[kBrushParamCount] = {10, 3, 0, 0, 0, 0};
    int kind = Pencil;
    int pressure = 1;
    int prevPressure = 1;
    Color color = kOpaqueBlack;
    PagePoint point;
    PagePoint prevPoint;
};

}  // namespace tv
