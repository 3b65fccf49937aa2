#include "text/app_services.h"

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
