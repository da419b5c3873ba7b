/*
 * Feeds script lines until one keeps the interpreter busy, the input ends, or a line quits or
 * fails, and flushes each printed reply at once for a waiting program.
 */
#include "app/runner_script.h"

#include <iostream>

namespace zw {

ScriptReader::Step ScriptReader::readWhileIdle(std::string& error) {
    while (!ended_ && !interpreter_.busy()) {
        std::string line;
        if (!std::getline(in_, line)) {
            // Stays set, so later calls no longer read the stream.
            ended_ = true;
            break;
        }
        ++lineNumber_;
        ScriptInterpreter::Reply r = interpreter_.feed(line);
        if (r.status == ScriptInterpreter::Reply::Status::Error) {
            error = "script line " + std::to_string(lineNumber_) + " (" + trimScriptLine(line) + "): " + r.text;
            return Step::Error;
        }
        if (r.status == ScriptInterpreter::Reply::Status::Quit) return Step::Quit;
        if (!r.text.empty() && !(std::cout << r.text << '\n' << std::flush)) outputFailed_ = true;
    }
    return Step::Run;
}

}  // namespace zw
