#pragma once
// The engine services that storage, settings and sound reach: the writable directory,
// whole-file reading, the visible size, the audio engine and the clock. One seam, so that
// storage/ and model/ tests can run on a fake and the game on the engine.

#include <cstddef>
#include <string>

class AppServices {
public:
    struct Size {
        float width = 0.0f;
        float height = 0.0f;
    };

    virtual ~AppServices() = default;

    // The services in use: the installed ones, else the engine's.
    static AppServices& current();
    // Not owned; null goes back to the engine's services.
    static void install(AppServices* services);

    // Ends with a separator; empty when there is none.
    virtual std::string writable_directory() = 0;
    // The whole file, bytes as stored; false when it is missing or unreadable.
    virtual bool read_file(const std::string& path, std::string& out) = 0;
    virtual void play_effect(const std::string& file) = 0;
    // Looping; replaces the music that played before.
    virtual void play_background_music(const std::string& file) = 0;
    virtual Size visible_size() = 0;
    // Seconds since the Unix epoch, for seeds; a virtual clock may answer a repeatable value.
    virtual double wall_clock_seconds() = 0;
    // A file in the writable directory was replaced by a save.
    virtual void saved() {}
    // One line for the player's log (a save that failed); services without a log drop it.
    virtual void warn(const std::string& message) { (void)message; }

    // Stored files are small (the saved game of the largest board is about 12 KB): a bigger
    // one is not ours and is not read.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // The whole file at a plain path, for services that read straight from disk. Only a
    // regular file (or a link to one) of at most kMaxFileBytes is read: a directory, a FIFO
    // or a device in its place is no document.
    static bool read_disk_file(const std::string& path, std::string& out);
};
