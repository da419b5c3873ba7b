#pragma once
// The black-box runner's script language, one command per line.
//   wait SECONDS      let the game run that long (frame time added up)
//   frames N          let N frames run
//   tap OBJECT/PATH   a finger down at the centre of that shown object's drawn rectangle, up a frame later
//   click X Y         the mouse's button, the same way, at a reference-screen point (720 x 1280, y up)
//   wheel X Y STEPS   turn the wheel STEPS notches with the pointer at a reference point, for one frame
//   key NAME          press a key for one frame: Return, Escape, Space, Up, Down, Left, Right,
//                     A, D, W, S, PadA, PadB, PadUp, PadDown, PadLeft, PadRight
//   drop FILE         a file dropped on the window, for one frame
//   shot FILE         write a screenshot (PNG)
//   dump FILE|-       write the state dump (JSON; "-": the reply carries it, one line)
//   quit              end the run
// Empty lines and lines starting with '#' are skipped.
//
// The interpreter takes one line at a time from whoever drives the loop: the runner reading a
// file or standard input (app/runner_script.h), or a page that hands it lines one by one. A line
// that takes frames leaves it busy; the driver runs frames through stepFrame() (or calls
// beforeFrame() and afterFrame() around its own MainLoop::step()) until it is not busy, and only
// then feeds the next line. Input goes through MainLoop::inject, the same path as the test
// harness's taps.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/main_loop.h"

namespace zw {

class Engine;

// A line without the blanks around it.
std::string trimScriptLine(const std::string& line);
// The state dump as one line of JSON.
std::string dumpText(const Engine& engine);
// Writes the state dump to a file (one line); false with a logged error when it cannot.
bool writeDump(const Engine& engine, const std::string& file);
// The key a script names, if any.
std::optional<Key> keyNamed(const std::string& name);

class ScriptInterpreter {
public:
    explicit ScriptInterpreter(MainLoop& loop) : loop_(loop) {}

    struct Reply {
        enum class Status { Ok, Quit, Error };
        Status status = Status::Ok;
        std::string text;           // the dump for "dump -"; what is wrong for an error
        bool outputFailed = false;  // this line's screenshot or dump file could not be written
    };
    // Runs one line (a comment or an empty line does nothing).
    Reply feed(const std::string& line);
    bool busy() const { return !queued_.empty() || framesLeft_ > 0 || secondsLeft_ > kTimeEpsilon; }
    // One frame of the loop with the script's input for it; false once the game has ended.
    bool stepFrame();
    // Around every frame (while idle they do nothing).
    void beforeFrame();
    void afterFrame(float frameTime);
    // A screenshot or dump file could not be written.
    bool outputFailed() const { return outputFailed_; }

private:
    static constexpr double kTimeEpsilon = 1e-6;
    void tap(Vec2 point, bool finger);
    MainLoop& loop_;
    std::deque<std::vector<InputEvent>> queued_;  // the input of each coming frame
    long long framesLeft_ = 0;
    double secondsLeft_ = 0;
    bool waitingThisFrame_ = false;
    bool outputFailed_ = false;
};

}  // namespace zw
