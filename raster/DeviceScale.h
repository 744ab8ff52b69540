#pragma once
// From the picture's own pixels to the screen's: a picture keeps its layout
// in logical pixels, and a screen with a device pixel ratio above 1 shows
// each of them as several device pixels.
//
// A logical coordinate goes to the nearest device pixel boundary, so logical
// edges land on whole device pixels. A line one logical pixel wide is drawn
// LineWidth() device pixels wide everywhere: the whole part of the ratio, so
// that every line of a picture is as thick as every other and stays within
// the device pixels of the logical ones it stands for, and a logical area
// maps onto exactly the device pixels that anything drawn in it can touch.
#include "view/TapeGeometry.h"

#include <algorithm>
#include <cmath>

class TDeviceScale {
public:
    TDeviceScale() = default;
    // Ratios below 1 are drawn at 1: a picture is never drawn coarser than
    // its own pixels.
    explicit TDeviceScale(double Ratio)
        : FRatio(std::isfinite(Ratio) ? std::max(Ratio, 1.0) : 1.0), FUnit(FRatio == 1.0),
          FLineWidth(static_cast<int>(std::floor(FRatio + 1e-9))) {}

    double Ratio() const { return FRatio; }
    bool Unit() const { return FUnit; }
    int LineWidth() const { return FLineWidth; }

    int operator()(int X) const {
        if (FUnit)
            return X;
        // Far-off coordinates (unknown extents) stay far off without overflowing.
        const double d = std::floor(X * FRatio + 0.5);
        return static_cast<int>(std::clamp(d, -Far, Far));
    }
    TRect operator()(const TRect& R) const {
        if (FUnit)
            return R;
        return {(*this)(R.Left), (*this)(R.Top), (*this)(R.Right), (*this)(R.Bottom)};
    }
    // The logical offset at or before a device offset, and the one at or after it.
    int LogicalFloor(int Device) const {
        return FUnit ? Device : static_cast<int>(std::floor(Device / FRatio));
    }
    int LogicalCeil(int Device) const {
        return FUnit ? Device : static_cast<int>(std::ceil(Device / FRatio));
    }

    friend bool operator==(const TDeviceScale& A, const TDeviceScale& B) {
        return A.FRatio == B.FRatio;
    }

private:
    static constexpr double Far = 1 << 30;

    double FRatio = 1.0;
    bool FUnit = true;
    int FLineWidth = 1;
};
