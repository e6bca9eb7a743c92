/*
 * Builds paths to the game's data by plain concatenation, from the data folder through a kind's
 * folder to a file name, without checking that anything exists.
 */
#include "foundation/DataPaths.h"

std::string_view DataFolderName(DataKind kind) {
    switch (kind) {
        case DataKind::Picture: return "cg";
        case DataKind::Voice: return "voice";
        case DataKind::Music: return "bgm";
        case DataKind::Movie: return "movie";
    }
    // Reached only by a value outside the enum, which gets an empty name.
    return {};
}

std::string DataFolderPath(std::string_view dataFolder, DataKind kind) {
    std::string path(dataFolder);
    path += DataFolderName(kind);
    return path;
}

std::string DataPath(std::string_view dataFolder, DataKind kind, std::string_view name) {
    std::string path = DataFolderPath(dataFolder, kind);
    path += '\\';
    path += name;
    return path;
}

std::string VoiceArchivePath(std::string_view dataFolder) {
    return DataPath(dataFolder, DataKind::Voice, kWavePackName);
}
