#pragma once
// The garage's purchase store: the store stand-in on its own object and StoreClass beside it, with
// the store's ledger in "<saved data folder>/store/" (in memory when the saved data is).
//
// The ledger is process-wide: it outlives a reload of the garage, so a purchase the game never
// answered is delivered again when the garage's StoreClass initialises next time. The public key the
// game checks receipts against is taken from the ledger unless StoreClass::publicKeyPem is already
// set (a build that brings its own key from the publisher console).
//
// For tests and demos the store's answers can be chosen: `GarageStore::options` in code, or the
// environment (read each time the garage is built, and winning over the code):
//   CARDRIVE_STORE_INIT    ok | unavailable | noproducts | unknownapp
//   CARDRIVE_STORE_ANSWER  ask | buy | cancel | defer   (ask: the dialog waits for a press)

#include <memory>

#include "platform/purchase/PurchaseStore.h"

namespace content {

class GarageStore {
public:
    struct Options {
        platform::StoreInitOutcome initOutcome = platform::StoreInitOutcome::Succeed;
        platform::DialogAnswer answer = platform::DialogAnswer::Ask;
    };
    static Options options;  // reset with the process

    // Builds the store's object and StoreClass's object in the scene being built.
    static void Build();
    // The process's ledger, opened on first use.
    static std::shared_ptr<platform::StoreLedger> Ledger();
};

}  // namespace content
