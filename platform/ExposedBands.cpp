#include "platform/ExposedBands.h"

#include <algorithm>
#include <cmath>

std::vector<QRect> SliversBesideExposed(const QRect& Exposed, double Ratio) {
    std::vector<QRect> slivers;
    if (Exposed.isEmpty())
        return slivers;
    Ratio = std::max(Ratio, 1.0);
    // Logical edges map outwards to device pixels: a band of N logical rows
    // may take a device row more than N times the ratio, and the strip with
    // its sliver one logical pixel more across.
    const double rowBytes = 4.0 * (std::ceil((Exposed.width() + 1) * Ratio) + 1);
    const int deviceRows = static_cast<int>(ExposedBandBytes / rowBytes) - 1;
    const int band = std::max(1, static_cast<int>(deviceRows / Ratio));
    if (band >= Exposed.height())
        return slivers;
    for (int top = Exposed.top() + band; top <= Exposed.bottom(); top += 2 * band)
        slivers.emplace_back(Exposed.left() - 1, top, 1,
                             std::min(band, Exposed.bottom() + 1 - top));
    return slivers;
}
