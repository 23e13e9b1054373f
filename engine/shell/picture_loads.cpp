/*
 * Carries out the pending load requests in a fixed order. Each loader works on a copy of its
 * request, because the shared one can change while the file is read without the lock. The read's
 * status goes unexamined to the finish step, which reports trouble as a LoaderFailure. The two
 * contexts read through loaders 1 and 2, and the snow loads share loader 3.
 */
#include "engine/shell/picture_loads.h"

#include <mutex>

#include "engine/engine.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/graphics/snow_loaders.h"
#include "engine/script/engine_graphics.h"
#include "engine/session/close_request.h"

namespace q {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The failure's message outside the lock, then the game halts and closes.
void failed(Engine& eng, const LoaderFailure& f) {
    show_loader_failure(eng, f);
    Lock lock(eng.engine_lock);
    halt_and_close(eng.session, CloseKind::Fatal);
}

LoadRequestCopy copy_request(Engine& eng, int index) {
    // The returned copy is complete before the lock is released, so the caller can use its path
    // without holding it.
    Lock lock(eng.engine_lock);
    return copy_load_request(eng.gfx, index);
}

void run_picture_request(Engine& eng, int index, int ctx) {
    LoadRequestCopy q = copy_request(eng, index);
    // Context 0 reads into loader 1 and context 1 into loader 2.
    Status read = read_into_loader(eng.gfx, 1 + ctx, q.path);
    LoaderFailure f;
    {
        // The block ends the lock before failed() is called; otherwise the message would be shown
        // with the engine still locked.
        Lock lock(eng.engine_lock);
        f = finish_picture_request(eng.gfx, eng.res, index, ctx, q, read);
    }
    if (f.failed()) failed(eng, f);
}

void run_mask_request(Engine& eng, int index, int ctx) {
    LoadRequestCopy q = copy_request(eng, index);
    Status read = read_into_loader(eng.gfx, 1 + ctx, q.path);
    LoaderFailure f;
    {
        Lock lock(eng.engine_lock);
        f = finish_mask_request(eng.gfx, index, ctx, q, read, eng.plat.main_clock, eng.game.tick_time);
    }
    if (f.failed()) failed(eng, f);
}

void run_commit(Engine& eng, int index, int picture, int mask, bool first_context) {
    // No file is read here, so the whole commit stays under one lock.
    Lock lock(eng.engine_lock);
    run_commit_request(eng.gfx, index, picture, mask, first_context, eng.plat.main_clock, eng.game.tick_time);
}

void run_snow_pictures(Engine& eng) {
    int set;
    {
        Lock lock(eng.engine_lock);
        // Read once and used for every system, so a request that changes midway cannot mix two
        // sets.
        set = snow_request_set(eng.gfx);
    }
    for (int k = 0; k < kSnowSystems; ++k) {
        std::string path;
        {
            // Taken anew for each system, which leaves the engine free during each file read.
            Lock lock(eng.engine_lock);
            path = start_snow_system(eng.gfx, eng.res.config, eng.res.paths, set, k);
        }
        if (path.empty()) continue;  // the set does not use this system
        Status read = read_into_loader(eng.gfx, 3, path);
        LoaderFailure f;
        {
            Lock lock(eng.engine_lock);
            f = finish_snow_flake(eng.gfx, k, path, read);
        }
        if (f.failed()) {
            failed(eng, f);
            // The first failure ends the load: later systems are not read and finish_snow_pictures
            // is not called.
            return;
        }
    }
    Lock lock(eng.engine_lock);
    finish_snow_pictures(eng.gfx, set);
}

void run_snow_mask(Engine& eng) {
    LoadRequestCopy q = copy_request(eng, kRequestSnowMask);
    Status read = read_into_loader(eng.gfx, 3, q.path);
    LoaderFailure f;
    {
        Lock lock(eng.engine_lock);
        f = finish_snow_mask(eng.gfx, q, read);
    }
    if (f.failed()) failed(eng, f);
}

}  // namespace

void run_load_requests(Engine& eng) {
    // The lock covers only the test, and each runner locks again for itself. Testing just before
    // each run lets a request that became active earlier in this pass still be served.
    auto active = [&](int index) {
        Lock lock(eng.engine_lock);
        return load_request_active(eng.gfx, index);
    };
    run_commit(eng, kRequestCommit1, kRequestPicture1, kRequestMask1, true);
    if (active(kRequestMask1)) run_mask_request(eng, kRequestMask1, 0);
    if (active(kRequestPicture1)) run_picture_request(eng, kRequestPicture1, 0);
    run_commit(eng, kRequestCommit2, kRequestPicture2, kRequestMask2, false);
    if (active(kRequestMask2)) run_mask_request(eng, kRequestMask2, 1);
    if (active(kRequestPicture2)) run_picture_request(eng, kRequestPicture2, 1);
    if (active(kRequestSnowPictures)) run_snow_pictures(eng);
    if (active(kRequestSnowMask)) run_snow_mask(eng);
}

}  // namespace q
