#include "engine/draw/texture_cache.h"

#include <string>

#include "engine/draw/picture_header.h"
#include "engine/scene/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace engine {

namespace {

const char* read_error_text(FileReadError error) {
    switch (error) {
        case FileReadError::none:
            return "";
        case FileReadError::missing:
            return "file missing";
        case FileReadError::too_large:
            return "file too large";
        case FileReadError::unreadable:
            return "not a regular file, or unreadable";
    }
    return "unreadable";
}

}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::find(std::string_view file) const {
    auto it = textures_.find(FileUtils::instance().full_path(file));
    if (it == textures_.end()) it = textures_.find(std::string(file));
    return it == textures_.end() ? nullptr : it->second.get();
}

Texture* TextureCache::add_image(std::string_view file) {
    if (file.empty()) {
        log_warning("engine", "texture: empty file name");
        return nullptr;
    }
    std::string path = FileUtils::instance().full_path(file);
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    if (failed_.count(path)) return nullptr;
    Backend* backend = Director::instance().backend();
    if (!backend) {
        log_error("engine", "texture '" + std::string(file) + "': no backend installed");
        return nullptr;
    }
    // Read through the file reader (never a FIFO or a device) and judged by its header
    // before any decoding: a small file may declare a gigapixel.
    constexpr PictureLimits kLimits;
    std::string bytes;
    const FileReadError read = FileUtils::instance().read_file(path, kLimits.max_bytes, bytes);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::string fault = read == FileReadError::none
                                  ? picture_header_fault(data, bytes.size(), kLimits)
                                  : std::string(read_error_text(read));
    if (!fault.empty()) {
        log_warning("engine", "texture '" + std::string(file) + "' refused: " + fault);
        failed_.insert(std::move(path));
        return nullptr;
    }
    TextureInfo info = backend->load_texture(path, data, bytes.size());
    if (!info || info.width <= 0 || info.height <= 0) {
        log_warning("engine", "texture '" + std::string(file) + "' could not be loaded");
        if (info) backend->free_texture(info.handle);
        failed_.insert(std::move(path));
        return nullptr;
    }
    return insert(std::move(path), std::move(info));
}

Texture* TextureCache::add_pixels(std::string_view key, const std::uint8_t* rgba, int width,
                                  int height) {
    if (Texture* found = find(key)) return found;
    Backend* backend = Director::instance().backend();
    if (!backend || !rgba || width <= 0 || height <= 0) {
        log_warning("engine", "texture '" + std::string(key) + "': cannot be made from pixels");
        return nullptr;
    }
    TextureInfo info = backend->create_texture(rgba, width, height);
    if (!info) {
        log_warning("engine", "texture '" + std::string(key) + "': backend refused the pixels");
        return nullptr;
    }
    info.alpha = AlphaMap::of_rgba(rgba, width, height, width * 4);
    return insert(std::string(key), std::move(info));
}

Texture* TextureCache::insert(std::string key, TextureInfo info) {
    auto texture = std::make_unique<Texture>(key, std::move(info));
    Texture* raw = texture.get();
    textures_.emplace(std::move(key), std::move(texture));
    return raw;
}

void TextureCache::clear() {
    Backend* backend = Director::instance().backend();
    if (backend) {
        for (auto& [key, texture] : textures_) backend->free_texture(texture->handle());
    }
    textures_.clear();
    failed_.clear();
}

std::size_t TextureCache::pixel_bytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, texture] : textures_) {
        bytes += static_cast<std::size_t>(texture->pixel_width()) *
                 static_cast<std::size_t>(texture->pixel_height()) * 4;
    }
    return bytes;
}

}  // namespace engine
