#pragma once
// The runner's script from a file or standard input, fed to the script interpreter
// (platform/headless/script.h).
#include <istream>
#include <string>

#include "platform/headless/script.h"

namespace zw {

// Feeds a script from a stream to an interpreter, a line only when the one before is done, so
// that another program can write a command, read the reply and decide the next one.
class ScriptReader {
public:
    ScriptReader(std::istream& in, ScriptInterpreter& interpreter) : in_(in), interpreter_(interpreter) {}

    enum class Step { Run, Quit, Error };
    // Before every frame: reads and runs lines while the interpreter is idle. A dump for "-" is
    // written to standard output. Error: `error` says what and on which line.
    Step readWhileIdle(std::string& error);
    bool ended() const { return ended_; }
    bool outputFailed() const { return outputFailed_ || interpreter_.outputFailed(); }

private:
    std::istream& in_;
    ScriptInterpreter& interpreter_;
    bool ended_ = false;
    bool outputFailed_ = false;
    int lineNumber_ = 0;
};

}  // namespace zw
