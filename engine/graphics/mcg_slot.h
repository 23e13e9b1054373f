// Loading an MCG file into an image slot, and a mask file into a byte plane.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/result.h"

namespace q {

struct ImageSlot;

enum class SlotLoad : uint8_t {
    kPicture,      // a layer picture: after a frame-type load the slot describes the whole frame
    kSystemImage,  // the system image: the slot keeps the header's offsets and sizes
};

// Decodes the file into the slot, growing its buffer when it is too small, and
// marks the slot shown. Fails with the problem (the header's sizes do not fit,
// the data ends early, no memory); the slot is then not shown.
// `scratch`, when given, is grown (never shrunk) to the work space that lets
// run-length pictures decode by planes.
Status load_mcg_into_slot(const uint8_t* file, size_t size, ImageSlot& slot, SlotLoad mode,
                          std::vector<uint8_t>* scratch = nullptr);

// Decodes a mask file (type 4 or 5) into a 640x480 plane; fails with the problem.
Status load_mask_plane(const uint8_t* file, size_t size, uint8_t* plane);

}  // namespace q
