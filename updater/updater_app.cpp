/*
 * Takes one updater run from the single-instance claim to an exit status. updater_main answers
 * help, claims the instance and hands over to run_updater, which opens the front end, reads the
 * package header, fills the window from it and from the registry lookup, recovers an earlier
 * update and waits for the choice. The same reader then passes to run_update, and the front end
 * serves as its message sink.
 */
#include "updater/updater_app.h"

#include <vector>

#include "common/sjis.h"
#include "updater/install_lookup.h"
#include "updater/package_picture.h"
#include "updater/package_reader.h"
#include "updater/single_instance.h"
#include "updater/update_journal.h"
#include "updater/update_messages.h"

namespace q {

namespace {

constexpr uint32_t kWindowColour = 0xFFF0F0F0;

void note(const UpdaterServices& services, const std::string& text) {
    if (services.diagnostics) std::fprintf(services.diagnostics, "update: %s\n", text.c_str());
}

void show_header(const PackageHeader& header, const std::string& file, UpdaterFrontEnd& front_end,
                 const UpdaterServices& services) {
    // Header texts are CP932, while the front end takes UTF-8, so each one is converted on its way
    // to the window.
    front_end.set_title(cp932_to_utf8(package_window_title(header)));
    std::vector<uint32_t> pixels;
    // A picture that cannot be prepared costs only a diagnostic line; the run goes on.
    if (Status shown = picture_area(header.picture, kWindowColour, pixels); !shown)
        note(services, file + ": " + shown.message());
    front_end.set_picture(pixels.data());
}

// Shows the installed or the not-installed text; returns the install directory
// through `lookup`.
void show_install_state(const UpdaterOptions& options, const PackageHeader& header, UpdaterFrontEnd& front_end,
                        InstallLookup& lookup) {
    Result<InstallLookup> found = lookup_install(options.registry, header.vendor_key, header.product_key);
    if (found) {
        lookup = std::move(*found);
    } else {
        front_end.show(MessageIcon::Warning, update_text::registry_unreadable(found.message()));
        // After a failed lookup the default value replaces whatever the caller's lookup held, so
        // the code below and run_updater decide on a known state.
        lookup = InstallLookup{};
    }
    if (lookup.installed) {
        front_end.set_text(cp932_to_utf8(header.installed_text));
    } else {
        front_end.set_text(cp932_to_utf8(header.not_installed_text));
        front_end.set_run_enabled(false);
    }
}

}  // namespace

int run_updater(const UpdaterOptions& options, UpdaterFrontEnd& front_end, const UpdaterServices& services) {
    if (Status opened = front_end.open(); !opened) {
        // No message box here, since the front end that would show it did not open. Later failures
        // show their box and then close the front end.
        note(services, opened.message());
        return kExitFailed;
    }
    FilePackageSource source;
    if (!source.open(options.package_path, options.package_path)) {
        note(services, options.package_path + ": cannot be opened for reading");
        front_end.show(MessageIcon::Warning, update_text::kReadFailed);
        front_end.close();
        return kExitFailed;
    }
    PackageReader reader(source, services.pace);
    Result<PackageHeader> read = reader.read_header();
    if (!read) {
        front_end.show(MessageIcon::Warning, update_text::package_broken(read.message()));
        front_end.close();
        return kExitFailed;
    }
    // Refers into read, which must stay alive as long as header is used.
    const PackageHeader& header = *read;
    show_header(header, options.package_path, front_end, services);
    InstallLookup lookup;
    show_install_state(options, header, front_end, lookup);
    // An earlier update cut short is finished or undone at once, whatever the
    // player chooses now.
    if (lookup.installed && !lookup.install_dir.empty()) {
        std::string done;
        // Failure is only noted because run_update recovers again before it stages any file, and
        // there a failure warns and ends the run.
        if (Status recovered = recover_update(lookup.install_dir, done); !recovered)
            note(services, recovered.message());
        else if (!done.empty())
            note(services, lookup.install_dir + ": " + done);
    }
    front_end.show_window();

    if (front_end.wait_choice() == UserChoice::Cancel) {
        front_end.close();
        return kExitNotRun;
    }
    UpdateRunConfig config;
    // This may be empty when the game counts as installed without a usable path; run_update then
    // warns and the exit status is kExitFailed.
    config.install_dir = lookup.install_dir;
    config.pace = services.pace;
    config.hooks = services.hooks;
    UpdateOutcome outcome = run_update(reader, config, front_end);
    front_end.close();
    return outcome == UpdateOutcome::Completed ? kExitCompleted : kExitFailed;
}

int updater_main(const UpdaterOptions& options, UpdaterFrontEnd& front_end, const UpdaterServices& services) {
    // Answered before the claim, so help works while another copy is running.
    if (options.help) {
        print_updater_help(stdout);
        return kExitCompleted;
    }
    // Declared at function scope so that it outlives run_updater.
    InstanceLock held;
    std::string warning;
    if (claim_single_instance(held, warning) == InstanceClaim::OtherRunning) {
        if (!options.headless) return kExitCompleted;  // silently, as a second window would
        note(services, "another copy of the updater is running");
        return kExitOtherRunning;
    }
    if (!warning.empty()) note(services, warning);
    return run_updater(options, front_end, services);
}

}  // namespace q
