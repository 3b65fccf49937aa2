#include "text/app_services.h"

#include <fstream>
#include <iterator>

// Defined by the one backing file the build picks (engine or standalone).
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

bool AppServices::read_disk_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
