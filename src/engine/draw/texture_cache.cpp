#include "engine/draw/texture_cache.h"

#include <cctype>
#include <cmath>
#include <sstream>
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
    // Never destroyed: a backend made before it (a static one, in a fuzzer) may shut the
    // director down at exit, after the statics made later are gone.
    static TextureCache& cache = *new TextureCache;
    return cache;
}

TextureCache::TextureCache() {
    Director::instance().attach([this] { clear(); },
                                [this](Backend* backend) { backend_ = backend; },
                                [this](float scale) { set_frame_scale(scale); },
                                [this] { reset_scales(); });
}

Texture* TextureCache::find(std::string_view file) const {
    auto it = textures_.find(FileUtils::instance().full_path(file));
    // Pixel textures are stored under the raw key, which the path look-up above can miss when it
    // resolves to something else.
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
    if (!backend_) {
        log_error("engine", "texture '" + std::string(file) + "': no backend installed");
        return nullptr;
    }
    TextureInfo info;
    if (load_twin(path, file, info)) return insert(std::move(path), std::move(info), 2);
    if (!load(path, file, info, false)) {
        failed_.insert(std::move(path));
        return nullptr;
    }
    return insert(std::move(path), std::move(info));
}

bool TextureCache::load(const std::string& path, std::string_view file, TextureInfo& out,
                        bool quiet, std::string* why) {
    Backend* backend = backend_;
    if (!backend) return false;
    // Read through the file reader (never a FIFO or a device) and judged by its header
    // before any decoding: a small file may declare a gigapixel.
    constexpr PictureLimits kLimits;
    std::string bytes;
    const FileReadError read = FileUtils::instance().read_file(path, kLimits.max_bytes, bytes);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::string fault = read == FileReadError::none ? picture_header_fault(data, bytes.size(), kLimits)
                                                    : std::string(read_error_text(read));
    if (!fault.empty()) {
        if (why) *why = fault;
        if (!quiet) log_warning("engine", "texture '" + std::string(file) + "' refused: " + fault);
        return false;
    }
    out = backend->load_texture(path, data, bytes.size());
    if (out && out.width > 0 && out.height > 0) return true;
    if (out) backend->free_texture(out.handle);
    out = {};
    if (why) *why = "could not be decoded";
    if (!quiet) log_warning("engine", "texture '" + std::string(file) + "' could not be loaded");
    return false;
}

std::string TextureCache::twin_path(const std::string& path) {
    const std::string& root = FileUtils::instance().resource_root();
    if (root.empty() || path.size() <= root.size() || path.compare(0, root.size(), root) != 0) {
        return {};
    }
    if (!twins_) {
        twins_.emplace();
        std::string list;
        if (FileUtils::instance().read_file(root + "2x/pictures", 1u << 16, list) !=
            FileReadError::none) {
            log_info("engine", "no 2x art set under " + root + "2x/: the originals serve");
        }
        std::istringstream lines(list);
        for (std::string line; std::getline(lines, line);) {
            while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) {
                line.pop_back();
            }
            if (!line.empty() && line.front() != '#') twins_->insert(line);
        }
    }
    const std::string name = path.substr(root.size());
    return twins_->count(name) ? root + "2x/" + name : std::string();
}

bool TextureCache::load_twin(const std::string& path, std::string_view file, TextureInfo& out) {
    if (art_set_ != 2) return false;
    const std::string twin = twin_path(path);
    if (twin.empty() || failed_twins_.count(twin)) return false;
    // The original's header alone (nothing decoded) says what size the twin must have.
    std::string bytes;
    PictureHeader original;
    if (FileUtils::instance().read_file(path, PictureLimits{}.max_bytes, bytes) !=
            FileReadError::none ||
        !read_picture_header(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                             original)) {
        return false;
    }
    std::string why;
    if (load(twin, twin, out, true, &why) &&
        (out.width != 2 * original.width || out.height != 2 * original.height)) {
        why = "is " + std::to_string(out.width) + "x" + std::to_string(out.height) + ", not twice " +
              std::to_string(original.width) + "x" + std::to_string(original.height);
        backend_->free_texture(out.handle);
        out = {};
    }
    if (why.empty()) return true;
    log_warning("engine", "texture '" + std::string(file) + "': its twice-size picture " + twin +
                              " " + (why.rfind("is ", 0) == 0 ? why : "is refused: " + why) +
                              "; the original serves");
    failed_twins_.insert(twin);
    return false;
}

void TextureCache::set_design_scale(float scale) {
    design_scale_ = scale > 0 && std::isfinite(scale) ? scale : 1;
    choose_set();
}

void TextureCache::set_frame_scale(float scale) {
    if (scale == frame_scale_) return;
    frame_scale_ = scale > 0 && std::isfinite(scale) ? scale : 1;
    choose_set();
}

void TextureCache::choose_set() {
    const int wanted = design_scale_ * frame_scale_ > kTwiceSizeAbove ? 2 : 1;
    if (wanted == art_set_) return;
    art_set_ = wanted;
    change_set();
}

// Pictures already loaded follow the set in place; one that cannot leaves its old pixels.
void TextureCache::change_set() {
    Backend* backend = backend_;
    if (!backend) return;
    std::size_t changed = 0;
    for (auto& [key, texture] : textures_) {
        if (texture->texel_scale() == art_set_) continue;
        TextureInfo info;
        const bool loaded = art_set_ == 2 ? load_twin(key, key, info) : load(key, key, info, false);
        if (!loaded) continue;
        backend->free_texture(texture->replace(std::move(info), art_set_));
        ++changed;
    }
    log_info("engine", "art: the " + std::string(art_set_ == 2 ? "2x" : "1x") + " set (" +
                           std::to_string(changed) + " loaded pictures changed, " +
                           std::to_string(pixel_bytes() >> 10) + " KB of textures)");
}

void TextureCache::reset_scales() {
    design_scale_ = 1;
    frame_scale_ = 1;
    art_set_ = 1;
}

Texture* TextureCache::add_pixels(std::string_view key, const std::uint8_t* rgba, int width,
                                  int height) {
    if (Texture* found = find(key)) return found;
    Backend* backend = backend_;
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

Texture* TextureCache::insert(std::string key, TextureInfo info, int texel_scale) {
    auto texture = std::make_unique<Texture>(key, std::move(info), texel_scale);
    Texture* raw = texture.get();
    textures_.emplace(std::move(key), std::move(texture));
    return raw;
}

void TextureCache::clear() {
    if (backend_) {
        for (auto& [key, texture] : textures_) backend_->free_texture(texture->handle());
    }
    textures_.clear();
    failed_.clear();
    twins_.reset();
    failed_twins_.clear();
}

std::size_t TextureCache::pixel_bytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, texture] : textures_) {
        // Widened before multiplying, so large sizes do not overflow int. A 1024 x 1024 texture
        // counts as 4194304 bytes.
        bytes += static_cast<std::size_t>(texture->pixel_width()) *
                 static_cast<std::size_t>(texture->pixel_height()) * 4;
    }
    return bytes;
}

}  // namespace engine
