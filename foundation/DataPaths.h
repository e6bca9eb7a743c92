#pragma once
// Where the game's files lie under its data folder. Every path to a picture,
// voice, music or movie file, and to the voice archive, is built here.
#include <string>
#include <string_view>

enum class DataKind { Picture, Voice, Music, Movie };

// The voice archive's file name inside the voice folder.
inline constexpr char kWavePackName[] = "brw_wave.pck";

// The kind's folder name, without a separator ("cg", "voice", ...).
std::string_view DataFolderName(DataKind kind);

// The kind's folder under the data folder (which ends with a separator),
// without a trailing separator: for listing and folder checks.
std::string DataFolderPath(std::string_view dataFolder, DataKind kind);

// A file of the kind: data folder, kind's folder, '\', name.
std::string DataPath(std::string_view dataFolder, DataKind kind, std::string_view name);

// The voice archive in the voice folder.
std::string VoiceArchivePath(std::string_view dataFolder);
