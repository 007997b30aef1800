#pragma once
// A fresh headless game process for each promotion case, with its saved game (and so the promotion's
// file folder) in a scratch folder, or in memory; an in-process cardrive-promo on loopback; and the
// frame loop run against the wall clock while a transfer is in flight.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/GameProcess.h"
#include "app/promo/PromoServer.h"
#include "engine/core/Engine.h"
#include "game/services/AdsQz.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/support/LogCapture.h"

class PromoFixture : public ::testing::Test {
protected:
    void TearDown() override {
        if (::testing::Test::HasFailure())
            for (const auto& l : logCapture.lines)
                if (l.tag == "promo") std::fprintf(stderr, "  log: %s\n", l.message.substr(0, 300).c_str());
        process.reset();
        server.reset();
    }

    std::filesystem::path dataDir() const { return scratch.path() / "data"; }
    std::filesystem::path serverDir() const { return scratch.path() / "server"; }

    // A process whose file folder is dataDir() (or memory).
    void Open(bool inMemory = false) {
        ProcessConfig config(ProcessMode::HeadlessRace);
        if (!inMemory) config.SavedIn(dataDir());
        process = std::make_unique<GameProcess>(config);
        engine = &process->engine();
    }

    // Starts the in-process server on a free loopback port over serverDir(), with `xml` as its
    // configuration (none when empty), and points the game at it.
    void Serve(const std::string& xml) {
        std::filesystem::create_directories(serverDir() / "pictures");
        if (!xml.empty()) Write(serverDir() / "config.xml", xml);
        promo::PromoServer::Settings s;
        s.configDir = serverDir();
        s.log = [](const std::string&) {};
        server = std::make_unique<promo::PromoServer>(s);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        AdsQz::Server = AdsQz::ServerFor(server->baseUrl());
    }

    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The start scene and its first frame, where the promotion starts (before its first frame).
    void StartGame() {
        ASSERT_TRUE(engine->LoadSceneNow(0));
        engine->Frame(1.0f / 60.0f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
    }
    // Runs frames (with a short real pause each, as transfers take real time) until `done` holds or
    // `seconds` of wall time pass. Returns whether it held; `frames` counts the frames run.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 10, int* frames = nullptr) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int n = 0;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                if (frames) *frames = n;
                return false;
            }
            engine->Frame(1.0f / 60.0f);
            ++n;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (frames) *frames = n;
        return true;
    }

    testsupport::LogCapture logCapture;  // first: the teardown still logs into it
    engine::storage_test::ScratchDir scratch;
    std::unique_ptr<promo::PromoServer> server;
    std::unique_ptr<GameProcess> process;
    engine::Engine* engine = nullptr;
};
