/*
 * Copies the stored total, or 0 when none is stored, into the field and its text; coinText must be
 * set.
 */
#include "race/coins.h"

#include "engine/assets/field_codecs.h"
#include "engine/platform/settings_store.h"

namespace race {

void Coins::onFrame() {
    coins = world().settings().getInt("allCoins", 0);
    coinText->text = std::to_string(coins);
}

void Coins::describe(cr::TypeRegistry& registry) {
    registry.component<Coins>("Coins").field("coins", &Coins::coins).field("coinText", &Coins::coinText);
}

}  // namespace race
