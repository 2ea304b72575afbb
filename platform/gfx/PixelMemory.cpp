#include "gfx/PixelMemory.h"

#include <cairo.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>

namespace gfx {

namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it and fault as usual
#endif

// Below this, cairo's own allocation is as quick and keeps small pictures in the heap.
constexpr std::size_t kMappedFrom = 1u << 20;

struct Mapping {
    void* address;
    std::size_t length;
};

cairo_user_data_key_t mappingKey;

void unmap(void* data) {
    auto* mapping = static_cast<Mapping*>(data);
    ::munmap(mapping->address, mapping->length);
    delete mapping;
}

}  // namespace

cairo_surface_t* newPixelSurface(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const std::size_t length = std::size_t(stride) * std::size_t(height);
    if (stride <= 0 || length < kMappedFrom)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);

    void* address = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    ::madvise(address, length, MADV_POPULATE_WRITE);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(address), CAIRO_FORMAT_ARGB32, width, height, stride);
    auto* mapping = new Mapping{address, length};
    if (cairo_surface_set_user_data(surface, &mappingKey, mapping, unmap) != CAIRO_STATUS_SUCCESS) {
        // A surface in error keeps no user data: nothing else frees the pixels.
        cairo_surface_destroy(surface);
        unmap(mapping);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return surface;
}

}  // namespace gfx
