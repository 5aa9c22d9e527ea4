// Sketch pictures as RTF picture groups: an enhanced metafile as it is, a
// bitmap file converted to PNG (word processors show PNG reliably, a
// device-independent bitmap not always).
#pragma once

#include <string>

namespace kesurtf {

// The picture group "{\pict ...}" of a picture file's bytes, scaled to at
// most `maxWidth` x `maxHeight` twips with its aspect kept; "" when the
// bytes are no enhanced metafile and no uncompressed 24- or 32-bit bitmap.
std::string PictureRtf(const std::string& data, int maxWidth, int maxHeight);

}  // namespace kesurtf
