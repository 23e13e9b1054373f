/*
 * Runs the movie check on the listed files of a game's Mov folder, prints the line each check
 * returns and folds the results into one exit status.
 */
#include "frontend/headless/movie_check_command.h"

#include "common/game_path.h"
#include "platform/movie/movie_check.h"

namespace q {

int check_movies_command(const std::string& base_dir, std::FILE* out) {
    const std::string folder = resolve_existing(join_game_path(base_dir, "Mov"));
    if (folder.empty() || !game_dir_exists(folder)) {
        std::fprintf(out, "%sMov: no movie folder\n", base_dir.c_str());
        return 0;
    }
    int status = 0;
    const std::string dir = folder.back() == '/' ? folder : folder + "/";
    for (const std::string& name : list_files(folder)) {
        const MovieCheck c = check_movie_file(dir + name, name);
        std::fprintf(out, "%s\n", c.line.c_str());
        // One bad file sets the status, but the loop goes on.
        if (!c.plays) status = 1;
    }
    return status;
}

}  // namespace q
