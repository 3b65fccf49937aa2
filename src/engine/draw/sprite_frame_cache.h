#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/draw/sprite_frame.h"

namespace engine {

// Named sprite frames of the loaded atlases. The atlas loaders fill it with add_frame.
class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // A later frame of the same name replaces the earlier one.
    void add_frame(std::string_view name, const SpriteFrame& frame);
    // Null with one log line naming the frame when missing; silent for a frame marked
    // unavailable.
    const SpriteFrame* find(std::string_view name) const;
    // No log: for optional frames.
    bool contains(std::string_view name) const;
    void remove_frame(std::string_view name);
    // A frame of an atlas whose picture failed: its atlas was already reported once.
    void mark_unavailable(std::string_view name) { unavailable_.emplace(name); }
    std::size_t size() const { return frames_.size(); }

    // Atlas files already added, so loaders can skip a second load.
    void mark_file_loaded(std::string_view file) { loaded_files_.emplace(file); }
    bool is_file_loaded(std::string_view file) const {
        return loaded_files_.count(std::string(file)) != 0;
    }

    void clear();

private:
    SpriteFrameCache();

    std::unordered_map<std::string, SpriteFrame> frames_;
    std::unordered_set<std::string> loaded_files_;
    std::unordered_set<std::string> unavailable_;
};

}  // namespace engine
