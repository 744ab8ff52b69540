#pragma once
// A composed tape picture as the page's canvas draws it: filled boxes in
// device pixels, laid out by the same rules as the window's canvas (edges on
// the nearest device pixel, lines as thick as the whole part of the ratio,
// lines that leave out their end point), and texts, whose glyphs the browser
// renders. The page draws the records in order and nothing else.
#include "raster/DeviceScale.h"
#include "view/CanvasOps.h"

#include <cstdint>
#include <string>
#include <vector>

// Each record is DeviceRecordSize integers: kind, then
//   DeviceFill: left, top, right, bottom (device pixels), colour 0xRRGGBB;
//   DeviceText: x, y (logical), solid (1 when the box behind the text is
//     filled), box colour 0xRRGGBB, the text's offset and length in bytes
//     in the texts.
enum TDeviceKind : std::int32_t { DeviceFill = 1, DeviceText = 2 };
constexpr std::size_t DeviceRecordSize = 8;

// Appends nothing for operations that draw nothing. The brush starts white
// and solid, as a new canvas's does.
void ToDeviceRecords(const TCanvasOps& Ops, const TDeviceScale& Scale,
                     std::vector<std::int32_t>& Records, std::string& Texts);
