#pragma once
// The game in progress, kept in the store as one record, so that a game that is closed, killed or
// discarded by the system goes on where it was. The controllers write it whenever their game
// settles (a question shown, a pick judged, a board built, the wheel's result, the game out of
// sight, the pause opened); the start menu offers it (「繼續上次的遊戲」, ResumeGame); the scene it
// names takes it back and opens its pause screen over it. A finished or abandoned game removes it.
//
// The record, as bytes: the magic "ZWSG", the layout's version (a varint), then texts (a varint
// length and their UTF-8 bytes) and varints: the game's version, the kind of game, the scene,
// the list it plays (a list the player brought: its file or address; empty for a scene's own
// list), the name the start menu shows, how many times this game has been saved, and the state
// that the game's controller wrote; then a CRC-32 of everything before it (4 bytes,
// little-endian). A record that is cut, changed, or written by another version of the game is
// never read as a game: it is dropped, and the start menu says so in one line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SavedGame {
    enum class Kind : std::uint8_t { Quiz = 1, Wheel = 2, Matching = 3 };
    // Why a record could not be read.
    enum class Problem { None, Damaged, OtherVersion };

    Kind kind = Kind::Quiz;
    std::string scene;
    std::string list;
    std::string title;
    std::uint32_t serial = 0;  // saves of this game so far, the first one 1
    std::string state;         // the controller's own bytes

    std::string write() const;
    // The record in `bytes`, or nothing with `problem` saying why.
    static std::optional<SavedGame> read(std::string_view bytes, Problem* problem = nullptr);
    // The game's version that this build writes into a record, and reads a record of.
    static std::string versionOfThisBuild();
};

// The store's key of the record (a byte value, beside the floats).
inline constexpr const char* kSavedGameKey = "SavedGame";

// The record in the store, if there is one that reads; `problem` says why one does not.
std::optional<SavedGame> loadSavedGame(SavedGame::Problem* problem = nullptr);
// Writes the record (one transaction); false when the store could not keep it.
bool storeSavedGame(const SavedGame& game);
void discardSavedGame();
bool hasSavedGame();

// The line the start menu shows for a record that could not be resumed.
std::string droppedLine(SavedGame::Problem problem);
// ... for a list that is not what the game was played on any more.
inline constexpr const char* kListChangedLine = "上次的遊戲無法繼續：題目已經改變";

// What the run keeps between the start menu and the scene it opens (the engine context):
// the game chosen to go on with, until its scene takes it, and a line to show on the next
// visit of the start menu, for a game whose scene found that it could not go on.
void setPendingResume(SavedGame game);
// The chosen game, when its scene is `scene` (taken once).
std::optional<SavedGame> takePendingResume(std::string_view scene);
// The scene of the entry that offers the saved game, and of the line for one that cannot go on.
inline constexpr const char* kStartMenuScene = "ZW_StartMenu";
// A game could not be resumed: the record goes, the log says `why`, and the start menu says `line`.
void dropResume(const std::string& line, const std::string& why);
std::optional<std::string> takeDroppedLine();
