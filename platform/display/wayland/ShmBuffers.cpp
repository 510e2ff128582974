// The pixels are XRGB8888, which is how cairo's ARGB32 lies in memory on this machine;
// the window is opaque, so the compositor need not blend it. The pool is closed as soon
// as the buffers exist: they keep the memory, and the compositor maps the descriptor
// itself. A buffer destroyed while held is the compositor's to let go of.
#include "platform/display/wayland/ShmBuffers.h"

#include "platform/display/wayland/BufferChoice.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

constexpr int pixelBytes = 4;

} // namespace

ShmBuffers::ShmBuffers(wl_shm* shm, int width, int height, std::string& error)
    : width_(width), height_(height), stride_(width * pixelBytes) {
    const std::size_t one = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_);
    // A pool's size travels as a 32-bit number: a window too large for it is not shown.
    if (width <= 0 || height <= 0 || one > static_cast<std::size_t>(INT32_MAX) / 2) {
        error = "the window is too large for a shared-memory buffer";
        return;
    }
    bytes_ = one * 2;
    const int fd = memfd_create("tolvan-frame", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes_)) != 0) {
        error = std::string("cannot make the window's shared memory: ") + std::strerror(errno);
        if (fd >= 0) {
            close(fd);
        }
        return;
    }
    memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory_ == MAP_FAILED) {
        error = std::string("cannot map the window's shared memory: ") + std::strerror(errno);
        memory_ = nullptr;
        close(fd);
        return;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes_));
    for (unsigned i = 0; i < 2; ++i) {
        buffers_[i] = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(one * i), width_,
                                                height_, stride_, WL_SHM_FORMAT_XRGB8888);
        static const wl_buffer_listener listener = {.release = &ShmBuffers::released};
        wl_buffer_add_listener(buffers_[i], &listener, this);
    }
    wl_shm_pool_destroy(pool);
    close(fd);
    // A fresh buffer holds nothing of the image yet.
    markStale(RECT{0, 0, width_, height_});
}

ShmBuffers::~ShmBuffers() {
    for (wl_buffer* b : buffers_) {
        if (b != nullptr) {
            wl_buffer_destroy(b);
        }
    }
    if (memory_ != nullptr) {
        munmap(memory_, bytes_);
    }
}

int ShmBuffers::free() const {
    return chooseBuffer(held_, lastDrawn_);
}

std::uint8_t* ShmBuffers::pixels(int index) const {
    return static_cast<std::uint8_t*>(memory_) +
           static_cast<std::size_t>(index) * (bytes_ / 2);
}

void ShmBuffers::markStale(const RECT& rect) {
    for (FrameDamage& d : stale_) {
        d.add(rect);
    }
}

PresentedFrame ShmBuffers::takeStale(int index) {
    return stale_[static_cast<unsigned>(index)].take();
}

void ShmBuffers::attached(int index) {
    held_[static_cast<unsigned>(index)] = true;
    lastDrawn_ = index;
}

void ShmBuffers::released(void* data, wl_buffer* buffer) {
    auto* self = static_cast<ShmBuffers*>(data);
    for (unsigned i = 0; i < 2; ++i) {
        if (self->buffers_[i] == buffer) {
            self->held_[i] = false;
        }
    }
}
