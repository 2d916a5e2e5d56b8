#include "frontend/store_page.h"

#include "engine/platform/open_url.h"

#include <spdlog/spdlog.h>

namespace cr {

void openStorePage(const AssetRef<AppSettings>& app) {
    if (!app || app->storePage.empty()) {
        spdlog::warn("no store page address is set (app.json \"storePage\")");
        return;
    }
    // The opener refuses anything but a plain http(s) address, so a bad setting cannot start
    // another program.
    openUrl(app->storePage);
}

}  // namespace cr
