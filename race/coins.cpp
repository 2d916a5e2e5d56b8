#include "race/coins.h"

#include "engine/platform/settings_store.h"

namespace race {

void Coins::onFrame() {
    coins = world().settings().getInt("allCoins", 0);
    coinText->text = std::to_string(coins);
}

}  // namespace race
