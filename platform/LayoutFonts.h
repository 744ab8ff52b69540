#pragma once
// The fonts the layouts name ("ＭＳ Ｐゴシック" and "Courier") and what stands
// in for them on this system.
#include <QString>

// Maps the layouts' fonts to this system's. Windows has them under their
// English names, MS PGothic and Courier New; where one is missing (MS
// PGothic is an optional feature outside Japanese Windows), the program's
// own copy of its Linux twin (IPA P Gothic, Liberation Mono), from
// FontFolder, is loaded for this run and takes its place. On Linux IPA's and
// Liberation's fonts stand in; FontFolder is not read. Call once, after the
// application object exists.
void UseLayoutFonts(const QString& FontFolder);

// The folder of the program's own fonts: "fonts" beside the executable.
QString ShippedFontFolder();
