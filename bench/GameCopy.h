#pragma once
// A copy of the built game folder (build/game beside build/bench) for the
// benchmarks that run the real program, with a lock folder of its own so
// that other runs do not count as an instance.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace benchgame {

namespace fs = std::filesystem;

inline bool Smoke() { return std::getenv("BRAMBLE_BENCH_SMOKE") != nullptr; }

struct GameCopy {
    fs::path root;
    fs::path exe;
    bool ok = false;

    GameCopy() {
        std::error_code error;
        const fs::path game = fs::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "game";
        if (error || !fs::exists(game / "brambleway") || !fs::exists(game / "brw_sce.dat")) return;
        // A folder no other run (of this or another build) can share.
        std::random_device random;
        do {
            root = fs::temp_directory_path() / ("bw-bench-" + std::to_string(random()));
        } while (!fs::create_directory(root, error) && !error);
        if (error) return;
        fs::create_directory(root / "run", error);
        fs::permissions(root / "run", fs::perms::owner_all, error);
        // Everything but the player's files; a file that vanishes while it
        // is copied (a temporary one) is left out.
        fs::create_directories(root / "game", error);
        for (const fs::directory_entry& entry : fs::directory_iterator(game, error)) {
            const std::string name = entry.path().filename().string();
            if (name == "brw_system.dat" || name == "brw_save.dat" || name.ends_with(".tmp")) continue;
            std::error_code ignored;
            fs::copy(entry.path(), root / "game" / name, fs::copy_options::recursive, ignored);
        }
        if (error || !fs::exists(root / "game" / "brambleway")) return;
        exe = root / "game" / "brambleway";
        ok = true;
    }
    ~GameCopy() {
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }
    GameCopy(const GameCopy&) = delete;
    GameCopy& operator=(const GameCopy&) = delete;

    // The variables every run sets: the lock folder, silent sound.
    std::string Environment() const {
        return "XDG_RUNTIME_DIR='" + (root / "run").string() + "' SDL_AUDIODRIVER=dummy";
    }
    // A headless run that ends after `frames` frames.
    std::string Command(int frames, const std::string& prefix = "") const {
        return "cd / && " + Environment() + " SDL_VIDEODRIVER=offscreen BRAMBLE_FRAME_LIMIT=" +
               std::to_string(frames) + " " + prefix + "'" + exe.string() + "' >/dev/null 2>&1";
    }
};

}  // namespace benchgame
