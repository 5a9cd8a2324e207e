// PNG encoding of RGBA images (textures keep their rows from the bottom; PNG rows run from the top).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

// The PNG file bytes of an RGBA image whose rows run from the bottom; empty when it cannot be encoded.
std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height);
std::vector<std::uint8_t> EncodePng(const Texture2D& texture);
// Writes the PNG of a texture; false with the reason in `error` when it cannot.
bool WritePng(const Texture2D& texture, const std::filesystem::path& file, std::string* error = nullptr);
bool WritePng(const std::vector<std::uint8_t>& rgba, int width, int height, const std::filesystem::path& file,
              std::string* error = nullptr);

}  // namespace engine
