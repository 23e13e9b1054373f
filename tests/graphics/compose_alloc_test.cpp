// Steady play allocates nothing: composing frames, with or without running
// transitions, makes no allocation once the pictures are loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "graphics_fixture.h"

namespace {

// The counting allocator of this test program: every operator new is counted
// while `counting` is set.
bool counting = false;
size_t allocations = 0;

void* counted(size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t n) { return counted(n); }
void* operator new[](size_t n) { return counted(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace q::test {
namespace {

TEST(ComposeAllocations, TheCounterSeesAllocations) {
    allocations = 0;
    counting = true;
    auto* v = new std::vector<int>(10);
    counting = false;
    delete v;
    EXPECT_EQ(allocations, 2u);
}

TEST(ComposeAllocations, FramesOfEveryModeAllocateNothing) {
    for (uint8_t mode = 0; mode <= 4; ++mode) {
        GfxScene s;
        s.solid(1, 640, 480, 0xFF203040u);
        s.show_front(1);  // the front in slot 1: the transition ends in one frame
        s.solid(0, 640, 480, 0xFF405060u);
        s.place(0, 0, 0);
        s.picture(4, 300, 200, true, [](int x, int y) { return uint32_t((x + y) & 0xFF) << 24 | 0x00FF8040u; });
        s.show_front(4);
        s.solid(2 * 130, 100, 100, 0x80FFFFFFu, true);
        s.show_front(2 * 130);
        s.g.layers[0].tr.mask_plane.reset(new uint8_t[kScreenPixels]());
        s.g.layers[0].tr.mask_loaded = true;
        s.g.layers[0].tr.softness = 16;
        set_pending_transition(s.g, 0, GfxScene::record(mode, 300, 16), TransitionShape::kReplace);
        commit_layer(s.g, 0, 1000);
        s.eng.gfx.full_redraw = true;
        allocations = 0;
        counting = true;
        for (uint32_t t = 1000; t < 2000; t += 42) {
            s.eng.game.tick_time = t;
            compose_frame(s.eng.gfx, s.eng.game.tick_time, s.eng.res.system_save.settings.snow_animated != 0);
        }
        counting = false;
        EXPECT_EQ(allocations, 0u) << "mode " << int(mode);
        // A cut leaves its incoming slot in the transition until the next commit.
        if (mode) {
            EXPECT_TRUE(s.g.snapshot_valid) << "mode " << int(mode) << ": the scene went still";
        }
    }
}

}  // namespace
}  // namespace q::test
