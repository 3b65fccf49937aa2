#pragma once
// PanelUp: drives the status bar of the game layout (level, score, best score, time bar,
// pause button). A plain object owned by the game layer; the nodes belong to the layout.

#include <memory>

class BoardOwner;

namespace engine {
class LoadingBar;
class TextBMFont;
}  // namespace engine

class PanelUp {
public:
    explicit PanelUp(BoardOwner* owner);
    ~PanelUp();
    PanelUp(const PanelUp&) = delete;
    PanelUp& operator=(const PanelUp&) = delete;

    void of_init();
    // Score and best-score labels from the model.
    void of_refresh();
    // Time bar from the model's time left and total (a timed level only).
    void of_refresh_progress();
    void onPause();

    BoardOwner* owner = nullptr;
    engine::LoadingBar* progress_time = nullptr;
    engine::TextBMFont* label_level = nullptr;
    engine::TextBMFont* label_score = nullptr;
    engine::TextBMFont* label_max = nullptr;

private:
    // The pause button may outlive the panel in the tree; its listener reaches the panel only
    // through this, which the destructor clears.
    std::shared_ptr<PanelUp*> self_ = std::make_shared<PanelUp*>(this);
};
