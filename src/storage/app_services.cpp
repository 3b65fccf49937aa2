#include "storage/app_services.h"

#include "engine/core/file_utils.h"

// The engine's services (engine_services.cpp) unless a test or tool installs its own.
AppServices& default_app_services();

namespace {
AppServices* installed = nullptr;
}  // namespace

AppServices& AppServices::current() {
    return installed ? *installed : default_app_services();
}

void AppServices::install(AppServices* services) {
    installed = services;
}

// The engine's one whole-file read: a regular file only, judged on the open file, so a
// directory, FIFO or device in place of a save reads as no document.
bool AppServices::read_disk_file(const std::string& path, std::string& out) {
    return engine::FileUtils::instance().read_file(path, kMaxFileBytes, out) ==
           engine::FileReadError::none;
}
