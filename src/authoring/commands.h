#pragma once
// The question authors' commands of the game's executable:
//   zwquiz check [--strict] [--json] [--assets DIR] FILE...
//   zwquiz convert IN OUT
//   zwquiz simulate [--rule RULE] [--games N] [--seed N] [--set FIELD=VALUE ...] FILE...
// Each takes the words after its name and returns the exit status: 0 done, 1 a list that
// cannot be read or converted (or, for check --strict, a warning), 2 a usage error.
#include <ostream>
#include <string>
#include <vector>

namespace authoring {

enum CommandStatus : int { kCommandOk = 0, kCommandFailed = 1, kCommandUsage = 2 };

int checkCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int convertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int simulateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

extern const char* const kAuthorUsage;
extern const char* const kSimulateUsage;

}  // namespace authoring
