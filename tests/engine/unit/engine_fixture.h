#pragma once
// Shared fixture for the engine tests: a fresh director on the null (or offscreen) backend,
// captured log lines, a temporary folder, and helpers to step the virtual clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "temp_dir.h"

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
        m_tmp = std::make_unique<tempdir::TempDir>("ddz-engine-");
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
        m_tmp.reset();
    }

    eng::Director& director() { return eng::Director::getInstance(); }
    std::string tmp() const { return m_tmp->str(); }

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
    std::unique_ptr<tempdir::TempDir> m_tmp;
};
