// The application object: one at a time, and a new one may take the place of an old one.
#include "engine/scene/application.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

class QuietApp : public Application {
public:
    bool did_finish_launching() override { return true; }
    void did_enter_background() override {}
    void will_enter_foreground() override {}
};

using ApplicationObject = EngineTest;

TEST_F(ApplicationObject, ANewObjectTakesThePlaceOfTheOldOneBeforeItGoes) {
    auto* first = new QuietApp;
    EXPECT_EQ(Application::instance(), first);
    auto* second = new QuietApp;
    delete first;  // destroyed after the new one took its place
    EXPECT_EQ(Application::instance(), second);
    second->set_animation_interval(1.0 / 30);
    EXPECT_DOUBLE_EQ(director().frame_interval(), 1.0 / 30);
    delete second;
    EXPECT_EQ(Application::instance(), nullptr);
    director().set_frame_interval(1.0 / 60);
}

}  // namespace
}  // namespace engine::testing
