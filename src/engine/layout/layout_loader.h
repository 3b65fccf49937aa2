#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/timeline_action.h"

namespace engine {

class Node;

// Loads the node tree of a layout document (a resource name such as
// "csb_ui1/panel_menu.csb"; format in docs/layout-format.md). The root comes back
// autoreleased and unattached: add it to a parent. Null after one log line when the document
// is missing or damaged. Parsed documents are cached by name.
Node* load_layout(std::string_view file);

// The document's timeline as a fresh action, set to play all frames once; an empty timeline
// when the document has none. Null (one log line) when the document is missing or damaged.
std::shared_ptr<TimelineAction> load_layout_timeline(std::string_view file);

struct PlayingLayout {
    Node* root = nullptr;  // null when the document could not be loaded
    // Runs on root; stays readable after it ends, and play() on it runs it again.
    std::shared_ptr<TimelineAction> timeline;
};

// The tree with its timeline running on the root, frames a to b (b < 0: to the end) once or
// in a loop; `finished` runs when a play that does not loop reaches b (it may remove the root).
PlayingLayout play_layout(std::string_view file, int start, int end, bool loop,
                          std::function<void()> finished = {});

// Empty when the document (with every document it inserts) loads and has a node of each of
// `names`; else what is wrong with it, for a caller that cannot run without it. Builds no nodes.
std::string layout_fault(std::string_view file, const std::vector<std::string>& names);

// Forgets parsed documents (after resources change on disk).
void clear_layout_cache();

}  // namespace engine
