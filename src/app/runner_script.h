#pragma once
// The runner's script: one command per line, read only when the previous one is done, so that
// another program can write commands to standard input and read the dumps it asks for.
//   wait SECONDS      let the game run that long (frame time added up)
//   frames N          let N frames run
//   tap OBJECT/PATH   a finger down at the centre of that shown object's drawn rectangle, up a frame later
//   click X Y         the mouse's button, the same way, at a reference-screen point (720 x 1280, y up)
//   key NAME          press a key for one frame: Return, Escape, Space, Up, Down, Left, Right,
//                     A, D, W, S, PadA, PadB, PadUp, PadDown, PadLeft, PadRight
//   shot FILE         write a screenshot (PNG)
//   dump FILE|-       write the state dump (JSON; "-" is one line on standard output)
//   quit              end the run
// Empty lines and lines starting with '#' are skipped.
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace zw {

class SoftwareCanvas;

// Writes the state dump to a file, or one line to standard output for "-".
bool writeDump(const Engine& engine, const std::string& target);
// Writes a screenshot; the canvas is made on first use.
bool writeScreenshot(Engine& engine, std::unique_ptr<SoftwareCanvas>& canvas, const std::string& file);
// The key a script names, if any.
std::optional<Key> keyNamed(const std::string& name);

// One line of a script, read.
struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, Click, Wheel, Key, Shot, Dump, Quit };
    Kind kind = Kind::Quit;
    double seconds = 0;     // wait
    long long frames = 0;   // frames
    std::string text;       // tap: the object path; shot, dump: the target
    Vec2 point;             // click, wheel
    float steps = 0;        // wheel
    Key key = Key::Escape;  // key
};
// Empty lines and comments, which a script skips.
bool isScriptBlank(const std::string& line);
// Reads one line that is not blank. Nothing, and `error` says why, when it is not a command.
std::optional<ScriptCommand> parseScriptCommand(const std::string& line, std::string& error);

class Script {
public:
    explicit Script(std::istream& in) : in_(in) {}

    enum class Step { Run, Quit, Error };
    // Called once before every frame: finishes a press from the last frame, counts down a wait,
    // or runs commands until one takes this frame. Error: `error` says what.
    Step beforeFrame(Engine& engine, float dt, std::string& error);

    bool ended() const { return ended_; }
    bool outputFailed() const { return outputFailed_; }

private:
    Step run(Engine& engine, const ScriptCommand& command, float dt, bool& tookFrame, std::string& error);
    void press(Vec2 point, bool finger);

    std::istream& in_;
    std::unique_ptr<SoftwareCanvas> canvas_;
    bool ended_ = false;
    bool outputFailed_ = false;
    int lineNumber_ = 0;
    long long framesLeft_ = 0;
    double secondsLeft_ = 0;
    bool releaseMouse_ = false;
    std::optional<Key> releaseKey_;
};

}  // namespace zw
