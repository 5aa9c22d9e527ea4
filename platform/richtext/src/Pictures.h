// Decoded pictures for painting (see Pictures.cpp).
#pragma once

#include <cairo.h>

#include "RichText.h"

namespace richtext {

// The picture drawn at width x height pixels (raster pictures keep their own
// size; the caller scales them); null when it cannot be decoded. The surface
// belongs to a cache: do not destroy it.
cairo_surface_t* PictureSurface(const Picture& picture, int width, int height);

}  // namespace richtext
