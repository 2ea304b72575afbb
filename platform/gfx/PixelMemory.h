#pragma once
// Image surfaces whose pixels are mapped and made resident in one step.
// Touching a large fresh allocation page by page takes a fault per 4 KB
// page; a full tablet screen is 3,072 of them, which costs more than
// drawing the screen. Asking the kernel for the whole range at once
// halves that, so large surfaces (frames, full-screen pictures) are made
// here; small ones stay with cairo's own allocation.

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// A transparent ARGB32 surface of at least 1 x 1 pixels.
cairo_surface_t* newPixelSurface(int width, int height);

}  // namespace gfx
