#pragma once
// The parts of a surface that one change touched, as a few rectangles.
// Overlapping rectangles are merged, so every pixel is in at most one.
#include "view/TapeGeometry.h"

#include <algorithm>
#include <array>

inline bool IsEmpty(const TRect& R) {
    return R.Right <= R.Left || R.Bottom <= R.Top;
}

inline bool Overlap(const TRect& A, const TRect& B) {
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

inline TRect Intersection(const TRect& A, const TRect& B) {
    return {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom)};
}

inline TRect Union(const TRect& A, const TRect& B) {
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
            std::max(A.Bottom, B.Bottom)};
}

class TAreaList {
public:
    // A change that touches more places than this is treated as a change of
    // the whole surface.
    static constexpr int Capacity = 16;

    void Clear() { FCount = 0; }
    // Adds the part of Area within Limit. False when the list has no room
    // left; the list is then incomplete and must not be relied on.
    bool Add(TRect Area, const TRect& Limit) {
        Area = Intersection(Area, Limit);
        if (IsEmpty(Area))
            return true;
        for (int i = 0; i < FCount;) {
            if (Overlap(Area, FRects[i])) {
                Area = Union(Area, FRects[i]);
                FRects[i] = FRects[--FCount];
                i = 0; // the larger area may now overlap one passed already
            } else {
                ++i;
            }
        }
        if (FCount == Capacity)
            return false;
        FRects[FCount++] = Area;
        return true;
    }
    void Assign(const TRect& Area) {
        FCount = 0;
        if (!IsEmpty(Area))
            FRects[FCount++] = Area;
    }

    int Count() const { return FCount; }
    bool Empty() const { return FCount == 0; }
    const TRect* begin() const { return FRects.data(); }
    const TRect* end() const { return FRects.data() + FCount; }
    long long Area() const {
        long long sum = 0;
        for (const TRect& r : *this)
            sum += static_cast<long long>(r.Width()) * r.Height();
        return sum;
    }

private:
    std::array<TRect, Capacity> FRects{};
    int FCount = 0;
};
