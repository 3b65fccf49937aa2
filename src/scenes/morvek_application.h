#pragma once
// MorvekApplication: what the engine drives from outside. It asks for the drawing surface,
// starts the menu at launch, and on the way back from the background restores the music,
// refreshes the menu's icon advertisement and pauses a running level. Its focus ring lets the
// keyboard press every button of the menu, the dialogs and the offers.

#include "engine/scene/application.h"
#include "ui/focus_ring.h"

class MorvekApplication : public engine::Application {
public:
    static constexpr const char* kFallbackTitle = "My Game";
    static constexpr float kFrameInterval = 1.0f / 60.0f;
    // Between the return to the foreground and the pause of a running level.
    static constexpr double kForegroundPauseDelay = 0.1;

    bool did_finish_launching() override;
    void did_enter_background() override;
    void will_enter_foreground() override;
    void init_view_attributes() override;

    // Keyboard focus over the buttons in play, from the launch on.
    ui::FocusRing& focus() { return focus_; }
    const ui::FocusRing& focus() const { return focus_; }

private:
    ui::FocusRing focus_;
};

// The entry point the host calls once at start-up with its native interface environment
// (unused here): one debug line under the tag "main", then a new application object; an
// earlier one is destroyed after the new one has taken its place. The object lives until the
// next call or morvek_native_release().
extern "C" void morvek_native_init(void* env);
// The object the entry point made; null before the first call and after a release.
MorvekApplication* morvek_native_application();
// Destroys the object (the program's end, tests).
extern "C" void morvek_native_release();
