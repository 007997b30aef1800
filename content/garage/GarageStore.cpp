/*
 * Puts together the garage's store objects and picks the settings they run with. Build layers the
 * environment's words over the options set in code, creates the PurchaseStore with the shared
 * ledger, and only then creates StoreClass, so ledger, settings and receipt key are in place
 * before StoreClass exists. The static ledger links successive builds until the static reset drops
 * it.
 */
#include "content/garage/GarageStore.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameContext.h"
#include "game/store/StoreClass.h"

namespace content {

GarageStore::Options GarageStore::options;
static std::shared_ptr<platform::StoreLedger> ledger;
// The reset releases only this file's reference; a PurchaseStore still holding the ledger keeps
// that one alive.
static engine::StaticReset resetGarageStore([] {
    GarageStore::options = {};
    ledger.reset();
});

namespace {

using platform::DialogAnswer;
using platform::StoreInitOutcome;

// The environment's word for a setting, when it names one; a word it does not know is said once.
template <class T, std::size_t N>
void FromEnvironment(const char* variable, const std::pair<std::string_view, T> (&words)[N], T& value) {
    const char* text = std::getenv(variable);
    // An unset variable and an empty one both leave the caller's value alone.
    if (!text || !*text) return;
    for (const auto& [word, meaning] : words) {
        if (word == text) {
            value = meaning;
            return;
        }
    }
    engine::Log::Once(engine::LogLevel::Warning, "store",
                      std::string(variable) + " has an unknown value \"" + text + "\": it is ignored");
}

}  // namespace

std::shared_ptr<platform::StoreLedger> GarageStore::Ledger() {
    if (!ledger) {
        // An empty path is handed on as it is; appending "store" to it would give a relative
        // folder instead of the in-memory ledger.
        const std::filesystem::path saved = engine::PlayerPrefs::Store().file();
        ledger =
            std::make_shared<platform::StoreLedger>(saved.empty() ? saved : saved.parent_path() / "store");
    }
    return ledger;
}

void GarageStore::Build() {
    static constexpr std::pair<std::string_view, StoreInitOutcome> inits[] = {
        {"ok", StoreInitOutcome::Succeed},
        {"unavailable", StoreInitOutcome::PurchasingUnavailable},
        {"noproducts", StoreInitOutcome::NoProductsAvailable},
        {"unknownapp", StoreInitOutcome::AppNotKnown},
    };
    static constexpr std::pair<std::string_view, DialogAnswer> answers[] = {
        {"ask", DialogAnswer::Ask},
        {"buy", DialogAnswer::Buy},
        {"cancel", DialogAnswer::Cancel},
        {"defer", DialogAnswer::Defer},
    };
    // Working on a copy keeps the environment's choice out of options, so it lasts for this build
    // only.
    Options chosen = options;
    FromEnvironment("CARDRIVE_STORE_INIT", inits, chosen.initOutcome);
    FromEnvironment("CARDRIVE_STORE_ANSWER", answers, chosen.answer);

    auto* store = engine::GameObject::Create("PurchaseStore")->AddComponent<platform::PurchaseStore>();
    store->ledger = Ledger();
    store->settings.packageName = GameContext::kPackageName;
    store->settings.initOutcome = chosen.initOutcome;
    store->settings.answer = chosen.answer;
    store->settings.catalogue = platform::StoreSettings::DefaultCatalogue();

    // The key may be a file path or the PEM text itself, the text when the ledger has no key file.
    // Once filled, it is kept by later builds.
    if (StoreClass::publicKeyPem.empty()) {
        const std::filesystem::path keyFile = store->ledger->PublicKeyPath();
        StoreClass::publicKeyPem = keyFile.empty() ? store->ledger->PublicKeyPem() : keyFile.string();
    }
    engine::GameObject::Create("StoreClass")->AddComponent<StoreClass>();
}

}  // namespace content
