/*
 * Turns RGBA pixels into PNG bytes in memory and writes such bytes to a file. The texture
 * overloads hand their pixels and size to the raw-buffer ones, and WritePng encodes before it
 * opens the file, so a failed encoding leaves the disk untouched.
 */
#include "engine/render/png_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include "engine/view/texture.h"

namespace engine {

namespace {
// Called back by stb with encoded bytes; `context` is the vector given to it, and each piece goes
// after the earlier ones.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    // The size must match exactly, as the loop below copies whole rows unchecked: 2 x 3 pixels
    // need 2 * 4 * 3 = 24 bytes.
    if (width < 1 || height < 1 || rgba.size() != row * static_cast<std::size_t>(height)) return {};
    std::vector<std::uint8_t> topDown(rgba.size());
    for (int y = 0; y < height; ++y) {
        // With a height of 3, rows 0, 1 and 2 go to places 2, 1 and 0.
        std::memcpy(&topDown[static_cast<std::size_t>(height - 1 - y) * row],
                    &rgba[static_cast<std::size_t>(y) * row], row);
    }
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, topDown.data(), static_cast<int>(row)))
        return {};
    return png;
}

std::vector<std::uint8_t> EncodePng(const Texture2D& texture) {
    return EncodePng(texture.RawData(), texture.Width(), texture.Height());
}

bool WritePng(const Texture2D& texture, const std::filesystem::path& file, std::string* error) {
    return WritePng(texture.RawData(), texture.Width(), texture.Height(), file, error);
}

bool WritePng(const std::vector<std::uint8_t>& rgba, int width, int height, const std::filesystem::path& file,
              std::string* error) {
    const std::vector<std::uint8_t> png = EncodePng(rgba, width, height);
    if (png.empty()) {
        if (error) *error = "the image could not be encoded";
        return false;
    }
    // Through the system's calls, so that a failure says why (no permission, no space...).
    const auto fail = [error](int cause) {
        if (error) *error = std::generic_category().message(cause);
        return false;
    };
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno);
    std::size_t done = 0;
    while (done < png.size()) {
        // A write may take fewer bytes than asked, so each round goes on from `done`.
        const ssize_t written = ::write(fd, png.data() + done, png.size() - done);
        // Interrupted by a signal before anything was written: try again.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            // Kept now because close may change errno.
            const int cause = errno;
            ::close(fd);
            return fail(cause);
        }
        done += static_cast<std::size_t>(written);
    }
    // Some file systems report a failed write only on closing.
    if (::close(fd) != 0) return fail(errno);
    return true;
}

}  // namespace engine
