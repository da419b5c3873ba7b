#pragma once
// The system's file picker, on a target that has one handing over what a file holds (a browser
// page; the window of a desktop takes files dropped on it instead).
#include <string>

namespace zw {

// Opens the picker for one file of the given types (`accept`, as a file input names them:
// ".xml,text/xml"). The file the player picks arrives as an opened file with its contents
// (Input::fileOpened, platform/input/input.h) in a later frame; nothing arrives when the player
// picks none. False, and nothing opens, where there is no picker.
bool pickFile(const std::string& accept);

}  // namespace zw
