#pragma once
// Shared fixture for the engine tests: a fresh director on the null (or offscreen) backend,
// captured log lines, a temporary folder, and helpers to step the virtual clock.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::destroyInstance();
        eng::FileUtils::getInstance().reset();
        eng::resetLogOnce();
        eng::setLogSink([this](eng::LogLevel level, std::string_view line) {
            m_log.push_back(std::string(level == eng::LogLevel::Error  ? "E "
                                        : level == eng::LogLevel::Warn ? "W "
                                                                       : "I ") +
                            std::string(line));
        });
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_tmp = std::filesystem::temp_directory_path() /
                ("ddz-engine-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
                 info->name());
        std::filesystem::remove_all(m_tmp);
        std::filesystem::create_directories(m_tmp);
        eng::FileUtils::getInstance().setWritablePath(tmp() + "writable/");
        eng::AudioEngine::setInstance(eng::AudioEngine::createNull());
    }

    void TearDown() override {
        eng::ArmatureFactory::destroyInstance();
        eng::HttpClient::destroyInstance();
        eng::UserStorage::destroyInstance();
        eng::AudioEngine::destroyInstance();
        eng::Director::destroyInstance();
        eng::Label::purgeFontCaches();
        eng::Label::setSystemFontFile("");
        eng::FileUtils::getInstance().reset();
        eng::setLogSink(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_tmp, ec);
    }

    eng::Director& director() { return eng::Director::getInstance(); }
    std::string tmp() const { return m_tmp.string() + "/"; }

    // A running scene with one layer; returns the layer.
    eng::Layer* runScene() {
        auto scene = eng::Scene::create();
        eng::Layer* layer = scene->add(eng::Layer::create());
        director().runWithScene(std::move(scene));
        return layer;
    }

    // Steps `frames` frames of dt seconds.
    void step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) director().stepFrame(dt);
    }

    int logCount(const std::string& needle) const {
        int n = 0;
        for (const auto& l : m_log)
            if (l.find(needle) != std::string::npos) ++n;
        return n;
    }

    std::vector<std::string> m_log;
    std::filesystem::path m_tmp;
};
