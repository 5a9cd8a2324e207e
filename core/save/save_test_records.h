// A small persisted record and helpers shared by the save tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/save/data.h"
#include "engine/json/json_archive.h"

namespace vexmold::testing {

struct Progress : Data {
    int experience = 0;
    std::vector<std::string> unlocked;
    float volume = 0.8f;

    // Assigning a fresh object takes every value from the member initialisers, so a new field is
    // reverted without a change here; operator== and the JSON field list need it added by hand.
    void Revert() override { *this = Progress(); }
    friend bool operator==(const Progress& a, const Progress& b) {
        return a.experience == b.experience && a.unlocked == b.unlocked && a.volume == b.volume;
    }
};
ENGINE_JSON_FIELDS(Progress, experience, unlocked, volume)

inline Progress MakeProgress(int experience) {
    // The tail entry makes even MakeProgress(0) differ from a default record.
    Progress progress;
    progress.experience = experience;
    progress.unlocked = {"tail-" + std::to_string(experience)};
    return progress;
}

// A missing file gives an empty string, the same as an empty file.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace vexmold::testing
