// The real audio output on OpenAL Soft's wave-file driver: what the device mixes is read back.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdl/openal_audio.h"

namespace zw {
namespace {

namespace fs = std::filesystem;

class OpenAlWaveTest : public ::testing::Test {
protected:
    Engine context;  // the log that the output writes to
    static void SetUpTestSuite() {
        dir() = fs::temp_directory_path() / ("zw_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir());
        // OpenAL Soft reads its configuration when it is first used: the wave driver writes
        // everything it mixes to a file.
        std::ofstream conf(dir() / "alsoft.conf");
        conf << "[general]\ndrivers=wave\n[wave]\nfile=" << (dir() / "out.wav").string() << "\n";
        conf.close();
        setenv("ALSOFT_CONF", (dir() / "alsoft.conf").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        writeTone(dir() / "beep.wav", 0.1);
        writeTone(dir() / "long.ogg", 1.0);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir(), ec);
    }
    static fs::path& dir() {
        static fs::path d;
        return d;
    }
    static void writeTone(const fs::path& file, double seconds) {
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = 1;
        info.format = file.extension() == ".ogg" ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
        ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
        std::vector<float> samples(size_t(seconds * info.samplerate));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.8f * float(std::sin(2 * M_PI * 440 * double(i) / info.samplerate));
        sf_writef_float(sf, samples.data(), sf_count_t(samples.size()));
        sf_close(sf);
    }
    // The loudest sample the device wrote, 0 to 1.
    static float peakOfOutput() {
        SF_INFO info{};
        SNDFILE* sf = sf_open((dir() / "out.wav").c_str(), SFM_READ, &info);
        if (!sf) return -1;
        std::vector<float> buf(4096);
        float peak = 0;
        sf_count_t n;
        while ((n = sf_read_float(sf, buf.data(), sf_count_t(buf.size()))) > 0)
            for (sf_count_t i = 0; i < n; ++i) peak = std::max(peak, std::fabs(buf[size_t(i)]));
        sf_close(sf);
        return peak;
    }
    static AudioClip clip(const char* file) { return {file, (dir() / file).string()}; }
    static void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

TEST_F(OpenAlWaveTest, VoicesPlayAtTheirVolumeLoopAndStop) {
    {
        auto out = OpenAlOutput::open();
        ASSERT_NE(out, nullptr);
        int once = out->play(clip("beep.wav"), 1, 1, false);
        int loop = out->play(clip("long.ogg"), 0.5f, 1.5f, true);
        ASSERT_GT(once, 0);
        ASSERT_GT(loop, 0);
        EXPECT_NE(once, loop);
        EXPECT_TRUE(out->isPlaying(once));
        EXPECT_TRUE(out->isPlaying(loop));
        // A second play of the same clip is another voice over the first, from one buffer.
        int again = out->play(clip("beep.wav"), 1, 1, false);
        EXPECT_TRUE(out->isPlaying(again));
        EXPECT_EQ(out->bufferCount(), 2);
        // The 0.1 s beeps end; the loop of a 1 s clip at 1.5x goes on well past its length.
        sleepMs(1200);
        EXPECT_FALSE(out->isPlaying(once));
        EXPECT_TRUE(out->isPlaying(loop));
        out->setParams(loop, 0.2f, 1);
        out->stop(loop);
        EXPECT_FALSE(out->isPlaying(loop));
    }
    EXPECT_GT(peakOfOutput(), 0.3f);
}

TEST_F(OpenAlWaveTest, MutedVoicesAreSilentAndBadFilesPlayNothing) {
    {
        auto out = OpenAlOutput::open();
        ASSERT_NE(out, nullptr);
        int v = out->play(clip("long.ogg"), 0, 1, false);
        EXPECT_TRUE(out->isPlaying(v));
        LogCapture log;
        std::ofstream(dir() / "broken.wav") << "not a sound";
        EXPECT_EQ(out->play(clip("broken.wav"), 1, 1, false), 0);
        EXPECT_EQ(out->play(clip("missing.wav"), 1, 1, false), 0);
        EXPECT_TRUE(log.contains(LogLevel::Warning, "broken.wav"));
        EXPECT_FALSE(out->isPlaying(0));
        sleepMs(300);
    }
    EXPECT_EQ(peakOfOutput(), 0.0f);
}

}  // namespace
}  // namespace zw
